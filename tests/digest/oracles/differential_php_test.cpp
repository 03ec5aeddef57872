// The rows PHP's hash extension also computes, against it: RIPEMD-128,
// RIPEMD-256, RIPEMD-320, Whirlpool, the fifteen HAVALs, SHA-224, SHA-512/t
// and SHA3-224 to SHA3-512 as digests and as HMACs, CRC-32C as a digest, on
// random messages of every length across the block boundaries fed in random
// pieces. One php process answers every request, read from a file, so the
// comparison stays fast.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "digest/core/hmac.h"
#include "digest_support.h"
#include "oracle_support.h"

namespace {

using digest::AlgorithmId;
using digest::AlgorithmTable;
using digest::id::Haval;

struct PhpAlgorithm {
    const char* name;
    AlgorithmId id;
};

const PhpAlgorithm kAlgorithms[] = {
    {"ripemd128", digest::id::Ripemd128}, {"ripemd256", digest::id::Ripemd256},
    {"ripemd320", digest::id::Ripemd320}, {"whirlpool", digest::id::Whirlpool},
    {"haval128,3", Haval(3, 16)},         {"haval160,3", Haval(3, 20)},
    {"haval192,3", Haval(3, 24)},         {"haval224,3", Haval(3, 28)},
    {"haval256,3", Haval(3, 32)},         {"haval128,4", Haval(4, 16)},
    {"haval160,4", Haval(4, 20)},         {"haval192,4", Haval(4, 24)},
    {"haval224,4", Haval(4, 28)},         {"haval256,4", Haval(4, 32)},
    {"haval128,5", Haval(5, 16)},         {"haval160,5", Haval(5, 20)},
    {"haval192,5", Haval(5, 24)},         {"haval224,5", Haval(5, 28)},
    {"haval256,5", Haval(5, 32)},         {"sha224", digest::id::Sha224},
    {"sha512/224", digest::id::Sha512t224}, {"sha512/256", digest::id::Sha512t256},
    {"crc32c", digest::id::Crc32c},
    {"sha3-224", digest::id::Sha3_224},   {"sha3-256", digest::id::Sha3_256},
    {"sha3-384", digest::id::Sha3_384},   {"sha3-512", digest::id::Sha3_512},
};

// The digest or, with a key, the HMAC of a slice of the shared random bytes.
struct Request {
    const PhpAlgorithm* algorithm;
    bool hmac;
    std::size_t messageAt, messageLength, keyAt, keyLength;
};

const char kScript[] = R"php(<?php
$data = file_get_contents($argv[1]);
foreach (file($argv[2], FILE_IGNORE_NEW_LINES) as $line) {
    [$algorithm, $hmac, $at, $length, $keyAt, $keyLength] = explode(' ', $line);
    $message = substr($data, (int)$at, (int)$length);
    echo $hmac ? hash_hmac($algorithm, $message, substr($data, (int)$keyAt, (int)$keyLength))
               : hash($algorithm, $message), "\n";
}
)php";

// PHP's answers, one hex line per request, or an empty list when php does
// not run.
std::vector<std::string> AskPhp(const std::string& data, const std::vector<Request>& requests) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("quandrel-php-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    std::ofstream(dir / "script.php") << kScript;
    std::ofstream(dir / "data", std::ios::binary) << data;
    {
        std::ofstream jobs(dir / "jobs");
        for (const Request& r : requests) {
            jobs << r.algorithm->name << ' ' << r.hmac << ' ' << r.messageAt << ' '
                 << r.messageLength << ' ' << r.keyAt << ' ' << r.keyLength << '\n';
        }
    }
    const std::string command = "php -n " + (dir / "script.php").string() + ' ' +
                                (dir / "data").string() + ' ' + (dir / "jobs").string();
    std::vector<std::string> answers;
    if (FILE* php = popen(command.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, php) != nullptr) {
            answers.emplace_back(line);
            answers.back().erase(answers.back().find_last_not_of("\r\n") + 1);
        }
        pclose(php);
    }
    fs::remove_all(dir);
    return answers;
}

