/*
 * Writes one checksum list for a whole folder. The user picks a folder, an algorithm and a list
 * path; the list path follows the folder and algorithm until the user types or browses one. OK
 * checks every path, asks about replacing an existing file, saves the algorithm choice, then
 * starts a FolderChecksumsWork that posts progress and finished messages to this window. Finish
 * takes the result, writes the list through SaveAskingAtWrite and shows the count and the files
 * left out. Stop, Cancel and closing cancel a running job; closing waits for Finish before ending
 * the dialog.
 */
#include "folder_checksums_dialog.h"

#include <commctrl.h>
#include <shlwapi.h>
#include <shobjidl.h>

#include <algorithm>
#include <utility>

#include "engine/calculation/algorithm_names.h"
#include "engine/calculation/calculation_types.h"
#include "engine/checksum_files/checksum_list.h"
#include "engine/files/file_writer.h"
#include "engine/files/folders.h"
#include "engine/files/paths.h"
#include "engine/files/system_paths.h"
#include "ui/framework/accessible_names.h"
#include "ui/framework/message_box.h"
#include "ui/framework/save_file.h"
#include "ui/resources/resource.h"
#include "ui/rules/settings_values.h"
#include "ui/framework/unicode_text.h"

namespace ui {

namespace {

// The progress bar runs from 0 to 1000, so fractions of a file show; position is done × 1000 /
// filesFound.
constexpr int kProgressRange = 1000;

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The full path of `path` as Windows resolves it, without a trailing
// separator unless it is a root ("C:\"); empty for an empty path.
std::string FullPath(const std::string& path) {
    // An empty path stays empty, so callers can test for "no path".
    if (path.empty()) return path;
    // "D:\data\" becomes "D:\data", while "C:\" keeps its separator because its size is 3.
    std::string full = engine::FullPath(path);
    while (full.size() > 3 && IsSeparator(full.back())) full.pop_back();
    return full;
}

// Only spaces and tabs are removed, at both ends.
std::string Trimmed(std::string text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && blank(text[start])) ++start;
    return text.substr(start);
}

// Drops the stopped run's window messages that are still queued.
void DropQueued(HWND window, UINT message) {
    MSG queued;
    // Passing the same value as the minimum and maximum removes only that message for this window,
    // repeated until none is left.
    while (PeekMessageW(&queued, window, message, message, PM_REMOVE)) {
    }
}

}  // namespace

// The big icon comes from LoadIconW; the small one is loaded shared at the system's small-icon
// size.
FolderChecksumsDialog::FolderChecksumsDialog(const Profile& settings, VerifyList verifyList)
    : Dialog(IDD_FOLDER_CHECKSUMS),
      profile(settings),
      verify(std::move(verifyList)),
      appIcon(LoadIconW(ResourceModule(), MAKEINTRESOURCEW(IDI_APPLICATION_ICON))),
      smallIcon(static_cast<HICON>(
          LoadImageW(ResourceModule(), MAKEINTRESOURCEW(IDI_APPLICATION_ICON), IMAGE_ICON,
                     GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED))) {}

FolderChecksumsDialog::~FolderChecksumsDialog() {
    // The worker ends before the window it posts to.
    work.reset();
    // The window is destroyed only after the worker has been reset.
    Destroy();
}

