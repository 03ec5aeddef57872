// XXH3-64, XXH128, XXH64 and XXH32 against libxxhash (seed 0) with every stripe
// function this processor runs: every length up to past the first block,
// lengths around the short-form edges (16, 128, 240 bytes) and the block
// boundaries, random lengths, random pieces, and a stream past 4 GiB; and a
// few lengths of each form against PHP's hash extension.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#if QUANDREL_HAVE_XXHASH
#include <xxhash.h>
#endif

#include "digest_support.h"
#include "kernel_support.h"
#include "oracle_support.h"

namespace {

using digest::AlgorithmId;

// All four rows. This order matches the names array in PhpAgreesOnEachForm, and the answer index
// there relies on that.
const AlgorithmId kRows[] = {digest::id::Xxh3_64, digest::id::Xxh128, digest::id::Xxh64,
                             digest::id::Xxh32};

// Runs Init, one Update per entry of pieces, then Final, through the row's function pointers. The
// pieces must sum to at most message.size(), because at is advanced without a bound check;
// RandomSplit supplies them.
std::string InPieces(AlgorithmId id, const std::string& message,
                     const std::vector<std::uint32_t>& pieces) {
    const digest::AlgorithmDescriptor& row = digest::AlgorithmTable[id];
    // One context object serves whichever row's Init, Update and Final are called.
    testsupport::AnyContext ctx;
    row.Init(&ctx);
    std::size_t at = 0;
    for (std::uint32_t n : pieces) {
        row.Update(&ctx, message.data() + at, n);
        at += n;
    }
    // 16 bytes holds the largest digest here, XXH128, and only digestSize bytes become hex.
    std::uint8_t out[16];
    row.Final(&ctx, out);
    return testsupport::ToHex(out, row.digestSize);
}

#if QUANDREL_HAVE_XXHASH

// Formats the value as 16 zero-padded lower-case hex digits; for example, 0x2a becomes
// 000000000000002a.
std::string Hex64(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Returns libxxhash's result for the row as hex, with seed 0 for XXH64 and XXH32.
std::string Oracle(AlgorithmId id, const std::string& message) {
    if (id == digest::id::Xxh3_64) return Hex64(XXH3_64bits(message.data(), message.size()));
    if (id == digest::id::Xxh64) return Hex64(XXH64(message.data(), message.size(), 0));
    // XXH32 gives 32 bits, so the 16-digit form begins with eight zeros, which substr(8) drops.
    if (id == digest::id::Xxh32) return Hex64(XXH32(message.data(), message.size(), 0)).substr(8);
    const XXH128_hash_t h = XXH3_128bits(message.data(), message.size());
    // XXH128 is written high half first, then low half.
    return Hex64(h.high64) + Hex64(h.low64);
}

// Builds every length 0..1100, then each length from 66 below to 66 above 2048, 3072, 4096 and
// 16384 (for example 1982 through 2114), then 40 random lengths below 70000.
std::vector<std::size_t> Lengths(std::mt19937& rng) {
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 1100; ++n) lengths.push_back(n);
    for (std::size_t edge : {2048, 3072, 4096, 16384}) {
        for (std::size_t n = edge - 66; n <= edge + 66; ++n) lengths.push_back(n);
    }
    for (int i = 0; i < 40; ++i) lengths.push_back(rng() % 70000);
    return lengths;
}

TEST(XxhashOracle, RandomMessagesAtEveryEdgeInRandomPieces) {
    // A fixed seed makes the lengths, bytes and splits the same on every run.
    std::mt19937 rng(20261214);
    digest::KernelChoice* choice = digest::Xxh3Kernels();
    for (std::size_t length : Lengths(rng)) {
        const std::string message = oracle::RandomBytes(rng, length);
        // One split per length, shared by all four rows and every kernel.
        const std::vector<std::uint32_t> pieces = oracle::RandomSplit(rng, length);
        for (AlgorithmId id : kRows) {
            // The oracle value does not depend on the kernel, so it is computed once per row.
            const std::string expected = Oracle(id, message);
            for (std::size_t k : kernels::Usable(choice)) {
                kernels::UsingKernel use(choice, k);
                // ASSERT ends the test at the first mismatch rather than reporting thousands of
                // lengths.
                ASSERT_EQ(testsupport::CalculateHex(id, message), expected)
                    << "row " << id << " with " << choice->Name(k) << ", length " << length;
                ASSERT_EQ(InPieces(id, message, pieces), expected)
                    << "row " << id << " with " << choice->Name(k) << ", length " << length
                    << " in pieces";
            }
        }
    }
}

// The length past 2^32 enters the final mix; the stream is fed in pieces
// that do not divide the block.
TEST(XxhashOracle, StreamPast4GiB) {
    std::mt19937 rng(4);
    const std::string piece = oracle::RandomBytes(rng, (1u << 20) + 7);
    // Each piece is 1,048,583 bytes, an odd size, so it never divides a block. 2^32 / 1,048,583 =
    // 4095 in integer division, and 4095 + 2 = 4097 pieces, or 4,296,044,551 bytes, just past
    // 2^32.
    const std::uint64_t count = (std::uint64_t(1) << 32) / piece.size() + 2;
    XXH3_state_t* xxh3 = XXH3_createState();
    XXH64_state_t* xxh64 = XXH64_createState();
    XXH32_state_t* xxh32 = XXH32_createState();
    // Stops before any update if libxxhash could not allocate a state.
    ASSERT_NE(xxh3, nullptr);
    ASSERT_NE(xxh64, nullptr);
    ASSERT_NE(xxh32, nullptr);
    XXH3_64bits_reset(xxh3);
    XXH64_reset(xxh64, 0);
    XXH32_reset(xxh32, 0);
    testsupport::AnyContext ours3, ours64, ours32;
    const digest::AlgorithmDescriptor& row3 = digest::AlgorithmTable[digest::id::Xxh3_64];
    const digest::AlgorithmDescriptor& row64 = digest::AlgorithmTable[digest::id::Xxh64];
    const digest::AlgorithmDescriptor& row32 = digest::AlgorithmTable[digest::id::Xxh32];
    row3.Init(&ours3);
    row64.Init(&ours64);
    row32.Init(&ours32);
    for (std::uint64_t i = 0; i < count; ++i) {
        XXH3_64bits_update(xxh3, piece.data(), piece.size());
        XXH64_update(xxh64, piece.data(), piece.size());
        XXH32_update(xxh32, piece.data(), piece.size());
        // Update takes a uint32_t length, and a piece of just over 1 MiB fits in it exactly.
        row3.Update(&ours3, piece.data(), std::uint32_t(piece.size()));
        row64.Update(&ours64, piece.data(), std::uint32_t(piece.size()));
        row32.Update(&ours32, piece.data(), std::uint32_t(piece.size()));
    }
    testsupport::AnyContext ours128;
    // The XXH3-64 context is copied as bytes before its Final and then finalized with the XXH128
    // row. This matches libxxhash, where the one xxh3 state also gives XXH3_128bits_digest below.
    std::memcpy(&ours128, &ours3, sizeof ours128);
    std::uint8_t out[16];
    row3.Final(&ours3, out);
    // The digest functions leave the libxxhash state readable, so xxh3 serves both the 64-bit and
    // the 128-bit checks.
    EXPECT_EQ(testsupport::ToHex(out, 8), Hex64(XXH3_64bits_digest(xxh3)));
    digest::AlgorithmTable[digest::id::Xxh128].Final(&ours128, out);
    const XXH128_hash_t h = XXH3_128bits_digest(xxh3);
    EXPECT_EQ(testsupport::ToHex(out, 16), Hex64(h.high64) + Hex64(h.low64));
    row64.Final(&ours64, out);
    EXPECT_EQ(testsupport::ToHex(out, 8), Hex64(XXH64_digest(xxh64)));
    // XXH32 adds the length modulo 2^32, which has wrapped here.
    row32.Final(&ours32, out);
    // The same substr(8) as Oracle strips the upper 32 zero bits of XXH32.
    EXPECT_EQ(testsupport::ToHex(out, 4), Hex64(XXH32_digest(xxh32)).substr(8));
    // States are freed only when every ASSERT above has passed.
    XXH3_freeState(xxh3);
    XXH64_freeState(xxh64);
    XXH32_freeState(xxh32);
}

#else

// Reports a skip when libxxhash is not available. StreamPast4GiB has no counterpart here, so it
// does not appear in that build.
TEST(XxhashOracle, RandomMessagesAtEveryEdgeInRandomPieces) {
    GTEST_SKIP() << "libxxhash not found (Debian package libxxhash-dev)";
}

#endif

// argv[1] is the data file and argv[2] lists "algorithm length" lines. For each line the script
// prints hash() of the data prefix of that length, one hex line per job, in job order.
const char kPhpScript[] = R"php(<?php
$data = file_get_contents($argv[1]);
foreach (file($argv[2], FILE_IGNORE_NEW_LINES) as $line) {
    [$algorithm, $length] = explode(' ', $line);
    echo hash($algorithm, substr($data, 0, (int)$length)), "\n";
}
)php";

