// A checksum file for a whole folder: every regular file below it, in name
// order, digested with one algorithm, one line per file with its name
// relative to the checksum file's folder, so that sha256sum -c, b3sum -c and
// Quandrel itself read the list back from there.
#ifndef QUANDREL_ENGINE_FOLDER_CHECKSUMS_H
#define QUANDREL_ENGINE_FOLDER_CHECKSUMS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "digest/digest.h"
#include "engine/files/paths.h"

namespace engine {

// How far a run has come, as the observer is told it.
struct FolderProgress {
    // Files found by the walk so far; final once `listed` holds.
    std::size_t filesFound = 0;
    bool listed = false;
    // Files digested (or found unreadable) before the current one.
    std::size_t filesDone = 0;
    // Bytes digested over all files, the current one's included.
    std::uint64_t bytesDone = 0;
    // The current file as its line will name it; empty while listing.
    std::string currentFile;
    // The current file's bytes digested, and its size (0 when unknown).
    std::uint64_t fileBytesDone = 0;
    std::uint64_t fileSize = 0;
};

// Told of progress on the running thread: after each folder listed, before
// each file and after each chunk of a file. False stops the run.
class FolderObserver {
public:
    virtual ~FolderObserver() = default;
    virtual bool OnFolderProgress(const FolderProgress& progress) = 0;
};

// A file that could not be read, a folder that could not be listed, a name
// the list's lines cannot hold (an .sfv line and a name starting with ';'),
// or something below the folder left out (a FIFO, a device, a link leading
// out of the folder or back into the walk): named as its line would name
// it, with the reason.
struct FolderProblem {
    std::string name;
    std::string reason;
};

struct FolderChecksums {
    // StatusSuccess, or StatusCancelled when the observer stopped the run
    // (then the rest holds what was done so far).
    int status = 0;
    std::string text;                     // the checksum file's lines, UTF-8
    std::size_t files = 0;                // lines in `text`
    std::uint64_t bytes = 0;              // bytes digested
    std::vector<FolderProblem> problems;  // in walk order
};

// Digests every regular file below `folder` (UTF-8) with `algorithm`, one
// pass per file (all cores for a large one), following links to folders
// only inside it. `listPath` is where the checksum file will go: names are
// relative to its folder, lines are in its form (.sfv lines for a CRC-32
// list named .sfv), and the file itself is left out when it is below
// `folder`.
FolderChecksums ComputeFolderChecksums(const std::string& folder,
                                       const digest::AlgorithmDescription& algorithm,
                                       const std::string& listPath,
                                       FolderObserver* observer = nullptr);

// Where a checksum file for `folder` goes by default:
// "<folder>/<folder name>.<extension of the algorithm>", with the folder's
// own separator.
std::string DefaultChecksumFilePath(std::string_view folder,
                                    const digest::AlgorithmDescription& algorithm);

}  // namespace engine

#endif
