// coreutils' escaping of names in checksum lines, shared by the GNU, tagged
// and xxhsum formats: a line that starts with a backslash has its name's
// backslashes, newlines and carriage returns written as \\, \n and \r.
#ifndef QUANDREL_ENGINE_ESCAPED_NAMES_H
#define QUANDREL_ENGINE_ESCAPED_NAMES_H

#include <string>
#include <string_view>

#include "engine/checksum_files/checksum_line.h"

namespace engine {

// Whether a name is written escaped under `style`.
bool NeedsEscape(std::string_view name, LineStyle style);
// Undoes EscapedName: \\, \n and \r; false for any other escape.
bool UnescapeName(std::string_view name, std::string* out);
// A line a name in this style cannot stand in at all: empty, or holding a
// NUL. The reason, or empty when it can.
std::string_view UnwritableName(std::string_view name);
// True, with the reason in `refusal`, for a name no line can hold.
bool RefusesName(std::string_view name, std::string* refusal);
// The character that ends each line.
char LineEndOf(LineStyle style);

}  // namespace engine

#endif
