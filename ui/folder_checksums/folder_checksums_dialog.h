// "Create checksum file for a folder": a folder, an algorithm and where the
// checksum file goes; Create digests every file below the folder on a worker
// thread with its progress shown, writes the file, then tells how many files
// it lists and which ones it left out, and offers to verify it.
#ifndef QUANDREL_UI_FOLDER_CHECKSUMS_DIALOG_H
#define QUANDREL_UI_FOLDER_CHECKSUMS_DIALOG_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/framework/dialog.h"
#include "engine/checksum_files/folder_checksums.h"
#include "folder_checksums_work.h"
#include "ui/framework/profile.h"
#include "ui/framework/win32.h"

namespace ui {

class FolderChecksumsDialog : public Dialog {
public:
    // Opens a written checksum file for verification, in a window owned by
    // `owner` (this dialog).
    using VerifyList = std::function<void(HWND owner, const std::string& listPath)>;

    // `profile` holds the settings and must outlive the dialog; without
    // `verify` the Verify button stays hidden.
    FolderChecksumsDialog(const Profile& profile, VerifyList verify);
    ~FolderChecksumsDialog() override;

    // The folder to preset (UTF-8); shown as its full path.
    std::string folderPath;

    // Whether a run is going.
    bool Running() const { return work != nullptr; }
    // The last run's checksum file, once written; empty otherwise.
    const std::string& WrittenList() const { return writtenList; }

protected:
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    // Create.
    void OnOK() override;
    // Escape and Close stop a run; otherwise they close.
    void OnCancel() override;
    // A held Escape's repeats are dropped, so that one that stopped a run
    // does not go on to close the dialog.
    bool PreTranslateMessage(MSG& message) override;

private:
    void NameControls();
    void FillAlgorithmList();
    const digest::AlgorithmDescription& ChosenAlgorithm() const;
    // The checksum file's default follows the folder and the algorithm until
    // the user edits it (emptying it brings the default back).
    void FollowFolder();
    void SetListPath(const std::string& path);
    void BrowseForFolder();
    void BrowseForList();

    void Start(const std::string& folder, const std::string& listPath);
    void ShowProgress();
    void Finish();
    void ShowResult(const engine::FolderChecksums& result, const std::string& listPath);
    void ShowProblems(const std::vector<engine::FolderProblem>& problems);
    // Create, the inputs and Close against Stop, while a run goes.
    void EnableForRun(bool running);
    std::string Text(int id) const;

    const Profile& profile;
    const VerifyList verify;
    HICON appIcon;
    HICON smallIcon;
    bool listPathEdited = false;
    bool settingListPath = false;
    // The path the save dialog already asked about replacing.
    std::string confirmedListPath;
    std::string runListPath;
    // The user agreed to replace a file at runListPath; otherwise one found
    // there when the list is written is asked about then.
    bool runReplaceAgreed = false;
    std::string writtenList;
    bool closeAfterRun = false;
    std::unique_ptr<FolderChecksumsWork> work;
};

}  // namespace ui

#endif
