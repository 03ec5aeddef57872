#include "tree_walk.h"

#include <algorithm>
#include <set>
#include <vector>

#include "folders.h"

namespace engine {

namespace {

class Walker {
public:
    Walker(const TreeVisitor& visitor, char separator)
        : visitor_(visitor), separator_(separator), separators_(PathSeparators()) {}

    void Enter(const std::string& folder, bool throughLink) {
        DirectoryId id;
        const bool known = IdentifyDirectory(folder, &id);
        if (known) {
            if (std::find(down_.begin(), down_.end(), id) != down_.end()) {
                visitor_.skipped(folder, "leads back to a folder above it, not followed");
                return;
            }
            if (throughLink && walked_.count(id) != 0) {
                visitor_.skipped(folder, "leads to a folder already walked, not followed");
                return;
            }
            walked_.insert(id);
            down_.push_back(id);
        }
        List(folder);
        if (known) down_.pop_back();
    }

private:
    void List(const std::string& folder) {
        if (stopped_) return;
        std::vector<DirectoryEntry> entries;
        std::string reason;
        if (!ListDirectory(folder, &entries, &reason)) {
            visitor_.failed(folder, reason);
            return;
        }
        if (visitor_.keepGoing && !visitor_.keepGoing()) {
            stopped_ = true;
            return;
        }
        std::sort(entries.begin(), entries.end(),
                  [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
        for (const DirectoryEntry& entry : entries) {
            if (stopped_) return;
            const std::string path = JoinPath(folder, entry.name, separator_, separators_);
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
    const std::string_view separators_;
    std::vector<DirectoryId> down_;  // the folders from the top to the current one
    std::set<DirectoryId> walked_;
    bool stopped_ = false;
};

}  // namespace

void WalkTree(const std::string& folder, const TreeVisitor& visitor) {
    Walker(visitor, SeparatorFor(folder, PathSeparators())).Enter(folder, false);
}

char SeparatorFor(std::string_view folder, std::string_view separators) {
    const std::size_t last = folder.find_last_of(separators);
    return last == std::string_view::npos ? separators.front() : folder[last];
}

std::string JoinPath(std::string_view folder, std::string_view name, char separator,
                     std::string_view separators) {
    std::string path(folder);
    const bool windows = separators.find('\\') != std::string_view::npos;
    const bool drive = windows && folder.size() == 2 && folder.back() == ':';
    if (!folder.empty() && !drive && separators.find(folder.back()) == std::string_view::npos) {
        path += separator;
    }
    path += name;
    return path;
}

}  // namespace engine
