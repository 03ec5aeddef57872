/*
 * Converts between UTF-8 and UTF-16 with the Win32 code-page calls, each in two passes: one
 * measures the output, the other fills a string of exactly that size.
 */
#include <windows.h>

#include "utf8.h"

namespace cli {

std::wstring WideFromUtf8(std::string_view text) {
    if (text.empty()) return {};
    // The first call has no buffer, so it returns the UTF-16 units needed; with an explicit input
    // length, no terminating NUL is counted or written.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), &wide[0], length);
    return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
    if (text.empty()) return {};
    // This works like the wide conversion: it measures the bytes first, then converts into a
    // string of that length.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string utf8(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), &utf8[0], length, nullptr,
                        nullptr);
    return utf8;
}

}  // namespace cli
