/*
 * Windows side of the folder interface: UTF-8 paths go through SystemPath to wide names.
 * ListDirectory walks FindFirstFileW and FindNextFileW and takes each kind from the search data
 * alone, with reparse-point folders as LinkToDirectory. IdentifyDirectory and RealDirectoryPath
 * share OpenDirectory, one reading the volume serial number and file index and the other the final
 * normalized name with its "\\?\" prefix removed.
 */
#include <windows.h>

#include <vector>

#include "folders.h"
#include "system_errors_win32.h"
#include "system_paths.h"
#include "text_encoding.h"

namespace engine {

namespace {

// A folder opened for its identity: backup semantics open a folder, and the
// handle follows links to where they lead.
HANDLE OpenDirectory(const std::string& path) {
    // Access 0 asks only for attributes and identity. All three share modes let the open succeed
    // while others hold the folder open to read, write or delete.
    return CreateFileW(SystemPath(path).c_str(), 0,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

// Any failure to read the attributes, denied access included, reads as Missing.
PathKind KindOf(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? PathKind::Directory : PathKind::File;
}

bool ListDirectory(const std::string& path, std::vector<DirectoryEntry>* entries,
                   std::string* reason) {
    // "C:" is the current folder of drive C, where "C:\" would be its root.
    const char last = path.empty() ? '\\' : path.back();
    // Examples: "C:\data\" gets "*" (giving "C:\data\*"), "C:" gets "*" (giving "C:*"), and
    // "C:\data" gets "\*" (giving "C:\data\*"). An empty path searches "*", the current folder.
    const bool takesNameDirectly = last == '\\' || last == '/' || (path.size() == 2 && last == ':');
    WIN32_FIND_DATAW found;
    const HANDLE search =
        FindFirstFileW(SystemPath(path + (takesNameDirectly ? "*" : "\\*")).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // FindFirstFileW reports ERROR_FILE_NOT_FOUND when the pattern matches nothing; the
        // listing is then empty and succeeds.
        if (code == ERROR_FILE_NOT_FOUND) return true;  // nothing inside
        *reason = SystemErrorReason(code);
        return false;
    }
    do {
        const std::string name = Utf8FromWide(found.cFileName);
        if (name == "." || name == "..") continue;
        // Junctions and symbolic links to folders are reparse points.
        EntryKind kind = EntryKind::File;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            kind = found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT
                       ? EntryKind::LinkToDirectory
                       : EntryKind::Directory;
        }
        entries->push_back({name, kind});
    } while (FindNextFileW(search, &found));
    // Read right after the FindNextFileW that ended the loop, before FindClose can change the last
    // error.
    const DWORD code = GetLastError();
    FindClose(search);
    // The end of the listing, or a failure before it.
    if (code != ERROR_NO_MORE_FILES) {
        *reason = SystemErrorReason(code);
        return false;
    }
    return true;
}

bool IdentifyDirectory(const std::string& path, DirectoryId* id) {
    const HANDLE h = OpenDirectory(path);
    if (h == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION information;
    // A handle to something other than a directory gives false.
    const bool known = GetFileInformationByHandle(h, &information) &&
                       (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(h);
    if (!known) return false;
    id->volume = information.dwVolumeSerialNumber;
    // The two 32-bit halves of the file index become one 64-bit index.
    id->index = std::uint64_t(information.nFileIndexHigh) << 32 | information.nFileIndexLow;
    return true;
}

bool RealDirectoryPath(const std::string& path, std::string* real) {
    const HANDLE h = OpenDirectory(path);
    if (h == INVALID_HANDLE_VALUE) return false;
    // The call returns the length without the terminator, or the size it needs when the buffer is
    // too small. A length not below the buffer's size therefore means the name did not fit.
    std::vector<wchar_t> name(32768, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(h, name.data(), DWORD(name.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    CloseHandle(h);
    if (length == 0 || length >= name.size()) return false;
    std::wstring_view wide(name.data(), length);
    // "\\?\C:\x" and "\\?\UNC\server\share\x" as "C:\x" and "\\server\share\x".
    if (wide.substr(0, 8) == L"\\\\?\\UNC\\") {
        *real = "\\\\" + Utf8FromWide(wide.substr(8));
    } else if (wide.substr(0, 4) == L"\\\\?\\") {
        *real = Utf8FromWide(wide.substr(4));
    } else {
        *real = Utf8FromWide(wide);
    }
    return true;
}

}  // namespace engine
