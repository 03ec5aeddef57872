// The colours the windows follow: the system's light or dark mode for apps
// (switched live), or the system colours alone in high contrast. Light is
// the controls' own drawing, untouched; dark colours the dialog and its
// controls through WM_CTLCOLOR*, asks the system for dark title bars,
// buttons, lists and scroll bars where it has them, and draws the rest.
#ifndef QUANDREL_UI_COLOUR_SCHEME_H
#define QUANDREL_UI_COLOUR_SCHEME_H

#include "win32.h"

namespace ui {

enum class ColourScheme { Light, Dark, HighContrast };

// The scheme the system asks for now: high contrast when it is on, dark when
// apps are to use the dark mode (HKCU ...\Themes\Personalize,
// AppsUseLightTheme 0), light otherwise.
ColourScheme SystemColourScheme();
// Whether a WM_SETTINGCHANGE may have changed the scheme.
bool MayChangeColourScheme(UINT message, WPARAM wParam, LPARAM lParam);

// The colours of one scheme.
struct Palette {
    COLORREF window;  // the dialog's background
    COLORREF text;    // labels and check boxes
    COLORREF field;   // edit boxes and lists
    COLORREF fieldText;
    COLORREF greyText;  // disabled and secondary texts
    COLORREF link;
    COLORREF match;     // a result box that matches an expected digest
    COLORREF mismatch;  // one that does not
    COLORREF markText;  // the digits and the symbol on those two
};
// Light's entries are the system colours and the marks' light green and red.
Palette PaletteOf(ColourScheme scheme);

// One window's colours: the brushes of its scheme, and how its controls
// are set up for it. The dialog layer keeps one per dialog.
class WindowColours {
public:
    WindowColours() = default;
    ~WindowColours();
    WindowColours(const WindowColours&) = delete;
    WindowColours& operator=(const WindowColours&) = delete;

    ColourScheme Scheme() const { return scheme_; }
    const Palette& Colours() const { return palette_; }
    bool Dark() const { return scheme_ == ColourScheme::Dark; }

    // Takes `scheme` for `window` and its controls: the title bar, the
    // controls' visual styles and list colours; repaints. A window that has
    // never been dark is left as the system made it while light.
    void Apply(HWND window, ColourScheme scheme);
    // Sets up a control made after Apply (the same as Apply does for it).
    void ApplyToControl(HWND control);
    // The answer to a WM_CTLCOLOR* message in the dark scheme; 0 (the
    // system's colours) otherwise.
    INT_PTR ControlColour(UINT message, HDC dc, HWND control);
    // A solid brush of `colour`, kept until the scheme changes.
    HBRUSH Brush(COLORREF colour);

private:
    void ReleaseBrushes();

    ColourScheme scheme_ = ColourScheme::Light;
    Palette palette_ = PaletteOf(ColourScheme::Light);
    bool everDark_ = false;
    struct CachedBrush {
        COLORREF colour;
        HBRUSH brush;
    };
    CachedBrush brushes_[6]{};
    int brushCount_ = 0;
};

}  // namespace ui

#endif
