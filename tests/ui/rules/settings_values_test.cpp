// The stored forms of the window settings and the rules that read them back.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/calculation/algorithm_names.h"
#include "engine/calculation/other_algorithms.h"
#include "ui/rules/settings_values.h"

namespace {

using ui::StoredRect;

// LeadingInteger skips leading spaces and tabs and takes one optional sign directly before the
// digits. It reads digits up to the first other character and clamps to the int32 range:
// "2147483648" gives 2147483647 and "-2147483649" gives -2147483648.
TEST(SettingsValues, LeadingIntegerReadsLikeTheCLibraryButClamps) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"+", 0},
        {"42", 42},
        {"42b:7", 42},
        {"  \t-17x", -17},
        {"+8", 8},
        {"--8", 0},  // one sign only
        {"- 8", 0},  // no blanks after the sign
        {"007", 7},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-2147483649", -2147483647 - 1},
        {"99999999999999999999999999", 2147483647},
        {"-99999999999999999999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::LeadingInteger(c.text), c.value) << '"' << c.text << '"';
    }
}

// Space, tab, CR, LF, vertical tab and form feed are removed from the end only, so a value keeps
// its leading blanks.
TEST(SettingsValues, TrailingWhiteSpaceGoesLeadingStays) {
    struct Case {
        const char* text;
        const char* trimmed;
    };
    const Case cases[] = {
        {"", ""}, {"   ", ""}, {"a \t\r\n\v\f", "a"}, {" a b ", " a b"}, {"ab", "ab"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        ui::TrimTrailingWhiteSpace(text);
        EXPECT_EQ(text, c.trimmed) << '"' << c.text << '"';
    }
}

// StoredRect is built as left, top, right, bottom but written as top, bottom, left, right: {20,
// 10, 500, 400} becomes "t:10b:400l:20r:500".
TEST(SettingsValues, WindowRectIsWrittenTopBottomLeftRight) {
    EXPECT_EQ(ui::FormatWindowRect(StoredRect{20, 10, 500, 400}), "t:10b:400l:20r:500");
    EXPECT_EQ(ui::FormatWindowRect(StoredRect{-32000, -32000, -31840, -31976}),
              "t:-32000b:-31976l:-32000r:-31840");
}

// Reading goes from the end: the number after the last colon is right, then come left, bottom and
// top. So "b:9l:20r:300" gives right 300, left 20, bottom 9 and top 0. Fields without a number
// stay 0, numbers clamp as LeadingInteger's do, and anything before the fourth number is ignored.
TEST(SettingsValues, WindowRectIsReadFromTheEnd) {
    struct Case {
        const char* text;
        StoredRect rect;  // left, top, right, bottom
    };
    const Case cases[] = {
        {"t:10b:400l:20r:500", {20, 10, 500, 400}},
        {"t:10b:400l:20r:500 \t", {20, 10, 500, 400}},
        {"x:10y:400z:20w:500", {20, 10, 500, 400}},    // the tags are not examined
        {"t:100b:50l:0r:300", {0, 100, 300, 50}},
        {"t:-9b:300l:-9r:400", {-9, -9, 400, 300}},
        {"t:-32000b:-31976l:-32000r:-31840", {-32000, -32000, -31840, -31976}},
        {"", {0, 0, 0, 0}},
        {"   ", {0, 0, 0, 0}},
        {"maximized", {0, 0, 0, 0}},
        {"maximized  ", {0, 0, 0, 0}},
        {"Maximized", {0, 0, 0, 0}},                     // no colon: nothing read
        {"r:300", {0, 0, 300, 0}},                       // fewer numbers fill the last fields
        {"l:20r:300", {20, 0, 300, 0}},
        {"b:9l:20r:300", {20, 0, 300, 9}},
        {"1:2", {0, 0, 2, 0}},                           // a tag at the start leaves nothing
        {":5", {5, 5, 5, 5}},                            // a leading colon is read again
        {"ab:7", {0, 0, 7, 0}},                          // "a" is left, without a colon
        {"t:1b:2:l:3r:4", {3, 0, 4, 0}},                 // the "2" is taken for a tag
        {"t:10b:400l:20r:", {20, 10, 0, 400}},           // no digits: 0
        {"q:1t:10b:400l:20r:500", {20, 10, 500, 400}},   // a fifth number is not read
        {"t:99999999999b:1l:1r:2", {1, 2147483647, 2, 1}},
        {"t: 10b:400l:20r:500", {20, 10, 500, 400}},     // blanks before a number
    };
    // Fields are compared one by one, so a failure names the field.
    for (const Case& c : cases) {
        const StoredRect rect = ui::ReadWindowRect(c.text);
        EXPECT_EQ(rect.left, c.rect.left) << '"' << c.text << '"';
        EXPECT_EQ(rect.top, c.rect.top) << '"' << c.text << '"';
        EXPECT_EQ(rect.right, c.rect.right) << '"' << c.text << '"';
        EXPECT_EQ(rect.bottom, c.rect.bottom) << '"' << c.text << '"';
    }
}

// Width and height must be positive, and left and top must not be far negative: -9 passes, -10
// fails, and the -32000 rect fails.
TEST(SettingsValues, UsableRectsAreNotEmptyAndNotFarOffToTheTopOrLeft) {
    struct Case {
        StoredRect rect;  // left, top, right, bottom
        bool usable;
    };
    const Case cases[] = {
        {{20, 10, 500, 400}, true},
        {{-9, -9, 400, 300}, true},
        {{0, -10, 400, 300}, false},
        {{-10, 0, 400, 300}, false},
        {{0, 100, 300, 50}, false},   // bottom above top
        {{0, 100, 300, 100}, false},  // no height
        {{300, 0, 300, 100}, false},  // no width
        {{0, 0, 0, 0}, false},
        {{-32000, -32000, -31840, -31976}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::IsUsableWindowRect(c.rect), c.usable) << ui::FormatWindowRect(c.rect);
    }
}

// Reads a stored value and writes it again, so each case states both what was read and how it is
// stored, with "nothing" for a refused value.
std::string ReadBack(const char* value) {
    const auto boxes = ui::ReadCheckBoxes(value);
    return boxes ? ui::FormatCheckBoxes(*boxes) : "nothing";
}

// Once trailing white space is trimmed, exactly 14 characters are needed. Each '1' ticks its box
// and any other character, a blank included, unticks it.
TEST(SettingsValues, CheckBoxesNeedFourteenCharacters) {
    struct Case {
        const char* text;
        const char* boxes;
    };
    const Case cases[] = {
        {"01010001000010", "01010001000010"},
        {"10000000000000", "10000000000000"},
        {"11111111111111", "11111111111111"},
        {"01010001000010 \r\n", "01010001000010"},
        {"1a1b1c1d1e1f1g", "10101010101010"},  // anything but '1' unticks
        {" 1111111111111", "01111111111111"},  // a leading blank counts as a character
        {"2222222222222x", "00000000000000"},
        {"0101000100001", "nothing"},
        {"010100010000100", "nothing"},
        {"", "nothing"},
        {"1", "nothing"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadBack(c.text), c.boxes) << '"' << c.text << '"';
}

// Exactly two characters are needed after trimming, each taken as its character code minus '0':
// 'a' gives 49 and '/' gives -1.
TEST(SettingsValues, ComboBoxesNeedTwoCharacters) {
    struct Case {
        const char* text;
        bool read;
        int dataFormat;
        int keyFormat;
    };
    const Case cases[] = {
        {"00", true, 0, 0},  {"21", true, 2, 1},   {"99", true, 9, 9},  {"10 ", true, 1, 0},
        {"a0", true, 49, 0}, {"/0", true, -1, 0},  {"0", false, 0, 0},  {"000", false, 0, 0},
        {"-10", false, 0, 0}, {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto formats = ui::ReadComboBoxes(c.text);
        ASSERT_EQ(formats.has_value(), c.read) << '"' << c.text << '"';
        if (!formats) continue;
        EXPECT_EQ(formats->dataFormat, c.dataFormat) << '"' << c.text << '"';
        EXPECT_EQ(formats->keyFormat, c.keyFormat) << '"' << c.text << '"';
    }
}

TEST(SettingsValues, ComboBoxesAreWrittenAsTwoNumbers) {
    EXPECT_EQ(ui::FormatComboBoxes({0, 0}), "00");
    EXPECT_EQ(ui::FormatComboBoxes({2, 1}), "21");
    // -1 is written with its sign, giving three characters.
    EXPECT_EQ(ui::FormatComboBoxes({-1, 0}), "-10");  // a list without selection
}

// Writing, reading and writing again must agree, the int32 extremes included; every third box from
// the first is ticked so the boxes are not all alike.
TEST(SettingsValues, WrittenFormsReadBackUnchanged) {
    const StoredRect rects[] = {{20, 10, 500, 400}, {-9, -9, 400, 300}, {0, 0, 1, 1},
                                {-2147483647 - 1, -5, 2147483647, 7}};
    for (const StoredRect& rect : rects) {
        const StoredRect read = ui::ReadWindowRect(ui::FormatWindowRect(rect));
        EXPECT_EQ(ui::FormatWindowRect(read), ui::FormatWindowRect(rect));
    }
    ui::StoredCheckBoxes boxes{};
    for (std::size_t i = 0; i < boxes.size(); i += 3) boxes[i] = true;
    EXPECT_EQ(ui::ReadCheckBoxes(ui::FormatCheckBoxes(boxes)), boxes);
    const auto formats = ui::ReadComboBoxes(ui::FormatComboBoxes({2, 1}));
    ASSERT_TRUE(formats);
    EXPECT_EQ(formats->dataFormat, 2);
    EXPECT_EQ(formats->keyFormat, 1);
}

TEST(SettingsValues, TheOtherRowsTickIsOneCharacter) {
    EXPECT_EQ(ui::FormatCheckBox(true), "1");
    EXPECT_EQ(ui::FormatCheckBox(false), "0");
    // After trailing trimming the value must be exactly "1"; anything else, or nothing, reads as
    // unticked.
    const std::pair<const char*, bool> cases[] = {
        {"1", true}, {"1 \r\n", true}, {"0", false}, {"", false},  // missing: unticked
        {"11", false}, {" 1", false}, {"yes", false},
    };
    for (const auto& [text, ticked] : cases) EXPECT_EQ(ui::ReadCheckBox(text), ticked) << text;
}

// The stored form is the algorithm's console name, read without regard to case after trailing
// trimming. An unknown name, or one with a row of its own, falls back to index 0.
TEST(SettingsValues, TheOtherAlgorithmIsStoredByItsConsoleName) {
    const int whirlpool = engine::OtherAlgorithmIndex(&digest::WhirlpoolAlgorithm);
    const int crc16 = engine::OtherAlgorithmIndex(&digest::Crc16ArcAlgorithm);
    EXPECT_EQ(ui::FormatOtherAlgorithm(whirlpool), "whirlpool");
    const std::pair<const char*, int> cases[] = {
        {"whirlpool", whirlpool},
        {"WhirlPool\t ", whirlpool},
        {digest::Crc16ArcAlgorithm.commandName, crc16},
        {"", 0},           // not stored: the first
        {"sha9", 0},       // unknown, or from a later version
        {"md5", 0},        // has a row of its own
        {" whirlpool", 0}, // leading blanks are part of the name
    };
    for (const auto& [text, index] : cases) EXPECT_EQ(ui::ReadOtherAlgorithm(text), index) << text;
    // Every index must survive a write followed by a read.
    for (int i = 0; i < int(engine::OtherAlgorithms.size()); ++i) {
        EXPECT_EQ(ui::ReadOtherAlgorithm(ui::FormatOtherAlgorithm(i)), i);
    }
}

TEST(SettingsValues, TheFolderAlgorithmIsStoredByItsConsoleName) {
    // Finds an algorithm's index in ListedAlgorithms by comparing rows, giving -1 when it is
    // absent.
    const auto indexOf = [](const digest::AlgorithmDescription& algorithm) {
        for (std::size_t i = 0; i < engine::ListedAlgorithms.size(); ++i) {
            if (engine::ListedAlgorithms[i]->row == algorithm.row) return int(i);
        }
        return -1;
    };
    // SHA-256's index is also the fallback for empty or unknown text.
    const int sha256 = indexOf(digest::Sha256Algorithm);
    // Besides the console name, "B3" also reads as BLAKE3's index.
    const std::pair<const char*, int> cases[] = {
        {"blake3", indexOf(digest::Blake3Algorithm)},
        {"B3 \r\n", indexOf(digest::Blake3Algorithm)},
        {"md5", indexOf(digest::Md5Algorithm)},
        {"crc32", indexOf(digest::Crc32Algorithm)},
        {"", sha256},      // not stored: SHA-256
        {"sha9", sha256},  // unknown, or from a later version
    };
    for (const auto& [text, index] : cases) {
        EXPECT_EQ(ui::ReadFolderAlgorithm(text), index) << text;
    }
    EXPECT_EQ(ui::FormatFolderAlgorithm(sha256), "sha256");
    for (int i = 0; i < int(engine::ListedAlgorithms.size()); ++i) {
        EXPECT_EQ(ui::ReadFolderAlgorithm(ui::FormatFolderAlgorithm(i)), i);
    }
}

}  // namespace

namespace {

// A value needs exactly the given count of comma-separated widths, each from 1 to 10000 and made
// of digits only. Trailing white space is trimmed, but a leading blank, an empty field or an
// overflowing number refuses the whole value.
TEST(SettingsValues, ColumnWidthsNeedTheirCountOfSensibleNumbers) {
    // Written as plain numbers joined by commas, with no blanks.
    EXPECT_EQ(ui::FormatColumnWidths({260, 80, 160}), "260,80,160");
    const struct {
        const char* text;
        std::optional<std::vector<int>> widths;
    } cases[] = {
        {"260,80,160", std::vector<int>{260, 80, 160}},
        {"1,10000,5 \r\n", std::vector<int>{1, 10000, 5}},
        {"260,80", std::nullopt},            // too few
        {"260,80,160,5", std::nullopt},      // too many
        {"260,,160", std::nullopt},          // an empty field
        {"260,0,160", std::nullopt},         // too narrow
        {"260,10001,160", std::nullopt},     // too wide
        {"260,-8,160", std::nullopt},
        {" 260,80,160", std::nullopt},
        {"260,8x,160", std::nullopt},
        {"", std::nullopt},
        {"99999999999,1,1", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::ReadColumnWidths(c.text, 3), c.widths) << c.text;
    }
}

}  // namespace
