// The stored window settings: any registry text read as the window
// rectangle, the check boxes or the two list indexes must give what the
// reading rules say, and every written form must read back unchanged. The
// rules are modelled here afresh, numbers with the C library's strtoll.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "fuzz_support.h"
#include "ui/rules/settings_values.h"

namespace {

using ui::StoredRect;

std::string Shown(const std::string& text) {
    return "\"" + text + "\" (" + fuzzsupport::Hex(text) + ")";
}

std::string Trimmed(std::string text) {
    const std::size_t last = text.find_last_not_of(" \t\n\v\f\r");
    text.resize(last == std::string::npos ? 0 : last + 1);
    return text;
}

// strtoll stops at the first zero character, as the reading rules stop at
// any character that is not a digit.
std::int32_t Number(const std::string& text) {
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(value);
}

bool operator==(const StoredRect& a, const StoredRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Shown(const StoredRect& r) {
    char text[100];
    std::snprintf(text, sizeof text, "left %d top %d right %d bottom %d", r.left, r.top, r.right,
                  r.bottom);
    return text;
}

// Up to four numbers from the end: each follows the last colon of what is
// left, and the text is cut before the one-letter tag in front of that
// colon (a colon at the start leaves the text as it is).
StoredRect ModelRect(const std::string& value) {
    const std::string text = Trimmed(value);
    StoredRect rect;
    if (text == "maximized") return rect;
    std::int32_t* const fields[] = {&rect.right, &rect.left, &rect.bottom, &rect.top};
    std::size_t end = text.size();  // what is left: text[0, end)
    for (std::int32_t* field : fields) {
        std::size_t colon = std::string::npos;
        for (std::size_t i = 0; i < end; ++i) {
            if (text[i] == ':') colon = i;
        }
        if (colon == std::string::npos) break;
        *field = Number(text.substr(colon + 1, end - colon - 1));
        if (colon > 0) end = colon - 1;
    }
    return rect;
}

void CheckRect(const std::string& value, const StoredRect& written) {
    const StoredRect read = ui::ReadWindowRect(value);
    FUZZ_CHECK(read == ModelRect(value),
               Shown(value) + ": read " + Shown(read) + ", model " + Shown(ModelRect(value)));
    const bool usable =
        read.bottom > read.top && read.right > read.left && read.top > -10 && read.left > -10;
    FUZZ_CHECK(ui::IsUsableWindowRect(read) == usable, Shown(read));

    char form[100];
    std::snprintf(form, sizeof form, "t:%db:%dl:%dr:%d", written.top, written.bottom, written.left,
                  written.right);
    FUZZ_CHECK(ui::FormatWindowRect(written) == form, form);
    FUZZ_CHECK(ui::ReadWindowRect(form) == written, form);
}

void CheckCheckBoxes(const std::string& value, const ui::StoredCheckBoxes& written) {
    const std::string text = Trimmed(value);
    const auto read = ui::ReadCheckBoxes(value);
    FUZZ_CHECK(read.has_value() == (text.size() == ui::kStoredCheckBoxCount), Shown(value));
    if (read) {
        for (std::size_t i = 0; i < text.size(); ++i)
            FUZZ_CHECK((*read)[i] == (text[i] == '1'), Shown(value));
    }

    std::string form;
    for (bool ticked : written) form += ticked ? "1" : "0";
    FUZZ_CHECK(ui::FormatCheckBoxes(written) == form, form);
    FUZZ_CHECK(ui::ReadCheckBoxes(form) == written, form);
}

void CheckComboBoxes(const std::string& value, const ui::StoredFormats& written) {
    const std::string text = Trimmed(value);
    const auto read = ui::ReadComboBoxes(value);
    FUZZ_CHECK(read.has_value() == (text.size() == 2), Shown(value));
    if (read) {
        FUZZ_CHECK(read->dataFormat == text[0] - '0' && read->keyFormat == text[1] - '0',
                   Shown(value));
    }

    char form[40];
    std::snprintf(form, sizeof form, "%d%d", written.dataFormat, written.keyFormat);
    FUZZ_CHECK(ui::FormatComboBoxes(written) == form, form);
    // Indexes 0 to 9 are one digit each, and so read back.
    const auto back = ui::ReadComboBoxes(form);
    const bool digits = written.dataFormat >= 0 && written.dataFormat <= 9 &&
                        written.keyFormat >= 0 && written.keyFormat <= 9;
    FUZZ_CHECK(back.has_value() == digits, form);
    if (back)
        FUZZ_CHECK(back->dataFormat == written.dataFormat && back->keyFormat == written.keyFormat,
                   form);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    StoredRect rect;
    rect.left = input.ConsumeIntegral<std::int32_t>();
    rect.top = input.ConsumeIntegral<std::int32_t>();
    rect.right = input.ConsumeIntegral<std::int32_t>();
    rect.bottom = input.ConsumeIntegral<std::int32_t>();
    ui::StoredCheckBoxes boxes;
    for (bool& ticked : boxes) ticked = input.ConsumeBool();
    ui::StoredFormats formats;
    formats.dataFormat = input.ConsumeIntegralInRange(-1, 10);
    formats.keyFormat = input.ConsumeIntegralInRange(-1, 10);
    const std::string value = input.ConsumeRemainingBytesAsString();

    std::string trimmed = value;
    ui::TrimTrailingWhiteSpace(trimmed);
    FUZZ_CHECK(trimmed == Trimmed(value), Shown(value));
    FUZZ_CHECK(ui::LeadingInteger(value) == Number(value), Shown(value));
    CheckRect(value, rect);
    CheckCheckBoxes(value, boxes);
    CheckComboBoxes(value, formats);
    return 0;
}
