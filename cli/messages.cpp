/*
 * Print writes and flushes standard output; ReportError flushes it first, then writes one prefixed
 * line to standard error.
 */
#include "messages.h"

#include <string>

#include "platform.h"

namespace cli {

void Print(std::string_view text) {
    Write(Stream::Out, text);
    Flush(Stream::Out);
}

void ReportError(std::string_view text) {
    Flush(Stream::Out);
    std::string line(kProgramName);
    line += ": ";
    line += text;
    line += '\n';
    Write(Stream::Err, line);
}

}  // namespace cli
