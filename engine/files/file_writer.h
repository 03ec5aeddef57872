// The one way the program writes a file (checksum files, folder lists,
// reports): whole, and so that a write that fails at any point leaves the
// file it was to replace as it was. One unit per platform; paths are UTF-8.
#ifndef QUANDREL_ENGINE_FILE_WRITER_H
#define QUANDREL_ENGINE_FILE_WRITER_H

#include <string>
#include <string_view>

namespace engine {

// What to do with a file that is at the path already.
enum class ExistingFile {
    Replace,
    // Leave it: the caller asked the user before, when it was not there, and
    // asks again now that it is.
    Keep,
};

enum class WriteOutcome {
    Written,
    Exists,  // ExistingFile::Keep and a file is there: nothing written
    Failed,  // nothing written; the reason says why
};

// Writes `content` as the whole file at `path`: into a new file in the same
// folder, flushed to the disk, then moved over the path in one step (a link
// on POSIX is replaced where it leads, keeping the old file's permissions).
// Until that step nothing at the path changes. On any failure the old file is
// as it was, the new one is removed, and `reason` gives the system's words
// ("No space left on device", "Permission denied", ...).
WriteOutcome WriteFileAtomically(const std::string& path, std::string_view content,
                                 ExistingFile existing, std::string* reason);

// The same, replacing a file that is there; false with the reason.
bool WriteWholeFile(const std::string& path, std::string_view content, std::string* reason);

namespace detail {
// The new file's path beside `path` for the `attempt`-th try: a short hidden
// name, whatever the length of the file's own, unlikely to be taken.
std::string TemporaryPathBeside(std::string_view path, unsigned attempt);
}  // namespace detail

}  // namespace engine

#endif
