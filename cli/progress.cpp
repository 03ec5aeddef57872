/*
 * Draws a one-line progress display on standard error. Start records the file and the clock,
 * Reached updates the byte count and redraws, and Finish blanks whatever was drawn. Each drawing
 * rebuilds the line with Line, which decodes the name as UTF-8 into shown characters with a column
 * width each, puts '?' for controls and broken bytes, and fits the name and figures into the
 * terminal width less one column. drawnWidth_ links Draw and Finish: it is the width last drawn,
 * and it tells them how much to blank.
 */
#include "progress.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform.h"

namespace cli {

namespace {

// A file that finishes within this time never shows a line.
constexpr auto kQuietTime = std::chrono::seconds(1);
constexpr auto kRedrawEvery = std::chrono::milliseconds(200);
constexpr std::size_t kNameWidth = 40;
constexpr std::size_t kShortestName = 12;  // narrower, the figures give way first
constexpr std::size_t kUnknownTerminalColumns = 80;
constexpr std::string_view kGap = "  ";

// One character as shown: its bytes (a '?' for a control character or a
// byte that is not UTF-8) and its columns.
struct Shown {
    std::string_view bytes;
    std::size_t columns;
};

// Ranges of code points, first and last: the common combining marks and the
// wide characters of East Asian scripts, near enough to what terminals draw.
struct Range {
    char32_t first, last;
};

constexpr Range kZeroWidth[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2},
    {0x05C4, 0x05C5}, {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670},
    {0x06D6, 0x06DC}, {0x06DF, 0x06E4}, {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E},
    {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F},
};

constexpr Range kDoubleWidth[] = {
    {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F},
    {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

template <std::size_t N>
bool Within(char32_t code, const Range (&ranges)[N]) {
    for (const Range& range : ranges) {
        if (code >= range.first && code <= range.last) return true;
    }
    return false;
}

std::size_t ColumnsOf(char32_t code) {
    // Zero width is checked first; any code point in neither table takes one column.
    if (Within(code, kZeroWidth)) return 0;
    return Within(code, kDoubleWidth) ? 2 : 1;
}

// 0: not the first byte of a character.
std::size_t SequenceLength(unsigned char lead) {
    // Leads 0x80 to 0xC1 are continuation bytes or would start overlong two-byte forms, and 0xF5
    // and above would go past U+10FFFF, so all of them give 0.
    if (lead < 0x80) return 1;
    if (lead < 0xC2) return 0;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return lead < 0xF5 ? 4 : 0;
}

std::vector<Shown> Characters(std::string_view text) {
    static constexpr std::string_view kUnknown = "?";
    std::vector<Shown> characters;
    std::size_t at = 0;
    while (at < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        std::size_t length = SequenceLength(lead);
        // The lead keeps its payload bits, 0x7F >> 2 = 0x1F for two bytes, 0x0F for three and 0x07
        // for four: 'é' (C3 A9) gives 0x03, then 0x03 << 6 | 0x29 = 0xE9.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            // Past the end reads as 0, which is no continuation byte, so a truncated sequence
            // fails like a bad one.
            const unsigned char next = at + k < text.size() ? text[at + k] : 0;
            if ((next & 0xC0) != 0x80) {
                length = 0;
                break;
            }
            code = code << 6 | (next & 0x3F);
        }
        // C0 controls, DEL and the C1 range U+0080 to U+009F are shown as '?'.
        const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
        if (length == 0 || control) {
            characters.push_back({kUnknown, 1});
            // A bad sequence skips only its lead byte, so the bytes after it are decoded afresh; a
            // control skips its whole sequence.
            at += length == 0 ? 1 : length;
        } else {
            characters.push_back({text.substr(at, length), ColumnsOf(code)});
            at += length;
        }
    }
    return characters;
}

// Control characters would break the line; a name wider than `width`
// keeps its end.
std::string ShownName(std::string_view name, std::size_t width) {
    const std::vector<Shown> characters = Characters(name);
    std::size_t total = 0;
    for (const Shown& character : characters) total += character.columns;
    std::size_t first = 0;
    if (total > width) {
        // Whole characters are taken from the end while they fit with the three columns of "...":
        // a 20-character ASCII name at width 12 keeps its last 9.
        std::size_t kept = 3;  // "..."
        first = characters.size();
        while (first > 0 && kept + characters[first - 1].columns <= width) {
            kept += characters[--first].columns;
        }
    }
    std::string shown = first > 0 ? "..." : "";
    for (std::size_t i = first; i < characters.size(); ++i) shown += characters[i].bytes;
    return shown;
}

std::string Duration(double seconds) {
    // Rounds to the nearest second: 3725.4 gives "1:02:05", and 75 gives "1:15".
    const long total = long(seconds + 0.5);
    char text[32];
    if (total >= 3600) {
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60,
                      total % 60);
    } else {
        std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    }
    return text;
}

// The figures after the name, the most wanted first.
std::vector<std::string> Figures(std::int64_t done, std::int64_t size, double seconds) {
    const double megabytesPerSecond = seconds > 0 ? double(done) / 1e6 / seconds : 0;
    char text[3][48];
    if (size > 0) {
        // Time left assumes the rate so far holds: 250 MB of 1000 MB after 10 s leaves 30 s, shown
        // as " 25%", "25.0 MB/s" and "0:30 left"; nothing done yet shows 0:00.
        const double left = done > 0 ? seconds * double(size - done) / double(done) : 0;
        std::snprintf(text[0], sizeof text[0], "%3d%%", int(double(done) * 100 / double(size)));
        std::snprintf(text[1], sizeof text[1], "%.1f MB/s", megabytesPerSecond);
        std::snprintf(text[2], sizeof text[2], "%s left", Duration(left).c_str());
        return {text[0], text[1], text[2]};
    }
    // Without a size, only the amount read and the rate are shown.
    std::snprintf(text[0], sizeof text[0], "%.0f MB", double(done) / 1e6);
    std::snprintf(text[1], sizeof text[1], "%.1f MB/s", megabytesPerSecond);
    return {text[0], text[1]};
}

// Asked at each drawing: the window may have been resized.
std::size_t TerminalWidth() {
    const int columns = TerminalColumns(Stream::Err);
    // A width of 0 (no terminal) or 1 falls back to 80, which also keeps columns - 1 above zero.
    return columns > 1 ? std::size_t(columns) : kUnknownTerminalColumns;
}

std::string Joined(const std::vector<std::string>& figures, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) text += kGap;
        text += figures[i];
    }
    return text;
}

}  // namespace

