// The tick of a digest that matches and the cross of one that does not,
// drawn with lines so that they show in every font.
#ifndef QUANDREL_UI_MARK_SYMBOL_H
#define QUANDREL_UI_MARK_SYMBOL_H

#include "win32.h"

namespace ui {

// Draws the tick (`match`) or the cross in the square of `size` pixels at
// (`left`, `top`), with lines `width` pixels wide.
void DrawMarkSymbol(HDC dc, int left, int top, int size, bool match, COLORREF colour, int width);

}  // namespace ui

#endif
