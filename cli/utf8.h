// UTF-8 and UTF-16 conversions for the Windows build's edges (arguments,
// paths, the console).
#ifndef QUANDREL_CLI_UTF8_H
#define QUANDREL_CLI_UTF8_H

#ifdef _WIN32

#include <string>
#include <string_view>

namespace cli {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

}  // namespace cli

#endif

#endif
