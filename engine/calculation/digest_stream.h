// One pass over a file or standard input for both front ends: every hasher
// gets every byte in order, and the reader says why a pass failed.
#ifndef QUANDREL_ENGINE_DIGEST_STREAM_H
#define QUANDREL_ENGINE_DIGEST_STREAM_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class FileReader;
class Hasher;

// Told the bytes every hasher has had and the input's size (0 when it cannot
// tell) after every chunk, on the calling thread; false stops the pass.
using StreamProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Reads the opened input to its end. An input that fits one chunk goes on
// the calling thread, since threads would cost more than its hashing (many
// small files); larger ones through RunPass on at most `cores` threads
// (0: every core). Returns
// StatusSuccess; StatusCancelled when `progress` stopped the pass or the
// read was broken off; otherwise the status of reader.Error(), whose reason
// tells why. After a failure the hashers hold part of a message. Exceptions
// from the hashers or `progress` leave unchanged, with every thread ended.
int DigestStream(FileReader& reader, const std::vector<Hasher*>& hashers,
                 const StreamProgress& progress = nullptr, std::size_t cores = 0);

// How DigestStream reads a file that can be mapped (FileReader::Mappable).
enum class MappedReads {
    // Mapped when touching a mapped window costs this system less than
    // copying the same bytes: timed once, on the first such file. Where page
    // faults are dear (some virtual machines, where a mapped file reads four
    // times slower than a copied one), files are copied.
    Measured,
    Always,  // mapped wherever the system allows; for tests
    Never,   // copied
};
void SetMappedReads(MappedReads choice);

}  // namespace engine

#endif
