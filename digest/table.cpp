#include <utility>

#include "digest.h"
#include "digest/core/row.h"

namespace digest {

namespace {

using detail::EmptyRow;
using detail::Row;

// The empty slots keep the sizes 1, so that the generic HMAC refuses them.
constexpr AlgorithmDescriptor Empty = EmptyRow::Make(1, 1, 1);

// The HAVAL rows share one FinalHex, which encodes in place as many bytes as
// the digest size stored in the context; the rest of a row is its
// description's.
void HavalFinalHexOp(void* context, char* text, std::int32_t upperCase) {
    HavalFinalHex(static_cast<HavalContext*>(context), text, upperCase);
}

// By row rather than by operation: the sanitizers' builds do not let a
// constant expression compare function addresses.
constexpr bool IsHaval(const AlgorithmDescription& algorithm) {
    return algorithm.row >= detail::HavalRow(3, 16) && algorithm.row <= detail::HavalRow(5, 32);
}

// The place of a row's description in ComputedAlgorithms, or -1 for an empty slot.
constexpr int DescriptionAt(AlgorithmId row) {
    int found = -1;
    for (std::size_t i = 0; i < std::size(ComputedAlgorithms); ++i) {
        if (ComputedAlgorithms[i]->row == row) found = int(i);
    }
    return found;
}

template <const AlgorithmDescription& D>
constexpr AlgorithmDescriptor DescribedRow() {
    AlgorithmDescriptor row = Row<D>::descriptor;
    if (IsHaval(D)) row.FinalHex = HavalFinalHexOp;
    return row;
}

template <AlgorithmId Slot>
constexpr AlgorithmDescriptor RowAt() {
    constexpr int index = DescriptionAt(Slot);
    if constexpr (index < 0) {
        return Empty;
    } else {
        return DescribedRow<*ComputedAlgorithms[index]>();
    }
}

template <AlgorithmId... Slots>
constexpr std::array<AlgorithmDescriptor, AlgorithmCount> MakeTable(
    std::integer_sequence<AlgorithmId, Slots...>) {
    return {RowAt<Slots>()...};
}

// Each description claims its own row, inside the table.
constexpr bool RowsAreDistinctAndInRange() {
    for (std::size_t i = 0; i < std::size(ComputedAlgorithms); ++i) {
        if (ComputedAlgorithms[i]->row >= AlgorithmCount) return false;
        for (std::size_t k = 0; k < i; ++k) {
            if (ComputedAlgorithms[k]->row == ComputedAlgorithms[i]->row) return false;
        }
    }
    return true;
}
static_assert(RowsAreDistinctAndInRange(),
              "two descriptions claim one row, or a row lies beyond the table");

constexpr std::array<AlgorithmDescriptor, AlgorithmCount> kRows =
    MakeTable(std::make_integer_sequence<AlgorithmId, AlgorithmCount>());

}  // namespace

const std::array<AlgorithmDescriptor, AlgorithmCount> AlgorithmTable = kRows;

}  // namespace digest
