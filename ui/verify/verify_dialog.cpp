#include "verify_dialog.h"

#include <commctrl.h>
#include <commdlg.h>
#include <windowsx.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "engine/files/file_writer.h"
#include "engine/files/paths.h"
#include "engine/files/system_paths.h"
#include "ui/framework/accessible_names.h"
#include "ui/framework/message_box.h"
#include "ui/rules/display_scale.h"
#include "ui/rules/settings_values.h"
#include "ui/framework/unicode_text.h"
#include "ui/framework/window_placement.h"

namespace ui {

namespace {

// Checksum files larger than this are not read whole.
constexpr std::uint64_t kLargestList = std::uint64_t(256) << 20;
constexpr DWORD kLongestPath = 32768;

constexpr std::uint32_t kStretch = AnchorLeft | AnchorRight;

// String `id` with %1, %2, ... replaced by `values`.
std::string Fill(unsigned id, std::initializer_list<std::string> values) {
    std::string text = LoadResourceString(id);
    int number = 1;
    for (const std::string& value : values) {
        const std::string mark = "%" + std::to_string(number++);
        const std::size_t at = text.find(mark);
        if (at != std::string::npos) text.replace(at, mark.size(), value);
    }
    return text;
}

std::string FileName(const std::string& path) { return std::string(engine::FileNameOf(path)); }

std::string Decimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

double Megabytes(std::uint64_t bytes) { return double(bytes) / (1024.0 * 1024.0); }

LayoutRect ToLayoutRect(const RECT& rect) {
    return LayoutRect{rect.left, rect.top, rect.right, rect.bottom};
}

LayoutRect ChildRect(HWND dialog, HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return ToLayoutRect(rect);
}

}  // namespace

VerifyDialog::VerifyDialog(const Profile& profile, std::string listPath, engine::ChecksumList list)
    : Dialog(IDD_VERIFY),
      profile_(profile),
      listPath_(std::move(listPath)),
      list_(std::make_shared<const engine::ChecksumList>(std::move(list))),
      icon_(LoadIconW(ResourceModule(), MAKEINTRESOURCEW(IDI_APPLICATION_ICON))) {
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
    SendMessageW(Window(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageW(Window(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    SetWindowString(Window(), Fill(IDS_VERIFY_CAPTION, {FileName(listPath_)}));
    SendMessageW(List(), LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP);
    SendMessageW(Item(IDC_VERIFY_PROGRESS), PBM_SETRANGE32, 0, 1000);
    SetAccessibleName(List(), LoadResourceString(IDS_NAME_VERIFY_LIST));
    SetAccessibleName(Item(IDC_VERIFY_PROGRESS), LoadResourceString(IDS_NAME_VERIFY_PROGRESS));
    CaptureLayout();
    AddColumns();
    LoadSettings();

    for (const engine::BadLine& line : list_->badLines) {
        VerifyRow row = BadLineRow(line);
        row.order = rows_.size();
        rows_.push_back(std::move(row));
    }
    counts_.badLines = list_->badLines.size();
    ShowRowCount();
    if (list_->entries.empty()) {
        SetWindowString(Item(IDC_VERIFY_SUMMARY), Fill(IDS_VERIFY_NO_LINES, {FileName(listPath_)}));
        EnableWindow(Item(IDC_VERIFY_STOP), FALSE);
    } else {
        Start();
    }
    SetFocus(List());
    return false;
}

void VerifyDialog::AddColumns() {
    std::vector<int> widths;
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
        const int width = client.right - GetSystemMetrics(SM_CXVSCROLL) - FromBaseDpi(4);
        widths = {width * 9 / 20, width * 3 / 20, width - width * 9 / 20 - width * 3 / 20};
    }
    const unsigned titles[kColumnCount] = {IDS_VERIFY_COLUMN_FILE, IDS_VERIFY_COLUMN_ALGORITHM,
                                           IDS_VERIFY_COLUMN_RESULT};
    for (int column = 0; column < kColumnCount; ++column) {
        std::wstring title = WideFromUtf8(LoadResourceString(titles[column]));
        LVCOLUMNW item{};
        item.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        item.pszText = &title[0];
        item.cx = widths[std::size_t(column)];
        item.iSubItem = column;
        SendMessageW(List(), LVM_INSERTCOLUMNW, WPARAM(column), reinterpret_cast<LPARAM>(&item));
    }
}

void VerifyDialog::Start() {
    startTicks_ = GetTickCount64();
    worker_ = std::make_unique<VerificationWorker>(Window(), kFinishedMessage, list_, listPath_);
    SetTimer(Window(), kBatchTimer, kBatchMilliseconds, nullptr);
    ShowCounts();
}

void VerifyDialog::Stop() {
    if (worker_) worker_->Cancel();
}

// The results that came since the last batch, as rows at once.
void VerifyDialog::TakeBatch() {
    if (!worker_) return;
    VerificationWorker::Batch batch = worker_->Take();
    if (!batch.results.empty()) {
        rows_.reserve(rows_.size() + batch.results.size());
        for (const engine::EntryResult& result : batch.results) {
            VerifyRow row = EntryRow(list_->entries[result.entry], result);
            row.order = rows_.size();
            switch (row.kind) {
                case RowKind::Ok:
                    ++counts_.ok;
                    break;
                case RowKind::Failed:
                    ++counts_.failed;
                    break;
                case RowKind::Missing:
                    ++counts_.missing;
                    break;
                case RowKind::Unreadable:
                    ++counts_.unreadable;
                    break;
                case RowKind::BadLine:
                    break;
            }
            rows_.push_back(std::move(row));
        }
        if (sortColumn_ >= 0) SortRows(rows_, sortColumn_, sortDescending_);
        ShowRowCount();
        ShowCounts();
    }
    doneBytes_ = batch.done;
    ShowProgress(batch.currentFile, batch.done, batch.total);
}

void VerifyDialog::OnFinished() {
    if (!worker_) return;
    KillTimer(Window(), kBatchTimer);
    TakeBatch();
    const int failure = worker_->Failure();
    counts_.stopped = worker_->Stopped() || failure != 0;
    worker_.reset();
    ShowCounts();

    const double seconds = double(GetTickCount64() - startTicks_) / 1000.0;
    const double rate = seconds > 0 ? Megabytes(doneBytes_) / seconds : 0.0;
    SetWindowString(
        Item(IDC_VERIFY_CURRENT),
        Fill(IDS_VERIFY_DONE, {Decimal(Megabytes(doneBytes_)), Decimal(seconds), Decimal(rate)}));
    if (!counts_.stopped) SendMessageW(Item(IDC_VERIFY_PROGRESS), PBM_SETPOS, 1000, 0);
    HWND stop = Item(IDC_VERIFY_STOP);
    if (GetFocus() == stop) SetFocus(Item(IDCANCEL));
    EnableWindow(stop, FALSE);
    if (failure == VerificationWorker::kOutOfMemory) {
        ShowMessage(IDS_OUT_OF_MEMORY);
    } else if (failure != 0) {
        ShowMessage(IDS_VERIFY_FAILED);
    }
}

void VerifyDialog::ShowCounts() {
    if (list_->entries.empty()) return;
    SetWindowString(Item(IDC_VERIFY_SUMMARY), SummaryLine(counts_));
}

void VerifyDialog::ShowRowCount() {
    SendMessageW(List(), LVM_SETITEMCOUNT, WPARAM(rows_.size()),
                 LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    if (sortColumn_ >= 0) InvalidateRect(List(), nullptr, FALSE);
}

void VerifyDialog::ShowProgress(const std::string& currentFile, std::uint64_t done,
                                std::uint64_t total) {
    const int permille = total == 0 ? 0 : int(std::min<std::uint64_t>(done * 1000 / total, 1000));
    SendMessageW(Item(IDC_VERIFY_PROGRESS), PBM_SETPOS, WPARAM(permille), 0);
    if (currentFile.empty()) return;
    const double seconds = double(GetTickCount64() - startTicks_) / 1000.0;
    const double rate = seconds > 0 ? Megabytes(done) / seconds : 0.0;
    SetWindowString(Item(IDC_VERIFY_CURRENT),
                    Fill(IDS_VERIFY_CHECKING, {currentFile, Decimal(rate)}));
}

INT_PTR VerifyDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            if (wParam != kBatchTimer) break;
            TakeBatch();
            return TRUE;
        case kFinishedMessage:
            OnFinished();
            return TRUE;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (header->idFrom == IDC_VERIFY_LIST) return OnListNotify(header) ? TRUE : FALSE;
            break;
        }
        case WM_CONTEXTMENU:
            if (reinterpret_cast<HWND>(wParam) != List()) break;
            ShowContextMenu(lParam);
            return TRUE;
        case WM_SIZE:
            ApplyLayout();
            return TRUE;
        case WM_GETMINMAXINFO:
            if (!layout_.Captured()) break;
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize =
                POINT{layout_.window.right, layout_.window.bottom};
            return TRUE;
        case WM_DESTROY:
            KillTimer(Window(), kBatchTimer);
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
    KillTimer(Window(), kBatchTimer);
    worker_.reset();
    EndDialog(IDCANCEL);
}

bool VerifyDialog::PreTranslateMessage(MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_ESCAPE) return false;
    if (message.hwnd != Window() && !IsChild(Window(), message.hwnd)) return false;
    // A held Escape that stopped the run does not go on to close the window.
    if (message.lParam & (1 << 30)) return true;
    if (!worker_) return false;
    Stop();
    return true;
}

bool VerifyDialog::OnListNotify(NMHDR* header) {
    switch (header->code) {
        case LVN_GETDISPINFOW:
            AnswerDisplayInfo(*reinterpret_cast<NMLVDISPINFOW*>(header));
            return true;
        case NM_CUSTOMDRAW:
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
            if (GetKeyState(VK_CONTROL) >= 0) return false;
            if (key == 'C') CopySelection();
            if (key == 'A') SelectAll();
            return key == 'C' || key == 'A';
        }
        default:
            return false;
    }
}

// Typing in the list: the next row whose file name begins with the typed
// text, letter case aside; -1 for none.
LRESULT VerifyDialog::FindRow(const NMLVFINDITEMW& find) const {
    if ((find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) == 0 || find.lvfi.psz == nullptr ||
        rows_.empty()) {
        return -1;
    }
    const std::string typed = Utf8FromWide(find.lvfi.psz);
    const std::size_t count = rows_.size();
    const std::size_t start = find.iStart >= 0 ? std::size_t(find.iStart) % count : 0;
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t index = (start + step) % count;
        if (index < start && (find.lvfi.flags & LVFI_WRAP) == 0) break;
        const std::string& file = rows_[index].file;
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
    if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) return;
    item.pszText[0] = L'\0';
    if (item.iItem < 0 || std::size_t(item.iItem) >= rows_.size()) return;
    const std::wstring text =
        WideFromUtf8(ColumnText(rows_[std::size_t(item.iItem)], item.iSubItem));
    lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
}

