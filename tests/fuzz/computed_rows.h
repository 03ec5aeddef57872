// The rows of the algorithm table that compute, from the library's list of
// computed algorithms, so rows join the fuzz targets as soon as they are
// listed. On first use every row of the table is probed to see that the list
// tells the truth: a listed row writes its digest as hex text in the order
// its description names, any other row writes nothing in any operation.
#ifndef QUANDREL_TESTS_FUZZ_COMPUTED_ROWS_H
#define QUANDREL_TESTS_FUZZ_COMPUTED_ROWS_H

#include <vector>

#include "digest/digest.h"

namespace fuzzsupport {

// In row order.
const std::vector<digest::AlgorithmId>& ComputedRows();

// The row's description, or null when the row does not compute.
const digest::AlgorithmDescription* DescriptionOf(digest::AlgorithmId id);

bool Computes(digest::AlgorithmId id);

// Whether the row's text shows its digest's bytes last first, as the rows
// that hold a little-endian checksum do.
bool EncodesReversed(digest::AlgorithmId id);

}  // namespace fuzzsupport

#endif
