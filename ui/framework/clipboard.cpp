/*
 * Moves Unicode text between the clipboard and UTF-8 strings. Each call opens the clipboard, does
 * one read or one write, and closes it again.
 */
#include "clipboard.h"

#include <algorithm>

#include "unicode_text.h"

namespace ui {

std::optional<std::string> ClipboardText(HWND owner, std::size_t longest) {
    // Absent text yields an empty string, not nullopt. Nullopt is kept for "could not open".
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) return std::string();
    if (!OpenClipboard(owner)) return std::nullopt;
    std::string text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        // The scan is bounded by the block's size, so a block with no terminator is not read past
        // its end.
        const std::size_t units = GlobalSize(data) / sizeof(wchar_t);
        const auto* wide = static_cast<const wchar_t*>(GlobalLock(data));
        if (wide != nullptr) {
            std::size_t length = 0;
            while (length < units && wide[length] != L'\0') ++length;
            // `longest` is compared with UTF-16 units. A longer text leaves `text` empty.
            if (length <= longest) text = Utf8FromWide(std::wstring_view(wide, length));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

bool PutClipboardText(HWND owner, const std::string& text) {
    const std::wstring wide = WideFromUtf8(text);
    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    bool put = false;
    // One extra unit for the terminator, which the copy below includes.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    if (void* locked = memory != nullptr ? GlobalLock(memory) : nullptr) {
        std::copy(wide.c_str(), wide.c_str() + wide.size() + 1, static_cast<wchar_t*>(locked));
        GlobalUnlock(memory);
        put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        // Once SetClipboardData succeeds, the system owns the block; it is freed here only on
        // failure.
        if (!put) GlobalFree(memory);
    } else if (memory != nullptr) {
        GlobalFree(memory);
    }
    CloseClipboard();
    return put;
}

}  // namespace ui
