#include "folder_checksums.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/calculation/calculation_types.h"
#include "checksum_list.h"
#include "engine/calculation/digest_stream.h"
#include "engine/calculation/file_reader.h"
#include "engine/files/folders.h"
#include "engine/calculation/hasher.h"
#include "engine/files/tree_walk.h"

namespace engine {

namespace {

bool IsSeparator(char c) { return PathSeparators().find(c) != std::string_view::npos; }

bool WindowsPaths() { return PathSeparators().find('\\') != std::string_view::npos; }

// Letters compared as Windows compares names: ASCII without regard to case.
bool SameName(std::string_view a, std::string_view b) {
    if (!WindowsPaths()) return a == b;
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

// A path as its root ("/", "C:", "\\server\share", or empty for a relative
// one) and its folders and name, with "." and ".." folded away.
struct SplitPath {
    std::string root;
    std::vector<std::string> pieces;
};

SplitPath Split(std::string_view path) {
    SplitPath split;
    std::size_t at = 0;
    if (WindowsPaths() && path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        // A UNC path: the server and the share belong to the root.
        at = 2;
        for (int field = 0; field < 2 && at <= path.size(); ++field) {
            std::size_t end = at;
            while (end < path.size() && !IsSeparator(path[end])) ++end;
            split.root += "/" + std::string(path.substr(at, end - at));
            at = end + 1;
        }
        split.root = "/" + split.root;
    } else {
        if (WindowsPaths() && path.size() >= 2 && path[1] == ':') {
            split.root = std::string(path.substr(0, 2));
            at = 2;
        }
        if (at < path.size() && IsSeparator(path[at])) split.root += '/';
    }
    while (at < path.size()) {
        std::size_t end = at;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        const std::string_view piece = path.substr(at, end - at);
        if (piece == "..") {
            if (!split.pieces.empty() && split.pieces.back() != "..") {
                split.pieces.pop_back();
            } else if (split.root.empty()) {
                split.pieces.emplace_back(piece);
            }
        } else if (!piece.empty() && piece != ".") {
            split.pieces.emplace_back(piece);
        }
        at = end + 1;
    }
    return split;
}

std::string Joined(const std::vector<std::string>& pieces, std::size_t from) {
    std::string joined;
    for (std::size_t i = from; i < pieces.size(); ++i) {
        if (!joined.empty()) joined += '/';
        joined += pieces[i];
    }
    return joined;
}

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
        : algorithm_(algorithm), listPath_(listPath), observer_(observer) {
        const SplitPath list = Split(listPath);
        listName_ = list.pieces.empty() ? std::string() : list.pieces.back();
    }

    FolderChecksums Run(const std::string& folder) {
        Walk(folder);
        progress_.listed = true;
        for (const Found& found : found_) {
            if (stopped_) break;
            if (!found.problem.empty()) {
                result_.problems.push_back({found.name, found.problem});
            } else {
                Digest(found);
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
            if (SameName(name, listName_)) return;
            found_.push_back({path, std::move(name), {}});
            ++progress_.filesFound;
        };
        const auto problem = [this](const std::string& path, const std::string& reason) {
            found_.push_back({path, NameRelativeTo(listPath_, path), reason});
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
        if (!Tell()) return;

        FileReader reader;
        if (reader.OpenUtf8(found.path.c_str()) != StatusSuccess) {
            result_.problems.push_back({found.name, reader.Error().reason});
            return;
        }
        progress_.fileSize = reader.Size();
        const std::unique_ptr<Hasher> hasher = MakeHasher(algorithm_);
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
            progress_.bytesDone = before;
            result_.problems.push_back({found.name, reader.Error().reason});
            return;
        }
        result_.text += ChecksumFileLine(algorithm_, found.name, HexDigest(*hasher));
        ++result_.files;
        result_.bytes = progress_.bytesDone;
    }

    bool Tell() {
        if (stopped_) return false;
        if (observer_ != nullptr && !observer_->OnFolderProgress(progress_)) stopped_ = true;
        return !stopped_;
    }

    const digest::AlgorithmDescription& algorithm_;
    const std::string listPath_;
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

std::string NameRelativeTo(std::string_view listPath, std::string_view filePath) {
    const SplitPath list = Split(listPath);
    const SplitPath file = Split(filePath);
    if (!SameName(list.root, file.root)) {
        std::string whole(filePath);
        std::replace(whole.begin(), whole.end(), '\\', '/');
        return whole;
    }
    // The list's folder: all of its path but its name.
    const std::size_t listFolders = list.pieces.empty() ? 0 : list.pieces.size() - 1;
    std::size_t common = 0;
    while (common < listFolders && common + 1 < file.pieces.size() &&
           SameName(list.pieces[common], file.pieces[common])) {
        ++common;
    }
    std::string name;
    for (std::size_t up = common; up < listFolders; ++up) name += "../";
    return name + Joined(file.pieces, common);
}

std::string DefaultChecksumFilePath(std::string_view folder,
                                    const digest::AlgorithmDescription& algorithm) {
    std::string_view trimmed = folder;
    while (trimmed.size() > 1 && IsSeparator(trimmed.back())) trimmed.remove_suffix(1);
    const SplitPath split = Split(trimmed);
    // A drive's or the system's root has no name of its own.
    const std::string name = split.pieces.empty() ? "checksums" : split.pieces.back();
    const std::size_t lastSeparator = folder.find_last_of(PathSeparators());
    const char separator =
        lastSeparator == std::string_view::npos ? PathSeparators().front() : folder[lastSeparator];
    std::string path(trimmed);
    if (path.empty() || !IsSeparator(path.back())) path += separator;
    return path + name + "." + ChecksumFileExtension(algorithm);
}

}  // namespace engine
