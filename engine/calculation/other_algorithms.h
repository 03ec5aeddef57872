// The algorithms the library computes that have no row of their own in the
// window: the choices of its "Other" row, derived from the library's list, so
// an algorithm added there appears here with no further change.
#ifndef QUANDREL_ENGINE_OTHER_ALGORITHMS_H
#define QUANDREL_ENGINE_OTHER_ALGORITHMS_H

#include <array>
#include <cstddef>

#include "digest/digest.h"
#include "selectable.h"

namespace engine {

namespace detail {

constexpr std::size_t CountWithoutOwnRow() {
    std::size_t count = 0;
    for (const digest::AlgorithmDescription* algorithm : digest::ComputedAlgorithms) {
        if (!IsSelectable(*algorithm)) ++count;
    }
    return count;
}

// Where an algorithm stands in the list: the rows the library gained after
// the HAVALs come first, being the ones people look for; then the older
// digests (RIPEMD-128/256/320, Whirlpool, the HAVALs), the Tiger tree hash
// and last the CRC-16 checksums. Row order within each group.
constexpr int ListGroup(const digest::AlgorithmDescription* algorithm) {
    if (algorithm->row > digest::id::Haval(5, 32)) return 0;
    if (algorithm->row == digest::id::TigerTree) return 2;
    if (algorithm->row == digest::id::Crc16Arc || algorithm->row == digest::id::Crc16Ibm3740) {
        return 3;
    }
    return 1;
}

constexpr bool ListsBefore(const digest::AlgorithmDescription* a,
                           const digest::AlgorithmDescription* b) {
    const int groupA = ListGroup(a);
    const int groupB = ListGroup(b);
    return groupA != groupB ? groupA < groupB : a->row < b->row;
}

constexpr std::size_t OtherAlgorithmCount = CountWithoutOwnRow();
using OtherAlgorithmList = std::array<const digest::AlgorithmDescription*, OtherAlgorithmCount>;

constexpr OtherAlgorithmList OtherAlgorithmsInOrder() {
    OtherAlgorithmList list{};
    std::size_t count = 0;
    for (const digest::AlgorithmDescription* algorithm : digest::ComputedAlgorithms) {
        if (IsSelectable(*algorithm)) continue;
        // Insertion in order: the list is short and built once, at compile time.
        std::size_t at = count++;
        while (at > 0 && ListsBefore(algorithm, list[at - 1])) {
            list[at] = list[at - 1];
            --at;
        }
        list[at] = algorithm;
    }
    return list;
}

}  // namespace detail

inline constexpr detail::OtherAlgorithmList OtherAlgorithms = detail::OtherAlgorithmsInOrder();

// The place of `algorithm` in OtherAlgorithms, or -1 when it is not there.
constexpr int OtherAlgorithmIndex(const digest::AlgorithmDescription* algorithm) {
    for (std::size_t i = 0; i < OtherAlgorithms.size(); ++i) {
        if (algorithm != nullptr && OtherAlgorithms[i]->row == algorithm->row) return int(i);
    }
    return -1;
}

}  // namespace engine

#endif
