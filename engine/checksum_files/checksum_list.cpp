#include "checksum_list.h"

#include "engine/calculation/algorithm_names.h"
#include "engine/calculation/file_reader.h"
#include "engine/files/folders.h"
#include "engine/calculation/hasher.h"

namespace engine {

namespace {

using Algorithm = digest::AlgorithmDescription;
using Kind = ChecksumLine::Kind;

// A GNU line's algorithm: the one of -a with the line's digest length,
// else the one the list's name gives, else the everyday one of that length.
// Null with a problem when several algorithms fit; null alone when none does.
const Algorithm* GnuLineAlgorithm(const ChecksumLine& line, const Algorithm* byName,
                                  const ListRules& rules, std::string* problem) {
    const std::size_t size = line.hex.size() / 2;
    std::vector<const Algorithm*> candidates;
    if (!rules.algorithms.empty()) {
        for (const Algorithm* each : rules.algorithms) {
            if (each->digestSize == size) candidates.push_back(each);
        }
    } else if (byName != nullptr) {
        return byName;
    } else if (const Algorithm* everyday = FromDigestLength(line.hex.size())) {
        return everyday;
    } else {
        for (const Algorithm* each : ListedAlgorithms) {
            if (each->digestSize == size) candidates.push_back(each);
        }
    }
    if (candidates.size() > 1) {
        std::string names;
        for (const Algorithm* each : candidates) {
            names += (names.empty() ? "" : ", ") + std::string(each->commandName);
        }
        *problem = "a checksum of " + std::to_string(2 * size) + " hex digits could be " + names +
                   "; name the algorithm with -a";
        return nullptr;
    }
    return candidates.empty() ? nullptr : candidates[0];
}

// The algorithm of a line and whether it is an HMAC, or null with a problem
// to show (or none, for a line that is simply malformed).
const Algorithm* Resolve(const ChecksumLine& line, const Algorithm* byName, const ListRules& rules,
                         bool* hmac, std::string* problem) {
    const Algorithm* algorithm = nullptr;
    switch (line.kind) {
        case Kind::Tagged:
            // The tag says which: an HMAC- tag needs the key, a plain tag is
            // a plain digest even when a key is given.
            if (line.hmac && !rules.hmacKey) {
                *problem = "HMAC lines are checked with their key (--hmac or --hmac-hex)";
                return nullptr;
            }
            *hmac = line.hmac;
            algorithm = FindByTag(line.tag);
            break;
        case Kind::Sfv:
            algorithm = &digest::Crc32Algorithm;
            break;
        case Kind::Gnu:
            *hmac = rules.hmacKey;
            algorithm = GnuLineAlgorithm(line, byName, rules, problem);
            break;
        default:
            return nullptr;
    }
    if (algorithm == nullptr || algorithm->digestSize != line.hex.size() / 2) return nullptr;
    if (*hmac && !AcceptsHmac(*algorithm)) {
        *problem = "HMAC is not defined for " + std::string(algorithm->commandName);
        return nullptr;
    }
    return algorithm;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Where the folder part of a path ends: after its last separator, or after
// the drive of "C:name" on Windows; 0 when it has none.
std::size_t FolderLength(std::string_view path) {
    const std::string_view separators = PathSeparators();
    const std::size_t last = path.find_last_of(separators);
    if (last != std::string_view::npos) return last + 1;
    const bool windows = separators.find('\\') != std::string_view::npos;
    return windows && path.size() >= 2 && path[1] == ':' ? 2 : 0;
}

bool IsAbsolute(std::string_view name) {
    const std::string_view separators = PathSeparators();
    if (name.empty()) return false;
    if (separators.find(name[0]) != std::string_view::npos) return true;
    // "C:\x", and "C:x" too: that one names drive C's current folder, not the list's.
    const bool windows = separators.find('\\') != std::string_view::npos;
    return windows && name.size() >= 2 && name[1] == ':';
}

}  // namespace

ChecksumList ReadChecksumList(std::string_view content, std::string_view listName,
                              const ListRules& rules) {
    ChecksumList list;
    const bool named = !listName.empty();
    list.byName = named ? FromChecksumFileName(listName) : nullptr;
    const ListFormat format =
        named && IsSfvFileName(listName) ? ListFormat::Sfv : ListFormat::Checksums;
    ChecksumListLines lines(content, rules.end);
    std::string_view text;
    while (lines.Next(&text)) {
        ChecksumLine line = ReadChecksumLine(text, format, rules.end);
        if (line.kind == Kind::Ignored) continue;
        std::string problem;
        bool hmac = false;
        const Algorithm* algorithm = Resolve(line, list.byName, rules, &hmac, &problem);
        if (algorithm == nullptr) {
            list.badLines.push_back({lines.number(), std::move(problem)});
            continue;
        }
        list.entries.push_back(
            {lines.number(), std::move(line.name), algorithm, hmac, std::move(line.hex)});
    }
    return list;
}

std::string ListedFilePath(std::string_view listPath, std::string_view name) {
    if (IsAbsolute(name)) return std::string(name);
    std::string path(listPath.substr(0, FolderLength(listPath)));
    path += name;
    return path;
}

bool ReadWholeFile(const std::string& path, std::string* content, std::string* reason,
                   std::uint64_t limit) {
    constexpr const char* kTooLarge = "File too large";
    FileReader reader;
    content->clear();
    if (reader.OpenUtf8(path.c_str()) != StatusSuccess) {
        *reason = reader.Error().reason;
        return false;
    }
    if (reader.HasSize() && reader.Size() > limit) {
        *reason = kTooLarge;
        return false;
    }
    std::vector<std::uint8_t> chunk(64 * 1024);
    std::uint32_t count = 0;
    do {
        if (!reader.Read(chunk.data(), std::uint32_t(chunk.size()), &count)) {
            *reason = reader.Error().reason;
            return false;
        }
        if (content->size() + count > limit) {  // a file that grew, or a pipe
            *reason = kTooLarge;
            content->clear();
            return false;
        }
        content->append(reinterpret_cast<const char*>(chunk.data()), count);
    } while (count == chunk.size());
    return true;
}

std::string ChecksumFileExtension(const digest::AlgorithmDescription& algorithm) {
    if (&algorithm == &digest::Crc32Algorithm) return "sfv";
    if (&algorithm == &digest::Blake3Algorithm) return "b3";  // as b3sum's users name them
    return algorithm.commandName;
}

std::string ChecksumFileLine(const digest::AlgorithmDescription& algorithm, std::string_view name,
                             std::string_view hex) {
    if (&algorithm == &digest::Crc32Algorithm) {
        std::string line(name);
        line += ' ';
        for (char c : hex) line += Upper(c);
        line += '\n';
        return line;
    }
    return GnuLine(hex, name, false, LineStyle{});
}

}  // namespace engine
