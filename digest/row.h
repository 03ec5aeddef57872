// Building blocks for the rows of AlgorithmTable: adapters from an algorithm's
// typed operations to the table's untyped ones, the one-shot Calculate and the
// two forms of FinalHex / CalculateHex.
#ifndef QUANDREL_DIGEST_ROW_H
#define QUANDREL_DIGEST_ROW_H

#include "digest.h"

namespace digest::detail {

// Init, one Update, Final on a context in automatic storage.
template <class Context, void (*Init)(Context*),
          void (*Update)(Context*, const void*, std::uint32_t),
          void (*Final)(Context*, std::uint8_t*)>
void CalculateOneShot(std::uint8_t* digest, const void* data, std::uint32_t length) {
    Context ctx;
    Init(&ctx);
    Update(&ctx, data, length);
    Final(&ctx, digest);
}

// The two ways a row turns its digest into text. In place: the digest is
// written into the second half of the caller's text buffer and encoded from
// there. Through a buffer: needed by the reversed encoder, which writes the
// end of the text first.
enum class HexForm { InPlace, OwnBuffer, OwnBufferReversed };

template <std::uint32_t N, HexForm Form, class Produce>
void ProduceHex(char* text, std::int32_t upperCase, Produce produce) {
    if constexpr (Form == HexForm::InPlace) {
        auto* bytes = reinterpret_cast<std::uint8_t*>(text) + N;
        produce(bytes);
        HexEncode(text, bytes, N, upperCase);
    } else {
        std::uint8_t bytes[N];
        produce(bytes);
        if constexpr (Form == HexForm::OwnBuffer) {
            HexEncode(text, bytes, N, upperCase);
        } else {
            HexEncodeReversed(text, bytes, N, upperCase);
        }
    }
}

template <class Context, std::uint32_t DigestSize, std::uint32_t BlockSize,
          std::uint32_t ContextSize, HexForm Form, void (*Init)(Context*),
          void (*Update)(Context*, const void*, std::uint32_t),
          void (*Final)(Context*, std::uint8_t*),
          void (*Calculate)(std::uint8_t*, const void*, std::uint32_t),
          void (*InitEx)(Context*) = Init>
struct Row {
    // Generic code (the HMAC) sizes memory from the table, so a record larger
    // than its row would be overrun; rows it refuses (block size below 8) are
    // never sized that way.
    static_assert(sizeof(Context) <= ContextSize || BlockSize < 8,
                  "context record larger than its table row");
    static_assert(alignof(Context) <= ContextAlignment, "context record over-aligned");

    static void InitOp(void* c) { Init(static_cast<Context*>(c)); }
    static void InitExOp(void* c) { InitEx(static_cast<Context*>(c)); }
    static void UpdateOp(void* c, const void* data, std::uint32_t length) {
        Update(static_cast<Context*>(c), data, length);
    }
    static void FinalOp(void* c, std::uint8_t* digest) { Final(static_cast<Context*>(c), digest); }
    static void FinalHexOp(void* c, char* text, std::int32_t upperCase) {
        ProduceHex<DigestSize, Form>(text, upperCase, [c](std::uint8_t* bytes) {
            Final(static_cast<Context*>(c), bytes);
        });
    }
    static void CalculateHexOp(char* text, const void* data, std::uint32_t length,
                               std::int32_t upperCase) {
        ProduceHex<DigestSize, Form>(text, upperCase, [data, length](std::uint8_t* bytes) {
            Calculate(bytes, data, length);
        });
    }

    static constexpr AlgorithmDescriptor descriptor{
        DigestSize, BlockSize, ContextSize, InitOp,     InitExOp,
        UpdateOp,   FinalOp,   Calculate,   FinalHexOp, CalculateHexOp};
};

// A row whose algorithm the library does not compute: every operation takes
// its arguments and does nothing, so FinalHex leaves the text untouched.
struct EmptyRow {
    static void InitOp(void*) {}
    static void UpdateOp(void*, const void*, std::uint32_t) {}
    static void FinalOp(void*, std::uint8_t*) {}
    static void CalculateOp(std::uint8_t*, const void*, std::uint32_t) {}
    static void FinalHexOp(void*, char*, std::int32_t) {}
    static void CalculateHexOp(char*, const void*, std::uint32_t, std::int32_t) {}

    static constexpr AlgorithmDescriptor Make(std::uint32_t digestSize, std::uint32_t blockSize,
                                              std::uint32_t contextSize) {
        return {digestSize, blockSize, contextSize, InitOp,     InitOp,
                UpdateOp,   FinalOp,   CalculateOp, FinalHexOp, CalculateHexOp};
    }
};

}  // namespace digest::detail

#endif
