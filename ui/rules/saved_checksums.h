// The checksum file the window saves for the digests it shows: its lines,
// the name it gives the file and the name it proposes for itself. Plain text
// work, without Windows.
#ifndef QUANDREL_UI_SAVED_CHECKSUMS_H
#define QUANDREL_UI_SAVED_CHECKSUMS_H

#include <string>
#include <string_view>
#include <vector>

#include "digest/digest.h"
#include "engine/checksum_files/checksum_line.h"

namespace ui {

// The extension of a file with tagged lines of any algorithms.
inline constexpr char kTaggedChecksumsExtension[] = "hash";

struct ShownDigest {
    const digest::AlgorithmDescription* algorithm;
    std::string hex;
};


// Whether the file gets tagged lines ("TAG (NAME) = HEX"): for several
// digests, for HMACs, or when its name ends in ".hash".
bool WritesTaggedLines(const std::vector<ShownDigest>& digests, bool hmac,
                       std::string_view checksumFilePath);

// The text of the file at `checksumFilePath` in UTF-8 with "\n" line ends:
// for one digest the line its algorithm's tools write (GNU; XXH3 as
// xxhsum), else one tagged line per digest in the given order, with "HMAC-"
// before each tag for HMACs; in a file named .sfv, .sfv lines. False, with
// the reason to show, when the lines cannot hold the name so that it reads
// back the same (an .sfv line and a name starting with ';'), or the digest
// (an .sfv file and SHA-256).
// `style` says how names go into the lines (coreutils' escapes by default).
bool ChecksumFileText(const std::vector<ShownDigest>& digests, std::string_view name, bool tagged,
                      bool hmac, std::string_view checksumFilePath, std::string* text,
                      std::string* refusal, engine::LineStyle style = engine::LineStyle{});

// The extension proposed for the file, without the dot: the algorithm's
// checksum-file extension for one plain digest, "hash" otherwise.
std::string ProposedExtension(const std::vector<ShownDigest>& digests, bool hmac);

}  // namespace ui

#endif
