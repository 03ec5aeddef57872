// Hashers that run faster fed the same bytes in turns, a block or so each, on
// one core than one after the other. MD5's and MD4's steps wait on each other,
// and so do the rounds of the SHA extensions: two such chains interleaved fill
// each other's idle cycles (on Intel, MD5 beside SHA-1 takes 0.7 of their
// two times, SHA-1 beside SHA-256 0.6). A pass gives such a pair to one thread
// as one hasher.
#ifndef QUANDREL_ENGINE_SIDE_BY_SIDE_H
#define QUANDREL_ENGINE_SIDE_BY_SIDE_H

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Hasher;

// `hashers` with pairs that run faster side by side replaced by one hasher
// that feeds both, as long as there are more hashers than `cores` (with a
// core for each, both alone are faster still); `pairs` owns those and must
// outlive their use. Only Update reaches a pair; the hashers it feeds keep
// their digests.
std::vector<Hasher*> PairUp(const std::vector<Hasher*>& hashers, std::size_t cores,
                            std::vector<std::unique_ptr<Hasher>>& pairs);

}  // namespace engine

#endif
