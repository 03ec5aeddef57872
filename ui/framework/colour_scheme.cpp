/*
 * Works out the system's colour scheme and gives each scheme a palette. WindowColours carries one
 * window's scheme into its title bar, its direct child controls' visual styles and its
 * WM_CTLCOLOR* answers. Apply replaces the palette and drops the brushes cached for the old one.
 * ControlColour then hands out cached solid brushes of the new palette. The dwmapi and uxtheme
 * functions are looked up once at run time, and the steps that need them are skipped where they
 * are missing.
 */
#include "colour_scheme.h"

#include <commctrl.h>

#include <cwchar>

namespace ui {

namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE: 20 since Windows 10 20H1, 19 before.
constexpr DWORD kDarkTitleBar = 20;
constexpr DWORD kDarkTitleBarBefore20H1 = 19;

using DwmSetWindowAttributeFunction = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
using SetWindowThemeFunction = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);

// A function of a system library loaded on first use; null where this
// Windows has none.
template <typename Function>
Function LibraryFunction(const wchar_t* library, const char* name) {
    // The module is never freed, so the function pointer stays valid in the static caches below.
    HMODULE module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr) module = LoadLibraryW(library);  // Windows 7 without KB2533623
    if (module == nullptr) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

void SetDarkTitleBar(HWND window, bool dark) {
    // A function-local static: the lookup happens once per process.
    static const auto setAttribute =
        LibraryFunction<DwmSetWindowAttributeFunction>(L"dwmapi.dll", "DwmSetWindowAttribute");
    if (setAttribute == nullptr) return;
    const BOOL value = dark ? TRUE : FALSE;
    // The newer attribute number is tried first; the older one only when that call fails.
    if (FAILED(setAttribute(window, kDarkTitleBar, &value, sizeof value))) {
        setAttribute(window, kDarkTitleBarBefore20H1, &value, sizeof value);
    }
}

void SetTheme(HWND control, const wchar_t* application) {
    static const auto setTheme =
        LibraryFunction<SetWindowThemeFunction>(L"uxtheme.dll", "SetWindowTheme");
    if (setTheme != nullptr) setTheme(control, application, nullptr);
}

bool ClassIs(HWND window, const wchar_t* name) {
    // A longer class name is cut to 31 units and then matches none of the names compared here.
    wchar_t className[32] = {};
    GetClassNameW(window, className, 32);
    return _wcsicmp(className, name) == 0;
}

