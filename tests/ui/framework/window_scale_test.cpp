// Every window at every display scale and in the dark, on real windows: a
// monitor of another DPI reaches a window as WM_DPICHANGED, and the window
// must lay itself out again (controls inside it and apart from each other,
// captions not cut, fonts and pictures of the new size); the system's dark
// mode reaches it as WM_SETTINGCHANGE, and light must come back as it was.
#include <gtest/gtest.h>

#include "ui/framework/win32.h"

#include <commctrl.h>
#include <shlwapi.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/checksum_files/checksum_list.h"
#include "result_box_support.h"
#include "ui/about/about_dialog.h"
#include "ui/file_list/file_list_dialog.h"
#include "ui/folder_checksums/folder_checksums_dialog.h"
#include "ui/framework/accessible_names.h"
#include "ui/framework/colour_scheme.h"
#include "ui/framework/dialog.h"
#include "ui/framework/profile.h"
#include "ui/framework/unicode_text.h"
#include "ui/main_window/main_dialog.h"
#include "ui/resources/resource.h"
#include "ui/rules/display_scale.h"
#include "ui/verify/hmac_key_dialog.h"
#include "ui/verify/verify_dialog.h"
#include "ui_test_support.h"

namespace {

// The windows, each opened fresh.
struct WindowCase {
    // name labels the traces; open builds a fresh dialog from the fixture's profile, which some
    // windows ignore.
    const char* name;
    std::function<std::unique_ptr<ui::Dialog>(const ui::Profile&)> open;
    // Its pictures drawn for each scale, and their 100% sizes.
    std::vector<std::pair<int, SIZE>> pictures;
};

std::vector<WindowCase> Windows() {
    // Six windows; the verify window gets a list with one entry and one unreadable line, under
    // paths that need not exist.
    return {
        {"main",
         [](const ui::Profile& profile) -> std::unique_ptr<ui::Dialog> {
             return std::make_unique<ui::MainDialog>(profile);
         },
         {{IDC_LOGO, {66, 17}}}},
        {"about",
         [](const ui::Profile&) -> std::unique_ptr<ui::Dialog> {
             return std::make_unique<ui::AboutDialog>();
         },
         {{IDC_ABOUT_LOGO, {130, 72}}, {IDC_ABOUT_PICTURE, {108, 124}}}},
        {"verify",
         [](const ui::Profile& profile) -> std::unique_ptr<ui::Dialog> {
             return std::make_unique<ui::VerifyDialog>(
                 profile, "C:\\nowhere\\scale.sha256",
                 engine::ReadChecksumList("0123  missing.txt\nnot a line\n",
                                          "C:\\nowhere\\scale.sha256"));
         },
         {}},
        {"folder",
         [](const ui::Profile& profile) -> std::unique_ptr<ui::Dialog> {
             return std::make_unique<ui::FolderChecksumsDialog>(profile, nullptr);
         },
         {}},
        {"hmac key",
         [](const ui::Profile&) -> std::unique_ptr<ui::Dialog> {
             return std::make_unique<ui::HmacKeyDialog>("SUMS.hmac");
          },
          {}},
        {"file list",
         [](const ui::Profile&) -> std::unique_ptr<ui::Dialog> {
             return std::make_unique<ui::FileListDialog>(
                 std::vector<std::string>{"C:\\nowhere\\a.bin", "C:\\nowhere\\b.bin"},
                 ui::AlgorithmList{&digest::Sha256Algorithm, &digest::Md5Algorithm});
         },
         {}},
    };
}

// Controls meant to lie on others: the size grips in the corner, over the
// last button's edge, and the About box's logo on its banner.
bool MayOverlap(int first, int second) {
    auto either = [&](int id) { return first == id || second == id; };
    // Any pair that includes a size grip may overlap; the About logo may overlap only the banner.
    return either(IDC_SIZE_GRIP) || either(IDC_VERIFY_GRIP) || either(IDC_FILES_GRIP) ||
           (either(IDC_ABOUT_LOGO) && either(IDC_ABOUT_BANNER));
}

// Reads the style bit rather than IsWindowVisible, so controls of a window not yet shown still
// count.
bool Shown(HWND control) { return (GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != 0; }

RECT PlaceIn(HWND window, HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    // Two points make a RECT, mapped from screen coordinates into the window's client coordinates.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// The caption's width in the control's own font, mnemonics aside.
LONG CaptionWidth(HWND control) {
    // Every ampersand is dropped before measuring, since it only marks the mnemonic underline and
    // takes no width.
    std::string caption = ui::WindowText(control);
    for (char& c : caption) {
        if (c == '&') c = '\x01';
    }
    caption.erase(std::remove(caption.begin(), caption.end(), '\x01'), caption.end());
    HDC dc = GetDC(control);
    // The control's own font is selected so the width matches what it draws; the old object is put
    // back before the DC is released.
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    LONG widest = 0;
    // Multi-line captions: their longest line.
    std::size_t start = 0;
    // Running while start <= size also measures an empty caption once; after the last line, start
    // passes the size and the loop ends.
    while (start <= caption.size()) {
        std::size_t end = caption.find('\n', start);
        if (end == std::string::npos) end = caption.size();
        // Converted to UTF-16 and measured with the wide API, so non-ASCII captions are measured
        // by their characters.
        const std::wstring line = ui::WideFromUtf8(caption.substr(start, end - start));
        SIZE size{0, 0};
        GetTextExtentPoint32W(dc, line.c_str(), int(line.size()), &size);
        widest = std::max(widest, size.cx);
        start = end + 1;
    }
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return widest;
}

// Everything a layout must hold at any scale.
void ExpectLaidOut(HWND window, UINT dpi) {
    RECT client;
    GetClientRect(window, &client);
    std::vector<std::pair<HWND, RECT>> shown;
    // Only direct children are walked, in z order.
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (!Shown(child)) continue;
        const RECT rect = PlaceIn(window, child);
        SCOPED_TRACE(::testing::Message() << "control " << GetDlgCtrlID(child));
        // The About box's banner spans the window from frame to frame.
        if (GetDlgCtrlID(child) != IDC_ABOUT_BANNER) {
            EXPECT_GE(rect.left, client.left);
            EXPECT_LE(rect.right, client.right);
        }
        EXPECT_GE(rect.top, client.top);
        EXPECT_LE(rect.bottom, client.bottom);
        // Kept for the pairwise overlap check below.
        shown.push_back({child, rect});

        // Captions are not cut: labels and buttons hold their text, check
        // boxes beside their box.
        const std::string type = ClassOf(child);
        const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
        RECT inside;
        GetClientRect(child, &inside);
        if (type == "Button" && (style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
            // 13 pixels of box and 3 of gap at the base DPI, scaled the way the layout scales, are
            // added to the caption.
            const LONG box = ui::ScaleToDpi(13 + 3, ui::kBaseDpi, dpi);
            EXPECT_LE(CaptionWidth(child) + box, inside.right) << ui::WindowText(child);
        } else if (type == "Button" && ((style & BS_TYPEMASK) == BS_PUSHBUTTON ||
                                        (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)) {
            EXPECT_LE(CaptionWidth(child), inside.right) << ui::WindowText(child);
        } else if (type == "Static" && (style & SS_TYPEMASK) <= SS_RIGHT &&
                   (style & SS_ENDELLIPSIS) == 0 && (style & SS_PATHELLIPSIS) == 0) {
            EXPECT_LE(CaptionWidth(child), inside.right) << ui::WindowText(child);
        }
    }
    // Each unordered pair is checked once.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const int first = GetDlgCtrlID(shown[i].first);
            const int second = GetDlgCtrlID(shown[j].first);
            if (MayOverlap(first, second)) continue;
            RECT both;
            // IntersectRect is nonzero only for a non-empty intersection, so controls that merely
            // touch edges pass.
            EXPECT_FALSE(IntersectRect(&both, &shown[i].second, &shown[j].second))
                << "controls " << first << " and " << second << " overlap";
        }
    }
}

class WindowScaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The common control classes are registered before any dialog is created from a template
        // that uses them.
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        // A registry location of its own, wiped before and after each test, so no stored place
        // from an earlier run shapes a window.
        profile.SetLocation("QuandrelTests", "WindowScale");
        SHDeleteKeyA(HKEY_CURRENT_USER, profile.KeyPath().c_str());
    }
    void TearDown() override { SHDeleteKeyA(HKEY_CURRENT_USER, profile.KeyPath().c_str()); }

