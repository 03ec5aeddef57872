// Pictures and labels of a dialog that act as links: bitmaps shown with some
// of their colours replaced, whether a mouse point lies on a control, and
// the hand cursor.
#ifndef QUANDREL_UI_PICTURE_LINK_H
#define QUANDREL_UI_PICTURE_LINK_H

#include "win32.h"

#include <commctrl.h>

namespace ui {

// Loads bitmap `bitmapId` with `colours` replaced (`count` pairs of old and
// new colour) and shows it in picture `pictureId` of `dialog`. Returns the
// bitmap, which the caller deletes once the dialog has gone, or null when it
// could not be loaded; the picture then keeps its image.
HBITMAP ShowMappedBitmap(HWND dialog, int pictureId, int bitmapId, const COLORMAP* colours,
                         int count);

// The window rectangle of control `id` in client coordinates of `dialog`;
// empty when there is no such control.
RECT ControlRect(HWND dialog, int id);

// Whether `point`, in client coordinates of `dialog`, lies on control `id`.
bool ControlContains(HWND dialog, int id, POINT point);

// The point of a mouse message, in client coordinates.
POINT MousePoint(LPARAM lParam);

// Shows the system's hand cursor, if it can be loaded.
void ShowHandCursor();

}  // namespace ui

#endif