bool HasBorder(HWND control) {
    return (GetWindowLongPtrW(control, GWL_STYLE) & WS_BORDER) != 0 ||
           (GetWindowLongPtrW(control, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
}

bool IsCheckOrRadio(HWND button) {
    // BS_TYPEMASK isolates the button type. Group boxes join check and radio boxes here, so their
    // labels also lose the visual style in the dark.
    const LONG_PTR type = GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
           type == BS_AUTO3STATE || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON ||
           type == BS_GROUPBOX;
}

// The system's dark styles for a control; null restores its own. Check
// boxes lose their visual style in the dark, since a styled one draws its
// label in black whatever colour it is given.
void StyleControl(HWND control, bool dark, const Palette& colours) {
    if (ClassIs(control, WC_BUTTONW)) {
        if (IsCheckOrRadio(control)) {
            // An empty theme name turns visual styles off for the control.
            SetTheme(control, dark ? L"" : nullptr);
        } else {
            SetTheme(control, dark ? L"DarkMode_Explorer" : nullptr);
        }
    } else if (ClassIs(control, WC_COMBOBOXW) || ClassIs(control, WC_EDITW)) {
        SetTheme(control, dark ? L"DarkMode_CFD" : nullptr);
    } else if (ClassIs(control, WC_LISTVIEWW)) {
        SetTheme(control, dark ? L"DarkMode_Explorer" : nullptr);
        // The header is a window of its own and needs its own theme.
        HWND header = reinterpret_cast<HWND>(SendMessageW(control, LVM_GETHEADER, 0, 0));
        if (header != nullptr) SetTheme(header, dark ? L"DarkMode_ItemsView" : nullptr);
        // In light the system colours are set back, undoing an earlier dark pass.
        const COLORREF back = dark ? colours.field : GetSysColor(COLOR_WINDOW);
        const COLORREF text = dark ? colours.fieldText : GetSysColor(COLOR_WINDOWTEXT);
        SendMessageW(control, LVM_SETBKCOLOR, 0, LPARAM(back));
        SendMessageW(control, LVM_SETTEXTBKCOLOR, 0, LPARAM(back));
        SendMessageW(control, LVM_SETTEXTCOLOR, 0, LPARAM(text));
    } else if (ClassIs(control, WC_LISTBOXW) || ClassIs(control, WC_SCROLLBARW)) {
        SetTheme(control, dark ? L"DarkMode_Explorer" : nullptr);
    }
}

}  // namespace

// High contrast is checked first, so it wins over a dark app setting.
ColourScheme SystemColourScheme() {
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    if (SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
        (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0) {
        return ColourScheme::HighContrast;
    }
    // Starts at 1, so a missing value or a failed read means light.
    DWORD light = 1;
    DWORD size = sizeof light;
    if (RegGetValueW(
            HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
            L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size) == ERROR_SUCCESS &&
        light == 0) {
        return ColourScheme::Dark;
    }
    return ColourScheme::Light;
}

bool MayChangeColourScheme(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SYSCOLORCHANGE || message == WM_THEMECHANGED) return true;
    if (message != WM_SETTINGCHANGE) return false;
    if (wParam == SPI_SETHIGHCONTRAST) return true;
    const auto* area = reinterpret_cast<const wchar_t*>(lParam);
    // lParam names the changed area. It is "ImmersiveColorSet" when the app mode is switched, and
    // may be null.
    return area != nullptr && std::wcscmp(area, L"ImmersiveColorSet") == 0;
}

Palette PaletteOf(ColourScheme scheme) {
    if (scheme == ColourScheme::Dark) {
        // Fixed colours, in the order of Palette's fields: window, text, field, fieldText,
        // greyText, link, match, mismatch, markText.
        return Palette{RGB(32, 32, 32),    RGB(240, 240, 240), RGB(45, 45, 45),
                       RGB(240, 240, 240), RGB(150, 150, 150), RGB(110, 180, 255),
                       RGB(22, 88, 40),    RGB(128, 32, 36),   RGB(255, 255, 255)};
    }
    // The system colours are read on each call, so a WM_SYSCOLORCHANGE is reflected by the next
    // Apply.
    Palette palette{GetSysColor(COLOR_BTNFACE),
                    GetSysColor(COLOR_BTNTEXT),
                    GetSysColor(COLOR_WINDOW),
                    GetSysColor(COLOR_WINDOWTEXT),
                    GetSysColor(COLOR_GRAYTEXT),
                    GetSysColor(COLOR_HOTLIGHT),
                    RGB(192, 240, 192),
                    RGB(255, 200, 200),
                    RGB(0, 0, 0)};
    if (scheme == ColourScheme::HighContrast) {
        // No colours of the program's own: a judged box keeps the system's.
        palette.match = palette.mismatch = GetSysColor(COLOR_BTNFACE);
        palette.markText = GetSysColor(COLOR_WINDOWTEXT);
    }
    return palette;
}

WindowColours::~WindowColours() { ReleaseBrushes(); }

void WindowColours::Apply(HWND window, ColourScheme scheme) {
    // Taken before everDark_ is updated. Light to dark to light still restores the controls:
    // wasDark is true on the second light pass, so the theme names go back to null.
    const bool wasDark = everDark_;
    scheme_ = scheme;
    palette_ = PaletteOf(scheme);
    // The cached brushes belong to the old palette.
    ReleaseBrushes();
    everDark_ = everDark_ || Dark();
    // A window that was never dark keeps everything as the system made it.
    if (!wasDark && !Dark()) return;
    SetDarkTitleBar(window, Dark());
    // Only direct children are walked. Windows nested inside them are not styled.
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        StyleControl(child, Dark(), palette_);
    }
    // RDW_FRAME repaints the title bar too, and RDW_ALLCHILDREN each control.
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void WindowColours::ApplyToControl(HWND control) {
    // The same rule as Apply: while never dark, the control is left as the system made it.
    if (everDark_) StyleControl(control, Dark(), palette_);
}

INT_PTR WindowColours::ControlColour(UINT message, HDC dc, HWND control) {
    if (!Dark()) return 0;
    COLORREF back = palette_.window;
    COLORREF text = palette_.text;
    switch (message) {
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            back = palette_.field;
            text = palette_.fieldText;
            break;
        case WM_CTLCOLORSTATIC:
            // Read-only edit boxes ask as statics; they stay fields unless
            // they have no border (a text shown as a line of the dialog).
            if (ClassIs(control, WC_EDITW) && HasBorder(control)) {
                back = palette_.field;
                text = IsWindowEnabled(control) ? palette_.fieldText : palette_.greyText;
            } else if (!IsWindowEnabled(control)) {
                text = palette_.greyText;
            }
            break;
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORSCROLLBAR:
            break;
        default:
            return 0;
    }
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    // A dialog procedure answers WM_CTLCOLOR* by returning the brush, and the brush stays owned by
    // the cache.
    return reinterpret_cast<INT_PTR>(Brush(back));
}

HBRUSH WindowColours::Brush(COLORREF colour) {
    // A linear search of at most six entries.
    for (int k = 0; k < brushCount_; ++k) {
        if (brushes_[k].colour == colour) return brushes_[k].brush;
    }
    HBRUSH brush = CreateSolidBrush(colour);
    // The stock brush is neither cached nor deleted.
    if (brush == nullptr) return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    // Full at six entries; the oldest is at index 0.
    if (brushCount_ == int(sizeof brushes_ / sizeof brushes_[0])) {
        // Full: the oldest goes (no control still holds it past a repaint).
        DeleteObject(brushes_[0].brush);
        for (int k = 1; k < brushCount_; ++k) brushes_[k - 1] = brushes_[k];
        --brushCount_;
    }
    brushes_[brushCount_++] = CachedBrush{colour, brush};
    return brush;
}

void WindowColours::ReleaseBrushes() {
    for (int k = 0; k < brushCount_; ++k) DeleteObject(brushes_[k].brush);
    // Every cached brush is deleted, and Brush refills the cache on demand.
    brushCount_ = 0;
}

}  // namespace ui
