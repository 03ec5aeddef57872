#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "file_reader.h"

namespace engine {

namespace {

FileError ErrorFrom(int code) {
    return {code == ENOENT || code == ENOTDIR ? StatusNotFound : StatusAccessDenied,
            std::strerror(code)};
}

}  // namespace

FileReader::~FileReader() { Close(); }

void FileReader::Close() {
    if (owned_) close(fd_);
    owned_ = false;
    fd_ = -1;
}

int FileReader::Open(const char* path) {
    Close();
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error_ = ErrorFrom(errno);
        return error_.status;
    }
    fd_ = fd;
    owned_ = true;
#ifdef POSIX_FADV_SEQUENTIAL
    posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    LearnAbout();
    return StatusSuccess;
}

int FileReader::OpenUtf8(const char* path) {
    // File names are bytes here; UTF-8 ones are taken as they are.
    return Open(path);
}

void FileReader::OpenStandardInput() {
    Close();
    fd_ = STDIN_FILENO;
    LearnAbout();
}

void FileReader::LearnAbout() {
    struct stat status;
    hasSize_ = false;
    size_ = 0;
    directory_ = false;
    if (fstat(fd_, &status) != 0) return;
    directory_ = S_ISDIR(status.st_mode);
    if (S_ISREG(status.st_mode)) {
        hasSize_ = true;
        size_ = std::uint64_t(status.st_size);
    }
}

bool FileReader::Read(std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t* count) {
    // read() may stop short before the end (a pipe, a terminal); keep reading
    // so that a short count means the end. A folder fails here with EISDIR.
    std::uint32_t total = 0;
    while (total < capacity) {
        const ssize_t n = read(fd_, buffer + total, capacity - total);
        if (n < 0) {
            if (errno == EINTR) continue;
            error_ = ErrorFrom(errno);
            // Only the opening decides whether a file is there.
            error_.status = StatusAccessDenied;
            return false;
        }
        if (n == 0) break;
        total += std::uint32_t(n);
    }
    *count = total;
    return true;
}

}  // namespace engine

namespace engine {

bool FileReader::ReadSome(std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t* count) {
    while (true) {
        const ssize_t n = read(fd_, buffer, capacity);
        if (n >= 0) {
            *count = std::uint32_t(n);
            return true;
        }
        if (errno == EINTR) continue;
        error_ = ErrorFrom(errno);
        error_.status = StatusAccessDenied;
        return false;
    }
}

}  // namespace engine
