#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/vfs.h>
#endif

#include <cerrno>
#include <cstring>

#include "file_reader.h"

namespace engine {

namespace {

FileError ErrorFrom(int code) {
    return {code == ENOENT || code == ENOTDIR ? StatusNotFound : StatusAccessDenied,
            std::strerror(code)};
}

// File systems whose files live on another machine (or in a user-space
// server): NFS, SMB and CIFS, AFS, Coda, 9P, Ceph, Lustre, FUSE.
bool OnNetwork(int fd) {
#ifdef __linux__
    struct statfs system;
    if (fstatfs(fd, &system) != 0) return true;
    switch (static_cast<unsigned long>(system.f_type) & 0xffffffffu) {
        case 0x6969:      // NFS
        case 0x517b:      // SMB
        case 0xff534d42:  // CIFS
        case 0xfe534d42:  // SMB2
        case 0x5346414f:  // AFS
        case 0x73757245:  // Coda
        case 0x01021997:  // 9P
        case 0x00c36400:  // Ceph
        case 0x0bd00bd0:  // Lustre
        case 0x65735546:  // FUSE
            return true;
        default:
            return false;
    }
#else
    (void)fd;
    return true;
#endif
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
    mappable_ = false;
    if (fstat(fd_, &status) != 0) return;
    directory_ = S_ISDIR(status.st_mode);
    if (S_ISREG(status.st_mode)) {
        hasSize_ = true;
        size_ = std::uint64_t(status.st_size);
        mappable_ = size_ >= kMapAtLeast && !OnNetwork(fd_);
    }
}

const std::uint8_t* FileReader::Map(std::uint64_t offset, std::size_t length) {
    void* window = mmap(nullptr, length, PROT_READ, MAP_SHARED, fd_, off_t(offset));
    if (window == MAP_FAILED) return nullptr;
    // Read ahead further, and let pages behind go first.
    madvise(window, length, MADV_SEQUENTIAL);
    return static_cast<const std::uint8_t*>(window);
}

void FileReader::Unmap(const std::uint8_t* window, std::size_t length) {
    munmap(const_cast<std::uint8_t*>(window), length);
}

bool FileReader::SeekTo(std::uint64_t offset) {
    if (lseek(fd_, off_t(offset), SEEK_SET) >= 0) return true;
    FailRead(errno);
    return false;
}

void FileReader::FailRead(int code) {
    error_ = ErrorFrom(code);
    // Only the opening decides whether a file is there.
    error_.status = StatusAccessDenied;
}

bool FileReader::Read(std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t* count) {
    // read() may stop short before the end (a pipe, a terminal); keep reading
    // so that a short count means the end. A folder fails here with EISDIR.
    std::uint32_t total = 0;
    while (total < capacity) {
        const ssize_t n = read(fd_, buffer + total, capacity - total);
        if (n < 0) {
            if (errno == EINTR) continue;
            FailRead(errno);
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
