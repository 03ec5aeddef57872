/*
 * Converts names between their raw form and the backslash-escaped form used in checksum lines, and
 * checks whether a name must be escaped or cannot be written at all. EscapedName and UnescapeName
 * handle the same three escapes (\\, \n and \r), so one undoes the other. NeedsEscape uses the
 * line style to pick which characters force escaping. UnwritableName and RefusesName turn away
 * names that no line can hold, and LineEndOf gives the character that ends each line.
 */
#include "escaped_names.h"

namespace engine {

std::string EscapedName(std::string_view name, bool carriageReturns) {
    std::string out;
    // The eight extra bytes leave room for a few escapes before the string has to grow.
    out.reserve(name.size() + 8);
    for (char c : name) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r' && carriageReturns) {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out;
}

bool NeedsEscape(std::string_view name, LineStyle style) {
    // When lines end in NUL, a newline inside a name no longer ends the line, so nothing needs
    // escaping.
    if (style.end == LineEnd::Nul) return false;
    // Under the Coreutils rule a backslash also forces escaping, so a name a\b is written as a\\b
    // after the line's leading backslash.
    const std::string_view special = style.names == NameRule::Coreutils ? "\\\n\r" : "\n\r";
    return name.find_first_of(special) != std::string_view::npos;
}

bool UnescapeName(std::string_view name, std::string* out) {
    out->clear();
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '\\') {
            *out += name[i];
            continue;
        }
        // A lone backslash at the end, as in "abc\", has nothing left to escape and fails.
        if (++i == name.size()) return false;
        switch (name[i]) {
            case '\\':
                *out += '\\';
                break;
            case 'n':
                *out += '\n';
                break;
            case 'r':
                *out += '\r';
                break;
            default:
                // Any other escape, such as \t, fails and leaves `out` partly filled.
                return false;
        }
    }
    return true;
}

std::string_view UnwritableName(std::string_view name) {
    if (name.empty()) return "a checksum line cannot hold an empty name";
    if (name.find('\0') != std::string_view::npos) {
        return "a checksum line cannot hold a name with a NUL character";
    }
    return {};
}

bool RefusesName(std::string_view name, std::string* refusal) {
    const std::string_view problem = UnwritableName(name);
    // `refusal` is left untouched when the name can be written.
    if (problem.empty()) return false;
    *refusal = std::string(problem);
    return true;
}

char LineEndOf(LineStyle style) { return style.end == LineEnd::Nul ? '\0' : '\n'; }

}  // namespace engine
