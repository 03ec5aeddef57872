// The main window's ways of getting a file without typing its path (the
// browse button, files dropped on the window) and of reaching outside help:
// the browse button's tooltip, the help file, the logo that links to the
// maker's web site, and the About box.
#include "main_dialog.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <vector>

#include "ui/about/about_dialog.h"
#include "ui/file_list/file_list_dialog.h"
#include "engine/files/folders.h"
#include "ui/framework/dpi.h"
#include "ui/framework/dropped_files.h"
#include "ui/framework/product_pages.h"
#include "ui/framework/html_help.h"
#include "ui/framework/message_box.h"
#include "ui/framework/picture_link.h"
#include "ui/resources/resource.h"
#include "ui/framework/tool_tips.h"
#include "ui/framework/unicode_text.h"

namespace ui {

namespace {

// Room for the longest path Windows has; the Calculate command decides
// whether the path is too long.
constexpr DWORD kLongestPath = 32768;

}  // namespace

INT_PTR MainDialog::HandleFileAndLinkMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DROPFILES:
        TakeDroppedFile(reinterpret_cast<HDROP>(wParam));
        return TRUE;
    case WM_NOTIFY: {
        auto* notification = reinterpret_cast<NMHDR*>(lParam);
        return AnswerResultToolTip(notification) || AnswerToolTipText(notification) ? TRUE : FALSE;
    }
    case WM_MOUSEMOVE:
        if (ControlContains(Window(), IDC_LOGO, MousePoint(lParam))) ShowHandCursor();
        return FALSE;
    case WM_LBUTTONDOWN:
        if (ControlContains(Window(), IDC_LOGO, MousePoint(lParam))) OpenMakerWebPage();
        return FALSE;
    default:
        return FALSE;
    }
}

bool MainDialog::PreTranslateMessage(MSG& message) {
    if (Calculating()) return HoldBackInput(message);
    if (message.message != WM_KEYDOWN ||
        (message.hwnd != Window() && !IsChild(Window(), message.hwnd))) {
        return false;
    }
    // Escape held down to stop a calculation repeats after it has stopped:
    // only a fresh press (bit 30 clear: the key was up before) closes.
    constexpr LPARAM kKeyWasDown = LPARAM(1) << 30;
    if (message.wParam == VK_ESCAPE && (message.lParam & kKeyWasDown) != 0) return true;
    // F1 anywhere in the window; the key then goes on as usual.
    if (message.wParam == VK_F1) ShowHelp();
    return false;
}

void MainDialog::EnableToolTips() {
    CreateToolTipsForChildren(Window());
}

void MainDialog::AcceptDroppedFiles() {
    DragAcceptFiles(Window(), TRUE);
}

void MainDialog::ShowLogo() {
    // The logo's black and white follow the window's text and background
    // (in light, the system's button colours), and its size the DPI.
    const COLORMAP colours[2] = {
        {RGB(0, 0, 0), Colours().Colours().text},
        {RGB(255, 255, 255), Colours().Colours().window},
    };
    HBITMAP previous = logoBitmap;
    logoBitmap =
        ShowMappedBitmap(Window(), IDC_LOGO, BitmapIdForDpi(IDB_LOGO, Dpi()), colours, 2);
    if (logoBitmap == nullptr) {
        logoBitmap = previous;
    } else if (previous != nullptr) {
        DeleteObject(previous);
    }
}

void MainDialog::ShowAboutBox() {
    AboutDialog about;
    about.DoModal(Window());
}

void MainDialog::BrowseForFile() {
    std::vector<wchar_t> path(kLongestPath, L'\0');
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    // Modal to this window, so that it cannot close or browse again meanwhile.
    request.hwndOwner = Window();
    request.lpstrFilter = L"All Files (*.*)\0*.*\0";
    request.lpstrFile = path.data();
    request.nMaxFile = kLongestPath;
    request.lpstrTitle = L"Find";
    request.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    if (!GetOpenFileNameW(&request)) return;
    dataText = Utf8FromWide(path.data());
    ClearResults();
    UpdateData(false);
}

void MainDialog::TakeDroppedFile(HDROP drop) {
    // Nothing may change the request while a calculation runs.
    if (Calculating()) {
        DragFinish(drop);
        return;
    }
    const std::vector<std::string> paths = TakeDroppedPaths(drop);
    if (paths.empty()) return;
    // Several files open in one file-list window, with this window's ticks.
    if (paths.size() > 1) {
        UpdateData(true);
        AlgorithmList algorithms;
        for (int row = 0; row < kRowCount; ++row) {
            if (algorithmChecked[row]) algorithms.push_back(&AlgorithmOfRow(row));
        }
        if (otherChecked) algorithms.push_back(&OtherAlgorithm());
        RunFileListDialog(Window(), paths, std::move(algorithms));
        return;
    }
    // One item: its whole path, however long, so that a long one is refused
    // rather than cut short.
    const std::string& dropped = paths.front();
    // A folder gets a checksum file of its own.
    if (engine::KindOf(dropped) == engine::PathKind::Directory) {
        OpenFolderChecksums(dropped);
        return;
    }
    ClearResults();
    SwitchToFileFormat();
    dataText = dropped;
    UpdateData(false);
    OnOK();
}

void MainDialog::ShowHelp() {
    wchar_t program[MAX_PATH + 1];
    const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH) return;
    const std::string programPath = Utf8FromWide(std::wstring_view(program, length));
    const std::size_t backslash = programPath.rfind('\\');
    if (backslash == std::string::npos) return;

    const std::string helpPath = programPath.substr(0, backslash + 1) + "Quandrel.chm";
    // The help file's window type "Main" follows the '>'.
    if (DisplayHelpTopic(helpPath + ">Main") != nullptr) return;
    ui::ShowMessage(Window(), IDS_HELP_NOT_FOUND,
                    LoadResourceString(IDS_HELP_NOT_FOUND) + "\"" + helpPath + "\" Help file!");
}

}  // namespace ui
