// How checks of a list reach the files it names. Refused names never get
// here; tests count what does.
#ifndef QUANDREL_ENGINE_LISTED_FILE_ACCESS_H
#define QUANDREL_ENGINE_LISTED_FILE_ACCESS_H

#include <cstdint>
#include <string>
#include <vector>

#include "engine/calculation/file_reader.h"

namespace engine {

class ListedFileAccess {
public:
    virtual ~ListedFileAccess() = default;
    // The bytes of those of `paths` that are regular files, for the progress;
    // nothing is read.
    virtual std::uint64_t TotalSize(const std::vector<std::string>& paths) = 0;
    // Opens one listed file: the reader's status. Called from several
    // threads at once when files are checked side by side.
    virtual int Open(const std::string& path, FileReader& reader) = 0;
};
// The file system itself.
ListedFileAccess& SystemFileAccess();

}  // namespace engine

#endif
