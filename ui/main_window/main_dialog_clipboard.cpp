// The marks: whenever results are shown and whenever the clipboard changes, a
// result box whose digest a checksum file beside the file or the clipboard's
// text gives is drawn on a green background with a tick at its right end,
// one they give another digest for on a red one with a cross; each explains
// itself in a tooltip and to screen readers. An unmarked box's tooltip
// shows its whole digest.
#include "main_dialog.h"

#include <algorithm>
#include <optional>

#include <commctrl.h>

#include "engine/checksum_files/expected_digests.h"
#include "ui/framework/accessible_names.h"
#include "ui/framework/clipboard.h"
#include "ui/framework/mark_symbol.h"
#include "ui/framework/message_box.h"
#include "ui/resources/resource.h"
#include "ui/framework/tool_tips.h"
#include "ui/framework/unicode_text.h"

namespace ui {

namespace {

// A clipboard another program holds open is read again: quickly for about a
// second, then now and then until it opens.
constexpr UINT kQuickRetryMilliseconds = 30;
constexpr int kQuickRetries = 33;
constexpr UINT kSlowRetryMilliseconds = 500;

int RowOfResultBox(int controlId) {
    for (int row = 0; row < MainDialog::kRowCount; ++row) {
        if (MainDialog::kRows[row].resultId == controlId) return row;
    }
    return controlId == IDC_RESULT_OTHER ? MainDialog::kOtherRow : -1;
}

}  // namespace

void MainDialog::ListenToClipboard() {
    AddClipboardFormatListener(Window());
    ReadClipboard();
}

void MainDialog::StopListeningToClipboard() { RemoveClipboardFormatListener(Window()); }

void MainDialog::ReadClipboard() {
    if (std::optional<std::string> text = ClipboardText(Window())) {
        clipboardText = std::move(*text);
        clipboardRetries = 0;
        KillTimer(Window(), kClipboardTimer);
    } else if (clipboardRetries == 0) {
        // Another program has it open just now; the window carries on.
        clipboardRetries = 1;
        SetTimer(Window(), kClipboardTimer, kQuickRetryMilliseconds, nullptr);
    }
}

void MainDialog::OnClipboardChanged() {
    // A new change is read again quickly, even after a long wait.
    clipboardRetries = 0;
    ReadClipboard();
    // The text read last is gone: until the new one is read, nothing is
    // marked.
    if (clipboardRetries > 0) clipboardText.clear();
    RefreshMarks();
}

void MainDialog::RetryClipboard() {
    if (++clipboardRetries == kQuickRetries) {
        SetTimer(Window(), kClipboardTimer, kSlowRetryMilliseconds, nullptr);
    }
    ReadClipboard();
    RefreshMarks();
}

void MainDialog::RefreshMarks() {
    std::vector<ShownResult> shown;
    for (int row = 0; row <= kOtherRow; ++row) {
        shown.push_back({&AlgorithmOfRow(row), ResultOfRow(row)});
    }
    MarkSources sources;
    sources.plainFileDigests = !resultsPath.empty() && !resultsKeyed;
    if (sources.plainFileDigests) {
        sources.besideFile = expectedBesideFile;
        sources.namingFile = engine::DigestsNamingFile(clipboardText, resultsPath);
    }
    sources.clipboard = clipboardText;
    const std::vector<ResultMark> judged = JudgeResults(shown, sources);
    for (int row = 0; row <= kOtherRow; ++row) {
        if (judged[row] == marks[row]) continue;
        marks[row] = judged[row];
        ShowMarkOnBox(row);
    }
}

// Room for the symbol at the box's right end while it is marked (none
// otherwise, so that an unmarked box is as it always was), the mark in the
// box's accessible description, and a repaint.
void MainDialog::ShowMarkOnBox(int row) {
    HWND box = Item(ResultBoxOfRow(row));
    if (box == nullptr) return;
    const bool marked = marks[row].kind != ResultMark::Kind::None;
    SendMessageW(box, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, marked ? FromBaseDpi(16) : 0));
    SetAccessibleDescription(box, MarkText(row));
    InvalidateRect(box, nullptr, TRUE);
}