bool FolderChecksumsDialog::OnInitDialog() {
    Dialog::OnInitDialog();
    SendMessageW(Window(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(appIcon));
    SendMessageW(Window(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
    SendMessageW(Item(IDC_FOLDER_PROGRESS), PBM_SETRANGE32, 0, kProgressRange);
    NameControls();
    FillAlgorithmList();
    // Verify appears only when there is a callback, and it stays disabled until a list has been
    // written.
    ShowWindow(Item(IDC_FOLDER_VERIFY), verify ? SW_SHOW : SW_HIDE);
    EnableWindow(Item(IDC_FOLDER_VERIFY), FALSE);

    // The edit shows the full form of folderPath; FollowFolder then derives the list path unless
    // the user has set one.
    SetWindowString(Item(IDC_FOLDER_PATH), FullPath(folderPath));
    FollowFolder();
    // With no path given, returning true keeps the dialog's default focus.
    if (folderPath.empty()) return true;
    // A given path that is no folder is said at once, and no list path is
    // made from it.
    const engine::PathKind kind = engine::KindOf(FullPath(folderPath));
    if (kind != engine::PathKind::Directory) {
        // The list path is cleared so that nothing is suggested inside a path that is no folder.
        SetListPath(std::string());
        const unsigned problem =
            kind == engine::PathKind::File ? IDS_FOLDER_IS_A_FILE : IDS_FOLDER_MISSING;
        ui::ShowMessage(Window(), problem,
                        "\"" + FullPath(folderPath) + "\"" + LoadResourceString(problem));
        return true;
    }
    // A folder given: Create is what comes next.
    SendMessageW(Window(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDOK)), TRUE);
    // False because the focus has just been set here.
    return false;
}

// What screen readers call the controls that their captions or labels do
// not name ("...", the progress bar, the result and the list of files left
// out).
void FolderChecksumsDialog::NameControls() {
    // Each pair maps a control id to the string id of its accessible name.
    const std::pair<int, unsigned> named[] = {
        {IDC_FOLDER_BROWSE, IDS_NAME_FOLDER_BROWSE},
        {IDC_FOLDER_LIST_BROWSE, IDS_NAME_FOLDER_LIST_BROWSE},
        {IDC_FOLDER_PROGRESS, IDS_NAME_FOLDER_PROGRESS},
        {IDC_FOLDER_RESULT, IDS_NAME_FOLDER_RESULT},
        {IDC_FOLDER_PROBLEMS, IDS_NAME_FOLDER_PROBLEMS},
    };
    for (const auto& [id, text] : named) SetAccessibleName(Item(id), LoadResourceString(text));
}

void FolderChecksumsDialog::FillAlgorithmList() {
    HWND list = Item(IDC_FOLDER_ALGORITHM);
    // The combo items follow ListedAlgorithms' order, so a selection index is also an index into
    // that vector; ChosenAlgorithm relies on this.
    for (const digest::AlgorithmDescription* algorithm : engine::ListedAlgorithms) {
        SendMessageW(list, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(WideFromUtf8(algorithm->name).c_str()));
    }
    const int stored =
        ReadFolderAlgorithm(profile.GetString(kSettingsSection, kFolderAlgorithmValue));
    SendMessageW(list, CB_SETCURSEL, WPARAM(stored), 0);
}

const digest::AlgorithmDescription& FolderChecksumsDialog::ChosenAlgorithm() const {
    const LRESULT index = SendMessageW(Item(IDC_FOLDER_ALGORITHM), CB_GETCURSEL, 0, 0);
    // No selection (CB_ERR is negative) or an index past the list falls back to SHA-256.
    if (index < 0 || std::size_t(index) >= engine::ListedAlgorithms.size()) {
        return digest::Sha256Algorithm;
    }
    return *engine::ListedAlgorithms[std::size_t(index)];
}

std::string FolderChecksumsDialog::Text(int id) const { return WindowText(Item(id)); }

INT_PTR FolderChecksumsDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case FolderChecksumsWork::kProgressMessage:
            ShowProgress();
            return TRUE;
        case FolderChecksumsWork::kFinishedMessage:
            Finish();
            return TRUE;
        case WM_CLOSE:
            // Closing the window stops a run and closes once it has ended.
            if (Running()) {
                // Finish sees closeAfterRun and ends the dialog once the cancelled run has
                // reported.
                closeAfterRun = true;
                work->Cancel();
            } else {
                EndDialog(IDCANCEL);
            }
            return TRUE;
        default:
            return Dialog::HandleMessage(message, wParam, lParam);
    }
}

