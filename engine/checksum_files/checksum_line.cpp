/*
 * Reads one line of a checksum list by asking each format registered for the list kind in turn. It
 * also splits a list's content into lines after dropping any byte-order mark and decoding UTF-16.
 * The lines handed out point into the content, decoded_ or line_.
 */
#include "checksum_line.h"

#include "engine/files/text_decoding.h"
#include "formats/checksum_format.h"

namespace engine {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

ChecksumLine Ignored() {
    ChecksumLine line;
    line.kind = ChecksumLine::Kind::Ignored;
    return line;
}

}  // namespace

ChecksumLine ReadChecksumLine(std::string_view line, ListFormat format, LineEnd end) {
    // Only newline-ended lists drop a trailing carriage return; in a NUL-separated list it stays
    // part of the line.
    if (end == LineEnd::Newline && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) return Ignored();
    // SFV comments start with ';', and those of every other list format start with '#'.
    if (line[0] == (format == ListFormat::Sfv ? ';' : '#')) return Ignored();
    // A line holding NUL gets the same default result as a line that no format claims.
    if (line.find('\0') != std::string_view::npos) return {};
    for (const ChecksumFormat* each : ChecksumFormats) {
        if (each->list != format) continue;
        ChecksumLine read;
        switch (each->read(line, end, &read)) {
            case LineReading::NotMine:
                continue;
            case LineReading::Ignored:
                return Ignored();
            case LineReading::Read:
                return read;
        }
    }
    return {};
}

ChecksumListLines::ChecksumListLines(std::string_view content, LineEnd end)
    : rest_(content), end_(end == LineEnd::Nul ? '\0' : '\n') {
    std::size_t mark = 0;
    const TextEncoding encoding = EncodingByMark(content, &mark);
    rest_.remove_prefix(mark);
    if (encoding != TextEncoding::Utf8) {
        Utf16Decoder decoder(encoding == TextEncoding::Utf16BigEndian);
        decoder.Decode(rest_, &decoded_);
        decoder.Finish(&decoded_);
        rest_ = decoded_;
    }
}

bool ChecksumListLines::Next(std::string_view* line) {
    if (rest_.empty()) return false;
    const std::size_t end = rest_.find(end_);
    *line = rest_.substr(0, end);
    // With no separator left, the last line takes the rest, so content ending in a separator
    // yields no empty final line.
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    ++number_;
    // A converted line lives in line_ and stays valid only until the next legacy line replaces it.
    if (IsLegacyLine(*line)) {
        line_ = LineAsUtf8(*line);
        *line = line_;
    }
    return true;
}

bool IsSfvFileName(std::string_view path) {
    constexpr std::string_view kExtension = ".sfv";
    if (path.size() < kExtension.size()) return false;
    const std::string_view tail = path.substr(path.size() - kExtension.size());
    for (std::size_t i = 0; i < kExtension.size(); ++i) {
        // Only tail is lowered, so ".SFV" and ".Sfv" match as well.
        if (Lower(tail[i]) != kExtension[i]) return false;
    }
    return true;
}

}  // namespace engine
