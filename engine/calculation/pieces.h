// The library's operations take 32-bit lengths; longer buffers go in pieces.
#ifndef QUANDREL_ENGINE_PIECES_H
#define QUANDREL_ENGINE_PIECES_H

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace engine {

// Calls feed(bytes, length) for consecutive pieces of at most 1 GiB; once
// with a length of 0 for an empty buffer, as a single Update would.
template <class Byte, class Feed>
void FeedInPieces(Byte* data, std::size_t length, Feed feed) {
    constexpr std::size_t kPiece = std::size_t(1) << 30;
    do {
        const auto piece = std::uint32_t(std::min(length, kPiece));
        feed(data, piece);
        data += piece;
        length -= piece;
    } while (length > 0);
}

}  // namespace engine

#endif
