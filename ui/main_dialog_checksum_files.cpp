// The system menu's checksum-file commands: verify a checksum file, save
// one for the current file, create one for a folder.
#include "main_dialog.h"

#include <commdlg.h>

#include <vector>

#include "message_box.h"
#include "unicode_text.h"
#include "verify_dialog.h"

namespace ui {

void MainDialog::OnVerifyChecksumFile() {
    constexpr DWORD kLongestPath = 32768;
    std::vector<wchar_t> path(kLongestPath, L'\0');
    const std::wstring title = WideFromUtf8(LoadResourceString(IDS_VERIFY_OPEN_TITLE));
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = Window();
    request.lpstrFilter =
        L"Checksum files\0*.md5;*.sha1;*.sha224;*.sha256;*.sha384;*.sha512;*.sfv;*SUMS;"
        L"*.hash;*.b2;*.b3;*.blake2b;*.blake2s;*.blake3;*.sha3-224;*.sha3-256;*.sha3-384;"
        L"*.sha3-512;*.xxh3;*.xxh64;*.xxh128;*.crc32c;*.crc64;*.sha256sum;*.md5sum;md5sum.txt\0"
        L"All files (*.*)\0*.*\0";
    request.lpstrFile = path.data();
    request.nMaxFile = kLongestPath;
    request.lpstrTitle = title.c_str();
    request.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
    if (!GetOpenFileNameW(&request)) return;
    RunVerifyDialog(Window(), profile, Utf8FromWide(path.data()));
}

void MainDialog::OnSaveChecksumFile() {}

void MainDialog::OnCreateFolderChecksums() {}

}  // namespace ui
