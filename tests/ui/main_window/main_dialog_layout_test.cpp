// The main window's layout on the real window: what moves when it is widened,
// the limits of its size, and what minimising leaves behind.
#include "main_window_fixture.h"

#include <algorithm>
#include <map>
#include <vector>

#include "ui/resources/resource.h"

namespace {

using ui_test::MainWindowTest;

// Drives the real main window through the fixture's Open, Widen, Resize, Choose and Close, and
// compares where the dialog's controls sit before and after. Controls snapshots each direct child
// with its id and its rectangle from ClientRectOf, in enumeration order. The checks pair snapshot
// entries by index and assert the same handle at each position, so that order must stay stable
// between two snapshots. kFollowing decides which edges of each id a widening should move, and
// OnlyCornerCounts limits the size grip to its top-left corner. Further tests read the limits sent
// back for WM_GETMINMAXINFO, minimise and restore, and check the grip's bitmap against the
// system's.
enum DataFormatIndex { FormatFile = 0, FormatText = 1 };

// How a control follows the right edge when the window grows.
enum class Follows { Nothing, RightSide, BothSides };

// Every control not listed keeps its place: the labels, both lists, the HMAC
// box, the algorithm check boxes and the logo.
const std::map<int, Follows> kFollowing = {
    {IDC_DATA, Follows::RightSide},
    {IDC_KEY, Follows::RightSide},
    {IDC_LINE_KEY, Follows::RightSide},
    {IDC_LINE_ABOVE_EDONKEY, Follows::RightSide},
    {IDC_LINE_BELOW_EDONKEY, Follows::RightSide},
    {IDC_LINE_BOTTOM, Follows::RightSide},
    {IDC_RESULT_MD5, Follows::RightSide},
    {IDC_RESULT_MD4, Follows::RightSide},
    {IDC_RESULT_SHA1, Follows::RightSide},
    {IDC_RESULT_SHA256, Follows::RightSide},
    {IDC_RESULT_SHA384, Follows::RightSide},
    {IDC_RESULT_SHA512, Follows::RightSide},
    {IDC_RESULT_RIPEMD160, Follows::RightSide},
    {IDC_RESULT_PANAMA, Follows::RightSide},
    {IDC_RESULT_TIGER, Follows::RightSide},
    {IDC_RESULT_MD2, Follows::RightSide},
    {IDC_RESULT_ADLER32, Follows::RightSide},
    {IDC_RESULT_CRC32, Follows::RightSide},
    {IDC_RESULT_EDONKEY, Follows::RightSide},
    {IDC_RESULT_OTHER, Follows::RightSide},
    {IDC_BROWSE, Follows::BothSides},
    {IDOK, Follows::BothSides},
    {IDCANCEL, Follows::BothSides},
    {IDC_HELP_BUTTON, Follows::BothSides},
    {IDC_SIZE_GRIP, Follows::BothSides},
};

// The size-grip picture takes its bitmap's size when the bitmap is set, after
// the capture; any layout gives it back its template size, the bitmap still at
// its top-left corner. Only that corner is compared for it.
bool OnlyCornerCounts(int id) {
    // Only the grip's id returns true, so only its right and bottom are skipped; its left and top
    // are still compared, which is why kFollowing still lists it as moving with both sides.
    return id == IDC_SIZE_GRIP;
}

// One snapshot entry; the handle, not the id, is what proves two entries describe the same
// control.
struct Placed {
    HWND control;
    int id;
    RECT rect;
};

// Adds to the fixture a snapshot of every control's place and an edge-by-edge comparison of two
// snapshots.
class MainDialogLayoutTest : public MainWindowTest {
protected:
    // Every control of the dialog and where it is.
    std::vector<Placed> Controls() const {
        // EnumChildWindows reports descendants at every depth, so this list also holds children of
        // children until the filter below.
        std::vector<HWND> children;
        EnumChildWindows(
            Window(),
            [](HWND child, LPARAM list) -> BOOL {
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&children));
        std::vector<Placed> placed;
        for (HWND child : children) {
            // Only windows whose immediate parent is the dialog are kept, so every id is one of
            // the dialog's own.
            if (GetParent(child) != Window()) continue;  // the lists' own parts
            placed.push_back({child, GetDlgCtrlID(child), ClientRectOf(child)});
        }
        return placed;
    }
    // A different count or a different handle at one index stops the comparison, since the pairs
    // would no longer be the same controls; every other edge mismatch is reported and the loop
    // goes on.
    void ExpectSamePlaces(const std::vector<Placed>& before, const std::vector<Placed>& after) {
        ASSERT_EQ(before.size(), after.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "control " << before[i].id);
            ASSERT_EQ(after[i].control, before[i].control);
            EXPECT_EQ(after[i].rect.left, before[i].rect.left);
            EXPECT_EQ(after[i].rect.top, before[i].rect.top);
            if (OnlyCornerCounts(before[i].id)) continue;
            EXPECT_EQ(after[i].rect.right, before[i].rect.right);
            EXPECT_EQ(after[i].rect.bottom, before[i].rect.bottom);
        }
    }
};

