/*
 * Gives WriteWholeFile as WriteFileAtomically with Replace, and builds the temporary names that
 * the platform writers try in turn beside the target.
 */
#include "file_writer.h"

#include <atomic>
#include <chrono>
#include <cstdint>

#include "paths.h"

namespace engine {

bool WriteWholeFile(const std::string& path, std::string_view content, std::string* reason) {
    return WriteFileAtomically(path, content, ExistingFile::Replace, reason) ==
           WriteOutcome::Written;
}

namespace detail {

std::string TemporaryPathBeside(std::string_view path, unsigned attempt) {
    static std::atomic<std::uint32_t> counter{0};
    const auto ticks = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    // Clock ticks, a counter that grows on every call, and the attempt number mix into one value.
    // Twelve hex digits of its low 48 bits, lowest first, make the name.
    std::uint64_t unique = ticks * 0x9E3779B97F4A7C15u ^ (std::uint64_t(++counter) << 32) ^ attempt;
    std::string name = ".quandrel-";
    for (int i = 0; i < 12; ++i, unique >>= 4) name += "0123456789abcdef"[unique & 15];
    name += ".tmp";
    return std::string(FolderOf(path)) + name;
}

}  // namespace detail

}  // namespace engine
