/*
 * Helps dialog controls act as links. It shows a recoloured bitmap resource in a picture control,
 * tests points against a control's rectangle in dialog client coordinates, and sets the hand
 * cursor.
 */
#include "picture_link.h"

#include <commctrl.h>

#include "message_box.h"

namespace ui {

HBITMAP ShowMappedBitmap(HWND dialog, int pictureId, int bitmapId, const COLORMAP* colours,
                         int count) {
    HBITMAP bitmap = CreateMappedBitmap(ResourceModule(), bitmapId, 0,
                                        const_cast<COLORMAP*>(colours), count);
    if (bitmap == nullptr) return nullptr;
    SendDlgItemMessageA(dialog, pictureId, STM_SETIMAGE, IMAGE_BITMAP,
                        reinterpret_cast<LPARAM>(bitmap));
    return bitmap;
}

RECT ControlRect(HWND dialog, int id) {
    RECT rect{0, 0, 0, 0};
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr) return rect;
    GetWindowRect(control, &rect);
    // Maps both corners from screen to dialog client coordinates in one call.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool ControlContains(HWND dialog, int id, POINT point) {
    const RECT rect = ControlRect(dialog, id);
    // The empty rectangle of a missing control contains no point, so a missing control is never
    // hit.
    return PtInRect(&rect, point) != FALSE;
}

POINT MousePoint(LPARAM lParam) {
    // Signed: a point left of or above the client area is negative.
    return POINT{short(LOWORD(lParam)), short(HIWORD(lParam))};
}

void ShowHandCursor() {
    HCURSOR hand = LoadCursorA(nullptr, IDC_HAND);
    if (hand != nullptr) SetCursor(hand);
}

}  // namespace ui
