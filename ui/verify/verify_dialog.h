// The verification window: every entry of a checksum file checked against
// its file on a worker thread, the rows filled in as results come, with
// progress, a summary, sorting, copying and a saved report.
#ifndef QUANDREL_UI_VERIFY_DIALOG_H
#define QUANDREL_UI_VERIFY_DIALOG_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/framework/win32.h"

#include <commctrl.h>

#include "ui/rules/anchor_layout.h"
#include "ui/framework/dialog.h"
#include "engine/checksum_files/checksum_list.h"
#include "engine/checksum_files/list_verification.h"
#include "ui/framework/profile.h"
#include "ui/resources/resource.h"
#include "verification_worker.h"
#include "ui/rules/verify_rows.h"

namespace ui {

class VerifyDialog final : public Dialog {
public:
    // Posted by the worker when it has ended.
    static constexpr UINT kFinishedMessage = WM_APP + 20;
    // The rows are taken from the worker this often while it runs.
    static constexpr UINT_PTR kBatchTimer = 1;
    static constexpr UINT kBatchMilliseconds = 100;
    // A worker asked to stop that has not ended this long after is left to
    // end on its own (a read held up by a device or a share).
    static constexpr UINT_PTR kStopTimer = 2;
    static constexpr UINT kStopPatienceMilliseconds = 500;
    // Row colours: FAILED in red, missing in grey, unreadable in orange, not
    // checked in blue-grey (lighter in the dark).
    static constexpr COLORREF kFailedColour = RGB(200, 0, 0);
    static constexpr COLORREF kFailedBackground = RGB(255, 228, 228);
    static constexpr COLORREF kMissingColour = RGB(128, 128, 128);
    static constexpr COLORREF kUnreadableColour = RGB(192, 96, 0);
    static constexpr COLORREF kNotCheckedColour = RGB(96, 112, 160);
    static constexpr COLORREF kNotCheckedDarkColour = RGB(150, 170, 220);

    // `profile` must outlive the dialog; `listPath` is UTF-8. HMAC entries
    // are checked with `hmacKey`'s bytes. `files` reaches the listed files
    // (a static object: an abandoned worker may still use it).
    VerifyDialog(const Profile& profile, std::string listPath, engine::ChecksumList list,
                 std::optional<std::string> hmacKey = std::nullopt,
                 engine::ListedFileAccess& files = engine::SystemFileAccess());
    ~VerifyDialog() override;

    // Whether the worker still checks.
    bool Checking() const { return worker_ != nullptr; }
    // The Stop button's command.
    void Stop();
    // Writes the report as Save report does, to `path` (UTF-8); false when
    // the file cannot be written, with the system's reason.
    bool WriteReport(const std::string& path, std::string* reason) const;
    // The report as it would be saved now.
    std::string ReportNow() const;

protected:
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    // Close, Escape once finished, the close box: stops a run and waits.
    void OnCancel() override;
    // Escape while checking stops the run and leaves the window open.
    bool PreTranslateMessage(MSG& message) override;
    void OnDpiChanged(UINT previousDpi) override;
    void OnColoursChanged() override;

private:
    HWND List() const { return Item(IDC_VERIFY_LIST); }
    void AddColumns();
    void Start();
    void TakeBatch();
    void OnFinished();
    void OnStopTimer();
    void Finish(int failure);
    void ShowCounts();
    // The row shown at `position` of the list.
    const VerifyRow& Shown(std::size_t position) const { return rows_[order_[position]]; }
    // Runs `reorder`, which changes order_, and moves the selection, the
    // focus and the selection mark along with the rows they were on.
    template <typename Reorder>
    void KeepSelection(Reorder reorder);
    void ShowProgress(const std::string& currentFile, std::uint64_t done, std::uint64_t total);
    void ShowSortMark();

    bool OnListNotify(NMHDR* header);
    void AnswerDisplayInfo(NMLVDISPINFOW& info) const;
    LRESULT FindRow(const NMLVFINDITEMW& find) const;
    LRESULT ColourRow(NMLVCUSTOMDRAW& draw) const;
    void SortBy(int column);
    void ShowContextMenu(LPARAM position);
    std::vector<const VerifyRow*> SelectedRows() const;
    void CopySelection();
    void SelectAll();
    void SaveReport();

    void CaptureLayout();
    void ApplyLayout();
    void LoadSettings();
    void SaveSettings();

    const Profile& profile_;
    const std::string listPath_;
    const std::shared_ptr<const engine::ChecksumList> list_;
    const std::optional<std::string> hmacKey_;
    HICON icon_;

    engine::ListedFileAccess& files_;

    std::unique_ptr<VerificationWorker> worker_;
    ULONGLONG startTicks_ = 0;
    std::uint64_t doneBytes_ = 0;
    std::string currentFile_;  // being checked, as listed
    // Every row from the start, in the list's order: its bad lines, then its
    // entries (checked or not). A row's `order` is its index here.
    std::vector<VerifyRow> rows_;
    std::size_t firstEntryRow_ = 0;
    std::vector<std::size_t> order_;  // the indexes of rows_ in the order shown
    VerifyCounts counts_;
    RowSort sort_;
    LayoutTable capturedLayout_;  // at the creation DPI
    LayoutTable layout_;          // at the current one
};

// Reads the checksum file at `listPath` (UTF-8; a relative one from the
// current folder) and shows the verification window, modal to `owner`; with
// no owner it is a window of its own with a taskbar button. A checksum file
// that cannot be read gets a message box naming it and no window (0). One
// with HMAC lines asks for their key first; without one they stay bad lines.
int RunVerifyDialog(HWND owner, const Profile& profile, const std::string& listPath);

}  // namespace ui

#endif
