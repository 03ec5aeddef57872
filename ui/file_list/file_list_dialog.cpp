/*
 * Shows the digests of many files in a virtual list view. rows_ holds each file's full path and,
 * once digested, its digests, problem and clipboard marks. StartIfNeeded hands every undone row to
 * a FileListWorker, and a timer pulls its results with TakeBatch. The worker's kFinishedMessage
 * runs OnFinished, which starts a new run for rows added meanwhile. The clipboard is watched, and
 * each digest is judged against its text and coloured in custom draw, while CompareRows decides
 * the sameness line. Copy and Save write checksum lines for the selected rows, or for all rows
 * when none is selected.
 */
#include "file_list_dialog.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/calculation/other_algorithms.h"
#include "engine/calculation/selectable.h"
#include "engine/files/paths.h"
#include "engine/files/system_paths.h"
#include "ui/framework/accessible_names.h"
#include "ui/framework/anchored_layout.h"
#include "ui/framework/clipboard.h"
#include "ui/framework/dropped_files.h"
#include "ui/framework/mark_symbol.h"
#include "ui/framework/message_box.h"
#include "ui/framework/save_file.h"
#include "ui/framework/unicode_text.h"
#include "ui/rules/display_scale.h"
#include "ui/rules/saved_checksums.h"
#include "ui/rules/settings_values.h"

