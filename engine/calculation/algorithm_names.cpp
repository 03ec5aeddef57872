/*
 * Maps what users and checksum files write to algorithm descriptions, ignoring ASCII case. Name
 * and tag look-ups search the listed algorithms, then the aliases, then the BLAKE2b lengths, and
 * the first match wins. A checksum file's name is cut down to one word and then looked up as a
 * command name. A bare digest's length is looked up in the everyday table.
 */
#include "algorithm_names.h"

#include "blake2b_lengths.h"
#include "engine/files/paths.h"

namespace engine {

namespace {

// Only ASCII letters change. Other bytes, UTF-8 ones included, compare as they are.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           EqualsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace

const digest::AlgorithmDescription* FindByName(std::string_view commandName) {
    for (const digest::AlgorithmDescription* algorithm : ListedAlgorithms) {
        if (EqualsIgnoringCase(algorithm->commandName, commandName)) return algorithm;
    }
    for (const AlgorithmAlias& alias : NameAliases) {
        if (EqualsIgnoringCase(alias.name, commandName)) return alias.algorithm;
    }
    for (const digest::AlgorithmDescription& algorithm : Blake2bLengthAlgorithms) {
        if (EqualsIgnoringCase(algorithm.commandName, commandName)) return &algorithm;
    }
    return nullptr;
}

const digest::AlgorithmDescription* FindByTag(std::string_view tag) {
    for (const digest::AlgorithmDescription* algorithm : ListedAlgorithms) {
        if (EqualsIgnoringCase(algorithm->tag, tag)) return algorithm;
    }
    for (const AlgorithmAlias& alias : TagAliases) {
        if (EqualsIgnoringCase(alias.name, tag)) return alias.algorithm;
    }
    for (const digest::AlgorithmDescription& algorithm : Blake2bLengthAlgorithms) {
        if (EqualsIgnoringCase(algorithm.tag, tag)) return &algorithm;
    }
    return nullptr;
}

const digest::AlgorithmDescription* FromChecksumFileName(std::string_view path) {
    // Either separator: a list's name says the same on every system.
    const std::string_view base = FileNameOf(path, PathSystem::Windows);
    // Only the last dot counts, so "a.b.sha256" gives "sha256". A name with no dot, such as
    // "SHA256SUMS", is used whole.
    const std::size_t dot = base.find_last_of('.');
    std::string_view word = base;
    if (dot != std::string_view::npos) {
        word = base.substr(dot + 1);
        // "md5sum.txt", "sha256sums.txt": the word before a plain text extension.
        if (EqualsIgnoringCase(word, "txt")) word = base.substr(0, dot);
    }
    // Simple File Verification lists hold CRC-32s.
    if (EqualsIgnoringCase(word, "sfv")) {
        // ".sfv" is decided before any suffix is cut off.
        return &digest::Crc32Algorithm;
    }
    // "sums" is tried first so "sha256sums" loses all four letters. The word must be longer than
    // the suffix, so a bare "sum" stays as it is.
    for (std::string_view suffix : {"sums", "sum"}) {
        if (word.size() > suffix.size() && EndsWithIgnoringCase(word, suffix)) {
            word.remove_suffix(suffix.size());
            break;
        }
    }
    // Null when the remaining word names nothing, as "doc" from "notes.doc".
    return FindByName(word);
}

// Lengths missing from the table, such as 20 digits, give null.
const digest::AlgorithmDescription* FromDigestLength(std::size_t hexDigits) {
    for (const EverydayDigestLength& entry : EverydayDigestLengths) {
        if (entry.hexDigits == hexDigits) return entry.algorithm;
    }
    return nullptr;
}

}  // namespace engine
