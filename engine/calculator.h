// The calculation driver: one request of the main window in, thirteen result
// strings (or a file status) out.
#ifndef QUANDREL_ENGINE_CALCULATOR_H
#define QUANDREL_ENGINE_CALCULATOR_H

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class CalculationObserver;
class HasherSlots;
struct CalculationRequest;

// Number of algorithms a request can select, in the fixed order
// MD5, MD4, SHA-1, SHA-256, SHA-384, SHA-512, RIPEMD-160, PANAMA, Tiger,
// MD2, Adler-32, CRC-32, eDonkey/eMule.
constexpr int SelectableAlgorithmCount = 13;

enum DataFormat : int { DataFile = 0, DataText = 1, DataHex = 2 };
enum KeyFormat : int { KeyText = 0, KeyHex = 1 };
enum CalculationStatus : int {
    StatusSuccess = 0,
    StatusNotFound = 1,      // the file, or a folder on its path, does not exist
    StatusAccessDenied = 2,  // any other failure to open or read the file
    StatusInvalidHex = 3,    // hex data or key of odd length or with a non-hex character
    StatusCancelled = 4,     // the observer stopped the calculation
};

// Shown while Run works. The engine knows nothing of windows: the user
// interface installs its wait cursor here; the default shows nothing.
class BusyIndicator {
public:
    virtual ~BusyIndicator() = default;
    virtual void Begin() = 0;
    virtual void End() = 0;
};
// Installs `indicator` (not owned; null restores the default) and returns the
// previous one.
BusyIndicator* SetBusyIndicator(BusyIndicator* indicator);

class Calculator {
public:
    // Appends 13 strings to `results` on success, nothing otherwise. Hex data
    // and hex keys need an even number of hex digits (the main dialog checks
    // that first); anything else is refused with StatusInvalidHex before a
    // byte is digested. Memory exhaustion leaves as std::bad_alloc, with the
    // busy indicator ended and nothing leaked.
    int Run(int dataFormat, const char* data, int hmac, int keyFormat, const char* key,
            const unsigned char selection[SelectableAlgorithmCount],
            std::vector<std::string>& results);
    // The same for a request whose file path is UTF-8, with one string more
    // when it names an other algorithm. The observer, when
    // given, hears of every piece of data on the calling thread and may stop
    // the calculation: StatusCancelled, with nothing appended. The busy
    // indicator is not shown: callers of this form show their own progress.
    int Run(const CalculationRequest& request, std::vector<std::string>& results,
            CalculationObserver* observer = nullptr);

    // Gives the bytes to every hasher in selection order; always succeeds.
    int DigestBuffer(const HasherSlots& slots, const void* data, std::uint32_t length);
    // Reads the file once in 8192-byte chunks, each given to every hasher.
    // Returns StatusSuccess, StatusNotFound or StatusAccessDenied.
    int DigestFile(const HasherSlots& slots, const char* path);
};

}  // namespace engine

#endif
