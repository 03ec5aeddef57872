/*
 * Works on path strings under POSIX or Windows rules, chosen by PathSystem. SplitPath reduces a
 * path to a root and pieces, which NameRelativeTo compares to write a file's name relative to a
 * list. ResolveListedName screens a listed name with WindowsRefusal (device forms, other shares,
 * drive-relative names, streams, device names) and joins accepted names to the list's folder
 * through ListedFilePath. LongPathForm gives long paths the "\\?\" prefix, and FoldedName makes
 * Windows names compare without case.
 */
#include "paths.h"

#include <algorithm>

#include "system_paths.h"

namespace engine {

namespace {

bool IsWindows(PathSystem system) { return system == PathSystem::Windows; }

// Only ASCII letters change; the bytes of multi-byte UTF-8 characters stay as they are.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiUpper(x) == AsciiUpper(y);
           });
}

bool IsDriveLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "C:" at the start of a Windows path.
bool StartsWithDrive(std::string_view path) {
    // "c:" and "Z:x" match, and "1:" does not.
    return path.size() >= 2 && path[1] == ':' && IsDriveLetter(path[0]);
}

// The end of the piece that starts at `at`: the next separator or the end.
std::size_t PieceEnd(std::string_view path, std::size_t at, PathSystem system) {
    while (at < path.size() && !IsPathSeparator(path[at], system)) ++at;
    return at;
}

// The Windows path kinds that lead away from the local file system's names:
// "\\?\", "\\.\" and "\??\" (either separator).
bool IsDeviceForm(std::string_view path) {
    const auto separator = [&](std::size_t i) { return path[i] == '\\' || path[i] == '/'; };
    if (path.size() >= 4 && separator(0) && separator(1) && (path[2] == '?' || path[2] == '.') &&
        separator(3)) {
        return true;
    }
    return path.size() >= 4 && separator(0) && path[1] == '?' && path[2] == '?' && separator(3);
}

bool IsUnc(std::string_view path) {
    // A long-form share such as "\\?\UNC\srv\share" is a device form, not UNC, here; WindowsRoot
    // reaches it through IsLongForm.
    return path.size() >= 2 && (path[0] == '\\' || path[0] == '/') &&
           (path[1] == '\\' || path[1] == '/') && !IsDeviceForm(path);
}

bool IsWindowsSeparator(char c) { return c == '\\' || c == '/'; }

// "\\?\": the long form, which names what follows it without the system's
// reading of names.
bool IsLongForm(std::string_view path) {
    return path.size() >= 4 && IsWindowsSeparator(path[0]) && IsWindowsSeparator(path[1]) &&
           path[2] == '?' && IsWindowsSeparator(path[3]);
}

// The root of a Windows path and where the rest starts.
std::string WindowsRoot(std::string_view path, std::size_t* rest) {
    const PathSystem system = PathSystem::Windows;
    std::size_t at = 0;
    // Trace for "\\srv\share\a": the server piece runs from 2 to 5, giving root "//srv" and at 6.
    // The share piece ends at 11, giving root "//srv/share", and the rest starts at 12.
    bool unc = IsUnc(path);
    std::size_t serverAt = 2;
    // "\\?\UNC\server\share" and "\\?\C:\" name what "\\server\share" and "C:\" do.
    if (IsLongForm(path)) {
        const std::string_view inner = path.substr(4);
        if (inner.size() >= 4 && EqualIgnoringAsciiCase(inner.substr(0, 3), "UNC") &&
            IsWindowsSeparator(inner[3])) {
            unc = true;
            // The server starts after "\\?\UNC\", so the long form gets the same root
            // "//srv/share" as the plain one and the two compare equal.
            serverAt = 8;
        } else if (StartsWithDrive(inner)) {
            // For "\\?\C:\x" the drive is read from index 4, giving root "C:/" and the rest at 7.
            at = 4;
        }
    }
    std::string root;
    if (unc) {
        // The server and the share belong to the root.
        root = "/";
        at = serverAt;
        // For "\\srv" alone, the first piece leaves at 6, past the end of 5, so the loop stops
        // with root "//srv" and the rest is clamped to 5.
        for (int field = 0; field < 2 && at <= path.size(); ++field) {
            const std::size_t end = PieceEnd(path, at, system);
            root += "/" + std::string(path.substr(at, end - at));
            at = end + 1;
        }
        *rest = std::min(at, path.size());
        return root;
    }
    // "C:\x" gives root "C:/" with the rest at 3, "\x" gives "/" at 1, and "x" gives an empty root
    // at 0.
    if (StartsWithDrive(path.substr(at))) {
        root = std::string(path.substr(at, 2));
        at += 2;
    }
    if (at < path.size() && IsPathSeparator(path[at], system)) {
        root += '/';
        ++at;
    }
    *rest = at;
    return root;
}

