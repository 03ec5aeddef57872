// Checksum lines, one at a time: what a line says, read through the formats
// of formats/checksum_format.h (GNU lines "HEX  NAME", tagged lines "TAG
// (NAME) = HEX", .sfv lines "NAME CRC32", xxhsum's forms), and the GNU and
// tagged lines written plainly. Every front end that prints or checks
// digests goes through here.
#ifndef QUANDREL_ENGINE_CHECKSUM_LINE_H
#define QUANDREL_ENGINE_CHECKSUM_LINE_H

#include <cstddef>
#include <string>
#include <string_view>

#include "digest/digest.h"

namespace engine {

// How names go into written lines.
enum class NameRule {
    // coreutils: a name holding a backslash, newline or carriage return is
    // written with those escaped (\\, \n, \r) and the line starts with a
    // backslash.
    Coreutils,
    // Windows, where a backslash separates folders: names are written as
    // given; only a name holding a newline or carriage return is escaped,
    // and then wholly (backslashes too), so that it reads back.
    Windows,
};

// What ends each line. After a NUL (coreutils' -z) names are never escaped.
enum class LineEnd { Newline, Nul };

struct LineStyle {
    NameRule names = NameRule::Coreutils;
    LineEnd end = LineEnd::Newline;
};

// The name with backslashes and newlines escaped (\\, \n), and carriage
// returns too (\r) unless coreutils' check reports keep them as they are.
std::string EscapedName(std::string_view name, bool carriageReturns = true);

// "HEX  NAME" (text mode) or "HEX *NAME" (binary mode), with its line end.
std::string GnuLine(std::string_view hex, std::string_view name, bool binary, LineStyle style);
// "TAG (NAME) = HEX", with its line end.
std::string TaggedLine(std::string_view tag, std::string_view name, std::string_view hex,
                       LineStyle style);

// What a checksum list holds: GNU and tagged lines, or the lines of an
// .sfv file.
enum class ListFormat { Checksums, Sfv };

struct ChecksumLine {
    enum class Kind {
        Ignored,    // empty, or a comment ('#'; ';' in .sfv files)
        Malformed,  // anything else that is not a checksum line
        Gnu,        // "HEX  NAME", "HEX *NAME" or "HEX NAME"
        Tagged,     // "TAG (NAME) = HEX"
        Sfv,        // "NAME CRC32"
    };
    // The character between a GNU line's digest and name: ' ' for text mode,
    // '*' for binary mode; none when only one blank separates them.
    enum class Mark { None, Text, Binary };

    Kind kind = Kind::Malformed;
    // The algorithm the line itself names: by its tag (null for a tag the
    // program does not know), by its form (.sfv: CRC-32; "XXH3_HEX  NAME");
    // null for a GNU line, which leaves it to the list.
    const digest::AlgorithmDescription* algorithm = nullptr;
    std::string tag;    // tagged lines: as written, without an "HMAC-" prefix
    bool hmac = false;  // tagged lines: the tag had an "HMAC-" prefix
    std::string hex;    // lower case, an even number of digits
    std::string name;   // unescaped
    Mark mark = Mark::None;

    bool binary() const { return mark == Mark::Binary; }
};

// One line without its line end; for a Newline list a carriage return at
// its end is dropped too (CRLF). Empty lines and comments ('#'; ';' in .sfv
// lists) are ignored, a comment even when it holds a NUL; any other line
// holding a NUL is malformed.
ChecksumLine ReadChecksumLine(std::string_view line, ListFormat format = ListFormat::Checksums,
                              LineEnd end = LineEnd::Newline);

// The lines of a whole checksum list, in order, without their line ends, as
// UTF-8: a list in UTF-16 (by its byte-order mark) is decoded, a UTF-8
// byte-order mark at its start (as Notepad saves) is skipped, and on Windows
// a line that is not UTF-8 is read in the system's ANSI code page.
class ChecksumListLines {
public:
    ChecksumListLines(std::string_view content, LineEnd end);
    // The next line; false after the last.
    bool Next(std::string_view* line);
    // The number of the line Next gave last, counted from 1.
    std::size_t number() const { return number_; }

private:
    std::string decoded_;  // the list as UTF-8 when it came in UTF-16
    std::string_view rest_;
    std::string line_;  // the current line when it had to be decoded
    char end_;
    std::size_t number_ = 0;
};

// Whether a list's file name says it is an .sfv file.
bool IsSfvFileName(std::string_view path);

}  // namespace engine

#endif
