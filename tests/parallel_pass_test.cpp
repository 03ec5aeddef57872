// The pass that feeds several hashers at once: every hasher sees the same
// chunks in the same order as a single loop would give them, a read failure
// or a stop ends it with every thread gone, and digests match the plain loop.
#include "engine/parallel_pass.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/hasher.h"

namespace {

using engine::kPassChunkSize;
using engine::PassResult;

// Writes down a running sum of every byte it is fed and the chunk lengths.
class TracingHasher final : public engine::Hasher {
public:
    void Update(const void* data, std::uint32_t length) override {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        for (std::uint32_t i = 0; i < length; ++i) sum = sum * 31 + bytes[i];
        lengths.push_back(length);
    }
    void Final(std::uint8_t*) override {}
    void HexDigest(char* text) override { text[0] = '\0'; }
    std::int32_t DigestSize() const override { return 0; }

    std::uint64_t sum = 0;
    std::vector<std::uint32_t> lengths;
};

// Serves `size` bytes of a pattern in reads of the requested capacity, and
// fails the read numbered `failAt` (0 never fails).
struct PatternSource {
    std::uint64_t size;
    int failAt = 0;
    std::uint64_t at = 0;
    int reads = 0;

    bool operator()(std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t* count) {
        if (++reads == failAt) return false;
        const std::uint64_t n = std::min<std::uint64_t>(capacity, size - at);
        for (std::uint64_t i = 0; i < n; ++i)
            buffer[i] = std::uint8_t((at + i) * 7 + (at + i) / 253);
        at += n;
        *count = std::uint32_t(n);
        return true;
    }
};

std::vector<std::unique_ptr<TracingHasher>> MakeHashers(int n) {
    std::vector<std::unique_ptr<TracingHasher>> hashers;
    for (int i = 0; i < n; ++i) hashers.push_back(std::make_unique<TracingHasher>());
    return hashers;
}

std::vector<engine::Hasher*> Pointers(const std::vector<std::unique_ptr<TracingHasher>>& owned) {
    std::vector<engine::Hasher*> pointers;
    for (const auto& h : owned) pointers.push_back(h.get());
    return pointers;
}

TEST(ParallelPass, EveryHasherSeesEveryChunkInOrder) {
    const std::uint64_t sizes[] = {0, 1, kPassChunkSize, 3 * kPassChunkSize + 5,
                                   20 * kPassChunkSize};
    for (std::uint64_t size : sizes) {
        auto reference = MakeHashers(1);
        ASSERT_EQ(engine::RunPass(Pointers(reference), PatternSource{size}), PassResult::Complete);
        for (int count : {2, 3, 13}) {
            auto hashers = MakeHashers(count);
            ASSERT_EQ(engine::RunPass(Pointers(hashers), PatternSource{size}),
                      PassResult::Complete);
            for (const auto& h : hashers) {
                EXPECT_EQ(h->sum, reference[0]->sum) << size << " bytes, " << count;
                EXPECT_EQ(h->lengths, reference[0]->lengths) << size << " bytes, " << count;
            }
        }
    }
}

TEST(ParallelPass, ProgressComesAfterEveryChunkAndCanStop) {
    for (int count : {1, 4}) {
        auto hashers = MakeHashers(count);
        std::vector<std::uint64_t> seen;
        const auto stopAtThird = [&seen](std::uint64_t bytesRead) {
            seen.push_back(bytesRead);
            return seen.size() < 3;
        };
        EXPECT_EQ(
            engine::RunPass(Pointers(hashers), PatternSource{10 * kPassChunkSize}, stopAtThird),
            PassResult::Stopped);
        const std::vector<std::uint64_t> expected = {kPassChunkSize, 2 * kPassChunkSize,
                                                     3 * kPassChunkSize};
        EXPECT_EQ(seen, expected) << count;
        for (const auto& h : hashers) EXPECT_LE(h->lengths.size(), 3u) << count;
    }
}

TEST(ParallelPass, AReadFailureEndsThePass) {
    for (int count : {1, 2, 13}) {
        for (int failAt : {1, 2, 9}) {
            auto hashers = MakeHashers(count);
            PatternSource source{20 * kPassChunkSize, failAt};
            EXPECT_EQ(engine::RunPass(Pointers(hashers), std::ref(source)), PassResult::ReadFailed)
                << count << " hashers, read " << failAt;
            EXPECT_EQ(source.reads, failAt);
            for (const auto& h : hashers) {
                EXPECT_LE(h->lengths.size(), std::size_t(failAt - 1)) << count;
            }
        }
    }
}

}  // namespace