// CON, PRN, AUX, NUL, COM0-COM9, LPT0-LPT9 (also with the superscript digits
// Windows takes as the same), CONIN$ and CONOUT$: devices in every folder,
// whatever follows a dot, and with blanks or dots after them.
bool IsDeviceName(std::string_view piece) {
    // "nul.txt" has base "nul" and is a device. "CON .log" has base "CON " and is trimmed to
    // "CON". "COM10" has the two-digit number "10" and is not a device.
    const std::size_t dot = piece.find('.');
    std::string_view base = piece.substr(0, dot);
    while (!base.empty() && (base.back() == ' ' || base.back() == '.')) base.remove_suffix(1);
    for (const char* name : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
        if (EqualIgnoringAsciiCase(base, name)) return true;
    }
    // "COM" or "LPT" with no number is shorter than 4 and is not a device.
    if (base.size() < 4) return false;
    const std::string_view family = base.substr(0, 3);
    if (!EqualIgnoringAsciiCase(family, "COM") && !EqualIgnoringAsciiCase(family, "LPT")) {
        return false;
    }
    const std::string_view number = base.substr(3);
    if (number.size() == 1) return number[0] >= '0' && number[0] <= '9';
    // ¹ ² ³ in UTF-8.
    return number == "\xC2\xB9" || number == "\xC2\xB2" || number == "\xC2\xB3";
}

// Examples: "\\?\C:\x" is DevicePath. "C:x", "C:" and "\x" are DriveRelative, while "C:\x" goes on
// to the piece checks. "a\b:c" is DataStream, and "d\aux.txt" is DeviceName.
NameRefusal WindowsRefusal(std::string_view listPath, std::string_view name) {
    const PathSystem system = PathSystem::Windows;
    if (IsDeviceForm(name)) return NameRefusal::DevicePath;
    std::size_t rest = 0;
    if (IsUnc(name)) {
        // A list on a share may name the files of that share.
        std::size_t listRest = 0;
        // A list at "C:\l" has no network root, so every UNC name is refused. A list at
        // "\\srv\share\l" or "\\?\UNC\srv\share\l" accepts "\\SRV\share\x", because the roots fold
        // to the same text.
        const std::string listRoot =
            IsUnc(listPath) || IsDeviceForm(listPath) ? WindowsRoot(listPath, &listRest) : "";
        if (listRoot.empty() ||
            FoldedName(listRoot, system) != FoldedName(WindowsRoot(name, &rest), system)) {
            return NameRefusal::NetworkPath;
        }
    } else if (StartsWithDrive(name)) {
        if (name.size() == 2 || !IsPathSeparator(name[2], system))
            return NameRefusal::DriveRelative;
        // Skipping "C:\" keeps the drive's colon out of the stream check.
        rest = 3;
    } else if (!name.empty() && IsPathSeparator(name[0], system)) {
        return NameRefusal::DriveRelative;
    }
    for (std::size_t at = rest; at < name.size();) {
        const std::size_t end = PieceEnd(name, at, system);
        const std::string_view piece = name.substr(at, end - at);
        if (piece.find(':') != std::string_view::npos) return NameRefusal::DataStream;
        if (IsDeviceName(piece)) return NameRefusal::DeviceName;
        at = end + 1;
    }
    return NameRefusal::None;
}

