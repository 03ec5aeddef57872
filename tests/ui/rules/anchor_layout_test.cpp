// Anchored placement: a captured rectangle, the captured and the current
// client area, and where each kind of anchor puts the control.
#include <gtest/gtest.h>

#include "ui/rules/anchor_layout.h"

namespace {

using ui::AnchorBottom;
using ui::AnchorLeft;
using ui::AnchorRight;
using ui::AnchorTop;
using ui::LayoutRect;

// For a right anchor at width 700, the captured right edge was 400 - 150 = 250 px from the right,
// so right = 700 - 250 = 450 and the captured width 50 gives left = 400. A left or top anchor
// alone sets only that edge; a right or bottom anchor alone moves the whole captured width or
// height; a pair of anchors gives both edges their captured distances.
TEST(AnchorLayout, EachAnchorKeepsItsDistanceToItsEdge) {
    const LayoutRect capturedClient{0, 0, 400, 500};
    const LayoutRect captured{100, 200, 150, 220};  // 280 px from the bottom, 250 from the right
    // The control has drifted to `current`; unanchored sides stay there.
    const LayoutRect current{90, 190, 170, 230};
    struct Case {
        const char* name;
        std::uint32_t flags;
        LayoutRect client;
        LayoutRect placed;
    };
    // Placements are not clamped: at width 300 the right edge lands at 50, left of the left edge,
    // and an empty client area gives negative coordinates.
    const Case cases[] = {
        {"none", 0, {0, 0, 700, 600}, {90, 190, 170, 230}},
        {"left", AnchorLeft, {0, 0, 700, 600}, {100, 190, 170, 230}},
        {"right moves", AnchorRight, {0, 0, 700, 600}, {400, 190, 450, 230}},
        {"left and right", AnchorLeft | AnchorRight, {0, 0, 700, 600}, {100, 190, 450, 230}},
        {"top", AnchorTop, {0, 0, 700, 600}, {90, 200, 170, 230}},
        {"bottom moves", AnchorBottom, {0, 0, 700, 600}, {90, 300, 170, 320}},
        {"top and bottom stretch", AnchorTop | AnchorBottom, {0, 0, 700, 600}, {90, 200, 170, 320}},
        {"bottom right", AnchorBottom | AnchorRight, {0, 0, 700, 600}, {400, 300, 450, 320}},
        {"bottom, left and right", AnchorBottom | AnchorLeft | AnchorRight, {0, 0, 700, 600},
         {100, 300, 450, 320}},
        {"all four at the captured size", AnchorTop | AnchorBottom | AnchorLeft | AnchorRight,
         {0, 0, 400, 500}, {100, 200, 150, 220}},
        {"narrower than captured", AnchorLeft | AnchorRight, {0, 0, 300, 500}, {100, 190, 50, 230}},
        {"minimised: an empty client area", AnchorBottom | AnchorRight, {0, 0, 0, 0},
         {-300, -300, -250, -280}},
    };
    for (const Case& c : cases) {
        const ui::LayoutEntry entry{1001, c.flags, captured};
        const LayoutRect placed = ui::AnchoredRect(current, entry, capturedClient, c.client);
        EXPECT_EQ(placed.left, c.placed.left) << c.name;
        EXPECT_EQ(placed.top, c.placed.top) << c.name;
        EXPECT_EQ(placed.right, c.placed.right) << c.name;
        EXPECT_EQ(placed.bottom, c.placed.bottom) << c.name;
    }
}

// With bottom and right anchors every edge comes from the captured rectangle, so feeding each
// result back in, even after a zero width, still ends exactly at the captured place.
TEST(AnchorLayout, PlacementDependsOnlyOnTheCapturedRectangle) {
    // Laid out at many widths in turn and back: no drift builds up.
    const LayoutRect capturedClient{0, 0, 400, 500};
    const ui::LayoutEntry entry{1001, AnchorBottom | AnchorRight, {340, 460, 380, 480}};
    LayoutRect rect = entry.rect;
    for (std::int32_t width : {401, 977, 0, 555, 1280, 403}) {
        rect = ui::AnchoredRect(rect, entry, capturedClient, LayoutRect{0, 0, width, 500});
    }
    rect = ui::AnchoredRect(rect, entry, capturedClient, capturedClient);
    EXPECT_EQ(rect.left, 340);
    EXPECT_EQ(rect.top, 460);
    EXPECT_EQ(rect.right, 380);
    EXPECT_EQ(rect.bottom, 480);
}

// A window rectangle of zero height still counts as not captured, like the empty default.
TEST(AnchorLayout, ATableCountsAsCapturedOnceItHasAWindowSize) {
    ui::LayoutTable table;
    EXPECT_FALSE(table.Captured());
    table.window = LayoutRect{0, 0, 400, 0};
    EXPECT_FALSE(table.Captured());
    table.window = LayoutRect{0, 0, 400, 500};
    EXPECT_TRUE(table.Captured());
}

}  // namespace
