#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform.h"

namespace cli {

namespace {

FileError ErrorFrom(int code) { return {std::strerror(code), code == ENOENT}; }

int Fd(std::intptr_t handle) { return int(handle); }

EntryKind KindOfMode(mode_t mode) {
    if (S_ISDIR(mode)) return EntryKind::Directory;
    return S_ISREG(mode) ? EntryKind::File : EntryKind::Special;
}

// The entry's own type when the directory gives it; the file system's otherwise.
EntryKind KindOfEntry(const std::string& path, unsigned char type) {
    switch (type) {
        case DT_DIR:
            return EntryKind::Directory;
        case DT_REG:
            return EntryKind::File;
        case DT_FIFO:
        case DT_SOCK:
        case DT_CHR:
        case DT_BLK:
            return EntryKind::Special;
        default:
            break;
    }
    struct stat status;
    if (lstat(path.c_str(), &status) != 0) return EntryKind::File;
    if (!S_ISLNK(status.st_mode)) return KindOfMode(status.st_mode);
    if (stat(path.c_str(), &status) != 0) return EntryKind::File;  // a broken link
    const EntryKind target = KindOfMode(status.st_mode);
    return target == EntryKind::Directory ? EntryKind::LinkToDirectory : target;
}

}  // namespace

InputFile::~InputFile() {
    if (owned_) close(Fd(handle_));
}

bool InputFile::Open(const std::string& path, FileError* error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = ErrorFrom(errno);
        return false;
    }
#ifdef POSIX_FADV_SEQUENTIAL
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    handle_ = fd;
    owned_ = true;
    LearnAbout();
    return true;
}

void InputFile::OpenStandardInput() {
    handle_ = STDIN_FILENO;
    owned_ = false;
    LearnAbout();
}

void InputFile::LearnAbout() {
    struct stat status;
    if (fstat(Fd(handle_), &status) != 0) return;
    directory_ = S_ISDIR(status.st_mode);
    if (S_ISREG(status.st_mode)) size_ = status.st_size;
}

std::ptrdiff_t InputFile::Read(std::uint8_t* buffer, std::size_t capacity, FileError* error) {
    for (;;) {
        const ssize_t n = read(Fd(handle_), buffer, capacity);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        *error = ErrorFrom(errno);
        return -1;
    }
}

PathKind KindOf(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return PathKind::Missing;
    return S_ISDIR(status.st_mode) ? PathKind::Directory : PathKind::File;
}

bool ListDirectory(const std::string& path, std::vector<DirectoryEntry>* entries,
                   FileError* error) {
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) {
        *error = ErrorFrom(errno);
        return false;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        entries->push_back({name, KindOfEntry(path + "/" + name, entry->d_type)});
    }
    closedir(dir);
    return true;
}

bool IdentifyDirectory(const std::string& path, DirectoryId* id) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
    id->volume = std::uint64_t(status.st_dev);
    id->index = std::uint64_t(status.st_ino);
    return true;
}

std::string_view PathSeparators() { return "/"; }

// The shell has expanded them already.
std::vector<std::string> ExpandWildcards(const std::vector<std::string>& operands) {
    return operands;
}

int TerminalColumns(Stream stream) {
    winsize size{};
    const int fd = stream == Stream::Out ? STDOUT_FILENO : STDERR_FILENO;
    if (ioctl(fd, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

void Write(Stream stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream == Stream::Out ? stdout : stderr);
}

void Flush(Stream stream) { std::fflush(stream == Stream::Out ? stdout : stderr); }

bool IsTerminal(Stream stream) {
    return isatty(stream == Stream::Out ? STDOUT_FILENO : STDERR_FILENO) == 1;
}

void PrepareStandardStreams() {}

}  // namespace cli
