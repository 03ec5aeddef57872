#include "hmac.h"

#include <cstring>

#include "bytes.h"
#include "hex.h"

namespace digest {

namespace {

// The row, or null when HMAC refuses it. The id is tested first, so the
// table is never read past its last row.
const AlgorithmDescriptor* AcceptedRow(AlgorithmId id) {
    if (id >= AlgorithmCount) return nullptr;
    const AlgorithmDescriptor& row = AlgorithmTable[id];
    return row.blockSize < 8 ? nullptr : &row;
}

AlgorithmId IdOf(const HmacContext* ctx) { return detail::LoadLe32(ctx->algorithm); }

// Where the parts of a record lie for its row.
struct Record {
    void* inner;
    std::uint8_t* innerPad;
    std::uint8_t* outerPad;
};

Record PartsOf(HmacContext* ctx, const AlgorithmDescriptor& row) {
    std::uint8_t* inner = reinterpret_cast<std::uint8_t*>(ctx) + HmacInnerOffset;
    std::uint8_t* innerPad = inner + row.contextSize;
    return {inner, innerPad, innerPad + row.blockSize};
}

// Encodes the n bytes at text + n into text, in place.
void EncodeSecondHalf(char* text, std::uint32_t n, std::int32_t upperCase) {
    HexEncode(text, text + n, n, upperCase);
}

}  // namespace

std::uint32_t HmacContextSize(AlgorithmId id) {
    const AlgorithmDescriptor* row = AcceptedRow(id);
    return row == nullptr ? 0 : HmacRecordSize(row->contextSize, row->blockSize);
}

std::int32_t HmacInit(HmacContext* ctx, AlgorithmId id, const void* key, std::uint32_t keyLength) {
    const AlgorithmDescriptor* row = AcceptedRow(id);
    if (row == nullptr) return 0;
    detail::StoreLe32(ctx->algorithm, id);
    const Record r = PartsOf(ctx, *row);
    std::uint32_t keyUsed = keyLength;
    if (keyLength > row->blockSize) {
        // The key's digest lands at the start of the inner pad; Final leaves
        // the context initialised for the pad that follows.
        row->Init(r.inner);
        row->Update(r.inner, key, keyLength);
        row->Final(r.inner, r.innerPad);
        keyUsed = row->digestSize;
    } else {
        if (key != nullptr && keyLength != 0) std::memcpy(r.innerPad, key, keyLength);
        row->Init(r.inner);
    }
    std::memset(r.innerPad + keyUsed, 0, row->blockSize - keyUsed);
    for (std::uint32_t i = 0; i < row->blockSize; ++i) {
        r.outerPad[i] = std::uint8_t(r.innerPad[i] ^ 0x5c);
        r.innerPad[i] = std::uint8_t(r.innerPad[i] ^ 0x36);
    }
    row->Update(r.inner, r.innerPad, row->blockSize);
    return 1;
}

std::int32_t HmacUpdate(HmacContext* ctx, const void* data, std::uint32_t length) {
    const AlgorithmDescriptor* row = AcceptedRow(IdOf(ctx));
    if (row == nullptr) return 0;
    row->Update(PartsOf(ctx, *row).inner, data, length);
    return 1;
}

std::int32_t HmacFinal(HmacContext* ctx, std::uint8_t* digest) {
    const AlgorithmDescriptor* row = AcceptedRow(IdOf(ctx));
    if (row == nullptr) return 0;
    const Record r = PartsOf(ctx, *row);
    row->Final(r.inner, digest);  // the inner hash; the caller's buffer is scratch
    row->Init(r.inner);
    row->Update(r.inner, r.outerPad, row->blockSize);
    row->Update(r.inner, digest, row->digestSize);
    row->Final(r.inner, digest);
    row->Update(r.inner, r.innerPad, row->blockSize);  // keyed again
    return 1;
}

std::int32_t HmacReset(HmacContext* ctx) {
    const AlgorithmDescriptor* row = AcceptedRow(IdOf(ctx));
    if (row == nullptr) return 0;
    const Record r = PartsOf(ctx, *row);
    row->InitEx(r.inner);
    row->Update(r.inner, r.innerPad, row->blockSize);
    return 1;
}

std::uint32_t HmacDigestSize(const HmacContext* ctx) {
    const AlgorithmDescriptor* row = AcceptedRow(IdOf(ctx));
    return row == nullptr ? 0 : row->digestSize;
}

std::int32_t HmacFinalHex(HmacContext* ctx, char* text, std::int32_t upperCase) {
    const std::uint32_t n = HmacDigestSize(ctx);
    if (n == 0) return 0;
    if (HmacFinal(ctx, reinterpret_cast<std::uint8_t*>(text) + n) == 0) return 0;
    EncodeSecondHalf(text, n, upperCase);
    return 1;
}

std::int32_t HmacCalculate(AlgorithmId id, std::uint8_t* digest, const void* data,
                           std::uint32_t length, const void* key, std::uint32_t keyLength) {
    if (AcceptedRow(id) == nullptr) return 0;
    // Room for the largest accepted row; a table test keeps every row within it.
    std::uint8_t storage[HmacLargestRecordSize];
    auto* ctx = reinterpret_cast<HmacContext*>(storage);
    HmacInit(ctx, id, key, keyLength);
    HmacUpdate(ctx, data, length);
    HmacFinal(ctx, digest);
    return 1;
}

std::int32_t HmacCalculateHex(AlgorithmId id, char* text, const void* data, std::uint32_t length,
                              const void* key, std::uint32_t keyLength, std::int32_t upperCase) {
    const AlgorithmDescriptor* row = AcceptedRow(id);
    if (row == nullptr) return 0;
    const std::uint32_t n = row->digestSize;
    if (n == 0) return 0;
    HmacCalculate(id, reinterpret_cast<std::uint8_t*>(text) + n, data, length, key, keyLength);
    EncodeSecondHalf(text, n, upperCase);
    return 1;
}

}  // namespace digest
