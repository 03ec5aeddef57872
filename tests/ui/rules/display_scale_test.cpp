// Sizes carried between display scales, the drawn bitmap a DPI picks, and
// the DPI stored beside a window's rectangle.
#include "ui/rules/display_scale.h"

#include <gtest/gtest.h>

namespace {

using ui::kBaseDpi;

// Scaling rounds half away from zero: 13 from 96 to 144 DPI is 19.5 and gives 20, -13 gives -20,
// and 99 back from 144 is 66; a source DPI of zero leaves the value unchanged.
TEST(DisplayScaleTest, PixelsScaleToTheNearestAndBackWithoutDrift) {
    struct Case {
        int value;
        unsigned from;
        unsigned to;
        int expected;
    };
    const Case cases[] = {
        {100, 96, 96, 100},  {100, 96, 120, 125}, {100, 96, 144, 150},         {13, 96, 144, 20},
        {-13, 96, 144, -20}, {1, 96, 144, 2},     {-1, 96, 144, -2},           {99, 144, 96, 66},
        {0, 96, 240, 0},     {7, 0, 144, 7},      {1000000, 96, 240, 2500000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::ScaleToDpi(c.value, c.from, c.to), c.expected)
            << c.value << " " << c.from << "->" << c.to;
    }
    // Every whole scale step there and back gives the same pixels.
    for (unsigned dpi : {120u, 144u, 192u, 240u}) {
        // At each drawn scale every value from -50 to 500 must round-trip to itself, so repeated
        // scale changes cannot drift a size.
        for (int value = -50; value <= 500; ++value) {
            EXPECT_EQ(ui::ScaleToDpi(ui::ScaleToDpi(value, kBaseDpi, dpi), dpi, kBaseDpi), value)
                << value << " at " << dpi;
        }
    }
}

// Every rectangle scales by 144 / 96 = 1.5 while the control id and flags stay; the entry's bottom
// 41 becomes 61.5 and rounds to 62.
TEST(DisplayScaleTest, ALayoutTableScalesEveryRectangle) {
    ui::LayoutTable table;
    table.window = {0, 0, 400, 300};
    table.client = {0, 0, 390, 270};
    table.entries = {{7, ui::AnchorRight, {10, 20, 110, 41}}};
    const ui::LayoutTable scaled = ui::ScaleToDpi(table, 96, 144);
    EXPECT_EQ(scaled.window.right, 600);
    EXPECT_EQ(scaled.window.bottom, 450);
    EXPECT_EQ(scaled.client.right, 585);
    EXPECT_EQ(scaled.client.bottom, 405);
    ASSERT_EQ(scaled.entries.size(), 1u);
    EXPECT_EQ(scaled.entries[0].controlId, 7);
    EXPECT_EQ(scaled.entries[0].flags, std::uint32_t(ui::AnchorRight));
    EXPECT_EQ(scaled.entries[0].rect.left, 15);
    EXPECT_EQ(scaled.entries[0].rect.top, 30);
    EXPECT_EQ(scaled.entries[0].rect.right, 165);
    EXPECT_EQ(scaled.entries[0].rect.bottom, 62);
}

// The drawn scales 125, 150, 200 and 250 begin at 120, 144, 192 and 240 DPI; below 120 gives 100,
// above 240 stays 250, and the index form must pick the same entry.
TEST(DisplayScaleTest, ADpiPicksTheLargestDrawnScaleNotAboveIt) {
    const std::pair<unsigned, int> cases[] = {
        {72, 100},  {96, 100},  {119, 100}, {120, 125}, {143, 125}, {144, 150},
        {168, 150}, {191, 150}, {192, 200}, {239, 200}, {240, 250}, {480, 250},
    };
    for (const auto& [dpi, percent] : cases) {
        EXPECT_EQ(ui::DrawnScaleForDpi(dpi), percent) << dpi;
        EXPECT_EQ(ui::kDrawnScales[ui::DrawnScaleIndexForDpi(dpi)], percent) << dpi;
    }
}

// Digits alone or with trailing blanks, from 48 to 960, are accepted; a leading blank, a sign,
// letters, empty text or a value out of range read as 96.
TEST(DisplayScaleTest, TheStoredDpiReadsBackAndAnythingElseIs96) {
    const std::pair<const char*, unsigned> cases[] = {
        {"144", 144}, {"96", 96},  {"240 \t", 240}, {"48", 48},  {"960", 960}, {"", 96},
        {"47", 96},   {"961", 96}, {"1440", 96},    {"-96", 96}, {"12a", 96},  {" 120", 96},
    };
    for (const auto& [text, dpi] : cases) EXPECT_EQ(ui::ReadStoredDpi(text), dpi) << text;
    for (unsigned dpi : {96u, 120u, 144u, 192u, 240u}) {
        EXPECT_EQ(ui::ReadStoredDpi(ui::FormatStoredDpi(dpi)), dpi);
    }
}

TEST(DisplayScaleTest, AStoredRectangleKeepsItsCornerAndScalesItsSize) {
    const ui::StoredRect stored{100, 50, 700, 500};  // 600 x 450 at 144 DPI
    // Left and top stay, only the size scales: 600 x 450 at 144 DPI is 400 x 300 at 96, so right
    // 500 and bottom 350.
    const ui::StoredRect at96 = ui::RectAtDpi(stored, 144, 96);
    EXPECT_EQ(at96.left, 100);
    EXPECT_EQ(at96.top, 50);
    EXPECT_EQ(at96.right, 500);
    EXPECT_EQ(at96.bottom, 350);
    const ui::StoredRect same = ui::RectAtDpi(stored, 120, 120);
    EXPECT_EQ(same.right, 700);
    EXPECT_EQ(same.bottom, 500);
    // A rectangle of a version that stored no DPI is one of 96 DPI.
    const ui::StoredRect old = ui::RectAtDpi({-9, -9, 391, 291}, ui::ReadStoredDpi(""), 192);
    // 400 x 300 at 96 DPI doubles to 800 x 600 at 192 from the same corner.
    EXPECT_EQ(old.left, -9);
    EXPECT_EQ(old.right, -9 + 800);
    EXPECT_EQ(old.bottom, -9 + 600);
}

// A rectangle past the right or bottom shifts back by its overflow and keeps its size: 1200 - 1040
// = 160 moves the top from 600 to 440. One taller than the area gets its top at the area's top and
// keeps its height; one past the left is not moved.
TEST(DisplayScaleTest, AGrownRectangleMovesBackOntoItsScreenWithoutShrinking) {
    const ui::StoredRect area{0, 0, 1920, 1040};
    struct Case {
        const char* name;
        ui::StoredRect rect;
        ui::StoredRect expected;
    };
    const Case cases[] = {
        {"inside", {100, 100, 600, 700}, {100, 100, 600, 700}},
        {"past the bottom", {100, 600, 600, 1200}, {100, 440, 600, 1040}},
        {"past the right", {1700, 100, 2100, 300}, {1520, 100, 1920, 300}},
        {"past both", {1800, 900, 2300, 1300}, {1420, 640, 1920, 1040}},
        {"taller than the area", {100, 200, 600, 1500}, {100, 0, 600, 1300}},
        {"left of the area stays", {-50, 100, 300, 400}, {-50, 100, 300, 400}},
    };
    for (const Case& c : cases) {
        const ui::StoredRect moved = ui::MovedInside(c.rect, area);
        EXPECT_EQ(moved.left, c.expected.left) << c.name;
        EXPECT_EQ(moved.top, c.expected.top) << c.name;
        EXPECT_EQ(moved.right, c.expected.right) << c.name;
        EXPECT_EQ(moved.bottom, c.expected.bottom) << c.name;
    }
}

}  // namespace