// Used only by ListedFilePath, to keep such names from being joined to the list's folder.
bool IsAbsolute(std::string_view name, PathSystem system) {
    if (name.empty()) return false;
    if (IsPathSeparator(name[0], system)) return true;
    // "C:\x", and "C:x" too: that one names drive C's current folder, not the list's.
    return IsWindows(system) && name.size() >= 2 && name[1] == ':';
}

}  // namespace

// On Windows the backslash comes first, and SeparatorFor falls back to it.
std::string_view PathSeparators(PathSystem system) { return IsWindows(system) ? "\\/" : "/"; }

bool IsPathSeparator(char c, PathSystem system) {
    return c == '/' || (c == '\\' && IsWindows(system));
}

// "a/b/c" starts its name at 4, "name" at 0, and the Windows "C:x" at 2.
std::size_t FileNameStart(std::string_view path, PathSystem system) {
    const std::size_t last = path.find_last_of(PathSeparators(system));
    if (last != std::string_view::npos) return last + 1;
    return IsWindows(system) && path.size() >= 2 && path[1] == ':' ? 2 : 0;
}

// The folder keeps its trailing separator: "a/b/c.md5" gives "a/b/". Callers can therefore append
// a name directly.
std::string_view FolderOf(std::string_view path, PathSystem system) {
    return path.substr(0, FileNameStart(path, system));
}

std::string_view FileNameOf(std::string_view path, PathSystem system) {
    return path.substr(FileNameStart(path, system));
}

PathPieces SplitPath(std::string_view path, PathSystem system) {
    PathPieces split;
    std::size_t at = 0;
    if (IsWindows(system)) {
        split.root = WindowsRoot(path, &at);
    } else if (!path.empty() && path[0] == '/') {
        split.root = "/";
        at = 1;
    }
    while (at < path.size()) {
        const std::size_t end = PieceEnd(path, at, system);
        const std::string_view piece = path.substr(at, end - at);
        // Under a root, extra ".." pieces are dropped, so "/../a" becomes "/" with ["a"]. Without
        // a root they are kept, so "a/../.." becomes [".."].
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

// The folder's own last separator is reused, so "C:\d/" gives '/'. With none, Windows gives '\'
// and POSIX '/'.
char SeparatorFor(std::string_view folder, PathSystem system) {
    const std::size_t last = folder.find_last_of(PathSeparators(system));
    return last == std::string_view::npos ? PathSeparators(system).front() : folder[last];
}

std::string JoinPath(std::string_view folder, std::string_view name, char separator,
                     PathSystem system) {
    std::string path(folder);
    // "C:" joined with "x" stays "C:x", the drive's current folder. "a" joined with "b" gets the
    // separator, and "a/" joined with "b" does not.
    const bool drive = IsWindows(system) && folder.size() == 2 && folder.back() == ':';
    if (!folder.empty() && !drive && !IsPathSeparator(folder.back(), system)) path += separator;
    path += name;
    return path;
}

std::string NameRelativeTo(std::string_view listPath, std::string_view filePath,
                           PathSystem system) {
    const PathPieces list = SplitPath(listPath, system);
    const PathPieces file = SplitPath(filePath, system);
    // With different roots no relative name exists, so the whole path is given, with backslashes
    // turned to '/'.
    if (!SameFileName(list.root, file.root, system)) {
        std::string whole(filePath);
        if (IsWindows(system)) std::replace(whole.begin(), whole.end(), '\\', '/');
        return whole;
    }
    // The list's folder: all of its path but its name.
    const std::size_t listFolders = list.pieces.empty() ? 0 : list.pieces.size() - 1;
    std::size_t common = 0;
    // The file's own last piece is never matched as a folder. For list "/d/e/s.md5" and file
    // "/d/f", common stops at 1, giving "../f". For list "/d/s.md5" and file "/d/sub/f", the
    // result is "sub/f".
    while (common < listFolders && common + 1 < file.pieces.size() &&
           SameFileName(list.pieces[common], file.pieces[common], system)) {
        ++common;
    }
    std::string name;
    for (std::size_t up = common; up < listFolders; ++up) name += "../";
    for (std::size_t i = common; i < file.pieces.size(); ++i) {
        if (i > common) name += '/';
        name += file.pieces[i];
    }
    return name;
}

std::string FoldedName(std::string_view name, PathSystem system) {
    // POSIX names compare byte for byte. Windows builds fold through detail::UpperCaseName, and
    // other builds fold only ASCII letters.
    if (!IsWindows(system)) return std::string(name);
#ifdef _WIN32
    return detail::UpperCaseName(name);
#else
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(), AsciiUpper);
    return upper;
#endif
}

bool SameFileName(std::string_view a, std::string_view b, PathSystem system) {
    // Identical bytes need no folding.
    if (a == b) return true;
    if (!IsWindows(system)) return false;
    return FoldedName(a, system) == FoldedName(b, system);
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    // Continuation bytes (10xxxxxx) add nothing, so a two-byte character counts 1 and a four-byte
    // one, which needs a surrogate pair, counts 2.
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // A lead byte starts a character; a four-byte one needs two units.
        if ((byte & 0xC0) != 0x80) ++units;
        if (byte >= 0xF0) ++units;
    }
    return units;
}

