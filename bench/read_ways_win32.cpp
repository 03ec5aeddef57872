// Which way reads a large file fastest on Windows: mapped a window at a time
// (what the engine does for a large local file), unbuffered overlapped reads
// with several in flight, or plain buffered reads of one chunk at a time.
// Every way digests every byte with CRC-32C, so that the bytes are touched.
// Each runs ROUNDS times in turns and keeps its best time.
//   quandrel_read_ways FILE [ROUNDS]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/calculation/digest_stream.h"
#include "engine/calculation/file_reader.h"
#include "engine/calculation/hasher.h"
#include "engine/calculation/parallel_pass.h"

namespace {

double Seconds() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart) / double(frequency.QuadPart);
}

std::string Mapped(const char* path) {
    engine::FileReader reader;
    if (reader.Open(path) != engine::StatusSuccess || !reader.Mappable()) return "";
    auto crc = engine::MakeHasher(digest::Crc32cAlgorithm);
    if (engine::DigestStream(reader, {crc.get()}) != engine::StatusSuccess) return "";
    return engine::HexDigest(*crc);
}

std::string Buffered(const char* path) {
    engine::FileReader reader;
    if (reader.Open(path) != engine::StatusSuccess) return "";
    auto crc = engine::MakeHasher(digest::Crc32cAlgorithm);
    std::unique_ptr<std::uint8_t[]> chunk(new std::uint8_t[engine::kPassChunkSize]);
    std::uint32_t count = 0;
    do {
        if (!reader.Read(chunk.get(), engine::kPassChunkSize, &count)) return "";
        crc->Update(chunk.get(), count);
    } while (count == engine::kPassChunkSize);
    return engine::HexDigest(*crc);
}

// Reads of kPiece bytes, kInFlight at once, into page-aligned buffers, past
// the system's cache; taken in order as they complete.
std::string Unbuffered(const char* path) {
    constexpr DWORD kPiece = 1 << 20;
    constexpr int kInFlight = 4;
    const HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_NO_BUFFERING | FILE_FLAG_OVERLAPPED, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "";
    LARGE_INTEGER size;
    GetFileSizeEx(file, &size);
    auto crc = engine::MakeHasher(digest::Crc32cAlgorithm);
    auto* buffers = static_cast<std::uint8_t*>(
        VirtualAlloc(nullptr, kPiece * kInFlight, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    OVERLAPPED requests[kInFlight] = {};
    std::uint64_t next = 0;  // offset of the next read to start
    const auto start = [&](int slot) {
        requests[slot] = OVERLAPPED{};
        requests[slot].Offset = DWORD(next);
        requests[slot].OffsetHigh = DWORD(next >> 32);
        requests[slot].hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        if (!ReadFile(file, buffers + slot * kPiece, kPiece, nullptr, &requests[slot]) &&
            GetLastError() != ERROR_IO_PENDING) {
            return false;
        }
        next += kPiece;
        return true;
    };
    bool ok = true;
    int started = 0;
    for (; started < kInFlight && next < std::uint64_t(size.QuadPart); ++started)
        ok &= start(started);
    for (std::uint64_t done = 0; ok && done < std::uint64_t(size.QuadPart);) {
        const int slot = int((done / kPiece) % kInFlight);
        DWORD count = 0;
        ok = GetOverlappedResult(file, &requests[slot], &count, TRUE) != 0;
        CloseHandle(requests[slot].hEvent);
        if (!ok) break;
        crc->Update(buffers + slot * kPiece, count);
        done += count;
        if (next < std::uint64_t(size.QuadPart)) ok = start(slot);
    }
    VirtualFree(buffers, 0, MEM_RELEASE);
    CloseHandle(file);
    return ok ? engine::HexDigest(*crc) : "";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [ROUNDS]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    struct Way {
        const char* name;
        std::string (*read)(const char*);
        double best = 1e30;
        std::string digest;
    } ways[] = {{"mapped windows", Mapped, 1e30, ""},
                {"unbuffered overlapped reads", Unbuffered, 1e30, ""},
                {"buffered reads", Buffered, 1e30, ""}};
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(argv[1], GetFileExInfoStandard, &data)) return 1;
    const double bytes = double(std::uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow);
    for (int round = 0; round < rounds; ++round) {
        for (Way& way : ways) {
            const double start = Seconds();
            way.digest = way.read(argv[1]);
            way.best = std::min(way.best, Seconds() - start);
        }
    }
    for (const Way& way : ways) {
        std::printf("%-30s %8.3f s %8.0f MB/s  CRC-32C %s\n", way.name, way.best,
                    bytes / 1e6 / way.best, way.digest.empty() ? "(failed)" : way.digest.c_str());
    }
    return 0;
}
