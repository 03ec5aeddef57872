#include <windows.h>
#include <winternl.h>

#include <string>

#include "file_reader.h"
#include "engine/files/system_paths.h"
#include "engine/files/text_encoding.h"

namespace engine {

namespace {

// The same words the POSIX build prints, so messages read alike.
FileError ErrorFrom(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return {StatusNotFound, "No such file or directory"};
        case ERROR_ACCESS_DENIED:
            return {StatusAccessDenied, "Permission denied"};
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return {StatusAccessDenied, "The file is in use by another program"};
        case ERROR_OPERATION_ABORTED:
            return {StatusCancelled, "The read was cancelled"};
        default:
            return {StatusAccessDenied,
                    "Input/output error (Windows error " + std::to_string(code) + ")"};
    }
}

// One share mode for every open: others may read, nobody may write.
HANDLE OpenForReading(const wchar_t* path) {
    return CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

HANDLE OpenForReading(const char* path) {
    return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

// Whether the file's volume lies on another machine, as the system tells
// every file's device.
bool OnNetwork(HANDLE file) {
    constexpr ULONG kRemoteDevice = 0x10;  // FILE_REMOTE_DEVICE
    IO_STATUS_BLOCK status;
    FILE_FS_DEVICE_INFORMATION device;
    if (NtQueryVolumeInformationFile(file, &status, &device, sizeof device,
                                     FileFsDeviceInformation) < 0) {
        return true;
    }
    return (device.Characteristics & kRemoteDevice) != 0;
}

}  // namespace

FileReader::~FileReader() { Close(); }

void FileReader::Close() {
    if (mapping_ != nullptr) CloseHandle(mapping_);
    mapping_ = nullptr;
    if (owned_) CloseHandle(handle_);
    owned_ = false;
    handle_ = nullptr;
}

int FileReader::Open(const char* path) {
    Close();
    const HANDLE h = OpenForReading(path);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        return Refused(code, GetFileAttributesA(path));
    }
    return Adopt(h);
}

int FileReader::OpenUtf8(const char* path) {
    Close();
    // The long form for long paths.
    const std::wstring wide = SystemPath(path);
    const HANDLE h = OpenForReading(wide.c_str());
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        return Refused(code, GetFileAttributesW(wide.c_str()));
    }
    return Adopt(h);
}

int FileReader::Adopt(void* handle) {
    handle_ = handle;
    owned_ = true;
    LearnAbout();
    return StatusSuccess;
}

int FileReader::Refused(unsigned long code, unsigned long attributes) {
    error_ = ErrorFrom(code);
    // A folder does not open without backup semantics.
    directory_ = code == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
                 (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (directory_) error_.reason = "Is a directory";
    return error_.status;
}

void FileReader::OpenStandardInput() {
    Close();
    handle_ = GetStdHandle(STD_INPUT_HANDLE);
    LearnAbout();
}

void FileReader::LearnAbout() {
    hasSize_ = false;
    size_ = 0;
    directory_ = false;
    mappable_ = false;
    LARGE_INTEGER size;
    if (GetFileType(handle_) == FILE_TYPE_DISK && GetFileSizeEx(handle_, &size)) {
        hasSize_ = true;
        size_ = std::uint64_t(size.QuadPart);
        mappable_ = size_ >= kMapAtLeast && !OnNetwork(handle_);
    }
}

const std::uint8_t* FileReader::Map(std::uint64_t offset, std::size_t length) {
    // The mapping object covers the file as it is now: nobody else may write
    // to it while this reader has it open.
    if (mapping_ == nullptr) {
        mapping_ = CreateFileMappingW(handle_, nullptr, PAGE_READONLY, 0, 0, nullptr);
        if (mapping_ == nullptr) return nullptr;
    }
    void* window =
        MapViewOfFile(mapping_, FILE_MAP_READ, DWORD(offset >> 32), DWORD(offset), length);
    return static_cast<const std::uint8_t*>(window);
}

void FileReader::Unmap(const std::uint8_t* window, std::size_t) { UnmapViewOfFile(window); }

bool FileReader::SeekTo(std::uint64_t offset) {
    LARGE_INTEGER to;
    to.QuadPart = LONGLONG(offset);
    if (SetFilePointerEx(handle_, to, nullptr, FILE_BEGIN)) return true;
    FailRead(int(GetLastError()));
    return false;
}

void FileReader::FailRead(int code) {
    error_ = ErrorFrom(DWORD(code));
    // Only the opening decides whether a file is there.
    if (error_.status == StatusNotFound) error_.status = StatusAccessDenied;
}

bool FileReader::Read(std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t* count) {
    // A disk file gives all it can at once; a pipe or a device may give less
    // before its end. Keep reading so that a short count means the end.
    std::uint32_t total = 0;
    while (total < capacity) {
        DWORD read = 0;
        if (!ReadFile(handle_, buffer + total, capacity - total, &read, nullptr)) {
            const DWORD code = GetLastError();
            // A pipe ends when its writer has closed it.
            if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) break;
            FailRead(int(code));
            return false;
        }
        if (read == 0) break;
        total += read;
    }
    *count = total;
    return true;
}

}  // namespace engine

namespace engine {

bool FileReader::ReadSome(std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t* count) {
    DWORD read = 0;
    if (!ReadFile(handle_, buffer, capacity, &read, nullptr)) {
        const DWORD code = GetLastError();
        // A pipe ends when its writer has closed it.
        if (code != ERROR_BROKEN_PIPE && code != ERROR_HANDLE_EOF) {
            error_ = ErrorFrom(code);
            if (error_.status == StatusNotFound) error_.status = StatusAccessDenied;
            return false;
        }
        read = 0;
    }
    *count = read;
    return true;
}

}  // namespace engine
