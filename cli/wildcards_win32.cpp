// The shells of Windows leave `*` and `?` to the program: each file operand
// with them in its last name becomes the names that match, in the order
// `dir` shows them (by name, whatever the letter case).
#include <windows.h>

#include <algorithm>
#include <utility>

#include "engine/files/folders.h"
#include "platform.h"
#include "wildcards.h"

namespace cli {

namespace {

// The "\\?\" of long paths is no wildcard.
bool FolderHasWildcards(std::string_view folder) {
    const bool longPath = folder.substr(0, 4) == "\\\\?\\";
    return HasWildcards(longPath ? folder.substr(4) : folder);
}

// The matches of one operand, sorted; none when its folder cannot be listed
// or has wildcards itself (only the last name is expanded).
std::vector<std::string> Matches(const std::string& operand, std::size_t nameStart) {
    const std::string folder = operand.substr(0, nameStart);
    std::vector<engine::DirectoryEntry> entries;
    std::string reason;
    if (FolderHasWildcards(folder) ||
        !ListDirectory(folder.empty() ? "." : folder, &entries, &reason)) {
        return {};
    }
    // Names compare without regard to letter case, as the file system does.
    const std::string pattern = engine::FoldedName(operand.substr(nameStart));
    std::vector<std::pair<std::string, std::string>> found;  // sort key, name
    for (const engine::DirectoryEntry& entry : entries) {
        std::string key = engine::FoldedName(entry.name);
        if (MatchesWildcards(pattern, key)) found.emplace_back(std::move(key), folder + entry.name);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (auto& [key, name] : found) names.push_back(std::move(name));
    return names;
}

}  // namespace

// A pattern that matches nothing stays as given, so that the error names it.
std::vector<std::string> ExpandWildcards(const std::vector<std::string>& operands) {
    std::vector<std::string> expanded;
    for (const std::string& operand : operands) {
        std::vector<std::string> matches;
        const std::size_t nameStart = WindowsNameStart(operand);
        if (HasWildcards(std::string_view(operand).substr(nameStart))) {
            matches = Matches(operand, nameStart);
        }
        if (matches.empty()) {
            expanded.push_back(operand);
        } else {
            expanded.insert(expanded.end(), matches.begin(), matches.end());
        }
    }
    return expanded;
}

}  // namespace cli
