/*
 * Tests Calculator::Run on text data. Each run appends one hex entry per selectable algorithm to
 * the results vector, in selection order, and leaves an unselected entry as an empty string. The
 * helpers build a selection and run a fresh Calculator for each call, so each case checks the
 * expected hex at a single entry index.
 */
#include <gtest/gtest.h>

#include "engine/calculation/calculator.h"

namespace {

using engine::Calculator;
using engine::SelectableAlgorithmCount;
using Selection = std::array<unsigned char, SelectableAlgorithmCount>;
using Results = std::vector<std::string>;

Selection All() {
    Selection s;
    // Any nonzero byte selects an entry, so filling with 1 selects every algorithm.
    s.fill(1);
    return s;
}

Results RunText(const char* text, const Selection& selection) {
    Calculator calculator;
    Results results;
    // EXPECT is used instead of ASSERT because gtest's ASSERT cannot be used in a function that
    // returns a value. A failed status still returns whatever entries were appended.
    EXPECT_EQ(calculator.Run(engine::DataText, text, 0, 0, "", selection.data(), results),
              engine::StatusSuccess);
    return results;
}

struct TextCase {
    const char* text;
    // The position in the results vector, which follows the order of the selection array.
    int index;
    const char* hex;
};

// Entry index (selection order) and expected hex, for text data.
const TextCase kTextCases[] = {
    {"", 0, "d41d8cd98f00b204e9800998ecf8427e"},
    {"", 1, "31d6cfe0d16ae931b73c59d7e0c089c0"},
    {"abc", 0, "900150983cd24fb0d6963f7d28e17f72"},
    {"abc", 1, "a448017aaf21d8525fc10ae87aa6729d"},
    {"abc", 7, "a2a70386b81fb918be17f00ff3e3b376a0462c4dc2eec7f2c63202c8874c037d"},
    {"abc", 8, "2aab1484e8c158f2bfb8c5ff41b57a525129131c957b5f93"},
    {"abc", 9, "da853b0d3f88d99b30283a69e6ded6bb"},
    {"", 10, "00000001"},
    {"", 11, "00000000"},
    {"", 12, "31d6cfe0d16ae931b73c59d7e0c089c0"},
    {"abc", 10, "024d0127"},
    {"abc", 11, "352441c2"},
    {"abc", 12, "a448017aaf21d8525fc10ae87aa6729d"},
    {"abc", 2, "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {"abc", 3, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abc", 4,
     "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded163"
     "1a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
    {"abc", 5,
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
     "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
    {"abc", 6, "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc"},
};

TEST(CalculatorRun, TextDataGivesTheDigests) {
    for (const TextCase& c : kTextCases) {
        const Results results = RunText(c.text, All());
        // The size check guards the indexing below: with everything selected there must be exactly
        // SelectableAlgorithmCount entries, so c.index stays in range.
        ASSERT_EQ(results.size(), std::size_t(SelectableAlgorithmCount));
        EXPECT_EQ(results[c.index], c.hex) << '"' << c.text << "\" entry " << c.index;
    }
}

TEST(CalculatorRun, UnselectedEntriesAreEmpty) {
    // Value-initialized, so every byte is 0 and only entry 1 ends up selected.
    Selection selection{};
    selection[1] = 1;
    const Results results = RunText("abc", selection);
    ASSERT_EQ(results.size(), std::size_t(SelectableAlgorithmCount));
    for (int i = 0; i < SelectableAlgorithmCount; ++i) {
        if (i == 1) {
            EXPECT_EQ(results[i], "a448017aaf21d8525fc10ae87aa6729d");
        } else {
            EXPECT_EQ(results[i], "") << i;
        }
    }
}

TEST(CalculatorRun, NothingSelectedGivesThirteenEmptyEntries) {
    const Results results = RunText("abc", Selection{});
    // Results(n) holds n empty strings, so the whole vector must match exactly.
    EXPECT_EQ(results, Results(SelectableAlgorithmCount));
}

TEST(CalculatorRun, RunsAreIndependentAndOnlyAppend) {
    Calculator calculator;
    // The pre-filled entry checks that Run appends after existing contents instead of clearing
    // them.
    Results results{"kept"};
    const Selection all = All();
    ASSERT_EQ(calculator.Run(engine::DataText, "abc", 0, 0, "", all.data(), results), 0);
    ASSERT_EQ(calculator.Run(engine::DataText, "abc", 0, 0, "", all.data(), results), 0);
    // With N as SelectableAlgorithmCount, "kept" sits at index 0, the first run fills 1..N and the
    // second fills N+1..2N.
    ASSERT_EQ(results.size(), std::size_t(1 + 2 * SelectableAlgorithmCount));
    EXPECT_EQ(results[0], "kept");
    for (int i = 0; i < SelectableAlgorithmCount; ++i) {
        // Matching entries from both runs show that no state carries over between runs on one
        // calculator.
        EXPECT_EQ(results[1 + i], results[1 + SelectableAlgorithmCount + i]) << i;
    }
}

// Any data format other than File (0) and Hex string (2) is text.
TEST(CalculatorRun, UnknownDataFormatIsText) {
    Calculator calculator;
    Results results;
    const Selection all = All();
    // Format 7 is neither File nor Hex string, so it must give the same entries as a text run.
    ASSERT_EQ(calculator.Run(7, "abc", 0, 0, "", all.data(), results), 0);
    EXPECT_EQ(results, RunText("abc", all));
}

}  // namespace
