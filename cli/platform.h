// What the console program needs from the system, behind one small interface
// with one unit per platform. Paths and names are UTF-8 everywhere.
#ifndef QUANDREL_CLI_PLATFORM_H
#define QUANDREL_CLI_PLATFORM_H

#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Why a file could not be opened or read, in the system's words.
struct FileError {
    std::string reason;    // "No such file or directory", "Permission denied", ...
    bool missing = false;  // the file does not exist
};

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
bool ListDirectory(const std::string& path, std::vector<DirectoryEntry>* entries, FileError* error);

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

// The characters that separate folders in a path, the system's own first:
// the slash on POSIX; the backslash, then the slash, on Windows.
std::string_view PathSeparators();

// The file operands with `*` and `?` expanded where the shell leaves that to
// the program (Windows); as given elsewhere.
std::vector<std::string> ExpandWildcards(const std::vector<std::string>& operands);

enum class Stream { Out, Err };
void Write(Stream stream, std::string_view text);
void Flush(Stream stream);
bool IsTerminal(Stream stream);
// The columns of the terminal on that stream, 0 when it is none or unknown.
int TerminalColumns(Stream stream);

// Puts the standard streams into byte mode (no newline translation).
void PrepareStandardStreams();

}  // namespace cli

#endif
