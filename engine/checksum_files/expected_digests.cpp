#include "expected_digests.h"

#include <algorithm>

#include "checksum_line.h"
#include "checksum_list.h"
#include "engine/calculation/algorithm_names.h"
#include "engine/files/folders.h"
#include "engine/files/paths.h"

namespace engine {

namespace {

using Algorithm = digest::AlgorithmDescription;

// Lists larger than this are no checksum files anyone publishes beside a file.
constexpr std::uint64_t kLargestList = 1024 * 1024;

std::string UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    return out;
}

// The path with every separator the system's own, so that "C:/x" and "C:\x"
// compare alike.
std::string WithOwnSeparators(std::string_view path) {
    std::string out(path);
    for (char& c : out) {
        if (IsPathSeparator(c)) c = PathSeparators().front();
    }
    return out;
}

// A listed name without a leading "./" (or ".\" on Windows).
std::string_view WithoutCurrentFolder(std::string_view name) {
    if (name.size() > 2 && name[0] == '.' && IsPathSeparator(name[1])) name.remove_prefix(2);
    return name;
}

bool NamesFileInFolder(std::string_view listed, std::string_view fileName) {
    return SameFileName(WithoutCurrentFolder(listed), fileName);
}

// The names of the lists that may hold digests of `fileName`, in the order
// they are consulted, each once.
std::vector<std::string> ListNamesFor(const std::string& folder, const std::string& fileName) {
    std::vector<std::string> names;
    const auto add = [&names](std::string name) {
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(std::move(name));
        }
    };
    for (const Algorithm* algorithm : ListedAlgorithms) {
        add(fileName + "." + ChecksumFileExtension(*algorithm));
    }
    for (const char* name :
         {"SHA256SUMS", "SHA512SUMS", "SHA1SUMS", "MD5SUMS", "B3SUMS", "B2SUMS"}) {
        add(name);
    }
    for (const Algorithm* algorithm : ListedAlgorithms) {
        add(UpperCase(algorithm->commandName) + "SUMS");
    }
    add("CHECKSUMS");

    std::vector<DirectoryEntry> entries;
    std::string reason;
    if (ListDirectory(folder.empty() ? "." : folder, &entries, &reason)) {
        std::vector<std::string> sfv;
        for (const DirectoryEntry& entry : entries) {
            if (entry.kind == EntryKind::File && IsSfvFileName(entry.name) &&
                !SameFileName(entry.name, fileName + ".sfv")) {
                sfv.push_back(entry.name);
            }
        }
        std::sort(sfv.begin(), sfv.end());
        for (std::string& name : sfv) add(std::move(name));
    }
    return names;
}

// The digest alone on a line of the file's own list ("x.iso.sha256" holding
// just the hex, as many download pages publish it): the list's name says
// which file and which algorithm. False when the line is anything else.
bool ReadBareDigest(std::string_view line, const Algorithm& algorithm, std::string* hex) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && blank(line.back())) line.remove_suffix(1);
    if (line.size() != 2 * algorithm.digestSize) return false;
    hex->clear();
    for (char c : line) {
        if (c >= 'A' && c <= 'F') c = char(c - 'A' + 'a');
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
        hex->push_back(c);
    }
    return true;
}

// The bare digests of the file's own list, when its name is the file's name
// with an algorithm's extension.
void AddBareDigests(std::string_view content, const std::string& listName,
                    const std::string& fileName, std::vector<ExpectedDigest>* found) {
    const Algorithm* algorithm = FromChecksumFileName(listName);
    if (algorithm == nullptr ||
        !SameFileName(listName, fileName + "." + ChecksumFileExtension(*algorithm))) {
        return;
    }
    ChecksumListLines lines(content, LineEnd::Newline);
    std::string_view line;
    std::string hex;
    while (lines.Next(&line)) {
        if (ReadBareDigest(line, *algorithm, &hex)) found->push_back({algorithm, hex, listName});
    }
}

}  // namespace

std::vector<ExpectedDigest> DigestsBesideFile(const std::string& filePath) {
    const std::string folder(FolderOf(filePath));
    const std::string fileName(FileNameOf(filePath));
    std::vector<ExpectedDigest> found;
    if (fileName.empty()) return found;
    for (const std::string& listName : ListNamesFor(folder, fileName)) {
        const std::string listPath = folder + listName;
        std::string content;
        std::string reason;
        if (!ReadWholeFile(listPath, &content, &reason, kLargestList)) continue;
        for (ListEntry& entry : ReadChecksumList(content, listPath).entries) {
            if (entry.hmac || !NamesFileInFolder(entry.name, fileName)) continue;
            // A length alone does not tell the algorithm: such a line judges
            // every result of its length.
            const Algorithm* algorithm =
                entry.from == AlgorithmFrom::DigestLength ? nullptr : entry.algorithm;
            found.push_back({algorithm, std::move(entry.hex), listName});
        }
        AddBareDigests(content, listName, fileName, &found);
    }
    return found;
}

std::vector<ExpectedDigest> DigestsNamingFile(std::string_view text, std::string_view filePath) {
    const std::string_view fileName = FileNameOf(filePath);
    const std::string wholePath = WithOwnSeparators(filePath);
    std::vector<ExpectedDigest> found;
    if (fileName.empty()) return found;
    ChecksumListLines lines(text, LineEnd::Newline);
    std::string_view lineText;
    while (lines.Next(&lineText)) {
        ChecksumLine line = ReadChecksumLine(lineText);
        // The line's own algorithm (its tag, xxhsum's "XXH3_"), or null: any of its length.
        const Algorithm* algorithm = line.algorithm;
        if (line.kind == ChecksumLine::Kind::Tagged) {
            if (line.hmac || algorithm == nullptr || algorithm->digestSize != line.hex.size() / 2) {
                continue;
            }
        } else if (line.kind != ChecksumLine::Kind::Gnu) {
            continue;
        }
        const bool names = NamesFileInFolder(line.name, fileName) ||
                           SameFileName(WithOwnSeparators(line.name), wholePath);
        if (names) found.push_back({algorithm, std::move(line.hex), ""});
    }
    return found;
}

}  // namespace engine
