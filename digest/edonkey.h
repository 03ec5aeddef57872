// The eDonkey/eMule file hash: row 17, 16-byte digest. The data is cut into
// chunks of 9,728,000 bytes, each digested with MD4; data of more than one
// chunk gives the MD4 of the chunk digests, otherwise the plain MD4.
#ifndef QUANDREL_DIGEST_EDONKEY_H
#define QUANDREL_DIGEST_EDONKEY_H

#include <cstdint>

#include "md4.h"

namespace digest {

constexpr std::uint32_t EdonkeyChunkSize = 9728000;

struct EdonkeyContext {
    Md4Context chunk;         // MD4 of the bytes of the current chunk
    Md4Context root;          // MD4 of the completed chunks' digests
    std::uint32_t chunkFill;  // bytes in the current chunk, 0 to EdonkeyChunkSize
    std::uint8_t rootStarted; // 1 once a chunk digest went into `root`
};
// The row says 181 bytes, the sum of the fields; the 64-bit counters of the
// MD4 records round the record up to 184. That is safe only because the row's
// block size of 1 makes the generic HMAC refuse it, so no generic code ever
// sizes this record from the table.
static_assert(sizeof(EdonkeyContext) == 184, "eDonkey/eMule context layout changed");

void EdonkeyInit(EdonkeyContext* ctx);
void EdonkeyUpdate(EdonkeyContext* ctx, const void* data, std::uint32_t length);
void EdonkeyFinal(EdonkeyContext* ctx, std::uint8_t digest[16]);
void EdonkeyCalculate(std::uint8_t digest[16], const void* data, std::uint32_t length);

}  // namespace digest

#endif
