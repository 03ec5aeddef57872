#include <windows.h>

#include "calculator.h"
#include "file_reader.h"

namespace engine {

FileReader::~FileReader() {
    if (handle_ != nullptr) CloseHandle(handle_);
}

int FileReader::Open(const char* path) {
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                   ? StatusNotFound
                   : StatusAccessDenied;
    }
    handle_ = h;
    return StatusSuccess;
}

bool FileReader::Read(std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t* count) {
    DWORD read = 0;
    if (!ReadFile(handle_, buffer, capacity, &read, nullptr)) return false;
    *count = read;
    return true;
}

}  // namespace engine
