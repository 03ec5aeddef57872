// BLAKE3's split hasher: whole chunks prepared in any order and combined in
// order give the digest of hashing the stream on one thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "digest/blake3.h"
#include "engine/parallel_pass.h"
#include "engine/split_hasher.h"

namespace {

using engine::kPassChunkSize;

std::string Bytes(std::uint64_t size) {
    std::string bytes(size, '\0');
    for (std::uint64_t i = 0; i < size; ++i) bytes[i] = char((i * 7 + i / 253) & 0xff);
    return bytes;
}

std::string OneThread(const std::string& bytes) {
    std::uint8_t out[32];
    digest::Blake3Calculate(out, bytes.data(), std::uint32_t(bytes.size()));
    return std::string(reinterpret_cast<char*>(out), 32);
}

std::string Digest(engine::Hasher& hasher) {
    std::uint8_t out[32];
    hasher.Final(out);
    return std::string(reinterpret_cast<char*>(out), 32);
}

// Whole chunks prepared last first, combined in order, the rest by Update;
// after `head` bytes fed first (a multiple of the chunk size).
TEST(Blake3Hasher, ChunksPreparedInAnyOrderCombineToTheOneThreadDigest) {
    const std::uint64_t wholes[] = {1, 2, 3, 8};
    for (std::uint64_t whole : wholes) {
        for (std::uint64_t tail : {std::uint64_t(0), std::uint64_t(1), std::uint64_t(5000)}) {
            for (std::uint64_t head : {std::uint64_t(0), std::uint64_t(kPassChunkSize)}) {
                const std::string bytes = Bytes(head + whole * kPassChunkSize + tail);
                const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
                engine::Blake3Hasher hasher;
                hasher.Update(data, std::uint32_t(head));
                EXPECT_EQ(hasher.BytesSoFar(), head);
                std::vector<engine::SplitHasher::Prepared> prepared(whole);
                for (std::uint64_t i = whole; i-- > 0;) {
                    const std::uint64_t offset = head + i * kPassChunkSize;
                    hasher.Prepare(offset, data + offset, &prepared[i]);
                }
                for (const auto& p : prepared) hasher.Combine(p);
                hasher.Update(data + head + whole * kPassChunkSize, std::uint32_t(tail));
                EXPECT_EQ(hasher.BytesSoFar(), bytes.size());
                EXPECT_EQ(Digest(hasher), OneThread(bytes))
                    << head << " + " << whole << " chunks + " << tail;
                EXPECT_EQ(hasher.BytesSoFar(), 0u);
            }
        }
    }
}

}  // namespace
