// Text between the window's UTF-16 and the program's strings. Strings in the
// user interface hold UTF-8; typed texts and keys are digested as the bytes
// they have in the ANSI code page, as they always were.
#ifndef QUANDREL_UI_UNICODE_TEXT_H
#define QUANDREL_UI_UNICODE_TEXT_H

#include <string>
#include <string_view>

namespace ui {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
// The text in the system's ANSI code page; characters it lacks become '?'.
std::string AnsiFromUtf8(std::string_view text);
// The number of UTF-16 units of the text: its length as Windows counts it.
std::size_t WideLength(std::string_view text);

}  // namespace ui

#endif
