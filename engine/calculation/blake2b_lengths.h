// BLAKE2b with digests of 1 to 63 bytes, as b2sum -l and cksum -a blake2b -l
// write them ("BLAKE2b-256 (NAME) = HEX"): descriptions of their own beside
// the table's 64-byte row, for lists that ask for them. They are no rows:
// hashers, names and tags know them, the window never shows them, and they
// offer no HMAC.
#ifndef QUANDREL_ENGINE_BLAKE2B_LENGTHS_H
#define QUANDREL_ENGINE_BLAKE2B_LENGTHS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "digest/digest.h"

namespace engine {

namespace detail {

struct Blake2bLengthNames {
    char name[16];         // "BLAKE2b-256", as the tag
    char commandName[16];  // "blake2b-256"
};

constexpr Blake2bLengthNames NamesOfLength(std::uint32_t bytes) {
    Blake2bLengthNames names{};
    const char prefix[] = "BLAKE2b-";
    std::size_t at = 0;
    for (; prefix[at] != '\0'; ++at) {
        names.name[at] = prefix[at];
        names.commandName[at] =
            prefix[at] >= 'A' && prefix[at] <= 'Z' ? char(prefix[at] + 32) : prefix[at];
    }
    const std::uint32_t bits = 8 * bytes;
    char digits[4] = {};
    std::size_t count = 0;
    for (std::uint32_t rest = bits; rest > 0; rest /= 10) digits[count++] = char('0' + rest % 10);
    while (count > 0) {
        names.name[at] = names.commandName[at] = digits[--count];
        ++at;
    }
    return names;
}

template <std::size_t... Lengths>
constexpr std::array<Blake2bLengthNames, sizeof...(Lengths)> AllNames(
    std::index_sequence<Lengths...>) {
    return {NamesOfLength(std::uint32_t(Lengths + 1))...};
}

inline constexpr auto kBlake2bLengthNames = AllNames(std::make_index_sequence<63>());

template <std::uint32_t N>
void Blake2bLengthInit(void* context) {
    digest::Blake2bInitLength(static_cast<digest::Blake2bContext*>(context), N);
}
template <std::uint32_t N>
void Blake2bLengthFinal(void* context, std::uint8_t* out) {
    digest::Blake2bFinalLength(static_cast<digest::Blake2bContext*>(context), out, N);
}
template <std::uint32_t N>
void Blake2bLengthCalculate(std::uint8_t* out, const void* data, std::uint32_t length) {
    digest::Blake2bContext context;
    Blake2bLengthInit<N>(&context);
    digest::Blake2bUpdate(&context, data, length);
    Blake2bLengthFinal<N>(&context, out);
}

template <std::size_t... Lengths>
constexpr std::array<digest::AlgorithmDescription, sizeof...(Lengths)> AllLengths(
    std::index_sequence<Lengths...>) {
    constexpr const digest::AlgorithmDescription& b = digest::Blake2bAlgorithm;
    return {digest::AlgorithmDescription{
        b.row, kBlake2bLengthNames[Lengths].name, kBlake2bLengthNames[Lengths].commandName,
        kBlake2bLengthNames[Lengths].name, std::uint32_t(Lengths + 1), b.blockSize, b.contextSize,
        b.hexForm, /*offersHmac*/ false, Blake2bLengthInit<std::uint32_t(Lengths + 1)>,
        Blake2bLengthInit<std::uint32_t(Lengths + 1)>, b.Update,
        Blake2bLengthFinal<std::uint32_t(Lengths + 1)>,
        Blake2bLengthCalculate<std::uint32_t(Lengths + 1)>, b.kernels}...};
}

}  // namespace detail

// BLAKE2b-8 to BLAKE2b-504, by digest size: [0] is the 1-byte one.
inline constexpr auto Blake2bLengthAlgorithms = detail::AllLengths(std::make_index_sequence<63>());

// BLAKE2b of a digest of `bytes` (1 to 64; 64 is the table's row), or null.
constexpr const digest::AlgorithmDescription* Blake2bOfLength(std::size_t bytes) {
    if (bytes == digest::Blake2bAlgorithm.digestSize) return &digest::Blake2bAlgorithm;
    if (bytes == 0 || bytes > Blake2bLengthAlgorithms.size()) return nullptr;
    return &Blake2bLengthAlgorithms[bytes - 1];
}

// Whether `algorithm` is one of those lengths rather than a row of the table.
inline bool IsBlake2bLength(const digest::AlgorithmDescription& algorithm) {
    const std::less<const digest::AlgorithmDescription*> before;
    const digest::AlgorithmDescription* first = Blake2bLengthAlgorithms.data();
    return !before(&algorithm, first) && before(&algorithm, first + Blake2bLengthAlgorithms.size());
}

}  // namespace engine

#endif
