/*
 * Reads text of outside origin: it picks an encoding by byte-order mark, checks UTF-8, and streams
 * UTF-16 into UTF-8. Utf16Decoder keeps half a unit and a pending high surrogate across Decode
 * calls, so input may be cut anywhere; Finish turns what is left into U+FFFD. LineAsUtf8 and
 * IsLegacyLine share the IsUtf8 test and convert from the ANSI code page only on Windows.
 */
#include "text_decoding.h"

#ifdef _WIN32
#include "text_encoding.h"
#endif

namespace engine {

namespace {

// Callers pass scalar values or kReplacement; for example, U+00E9 becomes 0xC3 0xA9.
void AppendUtf8(std::uint32_t code, std::string* out) {
    if (code < 0x80) {
        *out += char(code);
    } else if (code < 0x800) {
        *out += char(0xC0 | code >> 6);
        *out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out += char(0xE0 | code >> 12);
        *out += char(0x80 | (code >> 6 & 0x3F));
        *out += char(0x80 | (code & 0x3F));
    } else {
        *out += char(0xF0 | code >> 18);
        *out += char(0x80 | (code >> 12 & 0x3F));
        *out += char(0x80 | (code >> 6 & 0x3F));
        *out += char(0x80 | (code & 0x3F));
    }
}

constexpr std::uint32_t kReplacement = 0xFFFD;

}  // namespace

TextEncoding EncodingByMark(std::string_view start, std::size_t* markLength) {
    // A start shorter than a mark yields a shorter substring, so it never matches.
    if (start.substr(0, 3) == "\xEF\xBB\xBF") {
        *markLength = 3;
        return TextEncoding::Utf8;
    }
    if (start.substr(0, 2) == "\xFF\xFE") {
        *markLength = 2;
        return TextEncoding::Utf16LittleEndian;
    }
    if (start.substr(0, 2) == "\xFE\xFF") {
        *markLength = 2;
        return TextEncoding::Utf16BigEndian;
    }
    *markLength = 0;
    return TextEncoding::Utf8;
}

bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        std::uint32_t code;
        // Lead bytes 0xC0 and 0xC1 are rejected here, as they could only start overlong two-byte
        // forms. The overlong test below therefore covers lengths 3 and 4 only.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut off at the end of the text is not UTF-8.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3F);
        }
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
        i += length;
    }
    return true;
}

void Utf16Decoder::Decode(std::string_view bytes, std::string* out) {
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // A value of -1 means no byte is held; the first byte of a pair waits, even across calls.
        if (heldByte_ < 0) {
            heldByte_ = byte;
            continue;
        }
        // Little-endian bytes 0x41 0x00 give unit 0x0041.
        const std::uint32_t unit = bigEndian_ ? std::uint32_t(heldByte_) << 8 | byte
                                              : std::uint32_t(byte) << 8 | std::uint32_t(heldByte_);
        heldByte_ = -1;
        Unit(unit, out);
    }
}

void Utf16Decoder::Unit(std::uint32_t unit, std::string* out) {
    // A high surrogate not followed by a low one yields U+FFFD, and the current unit is then
    // handled on its own.
    if (highSurrogate_ != 0) {
        const std::uint32_t high = highSurrogate_;
        highSurrogate_ = 0;
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            AppendUtf8(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00), out);
            return;
        }
        AppendUtf8(kReplacement, out);
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        highSurrogate_ = unit;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
        AppendUtf8(kReplacement, out);
    } else {
        AppendUtf8(unit, out);
    }
}

void Utf16Decoder::Finish(std::string* out) {
    // Resets both fields, so the decoder can take a new text afterwards.
    if (highSurrogate_ != 0 || heldByte_ >= 0) AppendUtf8(kReplacement, out);
    highSurrogate_ = 0;
    heldByte_ = -1;
}

std::string LineAsUtf8(std::string_view line) {
#ifdef _WIN32
    if (!IsUtf8(line)) return Utf8FromAnsi(line);
#endif
    return std::string(line);
}

bool IsLegacyLine(std::string_view line) {
#ifdef _WIN32
    return !IsUtf8(line);
#else
    (void)line;
    return false;
#endif
}

}  // namespace engine
