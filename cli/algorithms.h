// The algorithms the console program knows, by the names and tags it reads
// and writes. The one place that ties a command-line name to a library row.
#ifndef QUANDREL_CLI_ALGORITHMS_H
#define QUANDREL_CLI_ALGORITHMS_H

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "digest/digest.h"

namespace cli {

struct Algorithm {
    const char* name;  // lower case, as given to -a
    const char* tag;   // upper case, as written in tagged lines
    digest::AlgorithmId row;
};

// Every named algorithm in the order --list prints them and -a all computes them.
const std::vector<Algorithm>& AllAlgorithms();

// Case-insensitive look-ups; null when nothing matches.
const Algorithm* FindByName(std::string_view name);
const Algorithm* FindByTag(std::string_view tag);

// What a row offers, from the engine's hashers.
std::uint32_t DigestSize(digest::AlgorithmId row);
bool OffersHmac(digest::AlgorithmId row);
// False for a row this build of the library carries without computing it.
bool IsComputed(digest::AlgorithmId row);

// The algorithm a checksum file's name stands for: "x.sha256", "x.sha256sum",
// "SHA256SUMS", "md5sum.txt"; null when the name says nothing.
const Algorithm* FromChecksumFileName(std::string_view path);

}  // namespace cli

#endif
