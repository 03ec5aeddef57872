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
// kept apart, so that walking a tree does not follow it.
enum class EntryKind { File, Directory, LinkToDirectory };
struct DirectoryEntry {
    std::string name;
    EntryKind kind;
};
// The entries of a directory without "." and "..", in no particular order.
bool ListDirectory(const std::string& path, std::vector<DirectoryEntry>* entries, FileError* error);

enum class Stream { Out, Err };
void Write(Stream stream, std::string_view text);
void Flush(Stream stream);
bool IsTerminal(Stream stream);

// Puts the standard streams into byte mode (no newline translation).
void PrepareStandardStreams();

}  // namespace cli

#endif
