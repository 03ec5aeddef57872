// HMAC (RFC 2104) over any row of AlgorithmTable whose block size is at least
// 8 bytes, reached only through the row's sizes and operations. Every
// operation returns 1, or 0 when it refuses the algorithm (an id past the
// table or a block size below 8); a refusal is decided before anything is
// written.
#ifndef QUANDREL_DIGEST_HMAC_H
#define QUANDREL_DIGEST_HMAC_H

#include <cstdint>

#include "table.h"

namespace digest {

// The head of an HMAC record: the algorithm id, a 32-bit word. The same
// storage goes on, from HmacInnerOffset, with the row's context record (which
// serves the inner and the outer hash), the inner key pad and the outer key
// pad, each pad block-size bytes. A record needs HmacContextSize(id) bytes,
// at any address; an HmacStorage holds one.
struct HmacContext {
    std::uint8_t algorithm[4];
};

constexpr std::uint32_t HmacInnerOffset = sizeof(HmacContext);

constexpr std::uint32_t HmacRecordSize(std::uint32_t contextSize, std::uint32_t blockSize) {
    return HmacInnerOffset + contextSize + 2 * blockSize;
}

// The largest record of any accepted row: PANAMA's.
constexpr std::uint32_t HmacLargestRecordSize = HmacRecordSize(1280, 32);

// Room for the record of a row with these context and block sizes.
template <std::uint32_t ContextSize, std::uint32_t BlockSize>
struct HmacStorage {
    std::uint8_t bytes[HmacRecordSize(ContextSize, BlockSize)];
    HmacContext* record() { return reinterpret_cast<HmacContext*>(bytes); }
};

// Bytes of storage a record of the row needs, or 0 when the row is refused.
std::uint32_t HmacContextSize(AlgorithmId id);

// Keys the record. A key longer than the block is replaced by its digest; a
// null key is allowed with a length of 0 (the empty key).
std::int32_t HmacInit(HmacContext* ctx, AlgorithmId id, const void* key, std::uint32_t keyLength);
std::int32_t HmacUpdate(HmacContext* ctx, const void* data, std::uint32_t length);
// Writes the HMAC value (digest-size bytes) and leaves the record keyed, ready
// for the next message under the same key.
std::int32_t HmacFinal(HmacContext* ctx, std::uint8_t* digest);
// Drops the message bytes given since the last Init, Final or Reset.
std::int32_t HmacReset(HmacContext* ctx);
// The row's digest size, or 0 when refused.
std::uint32_t HmacDigestSize(const HmacContext* ctx);
// HmacFinal as 2 * digest size hex digits and a zero, encoded in place in
// `text`; upper case when the flag is not 0.
std::int32_t HmacFinalHex(HmacContext* ctx, char* text, std::int32_t upperCase);

// One-shot forms on a record in automatic storage.
std::int32_t HmacCalculate(AlgorithmId id, std::uint8_t* digest, const void* data,
                           std::uint32_t length, const void* key, std::uint32_t keyLength);
std::int32_t HmacCalculateHex(AlgorithmId id, char* text, const void* data, std::uint32_t length,
                              const void* key, std::uint32_t keyLength, std::int32_t upperCase);

}  // namespace digest

#endif