// Each case picks a data format, which changes which controls show, snapshots, widens and checks
// every control against kFollowing. With 300 px, IDC_DATA keeps its left edge and its right edge
// moves 300, IDOK moves both edges 300, and an unlisted label keeps all four.
TEST_F(MainDialogLayoutTest, WideningStretchesAndShiftsExactlyTheAnchoredControls) {
    struct Case {
        int dataFormat;
        LONG pixels;
    };
    const Case cases[] = {
        {FormatFile, 1},
        {FormatFile, 300},
        {FormatText, 37},
        {FormatText, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "format " << c.dataFormat << ", " << c.pixels << " px");
        // Each case opens and closes its own window, so the widenings of earlier cases do not add
        // up.
        Open();
        Choose(IDC_DATA_FORMAT, c.dataFormat);
        const RECT window = WindowRect();
        RECT client;
        GetClientRect(Window(), &client);
        const std::vector<Placed> before = Controls();

        Widen(c.pixels);

        // Window and client area both gain exactly the requested pixels and keep their height, so
        // the frame takes none of the extra width.
        EXPECT_EQ(Width(WindowRect()), Width(window) + c.pixels);
        EXPECT_EQ(Height(WindowRect()), Height(window));
        RECT widened;
        GetClientRect(Window(), &widened);
        EXPECT_EQ(widened.right, client.right + c.pixels);
        const std::vector<Placed> after = Controls();
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "control " << before[i].id);
            ASSERT_EQ(after[i].control, before[i].control);
            const auto found = kFollowing.find(before[i].id);
            // An id missing from kFollowing counts as Nothing. For 37 px: Nothing gives left 0 and
            // right 0, RightSide gives left 0 and right 37, BothSides gives 37 for both.
            const Follows follows = found == kFollowing.end() ? Follows::Nothing : found->second;
            const LONG right = follows == Follows::Nothing ? 0 : c.pixels;
            const LONG left = follows == Follows::BothSides ? c.pixels : 0;
            EXPECT_EQ(after[i].rect.left, before[i].rect.left + left);
            EXPECT_EQ(after[i].rect.top, before[i].rect.top);
            if (OnlyCornerCounts(before[i].id)) continue;
            EXPECT_EQ(after[i].rect.right, before[i].rect.right + right);
            EXPECT_EQ(after[i].rect.bottom, before[i].rect.bottom);
        }
        Close();
    }
}

// Checks that the Browse button keeps its distance to the client edge after widening by 150, then
// switches text, file and text on the widened window. With a file the button shows and the data
// box ends 2 pixels left of it; with text the button hides and the data box reaches the button's
// right edge. Going back to text checks the change works both ways.
TEST_F(MainDialogLayoutTest, TheDataBoxMeetsTheBrowseButtonAtAnyWidth) {
    Open();
    RECT client;
    GetClientRect(Window(), &client);
    const LONG buttonToEdge = client.right - ControlRect(IDC_BROWSE).right;
    Widen(150);
    GetClientRect(Window(), &client);
    // Read once, so every format below is compared with this one position of the button.
    const RECT button = ControlRect(IDC_BROWSE);
    EXPECT_EQ(client.right - button.right, buttonToEdge);
    for (int format : {FormatText, FormatFile, FormatText}) {
        Choose(IDC_DATA_FORMAT, format);
        const bool file = format == FormatFile;
        EXPECT_EQ(Visible(IDC_BROWSE), file) << format;
        EXPECT_EQ(ControlRect(IDC_DATA).right, file ? button.left - 2 : button.right) << format;
    }
}

