/*
 * Upper-cases ASCII letters byte by byte; UTF-8 multibyte sequences pass through unchanged.
 */
#include "system_paths.h"

namespace engine::detail {

std::string UpperCaseName(std::string_view name) {
    std::string upper(name);
    for (char& c : upper) c = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    return upper;
}

}  // namespace engine::detail
