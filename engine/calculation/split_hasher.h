// Hashers whose work on a pass's whole chunks can run on any thread and in
// any order: each whole chunk is first prepared on its own (the costly
// step), then the prepared chunks are combined in order on one thread (a
// cheap one). A pass gives a split hasher's chunks to every core.
#ifndef QUANDREL_ENGINE_SPLIT_HASHER_H
#define QUANDREL_ENGINE_SPLIT_HASHER_H

#include <cstdint>

#include "digest/blake/blake3.h"
#include "hasher.h"

namespace engine {

class SplitHasher : public Hasher {
public:
    // What a whole chunk leaves for its turn in order.
    struct Prepared {
        std::uint8_t bytes[64];
    };

    // Bytes given to the hasher since it started its message, through
    // Update or Combine.
    virtual std::uint64_t BytesSoFar() const = 0;
    // Prepares a whole chunk (kPassChunkSize bytes) that begins `offset`
    // bytes into the message, a multiple of kPassChunkSize. Any thread, and
    // several at once: it leaves the hasher unchanged.
    virtual void Prepare(std::uint64_t offset, const std::uint8_t* chunk,
                         Prepared* prepared) const = 0;
    // The next whole chunk of the message, by what Prepare left for it.
    virtual void Combine(const Prepared& prepared) = 0;
};

// BLAKE3: a whole chunk is an aligned subtree of the tree, prepared as the
// chaining values of its two halves, and appended to the context in order.
class Blake3Hasher final : public SplitHasher {
public:
    Blake3Hasher();
    void Update(const void* data, std::uint32_t length) override;
    void Final(std::uint8_t* digest) override;
    void HexDigest(char* text) override;
    std::int32_t DigestSize() const override { return 32; }

    std::uint64_t BytesSoFar() const override { return bytes_; }
    void Prepare(std::uint64_t offset, const std::uint8_t* chunk,
                 Prepared* prepared) const override;
    void Combine(const Prepared& prepared) override;

private:
    digest::Blake3Context context_;
    std::uint64_t bytes_ = 0;
};

}  // namespace engine

#endif
