/*
 * Turns a window's stored placement into screen coordinates and pulls a rectangle back onto its
 * monitor's work area, using the system's monitor information for both.
 */
#include "window_placement.h"

#include "ui/rules/display_scale.h"

namespace ui {

RECT RestoredWindowRect(HWND window) {
    RECT rect;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window, &placement)) {
        GetWindowRect(window, &rect);
        return rect;
    }
    rect = placement.rcNormalPosition;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoA(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &monitor)) {
        // Workspace coordinates start at the work area's top-left, so the offset is the work
        // area's distance from the monitor's corner: a 40-pixel taskbar on the left shifts the
        // rectangle 40 pixels right.
        OffsetRect(&rect, monitor.rcWork.left - monitor.rcMonitor.left,
                   monitor.rcWork.top - monitor.rcMonitor.top);
    }
    return rect;
}

RECT MovedOntoWorkArea(const RECT& rect) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &monitor)) return rect;
    const RECT& work = monitor.rcWork;
    const StoredRect moved = MovedInside(StoredRect{rect.left, rect.top, rect.right, rect.bottom},
                                         StoredRect{work.left, work.top, work.right, work.bottom});
    return RECT{moved.left, moved.top, moved.right, moved.bottom};
}

}  // namespace ui
