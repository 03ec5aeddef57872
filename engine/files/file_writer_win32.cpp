#include <windows.h>

#include <algorithm>
#include <string>

#include "file_writer.h"
#include "system_errors_win32.h"
#include "system_paths.h"

namespace engine {

namespace {

constexpr unsigned kAttempts = 100;

WriteOutcome Fail(DWORD code, std::string* reason) {
    *reason = SystemErrorReason(code);
    return WriteOutcome::Failed;
}

bool WriteAll(HANDLE file, std::string_view content) {
    std::size_t written = 0;
    while (written < content.size()) {
        // WriteFile takes 32-bit lengths.
        const DWORD piece = DWORD((std::min<std::size_t>)(content.size() - written, 1u << 30));
        DWORD count = 0;
        if (!WriteFile(file, content.data() + written, piece, &count, nullptr)) return false;
        if (count == 0) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        written += count;
    }
    return true;
}

}  // namespace

WriteOutcome WriteFileAtomically(const std::string& path, std::string_view content,
                                 ExistingFile existing, std::string* reason) {
    const std::wstring target = SystemPath(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        *reason = "Is a directory";
        return WriteOutcome::Failed;
    }
    if (exists && existing == ExistingFile::Keep) return WriteOutcome::Exists;

    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (unsigned attempt = 0; file == INVALID_HANDLE_VALUE && attempt < kAttempts; ++attempt) {
        temporary = SystemPath(detail::TemporaryPathBeside(path, attempt));
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        const DWORD code = file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
        if (file == INVALID_HANDLE_VALUE && code != ERROR_FILE_EXISTS &&
            code != ERROR_ALREADY_EXISTS) {
            return Fail(code, reason);
        }
    }
    if (file == INVALID_HANDLE_VALUE) return Fail(ERROR_FILE_EXISTS, reason);

    const auto abandon = [&](DWORD code) {
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        DeleteFileW(temporary.c_str());
        return Fail(code, reason);
    };
    // On the disk before it takes the old file's place, so that a crash
    // leaves the old file or the whole new one.
    if (!WriteAll(file, content) || !FlushFileBuffers(file)) return abandon(GetLastError());
    const HANDLE written = file;
    file = INVALID_HANDLE_VALUE;
    if (!CloseHandle(written)) return abandon(GetLastError());

    // One rename, which either happens or leaves both files as they were.
    // (ReplaceFileW keeps more of the old file's properties, but when its
    // last step fails it can leave no file under the old name.)
    DWORD flags = MOVEFILE_WRITE_THROUGH;
    if (existing == ExistingFile::Replace) flags |= MOVEFILE_REPLACE_EXISTING;
    if (!MoveFileExW(temporary.c_str(), target.c_str(), flags)) {
        const DWORD code = GetLastError();
        DeleteFileW(temporary.c_str());
        if (existing == ExistingFile::Keep &&
            (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS)) {
            return WriteOutcome::Exists;
        }
        return Fail(code, reason);
    }
    return WriteOutcome::Written;
}

}  // namespace engine
