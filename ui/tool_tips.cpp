/*
 * Gives each child control of a dialog a tooltip whose text is the resource string with that
 * control's id. CreateToolTipsForChildren registers every child with one tooltip window and asks
 * for the text by callback. The dialog then passes its tooltip notifications to AnswerToolTipText,
 * which loads the string for the control named in the request, in whichever character set the
 * request uses.
 */
#include "tool_tips.h"

#include <commctrl.h>

#include "message_box.h"

namespace ui {

HWND CreateToolTipsForChildren(HWND dialog) {
    // Owned by the dialog, topmost, shown even while the window is inactive, and with ampersands
    // shown as they stand.
    HWND tips = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                                WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr,
                                ResourceModule(), nullptr);
    // Without the tooltip window no tools are added and the caller gets null.
    if (tips == nullptr) return nullptr;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        TTTOOLINFOA tool{};
        tool.cbSize = sizeof tool;
        // The tooltip watches the control's mouse messages itself.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = dialog;
        // With TTF_IDISHWND the tool id is the control's handle, which RequestedControlId turns
        // back into a control id.
        tool.uId = reinterpret_cast<UINT_PTR>(child);
        // The text is requested each time the tip is shown, through TTN_GETDISPINFO.
        tool.lpszText = LPSTR_TEXTCALLBACKA;
        SendMessageA(tips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
    return tips;
}

namespace {

// The control id of the tool a request names, or 0.
int RequestedControlId(const NMHDR* notification, UINT flags) {
    // Only tools registered by handle carry a window in idFrom.
    if ((flags & TTF_IDISHWND) == 0) return 0;
    return GetDlgCtrlID(reinterpret_cast<HWND>(notification->idFrom));
}

}  // namespace

bool AnswerToolTipText(NMHDR* notification) {
    // The tooltip asks in the dialog's character set; both are answered.
    if (notification->code == TTN_GETDISPINFOA) {
        auto* request = reinterpret_cast<NMTTDISPINFOA*>(notification);
        const int id = RequestedControlId(notification, request->uFlags);
        if (id == 0) return false;
        // Emptied first, so a control with no string shows an empty tip.
        request->szText[0] = '\0';
        LoadStringA(ResourceModule(), UINT(id), request->szText, int(sizeof request->szText));
        request->lpszText = request->szText;
        // A null hinst makes lpszText the text itself rather than a resource id.
        request->hinst = nullptr;
        return true;
    }
    if (notification->code == TTN_GETDISPINFOW) {
        auto* request = reinterpret_cast<NMTTDISPINFOW*>(notification);
        const int id = RequestedControlId(notification, request->uFlags);
        if (id == 0) return false;
        request->szText[0] = L'\0';
        LoadStringW(ResourceModule(), UINT(id), request->szText,
                    int(sizeof request->szText / sizeof request->szText[0]));
        request->lpszText = request->szText;
        request->hinst = nullptr;
        return true;
    }
    // Other notifications are left to the caller.
    return false;
}

}  // namespace ui
