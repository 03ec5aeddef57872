// The walk of a folder tree (the console program's -r, checksum files for
// folders): every regular file below a folder, in name order, with names
// joined by the separator the folder was typed with.
#ifndef QUANDREL_ENGINE_TREE_WALK_H
#define QUANDREL_ENGINE_TREE_WALK_H

#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct TreeVisitor {
    std::function<void(const std::string& path)> file;
    // A folder that cannot be listed: a failure.
    std::function<void(const std::string& path, const std::string& reason)> failed;
    // A special file or a link leading back into the walk: left out, not a failure.
    std::function<void(const std::string& path, const std::string& reason)> skipped;
    // Asked after each folder is listed, when given: false ends the walk.
    std::function<bool()> keepGoing;
};

// Links to folders are followed, but never into a folder on the way down to
// them (a loop) nor into one the walk has already been through.
void WalkTree(const std::string& folder, const TreeVisitor& visitor);

// The separator written below `folder`: the last one typed in it, else the
// first of `separators` (the system's own).
char SeparatorFor(std::string_view folder, std::string_view separators);

// `folder` and `name` with `separator` between them, unless the folder ends
// in a separator already or is a Windows drive's current folder ("C:").
std::string JoinPath(std::string_view folder, std::string_view name, char separator,
                     std::string_view separators);

}  // namespace engine

#endif
