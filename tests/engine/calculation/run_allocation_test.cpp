// Calculator::Run when memory runs out: the global allocation functions of
// this test program fail on a chosen allocation, and every allocation from
// the first to the last one Run makes is made to fail in turn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/calculation/calculator.h"
#include "run_support.h"

namespace {

long failAt = 0;    // the allocation that fails, counted from 1; 0: none
long allocated = 0; // allocations since the counter was armed
long live = 0;      // blocks not yet released

void* Allocate(std::size_t size) {
    if (failAt != 0 && ++allocated == failAt) throw std::bad_alloc();
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    ++live;
    return block;
}

void Release(void* block) noexcept {
    if (block == nullptr) return;
    --live;
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }

namespace {

using runsupport::Request;
using runsupport::Results;

// Fails allocation 1, 2, ... of one Run until a Run gets through. Each
// failure must leave Run as std::bad_alloc with nothing appended and nothing
// leaked.
void ExpectCleanFailures(const Request& r, int finalStatus = engine::StatusSuccess) {
    long failures = 0;
    for (long n = 1;; ++n) {
        engine::Calculator calculator;
        Results results{"kept"};
        const long liveBefore = live;
        int status = -1;
        bool threw = false;
        allocated = 0;
        failAt = n;
        try {
            status = calculator.Run(r.dataFormat, r.data.c_str(), r.hmac, r.keyFormat,
                                    r.key.c_str(), r.selection.data(), results);
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        failAt = 0;
        // Back to the one entry the call began with: the count of live blocks
        // must then be what it was.
        const std::size_t entries = results.size();
        results.assign(1, "kept");
        results.shrink_to_fit();
        EXPECT_EQ(live, liveBefore) << "allocation " << n;
        if (!threw) {
            EXPECT_EQ(status, finalStatus);
            const std::size_t appended = finalStatus == engine::StatusSuccess
                                             ? engine::SelectableAlgorithmCount
                                             : 0;
            EXPECT_EQ(entries, 1 + appended);
            break;
        }
        ++failures;
        EXPECT_EQ(entries, 1u) << "allocation " << n;
    }
    // At least every hasher object allocates.
    EXPECT_GE(failures, 5);
}

TEST(RunOutOfMemory, TextData) { ExpectCleanFailures({engine::DataText, "abc"}); }

TEST(RunOutOfMemory, HexDataWithHexKey) {
    ExpectCleanFailures({engine::DataHex, "616263", 1, engine::KeyHex, "4a656665"});
}

TEST(RunOutOfMemory, FileData) {
    ExpectCleanFailures({engine::DataFile, "no such file"}, engine::StatusNotFound);
}

}  // namespace
