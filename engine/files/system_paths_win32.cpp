/*
 * Turns UTF-8 paths into what the wide Windows calls take, switching to the full, long form only
 * when the length the system would see reaches kLongPathLength. It also upper-cases names with the
 * invariant locale. The two helpers serve SystemPath, and FullPath gives the same expansion back
 * in UTF-8.
 */
#include <windows.h>

#include <vector>

#include "paths.h"
#include "system_paths.h"
#include "text_encoding.h"

namespace engine {

namespace {

// Anything that does not start with a separator or "X:\" counts as relative, so "C:x" does too;
// the result only feeds the length estimate.
bool IsRelative(std::wstring_view path) {
    const bool fromTop = !path.empty() && (path[0] == L'\\' || path[0] == L'/');
    const bool fromDrive =
        path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
    return !fromTop && !fromDrive;
}

std::wstring FullWidePath(const std::wstring& path) {
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::vector<wchar_t> full(needed, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    // A result of zero, or one as large as the buffer, means the call failed or needed more room;
    // the input is then returned unchanged.
    if (length == 0 || length >= needed) return path;
    return std::wstring(full.data(), length);
}

}  // namespace

std::wstring SystemPath(std::string_view path) {
    std::wstring wide = WideFromUtf8(path);
    if (wide.compare(0, 4, L"\\\\?\\") == 0 || wide.compare(0, 4, L"\\\\.\\") == 0) return wide;
    // A relative path is as long as the system sees it: with the current folder before it.
    std::size_t seen = wide.size();
    // The size call counts the terminator, so the estimate is one high: "a.txt" (5) under a
    // 255-unit folder gives 5 + 256 = 261, which is the long form.
    if (IsRelative(wide)) seen += GetCurrentDirectoryW(0, nullptr);
    if (seen < kLongPathLength) return wide;
    // Goes through UTF-8 because LongPathForm works on UTF-8 text.
    return WideFromUtf8(LongPathForm(Utf8FromWide(FullWidePath(wide))));
}

std::string FullPath(std::string_view path) {
    const std::wstring wide = WideFromUtf8(path);
    if (wide.empty()) return std::string(path);
    return Utf8FromWide(FullWidePath(wide));
}

namespace detail {

std::string UpperCaseName(std::string_view name) {
    std::wstring wide = WideFromUtf8(name);
    if (wide.empty()) return std::string(name);
    // The invariant table: what file systems compare names by, whatever the user's language.
    std::wstring upper(wide.size(), L'\0');
    // The output buffer is as long as the input; if mapping needs more, the call fails and the
    // name comes back unchanged.
    const int length = LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, wide.data(),
                                    int(wide.size()), &upper[0], int(upper.size()));
    if (length <= 0) return std::string(name);
    upper.resize(std::size_t(length));
    return Utf8FromWide(upper);
}

}  // namespace detail

}  // namespace engine