bool FolderChecksumsDialog::OnCommand(int id, int code, HWND control) {
    switch (id) {
        case IDC_FOLDER_PATH:
            if (code == EN_CHANGE) FollowFolder();
            return true;
        case IDC_FOLDER_LIST_PATH:
            // settingListPath keeps the dialog's own writes from counting as an edit. Clearing the
            // field to blank makes the list path follow the folder again.
            if (code == EN_CHANGE && !settingListPath) {
                listPathEdited = !Trimmed(Text(IDC_FOLDER_LIST_PATH)).empty();
                if (!listPathEdited) FollowFolder();
            }
            return true;
        case IDC_FOLDER_ALGORITHM:
            // Both notifications lead here; FollowFolder only rewrites the suggestion, so running
            // it twice does no harm.
            if (code == CBN_SELCHANGE || code == CBN_SELENDOK) FollowFolder();
            return true;
        case IDC_FOLDER_BROWSE:
            if (code == BN_CLICKED) BrowseForFolder();
            return true;
        case IDC_FOLDER_LIST_BROWSE:
            if (code == BN_CLICKED) BrowseForList();
            return true;
        case IDC_FOLDER_STOP:
            if (code == BN_CLICKED && Running()) work->Cancel();
            return true;
        case IDC_FOLDER_VERIFY:
            if (code == BN_CLICKED && verify && !writtenList.empty()) verify(Window(), writtenList);
            return true;
        default:
            return Dialog::OnCommand(id, code, control);
    }
}

bool FolderChecksumsDialog::PreTranslateMessage(MSG& message) {
    // Bit 30 of a WM_KEYDOWN's lParam says the key was already down. This picks out Escape repeats
    // aimed at this window or its controls, so a held Escape acts only once.
    constexpr LPARAM kKeyWasDown = LPARAM(1) << 30;
    return message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE &&
           (message.lParam & kKeyWasDown) != 0 &&
           (message.hwnd == Window() || IsChild(Window(), message.hwnd));
}

void FolderChecksumsDialog::OnCancel() {
    // During a run, Cancel stops the run instead of closing the window.
    if (Running()) {
        work->Cancel();
        return;
    }
    EndDialog(IDCANCEL);
}

void FolderChecksumsDialog::FollowFolder() {
    // A path the user chose is never overwritten.
    if (listPathEdited) return;
    const std::string folder = Trimmed(Text(IDC_FOLDER_PATH));
    // An empty folder empties the list path; otherwise the default list path for that folder and
    // algorithm is suggested.
    SetListPath(folder.empty() ? std::string()
                               : engine::DefaultChecksumFilePath(folder, ChosenAlgorithm()));
}

void FolderChecksumsDialog::SetListPath(const std::string& path) {
    // The flag is raised only for the duration of the write, so the EN_CHANGE handler ignores this
    // change.
    settingListPath = true;
    SetWindowString(Item(IDC_FOLDER_LIST_PATH), path);
    settingListPath = false;
}

void FolderChecksumsDialog::BrowseForFolder() {
    // COM is uninitialised only if this call succeeded, which keeps the calls balanced.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    IFileOpenDialog* picker = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_PPV_ARGS(&picker)))) {
        FILEOPENDIALOGOPTIONS options = 0;
        picker->GetOptions(&options);
        picker->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
        picker->SetTitle(WideFromUtf8(LoadResourceString(IDS_FOLDER_PICK_TITLE)).c_str());
        IShellItem* start = nullptr;
        // The picker opens on the current folder when that path can be parsed.
        const std::string current = FullPath(Trimmed(Text(IDC_FOLDER_PATH)));
        if (!current.empty() &&
            SUCCEEDED(SHCreateItemFromParsingName(WideFromUtf8(current).c_str(), nullptr,
                                                  IID_PPV_ARGS(&start)))) {
            picker->SetFolder(start);
            start->Release();
        }
        IShellItem* chosen = nullptr;
        if (SUCCEEDED(picker->Show(Window())) && SUCCEEDED(picker->GetResult(&chosen))) {
            PWSTR path = nullptr;
            if (SUCCEEDED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
                SetWindowString(Item(IDC_FOLDER_PATH), Utf8FromWide(path));
                CoTaskMemFree(path);
            }
            chosen->Release();
        }
        picker->Release();
    }
    if (SUCCEEDED(com)) CoUninitialize();
}

