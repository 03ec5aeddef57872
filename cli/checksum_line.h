// Reading one line of a checksum file: the GNU form "HEX  NAME" (or
// "HEX *NAME"), the tagged form "TAG (NAME) = HEX", either one escaped.
#ifndef QUANDREL_CLI_CHECKSUM_LINE_H
#define QUANDREL_CLI_CHECKSUM_LINE_H

#include <string>
#include <string_view>

namespace cli {

struct ChecksumLine {
    enum class Kind { Ignored, Malformed, Plain, Tagged };
    Kind kind = Kind::Malformed;
    std::string tag;   // tagged lines only, as written
    std::string hex;   // lower case, an even number of digits
    std::string name;  // unescaped
};

// `line` comes without its newline; a carriage return before it is dropped.
// Empty lines and lines starting with '#' are ignored.
ChecksumLine ParseChecksumLine(std::string_view line);

}  // namespace cli

#endif
