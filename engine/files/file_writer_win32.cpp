#include <windows.h>

#include <algorithm>
#include <string>

#include "file_writer.h"
#include "system_errors_win32.h"
#include "text_encoding.h"

namespace engine {

bool WriteWholeFile(const std::string& path, std::string_view content, std::string* reason) {
    const std::wstring wide = WideFromUtf8(path);
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *reason = SystemErrorReason(GetLastError());
        return false;
    }
    std::size_t written = 0;
    while (written < content.size()) {
        // WriteFile takes 32-bit lengths.
        const DWORD piece = DWORD((std::min<std::size_t>)(content.size() - written, 1u << 30));
        DWORD count = 0;
        if (!WriteFile(file, content.data() + written, piece, &count, nullptr) || count == 0) {
            const DWORD code = GetLastError();
            *reason = SystemErrorReason(code == ERROR_SUCCESS ? ERROR_DISK_FULL : code);
            CloseHandle(file);
            DeleteFileW(wide.c_str());
            return false;
        }
        written += count;
    }
    if (!CloseHandle(file)) {
        *reason = SystemErrorReason(GetLastError());
        DeleteFileW(wide.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
