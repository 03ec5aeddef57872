// Checksum lines, read and written: the GNU form of md5sum and sha256sum
// ("HEX  NAME", "HEX *NAME"), the tagged form ("TAG (NAME) = HEX", also
// "HMAC-TAG (NAME) = HEX") and the lines of .sfv files ("NAME CRC32").
// Every front end that prints or checks digests goes through here.
#ifndef QUANDREL_ENGINE_CHECKSUM_LINE_H
#define QUANDREL_ENGINE_CHECKSUM_LINE_H

#include <cstddef>
#include <string>
#include <string_view>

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
    std::string tag;    // tagged lines: as written, without an "HMAC-" prefix
    bool hmac = false;  // tagged lines: the tag had an "HMAC-" prefix
    std::string hex;    // lower case, an even number of digits
    std::string name;   // unescaped
    Mark mark = Mark::None;

    bool binary() const { return mark == Mark::Binary; }
};

// One line without its line end; for a Newline list a carriage return at
// its end is dropped too (CRLF). A line holding a NUL is malformed.
ChecksumLine ReadChecksumLine(std::string_view line, ListFormat format = ListFormat::Checksums,
                              LineEnd end = LineEnd::Newline);

// The lines of a whole checksum list, in order, without their line ends; a
// UTF-8 byte-order mark at its start (as Notepad saves) is skipped.
class ChecksumListLines {
public:
    ChecksumListLines(std::string_view content, LineEnd end);
    // The next line; false after the last.
    bool Next(std::string_view* line);
    // The number of the line Next gave last, counted from 1.
    std::size_t number() const { return number_; }

private:
    std::string_view rest_;
    char end_;
    std::size_t number_ = 0;
};

// Whether a list's file name says it is an .sfv file.
bool IsSfvFileName(std::string_view path);

}  // namespace engine

#endif