    ui_test::RecordedMessages messages;
    ui::Profile profile;
};

// As the system tells a window that has moved to a monitor of `dpi`: the
// suggested rectangle keeps the top-left corner and scales the size.
void MoveToMonitorOf(HWND window, UINT from, UINT dpi) {
    RECT rect;
    GetWindowRect(window, &rect);
    RECT suggested{rect.left, rect.top,
                   rect.left + ui::ScaleToDpi(rect.right - rect.left, from, dpi),
                   rect.top + ui::ScaleToDpi(rect.bottom - rect.top, from, dpi)};
    // The new DPI goes in both words of wParam, as the system sends it, with the suggested
    // rectangle in lParam.
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

TEST_F(WindowScaleTest, EveryWindowLaysItselfOutAgainAtEveryScale) {
    for (const WindowCase& c : Windows()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ui::Dialog> dialog = c.open(profile);
        ASSERT_TRUE(dialog->Create());
        HWND window = dialog->Window();
        // The DPI and template font at creation are the references every later step is compared
        // with.
        const UINT created = dialog->Dpi();
        LOGFONTW templateFont{};
        GetObjectW(dialog->DialogFont(), sizeof templateFont, &templateFont);
        {
            SCOPED_TRACE("as created");
            ExpectLaidOut(window, created);
        }
        UINT previous = created;
        // Up through the scales, down to 96, then back to the created DPI; each step scales from
        // the previous one, as a real move does.
        for (UINT dpi : {120u, 144u, 192u, 240u, 96u, created}) {
            SCOPED_TRACE(::testing::Message() << dpi << " DPI");
            MoveToMonitorOf(window, previous, dpi);
            previous = dpi;
            EXPECT_EQ(dialog->Dpi(), dpi);
            ExpectLaidOut(window, dpi);
            // The controls show the template's font at the new size.
            LOGFONTW shown{};
            GetObjectW(
                reinterpret_cast<HFONT>(SendMessageW(
                    dialog->Item(IDCANCEL) != nullptr ? dialog->Item(IDCANCEL) : dialog->Item(IDOK),
                    WM_GETFONT, 0, 0)),
                sizeof shown, &shown);
            // Compared with the creation height scaled once, so heights rounded step by step would
            // drift and fail.
            EXPECT_EQ(shown.lfHeight, ui::ScaleToDpi(templateFont.lfHeight, created, dpi));
            // Each picture drawn for the scale, never stretched.
            const int percent = ui::DrawnScaleForDpi(dpi);
            for (const auto& [id, size] : c.pictures) {
                BITMAP shape{};
                HBITMAP picture = reinterpret_cast<HBITMAP>(
                    SendMessageW(dialog->Item(id), STM_GETIMAGE, IMAGE_BITMAP, 0));
                ASSERT_NE(GetObjectW(picture, sizeof shape, &shape), 0) << id;
                // Adding 50 rounds to the nearest pixel: 66 at 150% gives (9900 + 50) / 100 = 99,
                // and 17 gives 2600 / 100 = 26.
                EXPECT_EQ(shape.bmWidth, (size.cx * percent + 50) / 100) << id;
                EXPECT_EQ(shape.bmHeight, (size.cy * percent + 50) / 100) << id;
            }
        }
        dialog->Destroy();
    }
}

TEST_F(WindowScaleTest, TheMainWindowsLimitsAndAnchorsFollowTheScale) {
    ui::MainDialog dialog(profile);
    ASSERT_TRUE(dialog.Create());
    HWND window = dialog.Window();
    const UINT created = dialog.Dpi();
    MoveToMonitorOf(window, created, 192);
    MINMAXINFO limits{};
    // Preset to a large value, so the expected maximum height can only come from the window's
    // handler.
    limits.ptMaxTrackSize = POINT{5000, 5000};
    SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    // The minimum width and the maximum height are both the creation size scaled to 192 DPI.
    EXPECT_EQ(limits.ptMinTrackSize.x, ui::ScaleToDpi(dialog.CreationSize().cx, created, 192));
    EXPECT_EQ(limits.ptMaxTrackSize.y, ui::ScaleToDpi(dialog.CreationSize().cy, created, 192));
    // Widened, the digests stretch and the buttons keep to the right edge.
    RECT before;
    GetWindowRect(window, &before);
    const RECT result = PlaceIn(window, dialog.Item(IDC_RESULT_SHA512));
    const RECT button = PlaceIn(window, dialog.Item(IDOK));
    // Widened by 200 pixels, with the height kept.
    SetWindowPos(window, nullptr, 0, 0, before.right - before.left + 200,
                 before.bottom - before.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The digest box's right edge and OK's left edge both move by the full 200.
    EXPECT_EQ(PlaceIn(window, dialog.Item(IDC_RESULT_SHA512)).right, result.right + 200);
    EXPECT_EQ(PlaceIn(window, dialog.Item(IDOK)).left, button.left + 200);
    ExpectLaidOut(window, 192);
}

TEST_F(WindowScaleTest, ARectangleStoredAtAnotherScaleKeepsItsPlaceAndItsLook) {
    // Stored at twice the scale: the same look is half as many pixels here.
    const UINT dpi = [&] {
        ui::MainDialog probe(profile);
        probe.Create();
        return probe.Dpi();
    }();
    // Removes whatever the probe stored while closing, so the next window opens at its default
    // place.
    SHDeleteKeyA(HKEY_CURRENT_USER, profile.KeyPath().c_str());
    ui::MainDialog first(profile);
    ASSERT_TRUE(first.Create());
    const SIZE start = first.CreationSize();
    first.Destroy();
    // Twice the pixels at twice the DPI: a stored width of 2 * (cx + 300) must come out as cx +
    // 300 here.
    const LONG wide = 2 * (start.cx + 300);
    const std::string rect =
        "t:40b:" + std::to_string(40 + 2 * start.cy) + "l:30r:" + std::to_string(30 + wide);
    profile.WriteString(ui::kSettingsSection, ui::kWindowRectValue, rect);
    profile.WriteString(ui::kSettingsSection, ui::kWindowDpiValue, std::to_string(2 * dpi));
    ui::MainDialog dialog(profile);
    ASSERT_TRUE(dialog.Create());
    RECT placed;
    GetWindowRect(dialog.Window(), &placed);
    // The position is taken as stored, unscaled.
    EXPECT_EQ(placed.left, 30);
    EXPECT_EQ(placed.top, 40);
    EXPECT_EQ(placed.right - placed.left, start.cx + 300);
    EXPECT_EQ(placed.bottom - placed.top, start.cy);
    dialog.Destroy();
    // Closing rewrites the stored DPI as the one the window ran at.
    EXPECT_EQ(profile.GetString(ui::kSettingsSection, ui::kWindowDpiValue), std::to_string(dpi));

    // Stored at half the scale near the bottom right of the screen: the
    // window, twice as large here, moves back onto the work area.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT work = monitor.rcWork;
    // Half size plus 10, placed 5 pixels inside the work area's corner, so the doubled window
    // reaches past the work area.
    const LONG halfWidth = start.cx / 2 + 10;
    const LONG halfHeight = start.cy / 2 + 10;
    profile.WriteString(ui::kSettingsSection, ui::kWindowRectValue,
                        "t:" + std::to_string(work.bottom - halfHeight - 5) +
                            "b:" + std::to_string(work.bottom - 5) +
                            "l:" + std::to_string(work.right - halfWidth - 5) +
                            "r:" + std::to_string(work.right - 5));
    profile.WriteString(ui::kSettingsSection, ui::kWindowDpiValue, std::to_string(dpi / 2));
    ui::MainDialog grown(profile);
    ASSERT_TRUE(grown.Create());
    GetWindowRect(grown.Window(), &placed);
    // The right edge is pulled back to the work area.
    EXPECT_EQ(placed.right, work.right);
    EXPECT_EQ(placed.right - placed.left, 2 * halfWidth);
    // The height is always the window's own.
    EXPECT_EQ(placed.bottom - placed.top, start.cy);
    // The bottom stays inside the work area but is moved no further up than the doubled height.
    EXPECT_LE(placed.bottom, work.bottom);
    EXPECT_GT(placed.bottom, work.bottom - 2 * halfHeight);
    grown.Destroy();
}

// The system's app mode, set for a test and put back after it.
class AppMode {
public:
    AppMode() {
        DWORD size = sizeof saved_;
        // Remembers the current value; had_ stays false when there is none.
        had_ = RegGetValueW(HKEY_CURRENT_USER, kKey, kValue, RRF_RT_REG_DWORD, nullptr, &saved_,
                            &size) == ERROR_SUCCESS;
    }
    ~AppMode() {
        if (had_) {
            // Puts back the saved value, or removes the value if none was there.
            Set(saved_ != 0);
        } else {
            RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, kValue);
        }
    }
    void Set(bool light) {
        // 1 means light and 0 dark, as the value's name reads.
        const DWORD value = light ? 1 : 0;
        RegSetKeyValueW(HKEY_CURRENT_USER, kKey, kValue, REG_DWORD, &value, sizeof value);
    }
    // The system's broadcast of the change, as the window gets it.
    static void Tell(HWND window) {
        // The string the system broadcasts with a change of the colour set.
        SendMessageW(window, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
    }

private:
    static constexpr const wchar_t* kKey =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
    static constexpr const wchar_t* kValue = L"AppsUseLightTheme";
    DWORD saved_ = 1;
    bool had_ = false;
};

// The colour of the window's own background at a point no control covers.
COLORREF BackgroundAt(HWND window, int x, int y) {
    // Erases and paints synchronously before reading, otherwise the pixel could be stale.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    HDC dc = GetDC(window);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return colour;
}

// The text and background colours the window gives a control.
std::pair<COLORREF, COLORREF> ColoursOf(HWND window, HWND control, UINT message) {
    HDC dc = CreateCompatibleDC(nullptr);
    // Unusual seed colours make a handler that leaves the DC alone show up as those colours.
    SetTextColor(dc, RGB(1, 2, 3));
    SetBkColor(dc, RGB(4, 5, 6));
    // The WM_CTLCOLOR* handler sets its colours on the DC; the brush it returns is not checked.
    SendMessageW(window, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
    const std::pair<COLORREF, COLORREF> colours{GetTextColor(dc), GetBkColor(dc)};
    DeleteDC(dc);
    return colours;
}

TEST_F(WindowScaleTest, TheMainWindowFollowsTheAppModeLiveAndLightComesBackAsItWas) {
    AppMode mode;
    mode.Set(true);
    ui::MainDialog dialog(profile);
    ASSERT_TRUE(dialog.Create());
    ShowWindow(dialog.Window(), SW_SHOWNOACTIVATE);
    HWND window = dialog.Window();
    HWND box = dialog.Item(IDC_RESULT_MD5);
    const COLORREF lightBackground = BackgroundAt(window, 2, 2);
    const auto lightBox = ColoursOf(window, box, WM_CTLCOLORSTATIC);
    EXPECT_EQ(lightBackground, GetSysColor(COLOR_BTNFACE));

    // Switch to dark, then deliver the broadcast as the system would.
    mode.Set(false);
    AppMode::Tell(window);
    const ui::Palette dark = ui::PaletteOf(ui::ColourScheme::Dark);
    EXPECT_EQ(dialog.Colours().Scheme(), ui::ColourScheme::Dark);
    EXPECT_EQ(BackgroundAt(window, 2, 2), dark.window);
    EXPECT_EQ(ColoursOf(window, box, WM_CTLCOLORSTATIC),
              std::make_pair(dark.fieldText, dark.field));
    EXPECT_EQ(ColoursOf(window, dialog.Item(IDC_DATA), WM_CTLCOLOREDIT),
              std::make_pair(dark.fieldText, dark.field));
    // A digest the clipboard holds is marked in the dark's green, with
    // white digits.
    ui_test::SetClipboardText(L"");
    SendMessageW(dialog.Item(IDC_DATA_FORMAT), CB_SETCURSEL, 1, 0);
    // CBN_SELENDOK makes the dialog take the new choice, index 1, as when the user picks it.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_DATA_FORMAT, CBN_SELENDOK),
                 reinterpret_cast<LPARAM>(dialog.Item(IDC_DATA_FORMAT)));
    ui::SetWindowString(dialog.Item(IDC_DATA), "abc");
    // The calculation must be done when the command returns, since the box is checked right after.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ASSERT_EQ(ui::WindowText(box), "900150983cd24fb0d6963f7d28e17f72");
    ui_test::SetClipboardText(L"900150983cd24fb0d6963f7d28e17f72");
    // The clipboard change is noticed through messages, so they are pumped for up to 3000 ms.
    ui_test::PumpMessagesUntil([&] { return dialog.ResultMatchesClipboard(0); }, 3000);
    ASSERT_TRUE(dialog.ResultMatchesClipboard(0));
    EXPECT_EQ(ui_test::BackgroundOf(box), dark.match);
    EXPECT_EQ(ColoursOf(window, box, WM_CTLCOLORSTATIC).first, dark.markText);

    // Back to light: the window's colours return, and the match stays marked in the light's
    // colour.
    mode.Set(true);
    AppMode::Tell(window);
    EXPECT_EQ(dialog.Colours().Scheme(), ui::ColourScheme::Light);
    EXPECT_EQ(BackgroundAt(window, 2, 2), lightBackground);
    EXPECT_EQ(ui_test::BackgroundOf(box), ui::MainDialog::kMatchColour);
    // With the data emptied, the box's colours must equal those measured before the dark.
    ui::SetWindowString(dialog.Item(IDC_DATA), "");
    EXPECT_EQ(ColoursOf(window, box, WM_CTLCOLORSTATIC), lightBox);
    // Leaves the clipboard empty for later tests.
    ui_test::SetClipboardText(L"");
}

TEST_F(WindowScaleTest, AWindowOpenedInTheDarkIsDarkFromTheStart) {
    AppMode mode;
    // Dark is set before any window exists, so each window must open dark without a broadcast.
    mode.Set(false);
    const ui::Palette dark = ui::PaletteOf(ui::ColourScheme::Dark);
    for (const WindowCase& c : Windows()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ui::Dialog> dialog = c.open(profile);
        ASSERT_TRUE(dialog->Create());
        EXPECT_EQ(dialog->Colours().Scheme(), ui::ColourScheme::Dark);
        // WM_CTLCOLORDLG sent for the window's own handle gives the dialog's background colour.
        EXPECT_EQ(ColoursOf(dialog->Window(), dialog->Window(), WM_CTLCOLORDLG).second,
                  dark.window);
        dialog->Destroy();
    }
}

}  // namespace
