/*
 * Converts the main and verification windows' settings to and from the text the registry stores.
 * Each Format function writes a value, and its Read counterpart parses it back. The Read side
 * trims trailing white space first and falls back to a default, or to no value, when the text does
 * not fit. Window rectangles are read through LeadingInteger, and algorithm names through the
 * engine's name lookup.
 */
#include "settings_values.h"

#include <algorithm>
#include <limits>

#include "engine/calculation/algorithm_names.h"
#include "engine/calculation/other_algorithms.h"

namespace ui {

namespace {

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

void TrimTrailingWhiteSpace(std::string& text) {
    std::size_t end = text.size();
    while (end > 0 && IsWhiteSpace(text[end - 1])) --end;
    text.erase(end);
}

void RemoveSpaces(std::string& text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
}

std::int32_t LeadingInteger(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && IsWhiteSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Counted as a magnitude up to one past the largest value; anything
    // beyond stays there.
    constexpr std::int64_t kLimit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > kLimit) magnitude = kLimit;
    }
    // The cap of 2147483648 is exactly the int32 minimum when negated, so only the positive side
    // needs the clamp below: "-99999999999" gives -2147483648 and "99999999999" gives 2147483647.
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return std::int32_t(value);
}

std::string FormatWindowRect(const StoredRect& rect) {
    return "t:" + std::to_string(rect.top) + "b:" + std::to_string(rect.bottom) +
           "l:" + std::to_string(rect.left) + "r:" + std::to_string(rect.right);
}

StoredRect ReadWindowRect(std::string value) {
    TrimTrailingWhiteSpace(value);
    StoredRect rect;
    // A maximised window stored no rectangle, so all four fields stay 0, which IsUsableWindowRect
    // rejects.
    if (value == kMaximizedText) return rect;
    // Fields are filled from the end, which reads FormatWindowRect's layout backwards:
    // "t:1b:2l:3r:4" gives right 4 and trims to "t:1b:2l:3", then left 3, bottom 2 and top 1.
    std::int32_t* const fromTheEnd[] = {&rect.right, &rect.left, &rect.bottom, &rect.top};
    for (std::int32_t* field : fromTheEnd) {
        const std::size_t colon = value.rfind(':');
        if (colon == std::string::npos) break;
        *field = LeadingInteger(value.substr(colon + 1));
        // Drops the number and the tag in front of the colon. A colon at the
        // very start stays, so its number is read again.
        if (colon > 0) value.erase(colon - 1);
    }
    return rect;
}

bool IsUsableWindowRect(const StoredRect& rect) {
    // The comparisons are strict, so a rectangle of width or height 0, such as the all-zero one
    // ReadWindowRect gives for "maximized", is refused.
    return rect.bottom > rect.top && rect.right > rect.left && rect.top > -10 && rect.left > -10;
}

std::string FormatCheckBoxes(const StoredCheckBoxes& boxes) {
    std::string text;
    for (bool ticked : boxes) text += ticked ? '1' : '0';
    return text;
}

std::optional<StoredCheckBoxes> ReadCheckBoxes(std::string value) {
    TrimTrailingWhiteSpace(value);
    if (value.size() != kStoredCheckBoxCount) return std::nullopt;
    StoredCheckBoxes boxes{};
    for (std::size_t i = 0; i < kStoredCheckBoxCount; ++i) boxes[i] = value[i] == '1';
    return boxes;
}

std::string FormatCheckBox(bool ticked) { return ticked ? "1" : "0"; }

bool ReadCheckBox(std::string value) {
    TrimTrailingWhiteSpace(value);
    return value == "1";
}

std::string FormatOtherAlgorithm(int index) {
    return engine::OtherAlgorithms[std::size_t(index)]->commandName;
}

int ReadOtherAlgorithm(std::string value) {
    TrimTrailingWhiteSpace(value);
    // Any negative index from the lookup, as unknown names and names with a row of their own give,
    // falls back to entry 0.
    const int index = engine::OtherAlgorithmIndex(engine::FindByName(value));
    return index < 0 ? 0 : index;
}

std::string FormatFolderAlgorithm(int index) {
    return engine::ListedAlgorithms[std::size_t(index)]->commandName;
}

int ReadFolderAlgorithm(std::string value) {
    TrimTrailingWhiteSpace(value);
    const digest::AlgorithmDescription* named = engine::FindByName(value);
    // An unknown name counts as SHA-256; matching is by row, so the listed entry that shares the
    // named algorithm's row is chosen.
    if (named == nullptr) named = &digest::Sha256Algorithm;
    for (std::size_t i = 0; i < engine::ListedAlgorithms.size(); ++i) {
        if (engine::ListedAlgorithms[i]->row == named->row) return int(i);
    }
    return 0;
}

std::string FormatComboBoxes(const StoredFormats& formats) {
    return std::to_string(formats.dataFormat) + std::to_string(formats.keyFormat);
}

std::optional<StoredFormats> ReadComboBoxes(std::string value) {
    TrimTrailingWhiteSpace(value);
    if (value.size() != 2) return std::nullopt;
    // Each index is one character's distance from '0': "21" gives data format 2 and key format 1.
    return StoredFormats{value[0] - '0', value[1] - '0'};
}

std::string FormatColumnWidths(const std::vector<int>& widths) {
    std::string text;
    for (const int width : widths) {
        if (!text.empty()) text += ',';
        text += std::to_string(width);
    }
    return text;
}

std::optional<std::vector<int>> ReadColumnWidths(std::string value, std::size_t count) {
    TrimTrailingWhiteSpace(value);
    std::vector<int> widths;
    std::size_t start = 0;
    // Each pass takes the text up to the next comma or the end. The <= lets an empty trailing
    // field be seen, so "80," and the empty text both fail.
    while (start <= value.size()) {
        const std::size_t comma = std::min(value.find(',', start), value.size());
        const std::string field = value.substr(start, comma - start);
        // Allowing at most five digits keeps std::stoi within int before the 1 to 10000 range
        // check.
        if (field.empty() || field.size() > 5 ||
            field.find_first_not_of("0123456789") != std::string::npos) {
            return std::nullopt;
        }
        const int width = std::stoi(field);
        if (width < 1 || width > 10000) return std::nullopt;
        widths.push_back(width);
        start = comma + 1;
    }
    // "260,80,160" with count 3 gives {260, 80, 160}; with count 2 it gives nothing.
    if (widths.size() != count) return std::nullopt;
    return widths;
}

}  // namespace ui
