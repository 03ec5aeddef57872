#include "digest_pass.h"

#include <cstdint>

namespace cli {

namespace {

// Measured on a cached file: from 8 KiB to 256 KiB the time is the same
// within noise; from 1 MiB on, several digests over one chunk lose the
// second-level cache between them. 128 KiB keeps reads few and the chunk hot.
constexpr std::size_t kChunkSize = 128 * 1024;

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
    static std::vector<std::uint8_t> chunk(kChunkSize);
    progress.Start(name, input.Size());
    bool ok = true;
    for (;;) {
        const std::ptrdiff_t count = input.Read(chunk.data(), chunk.size(), error);
        if (count <= 0) {
            ok = count == 0;
            break;
        }
        for (const auto& digest : digests) digest->Update(chunk.data(), std::size_t(count));
        progress.Advance(std::size_t(count));
    }
    progress.Finish();
    return ok;
}

}  // namespace cli
