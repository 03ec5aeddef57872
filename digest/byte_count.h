// Message byte counts of the block hashes. MD5 and MD4 keep a plain 64-bit
// count; records whose other fields are 32-bit words keep it as two halves,
// so that no 8-byte alignment padding makes them larger than their table row;
// SHA-384/512 keep 128 bits. The helpers below treat all three alike.
#ifndef QUANDREL_DIGEST_BYTE_COUNT_H
#define QUANDREL_DIGEST_BYTE_COUNT_H

#include <cstdint>

namespace digest {

// Bytes absorbed modulo 2^64, low half first.
struct ByteCount64 {
    std::uint32_t low, high;
};

// Bytes absorbed modulo 2^128, less significant half first.
struct ByteCount128 {
    std::uint64_t low, high;
};

}  // namespace digest

namespace digest::detail {

inline std::uint32_t LowWord(std::uint64_t count) { return std::uint32_t(count); }
inline std::uint32_t LowWord(const ByteCount64& count) { return count.low; }
inline std::uint32_t LowWord(const ByteCount128& count) { return std::uint32_t(count.low); }

// Adds a length, carrying into the higher words and wrapping at the top.
inline void AddBytes(std::uint64_t& count, std::uint32_t length) { count += length; }
inline void AddBytes(ByteCount64& count, std::uint32_t length) {
    count.low += length;
    count.high += count.low < length;
}
inline void AddBytes(ByteCount128& count, std::uint32_t length) {
    count.low += length;
    count.high += count.low < length;
}

inline void Clear(std::uint64_t& count) { count = 0; }
inline void Clear(ByteCount64& count) { count.low = count.high = 0; }
inline void Clear(ByteCount128& count) { count.low = count.high = 0; }

// The message length in bits, count * 8 modulo 2^64 (the top three bits of a
// 64-bit count are lost).
inline std::uint64_t BitLength(std::uint64_t count) { return count << 3; }
inline std::uint64_t BitLength(const ByteCount64& count) {
    return (std::uint64_t(count.high) << 32 | count.low) << 3;
}

}  // namespace digest::detail

#endif
