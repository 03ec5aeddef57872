// The file-list window: many files in one window, a row a file and a column
// an algorithm ticked in the main window, digested on a worker with
// progress and Stop; whether the files are identical on the line under the
// list; the rows copied or saved as checksum lines; the marks of checksum
// files beside each file and of the clipboard in their cells.
#ifndef QUANDREL_UI_FILE_LIST_DIALOG_H
#define QUANDREL_UI_FILE_LIST_DIALOG_H

#include <memory>
#include <string>
#include <vector>

#include "ui/framework/win32.h"

#include <commctrl.h>
#include <shellapi.h>

#include "file_list_worker.h"
#include "ui/framework/dialog.h"
#include "ui/framework/profile.h"
#include "ui/resources/resource.h"
#include "ui/rules/anchor_layout.h"
#include "ui/rules/file_list_rows.h"

namespace ui {

class FileListDialog final : public Dialog {
public:
    // Posted by the worker when it has ended.
    static constexpr UINT kFinishedMessage = WM_APP + 30;
    static constexpr UINT_PTR kBatchTimer = 1;
    static constexpr UINT kBatchMilliseconds = 100;
    static constexpr UINT_PTR kClipboardTimer = 2;

    // `paths` are UTF-8; relative ones are taken from the current folder.
    // `compare`: the window opens on its "identical?" line.
    FileListDialog(const std::vector<std::string>& paths, AlgorithmList algorithms,
                   bool compare = false);
    ~FileListDialog() override;

    const std::vector<FileListRow>& Rows() const { return rows_; }
    const AlgorithmList& Algorithms() const { return algorithms_; }
    bool Working() const { return worker_ != nullptr; }
    // The Stop button's command.
    void Stop();
    // Adds rows for the files not listed yet and digests them.
    void AddFiles(const std::vector<std::string>& paths);
    // What the "identical?" line says.
    Sameness SameLine() const { return sameness_; }
    // The lines Copy puts on the clipboard: the selected rows', or every
    // row's when none is selected.
    std::string CopyText() const;
    // Writes the checksum file as Save does once its dialog gave `path`
    // (UTF-8): a file there is replaced only after the user said so; a
    // failure or names left out are reported. False when nothing was written.
    bool SaveChecksumFileTo(const std::string& path);

protected:
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    void OnCancel() override;
    // Escape while digesting stops and leaves the window open.
    bool PreTranslateMessage(MSG& message) override;
    void OnDpiChanged(UINT previousDpi) override;
    void OnColoursChanged() override;

private:
    HWND List() const { return Item(IDC_FILES_LIST); }
    void AddColumns();
    void StartIfNeeded();
    void TakeBatch();
    void OnFinished();
    void ShowCaption();
    void ShowSameness();
    void ShowProgress(const FileListWorker::Batch& batch);
    void RefreshMarks();
    void ReadClipboard();

    bool OnListNotify(NMHDR* header);
    void AnswerDisplayInfo(NMLVDISPINFOW& info) const;
    LRESULT ColourCell(NMLVCUSTOMDRAW& draw) const;
    void DrawMarkedCell(NMLVCUSTOMDRAW& draw, const std::string& hex, bool match) const;
    std::vector<const FileListRow*> SelectedRows() const;
    void Copy();
    void SelectAll();
    void Save();
    void TakeDroppedFiles(HDROP drop);

    void CaptureLayout();
    void ApplyLayout();

    const AlgorithmList algorithms_;
    const bool compare_;
    HICON icon_;
    std::vector<FileListRow> rows_;
    std::unique_ptr<FileListWorker> worker_;
    bool stopped_ = false;
    ULONGLONG startTicks_ = 0;
    Sameness sameness_;
    std::string clipboardText_;
    LayoutTable capturedLayout_;
    LayoutTable layout_;
};

// The algorithms the main window has ticked, as its stored settings say
// (its ticks, then the Others row's choice when ticked), in its order.
AlgorithmList TickedAlgorithms(const Profile& profile);

// Shows the file-list window for `paths`, modal to `owner`; without an owner
// a window of its own with a taskbar button.
int RunFileListDialog(HWND owner, const std::vector<std::string>& paths, AlgorithmList algorithms,
                      bool compare = false);

}  // namespace ui

#endif
