// Folders as the system lists them, behind one small interface with one
// unit per platform. Paths and names are UTF-8 everywhere.
#ifndef QUANDREL_ENGINE_FOLDERS_H
#define QUANDREL_ENGINE_FOLDERS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "paths.h"

namespace engine {

enum class PathKind { Missing, File, Directory };
// Follows symbolic links.
PathKind KindOf(const std::string& path);

// A symbolic link to a directory (a junction or folder link on Windows) is
// kept apart, so that walking a tree can tell where a link leads back.
// Special: a FIFO, socket or device (also behind a link), which a tree walk
// leaves alone; a broken link is a File, so that opening it reports why.
enum class EntryKind { File, Directory, LinkToDirectory, Special };
struct DirectoryEntry {
    std::string name;
    EntryKind kind;
};
// The entries of a directory without "." and "..", in no particular order.
// False when it cannot be listed, or when the listing broke off before its
// end (then `entries` holds what came before), with the reason in the
// system's words ("No such file or directory", "Permission denied", ...).
bool ListDirectory(const std::string& path, std::vector<DirectoryEntry>* entries,
                   std::string* reason);

// What tells two paths to the same directory apart from two directories:
// device and inode on POSIX, volume serial number and file index on Windows.
struct DirectoryId {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    bool operator==(const DirectoryId& other) const {
        return volume == other.volume && index == other.index;
    }
    bool operator<(const DirectoryId& other) const {
        return volume != other.volume ? volume < other.volume : index < other.index;
    }
};
// Follows symbolic links; false when the directory cannot be reached.
bool IdentifyDirectory(const std::string& path, DirectoryId* id);

// The directory's path with every link on the way resolved, as the system
// names it; false when it cannot be reached.
bool RealDirectoryPath(const std::string& path, std::string* real);

}  // namespace engine

#endif