void FolderChecksumsDialog::BrowseForList() {
    const digest::AlgorithmDescription& algorithm = ChosenAlgorithm();
    const std::string extension = engine::ChecksumFileExtension(algorithm);
    // "SHA-256 checksum file (*.sha256)", then every file.
    const std::optional<std::string> chosen = ChooseSavePath(
        Window(), LoadResourceString(IDS_FOLDER_SAVE_TITLE), Trimmed(Text(IDC_FOLDER_LIST_PATH)),
        {{algorithm.name + LoadResourceString(IDS_FOLDER_FILE_TYPE), extension},
         {LoadResourceString(IDS_FOLDER_ALL_FILES), "*"}},
        true);
    // A cancelled save dialog changes nothing.
    if (!chosen) return;
    SetListPath(*chosen);
    listPathEdited = true;
    // Recording the full path lets OnOK skip its replace question for this same path.
    confirmedListPath = FullPath(*chosen);
}

void FolderChecksumsDialog::OnOK() {
    // OK is ignored while a run is going.
    if (Running()) return;
    const std::string folder = FullPath(Trimmed(Text(IDC_FOLDER_PATH)));
    if (folder.empty() || engine::KindOf(folder) != engine::PathKind::Directory) {
        ShowMessage(IDS_FOLDER_SELECT_FOLDER);
        SendMessageW(Window(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_FOLDER_PATH)),
                     TRUE);
        return;
    }
    std::string listPath = Trimmed(Text(IDC_FOLDER_LIST_PATH));
    // A bare name goes into the folder.
    if (!listPath.empty() && PathIsRelativeW(WideFromUtf8(listPath).c_str())) {
        // Folder "D:\data" with "sums.sha256" gives "D:\data\sums.sha256"; a root such as "C:\"
        // gets no second separator.
        listPath = folder + (folder.back() == '\\' ? "" : "\\") + listPath;
    }
    listPath = FullPath(listPath);
    if (listPath.empty()) {
        ShowMessage(IDS_FOLDER_SELECT_LIST);
        SendMessageW(Window(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_FOLDER_LIST_PATH)),
                     TRUE);
        return;
    }
    // Where the list goes is checked before anything is digested.
    const std::string listFolder(engine::FolderOf(listPath));
    const engine::PathKind listKind = engine::KindOf(listPath);
    // The list path is refused when it is itself a folder or when the folder that should hold it
    // does not exist.
    if (listKind == engine::PathKind::Directory ||
        engine::KindOf(listFolder) != engine::PathKind::Directory) {
        const bool isFolder = listKind == engine::PathKind::Directory;
        ui::ShowMessage(Window(), isFolder ? IDS_FOLDER_LIST_IS_FOLDER : IDS_FOLDER_LIST_NO_FOLDER,
                        isFolder ? "\"" + listPath + "\"" + LoadResourceString(IDS_FOLDER_LIST_IS_FOLDER)
                                 : LoadResourceString(IDS_FOLDER_LIST_NO_FOLDER) + "\"" +
                                       listFolder + "\"");
        SendMessageW(Window(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_FOLDER_LIST_PATH)),
                     TRUE);
        return;
    }
    // Asked now, so that the run is not made in vain; a file that appears
    // while it runs is asked about when the list is written.
    const bool replaceAgreed = listKind != engine::PathKind::Missing;
    if (replaceAgreed && listPath != confirmedListPath &&
        !AskYesNo(Window(), IDS_FOLDER_REPLACE,
                  "\"" + listPath + "\"" + LoadResourceString(IDS_FOLDER_REPLACE))) {
        return;
    }
    // SaveAskingAtWrite gets this consent, so a file already agreed to is not asked about twice.
    runReplaceAgreed = replaceAgreed;
    // The algorithm is stored only when the combo has a selection.
    const int chosen = int(SendMessageW(Item(IDC_FOLDER_ALGORITHM), CB_GETCURSEL, 0, 0));
    if (chosen >= 0) {
        profile.WriteString(kSettingsSection, kFolderAlgorithmValue, FormatFolderAlgorithm(chosen));
    }
    Start(folder, listPath);
}

