// The marks: whenever results are shown and whenever the clipboard changes, a
// result box whose digest a checksum file beside the file or the clipboard's
// text gives is drawn on a green background, one they give another digest
// for on a red one, and each explains itself in a tooltip.
#include "main_dialog.h"

#include <optional>

#include "engine/checksum_files/expected_digests.h"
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

// Longer texts are documents, not a digest or one checksum line with a path.
constexpr std::size_t kLongestClipboardText = 4096;

// The clipboard's text, empty when it holds none (or too long a one); nothing
// when the clipboard cannot be opened just now.
std::optional<std::string> ClipboardText(HWND owner) {
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) return std::string();
    if (!OpenClipboard(owner)) return std::nullopt;
    std::string text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        const std::size_t units = GlobalSize(data) / sizeof(wchar_t);
        const auto* wide = static_cast<const wchar_t*>(GlobalLock(data));
        if (wide != nullptr) {
            std::size_t length = 0;
            while (length < units && wide[length] != L'\0') ++length;
            if (length <= kLongestClipboardText) {
                text = Utf8FromWide(std::wstring_view(wide, length));
            }
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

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
        InvalidateRect(Item(ResultBoxOfRow(row)), nullptr, TRUE);
    }
}

std::string MainDialog::MarkText(int row) const {
    const ResultMark& mark = marks[row];
    if (mark.kind == ResultMark::Kind::None) return std::string();
    if (mark.kind == ResultMark::Kind::Match && mark.source.empty()) {
        return LoadResourceString(IDS_MATCHES_CLIPBOARD);
    }
    const bool match = mark.kind == ResultMark::Kind::Match;
    std::string text = LoadResourceString(match ? IDS_MATCHES_FILE : IDS_DOES_NOT_MATCH);
    const std::size_t place = text.find("%s");
    if (place != std::string::npos) {
        text.replace(place, 2,
                     mark.source.empty() ? LoadResourceString(IDS_THE_CLIPBOARD) : mark.source);
    }
    return text;
}

// Read-only edits ask for their colours with WM_CTLCOLORSTATIC.
INT_PTR MainDialog::ColourResultBox(HDC dc, HWND box) {
    const int row = RowOfResultBox(GetDlgCtrlID(box));
    if (row < 0 || marks[row].kind == ResultMark::Kind::None) return FALSE;
    const bool match = marks[row].kind == ResultMark::Kind::Match;
    SetBkColor(dc, match ? kMatchColour : kMismatchColour);
    return reinterpret_cast<INT_PTR>(match ? matchBrush : mismatchBrush);
}

bool MainDialog::AnswerMatchToolTip(NMHDR* notification) {
    const int row = RowOfResultBox(RequestedToolControlId(notification));
    if (row < 0 || marks[row].kind == ResultMark::Kind::None) return false;
    toolTipText = WideFromUtf8(MarkText(row));
    AnswerToolTipText(notification, toolTipText);
    return true;
}

}  // namespace ui
