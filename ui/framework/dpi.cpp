/*
 * Gives the DPI of the system and of a window, and system metrics and window frame sizes at a
 * chosen DPI. It also stops the system from rescaling dialogs itself, and turns a DPI into a
 * bitmap resource id. Each function resolves its user32 entry point on first use into a
 * function-local static, and falls back to an older, DPI-unaware call (or skips the step) where
 * that entry point is missing. WindowDpi falls back to SystemDpi, and SystemMetricForDpi rescales
 * the system-DPI metric itself when it has to.
 */
#include "dpi.h"

#include "ui/rules/display_scale.h"

namespace ui {

namespace {

// Resolves a function of user32 by name, once; null where this Windows has
// none.
template <typename Function>
Function User32Function(const char* name) {
    // GetModuleHandleW takes the already loaded module without adding a reference, so nothing
    // needs freeing; a null module or a name this Windows lacks gives null, which leaves the
    // caller on its fallback.
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using GetDpiForSystemFunction = UINT(WINAPI*)();
using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using SetDialogDpiChangeBehaviorFunction = BOOL(WINAPI*)(HWND, int, int);
using SetDialogControlDpiChangeBehaviorFunction = BOOL(WINAPI*)(HWND, int, int);

// The flags of SetDialogDpiChangeBehavior and
// SetDialogControlDpiChangeBehavior (Windows 10 1703).
constexpr int kDialogDisableAll = 0x0001;
constexpr int kControlDisableFontUpdate = 0x0001;
constexpr int kControlDisableRelayout = 0x0002;

}  // namespace

UINT SystemDpi() {
    // Resolved on the first call only; the static keeps the pointer, null included, for every
    // later call.
    static const auto forSystem = User32Function<GetDpiForSystemFunction>("GetDpiForSystem");
    if (forSystem != nullptr) return forSystem();
    // Without GetDpiForSystem, the screen DC's vertical logical DPI stands in; a failed DC or a
    // zero answer gives kBaseDpi.
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    return dpi > 0 ? UINT(dpi) : kBaseDpi;
}

UINT WindowDpi(HWND window) {
    static const auto forWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    // A null window, or a zero answer such as for an invalid handle, falls back to the system DPI,
    // as on systems without GetDpiForWindow.
    if (forWindow != nullptr && window != nullptr) {
        const UINT dpi = forWindow(window);
        if (dpi != 0) return dpi;
    }
    return SystemDpi();
}

int SystemMetricForDpi(int index, UINT dpi) {
    static const auto forDpi =
        User32Function<GetSystemMetricsForDpiFunction>("GetSystemMetricsForDpi");
    if (forDpi != nullptr) return forDpi(index, dpi);
    // GetSystemMetrics answers at the system DPI, so its value is rescaled from the system DPI to
    // `dpi` by ScaleToDpi.
    return ScaleToDpi(GetSystemMetrics(index), SystemDpi(), dpi);
}

SIZE WindowSizeForClient(HWND window, SIZE client, UINT dpi) {
    static const auto adjustForDpi =
        User32Function<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
    const DWORD style = DWORD(GetWindowLongPtrW(window, GWL_STYLE));
    const DWORD extended = DWORD(GetWindowLongPtrW(window, GWL_EXSTYLE));
    RECT rect{0, 0, client.cx, client.cy};
    // FALSE tells both calls that the window has no menu bar, so a menu's height is never added.
    if (adjustForDpi == nullptr || !adjustForDpi(&rect, style, FALSE, extended, dpi)) {
        // The rect is reset because the failed call may have changed it; this fallback sizes the
        // frame at the system DPI, not at `dpi`.
        rect = RECT{0, 0, client.cx, client.cy};
        AdjustWindowRectEx(&rect, style, FALSE, extended);
    }
    // The frame pushes left and top below zero, so width and height are taken as differences
    // rather than as right and bottom.
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

void TakeOverDpiScaling(HWND dialog) {
    static const auto dialogBehaviour =
        User32Function<SetDialogDpiChangeBehaviorFunction>("SetDialogDpiChangeBehavior");
    static const auto controlBehaviour = User32Function<SetDialogControlDpiChangeBehaviorFunction>(
        "SetDialogControlDpiChangeBehavior");
    if (dialogBehaviour != nullptr) {
        // Turns off all of the system's dialog-level DPI change handling; the loop below then
        // turns off the font update and relayout of each control.
        dialogBehaviour(dialog, kDialogDisableAll, kDialogDisableAll);
    }
    if (controlBehaviour == nullptr) return;
    const int flags = kControlDisableFontUpdate | kControlDisableRelayout;
    // Only direct children are visited, in z-order; controls nested inside child windows keep the
    // system behaviour.
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        controlBehaviour(child, flags, flags);
    }
}

int BitmapIdForDpi(int baseId, UINT dpi) {
    // For example, a scale index of 2 turns base id 130 into 2130; index 0 keeps the 100%
    // drawing's id.
    return baseId + kScaledBitmapIdStep * DrawnScaleIndexForDpi(dpi);
}

}  // namespace ui
