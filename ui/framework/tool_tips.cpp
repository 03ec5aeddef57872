/*
 * Gives a dialog's child controls tooltips whose text is fetched when needed.
 * CreateToolTipsForChildren registers each current child as a tool keyed by its handle. When the
 * tooltip asks the dialog for text, the AnswerToolTipText overloads fill the request in the ANSI
 * or wide form it came in, either from the string table by control id or from a given string.
 */
#include "tool_tips.h"

#include <commctrl.h>

#include "message_box.h"

namespace ui {

HWND CreateToolTipsForChildren(HWND dialog) {
    HWND tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr,
                                ResourceModule(), nullptr);
    if (tips == nullptr) return nullptr;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        // The tooltip watches the control's mouse messages itself.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        // With TTF_IDISHWND, hwnd is the window that receives the text requests and uId is the
        // control's own handle, so each request names the control in idFrom.
        tool.hwnd = dialog;
        tool.uId = reinterpret_cast<UINT_PTR>(child);
        tool.lpszText = LPSTR_TEXTCALLBACKW;
        SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    return tips;
}

int RequestedToolControlId(const NMHDR* notification) {
    // The tooltip asks in the dialog's character set; both are answered.
    UINT flags;
    if (notification->code == TTN_GETDISPINFOA) {
        flags = reinterpret_cast<const NMTTDISPINFOA*>(notification)->uFlags;
    } else if (notification->code == TTN_GETDISPINFOW) {
        flags = reinterpret_cast<const NMTTDISPINFOW*>(notification)->uFlags;
    } else {
        return 0;
    }
    // Only tools keyed by a window carry a control in idFrom; GetDlgCtrlID gives 0 for a window
    // without an id, which callers treat as no answer.
    if ((flags & TTF_IDISHWND) == 0) return 0;
    return GetDlgCtrlID(reinterpret_cast<HWND>(notification->idFrom));
}

bool AnswerToolTipText(NMHDR* notification) {
    const int id = RequestedToolControlId(notification);
    if (id == 0) return false;
    AnswerToolTipText(notification, unsigned(id));
    return true;
}

void AnswerToolTipText(NMHDR* notification, unsigned stringId) {
    if (notification->code == TTN_GETDISPINFOA) {
        auto* request = reinterpret_cast<NMTTDISPINFOA*>(notification);
        // Emptied first so that a missing string leaves an empty text, which shows no tip.
        request->szText[0] = '\0';
        LoadStringA(ResourceModule(), stringId, request->szText, int(sizeof request->szText));
        request->lpszText = request->szText;
        request->hinst = nullptr;
    } else if (notification->code == TTN_GETDISPINFOW) {
        auto* request = reinterpret_cast<NMTTDISPINFOW*>(notification);
        request->szText[0] = L'\0';
        LoadStringW(ResourceModule(), stringId, request->szText,
                    int(sizeof request->szText / sizeof request->szText[0]));
        request->lpszText = request->szText;
        request->hinst = nullptr;
    }
}

void AnswerToolTipText(NMHDR* notification, const std::wstring& text) {
    if (notification->code == TTN_GETDISPINFOA) {
        auto* request = reinterpret_cast<NMTTDISPINFOA*>(notification);
        const int size = int(sizeof request->szText);
        // On failure the last byte is made a terminator, so the buffer is never read past its end.
        if (WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, request->szText, size, nullptr,
                                nullptr) == 0) {
            request->szText[size - 1] = '\0';
        }
        request->lpszText = request->szText;
        request->hinst = nullptr;
    } else if (notification->code == TTN_GETDISPINFOW) {
        auto* request = reinterpret_cast<NMTTDISPINFOW*>(notification);
        // Points at the caller's string rather than copying it, which is why the text must outlive
        // the request.
        request->lpszText = const_cast<wchar_t*>(text.c_str());
        request->hinst = nullptr;
    }
}

}  // namespace ui
