#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "calculator.h"
#include "file_reader.h"

namespace engine {

FileReader::~FileReader() {
    if (fd_ >= 0) close(fd_);
}

int FileReader::Open(const char* path) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? StatusNotFound : StatusAccessDenied;
    fd_ = fd;
#ifdef POSIX_FADV_SEQUENTIAL
    posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    return StatusSuccess;
}

int FileReader::OpenUtf8(const char* path) {
    // File names are bytes here; UTF-8 ones are taken as they are.
    return Open(path);
}

std::uint64_t FileReader::Size() const {
    struct stat status;
    if (fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) return 0;
    return std::uint64_t(status.st_size);
}

bool FileReader::Read(std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t* count) {
    // read() may stop short before the end; keep reading so that a short
    // count means the end of the file, as it does on Windows. A folder fails
    // here with EISDIR.
    std::uint32_t total = 0;
    while (total < capacity) {
        const ssize_t n = read(fd_, buffer + total, capacity - total);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        total += std::uint32_t(n);
    }
    *count = total;
    return true;
}

}  // namespace engine
