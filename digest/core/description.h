// One description per algorithm: everything the library, the engine and the
// window need to know about it, written once in the algorithm's own header.
// The table rows, the hasher objects and the engine's list of selectable
// algorithms are all derived from these.
#ifndef QUANDREL_DIGEST_DESCRIPTION_H
#define QUANDREL_DIGEST_DESCRIPTION_H

#include <cstdint>

#include "kernel_slot.h"

namespace digest {

// Row number in AlgorithmTable.
using AlgorithmId = std::uint32_t;

// The operations of a row on an untyped context.
using InitOp = void (*)(void* context);
using UpdateOp = void (*)(void* context, const void* data, std::uint32_t length);
using FinalOp = void (*)(void* context, std::uint8_t* digest);
using CalculateOp = void (*)(std::uint8_t* digest, const void* data, std::uint32_t length);

// How FinalHex and CalculateHex turn the digest into text. In place: the
// digest is written into the second half of the caller's text buffer and
// encoded from there. Through a buffer: needed by the reversed encoder, which
// writes the end of the text first.
enum class HexForm { InPlace, OwnBuffer, OwnBufferReversed };

struct AlgorithmDescription {
    AlgorithmId row;
    const char* name;         // as people write it: "SHA-256"
    const char* commandName;  // as the console program takes it: "sha256"
    const char* tag;          // as tagged checksum lines write it: "SHA256"
    std::uint32_t digestSize;
    std::uint32_t blockSize;    // 1 for rows the generic HMAC refuses
    std::uint32_t contextSize;  // bytes of the context record, which needs no alignment
    HexForm hexForm;
    bool offersHmac;  // the window offers HMAC for it
    InitOp Init;
    InitOp InitEx;  // re-initialise, keeping parameters stored by Init
    UpdateOp Update;
    FinalOp Final;  // also re-initialises the context
    CalculateOp Calculate;
    KernelChoice* (*kernels)();  // the block function's implementations, or null
};

// What an algorithm's header states about it; Describe adds the rest.
struct AlgorithmFacts {
    AlgorithmId row;
    const char* name;
    const char* commandName;
    const char* tag;
    std::uint32_t digestSize;
    std::uint32_t blockSize;
    HexForm hexForm;
    bool offersHmac;
};

namespace detail {

// The typed operations of an algorithm as untyped ones; one instance per
// typed function, so rows sharing a typed operation share the untyped one.
template <class Context, void (*Op)(Context*)>
void UntypedInit(void* context) {
    Op(static_cast<Context*>(context));
}
template <class Context, void (*Op)(Context*, const void*, std::uint32_t)>
void UntypedUpdate(void* context, const void* data, std::uint32_t length) {
    Op(static_cast<Context*>(context), data, length);
}
template <class Context, void (*Op)(Context*, std::uint8_t*)>
void UntypedFinal(void* context, std::uint8_t* digest) {
    Op(static_cast<Context*>(context), digest);
}

// The description of an algorithm from its facts and typed operations. The
// context size is the record's own, so the two cannot disagree.
template <
    class Context, void (*Init)(Context*), void (*Update)(Context*, const void*, std::uint32_t),
    void (*Final)(Context*, std::uint8_t*),
    void (*Calculate)(std::uint8_t*, const void*, std::uint32_t), void (*InitEx)(Context*) = Init>
constexpr AlgorithmDescription Describe(const AlgorithmFacts& facts,
                                        KernelChoice* (*kernels)() = nullptr) {
    return {facts.row,
            facts.name,
            facts.commandName,
            facts.tag,
            facts.digestSize,
            facts.blockSize,
            std::uint32_t(sizeof(Context)),
            facts.hexForm,
            facts.offersHmac,
            UntypedInit<Context, Init>,
            UntypedInit<Context, InitEx>,
            UntypedUpdate<Context, Update>,
            UntypedFinal<Context, Final>,
            Calculate,
            kernels};
}

// A context record is plain bytes: it may lie at any address.
template <class Context, std::uint32_t Size>
constexpr bool IsRecordOf() {
    return sizeof(Context) == Size && alignof(Context) == 1;
}

}  // namespace detail

}  // namespace digest

#endif
