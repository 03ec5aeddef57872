// The eDonkey/eMule file hash: row 17, 16-byte digest. The data is cut into
// chunks of 9,728,000 bytes, each digested with MD4; data of more than one
// chunk gives the MD4 of the chunk digests, otherwise the plain MD4.
#ifndef QUANDREL_DIGEST_EDONKEY_H
#define QUANDREL_DIGEST_EDONKEY_H

#include <cstdint>

#include "digest/md/md4.h"

namespace digest {

constexpr std::uint32_t EdonkeyChunkSize = 9728000;

struct EdonkeyContext {
    Md4Context chunk;           // MD4 of the bytes of the current chunk
    Md4Context root;            // MD4 of the completed chunks' digests
    std::uint8_t chunkFill[4];  // bytes in the current chunk, 0 to EdonkeyChunkSize: a 32-bit word
    std::uint8_t rootStarted;   // 1 once a chunk digest went into `root`
};

void EdonkeyInit(EdonkeyContext* ctx);
void EdonkeyUpdate(EdonkeyContext* ctx, const void* data, std::uint32_t length);
void EdonkeyFinal(EdonkeyContext* ctx, std::uint8_t digest[16]);
void EdonkeyCalculate(std::uint8_t digest[16], const void* data, std::uint32_t length);

inline constexpr AlgorithmDescription EdonkeyAlgorithm =
    detail::Describe<EdonkeyContext, EdonkeyInit, EdonkeyUpdate, EdonkeyFinal, EdonkeyCalculate>(
        {17, "eDonkey/eMule", "ed2k", "ED2K", 16, 1, HexForm::OwnBuffer, /*offersHmac*/ false});
static_assert(detail::IsRecordOf<EdonkeyContext, 181>(),
              "eDonkey/eMule context must match its table row");

}  // namespace digest

#endif
