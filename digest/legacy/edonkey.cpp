#include "edonkey.h"

#include "digest/core/block_hash.h"
#include "digest/core/bytes.h"

namespace digest {

void EdonkeyInit(EdonkeyContext* ctx) {
    Md4Init(&ctx->chunk);
    detail::StoreLe32(ctx->chunkFill, 0);
    ctx->rootStarted = 0;
}

// A chunk is closed only when data beyond it arrives, so data that ends
// exactly on a boundary never adds the digest of an empty chunk.
void EdonkeyUpdate(EdonkeyContext* ctx, const void* data, std::uint32_t length) {
    const auto* in = static_cast<const std::uint8_t*>(data);
    std::uint32_t chunkFill = detail::LoadLe32(ctx->chunkFill);
    // Compared as a difference: chunkFill + length could pass 2^32.
    while (length > EdonkeyChunkSize - chunkFill) {
        const std::uint32_t n = EdonkeyChunkSize - chunkFill;
        chunkFill = 0;
        std::uint8_t chunkDigest[16];
        Md4Update(&ctx->chunk, in, n);
        Md4Final(&ctx->chunk, chunkDigest);  // also starts the next chunk
        if (ctx->rootStarted == 0) {
            Md4Init(&ctx->root);
            ctx->rootStarted = 1;
        }
        Md4Update(&ctx->root, chunkDigest, 16);
        in += n;
        length -= n;
    }
    Md4Update(&ctx->chunk, in, length);
    detail::StoreLe32(ctx->chunkFill, chunkFill + length);
}

void EdonkeyFinal(EdonkeyContext* ctx, std::uint8_t digest[16]) {
    Md4Final(&ctx->chunk, digest);  // the last chunk, possibly empty or full
    if (ctx->rootStarted != 0) {
        Md4Update(&ctx->root, digest, 16);
        Md4Final(&ctx->root, digest);
    }
    EdonkeyInit(ctx);
}

void EdonkeyCalculate(std::uint8_t digest[16], const void* data, std::uint32_t length) {
    detail::CalculateOneShot<EdonkeyContext, EdonkeyInit, EdonkeyUpdate, EdonkeyFinal>(digest, data,
                                                                                       length);
}

}  // namespace digest
