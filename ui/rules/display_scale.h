// Sizes at a display scale: pixels laid out at one DPI carried to another,
// the drawn bitmap scale a DPI picks, and the DPI that stored window
// rectangles were written at. Plain arithmetic, without Windows.
#ifndef QUANDREL_UI_DISPLAY_SCALE_H
#define QUANDREL_UI_DISPLAY_SCALE_H

#include <string>

#include "anchor_layout.h"
#include "settings_values.h"

namespace ui {

// The DPI of a display at 100%.
constexpr unsigned kBaseDpi = 96;

// `value` pixels at `fromDpi` in pixels at `toDpi`, rounded to the nearest
// (halves away from zero, so that a rectangle and its negated twin agree).
int ScaleToDpi(int value, unsigned fromDpi, unsigned toDpi);
LayoutRect ScaleToDpi(const LayoutRect& rect, unsigned fromDpi, unsigned toDpi);
// Every rectangle of a captured layout table.
LayoutTable ScaleToDpi(const LayoutTable& table, unsigned fromDpi, unsigned toDpi);

// The display scales bitmaps are drawn at, in percent, smallest first.
constexpr int kDrawnScales[] = {100, 125, 150, 200, 250};
// The largest drawn scale not above the display's (100 below it): a picture
// never outgrows the place the layout gives it, and is never stretched.
int DrawnScaleForDpi(unsigned dpi);
// The index of that scale in kDrawnScales.
int DrawnScaleIndexForDpi(unsigned dpi);

// The DPI a window's stored rectangle was written at, as its value holds
// it: a decimal number from 48 to 960 after trailing white space. A missing
// or unreadable value is 96: the rectangles of versions that did not know
// the display scale were in 96-DPI pixels, as the system showed them one.
unsigned ReadStoredDpi(std::string value);
std::string FormatStoredDpi(unsigned dpi);

// A stored rectangle written at `storedDpi` for a window shown at `dpi`: the
// top-left corner stays where it was, the size follows the scale.
StoredRect RectAtDpi(const StoredRect& rect, unsigned storedDpi, unsigned dpi);
// `rect` moved left and up, never resized, until its right and bottom edges
// lie within `area`, but no further than `area`'s left and top edges: a
// rectangle that has grown with the scale stays on its screen.
StoredRect MovedInside(const StoredRect& rect, const StoredRect& area);

}  // namespace ui

#endif
