/*
 * Thin wrappers over the Win32 conversions. Narrow and Widen ask for the size first and then fill
 * the buffer; every public function composes them with CP_UTF8 or CP_ACP. ANSI conversions always
 * pass through UTF-16.
 */
#include "text_encoding.h"

#include <windows.h>

namespace engine {

namespace {

std::string Narrow(UINT codePage, std::wstring_view text) {
    // Empty input returns at once. A failed size call (length 0) also yields an empty string.
    if (text.empty()) return std::string();
    const int length = WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string narrow(std::size_t(length > 0 ? length : 0), '\0');
    if (length > 0) {
        WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), &narrow[0], length, nullptr,
                            nullptr);
    }
    return narrow;
}

std::wstring Widen(UINT codePage, std::string_view text) {
    if (text.empty()) return std::wstring();
    const int length = MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(std::size_t(length > 0 ? length : 0), L'\0');
    if (length > 0) {
        MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), &wide[0], length);
    }
    return wide;
}

}  // namespace

std::wstring WideFromUtf8(std::string_view text) { return Widen(CP_UTF8, text); }

std::string Utf8FromWide(std::wstring_view text) { return Narrow(CP_UTF8, text); }

// Characters the ANSI code page lacks become '?', as the header states.
std::string AnsiFromUtf8(std::string_view text) { return Narrow(CP_ACP, WideFromUtf8(text)); }

std::string Utf8FromAnsi(std::string_view text) { return Narrow(CP_UTF8, Widen(CP_ACP, text)); }

// Counts UTF-16 units, so a character above U+FFFF counts as 2.
std::size_t WideLength(std::string_view text) { return WideFromUtf8(text).size(); }

}  // namespace engine
