// Whole checksum lists, read and written: which file each line names, with
// which algorithm and digest. The console program's -c and the window's
// verification read lists through here, so both decide alike which
// algorithm a line stands for.
#ifndef QUANDREL_ENGINE_CHECKSUM_LIST_H
#define QUANDREL_ENGINE_CHECKSUM_LIST_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checksum_line.h"
#include "digest/digest.h"
#include "engine/files/paths.h"
#include "engine/files/text_decoding.h"

namespace engine {

// What the reader knows besides the list itself.
struct ListRules {
    std::vector<const digest::AlgorithmDescription*> algorithms;  // as -a gives; empty: per line
    bool hmacKey = false;  // a key is given: untagged lines are HMACs
    // A key is given for the lines tagged HMAC-; untagged lines stay plain
    // digests (the window's verification: its lists tag every HMAC).
    bool taggedHmacKey = false;
    LineEnd end = LineEnd::Newline;
};

// What decided an entry's algorithm.
enum class AlgorithmFrom {
    Line,          // its tag or its form
    Option,        // -a
    ListName,      // the list's name (SHA256SUMS, x.md5)
    DigestLength,  // only the digest's length: another algorithm of that length may be meant
};

struct ListEntry {
    std::size_t line;  // counted from 1
    std::string name;  // as listed, unescaped, UTF-8 as written
    const digest::AlgorithmDescription* algorithm;
    bool hmac;
    std::string hex;  // the expected digest, lower case
    AlgorithmFrom from = AlgorithmFrom::Line;
};

// Why a line is no entry, for a front end to say in its own words.
enum class LineProblem {
    Malformed,             // no checksum line of any format
    UnsupportedAlgorithm,  // `detail`: the algorithm the line names ("SM3")
    Ambiguous,             // `detail`: the algorithms of that length ("sha256, sha3-256")
    NeedsKey,              // an HMAC line, and no key given
    NoHmac,                // `detail`: the algorithm, which has no HMAC
    TooLong,               // a line longer than any a list holds
};

struct BadLine {
    std::size_t line;
    std::string problem;  // empty: improperly formatted; else the reason, as the console says it
    LineProblem kind = LineProblem::Malformed;
    std::string detail = {};
};

struct ChecksumList {
    std::vector<ListEntry> entries;  // in line order
    std::vector<BadLine> badLines;   // in line order
    // The algorithm the list's name stands for (SHA256SUMS, x.md5), or null.
    const digest::AlgorithmDescription* byName = nullptr;
};

// A list's bytes as they come: the next piece in `piece` (empty at the end),
// or false with the reason when they cannot be read.
using ListSource = std::function<bool(std::string* piece, std::string* reason)>;

// Reads a list line by line as its bytes come, so that each entry can be
// checked before the list ends and a list of any length takes the memory of
// one line. `listName` is the list's path or file name: its name or extension
// (SHA256SUMS, x.sha256, x.sfv, ...) decides GNU lines' algorithm and the .sfv
// format; empty for standard input. Reads every format of ChecksumFormats,
// CRLF, a byte-order mark, UTF-16 lists and (on Windows) lines in the ANSI
// code page. Empty lines and comments give nothing.
class ChecksumListReader {
public:
    ChecksumListReader(std::string_view listName, const ListRules& rules, ListSource source);

    enum class Item { Entry, BadLine, End, Failed };
    // The next entry or bad line in line order; End after the last line,
    // Failed when the source could not be read (see failure()).
    Item Next();
    ListEntry& entry() { return entry_; }
    const BadLine& badLine() const { return bad_; }
    const std::string& failure() const { return failure_; }
    const digest::AlgorithmDescription* byName() const { return byName_; }

private:
    bool NextLine(std::string_view* line);
    bool Fill();
    Item Judge(std::string_view text);

    const ListRules rules_;
    const digest::AlgorithmDescription* byName_;
    const ListFormat format_;
    const ListSource source_;
    const char end_;
    std::string text_;  // decoded UTF-8 not yet given as lines, from `start_` on
    std::size_t start_ = 0;
    std::size_t scanned_ = 0;  // bytes after start_ known to hold no line end
    std::string line_;         // the current line, when it had to be decoded
    bool knowsEncoding_ = false, sourceEnded_ = false, skipping_ = false;
    std::string undecided_;  // the first bytes, before their byte-order mark is known
    std::optional<Utf16Decoder> utf16_;
    std::size_t number_ = 0;
    ListEntry entry_;
    BadLine bad_;
    std::string failure_;
};

// A whole list in memory, read as ChecksumListReader reads one.
ChecksumList ReadChecksumList(std::string_view content, std::string_view listName,
                              const ListRules& rules = {});

// Reads a whole file (UTF-8 path) through engine::FileReader; false with the
// reader's reason when it cannot be read, or when it is larger than `limit`.
bool ReadWholeFile(const std::string& path, std::string* content, std::string* reason,
                   std::uint64_t limit = UINT64_MAX);

// The extension a checksum file of one algorithm gets, without the dot:
// "md5", "sha1", "sha256", "sha512", "sha3-256", "b3" (BLAKE3), "xxh128",
// "sfv" for CRC-32; the command name otherwise. FromChecksumFileName reads
// each back as its algorithm.
std::string ChecksumFileExtension(const digest::AlgorithmDescription& algorithm);

// One line of a checksum file of one algorithm named with that extension,
// with "\n": the GNU line ("HEX  NAME", coreutils' name rule, so sha256sum -c
// reads it back), XXH3's as xxhsum writes it, or for CRC-32 the .sfv line
// "NAME HEX" with the digest in upper case. Empty, with the reason in
// `refusal` when given, for a name the line cannot hold (an .sfv line and a
// name starting with ';').
std::string ChecksumFileLine(const digest::AlgorithmDescription& algorithm, std::string_view name,
                             std::string_view hex, std::string* refusal = nullptr);

}  // namespace engine

#endif