namespace ui {

namespace {

constexpr std::uint32_t kStretch = AnchorLeft | AnchorRight;
// A clipboard another program holds open is read again after this long.
constexpr UINT kClipboardRetryMilliseconds = 200;

}  // namespace

// Starts from each selectable algorithm's default, replaces those with the saved check boxes when
// they read, then appends the "other" algorithm if its box is ticked.
AlgorithmList TickedAlgorithms(const Profile& profile) {
    std::array<bool, engine::SelectableAlgorithmCount> ticked{};
    for (int row = 0; row < engine::SelectableAlgorithmCount; ++row) {
        ticked[row] = engine::SelectableAlgorithms[row].tickedByDefault;
    }
    if (const auto boxes = ReadCheckBoxes(profile.GetString(kSettingsSection, kCheckBoxesValue))) {
        for (int row = 0; row < engine::SelectableAlgorithmCount; ++row) {
            // Saved entry 0 is not a selectable algorithm here: row r reads entry r + 1.
            ticked[row] = (*boxes)[row + 1];
        }
    }
    AlgorithmList algorithms;
    for (int row = 0; row < engine::SelectableAlgorithmCount; ++row) {
        if (ticked[row]) algorithms.push_back(engine::SelectableAlgorithms[row].algorithm);
    }
    if (ReadCheckBox(profile.GetString(kSettingsSection, kOtherCheckBoxValue))) {
        const int other =
            ReadOtherAlgorithm(profile.GetString(kSettingsSection, kOtherAlgorithmValue));
        // `other` indexes OtherAlgorithms as ReadOtherAlgorithm returned it.
        algorithms.push_back(engine::OtherAlgorithms[std::size_t(other)]);
    }
    return algorithms;
}

FileListDialog::FileListDialog(const std::vector<std::string>& paths, AlgorithmList algorithms,
                               bool compare)
    : Dialog(IDD_FILE_LIST),
      algorithms_(std::move(algorithms)),
      compare_(compare),
      icon_(LoadIconW(ResourceModule(), MAKEINTRESOURCEW(IDI_APPLICATION_ICON))) {
    // Each path becomes an undone row; nothing is digested until OnInitDialog calls StartIfNeeded.
    for (const std::string& path : paths) {
        FileListRow row;
        row.path = engine::FullPath(path);
        rows_.push_back(std::move(row));
    }
    // The list stretches both ways and the bottom controls follow the bottom edge; the empty
    // rectangles are filled by CaptureLayout.
    capturedLayout_.entries = {
        {IDC_FILES_LIST, AnchorTop | AnchorBottom | kStretch, {}},
        {IDC_FILES_SAME_LABEL, AnchorBottom | AnchorLeft, {}},
        {IDC_FILES_SAME, AnchorBottom | kStretch, {}},
        {IDC_FILES_PROGRESS, AnchorBottom | kStretch, {}},
        {IDC_FILES_CURRENT, AnchorBottom | kStretch, {}},
        {IDC_FILES_COPY, AnchorBottom | AnchorLeft, {}},
        {IDC_FILES_SAVE, AnchorBottom | AnchorLeft, {}},
        {IDC_FILES_STOP, AnchorBottom | AnchorRight, {}},
        {IDCANCEL, AnchorBottom | AnchorRight, {}},
        {IDC_FILES_GRIP, AnchorBottom | AnchorRight, {}},
    };
}

FileListDialog::~FileListDialog() {
    // The base would destroy the window after this class is gone.
    Destroy();
}

bool FileListDialog::OnInitDialog() {
    Dialog::OnInitDialog();
    SendMessageW(Window(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageW(Window(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    ShowCaption();
    SendMessageW(List(), LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP);
    // The range of 0 to 1000 matches the permille that ShowProgress and OnFinished set.
    SendMessageW(Item(IDC_FILES_PROGRESS), PBM_SETRANGE32, 0, 1000);
    SetAccessibleName(List(), LoadResourceString(IDS_NAME_FILE_LIST));
    SetAccessibleName(Item(IDC_FILES_PROGRESS), LoadResourceString(IDS_NAME_FILE_LIST_PROGRESS));
    SetAccessibleName(Item(IDC_FILES_SAME), LoadResourceString(IDS_NAME_FILE_LIST_SAME));
    CaptureLayout();
    AddColumns();
    DragAcceptFiles(Window(), TRUE);
    // The listener brings WM_CLIPBOARDUPDATE; reading once now gives the marks their text before
    // the first run ends.
    AddClipboardFormatListener(Window());
    ReadClipboard();
    // The list is virtual: only the count is set, and text comes through LVN_GETDISPINFOW.
    SendMessageW(List(), LVM_SETITEMCOUNT, WPARAM(rows_.size()), 0);
    StartIfNeeded();
    ShowSameness();
    SetFocus(compare_ ? Item(IDC_FILES_SAME) : List());
    // False because focus was set just above.
    return false;
}

void FileListDialog::AddColumns() {
    RECT client;
    GetClientRect(List(), &client);
    // Usable width is the list's client width less a vertical scroll bar and 4 base pixels.
    const int width = client.right - GetSystemMetrics(SM_CXVSCROLL) - FromBaseDpi(4);
    std::vector<std::pair<std::string, int>> columns = {
        {LoadResourceString(IDS_FILES_COLUMN_NAME), FromBaseDpi(120)},
        {LoadResourceString(IDS_FILES_COLUMN_FOLDER), FromBaseDpi(120)},
    };
    // Each digest as wide as its digits, shared out when they do not fit.
    const int rest = std::max(FromBaseDpi(80), width - columns[0].second - columns[1].second);
    for (const digest::AlgorithmDescription* algorithm : algorithms_) {
        // Seven base pixels per character, two characters per byte plus two for the mark: a
        // 32-byte digest needs 7 × 66 = 462 at base DPI.
        const int digits = FromBaseDpi(7) * (2 * algorithm->digestSize + 2);
        const int share = rest / int(algorithms_.size());
        // A lone digest gets at least `rest`. Several get the smaller of their digits and their
        // share, but no share under 90: rest 300 over three gives 100 each.
        columns.emplace_back(algorithm->name, algorithms_.size() == 1 ? std::max(rest, digits)
                                                                      : std::min(digits, std::max(share, FromBaseDpi(90))));
    }
    for (std::size_t column = 0; column < columns.size(); ++column) {
        std::wstring title = WideFromUtf8(columns[column].first);
        LVCOLUMNW item{};
        item.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        item.pszText = &title[0];
        item.cx = columns[column].second;
        item.iSubItem = int(column);
        SendMessageW(List(), LVM_INSERTCOLUMNW, WPARAM(column), reinterpret_cast<LPARAM>(&item));
    }
}

void FileListDialog::ShowCaption() {
    SetWindowString(Window(), LoadFilledString(compare_ ? IDS_FILES_COMPARE_CAPTION
                                                        : IDS_FILES_CAPTION,
                                               {std::to_string(rows_.size())}));
}

void FileListDialog::StartIfNeeded() {
    // One run at a time; OnFinished starts another for rows added meanwhile.
    if (worker_) return;
    std::vector<FileListWorker::Job> jobs;
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        // Each job carries its row index, so its results find their row again.
        if (!rows_[index].done) jobs.push_back({index, rows_[index].path});
    }
    if (jobs.empty()) return;
    // stopped_ is cleared here, so cells and sameness stop showing the stopped state once
    // digesting resumes.
    stopped_ = false;
    startTicks_ = GetTickCount64();
    worker_ = std::make_unique<FileListWorker>(Window(), kFinishedMessage, std::move(jobs),
                                               algorithms_);
    SendMessageW(Item(IDC_FILES_PROGRESS), PBM_SETPOS, 0, 0);
    EnableWindow(Item(IDC_FILES_STOP), TRUE);
    // The timer polls for batches; only kFinishedMessage ends the run.
    SetTimer(Window(), kBatchTimer, kBatchMilliseconds, nullptr);
}

void FileListDialog::Stop() {
    // Cancel only asks the worker to stop; the outcome arrives through OnFinished.
    if (worker_) worker_->Cancel();
}

void FileListDialog::AddFiles(const std::vector<std::string>& paths) {
    for (const std::string& given : paths) {
        const std::string path = engine::FullPath(given);
        // Duplicates are found by exact full-path bytes, so paths differing only in case are both
        // listed.
        const bool listed = std::any_of(rows_.begin(), rows_.end(),
                                        [&](const FileListRow& row) { return row.path == path; });
        if (listed) continue;
        FileListRow row;
        row.path = path;
        rows_.push_back(std::move(row));
    }
    // LVSICF_NOSCROLL keeps the list where the user scrolled it.
    SendMessageW(List(), LVM_SETITEMCOUNT, WPARAM(rows_.size()), LVSICF_NOSCROLL);
    ShowCaption();
    // A run under way takes the new rows when it ends.
    StartIfNeeded();
    ShowSameness();
}

void FileListDialog::TakeBatch() {
    if (!worker_) return;
    FileListWorker::Batch batch = worker_->Take();
    for (FileListWorker::Result& result : batch.results) {
        // result.row indexes rows_, which is only appended to, so it stays valid while the run
        // lasts.
        FileListRow& row = rows_[result.row];
        row.digests = std::move(result.digests);
        row.problem = std::move(result.problem);
        row.besideFile = std::move(result.besideFile);
        row.done = true;
        // Marks are judged at once against the clipboard text read last.
        row.marks = JudgeRow(row, algorithms_, clipboardText_);
        ListView_RedrawItems(List(), int(result.row), int(result.row));
    }
    if (!batch.results.empty()) ShowSameness();
    ShowProgress(batch);
}

void FileListDialog::ShowProgress(const FileListWorker::Batch& batch) {
    // No files gives 0; 3 of 8 done gives 375.
    const int permille = batch.files == 0 ? 0 : int(batch.filesDone * 1000 / batch.files);
    SendMessageW(Item(IDC_FILES_PROGRESS), PBM_SETPOS, WPARAM(permille), 0);
    if (!batch.currentFile.empty()) {
        SetWindowString(Item(IDC_FILES_CURRENT),
                        LoadFilledString(IDS_FILES_DIGESTING,
                                         {batch.currentFile, std::to_string(batch.filesDone),
                                          std::to_string(batch.files)}));
    }
}

void FileListDialog::OnFinished() {
    if (!worker_) return;
    KillTimer(Window(), kBatchTimer);
    TakeBatch();
    const int failure = worker_->Failure();
    // A failure counts as a stop, so undone rows are not started again by the test below.
    stopped_ = worker_->Stopped() || failure != 0;
    // The worker is dropped before StartIfNeeded, which does nothing while one exists.
    worker_.reset();
    // Files added meanwhile: digested at once, the run going on as one.
    if (!stopped_ && std::any_of(rows_.begin(), rows_.end(),
                                 [](const FileListRow& row) { return !row.done; })) {
        StartIfNeeded();
        ShowSameness();
        return;
    }
    // This counts rows digested in every run, not only this one.
    const std::size_t done = std::size_t(
        std::count_if(rows_.begin(), rows_.end(), [](const FileListRow& row) { return row.done; }));
    if (stopped_) {
        SetWindowString(Item(IDC_FILES_CURRENT),
                        LoadFilledString(IDS_FILES_STOPPED, {std::to_string(done),
                                                             std::to_string(rows_.size())}));
        InvalidateRect(List(), nullptr, FALSE);
    } else {
        char seconds[32];
        // startTicks_ is reset by every StartIfNeeded, the restart above included, so the seconds
        // count from the latest start.
        std::snprintf(seconds, sizeof seconds, "%.1f",
                      double(GetTickCount64() - startTicks_) / 1000.0);
        SetWindowString(Item(IDC_FILES_CURRENT),
                        LoadFilledString(IDS_FILES_DONE, {std::to_string(done), seconds}));
        SendMessageW(Item(IDC_FILES_PROGRESS), PBM_SETPOS, 1000, 0);
    }
    HWND stop = Item(IDC_FILES_STOP);
    // Focus moves off Stop before it is disabled, so the keyboard keeps a focused control.
    if (GetFocus() == stop) SetFocus(Item(IDCANCEL));
    EnableWindow(stop, FALSE);
    if (failure == FileListWorker::kOutOfMemory) {
        ShowMessage(IDS_OUT_OF_MEMORY);
    } else if (failure != 0) {
        ShowMessage(IDS_FILES_FAILED);
    }
    ShowSameness();
}

void FileListDialog::ShowSameness() {
    sameness_ = CompareRows(rows_, algorithms_.size());
    // A sameness still pending after a stop shows the stopped count instead.
    if (sameness_.kind == Sameness::Kind::Pending && stopped_) {
        sameness_.text = LoadFilledString(
            IDS_FILES_STOPPED,
            {std::to_string(std::count_if(rows_.begin(), rows_.end(),
                                          [](const FileListRow& row) { return row.done; })),
             std::to_string(rows_.size())});
    }
    // Only changed text is set, so repeated calls leave the control alone.
    if (WindowText(Item(IDC_FILES_SAME)) != sameness_.text) {
        SetWindowString(Item(IDC_FILES_SAME), sameness_.text);
    }
}

void FileListDialog::ReadClipboard() {
    const std::optional<std::string> text = ClipboardText(Window());
    // No text means the clipboard could not be opened; the timer tries again.
    if (!text) {
        // Another program has it open just now.
        SetTimer(Window(), kClipboardTimer, kClipboardRetryMilliseconds, nullptr);
        return;
    }
    KillTimer(Window(), kClipboardTimer);
    // Unchanged text skips judging every row again.
    if (*text == clipboardText_) return;
    clipboardText_ = *text;
    RefreshMarks();
}

void FileListDialog::RefreshMarks() {
    for (FileListRow& row : rows_) row.marks = JudgeRow(row, algorithms_, clipboardText_);
    InvalidateRect(List(), nullptr, FALSE);
}

INT_PTR FileListDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            if (wParam == kBatchTimer) {
                TakeBatch();
                return TRUE;
            }
            if (wParam == kClipboardTimer) {
                ReadClipboard();
                return TRUE;
            }
            break;
        case kFinishedMessage:
            OnFinished();
            return TRUE;
        case WM_CLIPBOARDUPDATE:
            ReadClipboard();
            return TRUE;
        case WM_DROPFILES:
            TakeDroppedFiles(reinterpret_cast<HDROP>(wParam));
            return TRUE;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (header->idFrom == IDC_FILES_LIST) return OnListNotify(header) ? TRUE : FALSE;
            break;
        }
        case WM_SIZE:
            ApplyLayout();
            return TRUE;
        case WM_GETMINMAXINFO:
            // Before the layout is captured there is no minimum size.
            if (!layout_.Captured()) break;
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize =
                POINT{layout_.window.right * 2 / 3, layout_.window.bottom * 2 / 3};
            return TRUE;
        case WM_DESTROY:
            KillTimer(Window(), kBatchTimer);
            KillTimer(Window(), kClipboardTimer);
            RemoveClipboardFormatListener(Window());
            worker_.reset();
            break;
        default:
            break;
    }
    return Dialog::HandleMessage(message, wParam, lParam);
}

bool FileListDialog::OnCommand(int id, int code, HWND control) {
    switch (id) {
        case IDC_FILES_STOP:
            Stop();
            return true;
        case IDC_FILES_COPY:
            Copy();
            return true;
        case IDC_FILES_SAVE:
            Save();
            return true;
        case IDC_FILES_SELECT_ALL:
            SelectAll();
            return true;
        default:
            return Dialog::OnCommand(id, code, control);
    }
}

void FileListDialog::OnCancel() {
    KillTimer(Window(), kBatchTimer);
    worker_.reset();
    EndDialog(IDCANCEL);
}

bool FileListDialog::PreTranslateMessage(MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_ESCAPE) return false;
    if (message.hwnd != Window() && !IsChild(Window(), message.hwnd)) return false;
    // A held Escape that stopped the run does not go on to close the window.
    if (message.lParam & (1 << 30)) return true;
    // With no run under way, Escape goes on to the dialog, which closes it.
    if (!worker_) return false;
    Stop();
    return true;
}

