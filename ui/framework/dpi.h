// The display scale of windows: the DPI a window is shown at, metrics and
// window frames at a DPI, and the bitmaps drawn for it. The functions that
// tell a window's own DPI came with later versions of Windows; they are
// looked up at run time, and where they are missing every window has the
// system's DPI.
#ifndef QUANDREL_UI_DPI_H
#define QUANDREL_UI_DPI_H

#include "win32.h"

namespace ui {

// The DPI of the system (of the primary monitor where each monitor has its
// own), 96 at 100%.
UINT SystemDpi();
// The DPI `window` is shown at.
UINT WindowDpi(HWND window);
// GetSystemMetrics at `dpi`.
int SystemMetricForDpi(int index, UINT dpi);
// The window size that gives a client area of `client` to a window of this
// style at `dpi`.
SIZE WindowSizeForClient(HWND window, SIZE client, UINT dpi);
// Leaves a dialog's relayout at a new DPI to its own code: the system's
// automatic scaling of dialogs (Windows 10 1703 and later) would move the
// controls a second time.
void TakeOverDpiScaling(HWND dialog);

// The bitmap with resource id `baseId` (its 100% drawing) as drawn for
// `dpi`: the drawings of larger scales have the ids baseId + 1000,
// + 2000, ... in the order of kDrawnScales.
int BitmapIdForDpi(int baseId, UINT dpi);
constexpr int kScaledBitmapIdStep = 1000;

}  // namespace ui

#endif
