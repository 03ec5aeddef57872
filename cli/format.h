// The text forms the console program shares with GNU coreutils' *sum
// programs besides the checksum lines themselves (engine/checksum_files/checksum_line.h):
// the names in check reports and the quoting of names in messages.
#ifndef QUANDREL_CLI_FORMAT_H
#define QUANDREL_CLI_FORMAT_H

#include <string>
#include <string_view>

#include "engine/checksum_files/checksum_line.h"

namespace cli {

// How names go into the lines the program writes: as coreutils writes them,
// except on Windows, where a backslash separates folders and names are
// written as the user gave them.
#ifdef _WIN32
inline constexpr engine::NameRule kNameRule = engine::NameRule::Windows;
#else
inline constexpr engine::NameRule kNameRule = engine::NameRule::Coreutils;
#endif

// The name as a check report shows it: escaped, with a leading backslash,
// only when it holds a newline.
std::string CheckReportName(std::string_view name);

// The name as messages show it: as it is when nothing in it means something
// to a shell, otherwise quoted as a shell would need it.
std::string Quoted(std::string_view name);

}  // namespace cli

#endif
