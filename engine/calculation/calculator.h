// The calculation driver: one request of the main window in, thirteen result
// strings (or a file status) out.
#ifndef QUANDREL_ENGINE_CALCULATOR_H
#define QUANDREL_ENGINE_CALCULATOR_H

#include <cstdint>
#include <string>
#include <vector>

#include "calculation_types.h"

namespace engine {

class CalculationObserver;
class HasherSlots;
struct CalculationRequest;

class Calculator {
public:
    // Appends 13 strings to `results` on success, nothing otherwise. Hex data
    // and hex keys need an even number of hex digits (the main dialog checks
    // that first); anything else is refused with StatusInvalidHex before a
    // byte is digested. Memory exhaustion leaves as std::bad_alloc, with
    // nothing leaked.
    int Run(int dataFormat, const char* data, int hmac, int keyFormat, const char* key,
            const unsigned char selection[SelectableAlgorithmCount],
            std::vector<std::string>& results);
    // The same for a request whose file path is UTF-8, with one string more
    // when it names an other algorithm. The observer, when
    // given, hears of every piece of data on the calling thread and may stop
    // the calculation: StatusCancelled, with nothing appended; so does a read
    // broken off from another thread (CancelSynchronousIo on Windows).
    int Run(const CalculationRequest& request, std::vector<std::string>& results,
            CalculationObserver* observer = nullptr);

    // Gives the bytes to every hasher in selection order; always succeeds.
    int DigestBuffer(const HasherSlots& slots, const void* data, std::uint32_t length);
    // Reads the file once in chunks of kPassChunkSize bytes, each given to
    // every hasher. Returns StatusSuccess, StatusNotFound or StatusAccessDenied.
    int DigestFile(const HasherSlots& slots, const char* path);
};

}  // namespace engine

#endif
