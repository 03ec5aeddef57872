#include "wildcards.h"

#include "engine/files/paths.h"

namespace cli {

namespace {

// The bytes of the UTF-8 character at `at`; a stray byte counts as one.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const std::size_t expected = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::size_t length = 1;
    while (length < expected && at + length < text.size() &&
           (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) {
        ++length;
    }
    return length;
}

bool Matches(std::string_view pattern, std::string_view name) {
    constexpr std::size_t kNoStar = std::string_view::npos;
    std::size_t p = 0, n = 0;
    // After the last `*`: where the pattern goes on and where the name would
    // resume if what follows fails (one character further each time).
    std::size_t afterStar = kNoStar, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            afterStar = ++p;
            resumeAt = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += CharacterLength(name, n);
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (afterStar != kNoStar) {
            p = afterStar;
            resumeAt += CharacterLength(name, resumeAt);
            n = resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

bool HasWildcards(std::string_view operand) {
    return operand.find_first_of("*?") != std::string_view::npos;
}

bool MatchesWildcards(std::string_view pattern, std::string_view name) {
    if (Matches(pattern, name)) return true;
    const bool endsInDotStar = pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*";
    return endsInDotStar && name.find('.') == std::string_view::npos &&
           Matches(pattern.substr(0, pattern.size() - 2), name);
}

std::size_t WindowsNameStart(std::string_view path) {
    return engine::FileNameStart(path, engine::PathSystem::Windows);
}

}  // namespace cli
