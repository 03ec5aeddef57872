// Paths as text: splitting, joining, relative names, whether two names are
// one file, the long form Windows needs, and what a name read from a list may
// lead to. Every rule takes the system whose paths it reads, so that the
// Windows rules run and are tested on every platform; the host's is the
// default. Paths are UTF-8.
#ifndef QUANDREL_ENGINE_PATHS_H
#define QUANDREL_ENGINE_PATHS_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PathSystem { Posix, Windows };
#ifdef _WIN32
inline constexpr PathSystem kHostPaths = PathSystem::Windows;
#else
inline constexpr PathSystem kHostPaths = PathSystem::Posix;
#endif

// The characters that separate folders, the system's own first: the slash on
// POSIX; the backslash, then the slash, on Windows.
std::string_view PathSeparators(PathSystem system = kHostPaths);
bool IsPathSeparator(char c, PathSystem system = kHostPaths);

// Where the last name of `path` starts: after its last separator, else after
// the drive of a Windows "C:name"; 0 when it has neither.
std::size_t FileNameStart(std::string_view path, PathSystem system = kHostPaths);
// The folder part with its closing separator ("dir/" of "dir/a.txt"; "" for
// "a.txt"), and the name after it.
std::string_view FolderOf(std::string_view path, PathSystem system = kHostPaths);
std::string_view FileNameOf(std::string_view path, PathSystem system = kHostPaths);

// A path as its root and its folders and name, with "." and ".." folded
// away. The root is "/" for a POSIX path from the top, and on Windows "C:/",
// "C:" (that drive's current folder), "/" (the current drive's top) or
// "//server/share"; empty for a relative path.
struct PathPieces {
    std::string root;
    std::vector<std::string> pieces;
};
PathPieces SplitPath(std::string_view path, PathSystem system = kHostPaths);

// The separator written below `folder`: the last one typed in it, else the
// system's own.
char SeparatorFor(std::string_view folder, PathSystem system = kHostPaths);
// `folder` and `name` with `separator` between them, unless the folder ends
// in a separator already or is a Windows drive's current folder ("C:").
std::string JoinPath(std::string_view folder, std::string_view name, char separator,
                     PathSystem system = kHostPaths);

// The name a list in the folder of `listPath` gives `filePath`: relative with
// '/' between folders ("a.txt", "sub/b.txt", "../x/c.txt"), or `filePath`
// whole, with '/', when the two share no root (another drive). Both are taken
// as written ("." and ".." folded away).
std::string NameRelativeTo(std::string_view listPath, std::string_view filePath,
                           PathSystem system = kHostPaths);

// The one rule for "the same name" in one folder: exactly on POSIX; on
// Windows without regard to letter case, as the system's own upper-case
// table compares them (off Windows, for tests, ASCII letters only).
// FoldedName gives the form that compares equal exactly when the names do,
// for sorting and look-ups.
std::string FoldedName(std::string_view name, PathSystem system = kHostPaths);
bool SameFileName(std::string_view a, std::string_view b, PathSystem system = kHostPaths);

// The length of UTF-8 text in UTF-16 units: a path's length as Windows counts it.
std::size_t Utf16Length(std::string_view text);
// Paths this long (in UTF-16 units) or longer need the long form on Windows.
inline constexpr std::size_t kLongPathLength = 260;
// A full Windows path ("C:\...", "\\server\share\...") in the form the system
// takes without a length limit when it is kLongPathLength or longer:
// "\\?\C:\..." or "\\?\UNC\server\share\...", with backslashes only. Shorter
// paths, and paths in that form already, come back as they are.
std::string LongPathForm(std::string_view fullPath);

// Why a name read from a checksum list is not opened. On Windows such names
// would reach another computer (and hand it the user's sign-in), a device or
// a hidden part of a file, or a folder the list does not decide.
enum class NameRefusal {
    None,
    NetworkPath,    // \\server\share\x, //server/share/x
    DevicePath,     // \\?\..., \\.\..., \??\...
    DeviceName,     // CON, PRN, AUX, NUL, COM1, LPT1, ... with any extension
    DataStream,     // name:stream
    DriveRelative,  // C:x, \x
};
// The reason as a row or message shows it after "not opened: ":
// "names a network path".
std::string_view RefusalReason(NameRefusal refusal);

// Where relative names in a list lead from: the list's folder (the window),
// or the current folder (the console program, as coreutils' -c).
enum class NamesFrom { ListFolder, CurrentFolder };

struct ListedPath {
    std::string path;  // empty when refused
    NameRefusal refusal = NameRefusal::None;
};
// The file `name` (as a list at `listPath` gives it) stands for, or why it is
// refused: on Windows network paths (unless on the list's own share), device
// paths and names, data streams and drive-relative names. Absolute local
// paths stay as they are. Nothing is opened to decide.
ListedPath ResolveListedName(std::string_view listPath, std::string_view name, NamesFrom from,
                             PathSystem system = kHostPaths);
// The joining alone: an absolute name as it is, a relative one from the
// folder of `listPath`.
std::string ListedFilePath(std::string_view listPath, std::string_view name,
                           PathSystem system = kHostPaths);

}  // namespace engine

#endif
