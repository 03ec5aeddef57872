// The system menu's checksum-file commands: verify a checksum file, save
// one for the current file, create one for a folder.
#include "main_dialog.h"

#include "folder_checksums_dialog.h"

namespace ui {

void MainDialog::OnVerifyChecksumFile() {}

void MainDialog::OnSaveChecksumFile() {}

void MainDialog::OnCreateFolderChecksums() {
    OpenFolderChecksums(std::string());
}

void MainDialog::OpenFolderChecksums(const std::string& folder) {
    FolderChecksumsDialog dialog(profile, FolderChecksumsDialog::VerifyList());
    dialog.folderPath = folder;
    dialog.DoModal(Window());
}

}  // namespace ui
