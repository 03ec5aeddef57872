// The result boxes as a user sees them: their background and tooltip, and
// the real clipboard that marks them.
#ifndef QUANDREL_TESTS_RESULT_BOX_SUPPORT_H
#define QUANDREL_TESTS_RESULT_BOX_SUPPORT_H

#include <gtest/gtest.h>

#include "ui/framework/win32.h"

#include <commctrl.h>

#include <cstring>
#include <string>

#include "ui_test_support.h"

namespace ui_test {

// Opens the clipboard for `owner`, waiting while another reader has it open.
inline bool OpenClipboardWhenFree(HWND owner) {
    for (int attempt = 0; attempt < 500; ++attempt) {
        if (OpenClipboard(owner)) return true;
        Sleep(10);
    }
    return false;
}

// Puts `text` on the clipboard, owned by a window of the test's own.
inline void SetClipboardText(const std::wstring& text) {
    HWND owner = CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 nullptr, nullptr);
    ASSERT_TRUE(OpenClipboardWhenFree(owner));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    DestroyWindow(owner);
}

// The colour of a result box's background, right of its text.
inline COLORREF BackgroundOf(HWND box) {
    UpdateWindow(box);
    RECT client;
    GetClientRect(box, &client);
    HDC dc = GetDC(box);
    const COLORREF colour = GetPixel(dc, client.right - 3, client.bottom / 2);
    ReleaseDC(box, dc);
    return colour;
}

// The text the window's tooltip shows for `control`.
inline std::string ToolTipText(HWND window, HWND control) {
    HWND tips = nullptr;
    for (HWND candidate = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr);
         candidate != nullptr && tips == nullptr;
         candidate = FindWindowExW(nullptr, candidate, TOOLTIPS_CLASSW, nullptr)) {
        if (GetWindow(candidate, GW_OWNER) == window) tips = candidate;
    }
    if (tips == nullptr) return "(no tooltip control)";
    wchar_t text[256] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = window;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text;
    SendMessageW(tips, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
    return Utf8(text);
}

}  // namespace ui_test

#endif
