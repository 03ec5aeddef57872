/*
 * Writes a whole file on Windows straight at its UTF-8 path. CreateFileW with CREATE_ALWAYS
 * creates the file or empties one that is there, the content goes out in pieces, and on a failed
 * write or close the file is deleted. ReasonFrom turns the Windows error into the reason text.
 */
#include <windows.h>

#include <algorithm>
#include <string>

#include "file_writer.h"
#include "text_encoding.h"

namespace engine {

namespace {

// The words of the POSIX build where there are the same, so messages read alike.
std::string ReasonFrom(DWORD code) {
    // Several codes share one message, and any other keeps its number: code 87 reads "Input/output
    // error (Windows error 87)".
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return "No such file or directory";
        case ERROR_ACCESS_DENIED:
            return "Permission denied";
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return "The file is in use by another program";
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return "No space left on device";
        default:
            return "Input/output error (Windows error " + std::to_string(code) + ")";
    }
}

}  // namespace

bool WriteWholeFile(const std::string& path, std::string_view content, std::string* reason) {
    const std::wstring wide = WideFromUtf8(path);
    // Share mode 0 keeps every other handle off the file while it is written.
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *reason = ReasonFrom(GetLastError());
        return false;
    }
    std::size_t written = 0;
    while (written < content.size()) {
        // WriteFile takes 32-bit lengths.
        const DWORD piece = DWORD((std::min<std::size_t>)(content.size() - written, 1u << 30));
        DWORD count = 0;
        // A call that succeeds but writes nothing would loop forever, so it ends the write; with
        // no error set, it is reported as a full disk.
        if (!WriteFile(file, content.data() + written, piece, &count, nullptr) || count == 0) {
            const DWORD code = GetLastError();
            *reason = ReasonFrom(code == ERROR_SUCCESS ? ERROR_DISK_FULL : code);
            CloseHandle(file);
            // The handle is closed first because the file was opened without sharing, and it
            // cannot be deleted while this handle holds it.
            DeleteFileW(wide.c_str());
            return false;
        }
        written += count;
    }
    if (!CloseHandle(file)) {
        *reason = ReasonFrom(GetLastError());
        DeleteFileW(wide.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
