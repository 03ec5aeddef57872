// The About box on a real window: its texts, fonts and colours, the banner
// and logo, the links, and how the main window's system menu opens it.
#include <gtest/gtest.h>

#include "ui/framework/win32.h"

#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "link_test_support.h"
#include "ui/about/about_dialog.h"
#include "ui/framework/dialog.h"
#include "ui/main_window/main_dialog.h"
#include "ui/framework/profile.h"
#include "ui/resources/resource.h"
#include "ui_test_support.h"

namespace {

// Each test gets a freshly created About box, destroyed afterwards. webPages is declared before
// about, so it is constructed first and outlives the box, recording any page the box opens.
class AboutDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(about.Create()); }
    void TearDown() override { about.Destroy(); }

    HWND Window() const { return about.Window(); }
    HWND Item(int id) const { return about.Item(id); }
    std::string Text(int id) const { return ui::WindowText(Item(id)); }
    // Reads the LOGFONT of the font the control draws with; if the control has no font, GetObjectA
    // fails and the zeroed struct is returned.
    LOGFONTA FontOf(int id) const {
        LOGFONTA font{};
        GetObjectA(reinterpret_cast<HFONT>(SendMessageA(Item(id), WM_GETFONT, 0, 0)), sizeof font,
                   &font);
        return font;
    }

    ui_test::RecordedWebPages webPages;
    ui::AboutDialog about;
};

TEST_F(AboutDialogTest, NamesTheProgramItsMakerAndFullVersion) {
    EXPECT_EQ(ui::WindowText(Window()), "About Quandrel");
    EXPECT_EQ(Text(IDC_ABOUT_NAME), "Ferrowby Quandrel");
    EXPECT_EQ(Text(IDC_ABOUT_VERSION), "Version 2.02.00337");
    EXPECT_EQ(Text(IDC_ABOUT_LIBRARY), "Ferrowby Tallisk Library");
    // The address shown is the web site's host.
    const std::string shown = Text(IDC_ABOUT_WEB_ADDRESS);
    EXPECT_FALSE(shown.empty());
    // The shown text must sit between "//" and "/" in the full address, so it matches exactly the
    // host part and not a prefix or a path.
    EXPECT_NE(std::string(QUANDREL_WEB_ADDRESS).find("//" + shown + "/"), std::string::npos)
        << shown;
    for (int id : {IDC_ABOUT_RIGHTS_FIRST, IDC_ABOUT_RIGHTS_SECOND, IDC_ABOUT_LICENCE}) {
        EXPECT_FALSE(Text(id).empty()) << id;
    }
    // The name line takes '&' literally.
    EXPECT_NE(GetWindowLongPtrA(Item(IDC_ABOUT_NAME), GWL_STYLE) & SS_NOPREFIX, 0);
}

