#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "file_writer.h"

namespace engine {

bool WriteWholeFile(const std::string& path, std::string_view content, std::string* reason) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        *reason = std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t count = ::write(fd, content.data() + written, content.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            *reason = std::strerror(count < 0 ? errno : ENOSPC);
            ::close(fd);
            ::unlink(path.c_str());
            return false;
        }
        written += std::size_t(count);
    }
    // A full disk may only show when the file is closed (network file systems).
    if (::close(fd) != 0) {
        *reason = std::strerror(errno);
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
