// Which rows of the algorithm table compute their algorithm, found by what
// they do rather than by a list, so rows join the fuzz targets as soon as
// they compute, and in which order their text shows the digest bytes.
#ifndef QUANDREL_TESTS_FUZZ_COMPUTED_ROWS_H
#define QUANDREL_TESTS_FUZZ_COMPUTED_ROWS_H

#include <vector>

#include "digest/digest.h"

namespace fuzzsupport {

// The rows whose CalculateHex writes 2n digits and a zero, in row order.
// Checks on the way that every other row writes nothing in any operation,
// as a row the library leaves empty must.
const std::vector<digest::AlgorithmId>& ComputedRows();

bool Computes(digest::AlgorithmId id);

// Whether the computed row writes its digest's bytes last first as hex text,
// as the rows that hold a little-endian checksum do.
bool EncodesReversed(digest::AlgorithmId id);

}  // namespace fuzzsupport

#endif
