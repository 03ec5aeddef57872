/*
 * Runs and shows a checksum file's verification in a resizable dialog built on a virtual list
 * view. RunVerifyDialog reads and parses the file, asks for an HMAC key when there are HMAC lines,
 * and opens the dialog. OnInitDialog makes one row per bad line and per entry, then Start launches
 * a VerificationWorker. A batch timer moves results into rows_, and order_ gives their shown
 * order, kept sorted by sort_. The worker's finished message, or the stop timer after Stop, ends
 * the run through Finish. Display, colours, search, copy and the report read rows by list position
 * through Shown, and window place, DPI and column widths are kept in the profile.
 */
#include "verify_dialog.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <optional>
#include <utility>

#include "engine/files/file_writer.h"
#include "engine/files/paths.h"
#include "engine/files/system_paths.h"
#include "ui/framework/accessible_names.h"
#include "ui/framework/anchored_layout.h"
#include "ui/framework/message_box.h"
#include "ui/framework/save_file.h"
#include "ui/rules/display_scale.h"
#include "ui/rules/settings_values.h"
#include "ui/framework/unicode_text.h"
#include "ui/framework/window_placement.h"
#include "ui/verify/hmac_key_dialog.h"

namespace ui {

namespace {

// Checksum files larger than this are not read whole.
constexpr std::uint64_t kLargestList = std::uint64_t(256) << 20;

// Controls anchored on both sides widen with the window.
constexpr std::uint32_t kStretch = AnchorLeft | AnchorRight;

std::string FileName(const std::string& path) { return std::string(engine::FileNameOf(path)); }

// One decimal, as in "12.3"; 32 characters hold any megabyte, second or rate value shown here.
std::string Decimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Binary megabytes: 1048576 bytes give 1.0.
double Megabytes(std::uint64_t bytes) { return double(bytes) / (1024.0 * 1024.0); }


}  // namespace

// The list goes into shared ownership so that a worker the dialog abandons can still hold it.
VerifyDialog::VerifyDialog(const Profile& profile, std::string listPath, engine::ChecksumList list,
                           std::optional<std::string> hmacKey, engine::ListedFileAccess& files)
    : Dialog(IDD_VERIFY),
      profile_(profile),
      listPath_(std::move(listPath)),
      list_(std::make_shared<const engine::ChecksumList>(std::move(list))),
      hmacKey_(std::move(hmacKey)),
      icon_(LoadIconW(ResourceModule(), MAKEINTRESOURCEW(IDI_APPLICATION_ICON))),
      files_(files) {
    // The list stretches both ways; the controls below it stay at the bottom, with the text lines
    // widening and the buttons keeping to their corners.
    capturedLayout_.entries = {
        {IDC_VERIFY_LIST, AnchorTop | AnchorBottom | kStretch, {}},
        {IDC_VERIFY_PROGRESS, AnchorBottom | kStretch, {}},
        {IDC_VERIFY_CURRENT, AnchorBottom | kStretch, {}},
        {IDC_VERIFY_SUMMARY, AnchorBottom | kStretch, {}},
        {IDC_VERIFY_SAVE, AnchorBottom | AnchorLeft, {}},
        {IDC_VERIFY_STOP, AnchorBottom | AnchorRight, {}},
        {IDCANCEL, AnchorBottom | AnchorRight, {}},
        {IDC_VERIFY_GRIP, AnchorBottom | AnchorRight, {}},
    };
}

VerifyDialog::~VerifyDialog() {
    // The base would destroy the window after this class is gone.
    Destroy();
}

bool VerifyDialog::OnInitDialog() {
    Dialog::OnInitDialog();
    // The same icon is used for the big and the small size.
    SendMessageW(Window(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageW(Window(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    SetWindowString(Window(), LoadFilledString(IDS_VERIFY_CAPTION, {FileName(listPath_)}));
    SendMessageW(List(), LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP);
    // The range is thousandths, so ShowProgress passes 0 to 1000.
    SendMessageW(Item(IDC_VERIFY_PROGRESS), PBM_SETRANGE32, 0, 1000);
    SetAccessibleName(List(), LoadResourceString(IDS_NAME_VERIFY_LIST));
    SetAccessibleName(Item(IDC_VERIFY_PROGRESS), LoadResourceString(IDS_NAME_VERIFY_PROGRESS));
    // Must come before LoadSettings, which uses layout_.window, the captured size, as the smallest
    // size it will place.
    CaptureLayout();
    AddColumns();
    LoadSettings();

    // Every entry is a row from the start, not checked until its result comes.
    rows_.reserve(list_->badLines.size() + list_->entries.size());
    // Bad lines come first and entries after them, so entry i is row firstEntryRow_ + i; TakeBatch
    // relies on this.
    for (const engine::BadLine& line : list_->badLines) rows_.push_back(BadLineRow(line));
    firstEntryRow_ = rows_.size();
    for (const engine::ListEntry& entry : list_->entries) rows_.push_back(NotCheckedRow(entry));
    // Each row records its own index, which TakeBatch sets again whenever it replaces the row.
    for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i].order = i;
    counts_.badLines = list_->badLines.size();
    counts_.notChecked = list_->entries.size();
    order_ = SortedOrder(rows_, sort_);
    // A virtual list is given only the count; the text comes from LVN_GETDISPINFOW.
    SendMessageW(List(), LVM_SETITEMCOUNT, WPARAM(rows_.size()), 0);
    // With no entries no worker starts and Stop is disabled; the summary names the file instead of
    // giving counts.
    if (list_->entries.empty()) {
        SetWindowString(Item(IDC_VERIFY_SUMMARY), LoadFilledString(IDS_VERIFY_NO_LINES, {FileName(listPath_)}));
        EnableWindow(Item(IDC_VERIFY_STOP), FALSE);
    } else {
        Start();
    }
    SetFocus(List());
    // False, because focus has already been put on the list.
    return false;
}

void VerifyDialog::AddColumns() {
    std::vector<int> widths;
    // Stored widths, when they can be read, are rescaled from their stored DPI to this one and
    // kept at least 1 pixel wide.
    if (auto stored = ReadColumnWidths(profile_.GetString(kSettingsSection, kVerifyColumnsValue),
                                       kColumnCount)) {
        // Written at the DPI of the stored rectangle.
        const unsigned storedDpi =
            ReadStoredDpi(profile_.GetString(kSettingsSection, kVerifyWindowDpiValue));
        for (int& width : *stored) width = std::max(1, ScaleToDpi(width, storedDpi, Dpi()));
        widths = std::move(*stored);
    } else {
        RECT client;
        GetClientRect(List(), &client);
        // Leaves room for a vertical scroll bar and a 4-pixel margin at base DPI.
        const int width = client.right - GetSystemMetrics(SM_CXVSCROLL) - FromBaseDpi(4);
        // The split is 45%, 15% and the rest: 400 pixels give 180, 60 and 160, and the three
        // always add up to the width.
        widths = {width * 9 / 20, width * 3 / 20, width - width * 9 / 20 - width * 3 / 20};
    }
    const unsigned titles[kColumnCount] = {IDS_VERIFY_COLUMN_FILE, IDS_VERIFY_COLUMN_ALGORITHM,
                                           IDS_VERIFY_COLUMN_RESULT};
    for (int column = 0; column < kColumnCount; ++column) {
        std::wstring title = WideFromUtf8(LoadResourceString(titles[column]));
        LVCOLUMNW item{};
        item.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        // The string outlives the message, which only reads it.
        item.pszText = &title[0];
        item.cx = widths[std::size_t(column)];
        item.iSubItem = column;
        SendMessageW(List(), LVM_INSERTCOLUMNW, WPARAM(column), reinterpret_cast<LPARAM>(&item));
    }
}

void VerifyDialog::Start() {
    startTicks_ = GetTickCount64();
    // The worker shares the list, key and file access; its end comes back to this window as
    // kFinishedMessage.
    worker_ = std::make_unique<VerificationWorker>(Window(), kFinishedMessage, list_, listPath_,
                                                   hmacKey_, files_);
    // Results are pulled on this timer; the worker never sends them itself.
    SetTimer(Window(), kBatchTimer, kBatchMilliseconds, nullptr);
    ShowCounts();
}

void VerifyDialog::Stop() {
    // With no worker, nothing is running or the run has ended.
    if (!worker_) return;
    worker_->Cancel();
    // The worker gets kStopPatienceMilliseconds to end after Cancel; OnStopTimer abandons it if it
    // has not.
    SetTimer(Window(), kStopTimer, kStopPatienceMilliseconds, nullptr);
}

// The results that came since the last batch: their rows take them, and
// those whose new text changes their place in a sorted list move there.
void VerifyDialog::TakeBatch() {
    if (!worker_) return;
    VerificationWorker::Batch batch = worker_->Take();
    if (!batch.results.empty()) {
        std::vector<std::size_t> moved;
        for (const engine::EntryResult& result : batch.results) {
            // A result naming an entry beyond the list is skipped.
            if (result.entry >= list_->entries.size()) continue;
            const std::size_t index = firstEntryRow_ + result.entry;
            VerifyRow row = EntryRow(list_->entries[result.entry], result);
            row.order = index;
            // The count moves from the row's old kind to its new one, so each entry is counted
            // once.
            --CountOf(counts_, rows_[index].kind);
            ++CountOf(counts_, row.kind);
            // Only a row whose text in the sorted column changed needs a new place; unsorted, the
            // order stays as it is.
            if (sort_.column != kUnsorted &&
                ColumnText(row, sort_.column) != ColumnText(rows_[index], sort_.column)) {
                moved.push_back(index);
            }
            rows_[index] = std::move(row);
        }
        if (!moved.empty()) {
            // MergeChanged re-places only the moved rows in order_, and KeepSelection keeps the
            // same rows selected across the move.
            KeepSelection([this, &moved] { MergeChanged(order_, rows_, std::move(moved), sort_); });
        }
        // Repaint without erasing; the virtual list asks for the text again.
        InvalidateRect(List(), nullptr, FALSE);
        ShowCounts();
    }
    // Kept for Finish's totals and for OnStopTimer's fallback file name.
    doneBytes_ = batch.done;
    currentFile_ = batch.currentFile;
    ShowProgress(batch.currentFile, batch.done, batch.total);
}

void VerifyDialog::OnFinished() {
    if (!worker_) return;
    // The timer stops first, so no tick runs once the worker has been reset.
    KillTimer(Window(), kBatchTimer);
    // Takes what arrived between the last tick and the end of the run.
    TakeBatch();
    const int failure = worker_->Failure();
    // A failed run also counts as stopped, so Finish leaves the bar unfilled.
    counts_.stopped = worker_->Stopped() || failure != 0;
    // Failure and Stopped must be read before the reset.
    worker_.reset();
    Finish(failure);
}

// A worker asked to stop that is still held up in a read is given up: the
// entries it has not reported stay "not checked", those of the file it
// reads saying why, and what it finds later is dropped.
void VerifyDialog::OnStopTimer() {
    KillTimer(Window(), kStopTimer);
    if (!worker_ || worker_->Finished()) return;  // its message is on the way
    KillTimer(Window(), kBatchTimer);
    TakeBatch();
    // The last batch is taken first, because Abandon drops whatever is still pending.
    worker_->Abandon();
    worker_.reset();
    counts_.stopped = true;
    // Results come in list order: the first entry not reported is the file
    // the run is held up on, whichever thread opened it.
    std::string blocked = currentFile_;
    // If every entry has a result, the last file the worker reported is named instead.
    for (std::size_t i = firstEntryRow_; i < rows_.size(); ++i) {
        if (rows_[i].kind == RowKind::NotChecked) {
            blocked = rows_[i].file;
            break;
        }
    }
    // Every unchecked entry naming that file gets the reason, not only the first one.
    for (std::size_t i = firstEntryRow_; i < rows_.size(); ++i) {
        if (rows_[i].kind == RowKind::NotChecked && rows_[i].file == blocked) {
            rows_[i].result = "not checked: its read did not end";
        }
    }
    // Only result texts changed, so only a sort on that column needs a new order.
    if (sort_.column == kResultColumn) {
        KeepSelection([this] { order_ = SortedOrder(rows_, sort_); });
    }
    InvalidateRect(List(), nullptr, FALSE);
    // Abandoning counts as a stop, not a failure; the abandoned message then replaces the totals
    // line that Finish writes.
    Finish(0);
    SetWindowString(Item(IDC_VERIFY_CURRENT), LoadFilledString(IDS_VERIFY_ABANDONED, {blocked}));
}

// The end of a run, however it ended.
void VerifyDialog::Finish(int failure) {
    KillTimer(Window(), kStopTimer);
    ShowCounts();

    // For example, 52428800 bytes in 4 seconds show as 50.0 MB in 4.0 s at 12.5 MB/s.
    const double seconds = double(GetTickCount64() - startTicks_) / 1000.0;
    const double rate = seconds > 0 ? Megabytes(doneBytes_) / seconds : 0.0;
    SetWindowString(
        Item(IDC_VERIFY_CURRENT),
        LoadFilledString(IDS_VERIFY_DONE, {Decimal(Megabytes(doneBytes_)), Decimal(seconds), Decimal(rate)}));
    // A stopped or failed run leaves the bar where it was.
    if (!counts_.stopped) SendMessageW(Item(IDC_VERIFY_PROGRESS), PBM_SETPOS, 1000, 0);
    HWND stop = Item(IDC_VERIFY_STOP);
    // Focus leaves Stop before it is disabled, so the keyboard is not left on a disabled control.
    if (GetFocus() == stop) SetFocus(Item(IDCANCEL));
    EnableWindow(stop, FALSE);
    if (failure == VerificationWorker::kOutOfMemory) {
        ShowMessage(IDS_OUT_OF_MEMORY);
    } else if (failure != 0) {
        ShowMessage(IDS_VERIFY_FAILED);
    }
}

void VerifyDialog::ShowCounts() {
    // An empty list keeps the no-lines message that OnInitDialog set.
    if (list_->entries.empty()) return;
    SetWindowString(Item(IDC_VERIFY_SUMMARY), SummaryLine(counts_));
}

void VerifyDialog::ShowProgress(const std::string& currentFile, std::uint64_t done,
                                std::uint64_t total) {
    // Thousandths, capped at 1000: 3 MB of 8 MB gives 375; a zero total gives 0.
    const int permille = total == 0 ? 0 : int(std::min<std::uint64_t>(done * 1000 / total, 1000));
    SendMessageW(Item(IDC_VERIFY_PROGRESS), PBM_SETPOS, WPARAM(permille), 0);
    // An empty name keeps the line that is already shown.
    if (currentFile.empty()) return;
    const double seconds = double(GetTickCount64() - startTicks_) / 1000.0;
    const double rate = seconds > 0 ? Megabytes(done) / seconds : 0.0;
    SetWindowString(Item(IDC_VERIFY_CURRENT),
                    LoadFilledString(IDS_VERIFY_CHECKING, {currentFile, Decimal(rate)}));
}

INT_PTR VerifyDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            if (wParam == kBatchTimer) {
                TakeBatch();
                return TRUE;
            }
            if (wParam == kStopTimer) {
                OnStopTimer();
                return TRUE;
            }
            break;
        case kFinishedMessage:
            OnFinished();
            return TRUE;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            // Only the list's notifications are handled here; their answer becomes the message
            // result.
            if (header->idFrom == IDC_VERIFY_LIST) return OnListNotify(header) ? TRUE : FALSE;
            break;
        }
        case WM_CONTEXTMENU:
            // Context menus for other controls go on to the base.
            if (reinterpret_cast<HWND>(wParam) != List()) break;
            ShowContextMenu(lParam);
            return TRUE;
        case WM_SIZE:
            ApplyLayout();
            return TRUE;
        case WM_GETMINMAXINFO:
            if (!layout_.Captured()) break;
            // The captured template size is the smallest size the window can be dragged to.
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize =
                POINT{layout_.window.right, layout_.window.bottom};
            return TRUE;
        case WM_DESTROY:
            KillTimer(Window(), kBatchTimer);
            KillTimer(Window(), kStopTimer);
            // Timers stop and the worker is stopped or given up while the window still exists; the
            // settings are saved before the base destroys it.
            worker_.reset();
            SaveSettings();
            break;
        default:
            break;
    }
    return Dialog::HandleMessage(message, wParam, lParam);
}

bool VerifyDialog::OnCommand(int id, int code, HWND control) {
    switch (id) {
        case IDC_VERIFY_STOP:
            Stop();
            return true;
        case IDC_VERIFY_SAVE:
            SaveReport();
            return true;
        case IDC_VERIFY_COPY:
            CopySelection();
            return true;
        case IDC_VERIFY_SELECT_ALL:
            SelectAll();
            return true;
        default:
            return Dialog::OnCommand(id, code, control);
    }
}

void VerifyDialog::OnCancel() {
    // Timers stop first so no tick reaches a reset worker; the reset stops or gives up on the
    // worker before the dialog ends.
    KillTimer(Window(), kBatchTimer);
    KillTimer(Window(), kStopTimer);
    worker_.reset();
    EndDialog(IDCANCEL);
}

bool VerifyDialog::PreTranslateMessage(MSG& message) {
    // Only Escape sent to this dialog or one of its controls is handled.
    if (message.message != WM_KEYDOWN || message.wParam != VK_ESCAPE) return false;
    if (message.hwnd != Window() && !IsChild(Window(), message.hwnd)) return false;
    // A held Escape that stopped the run does not go on to close the window.
    if (message.lParam & (1 << 30)) return true;
    // With no run, Escape is passed on as usual.
    if (!worker_) return false;
    Stop();
    // During a run, Escape stops it instead of closing the dialog.
    return true;
}

bool VerifyDialog::OnListNotify(NMHDR* header) {
    switch (header->code) {
        case LVN_GETDISPINFOW:
            AnswerDisplayInfo(*reinterpret_cast<NMLVDISPINFOW*>(header));
            return true;
        case NM_CUSTOMDRAW:
            // The custom-draw answer goes back as the message result, not as the return value.
            SetMessageResult(ColourRow(*reinterpret_cast<NMLVCUSTOMDRAW*>(header)));
            return true;
        case LVN_COLUMNCLICK:
            SortBy(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
            return true;
        case LVN_ODFINDITEMW:
            SetMessageResult(FindRow(*reinterpret_cast<NMLVFINDITEMW*>(header)));
            return true;
        case LVN_KEYDOWN: {
            const WORD key = reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey;
            // GetKeyState is negative only while Ctrl is down; without it the key goes to the
            // list.
            if (GetKeyState(VK_CONTROL) >= 0) return false;
            if (key == 'C') CopySelection();
            if (key == 'A') SelectAll();
            // Other keys are left to the list.
            return key == 'C' || key == 'A';
        }
        default:
            return false;
    }
}

// Typing in the list: the next row whose file name begins with the typed
// text, letter case aside; -1 for none.
LRESULT VerifyDialog::FindRow(const NMLVFINDITEMW& find) const {
    // Only string searches are answered; a missing text or an empty list finds nothing.
    if ((find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) == 0 || find.lvfi.psz == nullptr ||
        rows_.empty()) {
        return -1;
    }
    const std::string typed = Utf8FromWide(find.lvfi.psz);
    const std::size_t count = rows_.size();
    // The search starts at iStart, wrapped into range; a negative start means the top.
    const std::size_t start = find.iStart >= 0 ? std::size_t(find.iStart) % count : 0;
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t index = (start + step) % count;
        // Without LVFI_WRAP the search ends at the bottom: with 5 rows from 3 it tries 3 and 4,
        // then stops at 0.
        if (index < start && (find.lvfi.flags & LVFI_WRAP) == 0) break;
        const std::string& file = Shown(index).file;
        if (file.size() >= typed.size() &&
            std::equal(typed.begin(), typed.end(), file.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            return LRESULT(index);
        }
    }
    return -1;
}

void VerifyDialog::AnswerDisplayInfo(NMLVDISPINFOW& info) const {
    LVITEMW& item = info.item;
    // There is no buffer to fill.
    if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) return;
    // Emptied first, so a row out of range shows blank.
    item.pszText[0] = L'\0';
    if (item.iItem < 0 || std::size_t(item.iItem) >= rows_.size()) return;
    const std::wstring text = WideFromUtf8(ColumnText(Shown(std::size_t(item.iItem)), item.iSubItem));
    // lstrcpynW truncates to cchTextMax and always ends the text with a null.
    lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
}

LRESULT VerifyDialog::ColourRow(NMLVCUSTOMDRAW& draw) const {
    // Asks to be called for each item, the only stage at which colours are set.
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
    const std::size_t index = draw.nmcd.dwItemSpec;
    if (index >= rows_.size()) return CDRF_DODEFAULT;
    switch (Shown(index).kind) {
        case RowKind::Failed:
            draw.clrText = kFailedColour;
            draw.clrTextBk = kFailedBackground;
            return CDRF_NEWFONT;
        case RowKind::Missing:
        case RowKind::BadLine:
            draw.clrText = kMissingColour;
            return CDRF_NEWFONT;
        case RowKind::Unreadable:
            draw.clrText = kUnreadableColour;
            return CDRF_NEWFONT;
        case RowKind::NotChecked:
            // Not-checked text follows the light or dark scheme.
            draw.clrText = Colours().Dark() ? kNotCheckedDarkColour : kNotCheckedColour;
            return CDRF_NEWFONT;
        case RowKind::Ok:
            break;
    }
    // Ok rows are drawn in the default colours.
    return CDRF_DODEFAULT;
}

void VerifyDialog::SortBy(int column) {
    if (column < 0 || column >= kColumnCount) return;
    // A click on the ascending column sorts it descending; any other click sorts ascending.
    const RowSort sort{column, column == sort_.column && !sort_.descending};
    KeepSelection([this, sort] {
        sort_ = sort;
        order_ = SortedOrder(rows_, sort_);
    });
    ShowSortMark();
    InvalidateRect(List(), nullptr, FALSE);
}

// The list view keeps its selection by position; the rows it names move.
template <typename Reorder>
void VerifyDialog::KeepSelection(Reorder reorder) {
    HWND list = List();
    const std::size_t count = order_.size();
    const auto stateAt = [list](std::size_t position, UINT state, UINT mask) {
        LVITEMW item{};
        item.state = state;
        item.stateMask = mask;
        SendMessageW(list, LVM_SETITEMSTATE, WPARAM(position), reinterpret_cast<LPARAM>(&item));
    };
    const auto next = [list](int from, UINT flags) {
        return int(SendMessageW(list, LVM_GETNEXTITEM, WPARAM(from), flags));
    };
    // Every row selected stays so in any order.
    const bool all = std::size_t(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0)) == count;
    // When all rows are selected this stays empty, so no selection state is sent afterwards.
    std::vector<std::size_t> before;  // selected positions, ascending
    if (!all) {
        for (int at = next(-1, LVNI_SELECTED); at >= 0 && std::size_t(at) < count;
             at = next(at, LVNI_SELECTED)) {
            before.push_back(std::size_t(at));
        }
    }
    std::vector<std::size_t> selectedRows;
    selectedRows.reserve(before.size());
    // The selected row indices are read before reorder changes order_.
    for (std::size_t at : before) selectedRows.push_back(order_[at]);
    constexpr std::size_t kNone = std::size_t(-1);
    const auto rowAt = [this, count](int position) {
        return position >= 0 && std::size_t(position) < count ? order_[std::size_t(position)]
                                                              : kNone;
    };
    // Focus and the selection mark follow their rows too; kNone when there is no such row.
    const std::size_t focusedRow = rowAt(next(-1, LVNI_FOCUSED));
    const std::size_t markRow = rowAt(int(SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0)));

    reorder();

    std::vector<std::size_t> placeOf(count);
    // placeOf inverts order_, mapping a row index to its new position.
    for (std::size_t at = 0; at < count; ++at) placeOf[order_[at]] = at;
    std::vector<std::size_t> after;
    after.reserve(selectedRows.size());
    for (std::size_t row : selectedRows) after.push_back(placeOf[row]);
    // Sorted so set_difference can compare it with before.
    std::sort(after.begin(), after.end());
    // Only the places whose state differs are told.
    std::vector<std::size_t> changes;
    // With before {1,4} and after {2,4}, position 1 is deselected and 2 selected, while 4 is left
    // alone.
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                        std::back_inserter(changes));
    for (std::size_t at : changes) stateAt(at, 0, LVIS_SELECTED);
    changes.clear();
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::back_inserter(changes));
    for (std::size_t at : changes) stateAt(at, LVIS_SELECTED, LVIS_SELECTED);
    if (focusedRow != kNone) stateAt(placeOf[focusedRow], LVIS_FOCUSED, LVIS_FOCUSED);
    if (markRow != kNone) SendMessageW(list, LVM_SETSELECTIONMARK, 0, LPARAM(placeOf[markRow]));
}

