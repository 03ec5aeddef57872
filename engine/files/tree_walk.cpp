/*
 * Walks a folder tree depth first. Enter decides whether a folder may be entered, and List reads
 * and sorts its entries, passing files and special entries to the visitor and folders back to
 * Enter. down_ holds the IDs on the current path to catch loops, walked_ holds every identified
 * folder, and stopped_ ends the walk once keepGoing returns false. WalkTree first resolves the top
 * folder's real path, which confines links under InsideTree.
 */
#include "tree_walk.h"

#include <algorithm>
#include <set>
#include <vector>

#include "folders.h"

namespace engine {

namespace {

// Whether `path` is `folder` or below it; both real paths.
bool IsInside(const std::string& path, const std::string& folder) {
    // Roots and pieces compare by SameFileName, so on Windows "C:/A/b" counts as inside "c:/a".
    const PathPieces inner = SplitPath(path);
    const PathPieces outer = SplitPath(folder);
    if (!SameFileName(inner.root, outer.root) || inner.pieces.size() < outer.pieces.size()) {
        return false;
    }
    for (std::size_t i = 0; i < outer.pieces.size(); ++i) {
        if (!SameFileName(inner.pieces[i], outer.pieces[i])) return false;
    }
    return true;
}

class Walker {
public:
    Walker(const TreeVisitor& visitor, char separator, FolderLinks links, std::string top)
        : visitor_(visitor), separator_(separator), links_(links), top_(std::move(top)) {}

    void Enter(const std::string& folder, bool throughLink) {
        if (throughLink && links_ == FolderLinks::InsideTree) {
            std::string real;
            // Under InsideTree, a link is refused when the top's real path is unknown or the
            // link's own cannot be resolved.
            if (top_.empty() || !RealDirectoryPath(folder, &real) || !IsInside(real, top_)) {
                visitor_.skipped(folder, "leads outside the folder, not followed");
                return;
            }
        }
        DirectoryId id;
        const bool known = IdentifyDirectory(folder, &id);
        // A folder whose ID cannot be read is listed without any loop or repeat check.
        if (known) {
            if (std::find(down_.begin(), down_.end(), id) != down_.end()) {
                visitor_.skipped(folder, "leads back to a folder above it, not followed");
                return;
            }
            // Only links are refused for an already walked folder. A plain subfolder is entered
            // even then.
            if (throughLink && walked_.count(id) != 0) {
                visitor_.skipped(folder, "leads to a folder already walked, not followed");
                return;
            }
            walked_.insert(id);
            down_.push_back(id);
        }
        List(folder);
        // down_ shrinks on the way back up, but walked_ keeps every ID for the whole walk.
        if (known) down_.pop_back();
    }

private:
    void List(const std::string& folder) {
        if (stopped_) return;
        std::vector<DirectoryEntry> entries;
        std::string reason;
        // What a listing that broke off gave is walked still, after the report.
        if (!ListDirectory(folder, &entries, &reason)) visitor_.failed(folder, reason);
        // Asked once per listing, before its entries. Setting stopped_ also ends the loops of
        // every folder further up.
        if (visitor_.keepGoing && !visitor_.keepGoing()) {
            stopped_ = true;
            return;
        }
        // Sorted bytewise, so "B" comes before "a".
        std::sort(entries.begin(), entries.end(),
                  [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
        for (const DirectoryEntry& entry : entries) {
            if (stopped_) return;
            // The separator is fixed once for the whole walk, from the top folder as typed.
            const std::string path = JoinPath(folder, entry.name, separator_);
            switch (entry.kind) {
                case EntryKind::File:
                    visitor_.file(path);
                    break;
                case EntryKind::Directory:
                    Enter(path, false);
                    break;
                case EntryKind::LinkToDirectory:
                    Enter(path, true);
                    break;
                case EntryKind::Special:
                    // Reading a FIFO would wait for a writer that may never come.
                    visitor_.skipped(path, "not a regular file, skipped");
                    break;
            }
        }
    }

    const TreeVisitor& visitor_;
    const char separator_;
    const FolderLinks links_;
    const std::string top_;          // the walked folder's real path; empty when unknown
    std::vector<DirectoryId> down_;  // the folders from the top to the current one
    std::set<DirectoryId> walked_;
    bool stopped_ = false;
};

}  // namespace

void WalkTree(const std::string& folder, const TreeVisitor& visitor, FolderLinks links) {
    std::string top;
    // On failure top stays empty, so under InsideTree every link is refused.
    if (!RealDirectoryPath(folder, &top)) top.clear();
    Walker(visitor, SeparatorFor(folder), links, std::move(top)).Enter(folder, false);
}

}  // namespace engine