void MainDialog::WatchResultBoxes() {
    for (int row = 0; row <= kOtherRow; ++row) {
        SetWindowSubclass(Item(ResultBoxOfRow(row)), ResultBoxProc, 0,
                          reinterpret_cast<DWORD_PTR>(this));
    }
}

LRESULT CALLBACK MainDialog::ResultBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR, DWORD_PTR data) {
    if (message == WM_NCDESTROY) RemoveWindowSubclass(box, ResultBoxProc, 0);
    const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
    if (message == WM_PAINT) {
        auto* dialog = reinterpret_cast<MainDialog*>(data);
        const int row = RowOfResultBox(GetDlgCtrlID(box));
        if (row >= 0) dialog->DrawMarkSymbol(box, row);
    }
    return result;
}

// A tick for a match, a cross for a mismatch, drawn as lines in the box's
// text colour so that no font has to have them; clear of the box's last
// pixels at the right.
void MainDialog::DrawMarkSymbol(HWND box, int row) {
    const ResultMark::Kind kind = marks[row].kind;
    if (kind == ResultMark::Kind::None) return;
    RECT client;
    GetClientRect(box, &client);
    const int size = std::min<int>(FromBaseDpi(8), client.bottom - client.top - 2);
    if (size < 4) return;
    const int left = client.right - FromBaseDpi(4) - size;
    const int top = (client.top + client.bottom - size) / 2;
    HDC dc = GetDC(box);
    if (dc == nullptr) return;
    const COLORREF colour = Colours().Scheme() == ColourScheme::Light
                                ? GetSysColor(COLOR_WINDOWTEXT)
                                : Colours().Colours().markText;
    ui::DrawMarkSymbol(dc, left, top, size, kind == ResultMark::Kind::Match, colour,
                       std::max(1, FromBaseDpi(2)));
    ReleaseDC(box, dc);
}

std::string MainDialog::MarkText(int row) const {
    const ResultMark& mark = marks[row];
    if (mark.kind == ResultMark::Kind::None) return std::string();
    if (mark.kind == ResultMark::Kind::Match && mark.source.empty()) {
        return LoadResourceString(IDS_MATCHES_CLIPBOARD);
    }
    const bool match = mark.kind == ResultMark::Kind::Match;
    return LoadStringWithValue(match ? IDS_MATCHES_FILE : IDS_DOES_NOT_MATCH,
                               mark.source.empty() ? LoadResourceString(IDS_THE_CLIPBOARD)
                                                   : mark.source);
}

// Read-only edits ask for their colours with WM_CTLCOLORSTATIC. High
// contrast leaves every colour to the system: the symbol is the mark.
INT_PTR MainDialog::ColourResultBox(HDC dc, HWND box) {
    const int row = RowOfResultBox(GetDlgCtrlID(box));
    if (row < 0 || marks[row].kind == ResultMark::Kind::None) return FALSE;
    if (Colours().Scheme() == ColourScheme::HighContrast) return FALSE;
    const bool match = marks[row].kind == ResultMark::Kind::Match;
    const Palette& colours = Colours().Colours();
    const COLORREF background = match ? colours.match : colours.mismatch;
    SetBkColor(dc, background);
    if (Colours().Dark()) SetTextColor(dc, colours.markText);
    return reinterpret_cast<INT_PTR>(OwnColours().Brush(background));
}

// A marked box explains its mark; an unmarked one shows its whole digest,
// however narrow the box.
bool MainDialog::AnswerResultToolTip(NMHDR* notification) {
    const int row = RowOfResultBox(RequestedToolControlId(notification));
    if (row < 0) return false;
    toolTipText = WideFromUtf8(marks[row].kind != ResultMark::Kind::None ? MarkText(row)
                                                                         : ResultOfRow(row));
    AnswerToolTipText(notification, toolTipText);
    return true;
}

void MainDialog::OnColoursChanged() {
    ShowLogo();
    for (int row = 0; row <= kOtherRow; ++row) {
        InvalidateRect(Item(ResultBoxOfRow(row)), nullptr, TRUE);
    }
}

}  // namespace ui
