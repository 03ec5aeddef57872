// Verifies a checksum list the way the verification window does (the
// engine's list reader and VerifyList) and prints the summary, the time
// taken and the throughput. Used by bench/verify_bench.sh.
//   quandrel_verify_list LIST
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/checksum_files/checksum_list.h"
#include "engine/checksum_files/list_verification.h"

namespace {

struct Bytes final : engine::VerificationObserver {
    void OnTotal(std::uint64_t bytes) override { total = bytes; }
    std::uint64_t total = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s LIST\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::string content;
    std::string reason;
    if (!engine::ReadWholeFile(argv[1], &content, &reason)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], reason.c_str());
        return 1;
    }
    const engine::ChecksumList list = engine::ReadChecksumList(content, argv[1]);
    Bytes observer;
    const engine::VerificationSummary summary = engine::VerifyList(list, argv[1], observer);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%zu OK, %zu FAILED, %zu missing, %zu unreadable, %zu bad lines\n", summary.ok,
                summary.failed, summary.missing, summary.unreadable, list.badLines.size());
    std::printf("seconds %.3f MB/s %.1f\n", elapsed.count(),
                double(observer.total) / 1e6 / elapsed.count());
    return summary.failed + summary.missing + summary.unreadable == 0 ? 0 : 1;
}
