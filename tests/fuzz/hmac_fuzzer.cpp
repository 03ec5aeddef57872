// The generic HMAC with any 32-bit algorithm id, fuzzed keys (the empty and
// the null key, keys around the block size) and fuzzed sequences of Update,
// Final, FinalHex, Reset and DigestSize on one record, then the one-shot
// forms. An accepted id must give RFC 2104 HMAC built here from an
// independent implementation of the hash (or, where none is linked, from the
// row's own Calculate); a refused id must return 0 and leave the record and
// every buffer as they were. Records have exactly their documented size,
// 4 + context size + 2 * block size bytes, at every alignment.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "computed_rows.h"
#include "digest/core/hmac.h"
#include "fuzz_support.h"
#include "oracles.h"

namespace {

using digest::AlgorithmDescriptor;
using digest::AlgorithmId;
using fuzzsupport::GuardedBytes;
using fuzzsupport::Hex;

constexpr std::size_t kIdSize = 4;

bool Accepted(AlgorithmId id) {
    return id < digest::AlgorithmCount && digest::AlgorithmTable[id].blockSize >= 8;
}

std::size_t RecordSize(const AlgorithmDescriptor& row) {
    return kIdSize + row.contextSize + 2 * std::size_t(row.blockSize);
}

std::string Hash(AlgorithmId id, const std::string& message) {
    if (auto oracle = fuzzoracle::Digest(id, message.data(), message.size())) return *oracle;
    const AlgorithmDescriptor& row = digest::AlgorithmTable[id];
    std::string digest(row.digestSize, '\0');
    row.Calculate(reinterpret_cast<std::uint8_t*>(&digest[0]), message.data(),
                  std::uint32_t(message.size()));
    return digest;
}

// RFC 2104: H((K' ^ opad) || H((K' ^ ipad) || message)), K' the key (or its
// digest when longer than the block) padded with zeros to the block.
std::string ReferenceHmac(AlgorithmId id, const std::string& key, const std::string& message) {
    const std::size_t block = digest::AlgorithmTable[id].blockSize;
    std::string padded = key.size() > block ? Hash(id, key) : key;
    padded.resize(block, '\0');
    std::string inner = padded, outer = padded;
    for (std::size_t i = 0; i < block; ++i) {
        inner[i] = char(inner[i] ^ 0x36);
        outer[i] = char(outer[i] ^ 0x5c);
    }
    return Hash(id, outer + Hash(id, inner + message));
}

enum Operation { Update, Final, FinalHex, Reset, DigestSize, kOperationCount };

// The one-shot forms under a refused id write nothing and return 0.
void CheckOneShotsRefuse(AlgorithmId id, const std::string& key, const std::string& message,
                         std::int32_t upperCase, const std::string& where) {
    GuardedBytes out(2 * 64 + 1, 0, 0x77);
    const std::string before = out.str();
    FUZZ_CHECK(digest::HmacCalculate(id, out.data(), message.data(), std::uint32_t(message.size()),
                                     key.data(), std::uint32_t(key.size())) == 0,
               where);
    FUZZ_CHECK(
        digest::HmacCalculateHex(id, out.chars(), message.data(), std::uint32_t(message.size()),
                                 key.data(), std::uint32_t(key.size()), upperCase) == 0,
        where);
    FUZZ_CHECK(out.str() == before, where + ": a one-shot form wrote under a refused id");
}

// A refused id: HmacInit writes nothing into any record; a record that holds
// the id refuses every operation and keeps every byte, as do the buffers.
void CheckRefused(AlgorithmId id, FuzzedDataProvider& input, const std::string& key,
                  const void* keyPointer, std::size_t offset) {
    const std::string where = "refused id " + std::to_string(id);
    FUZZ_CHECK(digest::HmacContextSize(id) == 0, where);
    const auto upperCase = input.ConsumeIntegral<std::int32_t>();
    GuardedBytes record(input.ConsumeIntegralInRange<std::size_t>(kIdSize, 2048), offset,
                        input.ConsumeIntegral<std::uint8_t>());
    const std::string before = record.str();
    FUZZ_CHECK(digest::HmacInit(reinterpret_cast<digest::HmacContext*>(record.data()), id,
                                keyPointer, std::uint32_t(key.size())) == 0,
               where);
    FUZZ_CHECK(record.str() == before, where + ": HmacInit wrote into the record");

    // Only the id, least significant byte first: anything read past it is
    // reported.
    const std::uint8_t idBytes[kIdSize] = {std::uint8_t(id), std::uint8_t(id >> 8),
                                           std::uint8_t(id >> 16), std::uint8_t(id >> 24)};
    GuardedBytes holding(idBytes, kIdSize, offset);
    auto* ctx = reinterpret_cast<digest::HmacContext*>(holding.data());
    const std::string message = input.ConsumeRandomLengthString(256);
    GuardedBytes out(2 * 64 + 1, 0, 0x77);
    const std::string untouched = out.str();
    FUZZ_CHECK(digest::HmacUpdate(ctx, message.data(), std::uint32_t(message.size())) == 0, where);
    FUZZ_CHECK(digest::HmacFinal(ctx, out.data()) == 0, where);
    FUZZ_CHECK(digest::HmacFinalHex(ctx, out.chars(), upperCase) == 0, where);
    FUZZ_CHECK(digest::HmacReset(ctx) == 0, where);
    FUZZ_CHECK(digest::HmacDigestSize(ctx) == 0, where);
    FUZZ_CHECK(out.str() == untouched, where + ": an operation wrote into a buffer");
    FUZZ_CHECK(holding.str() == std::string(reinterpret_cast<const char*>(idBytes), kIdSize),
               where);
    CheckOneShotsRefuse(id, key, message, upperCase, where);
}

void CheckAccepted(AlgorithmId id, FuzzedDataProvider& input, const std::string& key,
                   const void* keyPointer, std::size_t offset) {
    const AlgorithmDescriptor& row = digest::AlgorithmTable[id];
    const std::size_t n = row.digestSize;
    // A row the library leaves empty computes nothing to compare; its record
    // must still stay within its size.
    const bool computes = fuzzsupport::Computes(id);
    const std::string where =
        "id " + std::to_string(id) + ", key of " + std::to_string(key.size()) + " bytes";

    FUZZ_CHECK(digest::HmacContextSize(id) == RecordSize(row), where);
    GuardedBytes record(RecordSize(row), offset, input.ConsumeIntegral<std::uint8_t>());
    auto* ctx = reinterpret_cast<digest::HmacContext*>(record.data());
    FUZZ_CHECK(digest::HmacInit(ctx, id, keyPointer, std::uint32_t(key.size())) == 1, where);

    std::string message;  // since the last Init, Final or Reset
    std::string everything;
    for (int step = input.ConsumeIntegralInRange(0, 12); step > 0; --step) {
        switch (input.ConsumeIntegralInRange<int>(0, kOperationCount - 1)) {
            case Update: {
                const std::string piece = input.ConsumeRandomLengthString(700);
                const GuardedBytes bytes(piece.data(), piece.size(), piece.size() % 16);
                FUZZ_CHECK(digest::HmacUpdate(ctx, bytes.data(), std::uint32_t(piece.size())) == 1,
                           where);
                message += piece;
                everything += piece;
                break;
            }
            case Final: {
                GuardedBytes out(n, message.size() % 16);
                FUZZ_CHECK(digest::HmacFinal(ctx, out.data()) == 1, where);
                if (computes) {
                    const std::string expected = ReferenceHmac(id, key, message);
                    FUZZ_CHECK(out.str() == expected, where + ", message of " +
                                                          std::to_string(message.size()) +
                                                          " bytes: HmacFinal " + Hex(out.str()) +
                                                          ", RFC 2104 " + Hex(expected));
                }
                message.clear();
                break;
            }
            case FinalHex: {
                const auto upperCase = input.ConsumeIntegral<std::int32_t>();
                GuardedBytes text(2 * n + 1, message.size() % 16);
                FUZZ_CHECK(digest::HmacFinalHex(ctx, text.chars(), upperCase) == 1, where);
                if (computes) {
                    FUZZ_CHECK(
                        text.str() == Hex(ReferenceHmac(id, key, message), upperCase != 0) + '\0',
                        where + ": HmacFinalHex");
                }
                message.clear();
                break;
            }
            case Reset:
                FUZZ_CHECK(digest::HmacReset(ctx) == 1, where);
                message.clear();
                break;
            case DigestSize:
                FUZZ_CHECK(digest::HmacDigestSize(ctx) == n, where);
                break;
        }
        FUZZ_CHECK(record.Intact(), where);
    }

    const auto upperCase = input.ConsumeIntegral<std::int32_t>();
    const GuardedBytes data(everything.data(), everything.size(), offset);
    GuardedBytes out(n, offset);
    FUZZ_CHECK(digest::HmacCalculate(id, out.data(), data.data(), std::uint32_t(data.size()),
                                     keyPointer, std::uint32_t(key.size())) == 1,
               where);
    GuardedBytes text(2 * n + 1, offset);
    FUZZ_CHECK(digest::HmacCalculateHex(id, text.chars(), data.data(), std::uint32_t(data.size()),
                                        keyPointer, std::uint32_t(key.size()), upperCase) == 1,
               where);
    if (computes) {
        const std::string expected = ReferenceHmac(id, key, everything);
        FUZZ_CHECK(out.str() == expected, where + ": HmacCalculate");
        FUZZ_CHECK(text.str() == Hex(expected, upperCase != 0) + '\0',
                   where + ": HmacCalculateHex");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // Mostly ids near the table, sometimes any 32-bit value.
    const AlgorithmId id =
        input.ConsumeIntegralInRange(0, 7) == 0
            ? input.ConsumeIntegral<AlgorithmId>()
            : input.ConsumeIntegralInRange<AlgorithmId>(0, digest::AlgorithmCount + 3);
    const std::size_t offset = input.ConsumeIntegralInRange<std::size_t>(0, 15);
    // Keys up to a little more than the largest block, held in a buffer of
    // exactly their length; the empty key also as a null pointer.
    const std::string key = input.ConsumeRandomLengthString(300);
    const GuardedBytes keyBytes(key.data(), key.size(), offset);
    const bool nullKey = key.empty() && input.ConsumeBool();
    const void* keyPointer = nullKey ? nullptr : keyBytes.data();
    if (Accepted(id)) {
        CheckAccepted(id, input, key, keyPointer, offset);
    } else {
        CheckRefused(id, input, key, keyPointer, offset);
    }
    return 0;
}
