// The one large buffer of pseudo-random bytes that every throughput
// benchmark digests, so all figures of a run measure the same data.
#ifndef QUANDREL_BENCH_BENCH_BUFFER_H
#define QUANDREL_BENCH_BENCH_BUFFER_H

#include <cstdint>
#include <vector>

namespace bench {

constexpr std::size_t kBufferSize = 64 << 20;

inline const std::vector<std::uint8_t>& Buffer() {
    static const std::vector<std::uint8_t> buffer = [] {
        std::vector<std::uint8_t> b(kBufferSize);
        std::uint32_t x = 2463534242u;
        for (auto& byte : b) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            byte = std::uint8_t(x);
        }
        return b;
    }();
    return buffer;
}

}  // namespace bench

#endif
