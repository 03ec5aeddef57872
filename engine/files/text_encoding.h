// UTF-8 and UTF-16 at the Windows edges (paths, arguments, the console, the
// window's texts). Strings inside the program hold UTF-8.
#ifndef QUANDREL_ENGINE_TEXT_ENCODING_H
#define QUANDREL_ENGINE_TEXT_ENCODING_H

#ifdef _WIN32

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
// The text in the system's ANSI code page; characters it lacks become '?'.
std::string AnsiFromUtf8(std::string_view text);
// Text in the system's ANSI code page as UTF-8.
std::string Utf8FromAnsi(std::string_view text);
// The number of UTF-16 units of the text: its length as Windows counts it.
std::size_t WideLength(std::string_view text);

}  // namespace engine

#endif

#endif