void VerifyDialog::ShowSortMark() {
    HWND header = reinterpret_cast<HWND>(SendMessageW(List(), LVM_GETHEADER, 0, 0));
    for (int column = 0; column < kColumnCount; ++column) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        SendMessageW(header, HDM_GETITEMW, WPARAM(column), reinterpret_cast<LPARAM>(&item));
        // Both arrows are cleared, then the sorted column gets one in its direction.
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (column == sort_.column) item.fmt |= sort_.descending ? HDF_SORTDOWN : HDF_SORTUP;
        SendMessageW(header, HDM_SETITEMW, WPARAM(column), reinterpret_cast<LPARAM>(&item));
    }
}

void VerifyDialog::ShowContextMenu(LPARAM position) {
    POINT at{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    // WM_CONTEXTMENU reports (-1,-1) when the menu was opened from the keyboard.
    if (at.x == -1 && at.y == -1) {
        // From the keyboard: under the focused row, or at the list's corner.
        RECT rect{};
        const int focused = int(SendMessageW(List(), LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED));
        // LVM_GETITEMRECT reads which part of the item to measure from rect.left.
        rect.left = LVIR_BOUNDS;
        if (focused < 0 || !SendMessageW(List(), LVM_GETITEMRECT, WPARAM(focused),
                                         reinterpret_cast<LPARAM>(&rect))) {
            // With no focused row, the menu opens near the list's top-left corner.
            rect = RECT{0, 0, 0, 0};
        }
        at = POINT{rect.left + 8, rect.bottom};
        ClientToScreen(List(), &at);
    }
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) return;
    const bool anySelected = SendMessageW(List(), LVM_GETSELECTEDCOUNT, 0, 0) > 0;
    // Copy is greyed while nothing is selected.
    AppendMenuW(menu, MF_STRING | (anySelected ? 0u : MF_GRAYED), IDC_VERIFY_COPY,
                WideFromUtf8(LoadResourceString(IDS_VERIFY_COPY)).c_str());
    AppendMenuW(menu, MF_STRING, IDC_VERIFY_SELECT_ALL,
                WideFromUtf8(LoadResourceString(IDS_VERIFY_SELECT_ALL)).c_str());
    // The chosen command comes back to this window as WM_COMMAND, which OnCommand handles.
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, Window(), nullptr);
    DestroyMenu(menu);
}

