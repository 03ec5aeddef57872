/*
 * Backs ListedFileAccess with the real file system. SystemFileAccess hands out one static
 * SystemAccess. Its TotalSize sums the sizes of regular files among the paths, and its Open passes
 * the UTF-8 path to FileReader::OpenUtf8. On Windows, paths are grouped by folder: folders with
 * many listed files are listed once and matched by folded name, and the rest are looked up one
 * file at a time. Elsewhere each path is checked with stat. Paths that are missing or are folders
 * add nothing to the total.
 */
#include "listed_file_access.h"

#include <unordered_map>

#ifdef _WIN32
#include <windows.h>

#include "engine/files/paths.h"
#include "engine/files/system_paths.h"
#include "engine/files/text_encoding.h"
#else
#include <sys/stat.h>
#endif

namespace engine {

namespace {

#ifdef _WIN32

// Folders holding at least this many listed files are listed once for their
// sizes; each file's own look-up costs more there (above all under Wine).
constexpr std::size_t kListedFolderFiles = 64;

std::uint64_t SizeOf(const WIN32_FIND_DATAW& data) {
    // A high part of 1 and a low part of 0 give 4294967296 bytes.
    return (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The sizes of the files of `folder` (ending with its separator), by their
// folded names; folders left out.
std::unordered_map<std::string, std::uint64_t> FolderSizes(const std::string& folder) {
    std::unordered_map<std::string, std::uint64_t> sizes;
    WIN32_FIND_DATAW data;
    // Appending "*" to the folder matches every entry in it. FindExInfoBasic skips short names.
    HANDLE search = FindFirstFileExW(SystemPath(folder + "*").c_str(), FindExInfoBasic, &data,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    // A folder that cannot be listed gives an empty map, so its files add nothing.
    if (search == INVALID_HANDLE_VALUE) return sizes;
    do {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            // If two names fold alike, emplace keeps the first one found.
            sizes.emplace(FoldedName(Utf8FromWide(data.cFileName)), SizeOf(data));
        }
    } while (FindNextFileW(search, &data));
    FindClose(search);
    return sizes;
}

std::uint64_t TotalSizeOf(const std::vector<std::string>& paths) {
    std::unordered_map<std::string, std::vector<std::string>> namesByFolder;
    for (const std::string& path : paths) {
        namesByFolder[std::string(FolderOf(path))].push_back(std::string(FileNameOf(path)));
    }
    std::uint64_t total = 0;
    for (const auto& [folder, names] : namesByFolder) {
        // Sixty-four names in one folder cost a single listing, while sixty-three cost sixty-three
        // separate lookups.
        if (names.size() >= kListedFolderFiles) {
            const auto sizes = FolderSizes(folder);
            for (const std::string& name : names) {
                // Names are looked up folded, because the listing's case may differ from the
                // list's.
                const auto found = sizes.find(FoldedName(name));
                if (found != sizes.end()) total += found->second;
            }
            continue;
        }
        for (const std::string& name : names) {
            WIN32_FILE_ATTRIBUTE_DATA data;
            if (GetFileAttributesExW(SystemPath(folder + name).c_str(), GetFileExInfoStandard,
                                     &data) &&
                (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                total += (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
            }
        }
    }
    return total;
}

#else

std::uint64_t TotalSizeOf(const std::vector<std::string>& paths) {
    std::uint64_t total = 0;
    for (const std::string& path : paths) {
        struct stat status;
        // stat follows links, and S_ISREG leaves out folders, devices and other non-regular files.
        if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            total += std::uint64_t(status.st_size);
        }
    }
    return total;
}

#endif

class SystemAccess final : public ListedFileAccess {
public:
    std::uint64_t TotalSize(const std::vector<std::string>& paths) override {
        return TotalSizeOf(paths);
    }
    int Open(const std::string& path, FileReader& reader) override {
        return reader.OpenUtf8(path.c_str());
    }
};

}  // namespace

ListedFileAccess& SystemFileAccess() {
    // The local static is built once, on the first call; C++11 makes that initialisation
    // thread-safe.
    static SystemAccess access;
    return access;
}

}  // namespace engine
