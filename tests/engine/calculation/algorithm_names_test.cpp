// The algorithms by name: the listed order, look-ups by name and tag, the
// algorithm of a checksum file's name and the everyday digest-length rule.
#include "engine/calculation/algorithm_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using digest::AlgorithmDescription;

// Turns a look-up result into its command name, mapping null to the empty string, so the tables
// below can write "" for "no algorithm" and compare plain strings rather than pointers.
std::string CommandNameOf(const AlgorithmDescription* algorithm) {
    return algorithm == nullptr ? "" : algorithm->commandName;
}

// Pins the exact sequence of engine::ListedAlgorithms by command name. Any insertion, removal or
// reordering in that list fails here, so a change to the list must be copied into the expected
// vector.
TEST(AlgorithmNames, ListedOrderIsTheWindowsThenTheRestByRow) {
    const std::vector<std::string> expected = {
        "md5",        "md4",        "sha1",       "sha256",     "sha384",     "sha512",
        "ripemd160",  "panama",     "tiger",      "md2",        "adler32",    "crc32",
        "ed2k",       "ripemd128",  "ripemd256",  "ripemd320",  "crc16",      "crc16-ccitt",
        "tth",        "whirlpool",  "haval128-3", "haval160-3", "haval192-3", "haval224-3",
        "haval256-3", "haval128-4", "haval160-4", "haval192-4", "haval224-4", "haval256-4",
        "haval128-5", "haval160-5", "haval192-5", "haval224-5", "haval256-5", "sha224",
        "sha512-224", "sha512-256", "sha3-224",   "sha3-256",   "sha3-384",   "sha3-512",
        "shake128",   "shake256",   "blake2b",    "blake2s",    "blake3",     "xxh3",
        "xxh128",     "xxh64",      "crc32c",     "crc64",      "xxh32",
    };
    // A null entry in the list would appear as "" and fail the comparison.
    std::vector<std::string> listed;
    for (const AlgorithmDescription* algorithm : engine::ListedAlgorithms) {
        listed.push_back(CommandNameOf(algorithm));
    }
    EXPECT_EQ(listed, expected);
}

// Compares the list with digest::ComputedAlgorithms as sets. Equal sizes, together with each
// computed algorithm being found, mean the distinct pointers in the list are exactly the computed
// algorithms.
TEST(AlgorithmNames, EveryComputedAlgorithmIsListedOnceUnderItsOwnNames) {
    std::set<const AlgorithmDescription*> listed(engine::ListedAlgorithms.begin(),
                                                 engine::ListedAlgorithms.end());
    EXPECT_EQ(listed.size(), std::size(digest::ComputedAlgorithms));
    std::set<std::string> names, tags;
    for (const AlgorithmDescription* algorithm : digest::ComputedAlgorithms) {
        EXPECT_EQ(listed.count(algorithm), 1u) << algorithm->name;
        // Round trips: each algorithm's own command name and tag must look up to that same
        // algorithm. This fails if the look-up returns any other algorithm for the string.
        EXPECT_EQ(engine::FindByName(algorithm->commandName), algorithm) << algorithm->name;
        EXPECT_EQ(engine::FindByTag(algorithm->tag), algorithm) << algorithm->name;
        // insert().second is false on a repeat. Two algorithms sharing a command name, or a tag on
        // the next line, are reported by the clashing string.
        EXPECT_TRUE(names.insert(algorithm->commandName).second) << algorithm->commandName;
        EXPECT_TRUE(tags.insert(algorithm->tag).second) << algorithm->tag;
        // A tag of hex digits alone would read as the digest of a GNU line.
        EXPECT_NE(std::string(algorithm->tag).find_first_not_of("0123456789ABCDEFabcdef"),
                  std::string::npos)
            << algorithm->tag;
    }
}

// Matching ignores case for names and tags. A bare "sha3", a display name and the empty tag find
// nothing.
TEST(AlgorithmNames, LookUpsIgnoreCase) {
    EXPECT_EQ(engine::FindByName("SHA256"), &digest::Sha256Algorithm);
    EXPECT_EQ(engine::FindByName("crc16-ccitt"), &digest::Crc16Ibm3740Algorithm);
    // The parentheses keep the comma inside the template arguments from splitting the EXPECT_EQ
    // macro's arguments.
    EXPECT_EQ(engine::FindByName("Haval256-5"), &(digest::HavalAlgorithm<5, 32>));
    EXPECT_EQ(engine::FindByTag("HAVAL256-5"), &(digest::HavalAlgorithm<5, 32>));
    EXPECT_EQ(engine::FindByTag("ripemd160"), &digest::Ripemd160Algorithm);
    EXPECT_EQ(engine::FindByTag("ED2K"), &digest::EdonkeyAlgorithm);
    EXPECT_EQ(engine::FindByName("sha3"), nullptr);
    EXPECT_EQ(engine::FindByName("SHA-256"), nullptr);  // the display name is not a command name
    EXPECT_EQ(engine::FindByTag(""), nullptr);
}