LRESULT VerifyDialog::ColourRow(NMLVCUSTOMDRAW& draw) const {
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
    const std::size_t index = draw.nmcd.dwItemSpec;
    if (index >= rows_.size()) return CDRF_DODEFAULT;
    switch (rows_[index].kind) {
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
        case RowKind::Ok:
            break;
    }
    return CDRF_DODEFAULT;
}

void VerifyDialog::SortBy(int column) {
    if (column < 0 || column >= kColumnCount) return;
    sortDescending_ = column == sortColumn_ && !sortDescending_;
    sortColumn_ = column;
    SortRows(rows_, sortColumn_, sortDescending_);
    // The selection named places, which now hold other rows.
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED;
    SendMessageW(List(), LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&item));
    ShowSortMark();
    InvalidateRect(List(), nullptr, FALSE);
}

void VerifyDialog::ShowSortMark() {
    HWND header = reinterpret_cast<HWND>(SendMessageW(List(), LVM_GETHEADER, 0, 0));
    for (int column = 0; column < kColumnCount; ++column) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        SendMessageW(header, HDM_GETITEMW, WPARAM(column), reinterpret_cast<LPARAM>(&item));
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (column == sortColumn_) item.fmt |= sortDescending_ ? HDF_SORTDOWN : HDF_SORTUP;
        SendMessageW(header, HDM_SETITEMW, WPARAM(column), reinterpret_cast<LPARAM>(&item));
    }
}