TEST_F(AboutDialogTest, NameVersionAndLicenceAreBoldTheLinksUnderlined) {
    HFONT dialogFont = reinterpret_cast<HFONT>(SendMessageA(Window(), WM_GETFONT, 0, 0));
    LOGFONTA base{};
    ASSERT_NE(GetObjectA(dialogFont, sizeof base, &base), 0);
    struct Case {
        int id;
        LONG weight;
        bool underlined;
    };
    // Weights are fixed for all but the rights line, which must keep whatever weight the dialog's
    // own font has. All share the dialog font's face and height, so only weight and underline may
    // differ.
    const Case cases[] = {
        {IDC_ABOUT_NAME, FW_BOLD, false},       {IDC_ABOUT_VERSION, FW_BOLD, false},
        {IDC_ABOUT_LICENCE, FW_BOLD, false},    {IDC_ABOUT_WEB_ADDRESS, FW_NORMAL, true},
        {IDC_ABOUT_LIBRARY, FW_NORMAL, true},   {IDC_ABOUT_RIGHTS_FIRST, base.lfWeight, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const LOGFONTA font = FontOf(c.id);
        EXPECT_EQ(font.lfWeight, c.weight);
        EXPECT_EQ(font.lfUnderline != 0, c.underlined);
        EXPECT_STREQ(font.lfFaceName, base.lfFaceName);
        EXPECT_EQ(font.lfHeight, base.lfHeight);
    }
}

TEST_F(AboutDialogTest, LinksAreBlueAndTheLicenceGreyWhenWindowTextIsBlack) {
    // The expected colours hold only for black window text; with any other scheme the box keeps
    // that scheme's colours, which the next test checks.
    if (GetSysColor(COLOR_WINDOWTEXT) != RGB(0, 0, 0)) GTEST_SKIP() << "window text is not black";
    struct Case {
        int id;
        COLORREF colour;
    };
    const Case cases[] = {
        {IDC_ABOUT_WEB_ADDRESS, RGB(0, 0, 255)}, {IDC_ABOUT_LIBRARY, RGB(0, 0, 255)},
        {IDC_ABOUT_LICENCE, RGB(100, 100, 100)}, {IDC_ABOUT_NAME, RGB(0, 0, 0)},
        {IDC_ABOUT_RIGHTS_SECOND, RGB(0, 0, 0)},
    };
    HDC dc = CreateCompatibleDC(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A sentinel colour, so a handler that sets no text colour fails the check instead of
        // passing on a leftover value.
        SetTextColor(dc, RGB(1, 2, 3));
        SetBkMode(dc, OPAQUE);
        // The reply to WM_CTLCOLORSTATIC is the brush for the control's background; non-zero means
        // the dialog handled the message.
        const LRESULT brush = SendMessageA(Window(), WM_CTLCOLORSTATIC,
                                           reinterpret_cast<WPARAM>(dc),
                                           reinterpret_cast<LPARAM>(Item(c.id)));
        EXPECT_NE(brush, 0);
        EXPECT_EQ(GetTextColor(dc), c.colour);
        EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    }
    DeleteDC(dc);
}

// Sets one system colour for its lifetime.
class SystemColour {
public:
    // The current colour is saved before the change and restored by the destructor. SetSysColors
    // changes the colour for every window in the session, so the restore runs even when an
    // expectation fails.
    SystemColour(int element, COLORREF colour) : element_(element), saved_(GetSysColor(element)) {
        SetSysColors(1, &element_, &colour);
    }
    ~SystemColour() { SetSysColors(1, &element_, &saved_); }

private:
    int element_;
    COLORREF saved_;
};

TEST_F(AboutDialogTest, ASchemeWithItsOwnWindowTextKeepsItsColours) {
    const SystemColour navyText(COLOR_WINDOWTEXT, RGB(0, 0, 128));
    // Confirms that the change took hold before the test relies on it.
    ASSERT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 128));
    HDC dc = CreateCompatibleDC(nullptr);
    for (int id : {IDC_ABOUT_WEB_ADDRESS, IDC_ABOUT_LIBRARY, IDC_ABOUT_LICENCE}) {
        SCOPED_TRACE(id);
        SetTextColor(dc, RGB(1, 2, 3));
        SendMessageA(Window(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(Item(id)));
        // Neither the link blue nor the licence grey may override a scheme with navy window text.
        EXPECT_NE(GetTextColor(dc), RGB(0, 0, 255));
        EXPECT_NE(GetTextColor(dc), RGB(100, 100, 100));
    }
    DeleteDC(dc);
}

TEST_F(AboutDialogTest, TheBannerSpansTheWindowWithTheLogoInItsMiddle) {
    RECT window;
    GetWindowRect(Window(), &window);
    // Mapped into client coordinates, the window's left edge becomes negative by the frame width,
    // so a banner starting there runs under the frame too.
    MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&window), 2);
    RECT client;
    GetClientRect(Window(), &client);
    const RECT banner = ui::ControlRect(Window(), IDC_ABOUT_BANNER);
    EXPECT_EQ(banner.left, window.left);
    EXPECT_EQ(banner.right, window.right);
    EXPECT_LE(banner.left, client.left);
    EXPECT_GE(banner.right, client.right);
    EXPECT_EQ(banner.top, 0);

    const RECT logo = ui::ControlRect(Window(), IDC_ABOUT_LOGO);
    EXPECT_EQ(logo.right - logo.left, 130) << "the logo keeps its bitmap's width";
    // Centred on the whole window. If window.left is -3 and window.right is 403, the middle is
    // 200, so a 130-wide logo starts at 135.
    EXPECT_EQ(logo.left, (window.left + window.right) / 2 - (logo.right - logo.left) / 2);
    EXPECT_EQ(logo.top, 0);
    // Both keep their bitmaps' height, so their rules line up.
    EXPECT_EQ(logo.bottom - logo.top, 72);
    EXPECT_EQ(banner.bottom - banner.top, 72);
    // The frame is as wide on both sides, so the logo sits in the middle of
    // what shows.
    EXPECT_LE(std::abs((logo.left + logo.right) - (client.left + client.right)), 1);
}

