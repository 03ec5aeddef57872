/*
 * Draws a tick or a cross with its own solid pen, then puts the device context's previous pen back
 * before deleting that pen.
 */
#include "mark_symbol.h"

namespace ui {

void DrawMarkSymbol(HDC dc, int left, int top, int size, bool match, COLORREF colour, int width) {
    HPEN pen = CreatePen(PS_SOLID, width, colour);
    HGDIOBJ previous = SelectObject(dc, pen);
    if (match) {
        // The tick runs from the middle of the left edge down to a third across the bottom, then
        // up to the top right corner; size - 1 keeps every stroke inside the square.
        const POINT tick[3] = {{left, top + size / 2},
                               {left + size / 3, top + size - 1},
                               {left + size - 1, top}};
        Polyline(dc, tick, 3);
    } else {
        MoveToEx(dc, left, top, nullptr);
        LineTo(dc, left + size - 1, top + size - 1);
        MoveToEx(dc, left, top + size - 1, nullptr);
        LineTo(dc, left + size - 1, top);
    }
    SelectObject(dc, previous);
    DeleteObject(pen);
}

}  // namespace ui
