/*
 * Keeps one fixed table pairing each lower-case command-line name and upper-case tag with a
 * library row, and finds entries by either, ignoring letter case. Row queries work differently:
 * digest size is read straight from digest::AlgorithmTable, while HMAC support and whether the row
 * is computed both rest on engine::ComputedAlgorithm returning null or not. FromChecksumFileName
 * reduces a path to one word and hands it to the same name search.
 */
#include "algorithms.h"

#include <cctype>
#include <string>

#include "engine/hasher.h"

namespace cli {

namespace {

// Compares byte by byte after std::tolower; the cast to unsigned char keeps bytes above 127 from
// reaching tolower as negative values. Strings of different length never match.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The size test runs first so text.size() - suffix.size() cannot wrap below zero.
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           EqualsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace

const std::vector<Algorithm>& AllAlgorithms() {
    // A function-local static, built once on first call, so the pointers FindByName and FindByTag
    // return stay valid for the rest of the program. The third field is a row number in the
    // library's table, not a position in this vector.
    static const std::vector<Algorithm> algorithms = {
        {"md5", "MD5", 0},
        {"md4", "MD4", 8},
        {"sha1", "SHA1", 1},
        {"sha256", "SHA256", 2},
        {"sha384", "SHA384", 4},
        {"sha512", "SHA512", 3},
        {"ripemd160", "RIPEMD160", 7},
        {"panama", "PANAMA", 6},
        {"tiger", "TIGER", 5},
        {"md2", "MD2", 9},
        {"adler32", "ADLER32", 11},
        {"crc32", "CRC32", 10},
        {"ed2k", "ED2K", 17},
        {"ripemd128", "RIPEMD128", 12},
        {"ripemd256", "RIPEMD256", 13},
        {"ripemd320", "RIPEMD320", 14},
        {"crc16", "CRC16", 15},
        {"crc16-ccitt", "CRC16-CCITT", 16},
        {"tth", "TTH", 18},
        {"whirlpool", "WHIRLPOOL", 19},
        {"haval128-3", "HAVAL128-3", 20},
        {"haval160-3", "HAVAL160-3", 21},
        {"haval192-3", "HAVAL192-3", 22},
        {"haval224-3", "HAVAL224-3", 23},
        {"haval256-3", "HAVAL256-3", 24},
        {"haval128-4", "HAVAL128-4", 25},
        {"haval160-4", "HAVAL160-4", 26},
        {"haval192-4", "HAVAL192-4", 27},
        {"haval224-4", "HAVAL224-4", 28},
        {"haval256-4", "HAVAL256-4", 29},
        {"haval128-5", "HAVAL128-5", 30},
        {"haval160-5", "HAVAL160-5", 31},
        {"haval192-5", "HAVAL192-5", 32},
        {"haval224-5", "HAVAL224-5", 33},
        {"haval256-5", "HAVAL256-5", 34},
    };
    return algorithms;
}

const Algorithm* FindByName(std::string_view name) {
    for (const Algorithm& algorithm : AllAlgorithms()) {
        if (EqualsIgnoringCase(algorithm.name, name)) return &algorithm;
    }
    return nullptr;
}

const Algorithm* FindByTag(std::string_view tag) {
    for (const Algorithm& algorithm : AllAlgorithms()) {
        if (EqualsIgnoringCase(algorithm.tag, tag)) return &algorithm;
    }
    return nullptr;
}

std::uint32_t DigestSize(digest::AlgorithmId row) { return digest::AlgorithmTable[row].digestSize; }

bool OffersHmac(digest::AlgorithmId row) {
    const digest::AlgorithmDescription* algorithm = engine::ComputedAlgorithm(row);
    // Short-circuits so that a row the engine does not compute is never dereferenced.
    return algorithm != nullptr && engine::AcceptsHmac(*algorithm);
}

bool IsComputed(digest::AlgorithmId row) { return engine::ComputedAlgorithm(row) != nullptr; }

const Algorithm* FromChecksumFileName(std::string_view path) {
    // Both '/' and '\\' end the folder part on every platform. Traces: "dir/SHA256SUMS" has no
    // dot, loses "SUMS" and finds sha256; "md5sum.txt" swaps the "txt" extension for the whole
    // "md5sum", then loses "sum"; "x.sha256" keeps "sha256" as it is.
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = base.find_last_of('.');
    std::string_view word = base;
    if (dot != std::string_view::npos) {
        word = base.substr(dot + 1);
        // "md5sum.txt", "sha256sums.txt": the word before a plain text extension.
        if (EqualsIgnoringCase(word, "txt")) word = base.substr(0, dot);
    }
    for (std::string_view suffix : {"sums", "sum"}) {
        // The word must be strictly longer than the suffix, so a bare "SUMS" is looked up as it
        // stands rather than as an empty name; the break removes at most one suffix.
        if (word.size() > suffix.size() && EndsWithIgnoringCase(word, suffix)) {
            word.remove_suffix(suffix.size());
            break;
        }
    }
    return FindByName(word);
}

}  // namespace cli
