// A row of AlgorithmTable made from an algorithm's description: its
// operations, and FinalHex / CalculateHex in the description's hex form.
#ifndef QUANDREL_DIGEST_ROW_H
#define QUANDREL_DIGEST_ROW_H

#include "description.h"
#include "hex.h"
#include "table.h"

namespace digest::detail {

// Three ways to get hex text from an N-byte digest. In place, the digest is written into the
// second half of text's 2N + 1 characters, so no local buffer is needed, and HexEncode then writes
// the digits from the start of text. The other two forms use an N-byte local buffer; the last form
// encodes it with HexEncodeReversed.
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

// D is bound at compile time, so FinalHex and CalculateHex are plain functions whose addresses fit
// the table's pointer types without any captured state at the call site.
template <const AlgorithmDescription& D>
struct Row {
    static void FinalHex(void* context, char* text, std::int32_t upperCase) {
        ProduceHex<D.digestSize, D.hexForm>(
            text, upperCase, [context](std::uint8_t* bytes) { D.Final(context, bytes); });
    }
    static void CalculateHex(char* text, const void* data, std::uint32_t length,
                             std::int32_t upperCase) {
        ProduceHex<D.digestSize, D.hexForm>(text, upperCase, [data, length](std::uint8_t* bytes) {
            D.Calculate(bytes, data, length);
        });
    }

    // The initialisers follow AlgorithmDescriptor's field order: sizes, then Init, InitEx, Update,
    // Final, Calculate and the two hex operations.
    static constexpr AlgorithmDescriptor descriptor{
        D.digestSize, D.blockSize, D.contextSize, D.Init,   D.InitEx,
        D.Update,     D.Final,     D.Calculate,   FinalHex, CalculateHex};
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

    // The row keeps its sizes even though it computes nothing. A block size of 1 makes the generic
    // HMAC refuse the row, because HMAC needs at least 8.
    static constexpr AlgorithmDescriptor Make(std::uint32_t digestSize, std::uint32_t blockSize,
                                              std::uint32_t contextSize) {
        return {digestSize, blockSize, contextSize, InitOp,     InitOp,
                UpdateOp,   FinalOp,   CalculateOp, FinalHexOp, CalculateHexOp};
    }
};

}  // namespace digest::detail

#endif