std::vector<const VerifyRow*> VerifyDialog::SelectedRows() const {
    std::vector<const VerifyRow*> selected;
    int index = -1;
    while ((index = int(SendMessageW(List(), LVM_GETNEXTITEM, WPARAM(index), LVNI_SELECTED))) >=
           0) {
        // Positions past the rows are not read.
        if (std::size_t(index) >= rows_.size()) break;
        selected.push_back(&Shown(std::size_t(index)));
    }
    return selected;
}

void VerifyDialog::CopySelection() {
    const std::vector<const VerifyRow*> selected = SelectedRows();
    if (selected.empty()) return;
    const std::wstring text = WideFromUtf8(RowLines(selected));
    if (!OpenClipboard(Window())) return;
    EmptyClipboard();
    // Leaves room for the terminating null.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (void* locked = memory != nullptr ? GlobalLock(memory) : nullptr) {
        std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<wchar_t*>(locked));
        GlobalUnlock(memory);
        // On success the clipboard owns the memory; only a refused handle is freed here.
        if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
    } else if (memory != nullptr) {
        GlobalFree(memory);
    }
    CloseClipboard();
}

void VerifyDialog::SelectAll() {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED;
    item.state = LVIS_SELECTED;
    SendMessageW(List(), LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&item));
}