bool FileListDialog::OnListNotify(NMHDR* header) {
    switch (header->code) {
        case LVN_GETDISPINFOW:
            AnswerDisplayInfo(*reinterpret_cast<NMLVDISPINFOW*>(header));
            return true;
        case NM_CUSTOMDRAW:
            SetMessageResult(ColourCell(*reinterpret_cast<NMLVCUSTOMDRAW*>(header)));
            return true;
        case LVN_KEYDOWN: {
            const WORD key = reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey;
            // GetKeyState is negative only while Ctrl is down.
            if (GetKeyState(VK_CONTROL) >= 0) return false;
            if (key == 'C') Copy();
            if (key == 'A') SelectAll();
            return key == 'C' || key == 'A';
        }
        default:
            return false;
    }
}

void FileListDialog::AnswerDisplayInfo(NMLVDISPINFOW& info) const {
    LVITEMW& item = info.item;
    if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) return;
    // The text is blanked first, so an out-of-range row shows an empty cell.
    item.pszText[0] = L'\0';
    if (item.iItem < 0 || std::size_t(item.iItem) >= rows_.size()) return;
    const std::wstring text =
        WideFromUtf8(CellText(rows_[std::size_t(item.iItem)], item.iSubItem, stopped_));
    // lstrcpynW cuts the text to fit cchTextMax, terminator included.
    lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
}

