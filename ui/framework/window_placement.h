// Where a window is when neither minimised nor maximised, as the settings
// keep it.
#ifndef QUANDREL_UI_WINDOW_PLACEMENT_H
#define QUANDREL_UI_WINDOW_PLACEMENT_H

#include "ui/rules/settings_values.h"
#include "win32.h"

namespace ui {

// The rectangle the window has when neither minimised nor maximised, in screen
// coordinates, whatever state it is in now. The placement gives it in
// workspace coordinates, which leave out the taskbars at the top or left of
// the monitor's work area.
RECT RestoredWindowRect(HWND window);

// A stored rectangle written at `storedDpi` for a window shown at `dpi`: as
// it was at the same scale; at another one, its size follows the scale and
// it moves back onto the work area of its monitor if it has grown past it.
StoredRect StoredRectAtDpi(const StoredRect& stored, unsigned storedDpi, UINT dpi);

}  // namespace ui

#endif