TEST_F(AboutDialogTest, BannerAndLogoShowInTheBoxColours) {
    const std::map<COLORREF, COLORREF> colours = {
        {RGB(0, 0, 0), RGB(0, 9, 26)},
        {RGB(192, 192, 192), RGB(192, 192, 192)},
        {RGB(0, 128, 128), RGB(128, 128, 128)},
    };
    // Both pictures are checked against the same colour pairs, each together with its own bitmap
    // resource.
    for (auto [picture, bitmap] : {std::pair{IDC_ABOUT_BANNER, IDB_ABOUT_BANNER},
                                   std::pair{IDC_ABOUT_LOGO, IDB_ABOUT_LOGO}}) {
        SCOPED_TRACE(picture);
        ui_test::ExpectMappedBitmap(
            reinterpret_cast<HBITMAP>(SendMessageA(Item(picture), STM_GETIMAGE, IMAGE_BITMAP, 0)),
            bitmap, colours);
    }
}

TEST_F(AboutDialogTest, TheBannerTheAddressAndTheLibraryAreLinks) {
    const RECT banner = ui::ControlRect(Window(), IDC_ABOUT_BANNER);
    const RECT logo = ui::ControlRect(Window(), IDC_ABOUT_LOGO);
    struct Case {
        const char* name;
        LPARAM point;
        std::vector<std::string> opened;
    };
    const std::vector<std::string> home{ui_test::HomePage()};
    // Points in the banner, the logo and the two link lines must show the hand and open a page.
    // The name and licence lines, the picture and the first row below the banner must do neither.
    // RECT bottoms are exclusive, so y = banner.bottom lies just outside the banner. The first
    // point is half-way between the banner's left edge and the logo, plus 1.
    const Case cases[] = {
        {"banner left of the logo", MAKELPARAM((banner.left + logo.left) / 2 + 1, 10), home},
        {"logo", ui_test::CentreOf(Window(), IDC_ABOUT_LOGO), home},
        {"web address", ui_test::CentreOf(Window(), IDC_ABOUT_WEB_ADDRESS), home},
        {"library", ui_test::CentreOf(Window(), IDC_ABOUT_LIBRARY), {ui_test::LibraryPage()}},
        {"name line", ui_test::CentreOf(Window(), IDC_ABOUT_NAME), {}},
        {"licence line", ui_test::CentreOf(Window(), IDC_ABOUT_LICENCE), {}},
        {"picture", ui_test::CentreOf(Window(), IDC_ABOUT_PICTURE), {}},
        {"just below the banner", MAKELPARAM(20, banner.bottom), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared each round, so every case sees only what its own click opened.
        webPages.opened.clear();
        EXPECT_EQ(ui_test::HandShowsAt(Window(), c.point), !c.opened.empty());
        // Press and release are sent straight to the dialog, with the point in its client
        // coordinates.
        SendMessageA(Window(), WM_LBUTTONDOWN, MK_LBUTTON, c.point);
        SendMessageA(Window(), WM_LBUTTONUP, 0, c.point);
        EXPECT_EQ(webPages.opened, c.opened);
        EXPECT_TRUE(IsWindow(Window())) << "opening a page keeps the box open";
    }
}

// What a timer saw of the About box that the system menu opened, before it
// pressed OK.
struct AboutBoxSeen {
    HWND owner = nullptr;
    HWND box = nullptr;
    bool ownerEnabled = true;
    bool visible = false;
    RECT boxRect{};
    std::string version;
};
// A global because the timer callback gets no user data. The test points it at a local record only
// while the modal box runs and resets it afterwards.
AboutBoxSeen* aboutBoxSeen = nullptr;

// Runs from the modal loop that the system menu command starts, and returns at once until the box
// exists. Once the box is found, the timer is killed first so it cannot fire again while the box
// closes. The state is recorded, and OK is posted so the modal loop ends.
void CALLBACK LookAtAboutBox(HWND, UINT, UINT_PTR timer, DWORD) {
    // "#32770" is the standard dialog window class; the title picks out this box.
    HWND box = FindWindowA("#32770", "About Quandrel");
    if (box == nullptr) return;
    KillTimer(nullptr, timer);
    AboutBoxSeen& seen = *aboutBoxSeen;
    seen.box = box;
    seen.visible = IsWindowVisible(box) != FALSE;
    seen.owner = GetWindow(box, GW_OWNER);
    seen.ownerEnabled = IsWindowEnabled(seen.owner) != FALSE;
    GetWindowRect(box, &seen.boxRect);
    seen.version = ui::WindowText(GetDlgItem(box, IDC_ABOUT_VERSION));
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}

TEST(AboutBoxFromTheSystemMenu, OpensModalCentredOverTheMainWindow) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    ui_test::RecordedMessages messages;
    ui::Profile profile;
    profile.SetLocation("QuandrelTests", "AboutBox");
    ui::MainDialog dialog(profile);
    ASSERT_TRUE(dialog.Create());
    // Away from the screen's edges, so the box need not be moved onto it.
    SetWindowPos(dialog.Window(), nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT main;
    GetWindowRect(dialog.Window(), &main);

    AboutBoxSeen seen;
    aboutBoxSeen = &seen;
    // A timer with no window is delivered through this thread's queue, so the About box's modal
    // loop dispatches it.
    SetTimer(nullptr, 0, 20, LookAtAboutBox);
    // Returns only after the box has closed, which is why the timer recorded what it saw
    // beforehand.
    SendMessageA(dialog.Window(), WM_SYSCOMMAND, IDM_ABOUT, 0);
    aboutBoxSeen = nullptr;

    ASSERT_NE(seen.box, nullptr) << "no About box";
    EXPECT_TRUE(seen.visible);
    EXPECT_EQ(seen.owner, dialog.Window());
    EXPECT_FALSE(seen.ownerEnabled) << "the main window takes no input meanwhile";
    EXPECT_EQ(seen.version, "Version 2.02.00337");
    // Sums of opposite edges are compared instead of halved centres; a half-pixel difference in
    // centres shows up as at most 1 in the sums.
    EXPECT_LE(std::abs((seen.boxRect.left + seen.boxRect.right) - (main.left + main.right)), 1);
    EXPECT_LE(std::abs((seen.boxRect.top + seen.boxRect.bottom) - (main.top + main.bottom)), 1);
    // Closed and gone; the main window works again.
    EXPECT_FALSE(IsWindow(seen.box));
    EXPECT_TRUE(IsWindowEnabled(dialog.Window()));
    EXPECT_TRUE(messages.shown.empty());
    dialog.Destroy();
}

}  // namespace

