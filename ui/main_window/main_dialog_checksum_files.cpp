// The system menu's checksum-file commands: verify a checksum file, save
// one for the current file, create one for a folder.
#include "main_dialog.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "engine/files/file_writer.h"
#include "engine/checksum_files/folder_checksums.h"
#include "ui/folder_checksums/folder_checksums_dialog.h"
#include "ui/framework/message_box.h"
#include "ui/framework/save_file.h"
#include "ui/resources/resource.h"
#include "ui/framework/unicode_text.h"
#include "ui/verify/verify_dialog.h"

namespace ui {

namespace {

// Room for the longest path Windows has.
constexpr DWORD kLongestPath = 32768;

}  // namespace

// Asks for a checksum file in the open dialog and passes its path, converted to UTF-8, to the
// verification window; a cancel or a failed dialog returns with nothing done.
void MainDialog::OnVerifyChecksumFile() {
    // Zero-filled so that the dialog starts with an empty name and the path it writes back is
    // always terminated.
    std::vector<wchar_t> path(kLongestPath, L'\0');
    const std::wstring title = WideFromUtf8(LoadResourceString(IDS_VERIFY_OPEN_TITLE));
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = Window();
    // Each pair is a name and its patterns, separated by a null; the literal's own terminator
    // after the last one ends the list with two nulls.
    request.lpstrFilter =
        L"Checksum files\0*.md5;*.sha1;*.sha224;*.sha256;*.sha384;*.sha512;*.sfv;*SUMS;"
        L"*.hash;*.b2;*.b3;*.blake2b;*.blake2s;*.blake3;*.sha3-224;*.sha3-256;*.sha3-384;"
        L"*.sha3-512;*.xxh3;*.xxh64;*.xxh128;*.crc32c;*.crc64;*.sha256sum;*.md5sum;md5sum.txt\0"
        L"All files (*.*)\0*.*\0";
    request.lpstrFile = path.data();
    request.nMaxFile = kLongestPath;
    request.lpstrTitle = title.c_str();
    // With OFN_FILEMUSTEXIST the dialog refuses names of files that are not there.
    request.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
    if (!GetOpenFileNameW(&request)) return;
    RunVerifyDialog(Window(), profile, Utf8FromWide(path.data()));
}

// Only the digests shown for the file now named in the data box are saved.
void MainDialog::OnSaveChecksumFile() {
    // Reads the controls into the members first, so that the data box's current text is what
    // CanSaveChecksumFile compares.
    UpdateData(true);
    if (!CanSaveChecksumFile()) return;
    const std::vector<ShownDigest> digests = ShownDigests();
    const std::string extension = ProposedExtension(digests, resultsKeyed);
    std::vector<SaveFileType> types;
    // digests[0] exists here because CanSaveChecksumFile found ShownDigests non-empty.
    if (extension != kTaggedChecksumsExtension) {
        types.push_back({LoadStringWithValue(IDS_CHECKSUM_FILE_TYPE, digests[0].algorithm->name), extension});
    }
    types.push_back({LoadResourceString(IDS_SEVERAL_ALGORITHMS_TYPE), kTaggedChecksumsExtension});
    types.push_back({LoadResourceString(IDS_ALL_FILES_TYPE), "*"});
    // FILE.<ext> beside the file.
    const std::optional<std::string> chosen =
        ChooseSavePath(Window(), LoadResourceString(IDS_SAVE_CHECKSUMS_TITLE),
                       resultsPath + "." + extension, types, true);
    if (!chosen) return;
    // The dialog asked about a file that was there.
    SaveChecksumFileTo(*chosen, FileIsThere(*chosen));
}

// True only when there is a results path, the data box still names the file those results belong
// to, and at least one digest is shown; otherwise it tells the user to calculate first.
bool MainDialog::CanSaveChecksumFile() {
    if (!resultsPath.empty() && resultsFile == dataText && !ShownDigests().empty()) return true;
    ShowMessage(IDS_CALCULATE_FILE_FIRST);
    return false;
}

bool MainDialog::SaveChecksumFileTo(const std::string& path, bool replaceAgreed) {
    // It makes the check itself rather than relying on the caller.
    if (!CanSaveChecksumFile()) return false;
    const std::vector<ShownDigest> digests = ShownDigests();
    // The file is named in the checksum file relative to where the checksum file is saved.
    const std::string name = engine::NameRelativeTo(path, resultsPath);
    const bool tagged = WritesTaggedLines(digests, resultsKeyed, path);
    std::string text, reason;
    // Starts as Failed, so text that cannot be built is reported like a failed write, with
    // ChecksumFileText's reason.
    SaveOutcome outcome = SaveOutcome::Failed;
    if (ChecksumFileText(digests, name, tagged, resultsKeyed, path, &text, &reason)) {
        outcome = SaveAskingAtWrite(Window(), path, text, replaceAgreed, &reason);
    }
    if (outcome == SaveOutcome::Failed) {
        ui::ShowMessage(Window(), IDS_CHECKSUM_FILE_NOT_WRITTEN,
                        LoadStringWithValue(IDS_CHECKSUM_FILE_NOT_WRITTEN, "\"" + path + "\"") + "\n" + reason);
    }
    // Any outcome other than Written or Failed returns false without a message.
    return outcome == SaveOutcome::Written;
}

void MainDialog::OnCreateFolderChecksums() {
    OpenFolderChecksums(std::string());
}

void MainDialog::OpenFolderChecksums(const std::string& folder) {
    // The folder dialog can hand a list path back: it is verified in a window owned by the HWND it
    // passes, with this window's profile.
    FolderChecksumsDialog dialog(profile, [this](HWND owner, const std::string& listPath) {
        RunVerifyDialog(owner, profile, listPath);
    });
    dialog.folderPath = folder;
    dialog.DoModal(Window());
}

}  // namespace ui
