#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform.h"

namespace cli {

namespace {

FileError ErrorFrom(int code) { return {std::strerror(code), code == ENOENT}; }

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
