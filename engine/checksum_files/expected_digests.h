// The digests a file is expected to have, found where people publish them:
// checksum files beside it, or lines copied to the clipboard.
#ifndef QUANDREL_ENGINE_EXPECTED_DIGESTS_H
#define QUANDREL_ENGINE_EXPECTED_DIGESTS_H

#include <string>
#include <string_view>
#include <vector>

#include "digest/digest.h"

namespace engine {

struct ExpectedDigest {
    // Null for an untagged line nothing else names the algorithm of (a
    // clipboard "HEX  name" line): the window then judges every result of
    // the digest's length.
    const digest::AlgorithmDescription* algorithm;
    std::string hex;  // lower case
    // The checksum file's name ("SHA256SUMS", "x.iso.sha256"); empty for the clipboard.
    std::string source;
};

// The digests that checksum files beside `filePath` give for it, in this
// order of sources: FILE.<ext> for every checksum-file extension
// (x.iso.sha256, x.iso.md5, x.iso.sfv, ...), then SHA256SUMS, SHA512SUMS,
// SHA1SUMS, MD5SUMS, B3SUMS (and the other *SUMS names of the listed
// algorithms), CHECKSUMS, then every *.sfv file in the same folder. Only
// files up to 1 MiB are read; a list counts when one of its entries names
// this file (its name alone, or "./name", compared as Windows compares names
// there: case-insensitively; exactly elsewhere). The file's own list
// (x.iso.sha256) may also hold the digest alone, as many download pages
// publish it. Missing and unreadable lists are skipped silently.
std::vector<ExpectedDigest> DigestsBesideFile(const std::string& filePath);

// The lines of `text` (the clipboard) that name the file: a GNU line
// ("HEX  name", "HEX *name") or a tagged line ("SHA256 (name) = HEX") whose
// name is the file's name or its whole path. Tagged lines carry their
// algorithm; untagged ones null.
std::vector<ExpectedDigest> DigestsNamingFile(std::string_view text, std::string_view filePath);

}  // namespace engine

#endif