// The start size is the smallest track size in both directions and the largest in height, while
// the preset largest width must come back unchanged. Each attempt then expects the width clamped
// from below at the start width and the height fixed; {-120, 0} gives width start.cx, and {90,
// -90} gives start.cx + 90 with height start.cy.
TEST_F(MainDialogLayoutTest, TheWindowNeverGetsNarrowerTallerOrShorter) {
    Open();
    const SIZE start = StartSize();
    ASSERT_EQ(Width(WindowRect()), start.cx);
    ASSERT_EQ(Height(WindowRect()), start.cy);

    MINMAXINFO limits{};
    // Sent straight to the window with a preset largest width, so a value unchanged after the call
    // shows the handler left that limit alone.
    limits.ptMaxTrackSize = POINT{5000, 5000};
    SendMessageA(Window(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, start.cx);
    EXPECT_EQ(limits.ptMinTrackSize.y, start.cy);
    EXPECT_EQ(limits.ptMaxTrackSize.y, start.cy);
    EXPECT_EQ(limits.ptMaxTrackSize.x, 5000);  // the width may grow

    struct Attempt {
        LONG width;
        LONG height;
    };
    const Attempt attempts[] = {
        {-1, 0},  {-120, 0}, {0, 1},    {0, 60},    {0, -1}, {0, -60},
        {90, 90}, {90, -90}, {-90, 90}, {-90, -90}, {0, 0},
    };
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(::testing::Message() << a.width << ", " << a.height);
        Resize(start.cx + a.width, start.cy + a.height);
        EXPECT_EQ(Width(WindowRect()), std::max(start.cx, start.cx + a.width));
        EXPECT_EQ(Height(WindowRect()), start.cy);
    }
}

// Widens first so the expected layout differs from the template; after minimise and restore, size
// and every place must match the widened snapshot, so a layout pass run while minimised must leave
// no trace.
TEST_F(MainDialogLayoutTest, MinimisingAndRestoringKeepsEveryControlInPlace) {
    Open();
    Widen(120);
    const RECT window = WindowRect();
    const std::vector<Placed> before = Controls();

    ShowWindow(Window(), SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(Window()));
    ShowWindow(Window(), SW_RESTORE);
    // ASSERT, as comparing places on a window still minimised would mean nothing.
    ASSERT_FALSE(IsIconic(Window()));

    EXPECT_EQ(Width(WindowRect()), Width(window));
    EXPECT_EQ(Height(WindowRect()), Height(window));
    ExpectSamePlaces(before, Controls());
}

TEST_F(MainDialogLayoutTest, ShrinkingBackToTheStartWidthRestoresTheTemplatePlaces) {
    Open();
    const std::vector<Placed> start = Controls();
    // 333 - 200 + 17 - 150 = 0, passing through 133 and 150 without going below the start width;
    // ending exactly on every template place means repeated moves leave no rounding behind.
    for (LONG pixels : {333, -200, 17, -150}) Widen(pixels);
    ExpectSamePlaces(start, Controls());
}

// The pixels of a bitmap, as 32-bit values, top row first.
std::vector<std::uint32_t> Pixels(HBITMAP bitmap, BITMAP* shape) {
    // On failure the vector is empty and shape keeps what the caller gave.
    if (GetObjectA(bitmap, sizeof *shape, shape) == 0) return {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = shape->bmWidth;
    // Negated, since a positive height would give the rows bottom first.
    info.bmiHeader.biHeight = -shape->bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Both factors are cast before multiplying, so the product is not computed in int.
    std::vector<std::uint32_t> pixels(std::size_t(shape->bmWidth) * std::size_t(shape->bmHeight));
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, UINT(shape->bmHeight), pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Both bitmaps go through Pixels the same way, so sizes and every 32-bit pixel are compared in one
// common format.
TEST_F(MainDialogLayoutTest, TheSizeGripShowsTheSystemsBitmap) {
    Open();
    HBITMAP shown =
        reinterpret_cast<HBITMAP>(SendMessageA(Item(IDC_SIZE_GRIP), STM_GETIMAGE, IMAGE_BITMAP, 0));
    ASSERT_NE(shown, nullptr);
    HBITMAP system = LoadBitmapA(nullptr, MAKEINTRESOURCEA(OBM_SIZE));
    ASSERT_NE(system, nullptr);
    BITMAP shownShape{};
    BITMAP systemShape{};
    const std::vector<std::uint32_t> shownPixels = Pixels(shown, &shownShape);
    const std::vector<std::uint32_t> systemPixels = Pixels(system, &systemShape);
    // Only the bitmap loaded here is deleted; the handle from STM_GETIMAGE is left alone, as the
    // control still shows it.
    DeleteObject(system);
    EXPECT_EQ(shownShape.bmWidth, systemShape.bmWidth);
    EXPECT_EQ(shownShape.bmHeight, systemShape.bmHeight);
    // Keeps two failed reads, both empty, from passing as equal.
    EXPECT_FALSE(systemPixels.empty());
    EXPECT_EQ(shownPixels, systemPixels);
}

}  // namespace