std::string VerifyDialog::ReportNow() const {
    std::vector<const VerifyRow*> shown;
    shown.reserve(order_.size());
    // The report lists rows in the order shown, current sort included.
    for (std::size_t position = 0; position < order_.size(); ++position) {
        shown.push_back(&Shown(position));
    }
    // The summary line is taken as it stands on screen.
    return ReportText(listPath_, WindowText(Item(IDC_VERIFY_SUMMARY)), shown);
}

bool VerifyDialog::WriteReport(const std::string& path, std::string* reason) const {
    return engine::WriteWholeFile(path, ReportNow(), reason);
}

void VerifyDialog::SaveReport() {
    TakeBatch();  // what has come so far
    const std::optional<std::string> chosen = ChooseSavePath(
        Window(), LoadResourceString(IDS_VERIFY_SAVE_TITLE), FileName(listPath_) + ".report.txt",
        {{"Text files", "txt"}, {"All files", "*"}}, true);
    if (!chosen) return;
    std::string reason;
    // The dialog asked about a file that was there.
    if (SaveAskingAtWrite(Window(), *chosen, ReportNow(), FileIsThere(*chosen), &reason) ==
        SaveOutcome::Failed) {
        ui::ShowMessage(Window(), IDS_VERIFY_SAVE_FAILED,
                        LoadFilledString(IDS_VERIFY_SAVE_FAILED, {*chosen, reason}));
    }
}

