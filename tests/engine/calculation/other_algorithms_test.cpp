// The algorithms without a row of their own in the window: the list derived
// from the library's, and a request that names one beside the selection.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/calculation/calculation_observer.h"
#include "engine/calculation/calculation_request.h"
#include "engine/calculation/calculator.h"
#include "engine/calculation/other_algorithms.h"
#include "engine/calculation/parallel_pass.h"
#include "run_support.h"

namespace {

using digest::AlgorithmDescription;
using engine::CalculationRequest;
using engine::OtherAlgorithms;

// These are the known hex digests of "abc", used as the expected values when the named algorithm
// is the request's other algorithm.
const char kMd5Abc[] = "900150983cd24fb0d6963f7d28e17f72";
const char kRipemd128Abc[] = "c14a12199c66e4ba84636b0f69144c77";
const char kWhirlpoolAbc[] =
    "4e2448a4c6f486bb16b6562c73b4020bf3043e3a731bce721ae1b303d97e6d4c"
    "7181eebdb6c57e277d0e34957114cbd6c797fc9d95d8b582d225292076d4eef5";

// Each computed algorithm must either have its own selectable row and be absent from the list, or
// lack a row and appear exactly once. The closing count check then leaves no room for list entries
// that are not among the library's computed algorithms.
TEST(OtherAlgorithmsTest, EveryComputedAlgorithmHasARowOrIsInTheListOnce) {
    for (const AlgorithmDescription* algorithm : digest::ComputedAlgorithms) {
        SCOPED_TRACE(algorithm->name);
        int listed = 0;
        for (const AlgorithmDescription* other : OtherAlgorithms) listed += other == algorithm;
        const bool ownRow = engine::SelectionIndexOf(*algorithm) >= 0;
        EXPECT_EQ(listed, ownRow ? 0 : 1);
    }
    EXPECT_EQ(OtherAlgorithms.size() + engine::SelectableAlgorithmCount,
              std::size(digest::ComputedAlgorithms));
}

// The rows added after the HAVALs first, by row; then the older ones in the
// window's order of families.
TEST(OtherAlgorithmsTest, NewerRowsComeFirstThenTheOlderFamilies) {
    using digest::id::Haval;
    // This is the expected tail of the list: three RIPEMDs, Whirlpool, fifteen HAVALs, Tiger tree
    // and two CRC-16s, 22 entries in all.
    std::vector<digest::AlgorithmId> older = {digest::id::Ripemd128, digest::id::Ripemd256,
                                              digest::id::Ripemd320, digest::id::Whirlpool};
    for (std::uint32_t passes : {3u, 4u, 5u}) {
        // Passes form the outer loop and sizes the inner one, giving 3/16, 3/20, ... 3/32, 4/16,
        // ... 5/32. Haval(5, 32) is therefore the last HAVAL added.
        for (std::uint32_t size : {16u, 20u, 24u, 28u, 32u}) older.push_back(Haval(passes, size));
    }
    older.insert(older.end(),
                 {digest::id::TigerTree, digest::id::Crc16Arc, digest::id::Crc16Ibm3740});

    ASSERT_GE(OtherAlgorithms.size(), older.size());
    // Whatever precedes the 22-entry tail counts as newer. For example, a list of 25 entries has 3
    // newer ones, which must all be past Haval(5, 32) and in rising row order.
    const std::size_t newer = OtherAlgorithms.size() - older.size();
    for (std::size_t i = 0; i < newer; ++i) {
        EXPECT_GT(OtherAlgorithms[i]->row, Haval(5, 32)) << OtherAlgorithms[i]->name;
        if (i > 0) {
            EXPECT_GT(OtherAlgorithms[i]->row, OtherAlgorithms[i - 1]->row);
        }
    }
    for (std::size_t i = 0; i < older.size(); ++i) {
        EXPECT_EQ(OtherAlgorithms[newer + i]->row, older[i]) << OtherAlgorithms[newer + i]->name;
    }
    // The index is -1 for an algorithm with its own row, such as MD5, and the list position for a
    // listed one.
    EXPECT_EQ(engine::OtherAlgorithmIndex(&digest::Md5Algorithm), -1);
    EXPECT_EQ(engine::OtherAlgorithmIndex(OtherAlgorithms.back()),
              int(OtherAlgorithms.size()) - 1);
}

// The request digests the text "abc" with only the first row ticked. `other` is the extra
// algorithm; nullptr means none.
CalculationRequest AbcRequest(const AlgorithmDescription* other) {
    CalculationRequest request;
    request.dataFormat = engine::DataText;
    request.data = "abc";
    request.selection[0] = 1;  // MD5
    request.other = other;
    return request;
}

// The results start with one entry to show that Run appends rather than replaces. One call adds an
// entry per row, empty where the row is unticked, and then the other algorithm's digest last: 1 +
// 13 + 1 entries.
TEST(OtherAlgorithmsTest, ARequestWithAnOtherAlgorithmGivesItsDigestLast) {
    const std::pair<const AlgorithmDescription*, const char*> cases[] = {
        {&digest::Ripemd128Algorithm, kRipemd128Abc},
        {&digest::WhirlpoolAlgorithm, kWhirlpoolAbc},
    };
    for (const auto& [algorithm, expected] : cases) {
        SCOPED_TRACE(algorithm->name);
        engine::Calculator calculator;
        std::vector<std::string> results = {"before"};
        ASSERT_EQ(calculator.Run(AbcRequest(algorithm), results), engine::StatusSuccess);
        ASSERT_EQ(results.size(), std::size_t(2 + engine::SelectableAlgorithmCount));
        EXPECT_EQ(results[0], "before");
        EXPECT_EQ(results[1], kMd5Abc);
        for (int i = 1; i < engine::SelectableAlgorithmCount; ++i) EXPECT_EQ(results[1 + i], "");
        EXPECT_EQ(results.back(), expected);
    }
    // Without one, the thirteen entries as before.
    engine::Calculator calculator;
    std::vector<std::string> results;
    ASSERT_EQ(calculator.Run(AbcRequest(nullptr), results), engine::StatusSuccess);
    EXPECT_EQ(results.size(), std::size_t(engine::SelectableAlgorithmCount));
}

// Row 0 is unticked here, so the only digest produced is the other algorithm's. It is compared
// with the library's own hex output for the same pangram.
TEST(OtherAlgorithmsTest, EveryOtherAlgorithmComputesAsTheLibraryDoes) {
    const std::string data = "The quick brown fox jumps over the lazy dog";
    for (const AlgorithmDescription* algorithm : OtherAlgorithms) {
        SCOPED_TRACE(algorithm->name);
        // The buffer has room for up to 128 digest bytes in hex; the ASSERT_LE below checks the
        // algorithm fits.
        char expected[2 * 128 + 1] = {};
        ASSERT_LE(algorithm->digestSize, 128u);
        digest::AlgorithmTable[algorithm->row].CalculateHex(expected, data.data(),
                                                            std::uint32_t(data.size()), 0);
        CalculationRequest request = AbcRequest(algorithm);
        request.data = data;
        request.selection[0] = 0;
        std::vector<std::string> results;
        engine::Calculator calculator;
        ASSERT_EQ(calculator.Run(request, results), engine::StatusSuccess);
        ASSERT_EQ(results.size(), std::size_t(1 + engine::SelectableAlgorithmCount));
        EXPECT_EQ(results.back(), expected);
    }
}

// With a key, an algorithm without an HMAC form gives an empty entry, as the
// rows without one do; one with it gives a keyed digest.
TEST(OtherAlgorithmsTest, WithAKeyOnlyAnAlgorithmThatOffersHmacGivesADigest) {
    for (const AlgorithmDescription* algorithm : OtherAlgorithms) {
        SCOPED_TRACE(algorithm->name);
        CalculationRequest request = AbcRequest(algorithm);
        request.hmacKey = engine::HmacKey{engine::KeyText, "key"};
        std::vector<std::string> results;
        engine::Calculator calculator;
        ASSERT_EQ(calculator.Run(request, results), engine::StatusSuccess);
        ASSERT_EQ(results.size(), std::size_t(1 + engine::SelectableAlgorithmCount));
        EXPECT_EQ(results[0], "d2fe98063f876b03193afb49b4979591");  // HMAC-MD5
        if (!algorithm->offersHmac) {
            EXPECT_EQ(results.back(), "");
            continue;
        }
        // No expected keyed value is computed here. The entry is only checked to be hex of the
        // right length and to differ from the plain digest of "abc".
        char plain[2 * 128 + 1] = {};
        digest::AlgorithmTable[algorithm->row].CalculateHex(plain, "abc", 3, 0);
        EXPECT_EQ(results.back().size(), 2 * algorithm->digestSize);
        EXPECT_NE(results.back(), plain);
    }
}

// The observer records every (done, total) pair it is told. Returning true lets the run continue.
class CountingObserver final : public engine::CalculationObserver {
public:
    bool OnProgress(std::uint64_t done, std::uint64_t total) override {
        calls.emplace_back(done, total);
        return true;
    }
    std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
};

// A file is read once for the selection and the other algorithm together.
TEST(OtherAlgorithmsTest, AFileIsReadOnceForAllOfThem) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "quandrel-other-algorithm.bin").string();
    // The file is one full chunk plus 5 bytes, so a single pass reads it in exactly two chunks.
    const std::size_t size = engine::kPassChunkSize + 5;
    {
        std::ofstream file(path, std::ios::binary);
        file << "abc" << std::string(size - 3, 'x');
    }
    CalculationRequest request = AbcRequest(&digest::WhirlpoolAlgorithm);
    request.dataFormat = engine::DataFile;
    request.data = path;
    // Every row is ticked, so all thirteen row hashers and Whirlpool share one pass.
    request.selection = runsupport::AllSelected();
    CountingObserver observer;
    std::vector<std::string> results;
    engine::Calculator calculator;
    ASSERT_EQ(calculator.Run(request, results, &observer), engine::StatusSuccess);
    // The file is removed right after Run, before the checks below.
    std::remove(path.c_str());

    // Exactly two progress calls, ending at the file size, mean the file was read once in total. A
    // second pass for Whirlpool would add more calls.
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> once = {
        {engine::kPassChunkSize, size}, {size, size}};
    EXPECT_EQ(observer.calls, once);
    ASSERT_EQ(results.size(), std::size_t(1 + engine::SelectableAlgorithmCount));
    // With every row ticked and no key, no entry may be empty.
    for (const std::string& result : results) EXPECT_FALSE(result.empty());
    // The same digests as the file's text digested by itself.
    CalculationRequest text = AbcRequest(&digest::WhirlpoolAlgorithm);
    // The same calculator is reused for a text request with identical bytes. Equal results show
    // that reading from a file and reading text give the same digests.
    text.data = "abc" + std::string(size - 3, 'x');
    text.selection = runsupport::AllSelected();
    std::vector<std::string> fromText;
    ASSERT_EQ(calculator.Run(text, fromText), engine::StatusSuccess);
    EXPECT_EQ(results, fromText);
}

}  // namespace
