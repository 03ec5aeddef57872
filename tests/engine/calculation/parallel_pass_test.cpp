// The pass that feeds several hashers at once: every hasher sees the same
// chunks in the same order as a single loop would give them, however far one
// lags; a read failure, a cancelled read, a stop or anything thrown ends it
// with every thread gone; progress never runs ahead of the slowest hasher.
#include "engine/calculation/parallel_pass.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/calculation/hasher.h"

namespace {

using engine::kPassChunkSize;
using engine::PassResult;
using engine::ReadResult;

// Writes down a running sum of every byte it is fed and the chunk lengths.
// A slow one sleeps before each chunk, so that the others run ahead as far
// as the buffers let them; one with `throwAt` throws instead of taking the
// chunk of that number (from 1).
class TracingHasher final : public engine::Hasher {
public:
    void Update(const void* data, std::uint32_t length) override {
        if (++updates == throwAt) {
            if (throwOutOfMemory) throw std::bad_alloc();
            throw std::runtime_error("hasher failed");
        }
        if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        for (std::uint32_t i = 0; i < length; ++i) sum = sum * 31 + bytes[i];
        lengths.push_back(length);
        fed += length;
    }
    void Final(std::uint8_t*) override {}
    void HexDigest(char* text) override { text[0] = '\0'; }
    std::int32_t DigestSize() const override { return 0; }

    std::uint64_t sum = 0;
    std::vector<std::uint32_t> lengths;
    std::atomic<std::uint64_t> fed{0};
    bool slow = false;
    int updates = 0;
    int throwAt = 0;
    bool throwOutOfMemory = false;
};

// Serves `size` bytes of a pattern in reads of the requested capacity, and
// answers `failure` to the read numbered `failAt` (0 never fails).
struct PatternSource {
    std::uint64_t size;
    int failAt = 0;
    ReadResult failure = ReadResult::Failed;
    std::uint64_t at = 0;
    int reads = 0;

