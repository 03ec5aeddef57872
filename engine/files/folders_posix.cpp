/*
 * Lists, classifies and identifies directories on POSIX through stat, lstat, readdir and realpath.
 * ListDirectory takes each entry's kind from the type readdir gives and falls back to lstat and
 * then stat, so a link to a directory becomes LinkToDirectory and a broken link File.
 * IdentifyDirectory gives the device and inode, and RealDirectoryPath the path with links
 * resolved.
 */
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "folders.h"

namespace engine {

namespace {

// Anything neither a directory nor a regular file, such as a FIFO, socket or device, is Special.
EntryKind KindOfMode(mode_t mode) {
    if (S_ISDIR(mode)) return EntryKind::Directory;
    return S_ISREG(mode) ? EntryKind::File : EntryKind::Special;
}

// The entry's own type when the directory gives it; the file system's otherwise.
EntryKind KindOfEntry(const std::string& path, unsigned char type) {
    // DT_LNK and DT_UNKNOWN, which some file systems give for every entry, fall through to lstat,
    // so a link is always examined.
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
    // An entry that cannot be examined, for example one removed after it was listed, counts as a
    // File.
    if (lstat(path.c_str(), &status) != 0) return EntryKind::File;
    if (!S_ISLNK(status.st_mode)) return KindOfMode(status.st_mode);
    // stat follows the link: a link to a directory becomes LinkToDirectory, a link to a FIFO or
    // device Special, and a link to a regular file File.
    if (stat(path.c_str(), &status) != 0) return EntryKind::File;  // a broken link
    const EntryKind target = KindOfMode(status.st_mode);
    return target == EntryKind::Directory ? EntryKind::LinkToDirectory : target;
}

}  // namespace

PathKind KindOf(const std::string& path) {
    struct stat status;
    // Any stat failure, a denied one too, reads as Missing; devices and FIFOs count as File.
    if (stat(path.c_str(), &status) != 0) return PathKind::Missing;
    return S_ISDIR(status.st_mode) ? PathKind::Directory : PathKind::File;
}

bool ListDirectory(const std::string& path, std::vector<DirectoryEntry>* entries,
                   std::string* reason) {
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) {
        *reason = std::strerror(errno);
        return false;
    }
    // readdir gives null at the end and on an error; only errno tells them apart.
    errno = 0;
    // New entries are appended, and what `entries` held before stays.
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            entries->push_back({name, KindOfEntry(path + "/" + name, entry->d_type)});
        }
        // Reset after each entry because the lstat or stat in KindOfEntry may fail and set errno,
        // which would then look like a readdir error.
        errno = 0;
    }
    // Kept before closedir, which may set errno itself.
    const int code = errno;
    closedir(dir);
    if (code != 0) {
        *reason = std::strerror(code);
        return false;
    }
    return true;
}

bool IdentifyDirectory(const std::string& path, DirectoryId* id) {
    struct stat status;
    // A path that leads to anything but a directory is not identified.
    if (stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
    id->volume = std::uint64_t(status.st_dev);
    id->index = std::uint64_t(status.st_ino);
    return true;
}

bool RealDirectoryPath(const std::string& path, std::string* real) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return false;
    *real = resolved;
    std::free(resolved);
    return true;
}

}  // namespace engine
