// Calculator::Run with hex data, HMAC keys in both formats, and requests that
// break the main dialog's hex rules.
#include <gtest/gtest.h>

#include <cstring>

#include "digest/core/hmac.h"
#include "engine/calculation/calculator.h"
#include "engine/calculation/selectable.h"
#include "run_support.h"

namespace {

using engine::DataHex;
using engine::DataText;
using engine::KeyHex;
using engine::KeyText;
using runsupport::Request;
using runsupport::Results;
using runsupport::RunOk;

constexpr int kCount = engine::SelectableAlgorithmCount;

TEST(RunHexData, EqualsTheSameBytesAsText) {
    const Results text = RunOk({DataText, "abc"});
    EXPECT_EQ(RunOk({DataHex, "616263"}), text);
    EXPECT_EQ(RunOk({DataHex, "616263", 1, KeyText, "k"}), RunOk({DataText, "abc", 1, KeyText, "k"}));
    // Either case of the digits gives the same bytes.
    EXPECT_EQ(RunOk({DataHex, "4A4b"}), RunOk({DataHex, "4a4B"}));
    EXPECT_EQ(RunOk({DataHex, ""}), RunOk({DataText, ""}));
}

TEST(RunHmacKey, HexKeyEqualsTheSameTextKey) {
    EXPECT_EQ(RunOk({DataText, "message", 1, KeyHex, "4a656665"}),
              RunOk({DataText, "message", 1, KeyText, "Jefe"}));
    EXPECT_EQ(RunOk({DataText, "message", 1, KeyHex, ""}),
              RunOk({DataText, "message", 1, KeyText, ""}));
}

// Any key format other than 1 is text.
TEST(RunHmacKey, UnknownKeyFormatIsText) {
    EXPECT_EQ(RunOk({DataText, "message", 1, 5, "4a656665"}),
              RunOk({DataText, "message", 1, KeyText, "4a656665"}));
}

TEST(RunHmac, OnlyRowsWithoutHmacSelectedGivesThirteenEmptyEntries) {
    Request r{DataText, "abc", 1, KeyText, "key"};
    r.selection = runsupport::Only({9, 10, 11, 12});
    EXPECT_EQ(RunOk(r), Results(kCount));
}

// MD2, Adler-32, CRC-32 and eDonkey/eMule are the selectable algorithms
// without an HMAC form, and MD5, SHA-1, RIPEMD-160 and CRC-32 are ticked by
// default; the window takes both from this list.
TEST(SelectableAlgorithms, OrderHmacAndDefaultTicks) {
    const char* const names[] = {"MD5",    "MD4",        "SHA-1",  "SHA-256", "SHA-384",
                                 "SHA-512", "RIPEMD-160", "PANAMA", "Tiger",   "MD2",
                                 "Adler-32", "CRC-32",    "eDonkey/eMule"};
    for (int i = 0; i < kCount; ++i) {
        const engine::SelectableAlgorithm& a = engine::SelectableAlgorithms[i];
        EXPECT_STREQ(a.name(), names[i]);
        EXPECT_EQ(a.offersHmac(), i < 9) << a.name();
        EXPECT_EQ(a.tickedByDefault, i == 0 || i == 2 || i == 6 || i == 11) << a.name();
        EXPECT_EQ(engine::SelectionIndexOf(*a.algorithm), i);
    }
}


std::string HmacHex(digest::AlgorithmId id, const std::string& key, const std::string& data) {
    char text[2 * 64 + 1] = {};
    digest::HmacCalculateHex(id, text, data.data(), std::uint32_t(data.size()), key.data(),
                             std::uint32_t(key.size()), 0);
    return text;
}

void ExpectHmacEntries(std::initializer_list<int> indexes) {
    const std::string key = "Jefe", data = "what do ya want for nothing?";
    const Results results = RunOk({DataText, data, 1, KeyText, key});
    ASSERT_EQ(results.size(), std::size_t(kCount));
    for (int i : indexes) {
        EXPECT_EQ(results[i], HmacHex(engine::SelectableAlgorithms[i].row(), key, data)) << "entry " << i;
    }
    for (int i = 9; i < kCount; ++i) EXPECT_EQ(results[i], "") << "entry " << i;
}

TEST(RunHmac, Md5AndMd4EntriesAreHmacValues) {
    ExpectHmacEntries({0, 1});
    const Results results = RunOk({DataText, "what do ya want for nothing?", 1, KeyText, "Jefe"});
    EXPECT_EQ(results[0], "750c783e6ab0b503eaa86e310a5db738");  // RFC 2202
}

TEST(RunHmac, AllNineEntriesAreHmacValues) { ExpectHmacEntries({0, 1, 2, 3, 4, 5, 6, 7, 8}); }

// A key longer than the block is hashed first, one of exactly the block
// size is not: the entries follow the library's HMAC either way.
TEST(RunHmac, KeysAroundTheMd5Block) {
    for (std::size_t length : {63u, 64u, 65u, 200u}) {
        const std::string key(length, 'k');
        const Results results = RunOk({DataText, "abc", 1, KeyText, key});
        EXPECT_EQ(results[0], HmacHex(digest::id::Md5, key, "abc")) << length;
    }
}

// The main dialog never passes broken hex; any other caller is refused with
// status 3 before anything is digested, and nothing is appended.
TEST(RunBrokenHex, IsRefused) {
    const Request refused[] = {
        {DataHex, "abc"},
        {DataHex, "0g"},
        {DataHex, "61 62"},
        {DataHex, "6"},
        {DataText, "abc", 1, KeyHex, "abc"},
        {DataText, "abc", 1, KeyHex, "zz"},
        {engine::DataFile, "no such file", 1, KeyHex, "1"},
    };
    for (const Request& r : refused) {
        engine::Calculator calculator;
        Results results{"kept"};
        EXPECT_EQ(calculator.Run(r.dataFormat, r.data.c_str(), r.hmac, r.keyFormat, r.key.c_str(),
                                 r.selection.data(), results),
                  engine::StatusInvalidHex)
            << r.data << " / " << r.key;
        EXPECT_EQ(results, Results{"kept"});
    }
}

// The key is read only with HMAC on; text data is never decoded.
TEST(RunBrokenHex, UnreadStringsAreNotChecked) {
    EXPECT_EQ(RunOk({DataText, "abc", 0, KeyHex, "zzz"}), RunOk({DataText, "abc"}));
    EXPECT_EQ(RunOk({DataText, "0g"}).size(), std::size_t(kCount));
}

}  // namespace
