// The walk of a folder tree (the console program's -r, checksum files for
// folders): every regular file below a folder, in name order, with names
// joined by the separator the folder was typed with.
#ifndef QUANDREL_ENGINE_TREE_WALK_H
#define QUANDREL_ENGINE_TREE_WALK_H

#include <functional>
#include <string>
#include <string_view>

#include "paths.h"

namespace engine {

struct TreeVisitor {
    std::function<void(const std::string& path)> file;
    // A folder that cannot be listed, or whose listing broke off (then what
    // came before is walked still): a failure.
    std::function<void(const std::string& path, const std::string& reason)> failed;
    // A special file or a link not followed: left out, not a failure.
    std::function<void(const std::string& path, const std::string& reason)> skipped;
    // Asked after each folder is listed, when given: false ends the walk.
    std::function<bool()> keepGoing;
};

// Which links to folders a walk follows.
enum class FolderLinks {
    // Those that lead to a folder inside the walked one; the others are
    // reported and left out, so a link cannot take the walk elsewhere.
    InsideTree,
    // Every one, as find -L does.
    All,
};

// Links to folders are followed as `links` says, but never into a folder on
// the way down to them (a loop) nor into one the walk has already been through.
void WalkTree(const std::string& folder, const TreeVisitor& visitor,
              FolderLinks links = FolderLinks::InsideTree);

}  // namespace engine

#endif
