#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "file_writer.h"
#include "paths.h"

namespace engine {

namespace {

constexpr unsigned kAttempts = 100;

// Where a write to `path` goes: a symbolic link's target, so that the link stays.
std::string WriteTarget(const std::string& path) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return path;  // a broken link is replaced itself
    std::string target = resolved;
    std::free(resolved);
    return target;
}

bool WriteAll(int fd, std::string_view content) {
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t count = ::write(fd, content.data() + written, content.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return false;
        if (count == 0) {
            errno = ENOSPC;
            return false;
        }
        written += std::size_t(count);
    }
    return true;
}

// The folder's entry for the new name reaches the disk too.
void SyncFolder(const std::string& path) {
    const std::string_view folder = FolderOf(path);
    const int fd = ::open(folder.empty() ? "." : std::string(folder).c_str(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // the file is in place already; a folder that cannot sync changes nothing
    ::close(fd);
}

WriteOutcome Fail(int code, std::string* reason) {
    *reason = std::strerror(code);
    return WriteOutcome::Failed;
}

}  // namespace

WriteOutcome WriteFileAtomically(const std::string& path, std::string_view content,
                                 ExistingFile existing, std::string* reason) {
    const std::string target = WriteTarget(path);
    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return Fail(EISDIR, reason);
    if (exists && existing == ExistingFile::Keep) return WriteOutcome::Exists;

    std::string temporary;
    int fd = -1;
    for (unsigned attempt = 0; fd < 0 && attempt < kAttempts; ++attempt) {
        temporary = detail::TemporaryPathBeside(target, attempt);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return Fail(errno, reason);
    }
    if (fd < 0) return Fail(EEXIST, reason);

    const auto abandon = [&](int code) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return Fail(code, reason);
    };
    if (exists) {
        // The replacement keeps the old file's permissions (and, for root, its owner).
        ::fchmod(fd, old.st_mode & 07777);
        if (::geteuid() == 0) (void)!::fchown(fd, old.st_uid, old.st_gid);
    }
    if (!WriteAll(fd, content)) return abandon(errno);
    // On the disk before it takes the old file's place, so that a crash
    // leaves the old file or the whole new one.
    if (::fsync(fd) != 0) return abandon(errno);
    if (::close(fd) != 0) {
        fd = -1;
        const int code = errno;
        ::unlink(temporary.c_str());
        return Fail(code, reason);
    }

    if (existing == ExistingFile::Keep) {
        // A hard link fails rather than replace a file that appeared meanwhile.
        if (::link(temporary.c_str(), target.c_str()) == 0) {
            ::unlink(temporary.c_str());
            SyncFolder(target);
            return WriteOutcome::Written;
        }
        const int code = errno;
        if (code == EEXIST) {
            ::unlink(temporary.c_str());
            return WriteOutcome::Exists;
        }
        // File systems without hard links: look once more, then rename.
        if (code != EPERM && code != EOPNOTSUPP && code != EXDEV) {
            ::unlink(temporary.c_str());
            return Fail(code, reason);
        }
        struct stat now;
        if (::lstat(target.c_str(), &now) == 0) {
            ::unlink(temporary.c_str());
            return WriteOutcome::Exists;
        }
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        return Fail(code, reason);
    }
    SyncFolder(target);
    return WriteOutcome::Written;
}

}  // namespace engine
