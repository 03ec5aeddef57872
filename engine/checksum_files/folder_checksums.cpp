/*
 * Builds a checksum file's text for a folder in two phases: a tree walk first collects every file
 * and every problem, then each file is digested in walk order and its line appended. FolderRun
 * holds the progress, the result and a stopped flag shared by both phases. Tell hands progress to
 * the optional observer and latches the stop once it refuses, so later Tells and the loop in Run
 * end early.
 */
#include "folder_checksums.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "checksum_list.h"
#include "engine/calculation/calculation_types.h"
#include "engine/calculation/digest_stream.h"
#include "engine/calculation/file_reader.h"
#include "engine/calculation/hasher.h"
#include "engine/files/folders.h"
#include "engine/files/tree_walk.h"
#include "formats/checksum_format.h"

namespace engine {

namespace {

// Something the walk found: a file to digest, or a problem already.
struct Found {
    std::string path;
    std::string name;
    std::string problem;  // empty for a file to digest
};

class FolderRun {
public:
    FolderRun(const digest::AlgorithmDescription& algorithm, const std::string& listPath,
              FolderObserver* observer)
        : algorithm_(algorithm),
          listPath_(listPath),
          form_(FileLineForm(listPath)),
          observer_(observer) {
        const PathPieces list = SplitPath(listPath);
        // The list's own name; Walk compares each file's name, relative to the list's folder, with
        // it so that the checksum file is not listed.
        listName_ = list.pieces.empty() ? std::string() : list.pieces.back();
    }

    FolderChecksums Run(const std::string& folder) {
        Walk(folder);
        // From here filesFound is final, and each Tell in Digest reports it so.
        progress_.listed = true;
        for (const Found& found : found_) {
            // A stop latched during the walk or an earlier file ends the loop; the result keeps
            // what was done so far.
            if (stopped_) break;
            if (!found.problem.empty()) {
                result_.problems.push_back({found.name, found.problem});
            } else {
                Digest(found);
                // Counted whether the file got a line or a problem.
                ++progress_.filesDone;
            }
        }
        result_.status = stopped_ ? StatusCancelled : StatusSuccess;
        return std::move(result_);
    }

private:
    void Walk(const std::string& folder) {
        TreeVisitor visitor;
        visitor.file = [this](const std::string& path) {
            std::string name = NameRelativeTo(listPath_, path);
            // The checksum file does not list itself.
            if (SameFileName(name, listName_)) return;
            // Only files to digest count as found; problems do not.
            found_.push_back({path, std::move(name), {}});
            ++progress_.filesFound;
        };
        const auto problem = [this](const std::string& path, const std::string& reason) {
            found_.push_back({path, NameRelativeTo(listPath_, path), reason});
            // The answer is dropped here; a stop stays latched and ends the walk at the next
            // keepGoing.
            Tell();
        };
        visitor.failed = problem;
        visitor.skipped = problem;
        // Told after each folder: the walk itself may take a while.
        visitor.keepGoing = [this] { return Tell(); };
        WalkTree(folder, visitor);
    }

    void Digest(const Found& found) {
        progress_.currentFile = found.name;
        progress_.fileBytesDone = 0;
        progress_.fileSize = 0;
        // Told before the open, so the observer sees the new name with zero bytes; false means
        // stopped and the file is skipped.
        if (!Tell()) return;

        FileReader reader;
        if (reader.OpenUtf8(found.path.c_str()) != StatusSuccess) {
            result_.problems.push_back({found.name, reader.Error().reason});
            return;
        }
        progress_.fileSize = reader.Size();
        const std::unique_ptr<Hasher> hasher = MakeHasher(algorithm_);
        // Bytes of earlier files: the callback sets bytesDone to before plus this file's total,
        // e.g. 1000 + 300 = 1300, rather than adding per chunk.
        const std::uint64_t before = progress_.bytesDone;
        const int status =
            DigestStream(reader, {hasher.get()}, [this, before](std::uint64_t done, std::uint64_t) {
                progress_.fileBytesDone = done;
                progress_.bytesDone = before + done;
                return Tell();
            });
        if (status == StatusCancelled) {
            // Stopped by the observer, or the read broken off from outside.
            stopped_ = true;
            return;
        }
        if (status != StatusSuccess) {
            // A failed read takes this file's bytes back out of the running total.
            progress_.bytesDone = before;
            result_.problems.push_back({found.name, reader.Error().reason});
            return;
        }
        const std::string hex = HexDigest(*hasher);
        std::string line, refusal;
        // A name the list's form cannot hold, such as in an .sfv list, becomes a problem instead
        // of a line.
        if (!WriteChecksumLine({&algorithm_, found.name, hex}, form_, LineStyle{}, &line,
                               &refusal)) {
            result_.problems.push_back({found.name, refusal});
            return;
        }
        result_.text += line;
        ++result_.files;
        result_.bytes = progress_.bytesDone;
    }

    bool Tell() {
        if (stopped_) return false;
        // Without an observer the run is never stopped from here.
        if (observer_ != nullptr && !observer_->OnFolderProgress(progress_)) stopped_ = true;
        return !stopped_;
    }

    const digest::AlgorithmDescription& algorithm_;
    const std::string listPath_;
    const LineForm form_;
    std::string listName_;
    FolderObserver* const observer_;
    std::vector<Found> found_;
    FolderProgress progress_;
    FolderChecksums result_;
    bool stopped_ = false;
};

}  // namespace

FolderChecksums ComputeFolderChecksums(const std::string& folder,
                                       const digest::AlgorithmDescription& algorithm,
                                       const std::string& listPath, FolderObserver* observer) {
    return FolderRun(algorithm, listPath, observer).Run(folder);
}

std::string DefaultChecksumFilePath(std::string_view folder,
                                    const digest::AlgorithmDescription& algorithm) {
    std::string_view trimmed = folder;
    while (trimmed.size() > 1 && IsPathSeparator(trimmed.back())) trimmed.remove_suffix(1);
    const PathPieces split = SplitPath(trimmed);
    // A drive's or the system's root has no name of its own.
    const std::string name = split.pieces.empty() ? "checksums" : split.pieces.back();
    std::string path(trimmed);
    // A separator is added only when missing, e.g. "/data/photos" gives
    // "/data/photos/photos.<extension>" and "/" gives "/checksums.<extension>".
    if (path.empty() || !IsPathSeparator(path.back())) path += SeparatorFor(folder);
    return path + name + "." + ChecksumFileExtension(algorithm);
}

}  // namespace engine
