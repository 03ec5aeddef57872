/*
 * Records a window's outer size, its client rectangle and the client-coordinate rectangle of each
 * control listed in a LayoutTable, then repositions those controls for a new client size. Each
 * control is looked up by dialog id on every pass, so an id with no control is skipped in both.
 * ApplyLayout hands AnchoredRect the control's current place, its entry, the captured client
 * rectangle and the current one.
 */
#include "anchored_layout.h"

namespace ui {

namespace {

LayoutRect ToLayoutRect(const RECT& rect) {
    return LayoutRect{rect.left, rect.top, rect.right, rect.bottom};
}

// A child's window rectangle in the client coordinates of `window`.
LayoutRect ChildRect(HWND window, HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    // A null source means screen coordinates; the RECT is read as its two corner POINTs, so both
    // corners are converted.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    return ToLayoutRect(rect);
}

}  // namespace

void CaptureLayout(HWND window, LayoutTable& table) {
    RECT outer;
    GetWindowRect(window, &outer);
    // Only the outer size is kept; its origin is set to 0,0.
    table.window = LayoutRect{0, 0, outer.right - outer.left, outer.bottom - outer.top};
    RECT client;
    GetClientRect(window, &client);
    table.client = ToLayoutRect(client);
    for (LayoutEntry& entry : table.entries) {
        HWND control = GetDlgItem(window, entry.controlId);
        if (control != nullptr && IsWindow(control)) entry.rect = ChildRect(window, control);
    }
}

void ApplyLayout(HWND window, const LayoutTable& table) {
    if (!table.Captured()) return;
    RECT clientRect;
    GetClientRect(window, &clientRect);
    const LayoutRect client = ToLayoutRect(clientRect);
    for (const LayoutEntry& entry : table.entries) {
        HWND control = GetDlgItem(window, entry.controlId);
        if (control == nullptr) continue;
        const LayoutRect placed =
            AnchoredRect(ChildRect(window, control), entry, table.client, client);
        // FALSE skips the repaint here.
        MoveWindow(control, placed.left, placed.top, placed.right - placed.left,
                   placed.bottom - placed.top, FALSE);
    }
}

}  // namespace ui
