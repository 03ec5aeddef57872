// Text from outside the program (checksum lists of any origin) as UTF-8:
// UTF-16 by its byte-order mark, as Windows PowerShell 5 writes with '>';
// text that is not UTF-8 in the ANSI code page older Windows programs wrote
// (on Windows; elsewhere names are bytes and stay as they are).
#ifndef QUANDREL_ENGINE_TEXT_DECODING_H
#define QUANDREL_ENGINE_TEXT_DECODING_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

enum class TextEncoding { Utf8, Utf16LittleEndian, Utf16BigEndian };

// The encoding the byte-order mark at the start of a text gives, and the
// mark's length (0 for none: UTF-8). Needs the text's first three bytes,
// or all of a shorter text.
TextEncoding EncodingByMark(std::string_view start, std::size_t* markLength);

// Whether the text is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(std::string_view text);

// UTF-16 to UTF-8 in pieces of any length, as they come; an unpaired
// surrogate becomes U+FFFD.
class Utf16Decoder {
public:
    explicit Utf16Decoder(bool bigEndian) : bigEndian_(bigEndian) {}
    void Decode(std::string_view bytes, std::string* out);
    // After the last piece: what a cut-off unit or surrogate leaves.
    void Finish(std::string* out);

private:
    void Unit(std::uint32_t unit, std::string* out);

    bool bigEndian_;
    int heldByte_ = -1;
    std::uint32_t highSurrogate_ = 0;
};

// A line of text from a list that is not UTF-8, as the system's older
// programs meant it: on Windows in the ANSI code page; elsewhere as it is.
// UTF-8 lines come back as they are.
std::string LineAsUtf8(std::string_view line);
// Whether LineAsUtf8 would change the line.
bool IsLegacyLine(std::string_view line);

}  // namespace engine

#endif
