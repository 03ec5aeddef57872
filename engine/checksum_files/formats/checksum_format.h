// Checksum-file formats behind one interface. Each format is one unit that
// tells its lines from others, reads them and writes them: md5sum's and
// sha256sum's GNU lines, tagged (BSD) lines, .sfv lines and xxhsum's own
// forms. ChecksumFormats lists them; the list reader, the console program and
// the window's checksum files reach every format through it. A format either
// writes a line that reads back to exactly the name it was given, or refuses
// the name and says why.
#ifndef QUANDREL_ENGINE_CHECKSUM_FORMAT_H
#define QUANDREL_ENGINE_CHECKSUM_FORMAT_H

#include <string>
#include <string_view>

#include "digest/digest.h"
#include "engine/checksum_files/checksum_line.h"

namespace engine {

// The form a line is asked for in.
enum class LineForm {
    // As the algorithm's own tools print one file: "HEX  NAME" for most;
    // XXH3 as xxhsum -H3, BLAKE2b of another length than 64 bytes as cksum.
    Plain,
    // "TAG (NAME) = HEX" whatever the algorithm (--tag, several algorithms,
    // HMACs).
    Tagged,
    // A file named .sfv: "NAME CRC32"; other algorithms are refused.
    Sfv,
};

struct LineToWrite {
    const digest::AlgorithmDescription* algorithm;
    std::string_view name;
    std::string_view hex;  // lower case
    bool hmac = false;     // tagged lines: "HMAC-TAG"
    bool binary = false;   // GNU lines: '*' before the name
};

// What a format makes of a line.
enum class LineReading {
    NotMine,  // not in this format's form: the next format may read it
    Ignored,  // this format's comment
    Read,     // an entry or a malformed line of this format (ChecksumLine::kind)
};

struct ChecksumFormat {
    const char* name;
    // The kind of list whose lines it reads.
    ListFormat list;
    // Reads `line`: without its line end, not empty, no list comment.
    LineReading (*read)(std::string_view line, LineEnd end, ChecksumLine* out);
    // Whether it is the format that writes `algorithm` in `form`.
    bool (*writes)(const digest::AlgorithmDescription& algorithm, LineForm form);
    // The line with its line end; false, with the reason the user is shown,
    // when the format cannot hold the name so that it reads back the same.
    bool (*write)(const LineToWrite& entry, LineStyle style, std::string* line,
                  std::string* refusal);
};

extern const ChecksumFormat kSfvFormat;
extern const ChecksumFormat kXxhsumFormat;
extern const ChecksumFormat kTaggedFormat;
extern const ChecksumFormat kGnuFormat;

// Every format, in the order a line is offered to them and a writer is
// chosen. Adding a format: its unit, and one line here.
inline constexpr const ChecksumFormat* ChecksumFormats[] = {
    &kSfvFormat,
    &kXxhsumFormat,
    &kGnuFormat,
    &kTaggedFormat,
};

// The line for `entry` in `form`, written by the first format of the list that
// writes it; false with the refusal when that format cannot hold the name.
bool WriteChecksumLine(const LineToWrite& entry, LineForm form, LineStyle style, std::string* line,
                       std::string* refusal);

// The form the lines of a checksum file at `path` get: .sfv lines in a file
// named .sfv (the name its readers go by), else tagged lines when `tagged`,
// else plain ones.
LineForm FileLineForm(std::string_view path, bool tagged = false);

}  // namespace engine

#endif
