/*
 * Places one anchored control for a resized client area from the rectangle, anchors and client
 * area captured in its table; sides without an anchor keep the control's current coordinate.
 */
#include "anchor_layout.h"

namespace ui {

LayoutRect AnchoredRect(const LayoutRect& current, const LayoutEntry& entry,
                        const LayoutRect& capturedClient, const LayoutRect& client) {
    const LayoutRect& captured = entry.rect;
    LayoutRect placed = current;
    if (entry.flags & AnchorLeft) placed.left = captured.left;
    if (entry.flags & AnchorRight) {
        // Keeps the captured gap to the right edge: a right side at 380 in a captured client 400
        // wide leaves 20, so in a client 600 wide the right side goes to 580.
        placed.right = client.right - (capturedClient.right - captured.right);
        if (!(entry.flags & AnchorLeft))
            placed.left = placed.right - (captured.right - captured.left);
    }
    if (entry.flags & AnchorTop) placed.top = captured.top;
    if (entry.flags & AnchorBottom) {
        placed.bottom = client.bottom - (capturedClient.bottom - captured.bottom);
        if (!(entry.flags & AnchorTop))
            placed.top = placed.bottom - (captured.bottom - captured.top);
    }
    return placed;
}

}  // namespace ui
