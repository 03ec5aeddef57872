// What the program writes: results on standard output, errors on standard
// error with the program's name first.
#ifndef QUANDREL_CLI_MESSAGES_H
#define QUANDREL_CLI_MESSAGES_H

#include <string_view>

namespace cli {

constexpr std::string_view kProgramName = "quandrel-cli";

// Leaves at once: the lines of each file are out before the next is read,
// so none are lost when the run is stopped or waits on its input.
void Print(std::string_view text);
// Results written so far go out first, so the two streams stay in order.
void ReportError(std::string_view text);

}  // namespace cli

#endif
