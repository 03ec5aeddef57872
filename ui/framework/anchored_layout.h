// The anchored layout (ui/rules/anchor_layout.h) applied to a window's
// controls: their places captured once the window is made, and laid out
// again from them for every client size.
#ifndef QUANDREL_UI_ANCHORED_LAYOUT_H
#define QUANDREL_UI_ANCHORED_LAYOUT_H

#include "ui/rules/anchor_layout.h"
#include "win32.h"

namespace ui {

// Records the window's size and client area and the place of each control
// of `table` that exists.
void CaptureLayout(HWND window, LayoutTable& table);

// Places the controls of `table` for the window's current client size; a
// table not captured yet moves nothing.
void ApplyLayout(HWND window, const LayoutTable& table);

}  // namespace ui

#endif