namespace {

// The box as its message loop sees keys.
class KeyedAbout : public ui::AboutDialog {
public:
    using ui::AboutDialog::PreTranslateMessage;
};

TEST(AboutDialogKeysTest, AltWAndAltLOpenTheLinksFromTheKeyboard) {
    ui_test::RecordedWebPages webPages;
    KeyedAbout about;
    ASSERT_TRUE(about.Create());
    struct Case {
        WPARAM key;
        UINT message;
        bool consumed;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {'W', WM_SYSKEYDOWN, true, {ui_test::HomePage()}},
        {'L', WM_SYSKEYDOWN, true, {ui_test::LibraryPage()}},
        {'X', WM_SYSKEYDOWN, false, {}},
        {'W', WM_KEYDOWN, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << char(c.key) << " " << c.message);
        webPages.opened.clear();
        // The key is aimed at the OK button, as if focus rested there. Only a system key-down of W
        // or L is consumed: X with Alt, or a plain W key-down, passes on and opens nothing.
        MSG message{about.Item(IDOK), c.message, c.key, 0, 0, {0, 0}};
        EXPECT_EQ(about.PreTranslateMessage(message), c.consumed);
        EXPECT_EQ(webPages.opened, c.opened);
    }
    about.Destroy();
}

}  // namespace
