// The generic HMAC: published vectors, a textbook construction from each
// row's one-shot Calculate, key lengths around the block size, refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "digest/core/hmac.h"
#include "digest_support.h"

namespace {

using digest::AlgorithmId;
using digest::AlgorithmTable;
using testsupport::Pattern;
using testsupport::ToHex;

// Storage for the record of any row.
struct AnyRecord {
    // Sized by HmacLargestRecordSize, which RecordFitsTheOneShotStorage checks against each
    // accepted row's HmacContextSize, so one AnyRecord can hold the record of any of those rows.
    std::uint8_t bytes[digest::HmacLargestRecordSize];
    // Every call sees the record only through this cast, while the refusal tests write raw bytes
    // such as an id straight into the array.
    digest::HmacContext* get() { return reinterpret_cast<digest::HmacContext*>(bytes); }
};

// `count` bytes first, first + 1, ...
std::string Bytes(int first, int count) {
    // Bytes(0x01, 25) yields 01 02 ... 19, the 25-byte key of the fourth RFC case.
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += char(first + i);
    return bytes;
}

struct Vector {
    AlgorithmId id;
    std::string key, data;
    // ExpectVectorsOf compares only the first strlen(hex) characters, so the 32-digit value of
    // case 5 checks just the leading 16 bytes of the full digest.
    const char* hex;  // a prefix where the RFC truncates
};

// Seven cases per algorithm in RFC order, with ExpectVectorsOf counting on exactly seven per id.
// Cases 6 and 7 use keys longer than the block (80 bytes for MD5 and SHA-1, 131 for SHA-2), so
// they exercise the key being digested first.
const Vector kVectors[] = {
    {digest::id::Md5, std::string(16, '\x0b'), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},  // RFC 2202 case 1
    {digest::id::Md5, "Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},  // RFC 2202 case 2
    {digest::id::Md5, std::string(16, '\xaa'), std::string(50, '\xdd'), "56be34521d144c88dbb8c733f0e8b3f6"},  // RFC 2202 case 3
    {digest::id::Md5, Bytes(0x01, 25), std::string(50, '\xcd'), "697eaf0aca3a3aea3a75164746ffaa79"},  // RFC 2202 case 4
    {digest::id::Md5, std::string(16, '\x0c'), "Test With Truncation", "56461ef2342edc00f9bab995690efd4c"},  // RFC 2202 case 5
    {digest::id::Md5, std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First", "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},  // RFC 2202 case 6
    {digest::id::Md5, std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data", "6f630fad67cda0ee1fb1f562db3aa53e"},  // RFC 2202 case 7
    {digest::id::Sha1, std::string(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},  // RFC 2202 case 1
    {digest::id::Sha1, "Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},  // RFC 2202 case 2
    {digest::id::Sha1, std::string(20, '\xaa'), std::string(50, '\xdd'), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},  // RFC 2202 case 3
    {digest::id::Sha1, Bytes(0x01, 25), std::string(50, '\xcd'), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},  // RFC 2202 case 4
    {digest::id::Sha1, std::string(20, '\x0c'), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},  // RFC 2202 case 5
    {digest::id::Sha1, std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First", "aa4ae5e15272d00e95705637ce8a3b55ed402112"},  // RFC 2202 case 6
    {digest::id::Sha1, std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data", "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},  // RFC 2202 case 7
    {digest::id::Sha256, std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},  // RFC 4231 case 1
    {digest::id::Sha256, "Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},  // RFC 4231 case 2
    {digest::id::Sha256, std::string(20, '\xaa'), std::string(50, '\xdd'), "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},  // RFC 4231 case 3
    {digest::id::Sha256, Bytes(0x01, 25), std::string(50, '\xcd'), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},  // RFC 4231 case 4
    {digest::id::Sha256, std::string(20, '\x0c'), "Test With Truncation", "a3b6167473100ee06e0c796c2955552b"},  // RFC 4231 case 5
    {digest::id::Sha256, std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First", "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},  // RFC 4231 case 6
    {digest::id::Sha256, std::string(131, '\xaa'), "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be hashed before being used by the HMAC algorithm.", "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},  // RFC 4231 case 7
    {digest::id::Sha384, std::string(20, '\x0b'), "Hi There", "afd03944d84895626b0825f4ab46907f15f9dadbe4101ec682aa034c7cebc59cfaea9ea9076ede7f4af152e8b2fa9cb6"},  // RFC 4231 case 1
    {digest::id::Sha384, "Jefe", "what do ya want for nothing?", "af45d2e376484031617f78d2b58a6b1b9c7ef464f5a01b47e42ec3736322445e8e2240ca5e69e2c78b3239ecfab21649"},  // RFC 4231 case 2
    {digest::id::Sha384, std::string(20, '\xaa'), std::string(50, '\xdd'), "88062608d3e6ad8a0aa2ace014c8a86f0aa635d947ac9febe83ef4e55966144b2a5ab39dc13814b94e3ab6e101a34f27"},  // RFC 4231 case 3
    {digest::id::Sha384, Bytes(0x01, 25), std::string(50, '\xcd'), "3e8a69b7783c25851933ab6290af6ca77a9981480850009cc5577c6e1f573b4e6801dd23c4a7d679ccf8a386c674cffb"},  // RFC 4231 case 4
    {digest::id::Sha384, std::string(20, '\x0c'), "Test With Truncation", "3abf34c3503b2a23a46efc619baef897"},  // RFC 4231 case 5
    {digest::id::Sha384, std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First", "4ece084485813e9088d2c63a041bc5b44f9ef1012a2b588f3cd11f05033ac4c60c2ef6ab4030fe8296248df163f44952"},  // RFC 4231 case 6
    {digest::id::Sha384, std::string(131, '\xaa'), "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be hashed before being used by the HMAC algorithm.", "6617178e941f020d351e2f254e8fd32c602420feb0b8fb9adccebb82461e99c5a678cc31e799176d3860e6110c46523e"},  // RFC 4231 case 7
    {digest::id::Sha512, std::string(20, '\x0b'), "Hi There", "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cdedaa833b7d6b8a702038b274eaea3f4e4be9d914eeb61f1702e696c203a126854"},  // RFC 4231 case 1
    {digest::id::Sha512, "Jefe", "what do ya want for nothing?", "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d034f65f8f0e6fdcaeab1a34d4a6b4b636e070a38bce737"},  // RFC 4231 case 2
    {digest::id::Sha512, std::string(20, '\xaa'), std::string(50, '\xdd'), "fa73b0089d56a284efb0f0756c890be9b1b5dbdd8ee81a3655f83e33b2279d39bf3e848279a722c806b485a47e67c807b946a337bee8942674278859e13292fb"},  // RFC 4231 case 3
    {digest::id::Sha512, Bytes(0x01, 25), std::string(50, '\xcd'), "b0ba465637458c6990e5a8c5f61d4af7e576d97ff94b872de76f8050361ee3dba91ca5c11aa25eb4d679275cc5788063a5f19741120c4f2de2adebeb10a298dd"},  // RFC 4231 case 4
    {digest::id::Sha512, std::string(20, '\x0c'), "Test With Truncation", "415fad6271580a531d4179bc891d87a6"},  // RFC 4231 case 5
    {digest::id::Sha512, std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First", "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f3526b56d037e05f2598bd0fd2215d6a1e5295e64f73f63f0aec8b915a985d786598"},  // RFC 4231 case 6
    {digest::id::Sha512, std::string(131, '\xaa'), "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be hashed before being used by the HMAC algorithm.", "e37b6a775dc87dbaa4dfa9f96e5e3ffddebd71f8867289865df5a32d20cdc944b6022cac3c4982b10d5eeb55c3e4de15134676fb6de0446065c97440fa8c6a58"},  // RFC 4231 case 7
};

std::string CalculateHex(AlgorithmId id, const std::string& key, const std::string& data) {
    char text[2 * 64 + 1];
    // Zeroing keeps the result terminated even if the call writes nothing, so a failure shows as a
    // mismatch rather than stray characters. Flag 0 selects the lowercase digits the vectors use.
    std::memset(text, 0, sizeof text);
    EXPECT_EQ(digest::HmacCalculateHex(id, text, data.data(), std::uint32_t(data.size()),
                                       key.data(), std::uint32_t(key.size()), 0),
              1);
    return text;
}

// Init, Update in two pieces, FinalHex.
std::string StreamHex(AlgorithmId id, const std::string& key, const std::string& data) {
    AnyRecord record;
    EXPECT_EQ(digest::HmacInit(record.get(), id, key.data(), std::uint32_t(key.size())), 1);
    // Splitting at the midpoint puts the second Update at an odd offset for most vectors; "Hi
    // There" goes in as two 4-byte pieces and a 50-byte message as 25 and 25.
    const std::size_t half = data.size() / 2;
    EXPECT_EQ(digest::HmacUpdate(record.get(), data.data(), std::uint32_t(half)), 1);
    EXPECT_EQ(digest::HmacUpdate(record.get(), data.data() + half,
                                 std::uint32_t(data.size() - half)),
              1);
    // Room for the 128 digits of a 64-byte digest, the terminator, and one more byte that must
    // still read 'x' afterwards.
    char text[2 * 64 + 2];
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(digest::HmacFinalHex(record.get(), text, 0), 1);
    const std::uint32_t n = AlgorithmTable[id].digestSize;
    // The length is checked against the table's digestSize, so FinalHex must write 2 * digestSize
    // digits, e.g. 32 for MD5 and 128 for SHA-512.
    EXPECT_EQ(std::strlen(text), 2 * n);
    EXPECT_EQ(text[2 * n + 1], 'x');  // nothing past the terminator
    return text;
}

void ExpectVectorsOf(std::initializer_list<AlgorithmId> ids) {
    int checked = 0;
    for (const Vector& v : kVectors) {
        // Vectors of ids not asked for are skipped, so one call can cover a subset of the table.
        if (std::find(ids.begin(), ids.end(), v.id) == ids.end()) continue;
        const std::string name = "row " + std::to_string(v.id) + " expecting " + v.hex;
        EXPECT_EQ(CalculateHex(v.id, v.key, v.data).substr(0, std::strlen(v.hex)), v.hex) << name;
        EXPECT_EQ(StreamHex(v.id, v.key, v.data).substr(0, std::strlen(v.hex)), v.hex) << name;
        ++checked;
    }
    // Each requested id must contribute exactly seven vectors; a mistyped id in the table lowers
    // the count and fails here even if every compared digest matched.
    EXPECT_EQ(checked, 7 * int(ids.size()));
}

TEST(Hmac, Rfc2202Md5) { ExpectVectorsOf({digest::id::Md5}); }
TEST(Hmac, Rfc2202Sha1) { ExpectVectorsOf({digest::id::Sha1}); }
TEST(Hmac, Rfc4231Sha2) {
    ExpectVectorsOf({digest::id::Sha256, digest::id::Sha384, digest::id::Sha512});
}

// RFC 2104 written out with the row's one-shot Calculate over whole buffers.
std::string Textbook(AlgorithmId id, std::string key, const std::string& message) {
    // Builds HMAC from the row's own Calculate over whole buffers, independent of the streaming
    // record. It assumes digestSize fits the 128-byte digest array.
    const digest::AlgorithmDescriptor& row = AlgorithmTable[id];
    std::uint8_t digest[128] = {};
    // A key of exactly blockSize bytes is kept as given; only a longer one is replaced by its
    // digestSize-byte digest.
    if (key.size() > row.blockSize) {
        row.Calculate(digest, key.data(), std::uint32_t(key.size()));
        key.assign(reinterpret_cast<char*>(digest), row.digestSize);
    }
    // Zero padding to the block: for SHA-1 the 4-byte key "Jefe" gains 60 zero bytes to reach 64.
    key.resize(row.blockSize, '\0');
    std::string inner = key, outer = key;
    for (char& c : inner) c ^= 0x36;
    for (char& c : outer) c ^= 0x5c;
    inner += message;
    // The inner digest covers the 0x36 pad followed by the message; the outer digest then covers
    // the 0x5c pad followed by that inner digest.
    row.Calculate(digest, inner.data(), std::uint32_t(inner.size()));
    outer.append(reinterpret_cast<char*>(digest), row.digestSize);
    row.Calculate(digest, outer.data(), std::uint32_t(outer.size()));
    return ToHex(digest, row.digestSize);
}

std::vector<AlgorithmId> AcceptedRows() {
    std::vector<AlgorithmId> ids;
    for (AlgorithmId id = 0; id < digest::AlgorithmCount; ++id) {
        // Rows whose block is under 8 bytes are excluded; RefusedRowsWriteNothing shows rows of
        // that kind being turned down by every HMAC call.
        if (AlgorithmTable[id].blockSize >= 8) ids.push_back(id);
    }
    return ids;
}

class AcceptedRow : public ::testing::TestWithParam<AlgorithmId> {
protected:
    const digest::AlgorithmDescriptor& row() const { return AlgorithmTable[GetParam()]; }

    // HmacFinal of a keyed record, as hex; the digest buffer starts zeroed.
    std::string FinalHex(AnyRecord& record) {
        // Zeroed so that any bytes HmacFinal leaves unwritten show as zeros in the hex, not as
        // stack contents.
        std::uint8_t digest[128] = {};
        EXPECT_EQ(digest::HmacFinal(record.get(), digest), 1);
        return ToHex(digest, row().digestSize);
    }
    void Update(AnyRecord& record, const std::string& data) {
        EXPECT_EQ(digest::HmacUpdate(record.get(), data.data(), std::uint32_t(data.size())), 1);
    }
    void Init(AnyRecord& record, const std::string& key) {
        ASSERT_EQ(digest::HmacInit(record.get(), GetParam(), key.data(),
                                   std::uint32_t(key.size())),
                  1);
    }
};

// A key of exactly the block size is used as it is; one byte longer, it is
// replaced by its digest (for PANAMA that digest fills the whole block).
TEST_P(AcceptedRow, KeysAroundTheBlockSize) {
    const std::size_t block = row().blockSize;
    // For a 64-byte block the key lengths are 0, 1, 63, 64, 65 and 131, so both sides of the point
    // where a key starts being digested are covered.
    for (std::size_t keyLength : {std::size_t(0), std::size_t(1), block - 1, block, block + 1,
                                  2 * block + 3}) {
        // The key is keyLength Pattern bytes starting at offset 7, so it does not simply repeat
        // the message's leading bytes.
        const std::string key = Pattern(keyLength + 7).substr(7);
        // For a 64-byte block the messages are 0, 1, 64 and 197 bytes: empty, partial, one whole
        // block and several blocks with a tail.
        for (std::size_t messageLength : {std::size_t(0), std::size_t(1), block, 3 * block + 5}) {
            const std::string message = Pattern(messageLength);
            AnyRecord record;
            Init(record, key);
            Update(record, message);
            EXPECT_EQ(FinalHex(record), Textbook(GetParam(), key, message))
                << "key " << keyLength << ", message " << messageLength;
        }
    }
}

TEST_P(AcceptedRow, EmptyKeyMayBeNull) {
    AnyRecord record;
    // A null key pointer is accepted when its length is 0 and must give the same result as an
    // empty key.
    ASSERT_EQ(digest::HmacInit(record.get(), GetParam(), nullptr, 0), 1);
    Update(record, "abc");
    EXPECT_EQ(FinalHex(record), Textbook(GetParam(), "", "abc"));
}

// After Final the record is keyed again: the next message stands alone.
TEST_P(AcceptedRow, FinalThenSecondMessage) {
    AnyRecord record;
    Init(record, "key");
    Update(record, "first message");
    EXPECT_EQ(FinalHex(record), Textbook(GetParam(), "key", "first message"));
    Update(record, "second");
    // The third Final, with no Update since the second, must equal the HMAC of the empty message,
    // so Final both produces the result and leaves the record keyed for a fresh message.
    EXPECT_EQ(FinalHex(record), Textbook(GetParam(), "key", "second"));
    EXPECT_EQ(FinalHex(record), Textbook(GetParam(), "key", ""));
}

TEST_P(AcceptedRow, ResetDropsTheBytesSoFar) {
    AnyRecord record;
    Init(record, "key");
    // Reset must discard these 300 bytes while keeping the key, so the result equals the HMAC of
    // "kept" alone.
    Update(record, Pattern(300));
    ASSERT_EQ(digest::HmacReset(record.get()), 1);
    Update(record, "kept");
    EXPECT_EQ(FinalHex(record), Textbook(GetParam(), "key", "kept"));
}

// HmacCalculate keeps its record in automatic storage sized for the largest
// row; every accepted row must fit, and its key's digest must fit its pad.
TEST_P(AcceptedRow, RecordFitsTheOneShotStorage) {
    // The row's record size must come from its context and block sizes and stay within the storage
    // that AnyRecord and HmacCalculate provide.
    EXPECT_EQ(digest::HmacContextSize(GetParam()),
              digest::HmacRecordSize(row().contextSize, row().blockSize));
    EXPECT_LE(digest::HmacContextSize(GetParam()), digest::HmacLargestRecordSize);
    // digestSize at most blockSize keeps the digest of an over-long key inside the block-sized
    // pad.
    EXPECT_LE(row().digestSize, row().blockSize);
    AnyRecord record;
    Init(record, "k");
    // HmacDigestSize reads the size back from a keyed record rather than from an id.
    EXPECT_EQ(digest::HmacDigestSize(record.get()), row().digestSize);

    std::uint8_t digest[128] = {};
    // The one-shot form runs the same keyed computation internally and must match the textbook
    // value.
    EXPECT_EQ(digest::HmacCalculate(GetParam(), digest, "abc", 3, "k", 1), 1);
    EXPECT_EQ(ToHex(digest, row().digestSize), Textbook(GetParam(), "k", "abc"));
}

INSTANTIATE_TEST_SUITE_P(Rows, AcceptedRow, ::testing::ValuesIn(AcceptedRows()));

TEST(Hmac, HexDigitsFollowTheFlag) {
    // Flag 0 gives lowercase digits and flags 1 and 2 give uppercase. The one-shot form must agree
    // with the streaming form for each flag.
    for (std::int32_t flag : {0, 1, 2}) {
        AnyRecord record;
        ASSERT_EQ(digest::HmacInit(record.get(), digest::id::Md5, "Jefe", 4), 1);
        EXPECT_EQ(digest::HmacUpdate(record.get(), "what do ya want for nothing?", 28), 1);
        // 32 digits for the 16-byte MD5 result plus the terminator.
        char text[33];
        EXPECT_EQ(digest::HmacFinalHex(record.get(), text, flag), 1);
        EXPECT_STREQ(text, flag == 0 ? "750c783e6ab0b503eaa86e310a5db738"
                                     : "750C783E6AB0B503EAA86E310A5DB738");
        char oneShot[33];
        EXPECT_EQ(digest::HmacCalculateHex(digest::id::Md5, oneShot,
                                           "what do ya want for nothing?", 28, "Jefe", 4, flag),
                  1);
        EXPECT_STREQ(oneShot, text);
    }
}

// Rows with a block of 1 byte and ids past the table are refused by every
// operation before anything is written.
TEST(Hmac, RefusedRowsWriteNothing) {
    // Each id is tried twice: Init on a record filled with 0x5a, then the record-based calls on a
    // record whose leading bytes hold that id.
    const AlgorithmId refused[] = {
        digest::id::Crc32,    digest::id::Adler32,  digest::id::Edonkey, digest::id::Crc32c,
        digest::id::Crc64,    digest::id::Shake128, digest::id::Shake256, 15, 16, 18, 52, 75,
        76, 77, 1000, 0xffffffff};
    for (AlgorithmId id : refused) {
        SCOPED_TRACE(id);
        AnyRecord record, untouched;
        std::memset(record.bytes, 0x5a, sizeof record.bytes);
        // untouched is a byte copy, so the memcmp after a refused Init proves the record was not
        // written at all.
        std::memcpy(&untouched, &record, sizeof record);
        EXPECT_EQ(digest::HmacInit(record.get(), id, "key", 3), 0);
        EXPECT_EQ(std::memcmp(&record, &untouched, sizeof record), 0);
        EXPECT_EQ(digest::HmacContextSize(id), 0u);

        // A record that carries the refused id.
        std::memcpy(record.bytes, &id, sizeof id);
        // The snapshot is refreshed to include the stored id, so the later memcmp checks that no
        // refused call writes into the record.
        std::memcpy(&untouched, &record, sizeof record);
        std::uint8_t digest[8];
        // The output buffers are prefilled with 0x11 and 'x' so the final checks can show that the
        // refused one-shot and Final calls wrote nothing.
        std::memset(digest, 0x11, sizeof digest);
        char text[8];
        std::memset(text, 'x', sizeof text);
        EXPECT_EQ(digest::HmacUpdate(record.get(), "abc", 3), 0);
        EXPECT_EQ(digest::HmacFinal(record.get(), digest), 0);
        EXPECT_EQ(digest::HmacReset(record.get()), 0);
        EXPECT_EQ(digest::HmacDigestSize(record.get()), 0u);
        EXPECT_EQ(digest::HmacFinalHex(record.get(), text, 0), 0);
        EXPECT_EQ(std::memcmp(&record, &untouched, sizeof record), 0);

        // The one-shot forms are refused as well, returning 0 and leaving both output buffers as
        // prefilled.
        EXPECT_EQ(digest::HmacCalculate(id, digest, "abc", 3, "key", 3), 0);
        EXPECT_EQ(digest::HmacCalculateHex(id, text, "abc", 3, "key", 3, 0), 0);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(digest), 8), std::string(8, '\x11'));
        EXPECT_EQ(std::string(text, 8), std::string(8, 'x'));
    }
}

TEST(Hmac, InitRefusedLeavesTheIdField) {
    AnyRecord record;
    // After a refused Init, the record keyed for MD5 keeps that keying. The following Update and
    // Final still succeed and give MD5's HMAC under "key", not anything derived from "other".
    ASSERT_EQ(digest::HmacInit(record.get(), digest::id::Md5, "key", 3), 1);
    EXPECT_EQ(digest::HmacInit(record.get(), digest::id::Crc32, "other", 5), 0);
    EXPECT_EQ(digest::HmacUpdate(record.get(), "abc", 3), 1);
    std::uint8_t digest[16];
    EXPECT_EQ(digest::HmacFinal(record.get(), digest), 1);
    EXPECT_EQ(ToHex(digest, 16), Textbook(digest::id::Md5, "key", "abc"));
}

}  // namespace
