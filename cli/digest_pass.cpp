#include "digest_pass.h"

#include <cstdint>

#include "engine/parallel_pass.h"

namespace cli {

namespace {

// Fills the buffer but at the end of the input, as the pass expects: pipes
// and terminals deliver less than asked for long before their end.
bool ReadFully(InputFile& input, std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t* count,
               FileError* error) {
    std::uint32_t total = 0;
    while (total < capacity) {
        const std::ptrdiff_t n = input.Read(buffer + total, capacity - total, error);
        if (n < 0) return false;
        if (n == 0) break;
        total += std::uint32_t(n);
    }
    *count = total;
    return true;
}

// A file that fits one chunk gains nothing from threads, and starting them
// for each of many small files would cost more than the hashing.
bool DigestSmall(InputFile& input, const DigestSet& digests, FileError* error) {
    static std::vector<std::uint8_t> chunk(engine::kPassChunkSize);
    std::uint32_t count = 0;
    do {
        if (!ReadFully(input, chunk.data(), engine::kPassChunkSize, &count, error)) return false;
        for (const auto& digest : digests) digest->Update(chunk.data(), count);
    } while (count == engine::kPassChunkSize);
    return true;
}

}  // namespace

bool OpenInput(const std::string& name, InputFile* input, FileError* error) {
    if (name == "-") {
        input->OpenStandardInput();
        return true;
    }
    return input->Open(name, error);
}

bool DigestInput(InputFile& input, std::string_view name, const DigestSet& digests,
                 Progress& progress, FileError* error) {
    const std::int64_t size = input.Size();
    if (size >= 0 && size < std::int64_t(engine::kPassChunkSize)) {
        return DigestSmall(input, digests, error);
    }
    std::vector<engine::Hasher*> hashers;
    for (const auto& digest : digests) hashers.push_back(digest.get());
    progress.Start(name, size);
    const engine::PassResult result = engine::RunPass(
        hashers,
        [&input, error](std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t* count) {
            return ReadFully(input, buffer, capacity, count, error);
        },
        [&progress](std::uint64_t bytesRead) {
            progress.Reached(std::int64_t(bytesRead));
            return true;
        });
    progress.Finish();
    return result == engine::PassResult::Complete;
}

}  // namespace cli
