// GNU lines, as md5sum, sha256sum, b2sum and b3sum write them: "HEX  NAME"
// (text mode) or "HEX *NAME" (binary mode), escaped names after a leading
// backslash. The algorithm is not in the line: the list's name, -a or the
// digest's length decide it.
#ifndef QUANDREL_ENGINE_GNU_FORMAT_H
#define QUANDREL_ENGINE_GNU_FORMAT_H

#include <string_view>

#include "checksum_format.h"

namespace engine {

// The GNU form itself, for formats that wrap it (xxhsum's "XXH3_HEX  NAME").
LineReading ReadGnuForm(std::string_view line, ChecksumLine* out);

}  // namespace engine

#endif
