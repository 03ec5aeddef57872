// Runs one file calculation the way the main window does and prints the
// entries, the time taken and the throughput. Used by bench/file_bench.sh.
//   quandrel_run_file SELECTION PATH
// SELECTION is 13 characters 0 or 1 in selection order (MD5, MD4, SHA-1,
// SHA-256, SHA-384, SHA-512, RIPEMD-160, PANAMA, Tiger, MD2, Adler-32,
// CRC-32, eDonkey/eMule).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/calculation/calculator.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::strlen(argv[1]) != engine::SelectableAlgorithmCount) {
        std::fprintf(stderr, "usage: %s SELECTION(13 x 0/1) PATH\n", argv[0]);
        return 2;
    }
    unsigned char selection[engine::SelectableAlgorithmCount];
    for (int i = 0; i < engine::SelectableAlgorithmCount; ++i) selection[i] = argv[1][i] == '1';

    std::error_code error;
    const auto size = std::filesystem::file_size(argv[2], error);
    engine::Calculator calculator;
    std::vector<std::string> results;
    const auto start = std::chrono::steady_clock::now();
    const int status = calculator.Run(engine::DataFile, argv[2], 0, 0, "", selection, results);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (status != engine::StatusSuccess) {
        std::fprintf(stderr, "status %d\n", status);
        return 1;
    }
    for (const std::string& entry : results) {
        if (!entry.empty()) std::printf("%s\n", entry.c_str());
    }
    std::printf("seconds %.3f MB/s %.1f\n", elapsed.count(),
                error ? 0.0 : double(size) / 1e6 / elapsed.count());
    return 0;
}