void VerifyDialog::ShowContextMenu(LPARAM position) {
    POINT at{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    if (at.x == -1 && at.y == -1) {
        // From the keyboard: under the focused row, or at the list's corner.
        RECT rect{};
        const int focused = int(SendMessageW(List(), LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED));
        rect.left = LVIR_BOUNDS;
        if (focused < 0 || !SendMessageW(List(), LVM_GETITEMRECT, WPARAM(focused),
                                         reinterpret_cast<LPARAM>(&rect))) {
            rect = RECT{0, 0, 0, 0};
        }
        at = POINT{rect.left + 8, rect.bottom};
        ClientToScreen(List(), &at);
    }
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) return;
    const bool anySelected = SendMessageW(List(), LVM_GETSELECTEDCOUNT, 0, 0) > 0;
    AppendMenuW(menu, MF_STRING | (anySelected ? 0u : MF_GRAYED), IDC_VERIFY_COPY,
                WideFromUtf8(LoadResourceString(IDS_VERIFY_COPY)).c_str());
    AppendMenuW(menu, MF_STRING, IDC_VERIFY_SELECT_ALL,
                WideFromUtf8(LoadResourceString(IDS_VERIFY_SELECT_ALL)).c_str());
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, Window(), nullptr);
    DestroyMenu(menu);
}

