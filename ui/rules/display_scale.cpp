/*
 * Carries pixel sizes from one DPI to another with rounding to the nearest, picks the drawn bitmap
 * scale for a DPI, and reads and places stored window rectangles. A stored rectangle is first
 * resized by RectAtDpi from the DPI it was stored at, then MovedInside pulls it back onto its
 * screen.
 */
#include "display_scale.h"

#include <cstdint>

namespace ui {

int ScaleToDpi(int value, unsigned fromDpi, unsigned toDpi) {
    if (fromDpi == 0 || fromDpi == toDpi) return value;
    const std::int64_t scaled = std::int64_t(value) * toDpi;
    const std::int64_t half = fromDpi / 2;
    // Example: 10 pixels from 96 to 120 DPI give 1200, plus 48 is 1248, over 96 is 13 (12.5
    // rounded up); -10 gives -13 through the mirrored branch.
    return int(scaled >= 0 ? (scaled + half) / fromDpi : -((-scaled + half) / fromDpi));
}

LayoutRect ScaleToDpi(const LayoutRect& rect, unsigned fromDpi, unsigned toDpi) {
    return LayoutRect{ScaleToDpi(rect.left, fromDpi, toDpi), ScaleToDpi(rect.top, fromDpi, toDpi),
                      ScaleToDpi(rect.right, fromDpi, toDpi),
                      ScaleToDpi(rect.bottom, fromDpi, toDpi)};
}

LayoutTable ScaleToDpi(const LayoutTable& table, unsigned fromDpi, unsigned toDpi) {
    LayoutTable scaled = table;
    scaled.window = ScaleToDpi(table.window, fromDpi, toDpi);
    scaled.client = ScaleToDpi(table.client, fromDpi, toDpi);
    for (LayoutEntry& entry : scaled.entries) entry.rect = ScaleToDpi(entry.rect, fromDpi, toDpi);
    return scaled;
}

int DrawnScaleIndexForDpi(unsigned dpi) {
    int index = 0;
    for (int k = 0; k < int(sizeof kDrawnScales / sizeof kDrawnScales[0]); ++k) {
        // Compares percent times 96 with DPI times 100 to stay in integers: at 144 DPI, 150 × 96 =
        // 14400 is not above 14400, so 150 is picked, while 200 × 96 = 19200 is too large.
        if (unsigned(kDrawnScales[k]) * kBaseDpi <= dpi * 100u) index = k;
    }
    return index;
}

int DrawnScaleForDpi(unsigned dpi) { return kDrawnScales[DrawnScaleIndexForDpi(dpi)]; }

unsigned ReadStoredDpi(std::string value) {
    TrimTrailingWhiteSpace(value);
    // Three digits are enough for 960, so longer text is refused before the number is built.
    if (value.empty() || value.size() > 3) return kBaseDpi;
    unsigned dpi = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return kBaseDpi;
        dpi = dpi * 10 + unsigned(c - '0');
    }
    return dpi >= 48 && dpi <= 960 ? dpi : kBaseDpi;
}

std::string FormatStoredDpi(unsigned dpi) { return std::to_string(dpi); }

StoredRect RectAtDpi(const StoredRect& rect, unsigned storedDpi, unsigned dpi) {
    StoredRect placed = rect;
    placed.right = rect.left + ScaleToDpi(rect.right - rect.left, storedDpi, dpi);
    placed.bottom = rect.top + ScaleToDpi(rect.bottom - rect.top, storedDpi, dpi);
    return placed;
}

StoredRect MovedInside(const StoredRect& rect, const StoredRect& area) {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    if (rect.right > area.right) dx = area.right - rect.right;
    if (rect.left + dx < area.left) dx = area.left - rect.left;
    if (rect.bottom > area.bottom) dy = area.bottom - rect.bottom;
    if (rect.top + dy < area.top) dy = area.top - rect.top;
    // A positive shift arises only when the rectangle lies left of or above the area, and it is
    // dropped, so a rectangle is never moved right or down.
    if (dx > 0) dx = 0;  // only ever back in, never further out
    if (dy > 0) dy = 0;
    return StoredRect{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

}  // namespace ui
