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
        OffsetRect(&rect, monitor.rcWork.left - monitor.rcMonitor.left,
                   monitor.rcWork.top - monitor.rcMonitor.top);
    }
    return rect;
}

StoredRect StoredRectAtDpi(const StoredRect& stored, unsigned storedDpi, UINT dpi) {
    if (storedDpi == dpi) return stored;
    const StoredRect scaled = RectAtDpi(stored, storedDpi, dpi);
    const RECT rect{scaled.left, scaled.top, scaled.right, scaled.bottom};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return scaled;
    }
    const RECT& work = monitor.rcWork;
    return MovedInside(scaled, StoredRect{work.left, work.top, work.right, work.bottom});
}

}  // namespace ui
