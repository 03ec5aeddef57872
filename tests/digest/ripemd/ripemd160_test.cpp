// RIPEMD-160 against its published test values and at its padding boundaries.
#include <gtest/gtest.h>

#include "digest_support.h"

namespace {

using testsupport::Pattern;

constexpr digest::AlgorithmId kRow = digest::id::Ripemd160;

// The published test values, then Pattern(n) across the padding boundaries
// (55 bytes pad within one block, 56 to 63 need a second).
const testsupport::DigestVector kVectors[] = {
    {kRow, "", "9c1185a5c5e9fc54612808977ee8f548b2258d31"},
    {kRow, "a", "0bdc9d2d256b3ee9daae347be6f4dc835a467ffe"},
    {kRow, "abc", "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc"},
    {kRow, "message digest", "5d0689ef49d2fae572b881b123a85ffa21595f36"},
    {kRow, "abcdefghijklmnopqrstuvwxyz", "f71c27109c692c1b56bbdceb5b9d2865b3708dbc"},
    {kRow, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "12a053384a9c0c88e405a06c27dcf49ada62eb2b"},
    {kRow, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "b0e20b6e3116640286ed3a87a5713079b21f5189"},
    {kRow, "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "9b752e45573d4b39f4dbd3323cab82bf63326bfb"},
    {kRow, std::string(1000000, 'a'), "52783243c1697bdbe16d37f97f68f08325dc1528"},
    {kRow, Pattern(55), "3c86963b3ff646a65ae42996e9664c747cc7e5e6"},
    {kRow, Pattern(56), "ebdd79cfd4fd9949ef8089673d2620427f487cfb"},
    {kRow, Pattern(63), "6d31d3d634b4a7aa15914c239576eb1956f2d9a4"},
    {kRow, Pattern(64), "2581f5e9f957b44b0fa24d31996de47409dd1e0f"},
    {kRow, Pattern(65), "109949b95341eeea7365e8ac4d0d3883d98f709a"},
    {kRow, Pattern(1000), "6864b0b9f86a879be2680824c81dbce9c5350281"},
};

TEST(Ripemd160, PublishedAndBoundaryVectors) { testsupport::ExpectDigests(kVectors); }

}  // namespace
