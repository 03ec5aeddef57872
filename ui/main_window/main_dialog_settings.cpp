// The main window's settings: the window's restored rectangle and the DPI it
// was written at, the fourteen check boxes,
// the two format choices and the other row's tick and algorithm, read once at
// start-up and written whenever the window is destroyed.
#include "main_dialog.h"

#include <algorithm>

#include "ui/resources/resource.h"
#include "ui/rules/display_scale.h"
#include "ui/rules/settings_values.h"
#include "ui/framework/window_placement.h"

namespace ui {

namespace {

// Centres the window on the work area of its monitor, keeping it inside.
void CenterOnScreen(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    const RECT& area = monitor.rcWork;
    RECT rect;
    GetWindowRect(window, &rect);
    const LONG width = rect.right - rect.left;
    const LONG height = rect.bottom - rect.top;
    LONG left = (area.left + area.right) / 2 - width / 2;
    LONG top = (area.top + area.bottom) / 2 - height / 2;
    if (left + width > area.right) left = area.right - width;
    if (left < area.left) left = area.left;
    if (top + height > area.bottom) top = area.bottom - height;
    if (top < area.top) top = area.top;
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void MainDialog::LoadSettings() {
    // A rectangle written at another display scale keeps its place and takes
    // the size it had there at this one.
    const unsigned storedDpi =
        ReadStoredDpi(profile.GetString(kSettingsSection, kWindowDpiValue));
    const StoredRect rect = RectAtDpi(
        ReadWindowRect(profile.GetString(kSettingsSection, kWindowRectValue)), storedDpi, Dpi());
    savedWindowRect = RECT{rect.left, rect.top, rect.right, rect.bottom};
    savedAtOtherScale = storedDpi != Dpi();

    if (const auto boxes = ReadCheckBoxes(profile.GetString(kSettingsSection, kCheckBoxesValue))) {
        hmacChecked = (*boxes)[0];
        for (int row = 0; row < kRowCount; ++row) algorithmChecked[row] = (*boxes)[row + 1];
    }
    // Settings of a version without the other row leave it unticked, on the
    // list's first algorithm.
    otherChecked = ReadCheckBox(profile.GetString(kSettingsSection, kOtherCheckBoxValue));
    otherAlgorithm = ReadOtherAlgorithm(profile.GetString(kSettingsSection, kOtherAlgorithmValue));
    UpdateData(false);

    if (const auto formats =
            ReadComboBoxes(profile.GetString(kSettingsSection, kComboBoxesValue))) {
        storedDataFormat = formats->dataFormat;
        storedKeyFormat = formats->keyFormat;
    }
}

void MainDialog::RestoreWindowPlacement() {
    const RECT& saved = savedWindowRect;
    // A rectangle on no monitor of today's screen (one was removed since)
    // would hide the window: it counts as no rectangle.
    if (IsUsableWindowRect(StoredRect{saved.left, saved.top, saved.right, saved.bottom}) &&
        MonitorFromRect(&saved, MONITOR_DEFAULTTONULL) != nullptr) {
        // A rectangle stored by a version with fewer rows grows to today's
        // smallest window.
        const LONG width = std::max<LONG>(saved.right - saved.left, layoutTable.window.right);
        const LONG height = std::max<LONG>(saved.bottom - saved.top, layoutTable.window.bottom);
        RECT placed{saved.left, saved.top, saved.left + width, saved.top + height};
        // Grown with the scale, it stays on its screen.
        if (savedAtOtherScale) placed = MovedOntoWorkArea(placed);
        MoveWindow(Window(), placed.left, placed.top, width, height, TRUE);
        return;
    }
    MoveWindow(Window(), 0, 0, createWidth, createHeight, TRUE);
    CenterOnScreen(Window());
}

void MainDialog::SaveSettings() {
    // A window closed minimised or maximised opens where it was restored.
    const RECT rect = RestoredWindowRect(Window());
    profile.WriteString(kSettingsSection, kWindowRectValue,
                        FormatWindowRect(StoredRect{rect.left, rect.top, rect.right, rect.bottom}));
    profile.WriteString(kSettingsSection, kWindowDpiValue, FormatStoredDpi(Dpi()));

    StoredCheckBoxes boxes{};
    boxes[0] = hmacChecked;
    for (int row = 0; row < kRowCount; ++row) boxes[row + 1] = algorithmChecked[row];
    profile.WriteString(kSettingsSection, kCheckBoxesValue, FormatCheckBoxes(boxes));
    profile.WriteString(kSettingsSection, kOtherCheckBoxValue, FormatCheckBox(otherChecked));
    profile.WriteString(kSettingsSection, kOtherAlgorithmValue,
                        FormatOtherAlgorithm(otherAlgorithm));

    profile.WriteString(
        kSettingsSection, kComboBoxesValue,
        FormatComboBoxes({SelectedIndex(IDC_DATA_FORMAT), SelectedIndex(IDC_KEY_FORMAT)}));
}

}  // namespace ui