std::string LibraryAnswer(const std::string& data, const Request& r, std::mt19937& rng) {
    const std::string message = data.substr(r.messageAt, r.messageLength);
    const std::vector<std::uint32_t> pieces = oracle::RandomSplit(rng, message.size());
    const digest::AlgorithmDescriptor& row = AlgorithmTable[r.algorithm->id];
    std::uint8_t out[64];
    if (r.hmac) {
        std::uint8_t storage[digest::HmacLargestRecordSize];
        auto* record = reinterpret_cast<digest::HmacContext*>(storage);
        digest::HmacInit(record, r.algorithm->id, data.data() + r.keyAt,
                         std::uint32_t(r.keyLength));
        std::size_t at = 0;
        for (std::uint32_t n : pieces) {
            digest::HmacUpdate(record, message.data() + at, n);
            at += n;
        }
        digest::HmacFinal(record, out);
    } else {
        testsupport::AnyContext ctx;
        row.Init(&ctx);
        std::size_t at = 0;
        for (std::uint32_t n : pieces) {
            row.Update(&ctx, message.data() + at, n);
            at += n;
        }
        // As text: the CRCs print their value most significant digit first.
        char text[2 * 64 + 1];
        row.FinalHex(&ctx, text, 0);
        return text;
    }
    return testsupport::ToHex(out, row.digestSize);
}

// Every length up to three blocks and a few bytes past, random lengths up to
// 40 blocks and one of a MiB; HMAC keys around the block size, empty, and up
// to two blocks long.
std::vector<Request> MakeRequests(std::mt19937& rng, std::size_t dataSize) {
    std::vector<Request> requests;
    auto slice = [&](std::size_t length) { return rng() % (dataSize - length + 1); };
    for (const PhpAlgorithm& algorithm : kAlgorithms) {
        const std::size_t block = AlgorithmTable[algorithm.id].blockSize;
        std::vector<std::size_t> lengths;
        for (std::size_t n = 0; n <= 3 * block + 8; ++n) lengths.push_back(n);
        for (int i = 0; i < 20; ++i) lengths.push_back(rng() % (40 * block));
        lengths.push_back((1u << 20) + 5);
        for (std::size_t length : lengths) {
            requests.push_back({&algorithm, false, slice(length), length, 0, 0});
        }
        for (int i = 0; i < 40 && AlgorithmTable[algorithm.id].blockSize > 1; ++i) {
            const std::size_t keyLength = i % 4 == 0   ? block - 1 + i % 3
                                          : i % 4 == 1 ? 0
                                                       : rng() % (2 * block + 20);
            const std::size_t length = rng() % (5 * block);
            requests.push_back(
                {&algorithm, true, slice(length), length, slice(keyLength), keyLength});
        }
    }
    return requests;
}

TEST(PhpOracle, DigestsAndHmacsOnRandomMessagesInRandomPieces) {
    if (std::system("php -n -r 'exit(0);' > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "php not found (Debian package php-cli): RIPEMD-128/256/320, Whirlpool "
                        "and HAVAL are not compared with PHP's hash extension";
    }
    std::mt19937 rng(20240612);
    const std::string data = oracle::RandomBytes(rng, 2u << 20);
    const std::vector<Request> requests = MakeRequests(rng, data.size());
    const std::vector<std::string> answers = AskPhp(data, requests);
    ASSERT_EQ(answers.size(), requests.size()) << "php did not answer every request";
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const Request& r = requests[i];
        ASSERT_EQ(LibraryAnswer(data, r, rng), answers[i])
            << r.algorithm->name << (r.hmac ? " HMAC, key " + std::to_string(r.keyLength) : "")
            << ", message " << r.messageLength << " bytes";
    }
}

}  // namespace
