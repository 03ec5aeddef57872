// The algorithms by the names people and checksum files give them: the order
// the console program lists them in, look-ups by command name and by tag, and
// the algorithm that a checksum file's name or a bare digest's length stands
// for. Everything here is derived from the descriptions.
#ifndef QUANDREL_ENGINE_ALGORITHM_NAMES_H
#define QUANDREL_ENGINE_ALGORITHM_NAMES_H

#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "digest/digest.h"
#include "selectable.h"

namespace engine {

using AlgorithmList =
    std::array<const digest::AlgorithmDescription*, std::size(digest::ComputedAlgorithms)>;

namespace detail {

constexpr AlgorithmList ListInOrder() {
    AlgorithmList list{};
    std::size_t next = 0;
    for (const SelectableAlgorithm& selectable : SelectableAlgorithms) {
        list[next++] = selectable.algorithm;
    }
    for (digest::AlgorithmId row = 0; row < digest::AlgorithmCount; ++row) {
        for (const digest::AlgorithmDescription* algorithm : digest::ComputedAlgorithms) {
            if (algorithm->row == row && !IsSelectable(*algorithm)) list[next++] = algorithm;
        }
    }
    return list;
}

}  // namespace detail

// Every algorithm the library computes: the window's selectable ones in the
// window's order, then the others by row. The console program's --list and
// "-a all" show them in this order.
inline constexpr AlgorithmList ListedAlgorithms = detail::ListInOrder();

// Other names for an algorithm, as other tools spell it.
struct AlgorithmAlias {
    const char* name;
    const digest::AlgorithmDescription* algorithm;
};
// Names users type besides the command names: b3sum's and b2sum's short
// names (also in list names: "x.b3", "B2SUMS") and the slashed SHA-512/t
// names.
inline constexpr AlgorithmAlias NameAliases[] = {
    {"b3", &digest::Blake3Algorithm},
    {"b2", &digest::Blake2bAlgorithm},
    {"sha512/224", &digest::Sha512t224Algorithm},
    {"sha512/256", &digest::Sha512t256Algorithm},
};
// Tags OpenSSL 3's "openssl dgst" writes ("SHA2-512/256(NAME)= HEX",
// "RIPEMD-160(NAME)= HEX") where they differ from ours; coreutils, b2sum and
// xxhsum write ours.
inline constexpr AlgorithmAlias TagAliases[] = {
    {"SHA2-224", &digest::Sha224Algorithm},
    {"SHA2-256", &digest::Sha256Algorithm},
    {"SHA2-384", &digest::Sha384Algorithm},
    {"SHA2-512", &digest::Sha512Algorithm},
    {"SHA2-512/224", &digest::Sha512t224Algorithm},
    {"SHA2-512/256", &digest::Sha512t256Algorithm},
    {"BLAKE2B-512", &digest::Blake2bAlgorithm},
    {"BLAKE2S-256", &digest::Blake2sAlgorithm},
    {"SHAKE-128", &digest::Shake128Algorithm},
    {"SHAKE-256", &digest::Shake256Algorithm},
    {"RIPEMD-160", &digest::Ripemd160Algorithm},
};

// Case-insensitive look-ups of a command name ("sha256") or a tag
// ("SHA256"), aliases and the BLAKE2b lengths ("blake2b-256",
// "BLAKE2b-256") included; null when nothing matches.
const digest::AlgorithmDescription* FindByName(std::string_view commandName);
const digest::AlgorithmDescription* FindByTag(std::string_view tag);

// The algorithm a checksum file's name stands for: "x.sha256",
// "x.sha256sum", "SHA256SUMS", "md5sum.txt", "x.sfv" (CRC-32); null when the
// name says nothing.
const digest::AlgorithmDescription* FromChecksumFileName(std::string_view path);

// The everyday rule for a GNU line that nothing else names the algorithm
// of: the digest lengths that tools write most, each taken as its most
// common algorithm.
struct EverydayDigestLength {
    std::size_t hexDigits;
    const digest::AlgorithmDescription* algorithm;
};
inline constexpr EverydayDigestLength EverydayDigestLengths[] = {
    {32, &digest::Md5Algorithm},    {40, &digest::Sha1Algorithm},    {56, &digest::Sha224Algorithm},
    {64, &digest::Sha256Algorithm}, {96, &digest::Sha384Algorithm},  {128, &digest::Sha512Algorithm},
    {8, &digest::Crc32Algorithm},
};
// Null for a length the rule does not decide.
const digest::AlgorithmDescription* FromDigestLength(std::size_t hexDigits);

}  // namespace engine

#endif
