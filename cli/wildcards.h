// `*` and `?` in file operands, which the shells of Windows pass on to the
// program to expand.
#ifndef QUANDREL_CLI_WILDCARDS_H
#define QUANDREL_CLI_WILDCARDS_H

#include <cstddef>
#include <string_view>

namespace cli {

bool HasWildcards(std::string_view operand);

// `*` matches any run of characters, `?` one character (of UTF-8), anything
// else itself, byte for byte (fold the case of both first). A final ".*"
// also matches a name without a dot, as `dir *.*` lists every file.
bool MatchesWildcards(std::string_view pattern, std::string_view name);

// Where the last name of a Windows path starts: after its last backslash or
// slash, else after a drive's colon ("C:*.txt"), else at 0.
std::size_t WindowsNameStart(std::string_view path);

}  // namespace cli

#endif
