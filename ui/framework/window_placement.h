// Where a window is when neither minimised nor maximised, as the settings
// keep it.
#ifndef QUANDREL_UI_WINDOW_PLACEMENT_H
#define QUANDREL_UI_WINDOW_PLACEMENT_H

#include "win32.h"

namespace ui {

// The rectangle the window has when neither minimised nor maximised, in screen
// coordinates, whatever state it is in now. The placement gives it in
// workspace coordinates, which leave out the taskbars at the top or left of
// the monitor's work area.
RECT RestoredWindowRect(HWND window);

// `rect` moved back onto the work area of its monitor where it has grown
// past its right or bottom edge (see MovedInside), never resized.
RECT MovedOntoWorkArea(const RECT& rect);

}  // namespace ui

#endif
