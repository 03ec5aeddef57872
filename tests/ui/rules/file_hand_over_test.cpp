// The hand-over of files between starts without Windows: how long the first
// start collects, and what it takes from another process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/rules/file_hand_over.h"

namespace {

using ui::CollectingMoment;

// Each case starts a CollectingMoment at 1000 and feeds in its arrivals in order. With no arrival,
// both moments are 400 after the start (1400). With {1100, 1200}, the window opens 400 after the
// last early arrival (1600) and collecting ends 3000 after it (4200).
TEST(FileHandOver, TheWindowOpensSoonAndASelectionGoesOnCollecting) {
    struct Case {
        std::vector<std::uint64_t> arrivals;  // after the start at 1000
        std::uint64_t open;
        std::uint64_t end;
    };
    // The stream has 199 arrivals, from 1300 through 60700, 300 apart, so every gap is shorter
    // than 400. Both moments still stop at 31000, 30000 after the start, although arrivals go on
    // to the minute's end.
    std::vector<std::uint64_t> stream;  // one start every 300 ms, for a minute
    for (std::uint64_t at = 1300; at < 61000; at += 300) stream.push_back(at);
    // In {1100, 2500, 3900} the window opens at 1500 because 2500 comes after it, yet collecting
    // ends at 6900, 3000 after 3900. In {2000, 1100} the end stays at 5000, taken from the later
    // time.
    const Case cases[] = {
        {{}, 1400, 1400},  // one file alone: its window soon, and nothing more
        {{1100, 1200}, 1600, 4200},
        {{1100, 2500, 3900}, 1500, 6900},  // a selection started slowly joins the open window
        {{2000, 1100}, 1500, 5000},        // a message with an earlier time does not shorten it
        {stream, 31000, 31000},            // a steady stream stops at the cap
    };
    for (const Case& c : cases) {
        CollectingMoment moment(1000);
        for (std::uint64_t at : c.arrivals) moment.Arrived(at);
        EXPECT_EQ(moment.Open(), c.open) << c.arrivals.size() << " arrivals";
        EXPECT_EQ(moment.End(), c.end) << c.arrivals.size() << " arrivals";
    }
}

// Lays each UTF-16 unit out low byte first, the byte order ReadHandedFile is given, so "C:"
// becomes four bytes.
std::string Utf16Bytes(const std::u16string& text) {
    std::string bytes;
    for (char16_t unit : text) {
        bytes += char(unit & 0xff);
        bytes += char(unit >> 8);
    }
    return bytes;
}

TEST(FileHandOver, TakesOnlyFullPathsInWellFormedUtf16) {
    struct Case {
        const char* what;
        std::uintptr_t kind;
        std::string bytes;
        bool taken;
        std::string path;
    };
    // With the three units of the drive prefix, the "longest" path is exactly kLongestHandedPath
    // units, and "too long" adds one more x, so the pair pins the limit from both sides.
    const std::u16string longest(ui::kLongestHandedPath - 3, u'x');
    // Paths arrive as UTF-16 bytes and a taken path comes back as UTF-8: in the surrogate case the
    // single unit after the drive becomes two bytes and the pair becomes four.
    const Case cases[] = {
        {"drive path", ui::kHandedFileKind, Utf16Bytes(u"C:\\data\\a.bin"), true, "C:\\data\\a.bin"},
        {"network path", ui::kHandedFileKind, Utf16Bytes(u"\\\\server\\share\\a"), true,
         "\\\\server\\share\\a"},
        {"long form", ui::kHandedFileKind, Utf16Bytes(u"\\\\?\\C:\\a"), true, "\\\\?\\C:\\a"},
        {"long network form", ui::kHandedFileKind, Utf16Bytes(u"\\\\?\\UNC\\s\\h\\a"), true,
         "\\\\?\\UNC\\s\\h\\a"},
        {"letters beyond ASCII, a pair of surrogates", ui::kHandedFileKind,
         Utf16Bytes(u"D:\\\u0416\U0001F600.txt"), true, "D:\\\xd0\x96\xf0\x9f\x98\x80.txt"},
        {"longest", ui::kHandedFileKind, Utf16Bytes(u"C:\\" + longest), true,
         "C:\\" + std::string(longest.size(), 'x')},
        {"too long", ui::kHandedFileKind, Utf16Bytes(u"C:\\x" + longest), false, ""},
        {"relative", ui::kHandedFileKind, Utf16Bytes(u"a.bin"), false, ""},
        {"drive-relative", ui::kHandedFileKind, Utf16Bytes(u"C:a.bin"), false, ""},
        {"rooted without a drive", ui::kHandedFileKind, Utf16Bytes(u"\\a.bin"), false, ""},
        {"device", ui::kHandedFileKind, Utf16Bytes(u"\\\\.\\PhysicalDrive0"), false, ""},
        {"embedded NUL", ui::kHandedFileKind, Utf16Bytes(std::u16string(u"C:\\a\0b", 6)), false, ""},
        {"NUL at the end", ui::kHandedFileKind, Utf16Bytes(std::u16string(u"C:\\a\0", 5)), false, ""},
        {"lone high surrogate", ui::kHandedFileKind, Utf16Bytes(u"C:\\a\xd800"), false, ""},
        {"lone low surrogate", ui::kHandedFileKind, Utf16Bytes(u"C:\\\xdc00" u"a"), false, ""},
        {"odd byte count", ui::kHandedFileKind, Utf16Bytes(u"C:\\a") + "x", false, ""},
        {"empty", ui::kHandedFileKind, "", false, ""},
        {"another kind", 7, Utf16Bytes(u"C:\\a"), false, ""},
    };
    // Every case in the table uses kHandedFileKind or an unknown kind, so a taken file never
    // carries the compare flag; only kHandedCompareKind sets it, as checked after the loop.
    for (const Case& c : cases) {
        const std::optional<ui::HandedFile> handed =
            ui::ReadHandedFile(c.kind, c.bytes.data(), c.bytes.size());
        EXPECT_EQ(handed.has_value(), c.taken) << c.what;
        if (handed) {
            EXPECT_EQ(handed->path, c.path) << c.what;
            EXPECT_FALSE(handed->compare) << c.what;
        }
    }
    const std::string bytes = Utf16Bytes(u"C:\\a");
    const auto compared = ui::ReadHandedFile(ui::kHandedCompareKind, bytes.data(), bytes.size());
    ASSERT_TRUE(compared.has_value());
    EXPECT_TRUE(compared->compare);
    // A null buffer with a non-zero size is refused rather than read.
    EXPECT_FALSE(ui::ReadHandedFile(ui::kHandedFileKind, nullptr, 8).has_value());
}

}  // namespace