// A matching digest on the marks' green, a differing one on their red (the
// tick or cross in front says it without colour); an unreadable row in the
// scheme's grey. High contrast keeps the system's colours.
LRESULT FileListDialog::ColourCell(NMLVCUSTOMDRAW& draw) const {
    const DWORD stage = draw.nmcd.dwDrawStage;
    // Asking for item and then subitem notifications leaves colouring to the subitem stage alone.
    if (stage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (stage == CDDS_ITEMPREPAINT) return CDRF_NOTIFYSUBITEMDRAW;
    if (stage != (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) return CDRF_DODEFAULT;
    const std::size_t index = draw.nmcd.dwItemSpec;
    if (index >= rows_.size() || Colours().Scheme() == ColourScheme::HighContrast) {
        return CDRF_DODEFAULT;
    }
    const Palette& palette = Colours().Colours();
    const FileListRow& row = rows_[index];
    draw.clrText = palette.fieldText;
    draw.clrTextBk = palette.field;
    // A row that could not be read is all grey and has no marks drawn.
    if (row.done && !row.problem.empty()) {
        draw.clrText = palette.greyText;
        return CDRF_NEWFONT;
    }
    // Digest columns follow the name and folder columns; other columns have negative numbers here
    // and are left alone.
    const int digest = draw.iSubItem - kFirstDigestColumn;
    if (digest >= 0 && std::size_t(digest) < row.marks.size() &&
        row.marks[std::size_t(digest)].kind != ResultMark::Kind::None) {
        DrawMarkedCell(draw, row.digests[std::size_t(digest)],
                       row.marks[std::size_t(digest)].kind == ResultMark::Kind::Match);
        // DrawMarkedCell painted the whole cell, so the list draws nothing over it.
        return CDRF_SKIPDEFAULT;
    }
    return CDRF_NEWFONT;
}

// A judged digest: the tick or cross drawn with lines in front (the cell's
// text starts with it too, for screen readers and copies), then the digits,
// on the marks' colour unless the row is selected.
void FileListDialog::DrawMarkedCell(NMLVCUSTOMDRAW& draw, const std::string& hex,
                                    bool match) const {
    const int index = int(draw.nmcd.dwItemSpec);
    RECT cell{};
    // On input, LVM_GETSUBITEMRECT takes the subitem in top and the rectangle kind in left.
    cell.top = draw.iSubItem;
    cell.left = LVIR_LABEL;
    SendMessageW(List(), LVM_GETSUBITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&cell));
    const bool selected =
        (SendMessageW(List(), LVM_GETITEMSTATE, WPARAM(index), LVIS_SELECTED) & LVIS_SELECTED) != 0;
    const Palette& palette = Colours().Colours();
    const COLORREF background = selected ? GetSysColor(COLOR_HIGHLIGHT)
                                         : (match ? palette.match : palette.mismatch);
    const COLORREF text = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : palette.markText;
    HDC dc = draw.nmcd.hdc;
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(dc, &cell, brush);
    DeleteObject(brush);
    const int height = cell.bottom - cell.top;
    // The symbol is 8 base pixels, shrunk to fit the row height less 4, but never under 4 pixels.
    const int size = std::max(4, std::min(FromBaseDpi(8), height - 4));
    const int left = cell.left + FromBaseDpi(4);
    DrawMarkSymbol(dc, left, cell.top + (height - size) / 2, size, match, text,
                   std::max(1, FromBaseDpi(2)));
    RECT digits = cell;
    digits.left = left + size + FromBaseDpi(4);
    digits.right -= FromBaseDpi(2);
    const std::wstring wide = WideFromUtf8(hex);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, text);
    DrawTextW(dc, wide.c_str(), int(wide.size()), &digits,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

std::vector<const FileListRow*> FileListDialog::SelectedRows() const {
    std::vector<const FileListRow*> selected;
    int index = -1;
    // Starting from -1, LVM_GETNEXTITEM returns each selected row in turn and -1 after the last.
    while ((index = int(SendMessageW(List(), LVM_GETNEXTITEM, WPARAM(index), LVNI_SELECTED))) >=
           0) {
        if (std::size_t(index) >= rows_.size()) break;
        selected.push_back(&rows_[std::size_t(index)]);
    }
    // No selection means every row.
    if (selected.empty()) {
        for (const FileListRow& row : rows_) selected.push_back(&row);
    }
    return selected;
}

std::string FileListDialog::CopyText() const {
    // Full paths, so that the lines say which file wherever they are pasted.
    return ChecksumLines(SelectedRows(), algorithms_, std::string_view(), nullptr);
}

void FileListDialog::Copy() {
    const std::string text = CopyText();
    if (text.empty()) return;
    PutClipboardText(Window(), text);
}

void FileListDialog::SelectAll() {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED;
    item.state = LVIS_SELECTED;
    SendMessageW(List(), LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&item));
}

bool FileListDialog::SaveChecksumFileTo(const std::string& path) {
    std::vector<std::string> refused;
    // `refused` gathers the rows ChecksumLines leaves out for this path; they are listed after the
    // write.
    const std::string text = ChecksumLines(SelectedRows(), algorithms_, path, &refused);
    if (text.empty() && refused.empty()) {
        ShowMessage(IDS_FILES_NOTHING_TO_SAVE);
        return false;
    }
    std::string reason;
    SaveOutcome outcome = SaveOutcome::Failed;
    if (!text.empty()) {
        // The save dialog leaves replacing to this question, asked as the file is written.
        outcome = SaveAskingAtWrite(Window(), path, text, false, &reason);
        // Declining to replace the file ends quietly.
        if (outcome == SaveOutcome::Declined) return false;
        if (outcome == SaveOutcome::Failed) {
            ui::ShowMessage(Window(), IDS_CHECKSUM_FILE_NOT_WRITTEN,
                            LoadStringWithValue(IDS_CHECKSUM_FILE_NOT_WRITTEN, "\"" + path + "\"") + "\n" +
                                reason);
            return false;
        }
    }
    if (!refused.empty()) {
        std::string names;
        for (const std::string& line : refused) names += line + "\n";
        ui::ShowMessage(Window(), IDS_FILES_LEFT_OUT,
                        LoadFilledString(IDS_FILES_LEFT_OUT, {"\"" + path + "\"", names}));
    }
    // This is true only for a file that was written; with only left-out rows it is false after the
    // message.
    return outcome == SaveOutcome::Written;
}

void FileListDialog::Save() {
    std::vector<ShownDigest> shown;
    // The empty hex fields serve only to choose the proposed extension.
    for (const digest::AlgorithmDescription* algorithm : algorithms_) shown.push_back({algorithm, ""});
    // Saving needs at least one algorithm and one row digested without a problem.
    if (shown.empty() || std::none_of(rows_.begin(), rows_.end(), [](const FileListRow& row) {
            return row.done && row.problem.empty();
        })) {
        ShowMessage(IDS_FILES_NOTHING_TO_SAVE);
        return;
    }
    const std::string extension = ProposedExtension(shown, false);
    std::vector<SaveFileType> types;
    // A single-algorithm file type is offered only when the proposed extension is not the tagged
    // one.
    if (extension != kTaggedChecksumsExtension) {
        types.push_back({LoadStringWithValue(IDS_CHECKSUM_FILE_TYPE, shown[0].algorithm->name), extension});
    }
    types.push_back({LoadResourceString(IDS_SEVERAL_ALGORITHMS_TYPE), kTaggedChecksumsExtension});
    types.push_back({LoadResourceString(IDS_ALL_FILES_TYPE), "*"});
    // "checksums.<ext>" in the first file's folder. Replacing is asked when
    // the file is written, where it is known.
    const std::optional<std::string> chosen = ChooseSavePath(
        Window(), LoadResourceString(IDS_FILES_SAVE_TITLE),
        engine::JoinPath(engine::FolderOf(rows_.front().path), "checksums." + extension,
                         engine::SeparatorFor(rows_.front().path)),
        types, false);
    if (chosen) SaveChecksumFileTo(*chosen);
}

void FileListDialog::TakeDroppedFiles(HDROP drop) { AddFiles(TakeDroppedPaths(drop)); }

void FileListDialog::CaptureLayout() {
    ui::CaptureLayout(Window(), capturedLayout_);
    layout_ = capturedLayout_;
}

void FileListDialog::OnDpiChanged(UINT previousDpi) {
    // Layout is rescaled from the captured one at creation DPI, while column widths scale from
    // their current widths at the previous DPI.
    layout_ = ScaleToDpi(capturedLayout_, CreationDpi(), Dpi());
    const int columns = kFirstDigestColumn + int(algorithms_.size());
    for (int column = 0; column < columns; ++column) {
        const int width = int(SendMessageW(List(), LVM_GETCOLUMNWIDTH, WPARAM(column), 0));
        SendMessageW(List(), LVM_SETCOLUMNWIDTH, WPARAM(column),
                     MAKELPARAM(ScaleToDpi(width, previousDpi, Dpi()), 0));
    }
}

void FileListDialog::OnColoursChanged() { InvalidateRect(List(), nullptr, TRUE); }

void FileListDialog::ApplyLayout() {
    if (!layout_.Captured()) return;
    ui::ApplyLayout(Window(), layout_);
    // The grip shows only where the window can be sized from it.
    ShowWindow(Item(IDC_FILES_GRIP), IsZoomed(Window()) ? SW_HIDE : SW_SHOW);
    InvalidateRect(Window(), nullptr, TRUE);
}

int RunFileListDialog(HWND owner, const std::vector<std::string>& paths, AlgorithmList algorithms,
                      bool compare) {
    FileListDialog dialog(paths, std::move(algorithms), compare);
    // This blocks until the dialog ends and returns its result.
    return dialog.DoModal(owner);
}

}  // namespace ui
