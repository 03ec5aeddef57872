// What the console program needs from the system, behind one small interface
// with one unit per platform. Paths and names are UTF-8 everywhere.
#ifndef QUANDREL_CLI_PLATFORM_H
#define QUANDREL_CLI_PLATFORM_H

#include <string>
#include <string_view>
#include <vector>

namespace cli {

// The file operands with `*` and `?` expanded where the shell leaves that to
// the program (Windows); as given elsewhere.
std::vector<std::string> ExpandWildcards(const std::vector<std::string>& operands);

enum class Stream { Out, Err };
void Write(Stream stream, std::string_view text);
void Flush(Stream stream);
bool IsTerminal(Stream stream);
// The columns of the terminal on that stream, 0 when it is none or unknown.
int TerminalColumns(Stream stream);

// Puts the standard streams into byte mode (no newline translation).
void PrepareStandardStreams();

}  // namespace cli

#endif
