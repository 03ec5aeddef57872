/*
 * Formats file names for check reports and for messages. CheckReportName passes a name through
 * unless it holds a newline, then hands it to the checksum-line escaping; Quoted picks the bare
 * name, double quotes, or single quotes with $'…' pieces for control bytes.
 */
#include "format.h"

#include "engine/checksum_files/checksum_line.h"

namespace cli {

namespace {

bool HasAny(std::string_view text, std::string_view characters) {
    return text.find_first_of(characters) != std::string_view::npos;
}

}  // namespace

std::string CheckReportName(std::string_view name) {
    if (name.find('\n') == std::string_view::npos) return std::string(name);
    return '\\' + engine::EscapedName(name, /*carriageReturns*/ false);
}

std::string Quoted(std::string_view name) {
    constexpr std::string_view kShellSpecial = "\t !\"$&'()*:;<=>?[\\^`|";
    bool control = false;
    for (char c : name) control = control || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    const bool special =
        name.empty() || HasAny(name, kShellSpecial) || name[0] == '#' || name[0] == '~';
    if (!special && !control) return std::string(name);

    // A lone kind of quote: the other kind wraps it.
    if (!control && name.find('\'') != std::string_view::npos && !HasAny(name, "\"$`\\")) {
        return '"' + std::string(name) + '"';
    }
    // Single quotes; a single quote and control characters step outside them.
    std::string out = "'";
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\'') {
            out += "'\\''";
        } else if (byte < 0x20 || byte == 0x7f) {
            static const char* const kNamed[] = {"\\a", "\\b", "\\t", "\\n", "\\v", "\\f", "\\r"};
            std::string escape;
            if (byte >= 7 && byte <= 13) {
                escape = kNamed[byte - 7];
            } else {
                // Three octal digits from the top bits down, so 0x7f gives \177.
                const char octal[] = {'\\', char('0' + (byte >> 6)), char('0' + ((byte >> 3) & 7)),
                                      char('0' + (byte & 7)), '\0'};
                escape = octal;
            }
            out += "'$'" + escape + "''";
        } else {
            out += c;
        }
    }
    out += '\'';
    // 'n'$'\n''l' rather than 'n'$'\n''l''' : drop an empty pair at the end.
    if (out.size() >= 2 && out.compare(out.size() - 2, 2, "''") == 0 && out.size() > 2) {
        out.resize(out.size() - 2);
    }
    return out;
}

}  // namespace cli
