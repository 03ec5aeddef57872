/*
 * Implements BLAKE3 as a split hasher. Update feeds the context directly. Prepare computes a whole
 * pass chunk's subtree on any thread, and Combine appends it in order. bytes_ counts both routes.
 */
#include "split_hasher.h"

#include "parallel_pass.h"

namespace engine {

// A whole pass chunk at a multiple of its own size is then a complete, aligned subtree of BLAKE3
// chunks.
static_assert(kPassChunkSize % digest::kBlake3ChunkSize == 0 &&
                  (kPassChunkSize & (kPassChunkSize - 1)) == 0,
              "a whole chunk of a pass must be a subtree of BLAKE3's tree");

Blake3Hasher::Blake3Hasher() { digest::Blake3Init(&context_); }

void Blake3Hasher::Update(const void* data, std::uint32_t length) {
    digest::Blake3Update(&context_, data, length);
    bytes_ += length;
}

void Blake3Hasher::Final(std::uint8_t* digest) {
    digest::Blake3Final(&context_, digest);
    // BytesSoFar counts from zero again after a digest.
    bytes_ = 0;
}

void Blake3Hasher::HexDigest(char* text) {
    digest::AlgorithmTable[digest::id::Blake3].FinalHex(&context_, text, 0);
    bytes_ = 0;
}

void Blake3Hasher::Prepare(std::uint64_t offset, const std::uint8_t* chunk,
                           Prepared* prepared) const {
    // The second whole chunk, at offset kPassChunkSize, starts at BLAKE3 chunk kPassChunkSize /
    // kBlake3ChunkSize.
    digest::Blake3SubtreeChildren(chunk, kPassChunkSize, offset / digest::kBlake3ChunkSize,
                                  prepared->bytes);
}

void Blake3Hasher::Combine(const Prepared& prepared) {
    // Combine takes only whole chunks, so bytes_ always advances by kPassChunkSize here.
    digest::Blake3AppendSubtree(&context_, prepared.bytes, kPassChunkSize / digest::kBlake3ChunkSize);
    bytes_ += kPassChunkSize;
}

}  // namespace engine
