#include <windows.h>

#include <string>

#include "calculator.h"
#include "file_reader.h"

namespace engine {

namespace {

// The status of an open that returned `handle`.
int OpenStatus(HANDLE handle) {
    if (handle != INVALID_HANDLE_VALUE) return StatusSuccess;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? StatusNotFound
                                                                          : StatusAccessDenied;
}

std::wstring WideFromUtf8(const char* text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, &wide[0], length);
    wide.resize(std::size_t(length) - 1);  // without the terminator
    return wide;
}

}  // namespace

FileReader::~FileReader() {
    if (handle_ != nullptr) CloseHandle(handle_);
}

int FileReader::Open(const char* path) {
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    const int status = OpenStatus(h);
    if (status == StatusSuccess) handle_ = h;
    return status;
}

int FileReader::OpenUtf8(const char* path) {
    HANDLE h = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    const int status = OpenStatus(h);
    if (status == StatusSuccess) handle_ = h;
    return status;
}

std::uint64_t FileReader::Size() const {
    LARGE_INTEGER size;
    if (GetFileType(handle_) != FILE_TYPE_DISK || !GetFileSizeEx(handle_, &size)) return 0;
    return std::uint64_t(size.QuadPart);
}

bool FileReader::Read(std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t* count) {
    // A disk file gives all it can at once; a pipe or a device may give less
    // before its end. Keep reading so that a short count means the end.
    std::uint32_t total = 0;
    while (total < capacity) {
        DWORD read = 0;
        if (!ReadFile(handle_, buffer + total, capacity - total, &read, nullptr)) {
            // A pipe ends when its writer has closed it.
            if (GetLastError() == ERROR_BROKEN_PIPE) break;
            return false;
        }
        if (read == 0) break;
        total += read;
    }
    *count = total;
    return true;
}

}  // namespace engine