// Short and slash forms resolve to the canonical algorithm, while prefixes such as "b" or
// "sha512/" resolve to nothing, so only whole strings match.
TEST(AlgorithmNames, Aliases) {
    const std::pair<std::string, std::string> names[] = {
        {"b3", "blake3"},          {"B2", "blake2b"},  {"sha512/224", "sha512-224"},
        {"SHA512/256", "sha512-256"}, {"b", ""},        {"sha512/", ""},
    };
    for (const auto& [name, commandName] : names) {
        EXPECT_EQ(CommandNameOf(engine::FindByName(name)), commandName) << name;
    }
    // The tags of "openssl dgst", as well as those coreutils, b2sum and xxhsum write.
    const std::pair<std::string, std::string> tags[] = {
        {"SHA2-512/256", "sha512-256"}, {"SHA2-224", "sha224"},  {"SHA2-256", "sha256"},
        {"BLAKE2B-512", "blake2b"},     {"BLAKE2b", "blake2b"},  {"BLAKE2S-256", "blake2s"},
        {"SHA3-256", "sha3-256"},       {"SHAKE-128", "shake128"}, {"XXH3", "xxh3"},
        {"XXH128", "xxh128"},           {"XXH64", "xxh64"},      {"SHA512-224", "sha512-224"},
        {"CRC32C", "crc32c"},           {"b3", ""},              {"SHA2-", ""},
    };
    // Name and tag aliases are separate tables: "b3" resolves as a name above but not as a tag
    // here, and "SHA2-" alone matches nothing.
    for (const auto& [tag, commandName] : tags) {
        EXPECT_EQ(CommandNameOf(engine::FindByTag(tag)), commandName) << tag;
    }
    // An alias never hides another algorithm's own name or tag.
    for (const engine::AlgorithmAlias& alias : engine::NameAliases) {
        // Checked against the command names directly rather than through FindByName, so the rule
        // holds whatever order the look-up consults aliases in.
        for (const AlgorithmDescription* algorithm : engine::ListedAlgorithms) {
            EXPECT_NE(CommandNameOf(algorithm), std::string(alias.name));
        }
    }
    // Each tag alias must resolve through FindByTag to its own algorithm. The check fails if an
    // algorithm's tag or an earlier alias takes the string first.
    for (const engine::AlgorithmAlias& alias : engine::TagAliases) {
        EXPECT_EQ(engine::FindByTag(alias.name), alias.algorithm) << alias.name;
    }
}

// The algorithm comes from the extension ("x.sha256", "x.sha1sum"), from a name before SUMS, sums
// or sum.txt ("SHA256SUMS", "md5sum.txt"), or from .sfv, which means crc32. Slash and backslash
// both separate folders, so "dir.md5/list" is judged by "list" alone. A second extension
// ("x.sha256.txt") or an unsized "sha3" gives nothing.
TEST(AlgorithmNames, ChecksumFileNames) {
    const std::pair<std::string, std::string> files[] = {
        {"x.sha256", "sha256"}, {"dir/x.MD5", "md5"},   {"SHA256SUMS", "sha256"},
        {"x.sha1sum", "sha1"},  {"md5sum.txt", "md5"},  {"release.crc32", "crc32"},
        {"x.txt", ""},          {"archive.tar.gz", ""}, {"C:\\x\\y.sha512", "sha512"},
        {"disc.sfv", "crc32"},  {"DISC.SFV", "crc32"},  {"sha512sums.txt", "sha512"},
        {"x.sha256.txt", ""},   {"sums", ""},           {"dir.md5/list", ""},
        // The newer algorithms, and the short names of b2sum and b3sum.
        {"x.sha224", "sha224"}, {"x.sha3-224", "sha3-224"}, {"x.SHA3-512", "sha3-512"},
        {"SHA3-256SUMS", "sha3-256"}, {"x.shake128", "shake128"}, {"x.shake256", "shake256"},
        {"x.b2", "blake2b"},    {"B2SUMS", "blake2b"},  {"x.blake2b", "blake2b"},
        {"x.blake2s", "blake2s"}, {"x.b3", "blake3"},   {"B3SUMS", "blake3"},
        {"x.blake3", "blake3"}, {"x.xxh3", "xxh3"},     {"x.xxh128", "xxh128"},
        {"x.xxh64", "xxh64"},   {"x.crc32c", "crc32c"}, {"x.crc64", "crc64"},
        {"x.b4", ""},           {"x.sha3", ""},
    };
    // A null result compares as "", which marks a file name with no algorithm.
    for (const auto& [file, name] : files) {
        EXPECT_EQ(CommandNameOf(engine::FromChecksumFileName(file)), name) << file;
    }
}

// Only the hex-digit counts in the everyday table map back to an algorithm; 8 gives crc32 and 56
// gives sha224. Other lengths, including 0 and the odd 33, give null.
TEST(AlgorithmNames, EverydayDigestLengths) {
    const std::pair<std::size_t, std::string> lengths[] = {
        {32, "md5"}, {40, "sha1"}, {64, "sha256"}, {96, "sha384"}, {128, "sha512"}, {8, "crc32"},
        {56, "sha224"}, {48, ""},  {80, ""},       {4, ""},        {0, ""},         {33, ""},
    };
    for (const auto& [digits, name] : lengths) {
        EXPECT_EQ(CommandNameOf(engine::FromDigestLength(digits)), name) << digits;
    }
    // Each entry's digit count must be two hex digits per byte of digestSize. For example,
    // sha256's 32 bytes give the 64 checked above.
    for (const engine::EverydayDigestLength& entry : engine::EverydayDigestLengths) {
        EXPECT_EQ(entry.hexDigits, 2 * entry.algorithm->digestSize) << entry.algorithm->name;
    }
}

}  // namespace
