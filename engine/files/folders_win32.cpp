#include <windows.h>

#include "folders.h"
#include "system_errors_win32.h"
#include "text_encoding.h"

namespace engine {

PathKind KindOf(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(WideFromUtf8(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? PathKind::Directory : PathKind::File;
}

bool ListDirectory(const std::string& path, std::vector<DirectoryEntry>* entries,
                   std::string* reason) {
    // "C:" is the current folder of drive C, where "C:\" would be its root.
    const char last = path.empty() ? '\\' : path.back();
    const bool takesNameDirectly = last == '\\' || last == '/' || (path.size() == 2 && last == ':');
    WIN32_FIND_DATAW found;
    const HANDLE search =
        FindFirstFileW(WideFromUtf8(path + (takesNameDirectly ? "*" : "\\*")).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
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
    FindClose(search);
    return true;
}

bool IdentifyDirectory(const std::string& path, DirectoryId* id) {
    // Backup semantics open a folder; the handle follows links to where they lead.
    const HANDLE h = CreateFileW(WideFromUtf8(path).c_str(), 0,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION information;
    const bool known = GetFileInformationByHandle(h, &information) &&
                       (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(h);
    if (!known) return false;
    id->volume = information.dwVolumeSerialNumber;
    id->index = std::uint64_t(information.nFileIndexHigh) << 32 | information.nFileIndexLow;
    return true;
}

std::string_view PathSeparators() { return "\\/"; }

bool SameFileName(std::string_view a, std::string_view b) {
    const std::wstring wideA = WideFromUtf8(a);
    const std::wstring wideB = WideFromUtf8(b);
    return CompareStringOrdinal(wideA.data(), int(wideA.size()), wideB.data(), int(wideB.size()),
                                TRUE) == CSTR_EQUAL;
}

}  // namespace engine