TEST(XxhashOracle, PhpAgreesOnEachForm) {
    // php -n runs without ini files. The one-liner exits 0 only when hash accepts "xxh3";
    // otherwise the test is skipped.
    if (std::system("php -n -r 'exit(hash(\"xxh3\", \"\") ? 0 : 1);' > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "php with xxh3 not found (Debian package php-cli)";
    }
    namespace fs = std::filesystem;
    // A random suffix keeps concurrent runs from sharing a directory.
    const fs::path dir =
        fs::temp_directory_path() / ("quandrel-php-xxh-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    std::mt19937 rng(7);
    const std::string data = oracle::RandomBytes(rng, 5000);
    // Lengths either side of each edge (3/4, 8/9, 16/17, 128/129, 240/241, 256/257, 1024/1025) and
    // the whole 5000 bytes.
    const std::size_t lengths[] = {0,   1,   3,   4,   8,   9,    16,   17,   128,
                                   129, 240, 241, 256, 257, 1024, 1025, 4999, 5000};
    // PHP's names for the kRows rows, in the same order.
    const char* names[] = {"xxh3", "xxh128", "xxh64", "xxh32"};
    // Each unnamed stream is closed, and so flushed, at the end of its statement, before php reads
    // the file.
    std::ofstream(dir / "script.php") << kPhpScript;
    std::ofstream(dir / "data", std::ios::binary) << data;
    {
        std::ofstream jobs(dir / "jobs");
        for (std::size_t length : lengths) {
            for (const char* name : names) jobs << name << ' ' << length << '\n';
        }
    }
    const std::string command = "php -n " + (dir / "script.php").string() + ' ' +
                                (dir / "data").string() + ' ' + (dir / "jobs").string();
    std::vector<std::string> answers;
    // If popen fails, answers stays empty and the size assertion below fails.
    if (FILE* php = popen(command.c_str(), "r")) {
        char line[128];
        while (std::fgets(line, sizeof line, php) != nullptr) {
            answers.emplace_back(line);
            // Strips the trailing "\n" or "\r\n". A 128-byte buffer holds a whole line, since the
            // longest (xxh128) is 32 hex digits.
            answers.back().erase(answers.back().find_last_not_of("\r\n") + 1);
        }
        pclose(php);
    }
    // The directory is removed before the assertions, so a failure does not leave it behind.
    fs::remove_all(dir);
    // 18 lengths × 4 names = 72 lines are expected, one per job.
    ASSERT_EQ(answers.size(), std::size(lengths) * std::size(names));
    std::size_t i = 0;
    for (std::size_t length : lengths) {
        for (AlgorithmId id : kRows) {
            // i advances in job order, length first and then row, which matches how the jobs file
            // was written.
            EXPECT_EQ(testsupport::CalculateHex(id, data.substr(0, length)), answers[i++])
                << "row " << id << ", " << length << " bytes";
        }
    }
}

}  // namespace
