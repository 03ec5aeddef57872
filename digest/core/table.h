// The rows of the library's constant table: sizes and operations on an
// untyped context. digest/table.cpp makes the table from the descriptions
// that digest.h lists.
#ifndef QUANDREL_DIGEST_TABLE_H
#define QUANDREL_DIGEST_TABLE_H

#include <array>
#include <cstdint>

#include "description.h"

namespace digest {

constexpr AlgorithmId AlgorithmCount = 76;

// The two hex operations of a row; the upper-case flag selects upper-case
// digits when it is not 0.
using FinalHexOp = void (*)(void* context, char* text, std::int32_t upperCase);
using CalculateHexOp = void (*)(char* text, const void* data, std::uint32_t length,
                                std::int32_t upperCase);

struct AlgorithmDescriptor {
    std::uint32_t digestSize;
    std::uint32_t blockSize;    // 1 for rows the generic HMAC refuses
    std::uint32_t contextSize;  // bytes of the row's context record
    InitOp Init;
    InitOp InitEx;  // re-initialise, keeping stored parameters
    UpdateOp Update;
    FinalOp Final;  // also re-initialises the context
    CalculateOp Calculate;
    FinalHexOp FinalHex;  // text holds 2 * digestSize + 1 characters
    CalculateHexOp CalculateHex;
};

extern const std::array<AlgorithmDescriptor, AlgorithmCount> AlgorithmTable;

}  // namespace digest

#endif