void VerifyDialog::CaptureLayout() {
    ui::CaptureLayout(Window(), capturedLayout_);
    // layout_ starts as the captured layout; OnDpiChanged rescales it from capturedLayout_.
    layout_ = capturedLayout_;
}

// The layout and the columns follow the new DPI; the window's new size then
// places the controls.
void VerifyDialog::OnDpiChanged(UINT previousDpi) {
    // Rescaled each time from the layout captured at creation DPI, so repeated changes do not
    // build up rounding.
    layout_ = ScaleToDpi(capturedLayout_, CreationDpi(), Dpi());
    for (int column = 0; column < kColumnCount; ++column) {
        const int width = int(SendMessageW(List(), LVM_GETCOLUMNWIDTH, WPARAM(column), 0));
        // Each column is rescaled from its current width at the previous DPI.
        SendMessageW(List(), LVM_SETCOLUMNWIDTH, WPARAM(column),
                     MAKELPARAM(ScaleToDpi(width, previousDpi, Dpi()), 0));
    }
}

void VerifyDialog::OnColoursChanged() {
    // Erased as well, since row colours depend on the scheme.
    InvalidateRect(List(), nullptr, TRUE);
}

void VerifyDialog::ApplyLayout() {
    if (!layout_.Captured()) return;
    ui::ApplyLayout(Window(), layout_);
    // The grip shows only where the window can be sized from it.
    ShowWindow(Item(IDC_VERIFY_GRIP), IsZoomed(Window()) ? SW_HIDE : SW_SHOW);
    InvalidateRect(Window(), nullptr, TRUE);
}