std::size_t TextColumns(std::string_view text) {
    std::size_t columns = 0;
    for (const Shown& character : Characters(text)) columns += character.columns;
    return columns;
}

std::string Progress::Line(std::string_view name, std::int64_t done, std::int64_t size,
                           double seconds, std::size_t columns) {
    const std::vector<std::string> figures = Figures(done, size, seconds);
    if (columns == 0) {
        return ShownName(name, kNameWidth) + std::string(kGap) + Joined(figures, figures.size());
    }
    // The last column stays empty, so the cursor never wraps to a new line.
    const std::size_t limit = columns - 1;
    const std::size_t shortestName =
        std::min(TextColumns(ShownName(name, kNameWidth)), kShortestName);
    for (std::size_t count = figures.size(); count > 0; --count) {
        const std::string shownFigures = Joined(figures, count);
        // The figures are ASCII, so their byte size equals their width.
        const std::size_t used = shownFigures.size() + kGap.size();
        // At 80 columns, three figures (26) plus the gap use 28, so the name gets its full 40. At
        // 30 columns, 28 + 12 > 29, so the time left goes and the name gets 12.
        if (used + shortestName <= limit) {
            return ShownName(name, std::min(limit - used, kNameWidth)) + std::string(kGap) +
                   shownFigures;
        }
    }
    // No room for a name: as many figures as fit, the first one cut at worst.
    for (std::size_t count = figures.size(); count > 0; --count) {
        const std::string shownFigures = Joined(figures, count);
        if (shownFigures.size() <= limit) return shownFigures;
    }
    // Even the first figure alone is too wide, so it is cut to the limit.
    return figures.front().substr(0, limit);
}

void Progress::Start(std::string_view name, std::int64_t size) {
    // When disabled, Start, Reached and Finish do nothing, so nothing is ever drawn.
    if (!enabled_) return;
    name_ = std::string(name);
    size_ = size;
    done_ = 0;
    start_ = Clock::now();
    // lastDrawn_ starts at start_, so the first draw waits only for kQuietTime.
    lastDrawn_ = start_;
}

void Progress::Reached(std::int64_t done) {
    if (!enabled_) return;
    done_ = done;
    const auto now = Clock::now();
    // The line is drawn only after the quiet second and at most every 200 ms, so frequent calls
    // cost little.
    if (now - start_ > kQuietTime && now - lastDrawn_ >= kRedrawEvery) Draw(now);
}

void Progress::Draw(Clock::time_point now) {
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const std::size_t terminalWidth = TerminalWidth();
    std::string line = Line(name_, done_, size_, seconds, terminalWidth);
    const std::size_t width = TextColumns(line);
    // Blanks over the rest of a longer line drawn before, short of the last column.
    const std::size_t erase = std::min(drawnWidth_, terminalWidth - 1);
    if (width < erase) line.append(erase - width, ' ');
    // The "\r" returns to column 0, so the new line overwrites the old one in place.
    Write(Stream::Err, "\r" + line);
    Flush(Stream::Err);
    drawnWidth_ = width;
    lastDrawn_ = now;
}

void Progress::Finish() {
    if (!enabled_ || drawnWidth_ == 0) return;
    const std::size_t erase = std::min(drawnWidth_, TerminalWidth() - 1);
    // Spaces go over the old line, then a second \r puts the next text at column 0.
    Write(Stream::Err, "\r" + std::string(erase, ' ') + "\r");
    Flush(Stream::Err);
    drawnWidth_ = 0;
}

}  // namespace cli
