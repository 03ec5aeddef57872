// BLAKE3's split hasher: whole chunks prepared in any order and combined in
// order, and the pass that prepares them on every core, alone or beside other
// hashers, give the digest of hashing the stream on one thread; progress,
// stops and failures work as for any hasher.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "digest/blake/blake3.h"
#include "engine/calculation/hasher.h"
#include "engine/calculation/parallel_pass.h"
#include "engine/calculation/split_hasher.h"

namespace {

using engine::kPassChunkSize;
using engine::PassResult;
using engine::ReadResult;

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

// Serves `bytes` in reads of the requested capacity; the read numbered
// `failAt` (from 1) fails.
struct StringSource {
    const std::string* bytes;
    int failAt = 0;
    std::uint64_t at = 0;
    int reads = 0;

    ReadResult operator()(std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t* count) {
        if (++reads == failAt) return ReadResult::Failed;
        const std::uint64_t n = std::min<std::uint64_t>(capacity, bytes->size() - at);
        std::copy(bytes->data() + at, bytes->data() + at + n, buffer);
        at += n;
        *count = std::uint32_t(n);
        return ReadResult::Ok;
    }
};

const std::uint64_t kSizes[] = {0,
                                1,
                                kPassChunkSize - 1,
                                kPassChunkSize,
                                kPassChunkSize + 1,
                                2 * kPassChunkSize,
                                5 * kPassChunkSize,
                                27 * kPassChunkSize + 12345};

TEST(Blake3Pass, AloneEqualsOneThread) {
    for (std::uint64_t size : kSizes) {
        const std::string bytes = Bytes(size);
        engine::Blake3Hasher hasher;
        ASSERT_EQ(engine::RunPass({&hasher}, StringSource{&bytes}), PassResult::Complete);
        EXPECT_EQ(Digest(hasher), OneThread(bytes)) << size << " bytes";
        // Final started a new message: a second pass gives the same digest.
        ASSERT_EQ(engine::RunPass({&hasher}, StringSource{&bytes}), PassResult::Complete);
        EXPECT_EQ(Digest(hasher), OneThread(bytes)) << size << " bytes, again";
    }
}

TEST(Blake3Pass, BesideOtherHashersEveryDigestIsTheOneThreadOne) {
    const std::string bytes = Bytes(11 * kPassChunkSize + 3);
    engine::Blake3Hasher first, second;
    auto sha256 = engine::MakeHasher(digest::Sha256Algorithm);
    auto reference = engine::MakeHasher(digest::Sha256Algorithm);
    engine::Feed(*reference, bytes.data(), bytes.size());
    ASSERT_EQ(engine::RunPass({&first, sha256.get(), &second}, StringSource{&bytes}),
              PassResult::Complete);
    EXPECT_EQ(Digest(first), OneThread(bytes));
    EXPECT_EQ(Digest(second), OneThread(bytes));
    EXPECT_EQ(engine::HexDigest(*sha256), engine::HexDigest(*reference));
}

// The engine's hasher for BLAKE3 is the split one.
TEST(Blake3Pass, MadeForTheRowIsTheSplitHasher) {
    const auto hasher = engine::MakeHasher(digest::Blake3Algorithm);
    EXPECT_NE(dynamic_cast<engine::Blake3Hasher*>(hasher.get()), nullptr);
}

// A hasher fed before the pass: whole chunks are whole subtrees only when it
// stands at a multiple of the chunk size, else it is fed in order.
TEST(Blake3Pass, AHasherAlreadyFedContinuesItsMessage) {
    for (std::uint64_t before : {std::uint64_t(1000), std::uint64_t(kPassChunkSize)}) {
        const std::string head = Bytes(before), tail = Bytes(6 * kPassChunkSize + 99);
        engine::Blake3Hasher hasher;
        hasher.Update(head.data(), std::uint32_t(head.size()));
        ASSERT_EQ(engine::RunPass({&hasher}, StringSource{&tail}), PassResult::Complete);
        EXPECT_EQ(Digest(hasher), OneThread(head + tail)) << before;
    }
}

TEST(Blake3Pass, ProgressReachesTheEndAndAFailedReadEndsThePass) {
    const std::string bytes = Bytes(9 * kPassChunkSize + 1);
    engine::Blake3Hasher hasher;
    std::vector<std::uint64_t> seen;
    ASSERT_EQ(engine::RunPass({&hasher}, StringSource{&bytes},
                              [&seen](std::uint64_t done) {
                                  seen.push_back(done);
                                  return true;
                              }),
              PassResult::Complete);
    ASSERT_EQ(seen.size(), 10u);
    for (std::size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_EQ(seen[i], (i + 1) * kPassChunkSize);
    EXPECT_EQ(seen.back(), bytes.size());
    EXPECT_EQ(Digest(hasher), OneThread(bytes));

    engine::Blake3Hasher failing;
    EXPECT_EQ(engine::RunPass({&failing}, StringSource{&bytes, 4}), PassResult::ReadFailed);
    int told = 0;
    EXPECT_EQ(engine::RunPass({&failing}, StringSource{&bytes},
                              [&told](std::uint64_t) { return ++told < 2; }),
              PassResult::Stopped);
}

// A split hasher whose Prepare throws at one chunk: the pass ends, every
// thread with it, and the exception comes out of RunPass.
class FailingSplitHasher final : public engine::SplitHasher {
public:
    void Update(const void*, std::uint32_t) override {}
    void Final(std::uint8_t*) override {}
    void HexDigest(char* text) override { text[0] = '\0'; }
    std::int32_t DigestSize() const override { return 0; }
    std::uint64_t BytesSoFar() const override { return 0; }
    void Prepare(std::uint64_t offset, const std::uint8_t*, Prepared*) const override {
        if (offset == 3 * kPassChunkSize) throw std::runtime_error("prepare failed");
    }
    void Combine(const Prepared&) override {}
};

TEST(Blake3Pass, APrepareThatThrowsEndsThePass) {
    const std::string bytes = Bytes(12 * kPassChunkSize);
    FailingSplitHasher failing;
    engine::Blake3Hasher beside;
    EXPECT_THROW(engine::RunPass({&failing, &beside}, StringSource{&bytes}), std::runtime_error);
    EXPECT_THROW(engine::RunPass({&failing}, StringSource{&bytes}), std::runtime_error);
}

}  // namespace
