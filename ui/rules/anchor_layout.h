// Controls anchored to the edges of a resizable dialog. Each listed control
// keeps the distance of its anchored sides to the same edges of the client
// area that it had when the table was captured; a side without an anchor keeps
// its current coordinate. Plain arithmetic, without Windows: the dialog
// captures the rectangles and moves the controls.
#ifndef QUANDREL_UI_ANCHOR_LAYOUT_H
#define QUANDREL_UI_ANCHOR_LAYOUT_H

#include <cstdint>
#include <vector>

namespace ui {

enum AnchorFlag : std::uint32_t {
    AnchorTop = 1,
    AnchorBottom = 2,
    AnchorLeft = 4,
    AnchorRight = 8,
};

// Pixels; right and bottom lie just outside.
struct LayoutRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// One control: its id, its anchors and its captured rectangle in client
// coordinates (all 0 until captured).
struct LayoutEntry {
    std::int32_t controlId = 0;
    std::uint32_t flags = 0;
    LayoutRect rect;
};

// What a dialog captures once, at its template size.
struct LayoutTable {
    LayoutRect window;  // (0, 0, width, height) of the whole window
    LayoutRect client;  // the client rectangle; left and top are 0
    std::vector<LayoutEntry> entries;

    bool Captured() const { return window.right > 0 && window.bottom > 0; }
};

// Where the control of `entry`, now at `current`, belongs in a client area of
// `client`, given the table's captured client area `capturedClient`. Left and
// right anchors together stretch the control; one of them alone keeps its
// captured width (and likewise for top and bottom).
LayoutRect AnchoredRect(const LayoutRect& current, const LayoutEntry& entry,
                        const LayoutRect& capturedClient, const LayoutRect& client);

}  // namespace ui

#endif