void FolderChecksumsDialog::Start(const std::string& folder, const std::string& listPath) {
    // Clearing the written list keeps Verify off until this run's list has been written.
    writtenList.clear();
    runListPath = listPath;
    SetWindowString(Item(IDC_FOLDER_RESULT), "");
    SetWindowString(Item(IDC_FOLDER_CURRENT), "");
    SetWindowString(Item(IDC_FOLDER_COUNT), "");
    SendMessageW(Item(IDC_FOLDER_PROBLEMS), LB_RESETCONTENT, 0, 0);
    SendMessageW(Item(IDC_FOLDER_PROGRESS), PBM_SETPOS, 0, 0);
    EnableForRun(true);
    work = std::make_unique<FolderChecksumsWork>(Window(), folder, ChosenAlgorithm(), listPath);
}

void FolderChecksumsDialog::EnableForRun(bool running) {
    // The focus is read before the controls are disabled, to tell whether it lands on a disabled
    // control.
    HWND focus = GetFocus();
    for (int id : {IDC_FOLDER_PATH, IDC_FOLDER_BROWSE, IDC_FOLDER_ALGORITHM, IDC_FOLDER_LIST_PATH,
                   IDC_FOLDER_LIST_BROWSE, IDOK}) {
        EnableWindow(Item(id), running ? FALSE : TRUE);
    }
    EnableWindow(Item(IDC_FOLDER_VERIFY), !running && !writtenList.empty() ? TRUE : FALSE);
    EnableWindow(Item(IDC_FOLDER_STOP), running ? TRUE : FALSE);
    // The focus goes where the keyboard can still act.
    HWND next = Item(running ? IDC_FOLDER_STOP : (writtenList.empty() ? IDOK : IDC_FOLDER_VERIFY));
    // A hidden Verify falls back to OK.
    if (!IsWindowVisible(next)) next = Item(IDOK);
    if (focus == nullptr || !IsWindowEnabled(focus) || running || focus == Item(IDC_FOLDER_STOP)) {
        SendMessageW(Window(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
    }
    // The default button follows the focus: Enter stops a run, and otherwise starts one.
    SendMessageW(Window(), DM_SETDEFID, running ? IDC_FOLDER_STOP : IDOK, 0);
}

void FolderChecksumsDialog::ShowProgress() {
    // A progress message that arrives after the work was reset is ignored.
    if (!Running()) return;
    const engine::FolderProgress progress = work->TakeProgress();
    // While the folder is still being listed, only the count found so far is known.
    if (!progress.listed) {
        SetWindowString(Item(IDC_FOLDER_COUNT), LoadResourceString(IDS_FOLDER_LISTING) +
                                                    std::to_string(progress.filesFound));
        return;
    }
    SetWindowString(Item(IDC_FOLDER_CURRENT), progress.currentFile);
    // The file being digested is numbered from 1 but never past the total: with 4 of 10 done it
    // shows 5.
    SetWindowString(Item(IDC_FOLDER_COUNT),
                    std::to_string(std::min(progress.filesDone + 1, progress.filesFound)) +
                        LoadResourceString(IDS_FOLDER_COUNT) + std::to_string(progress.filesFound) +
                        LoadResourceString(IDS_FOLDER_FILES));
    // With 4 files done and 50 of 200 bytes of the current file, done is 4.25, and with 10 files
    // the position is 425.
    double done = double(progress.filesDone);
    if (progress.fileSize > 0) {
        done += std::min(1.0, double(progress.fileBytesDone) / double(progress.fileSize));
    }
    const int position =
        progress.filesFound == 0 ? 0 : int(done * kProgressRange / double(progress.filesFound));
    SendMessageW(Item(IDC_FOLDER_PROGRESS), PBM_SETPOS, WPARAM(position), 0);
}

void FolderChecksumsDialog::Finish() {
    // Guarded so that only one finished message acts.
    if (!Running() || !work->Finished()) return;
    const int status = work->Status();
    // Status and result are taken before the work is reset.
    engine::FolderChecksums result = work->TakeResult();
    work.reset();
    // Progress messages from the ended run that are still queued are dropped, so none arrives
    // after the result is shown.
    DropQueued(Window(), FolderChecksumsWork::kProgressMessage);
    SetWindowString(Item(IDC_FOLDER_CURRENT), "");

    if (status == engine::StatusSuccess) {
        std::string reason;
        // The list is written only after a successful run; SaveAskingAtWrite may still ask about a
        // file that appeared meanwhile.
        const SaveOutcome outcome =
            SaveAskingAtWrite(Window(), runListPath, result.text, runReplaceAgreed, &reason);
        if (outcome == SaveOutcome::Written) {
            writtenList = runListPath;
            // The bar is full only when the list was written; declining or a failed write empties
            // it.
            SendMessageW(Item(IDC_FOLDER_PROGRESS), PBM_SETPOS, kProgressRange, 0);
            ShowResult(result, runListPath);
        } else if (outcome == SaveOutcome::Declined) {
            SendMessageW(Item(IDC_FOLDER_PROGRESS), PBM_SETPOS, 0, 0);
            SetWindowString(Item(IDC_FOLDER_RESULT), LoadResourceString(IDS_FOLDER_KEPT));
        } else {
            SendMessageW(Item(IDC_FOLDER_PROGRESS), PBM_SETPOS, 0, 0);
            ui::ShowMessage(
                Window(), IDS_FOLDER_WRITE_FAILED,
                LoadResourceString(IDS_FOLDER_WRITE_FAILED) + "\"" + runListPath + "\": " + reason);
        }
    } else {
        SendMessageW(Item(IDC_FOLDER_PROGRESS), PBM_SETPOS, 0, 0);
        SetWindowString(Item(IDC_FOLDER_COUNT), "");
        if (status == engine::StatusCancelled) {
            SetWindowString(Item(IDC_FOLDER_RESULT), LoadResourceString(IDS_FOLDER_STOPPED));
        } else {
            // Other failures are reported as out of memory or as a general failure.
            ShowMessage(status == FolderChecksumsWork::kOutOfMemory ? IDS_OUT_OF_MEMORY
                                                                    : IDS_FOLDER_FAILED);
        }
    }
    EnableForRun(false);
    // EnableForRun runs first, then a pending close ends the dialog.
    if (closeAfterRun) EndDialog(IDCANCEL);
}

void FolderChecksumsDialog::ShowResult(const engine::FolderChecksums& result,
                                       const std::string& listPath) {
    // The singular string is chosen for exactly one file.
    std::string text =
        std::to_string(result.files) +
        LoadResourceString(result.files == 1 ? IDS_FOLDER_WRITTEN_ONE : IDS_FOLDER_WRITTEN) +
        listPath;
    if (!result.problems.empty()) {
        text +=
            ". " + std::to_string(result.problems.size()) + LoadResourceString(IDS_FOLDER_LEFT_OUT);
    }
    SetWindowString(Item(IDC_FOLDER_RESULT), text);
    ShowProblems(result.problems);
}

void FolderChecksumsDialog::ShowProblems(const std::vector<engine::FolderProblem>& problems) {
    HWND list = Item(IDC_FOLDER_PROBLEMS);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    // The list's own font is selected into the DC so that text widths are measured as they are
    // drawn.
    HDC dc = GetDC(list);
    HGDIOBJ previousFont =
        dc != nullptr
            ? SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)))
            : nullptr;
    // widest holds the widest line in pixels; with 8 pixels added it becomes the list's horizontal
    // extent.
    LONG widest = 0;
    for (const engine::FolderProblem& problem : problems) {
        const std::wstring line = WideFromUtf8(problem.name + ": " + problem.reason);
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        SIZE size{0, 0};
        if (dc != nullptr && GetTextExtentPoint32W(dc, line.c_str(), int(line.size()), &size)) {
            widest = std::max(widest, size.cx);
        }
    }
    if (dc != nullptr) {
        SelectObject(dc, previousFont);
        ReleaseDC(list, dc);
    }
    // Long names scroll sideways.
    SendMessageW(list, LB_SETHORIZONTALEXTENT, WPARAM(widest + 8), 0);
}

}  // namespace ui
