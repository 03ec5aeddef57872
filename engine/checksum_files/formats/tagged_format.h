// Tagged lines, as --tag, cksum -a, b2sum --tag and xxhsum write them ("TAG
// (NAME) = HEX", "HMAC-TAG (NAME) = HEX") and as OpenSSL's dgst does
// ("TAG(NAME)= HEX"): the tag names the algorithm.
#ifndef QUANDREL_ENGINE_TAGGED_FORMAT_H
#define QUANDREL_ENGINE_TAGGED_FORMAT_H

#include <string_view>

#include "checksum_format.h"

namespace engine {

// The tagged form itself, without looking the tag up, for formats with tags
// of their own (xxhsum's "XXH64_LE").
LineReading ReadTaggedForm(std::string_view line, ChecksumLine* out);

}  // namespace engine

#endif
