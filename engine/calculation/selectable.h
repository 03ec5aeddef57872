// The thirteen algorithms a calculation request can select, in the window's
// order. The window, the benchmarks and the tests iterate this list.
#ifndef QUANDREL_ENGINE_SELECTABLE_H
#define QUANDREL_ENGINE_SELECTABLE_H

#include <array>

#include "calculation_types.h"
#include "digest/digest.h"

namespace engine {

struct SelectableAlgorithm {
    const digest::AlgorithmDescription* algorithm;
    bool tickedByDefault;  // ticked in a window that has no stored choice

    constexpr const char* name() const { return algorithm->name; }
    constexpr digest::AlgorithmId row() const { return algorithm->row; }
    constexpr bool offersHmac() const { return algorithm->offersHmac; }
};

inline constexpr std::array<SelectableAlgorithm, SelectableAlgorithmCount> SelectableAlgorithms{{
    {&digest::Md5Algorithm, true},
    {&digest::Md4Algorithm, false},
    {&digest::Sha1Algorithm, true},
    {&digest::Sha256Algorithm, false},
    {&digest::Sha384Algorithm, false},
    {&digest::Sha512Algorithm, false},
    {&digest::Ripemd160Algorithm, true},
    {&digest::PanamaAlgorithm, false},
    {&digest::TigerAlgorithm, false},
    {&digest::Md2Algorithm, false},
    {&digest::Adler32Algorithm, false},
    {&digest::Crc32Algorithm, true},
    {&digest::EdonkeyAlgorithm, false},
}};

// The selection index of an algorithm, or -1 when it is not selectable.
// Descriptions are told apart by row: the sanitizers' builds do not let a
// constant expression compare the addresses of two of them.
constexpr int SelectionIndexOf(const digest::AlgorithmDescription& algorithm) {
    for (int i = 0; i < SelectableAlgorithmCount; ++i) {
        if (SelectableAlgorithms[i].row() == algorithm.row) return i;
    }
    return -1;
}

// Whether the window has a row of its own for the algorithm.
constexpr bool IsSelectable(const digest::AlgorithmDescription& algorithm) {
    return SelectionIndexOf(algorithm) >= 0;
}

}  // namespace engine

#endif