void VerifyDialog::LoadSettings() {
    const unsigned storedDpi =
        ReadStoredDpi(profile_.GetString(kSettingsSection, kVerifyWindowDpiValue));
    const StoredRect stored = RectAtDpi(
        ReadWindowRect(profile_.GetString(kSettingsSection, kVerifyWindowRectValue)), storedDpi,
        Dpi());
    const RECT saved{stored.left, stored.top, stored.right, stored.bottom};
    // A rectangle that cannot be used, or that lies on no monitor, is ignored.
    if (!IsUsableWindowRect(stored) || MonitorFromRect(&saved, MONITOR_DEFAULTTONULL) == nullptr) {
        return;  // the template's size, centred
    }
    // The window is never placed smaller than the captured template size.
    const LONG width = std::max<LONG>(saved.right - saved.left, layout_.window.right);
    const LONG height = std::max<LONG>(saved.bottom - saved.top, layout_.window.bottom);
    RECT placed{saved.left, saved.top, saved.left + width, saved.top + height};
    // A rectangle saved at another DPI may leave the work area once rescaled, so it is moved back
    // onto it.
    if (storedDpi != Dpi()) placed = MovedOntoWorkArea(placed);
    MoveWindow(Window(), placed.left, placed.top, width, height, TRUE);
}

