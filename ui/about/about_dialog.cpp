/*
 * Runs the About box. On init it frees handles left from an earlier window, centres itself over
 * its owner within the monitor's work area, loads banner, logo and picture bitmaps for the current
 * DPI, derives bold and underlined fonts from the dialog font and fills in the name and version.
 * The banner, the web address and the library label act as links: the mouse shows a hand over
 * them, and clicks or Alt+W/Alt+L open the maker's pages. The object owns the five bitmap and font
 * handles, which ReleaseBitmapsAndFonts frees.
 */
#include "about_dialog.h"

#include <string>

#include "ui/framework/dpi.h"
#include "ui/framework/message_box.h"
#include "ui/framework/product_pages.h"
#include "ui/framework/picture_link.h"
#include "ui/resources/resource.h"
#include "ui/rules/settings_values.h"

namespace ui {

namespace {

void SetFont(HWND dialog, int id, HFONT font) {
    SendDlgItemMessageA(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

// Setting the handle to null after deleting it lets ReleaseBitmapsAndFonts run from init, from a
// DPI change and from the destructor without deleting any handle twice.
template <typename Handle>
void DeleteAndForget(Handle& object) {
    if (object != nullptr) DeleteObject(object);
    object = nullptr;
}

}  // namespace

AboutDialog::AboutDialog() : Dialog(IDD_ABOUT) {}

AboutDialog::~AboutDialog() {
    // The controls go first: they use the fonts and show the bitmaps.
    Destroy();
    ReleaseBitmapsAndFonts();
}

INT_PTR AboutDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CTLCOLORSTATIC:
        // The returned brush becomes the dialog procedure's result; FALSE leaves the label to
        // default colouring.
        return ColourLabel(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_MOUSEMOVE:
        OnMouseMove(MousePoint(lParam));
        return FALSE;
    case WM_SIZE:
        // A new DPI gives the box a new size.
        PlaceBannerAndLogo();
        return FALSE;
    case WM_LBUTTONDOWN:
        OnLeftButtonDown(MousePoint(lParam));
        return FALSE;
    default:
        return Dialog::HandleMessage(message, wParam, lParam);
    }
}

bool AboutDialog::OnInitDialog() {
    Dialog::OnInitDialog();
    ReleaseBitmapsAndFonts();  // of an earlier window of this object
    CentreOverOwner();
    ShowBannerAndLogo();
    CreateFonts();
    SetNameAndVersion();
    return true;
}

// Centred over the window that owns the box, kept on that window's monitor.
void AboutDialog::CentreOverOwner() {
    HWND owner = GetWindow(Window(), GW_OWNER);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // With no owner, the dialog's own monitor is used; MONITOR_DEFAULTTONEAREST means a monitor is
    // always found.
    GetMonitorInfoA(MonitorFromWindow(owner != nullptr ? owner : Window(),
                                      MONITOR_DEFAULTTONEAREST),
                    &monitor);
    RECT over = monitor.rcWork;
    // A missing or minimised owner has no useful rectangle, so the box is centred on the work area
    // instead.
    if (owner != nullptr && !IsIconic(owner)) GetWindowRect(owner, &over);

    RECT box;
    GetWindowRect(Window(), &box);
    const LONG width = box.right - box.left;
    const LONG height = box.bottom - box.top;
    // Example: owner from 100 to 900 and box 400 wide gives left = 500 - 200 = 300.
    LONG left = (over.left + over.right) / 2 - width / 2;
    LONG top = (over.top + over.bottom) / 2 - height / 2;
    const RECT& work = monitor.rcWork;
    // Pushing the right and bottom edges in before the left and top means a box larger than the
    // work area lines up with its top-left corner. Example: work area 0 to 1000, width 1200, left
    // 200 becomes -200, then 0.
    if (left + width > work.right) left = work.right - width;
    if (left < work.left) left = work.left;
    if (top + height > work.bottom) top = work.bottom - height;
    if (top < work.top) top = work.top;
    SetWindowPos(Window(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Bitmap resources are chosen by DPI and the fonts follow the dialog font, so both are rebuilt;
// ShowBannerAndLogo also repositions them.
void AboutDialog::OnDpiChanged(UINT) {
    ReleaseBitmapsAndFonts();
    ShowBannerAndLogo();
    CreateFonts();
}

bool AboutDialog::PreTranslateMessage(MSG& message) {
    // Only Alt key presses aimed at the box or one of its controls are handled; returning false
    // lets every other message go on to normal processing. A letter key's wParam is its upper-case
    // character.
    if (message.message != WM_SYSKEYDOWN ||
        (message.hwnd != Window() && !IsChild(Window(), message.hwnd))) {
        return false;
    }
    if (message.wParam == 'W') {
        OpenMakerWebPage();
        return true;
    }
    if (message.wParam == 'L') {
        OpenMakerWebPage("tallisk");
        return true;
    }
    return false;
}

void AboutDialog::OnColoursChanged() {
    InvalidateRect(Window(), nullptr, TRUE);
}

// The pictures drawn for the window's DPI.
void AboutDialog::ShowBannerAndLogo() {
    // Black becomes a dark navy and teal a mid grey; silver stays.
    const COLORMAP colours[3] = {
        {RGB(0, 0, 0), RGB(0, 9, 26)},
        {RGB(192, 192, 192), RGB(192, 192, 192)},
        {RGB(0, 128, 128), RGB(128, 128, 128)},
    };
    // The returned handles are stored so ReleaseBitmapsAndFonts can free them; the count 3 matches
    // the colour table.
    logoBitmap = ShowMappedBitmap(Window(), IDC_ABOUT_LOGO,
                                  BitmapIdForDpi(IDB_ABOUT_LOGO, Dpi()), colours, 3);
    bannerBitmap = ShowMappedBitmap(Window(), IDC_ABOUT_BANNER,
                                    BitmapIdForDpi(IDB_ABOUT_BANNER, Dpi()), colours, 3);
    // The picture is not recoloured; if loading fails the handle stays null and no image is set.
    pictureBitmap = static_cast<HBITMAP>(
        LoadImageW(ResourceModule(), MAKEINTRESOURCEW(BitmapIdForDpi(IDB_ABOUT_PICTURE, Dpi())),
                   IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (pictureBitmap != nullptr) {
        SendDlgItemMessageW(Window(), IDC_ABOUT_PICTURE, STM_SETIMAGE, IMAGE_BITMAP,
                            reinterpret_cast<LPARAM>(pictureBitmap));
    }
    PlaceBannerAndLogo();
}

// The banner spans the whole window; the logo sits in its middle.
void AboutDialog::PlaceBannerAndLogo() {
    RECT window;
    GetWindowRect(Window(), &window);
    // Mapping the screen rectangle to client coordinates makes window.left minus the frame width,
    // so the banner also spans the frame. Example: frame 8 and window 500 wide give -8 to 492.
    MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&window), 2);
    // The banner keeps its top and height from the layout; only its left edge and width change.
    const RECT banner = ControlRect(Window(), IDC_ABOUT_BANNER);
    MoveWindow(Item(IDC_ABOUT_BANNER), window.left, banner.top, window.right - window.left,
               banner.bottom - banner.top, TRUE);
    const RECT logo = ControlRect(Window(), IDC_ABOUT_LOGO);
    // Continuing the example, a logo 120 wide gets left = 242 - 60 = 182.
    const LONG centre = (window.left + window.right) / 2;
    const LONG width = logo.right - logo.left;
    MoveWindow(Item(IDC_ABOUT_LOGO), centre - width / 2, logo.top, width, logo.bottom - logo.top,
               TRUE);
}

void AboutDialog::CreateFonts() {
    HFONT dialogFont = DialogFont();
    LOGFONTA description{};
    // Without a dialog font, or if its LOGFONT can't be read, no fonts are made and the labels
    // keep the dialog font.
    if (dialogFont == nullptr || GetObjectA(dialogFont, sizeof description, &description) == 0) {
        return;
    }
    description.lfWeight = FW_BOLD;
    boldFont = CreateFontIndirectA(&description);
    if (boldFont != nullptr) {
        for (int id : {IDC_ABOUT_NAME, IDC_ABOUT_VERSION, IDC_ABOUT_LICENCE}) {
            SetFont(Window(), id, boldFont);
        }
    }
    // The same description is reused, so the underlined font keeps the dialog font's face and
    // size.
    description.lfWeight = FW_NORMAL;
    description.lfUnderline = TRUE;
    underlinedFont = CreateFontIndirectA(&description);
    if (underlinedFont != nullptr) {
        for (int id : {IDC_ABOUT_WEB_ADDRESS, IDC_ABOUT_LIBRARY}) {
            SetFont(Window(), id, underlinedFont);
        }
    }
}

void AboutDialog::SetNameAndVersion() {
    std::string name = QUANDREL_MAKER_NAME;
    TrimTrailingWhiteSpace(name);
    // The space is added only after a non-blank maker name, so a blank maker leaves just the
    // product name.
    if (!name.empty()) name += ' ';
    name += QUANDREL_PRODUCT_NAME;
    TrimTrailingWhiteSpace(name);
    SetDlgItemTextA(Window(), IDC_ABOUT_NAME, name.c_str());

    // With true, the version text includes the build number.
    std::string version = "Version " + ProductVersionText(true);
    TrimTrailingWhiteSpace(version);
    SetDlgItemTextA(Window(), IDC_ABOUT_VERSION, version.c_str());
}

// The links in blue and the licence line in grey, unless the colour scheme
// has window text of its own, whose colours then stay; in the dark the
// links in a light blue.
INT_PTR AboutDialog::ColourLabel(HDC dc, HWND label) {
    // In the dark scheme the brush comes from ControlColour, and only the link and licence text
    // colours are replaced.
    if (Colours().Dark()) {
        const INT_PTR brush = ControlColour(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                            reinterpret_cast<LPARAM>(label));
        const int id = GetDlgCtrlID(label);
        if (id == IDC_ABOUT_WEB_ADDRESS || id == IDC_ABOUT_LIBRARY) {
            SetTextColor(dc, Colours().Colours().link);
        } else if (id == IDC_ABOUT_LICENCE) {
            SetTextColor(dc, Colours().Colours().greyText);
        }
        return brush;
    }
    const COLORREF windowText = GetSysColor(COLOR_WINDOWTEXT);
    if (windowText != RGB(0, 0, 0)) return FALSE;
    const INT_PTR brush = INT_PTR(DefWindowProcA(Window(), WM_CTLCOLORSTATIC,
                                                 reinterpret_cast<WPARAM>(dc),
                                                 reinterpret_cast<LPARAM>(label)));
    const int id = GetDlgCtrlID(label);
    // GetDlgCtrlID gives 0 when the window has no control id; such a label keeps the default
    // colours.
    if (id == 0) return brush;
    COLORREF colour = windowText;
    if (id == IDC_ABOUT_WEB_ADDRESS || id == IDC_ABOUT_LIBRARY) {
        colour = RGB(0, 0, 255);
    } else if (id == IDC_ABOUT_LICENCE) {
        colour = RGB(100, 100, 100);
    }
    // A transparent background lets the text sit directly on the brush.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    return brush;
}

// The cursor is changed only over a link; elsewhere it is left alone.
void AboutDialog::OnMouseMove(POINT point) {
    for (int id : {IDC_ABOUT_BANNER, IDC_ABOUT_WEB_ADDRESS, IDC_ABOUT_LIBRARY}) {
        if (ControlContains(Window(), id, point)) {
            ShowHandCursor();
            return;
        }
    }
}

void AboutDialog::OnLeftButtonDown(POINT point) {
    // The logo lies on the banner: a click on it opens the home page too.
    if (ControlContains(Window(), IDC_ABOUT_BANNER, point) ||
        ControlContains(Window(), IDC_ABOUT_WEB_ADDRESS, point)) {
        OpenMakerWebPage();
    } else if (ControlContains(Window(), IDC_ABOUT_LIBRARY, point)) {
        OpenMakerWebPage("tallisk");
    }
}

void AboutDialog::ReleaseBitmapsAndFonts() {
    DeleteAndForget(bannerBitmap);
    DeleteAndForget(logoBitmap);
    DeleteAndForget(pictureBitmap);
    DeleteAndForget(boldFont);
    DeleteAndForget(underlinedFont);
}

}  // namespace ui