std::string LongPathForm(std::string_view fullPath) {
    // Paths shorter than kLongPathLength UTF-16 units, or already in a device form, stay as they
    // are.
    if (Utf16Length(fullPath) < kLongPathLength || IsDeviceForm(fullPath)) {
        return std::string(fullPath);
    }
    std::string path(fullPath);
    std::replace(path.begin(), path.end(), '/', '\\');
    // "\\srv\share\x" drops its two leading backslashes and becomes "\\?\UNC\srv\share\x".
    if (IsUnc(path)) return "\\\\?\\UNC\\" + path.substr(2);
    return "\\\\?\\" + path;
}

std::string_view RefusalReason(NameRefusal refusal) {
    switch (refusal) {
        case NameRefusal::None:
            return "";
        case NameRefusal::NetworkPath:
            return "names a network path";
        case NameRefusal::DevicePath:
            return "names a device path";
        case NameRefusal::DeviceName:
            return "names a Windows device (CON, NUL, COM1, ...)";
        case NameRefusal::DataStream:
            return "names a data stream of a file (name:stream)";
        case NameRefusal::DriveRelative:
            return "names a path on the current drive, not from the list's folder";
    }
    // Reached only for a value outside the enum's listed ones.
    return "";
}

ListedPath ResolveListedName(std::string_view listPath, std::string_view name, NamesFrom from,
                             PathSystem system) {
    ListedPath listed;
    // Names are screened only under Windows rules; a refused name comes back with an empty path.
    if (IsWindows(system)) listed.refusal = WindowsRefusal(listPath, name);
    if (listed.refusal != NameRefusal::None) return listed;
    // With ListFolder, names are taken from the list's folder; otherwise the name is used as it
    // stands.
    listed.path =
        from == NamesFrom::ListFolder ? ListedFilePath(listPath, name, system) : std::string(name);
    return listed;
}

std::string ListedFilePath(std::string_view listPath, std::string_view name, PathSystem system) {
    // List "sums/a.md5" and name "x/y" give "sums/x/y". List "a.md5" gives "x/y" unchanged.
    if (IsAbsolute(name, system)) return std::string(name);
    std::string path(FolderOf(listPath, system));
    path += name;
    return path;
}

}  // namespace engine
