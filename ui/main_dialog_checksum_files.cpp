// The system menu's checksum-file commands: verify a checksum file, save
// one for the current file, create one for a folder.
#include "main_dialog.h"

namespace ui {

void MainDialog::OnVerifyChecksumFile() {}

void MainDialog::OnSaveChecksumFile() {}

void MainDialog::OnCreateFolderChecksums() {}

}  // namespace ui
