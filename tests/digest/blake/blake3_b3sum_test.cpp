// BLAKE3 against b3sum, which has no library: large messages (several
// levels of the tree, subtrees larger than one batch of chunks) written to a
// temporary file, with every kernel and random pieces.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "digest/blake/blake3.h"
#include "digest_support.h"
#include "kernel_support.h"
#include "oracle_support.h"

namespace {

// b3sum's hex digest of `message`, or empty when b3sum cannot be run.
std::string B3sum(const std::string& message) {
    char path[] = "/tmp/quandrel_b3sum_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return "";
    FILE* file = fdopen(fd, "wb");
    const bool written = std::fwrite(message.data(), 1, message.size(), file) == message.size();
    std::fclose(file);
    std::string hex;
    if (written) {
        const std::string command = std::string("b3sum --no-names ") + path + " 2>/dev/null";
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char line[128] = {};
            if (std::fgets(line, sizeof line, pipe) != nullptr) hex = std::string(line, 64);
            pclose(pipe);
        }
    }
    std::remove(path);
    return hex;
}

TEST(Blake3B3sum, LargeMessagesWithEveryKernelInRandomPieces) {
    std::mt19937 rng(46);
    const std::size_t lengths[] = {(1u << 20) + 1, 3 * (1u << 20) + 12345, 4u << 20};
    for (std::size_t length : lengths) {
        const std::string message = oracle::RandomBytes(rng, length);
        const std::string expected = B3sum(message);
        if (expected.size() != 64) GTEST_SKIP() << "b3sum is not available";
        for (std::size_t k : kernels::Usable(digest::Blake3Kernels())) {
            kernels::UsingKernel using_(digest::Blake3Kernels(), k);
            const std::string kernel = digest::Blake3Kernels()->Name(k);
            std::uint8_t out[32];
            digest::Blake3Calculate(out, message.data(), std::uint32_t(message.size()));
            EXPECT_EQ(testsupport::ToHex(out, 32), expected) << kernel << ", " << length;
            std::vector<std::size_t> pieces;
            for (int i = 0; i < 6; ++i) pieces.push_back(1 + rng() % (600 * 1024));
            EXPECT_EQ(testsupport::DigestInPieces(digest::id::Blake3, message, pieces), expected)
                << kernel << ", " << length << " in random pieces";
        }
    }
}

}  // namespace
