#include <dirent.h>
#include <fcntl.h>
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

// The entry's own type when the directory gives it; the file system's otherwise.
EntryKind KindOfEntry(const std::string& path, unsigned char type) {
    if (type == DT_DIR) return EntryKind::Directory;
    if (type == DT_REG) return EntryKind::File;
    struct stat status;
    if (lstat(path.c_str(), &status) != 0) return EntryKind::File;
    if (S_ISDIR(status.st_mode)) return EntryKind::Directory;
    if (S_ISLNK(status.st_mode) && stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        return EntryKind::LinkToDirectory;
    }
    return EntryKind::File;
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

void Write(Stream stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream == Stream::Out ? stdout : stderr);
}

void Flush(Stream stream) { std::fflush(stream == Stream::Out ? stdout : stderr); }

bool IsTerminal(Stream stream) {
    return isatty(stream == Stream::Out ? STDOUT_FILENO : STDERR_FILENO) == 1;
}

void PrepareStandardStreams() {}

}  // namespace cli
