// Independent implementations of the table's algorithms, for the fuzz
// targets: OpenSSL, Crypto++, zlib and librhash, whichever the build links,
// and the CRC-16s, CRC-32C and CRC-64/XZ computed bit by bit.
#ifndef QUANDREL_TESTS_FUZZ_ORACLES_H
#define QUANDREL_TESTS_FUZZ_ORACLES_H

#include <cstddef>
#include <optional>
#include <string>

#include "digest/digest.h"

namespace fuzzoracle {

// The digest of the row's algorithm in the byte order its Final writes, or
// nothing when no linked library computes that row.
std::optional<std::string> Digest(digest::AlgorithmId id, const void* data, std::size_t length);

}  // namespace fuzzoracle

#endif
