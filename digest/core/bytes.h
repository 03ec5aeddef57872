// Byte-order helpers for the algorithm units. They read and write any
// address; compilers turn each into a single load or store where they can.
#ifndef QUANDREL_DIGEST_BYTES_H
#define QUANDREL_DIGEST_BYTES_H

#include <cstdint>

namespace digest::detail {

// Rotl32 and Rotr32 take n in 1..31 and Rotr64 takes n in 1..63, because n of 0 would shift by the
// full word width.
inline std::uint32_t Rotl32(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
inline std::uint32_t Rotr32(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
inline std::uint64_t Rotr64(std::uint64_t x, int n) { return (x >> n) | (x << (64 - n)); }

// Builds the word from single bytes, so p may have any alignment and the result does not depend on
// the host's order. For example, bytes 01 02 03 04 give 0x04030201 here and 0x01020304 from
// LoadBe32.
inline std::uint32_t LoadLe32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
inline std::uint32_t LoadBe32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}
// The 64-bit loads join two 32-bit halves: the low half comes first in memory for little-endian
// and the high half comes first for big-endian.
inline std::uint64_t LoadLe64(const std::uint8_t* p) {
    return std::uint64_t(LoadLe32(p)) | std::uint64_t(LoadLe32(p + 4)) << 32;
}
inline std::uint64_t LoadBe64(const std::uint8_t* p) {
    return std::uint64_t(LoadBe32(p)) << 32 | std::uint64_t(LoadBe32(p + 4));
}

// Each store writes byte by byte, exactly undoing the matching load, so StoreLe32 followed by
// LoadLe32 returns any value unchanged.
inline void StoreLe32(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}
inline void StoreBe32(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v >> 24);
    p[1] = std::uint8_t(v >> 16);
    p[2] = std::uint8_t(v >> 8);
    p[3] = std::uint8_t(v);
}
inline void StoreLe64(std::uint8_t* p, std::uint64_t v) {
    StoreLe32(p, std::uint32_t(v));
    StoreLe32(p + 4, std::uint32_t(v >> 32));
}
inline void StoreBe64(std::uint8_t* p, std::uint64_t v) {
    StoreBe32(p, std::uint32_t(v >> 32));
    StoreBe32(p + 4, std::uint32_t(v));
}

}  // namespace digest::detail

#endif