    ReadResult operator()(std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t* count) {
        if (++reads == failAt) return failure;
        const std::uint64_t n = std::min<std::uint64_t>(capacity, size - at);
        for (std::uint64_t i = 0; i < n; ++i)
            buffer[i] = std::uint8_t((at + i) * 7 + (at + i) / 253);
        at += n;
        *count = std::uint32_t(n);
        return ReadResult::Ok;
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
        // Progress is told once every hasher has a chunk; by then the reader
        // may have filled the other buffers (six), and no more.
        for (const auto& h : hashers) EXPECT_LE(h->lengths.size(), 3u + 6u) << count;
    }
    // Read 20 chunks and stop at the third: the pass ends long before the
    // stream does.
    auto hashers = MakeHashers(4);
    PatternSource source{20 * kPassChunkSize};
    int told = 0;
    EXPECT_EQ(engine::RunPass(Pointers(hashers), std::ref(source),
                              [&told](std::uint64_t) { return ++told < 3; }),
              PassResult::Stopped);
    EXPECT_LE(source.reads, 3 + 6);
}

TEST(ParallelPass, AFailedOrCancelledReadEndsThePass) {
    const std::pair<ReadResult, PassResult> outcomes[] = {
        {ReadResult::Failed, PassResult::ReadFailed},
        {ReadResult::Cancelled, PassResult::Cancelled},
    };
    for (const auto& [read, result] : outcomes) {
        for (int count : {1, 2, 13}) {
            for (int failAt : {1, 2, 9}) {
                auto hashers = MakeHashers(count);
                PatternSource source{20 * kPassChunkSize, failAt, read};
                EXPECT_EQ(engine::RunPass(Pointers(hashers), std::ref(source)), result)
                    << count << " hashers, read " << failAt;
                EXPECT_EQ(source.reads, failAt);
                for (const auto& h : hashers) {
                    EXPECT_LE(h->lengths.size(), std::size_t(failAt - 1)) << count;
                }
            }
        }
    }
}

// One hasher far behind the others: the buffers go round many times while
// it lags, and it still gets every byte in order.
TEST(ParallelPass, ASlowHasherStillSeesEveryChunkInOrder) {
    const std::uint64_t size = 20 * kPassChunkSize + 5;
    auto reference = MakeHashers(1);
    ASSERT_EQ(engine::RunPass(Pointers(reference), PatternSource{size}), PassResult::Complete);
    for (int count : {2, 3, 13}) {
        for (int slow : {0, count - 1}) {
            auto hashers = MakeHashers(count);
            hashers[slow]->slow = true;
            ASSERT_EQ(engine::RunPass(Pointers(hashers), PatternSource{size}),
                      PassResult::Complete);
            for (const auto& h : hashers) {
                EXPECT_EQ(h->sum, reference[0]->sum) << count << " hashers, slow " << slow;
                EXPECT_EQ(h->lengths, reference[0]->lengths) << count << " hashers, slow " << slow;
            }
        }
    }
}

// Progress tells only bytes every hasher already has, so it reaches the end
// only when no work is left.
TEST(ParallelPass, ProgressNeverRunsAheadOfTheSlowestHasher) {
    const std::uint64_t size = 12 * kPassChunkSize + 77;
    for (int count : {1, 2, 4, 13}) {
        auto hashers = MakeHashers(count);
        hashers[0]->slow = true;
        std::vector<std::uint64_t> told;
        bool ahead = false;
        const auto watch = [&](std::uint64_t bytesDone) {
            told.push_back(bytesDone);
            for (const auto& h : hashers) ahead = ahead || h->fed < bytesDone;
            return true;
        };
        ASSERT_EQ(engine::RunPass(Pointers(hashers), PatternSource{size}, watch),
                  PassResult::Complete);
        EXPECT_FALSE(ahead) << count;
        ASSERT_EQ(told.size(), 13u) << count;
        for (std::size_t i = 0; i + 1 < told.size(); ++i) {
            EXPECT_EQ(told[i], (i + 1) * kPassChunkSize) << count;
        }
        EXPECT_EQ(told.back(), size) << count;
    }
}

enum class Thrower { Reader, AfterChunk, Hasher };

// Anything thrown by the reader, the progress or a hasher stops the pass and
// reaches the caller as it was thrown, with every thread ended (no
// std::terminate) and nothing leaked.
TEST(ParallelPass, AnExceptionReachesTheCallerUnchanged) {
    for (Thrower where : {Thrower::Reader, Thrower::AfterChunk, Thrower::Hasher}) {
        for (int count : {1, 2, 3, 13}) {
            for (int at : {1, 3, 9}) {
                for (bool outOfMemory : {false, true}) {
                    const auto fail = [outOfMemory] {
                        if (outOfMemory) throw std::bad_alloc();
                        throw std::runtime_error("failed");
                    };
                    auto hashers = MakeHashers(count);
                    PatternSource source{20 * kPassChunkSize};
                    int reads = 0, chunks = 0;
                    const engine::ReadChunk read = [&](std::uint8_t* buffer,
                                                       std::uint32_t capacity,
                                                       std::uint32_t* n) {
                        if (where == Thrower::Reader && ++reads == at) fail();
                        return source(buffer, capacity, n);
                    };
                    const engine::AfterChunk afterChunk = [&](std::uint64_t) {
                        if (where == Thrower::AfterChunk && ++chunks == at) fail();
                        return true;
                    };
                    if (where == Thrower::Hasher) {
                        hashers[count - 1]->throwAt = at;
                        hashers[count - 1]->throwOutOfMemory = outOfMemory;
                    }
                    bool threwOutOfMemory = false, threwOther = false;
                    try {
                        engine::RunPass(Pointers(hashers), read, afterChunk);
                    } catch (const std::bad_alloc&) {
                        threwOutOfMemory = true;
                    } catch (const std::runtime_error&) {
                        threwOther = true;
                    }
                    const std::string what = "thrower " + std::to_string(int(where)) + ", " +
                                             std::to_string(count) + " hashers, at " +
                                             std::to_string(at);
                    EXPECT_EQ(threwOutOfMemory, outOfMemory) << what;
                    EXPECT_EQ(threwOther, !outOfMemory) << what;
                }
            }
        }
    }
}

}  // namespace
