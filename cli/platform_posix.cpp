/*
 * Implements the console interface for POSIX systems: text goes through stdio, and the terminal
 * checks and width query the file descriptors beneath stdout and stderr.
 */
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

#include "platform.h"

namespace cli {

// The shell has expanded them already.
std::vector<std::string> ExpandWildcards(const std::vector<std::string>& operands) {
    return operands;
}

int TerminalColumns(Stream stream) {
    winsize size{};
    const int fd = stream == Stream::Out ? STDOUT_FILENO : STDERR_FILENO;
    // A descriptor that is not a terminal fails the ioctl, which gives 0 columns.
    if (ioctl(fd, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

void Write(Stream stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream == Stream::Out ? stdout : stderr);
}

void Flush(Stream stream) { std::fflush(stream == Stream::Out ? stdout : stderr); }

bool IsTerminal(Stream stream) {
    return isatty(stream == Stream::Out ? STDOUT_FILENO : STDERR_FILENO) == 1;
}

// Nothing to do here, since POSIX streams do no newline translation.
void PrepareStandardStreams() {}

}  // namespace cli