std::vector<const VerifyRow*> VerifyDialog::SelectedRows() const {
    std::vector<const VerifyRow*> selected;
    int index = -1;
    while ((index = int(SendMessageW(List(), LVM_GETNEXTITEM, WPARAM(index), LVNI_SELECTED))) >=
           0) {
        if (std::size_t(index) >= rows_.size()) break;
        selected.push_back(&rows_[std::size_t(index)]);
    }
    return selected;
}

void VerifyDialog::CopySelection() {
    const std::vector<const VerifyRow*> selected = SelectedRows();
    if (selected.empty()) return;
    const std::wstring text = WideFromUtf8(RowLines(selected));
    if (!OpenClipboard(Window())) return;
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (void* locked = memory != nullptr ? GlobalLock(memory) : nullptr) {
        std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<wchar_t*>(locked));
        GlobalUnlock(memory);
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

bool VerifyDialog::WriteReport(const std::string& path, std::string* reason) const {
    const std::string text = ReportText(listPath_, WindowText(Item(IDC_VERIFY_SUMMARY)), rows_);
    return engine::WriteWholeFile(path, text, reason);
}

void VerifyDialog::SaveReport() {
    std::vector<wchar_t> path(kLongestPath, L'\0');
    const std::wstring suggested = WideFromUtf8(FileName(listPath_) + ".report.txt");
    std::copy(suggested.begin(), suggested.end(), path.begin());
    const std::wstring title = WideFromUtf8(LoadResourceString(IDS_VERIFY_SAVE_TITLE));
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = Window();
    request.lpstrFilter = L"Text files (*.txt)\0*.txt\0All files (*.*)\0*.*\0";
    request.lpstrFile = path.data();
    request.nMaxFile = kLongestPath;
    request.lpstrTitle = title.c_str();
    request.lpstrDefExt = L"txt";
    request.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    if (!GetSaveFileNameW(&request)) return;
    const std::string chosen = Utf8FromWide(path.data());
    std::string reason;
    if (!WriteReport(chosen, &reason)) {
        ui::ShowMessage(Window(), IDS_VERIFY_SAVE_FAILED,
                        Fill(IDS_VERIFY_SAVE_FAILED, {chosen, reason}));
    }
}

void VerifyDialog::CaptureLayout() {
    RECT window;
    GetWindowRect(Window(), &window);
    capturedLayout_.window =
        LayoutRect{0, 0, window.right - window.left, window.bottom - window.top};
    RECT client;
    GetClientRect(Window(), &client);
    capturedLayout_.client = ToLayoutRect(client);
    for (LayoutEntry& entry : capturedLayout_.entries) {
        HWND control = Item(entry.controlId);
        if (control != nullptr) entry.rect = ChildRect(Window(), control);
    }
    layout_ = capturedLayout_;
}

// The layout and the columns follow the new DPI; the window's new size then
// places the controls.
void VerifyDialog::OnDpiChanged(UINT previousDpi) {
    layout_ = ScaleToDpi(capturedLayout_, CreationDpi(), Dpi());
    for (int column = 0; column < kColumnCount; ++column) {
        const int width = int(SendMessageW(List(), LVM_GETCOLUMNWIDTH, WPARAM(column), 0));
        SendMessageW(List(), LVM_SETCOLUMNWIDTH, WPARAM(column),
                     MAKELPARAM(ScaleToDpi(width, previousDpi, Dpi()), 0));
    }
}

void VerifyDialog::OnColoursChanged() {
    InvalidateRect(List(), nullptr, TRUE);
}

void VerifyDialog::ApplyLayout() {
    if (!layout_.Captured()) return;
    RECT clientRect;
    GetClientRect(Window(), &clientRect);
    const LayoutRect client = ToLayoutRect(clientRect);
    for (const LayoutEntry& entry : layout_.entries) {
        HWND control = Item(entry.controlId);
        if (control == nullptr) continue;
        const LayoutRect placed =
            AnchoredRect(ChildRect(Window(), control), entry, layout_.client, client);
        MoveWindow(control, placed.left, placed.top, placed.right - placed.left,
                   placed.bottom - placed.top, FALSE);
    }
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
    if (!IsUsableWindowRect(stored) || MonitorFromRect(&saved, MONITOR_DEFAULTTONULL) == nullptr) {
        return;  // the template's size, centred
    }
    const LONG width = std::max<LONG>(saved.right - saved.left, layout_.window.right);
    const LONG height = std::max<LONG>(saved.bottom - saved.top, layout_.window.bottom);
    RECT placed{saved.left, saved.top, saved.left + width, saved.top + height};
    if (storedDpi != Dpi()) placed = MovedOntoWorkArea(placed);
    MoveWindow(Window(), placed.left, placed.top, width, height, TRUE);
}

void VerifyDialog::SaveSettings() {
    const RECT rect = RestoredWindowRect(Window());
    profile_.WriteString(
        kSettingsSection, kVerifyWindowRectValue,
        FormatWindowRect(StoredRect{rect.left, rect.top, rect.right, rect.bottom}));
    profile_.WriteString(kSettingsSection, kVerifyWindowDpiValue, FormatStoredDpi(Dpi()));
    std::vector<int> widths;
    for (int column = 0; column < kColumnCount; ++column) {
        widths.push_back(int(SendMessageW(List(), LVM_GETCOLUMNWIDTH, WPARAM(column), 0)));
    }
    if (std::all_of(widths.begin(), widths.end(), [](int width) { return width > 0; })) {
        profile_.WriteString(kSettingsSection, kVerifyColumnsValue, FormatColumnWidths(widths));
    }
}

int RunVerifyDialog(HWND owner, const Profile& profile, const std::string& listPath) {
    const std::string path = engine::FullPath(listPath);
    std::string content;
    std::string reason;
    if (!engine::ReadWholeFile(path, &content, &reason, kLargestList)) {
        ShowMessage(owner, IDS_VERIFY_LIST_UNREADABLE,
                    Fill(IDS_VERIFY_LIST_UNREADABLE, {path, reason}));
        return 0;
    }
    VerifyDialog dialog(profile, path, engine::ReadChecksumList(content, path));
    return dialog.DoModal(owner);
}

}  // namespace ui
