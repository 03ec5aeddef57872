// Whole checksum lists, read and written: which file each line names, with
// which algorithm and digest. The console program's -c and the window's
// verification read lists through here, so both decide alike which
// algorithm a line stands for.
#ifndef QUANDREL_ENGINE_CHECKSUM_LIST_H
#define QUANDREL_ENGINE_CHECKSUM_LIST_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "checksum_line.h"
#include "digest/digest.h"

namespace engine {

// What the reader knows besides the list itself.
struct ListRules {
    std::vector<const digest::AlgorithmDescription*> algorithms;  // as -a gives; empty: per line
    bool hmacKey = false;  // a key is given: untagged lines are HMACs
    LineEnd end = LineEnd::Newline;
};

struct ListEntry {
    std::size_t line;  // counted from 1
    std::string name;  // as listed, unescaped, UTF-8 as written
    const digest::AlgorithmDescription* algorithm;
    bool hmac;
    std::string hex;  // the expected digest, lower case
};

struct BadLine {
    std::size_t line;
    std::string problem;  // empty: improperly formatted; else the reason to show
};

struct ChecksumList {
    std::vector<ListEntry> entries;  // in line order
    std::vector<BadLine> badLines;   // in line order
    // The algorithm the list's name stands for (SHA256SUMS, x.md5), or null.
    const digest::AlgorithmDescription* byName = nullptr;
};

// `listName` is the list's path or file name: its name or extension
// (SHA256SUMS, x.sha256, x.sfv, ...) decides GNU lines' algorithm and the .sfv
// format; empty for standard input. Reads GNU lines (text and binary marks,
// escaped names), tagged lines of any algorithm, .sfv lines, CRLF, a UTF-8
// byte-order mark. Empty lines and comments are in neither vector.
ChecksumList ReadChecksumList(std::string_view content, std::string_view listName,
                              const ListRules& rules = {});

// The file a listed name stands for: an absolute name as it is (on Windows a
// drive or UNC name), a relative one taken from the folder of `listPath`.
// Works with both separators on Windows.
std::string ListedFilePath(std::string_view listPath, std::string_view name);

// Reads a whole file (UTF-8 path) through engine::FileReader; false with the
// reader's reason when it cannot be read, or when it is larger than `limit`.
bool ReadWholeFile(const std::string& path, std::string* content, std::string* reason,
                   std::uint64_t limit = UINT64_MAX);

// The extension a checksum file of one algorithm gets, without the dot:
// "md5", "sha1", "sha256", "sha512", "sha3-256", "b3" (BLAKE3), "xxh128",
// "sfv" for CRC-32; the command name otherwise. FromChecksumFileName reads
// each back as its algorithm.
std::string ChecksumFileExtension(const digest::AlgorithmDescription& algorithm);

// One line of a checksum file of one algorithm, with "\n": the GNU line
// ("HEX  NAME", coreutils' name rule, so sha256sum -c reads it back), or for
// CRC-32 the .sfv line "NAME HEX" with the digest in upper case.
std::string ChecksumFileLine(const digest::AlgorithmDescription& algorithm, std::string_view name,
                             std::string_view hex);

}  // namespace engine

#endif