void VerifyDialog::SaveSettings() {
    const RECT rect = RestoredWindowRect(Window());
    profile_.WriteString(
        kSettingsSection, kVerifyWindowRectValue,
        FormatWindowRect(StoredRect{rect.left, rect.top, rect.right, rect.bottom}));
    // The DPI is stored beside the rectangle and widths so that LoadSettings and AddColumns can
    // rescale them.
    profile_.WriteString(kSettingsSection, kVerifyWindowDpiValue, FormatStoredDpi(Dpi()));
    std::vector<int> widths;
    for (int column = 0; column < kColumnCount; ++column) {
        widths.push_back(int(SendMessageW(List(), LVM_GETCOLUMNWIDTH, WPARAM(column), 0)));
    }
    // Widths are written only when every column is wider than zero.
    if (std::all_of(widths.begin(), widths.end(), [](int width) { return width > 0; })) {
        profile_.WriteString(kSettingsSection, kVerifyColumnsValue, FormatColumnWidths(widths));
    }
}

int RunVerifyDialog(HWND owner, const Profile& profile, const std::string& listPath) {
    const std::string path = engine::FullPath(listPath);
    std::string content;
    std::string reason;
    // Files larger than kLargestList, 256 MiB, are refused, and the reason is shown.
    if (!engine::ReadWholeFile(path, &content, &reason, kLargestList)) {
        ShowMessage(owner, IDS_VERIFY_LIST_UNREADABLE,
                    LoadFilledString(IDS_VERIFY_LIST_UNREADABLE, {path, reason}));
        return 0;
    }
    engine::ChecksumList list = engine::ReadChecksumList(content, path);
    std::optional<std::string> key;
    // The key is asked for once, before the dialog opens.
    if (HasHmacLines(list)) {
        key = AskHmacKey(owner, FileName(path));
        if (key) {
            engine::ListRules rules;
            rules.taggedHmacKey = true;
            // With a key, the list is parsed again with taggedHmacKey set; after a cancel the
            // first parse is kept and no key is passed.
            list = engine::ReadChecksumList(content, path, rules);
        }
    }
    VerifyDialog dialog(profile, path, std::move(list), std::move(key));
    // The dialog's result is returned; 0 means the file could not be read.
    return dialog.DoModal(owner);
}

}  // namespace ui
