// The text forms the console program shares with GNU coreutils' *sum
// programs: digest lines, tagged lines, the names in check reports and the
// quoting of names in messages.
#ifndef QUANDREL_CLI_FORMAT_H
#define QUANDREL_CLI_FORMAT_H

#include <string>
#include <string_view>

namespace cli {

// "HEX  NAME\n". A name with a backslash, newline or carriage return is
// written with those escaped and the line starts with a backslash.
std::string DigestLine(std::string_view hex, std::string_view name);
// "TAG (NAME) = HEX\n", escaped the same way.
std::string TaggedLine(std::string_view tag, std::string_view name, std::string_view hex);

// The name as a check report shows it: escaped, with a leading backslash,
// only when it holds a newline.
std::string CheckReportName(std::string_view name);

// The name as messages show it: as it is when nothing in it means something
// to a shell, otherwise quoted as a shell would need it.
std::string Quoted(std::string_view name);

}  // namespace cli

#endif
