// The Calculate command's calculation, run on a worker thread while the window
// keeps answering: the wait cursor, the controls disabled and the input held
// back meanwhile, Escape and closing, which stop it, and the progress bar that
// appears when it takes a while.
#include "main_dialog.h"

#include <commctrl.h>

#include <algorithm>

#include "ui/framework/accessible_names.h"
#include "ui/framework/message_box.h"
#include "ui/framework/picture_link.h"
#include "ui/resources/resource.h"

namespace ui {

namespace {

// A calculation that runs longer shows its progress.
constexpr UINT kProgressDelayMilliseconds = 500;

// Keys typed before a calculation began act once it has ended, as they did
// when it ran on this thread: an Escape among them closes the window rather
// than stopping the calculation.
std::vector<MSG> TakeQueuedKeys() {
    std::vector<MSG> keys;
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        keys.push_back(message);
    }
    return keys;
}

void RepostKeys(const std::vector<MSG>& keys) {
    for (const MSG& key : keys) PostMessageW(key.hwnd, key.message, key.wParam, key.lParam);
}

// Alt+F4, which closes the window even while a calculation runs.
bool IsCloseKey(const MSG& message) {
    return message.message == WM_SYSKEYDOWN && message.wParam == VK_F4;
}

// The controls that could change a calculation's request, and Calculate.
std::vector<int> RequestControlIds() {
    std::vector<int> ids = {IDC_DATA_FORMAT, IDC_DATA, IDC_BROWSE, IDC_HMAC,
                            IDC_KEY_FORMAT,  IDC_KEY,  IDOK};
    for (const MainDialog::AlgorithmRow& row : MainDialog::kRows) ids.push_back(row.checkId);
    ids.push_back(IDC_CHECK_OTHER);
    ids.push_back(IDC_OTHER_ALGORITHM);
    return ids;
}

// Per mille on the bar, or a marquee while the size of the data is unknown.
void ShowProgressValue(HWND bar, int permille) {
    const bool marquee = permille < 0;
    const LONG_PTR style = GetWindowLongPtrW(bar, GWL_STYLE);
    if (((style & PBS_MARQUEE) != 0) != marquee) {
        SetWindowLongPtrW(bar, GWL_STYLE, marquee ? style | PBS_MARQUEE : style & ~PBS_MARQUEE);
        SendMessageW(bar, PBM_SETMARQUEE, marquee ? TRUE : FALSE, 0);
    }
    if (!marquee) SendMessageW(bar, PBM_SETPOS, WPARAM(permille), 0);
}

}  // namespace

int MainDialog::Calculate(engine::CalculationRequest request, std::vector<std::string>& results,
                          BackgroundCalculation::Calculation how) {
    calculation =
        std::make_unique<BackgroundCalculation>(Window(), std::move(request), std::move(how));
    const std::vector<MSG> typedAhead = TakeQueuedKeys();
    stopRequested = false;
    closeRequested = false;
    DisableInput();
    waitCursor.Begin();
    SetTimer(Window(), kProgressTimer, kProgressDelayMilliseconds, nullptr);

    const bool quit = !RunMessageLoop([this] { return stopRequested || calculation->Finished(); });

    KillTimer(Window(), kProgressTimer);
    HideProgress();
    const int status = stopRequested || quit ? engine::StatusCancelled : calculation->Status();
    if (status == engine::StatusSuccess) results = calculation->TakeResults();
    HoldBackQueuedKeys();
    calculation.reset();  // waits for the worker
    waitCursor.End();
    EnableInput();
    RepostKeys(typedAhead);
    return status;
}

// While a calculation runs nothing may change its request: the controls that
// could are disabled, and the window's keyboard and mouse input is dropped
// (the keys would still reach the buttons that stay enabled), except Escape,
// which stops it, F1 and the Help button, and the ways of closing the window
// (the Close button, Alt+F4; the caption's buttons lie outside the client
// area), which stop it too.
bool MainDialog::HoldBackInput(const MSG& message) {
    if (message.hwnd != Window() && !IsChild(Window(), message.hwnd)) return false;
    const UINT kind = message.message;
    if (kind == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
        StopCalculation(false);
        return true;
    }
    if (kind == WM_KEYDOWN && message.wParam == VK_F1) {
        ShowHelp();
        return true;
    }
    if (kind >= WM_KEYFIRST && kind <= WM_KEYLAST) return !IsCloseKey(message);
    if (kind >= WM_MOUSEFIRST && kind <= WM_MOUSELAST) {
        return message.hwnd != Item(IDCANCEL) && message.hwnd != Item(IDC_HELP_BUTTON);
    }
    return false;
}

// An Escape pressed as the calculation ended was meant to stop it, not to
// close the window; the other keys would have been dropped.
void MainDialog::HoldBackQueuedKeys() {
    std::vector<MSG> kept;
    for (const MSG& key : TakeQueuedKeys()) {
        const bool ours = key.hwnd == Window() || IsChild(Window(), key.hwnd);
        if (!ours || IsCloseKey(key)) kept.push_back(key);
    }
    RepostKeys(kept);
}

void MainDialog::StopCalculation(bool closeWindow) {
    stopRequested = true;
    closeRequested = closeRequested || closeWindow;
    calculation->Cancel();
}

void MainDialog::DisableInput() {
    const std::vector<int> ids = RequestControlIds();
    // The focus leaves a control about to be disabled for the Close button,
    // which still acts; with the focus nowhere, Escape would arrive as a
    // system key.
    HWND focus = GetFocus();
    focusBeforeCalculation = focus;
    if (focus != nullptr &&
        std::any_of(ids.begin(), ids.end(), [&](int id) { return Item(id) == focus; })) {
        SendMessageW(Window(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDCANCEL)), TRUE);
    }
    disabledControls.clear();
    for (int id : ids) {
        HWND control = Item(id);
        if (control != nullptr && IsWindowEnabled(control)) {
            EnableWindow(control, FALSE);
            disabledControls.push_back(control);
        }
    }
    EnableSystemMenuCommands(false);
}

void MainDialog::EnableSystemMenuCommands(bool enable) {
    HMENU menu = GetSystemMenu(Window(), FALSE);
    const UINT state = MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(menu, IDM_ABOUT, state);
    for (const auto& [command, text] : kChecksumFileCommands) EnableMenuItem(menu, command, state);
}

void MainDialog::EnableInput() {
    for (HWND control : disabledControls) EnableWindow(control, TRUE);
    disabledControls.clear();
    EnableSystemMenuCommands(true);

    // The focus goes back where it was, unless it has gone elsewhere.
    HWND focus = GetFocus();
    const bool focusStayed = focus == Item(IDCANCEL) || focus == nullptr;
    HWND previous = focusBeforeCalculation;
    focusBeforeCalculation = nullptr;
    if (focusStayed && previous != nullptr && previous != focus && IsChild(Window(), previous) &&
        IsWindowEnabled(previous) && IsWindowVisible(previous) && GetActiveWindow() == Window()) {
        SendMessageW(Window(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(previous), TRUE);
    }
}

void MainDialog::OnTimer(UINT_PTR timer) {
    if (timer == kClipboardTimer) {
        RetryClipboard();
    } else if (timer == kProgressTimer) {
        KillTimer(Window(), kProgressTimer);
        if (Calculating()) ShowProgress();
    }
}

// The wait cursor over the client area while a calculation runs; the Close
// and Help buttons keep their arrow, since they still work.
bool MainDialog::ShowWaitCursor(HWND control, UINT hitTest) {
    if (!Calculating() || hitTest != HTCLIENT || control == Item(IDCANCEL) ||
        control == Item(IDC_HELP_BUTTON)) {
        return false;
    }
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    SetMessageResult(TRUE);
    return true;
}

void MainDialog::ShowProgress() {
    // A calculation from the command line runs before the window is first
    // shown; one that takes a while shows it, so that it can be stopped.
    if (!IsWindowVisible(Window())) ShowWindow(Window(), SW_SHOW);
    progressBar =
        CreateWindowExW(0, PROGRESS_CLASSW, nullptr, WS_CHILD, 0, 0, 0, 0, Window(),
                        reinterpret_cast<HMENU>(INT_PTR(IDC_PROGRESS)), ResourceModule(), nullptr);
    if (progressBar != nullptr) {
        SendMessageW(progressBar, PBM_SETRANGE32, 0, 1000);
        SetAccessibleName(progressBar, LoadResourceString(IDS_NAME_CALCULATION_PROGRESS));
        OwnColours().ApplyToControl(progressBar);
        PlaceProgressBar();
    }
    taskbarProgress = std::make_unique<TaskbarProgress>(Window());
    UpdateProgress();
    if (progressBar != nullptr) ShowWindow(progressBar, SW_SHOWNA);
}

void MainDialog::UpdateProgress() {
    if (!Calculating()) return;
    const int permille = calculation->TakeProgress();
    if (progressBar != nullptr) ShowProgressValue(progressBar, permille);
    if (taskbarProgress != nullptr) taskbarProgress->Show(permille);
}

// In the bottom strip from the logo to the Calculate button, level with the
// buttons. Taken from where those are now, so the bar stretches with the
// window as they move apart.
void MainDialog::PlaceProgressBar() {
    if (progressBar == nullptr) return;
    const RECT logo = ControlRect(Window(), IDC_LOGO);
    const RECT calculate = ControlRect(Window(), IDOK);
    RECT margin{0, 0, 4, 2};  // dialog units: beside the neighbours, above and below
    MapDialogRect(Window(), &margin);  // with the template's font, at the creation DPI
    margin.right = FromCreationDpi(margin.right);
    margin.bottom = FromCreationDpi(margin.bottom);
    const int left = logo.right + margin.right;
    const int right = calculate.left - margin.right;
    const int top = calculate.top + margin.bottom;
    const int bottom = calculate.bottom - margin.bottom;
    MoveWindow(progressBar, left, top, right - left, bottom - top, TRUE);
}

void MainDialog::HideProgress() {
    taskbarProgress.reset();
    if (progressBar != nullptr) DestroyWindow(progressBar);
    progressBar = nullptr;
}

}  // namespace ui
