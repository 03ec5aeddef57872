// Checksum lines: what each form reads as, and every written line reading
// back as written under both name rules and with NUL line ends.
#include "engine/checksum_files/checksum_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::ChecksumLine;
using engine::LineEnd;
using engine::LineStyle;
using engine::ListFormat;
using engine::NameRule;
using Kind = ChecksumLine::Kind;
using Mark = ChecksumLine::Mark;

// A 64-digit lower-case digest that every case shares. Each Gnu or Tagged line read in this file
// is expected to give back exactly these digits as its hex.
const std::string kHex = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
// The same digits in upper case. Its case still expects line.hex to equal kHex, so the reader
// folds digits to lower case.
const std::string kUpper = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";

// Spells out LF, CR and NUL as <LF>, <CR> and <NUL>. A SCOPED_TRACE of a case such as kHex + "
// a\r\r" then prints a<CR><CR> instead of raw control bytes that would garble or hide the message.
std::string Shown(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += "<LF>";
        } else if (c == '\r') {
            out += "<CR>";
        } else if (c == '\0') {
            out += "<NUL>";
        } else {
            out += c;
        }
    }
    return out;
}

// In a GNU line, the one or two characters after the digest decide the mark. Two spaces give Text,
// space-star or tab-star give Binary, and a lone space or tab gives None. Only that separator is
// consumed, so three spaces before a give the name " a" and "  *a" gives the name "*a". A name is
// unescaped only when the line starts with a backslash. One trailing CR is dropped, so "a\r\r"
// keeps one CR.
TEST(ChecksumLine, ReadsGnuAndTaggedForms) {
    struct Case {
        std::string text;
        Kind kind;
        std::string tag, name;
        Mark mark;
        bool hmac;
    };
    // Tagged lines allow optional blanks around '=' and a name may hold ')' or " = ". An HMAC-
    // prefix, in either case, is stripped from the tag and sets hmac, but a bare "HMAC-" stays the
    // tag. Among the malformed lines are: a NUL anywhere, two blanks before '(', a blank after the
    // digits, an empty name, an odd digit count, and an unknown or trailing escape in an escaped
    // line.
    const Case cases[] = {
        {kHex + "  a", Kind::Gnu, "", "a", Mark::Text, false},
        {kHex + " *a", Kind::Gnu, "", "a", Mark::Binary, false},
        {kHex + " a", Kind::Gnu, "", "a", Mark::None, false},
        {kHex + "\ta", Kind::Gnu, "", "a", Mark::None, false},
        {kHex + "\t*a", Kind::Gnu, "", "a", Mark::Binary, false},
        {kHex + "   a", Kind::Gnu, "", " a", Mark::Text, false},
        {kHex + "  *a", Kind::Gnu, "", "*a", Mark::Text, false},
        {kHex + " *", Kind::Gnu, "", "*", Mark::None, false},
        {kHex + "  a\r", Kind::Gnu, "", "a", Mark::Text, false},
        {kHex + "  a\r\r", Kind::Gnu, "", "a\r", Mark::Text, false},
        {"  " + kHex + "  a", Kind::Gnu, "", "a", Mark::Text, false},
        {kUpper + "  a", Kind::Gnu, "", "a", Mark::Text, false},
        {"\\" + kHex + "  x\\\\y\\nz\\r", Kind::Gnu, "", "x\\y\nz\r", Mark::Text, false},
        {"\\" + kHex + " *x\\\\y", Kind::Gnu, "", "x\\y", Mark::Binary, false},
        {kHex + "  x\\ny", Kind::Gnu, "", "x\\ny", Mark::Text, false},  // not escaped: as written
        {kHex + "  sub\\a.txt", Kind::Gnu, "", "sub\\a.txt", Mark::Text, false},
        {"SHA256 (a) = " + kHex, Kind::Tagged, "SHA256", "a", Mark::None, false},
        {"SHA256(a)= " + kHex, Kind::Tagged, "SHA256", "a", Mark::None, false},
        {"SHA256 (a)  =  " + kHex, Kind::Tagged, "SHA256", "a", Mark::None, false},
        {"SHA256 (a)b) = " + kHex, Kind::Tagged, "SHA256", "a)b", Mark::None, false},
        {"SHA256 (a = b) = " + kHex, Kind::Tagged, "SHA256", "a = b", Mark::None, false},
        {"HAVAL256-5 ( a) = " + kHex + "\r", Kind::Tagged, "HAVAL256-5", " a", Mark::None, false},
        {"\\SHA256 (a\\nb) = " + kHex, Kind::Tagged, "SHA256", "a\nb", Mark::None, false},
        {"HMAC-SHA256 (a) = " + kHex, Kind::Tagged, "SHA256", "a", Mark::None, true},
        {"hmac-sha256 (a) = " + kHex, Kind::Tagged, "sha256", "a", Mark::None, true},
        {"HMAC- (a) = " + kHex, Kind::Tagged, "HMAC-", "a", Mark::None, false},
        {"", Kind::Ignored, "", "", Mark::None, false},
        {"\r", Kind::Ignored, "", "", Mark::None, false},
        {"# comment", Kind::Ignored, "", "", Mark::None, false},
        {"  ", Kind::Malformed, "", "", Mark::None, false},
        {"junk", Kind::Malformed, "", "", Mark::None, false},
        {kHex + "0  a", Kind::Malformed, "", "", Mark::None, false},  // odd number of digits
        {kHex, Kind::Malformed, "", "", Mark::None, false},           // no name
        {kHex + "  ", Kind::Gnu, "", " ", Mark::None, false},         // the name is a blank
        {"\\" + kHex + "  a\\x", Kind::Malformed, "", "", Mark::None, false},  // unknown escape
        {"\\" + kHex + "  a\\", Kind::Malformed, "", "", Mark::None, false},
        {kHex + std::string("  a\0b", 5), Kind::Malformed, "", "", Mark::None, false},
        {std::string("SHA256 (a\0) = ", 14) + kHex, Kind::Malformed, "", "", Mark::None, false},
        {"SHA256  (a) = " + kHex, Kind::Malformed, "", "", Mark::None, false},
        {"SHA256 (a) = " + kHex + " ", Kind::Malformed, "", "", Mark::None, false},
        {"SHA256 (a) = ", Kind::Malformed, "", "", Mark::None, false},
        {"SHA256 () = " + kHex, Kind::Malformed, "", "", Mark::None, false},
        {"SHA256 (a) " + kHex, Kind::Malformed, "", "", Mark::None, false},
        {"(a) = " + kHex, Kind::Malformed, "", "", Mark::None, false},
    };
    // Only the kind is compared for Ignored and Malformed lines; the other columns are checked
    // just for Gnu and Tagged results.
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.text));
        const ChecksumLine line = engine::ReadChecksumLine(c.text);
        EXPECT_EQ(line.kind, c.kind);
        if (line.kind != Kind::Gnu && line.kind != Kind::Tagged) continue;
        EXPECT_EQ(line.tag, c.tag);
        EXPECT_EQ(line.name, c.name);
        EXPECT_EQ(line.hex, kHex);
        EXPECT_EQ(line.mark, c.mark);
        // binary() is expected to be true exactly for Mark::Binary, so Text and None both count as
        // not binary.
        EXPECT_EQ(line.binary(), c.mark == Mark::Binary);
        EXPECT_EQ(line.hmac, c.hmac);
    }
}

// With LineEnd::Nul, a CR and a line feed are ordinary name bytes. The same kHex + "  a\r" that
// reads as name "a" under newline ends keeps "a\r" here.
TEST(ChecksumLine, NulTerminatedRecordsKeepCarriageReturnsAndLineBreaks) {
    ChecksumLine line =
        engine::ReadChecksumLine(kHex + "  a\r", ListFormat::Checksums, LineEnd::Nul);
    EXPECT_EQ(line.kind, Kind::Gnu);
    EXPECT_EQ(line.name, "a\r");
    line = engine::ReadChecksumLine(kHex + "  a\nb", ListFormat::Checksums, LineEnd::Nul);
    EXPECT_EQ(line.name, "a\nb");
}

// An .sfv line is a name, a run of spaces or tabs, then exactly eight hex digits ending the line,
// with one trailing CR allowed. The digits come back in lower case and the name may hold blanks
// and parentheses. A first field made of hex digits, such as "deadbeef", is still the name, and
// lines starting with ';' are comments.
TEST(ChecksumLine, ReadsSfvLines) {
    struct Case {
        std::string text;
        Kind kind;
        std::string name, hex;
    };
    const Case cases[] = {
        {"disc.iso 352441C2", Kind::Sfv, "disc.iso", "352441c2"},
        {"my file (1).bin\t \t352441c2\r", Kind::Sfv, "my file (1).bin", "352441c2"},
        {"deadbeef 352441c2", Kind::Sfv, "deadbeef", "352441c2"},
        {"; comment 352441c2", Kind::Ignored, "", ""},
        {"", Kind::Ignored, "", ""},
        {"disc.iso 352441c", Kind::Malformed, "", ""},    // 7 digits
        {"disc.iso 352441c2a", Kind::Malformed, "", ""},  // 9 digits
        {"disc.iso352441c2", Kind::Malformed, "", ""},    // no blank
        {" 352441c2", Kind::Malformed, "", ""},           // no name
        {"352441c2", Kind::Malformed, "", ""},
        {"disc.iso 352441c2 ", Kind::Malformed, "", ""},
        {std::string("a\0b 352441c2", 12), Kind::Malformed, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.text));
        // ListFormat::Sfv selects this grammar; without it the same text is checked as a GNU or
        // tagged line, as the check after the loop shows.
        const ChecksumLine line = engine::ReadChecksumLine(c.text, ListFormat::Sfv);
        EXPECT_EQ(line.kind, c.kind);
        if (line.kind != Kind::Sfv) continue;
        EXPECT_EQ(line.name, c.name);
        EXPECT_EQ(line.hex, c.hex);
    }
    // In a list of GNU and tagged lines, an .sfv line is malformed.
    EXPECT_EQ(engine::ReadChecksumLine("disc.iso 352441c2").kind, Kind::Malformed);
    // The .sfv extension is matched without regard to case and only as the last extension; a bare
    // "sfv" with no dot is not one.
    EXPECT_TRUE(engine::IsSfvFileName("dir/Disc.SFV"));
    EXPECT_FALSE(engine::IsSfvFileName("disc.sfv.md5"));
    EXPECT_FALSE(engine::IsSfvFileName("sfv"));
}

// Under the Coreutils rule, a backslash, LF or CR in a name switches on escaping: the line gets a
// leading backslash, a backslash is doubled, and LF and CR become backslash-n and backslash-r.
// Under the Windows rule, backslashes are written raw as path separators unless the name also
// holds LF or CR. In that case the whole name is escaped, backslashes included. A leading '*' or a
// lone "-" is written as is.
TEST(ChecksumLine, WritesAsCoreutilsOrAsWindowsNames) {
    struct Case {
        std::string name;
        NameRule rule;
        std::string gnu, tagged;
    };
    const Case cases[] = {
        {"a b", NameRule::Coreutils, kHex + "  a b\n", "SHA256 (a b) = " + kHex + "\n"},
        {"-", NameRule::Coreutils, kHex + "  -\n", "SHA256 (-) = " + kHex + "\n"},
        {"x\\y", NameRule::Coreutils, "\\" + kHex + "  x\\\\y\n",
         "\\SHA256 (x\\\\y) = " + kHex + "\n"},
        {"x\ny", NameRule::Coreutils, "\\" + kHex + "  x\\ny\n",
         "\\SHA256 (x\\ny) = " + kHex + "\n"},
        {"x\ry", NameRule::Coreutils, "\\" + kHex + "  x\\ry\n",
         "\\SHA256 (x\\ry) = " + kHex + "\n"},
        {"*x", NameRule::Coreutils, kHex + "  *x\n", "SHA256 (*x) = " + kHex + "\n"},
        {"sub\\a.txt", NameRule::Windows, kHex + "  sub\\a.txt\n",
         "SHA256 (sub\\a.txt) = " + kHex + "\n"},
        {"C:\\x\\n", NameRule::Windows, kHex + "  C:\\x\\n\n",
         "SHA256 (C:\\x\\n) = " + kHex + "\n"},
        {"sub\\a\nb", NameRule::Windows, "\\" + kHex + "  sub\\\\a\\nb\n",
         "\\SHA256 (sub\\\\a\\nb) = " + kHex + "\n"},
        {"a\rb", NameRule::Windows, "\\" + kHex + "  a\\rb\n", "\\SHA256 (a\\rb) = " + kHex + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.name));
        // Newline ends are used here; NUL-ended output is covered by the next test.
        const LineStyle style{c.rule, LineEnd::Newline};
        EXPECT_EQ(engine::GnuLine(kHex, c.name, false, style), c.gnu);
        EXPECT_EQ(engine::TaggedLine("SHA256", c.name, kHex, style), c.tagged);
    }
    // A default LineStyle writes a binary line with " *" in place of the two spaces and ends it
    // with a line feed.
    EXPECT_EQ(engine::GnuLine(kHex, "a", true, LineStyle{}), kHex + " *a\n");
}

// As coreutils 9.1 writes with -z: the name as it is, a NUL after each line.
TEST(ChecksumLine, NulTerminatedLinesNeverEscape) {
    // Both name rules are expected to yield the same bytes once lines end in NUL.
    for (NameRule rule : {NameRule::Coreutils, NameRule::Windows}) {
        const LineStyle style{rule, LineEnd::Nul};
        // The backslash and LF stay raw and no leading backslash is added; the NUL takes the place
        // of the line feed.
        EXPECT_EQ(engine::GnuLine(kHex, "a\\b\nc", false, style),
                  kHex + "  a\\b\nc" + std::string(1, '\0'));
        EXPECT_EQ(engine::GnuLine(kHex, "a", true, style), kHex + " *a" + std::string(1, '\0'));
        EXPECT_EQ(engine::TaggedLine("MD5", "a\rb", "00", style),
                  "MD5 (a\rb) = 00" + std::string(1, '\0'));
    }
}

// Every written line, under each rule and line end, reads back to its fields.
TEST(ChecksumLine, WrittenLinesReadBack) {
    // Names picked to trip the reader: blanks at either end, and a '*' that looks like a binary
    // mark. Also a lone backslash and literal backslash-n text that look like escapes, and CR or
    // LF inside or at the end. Then text shaped like a tagged line, a leading '#' like a comment,
    // and UTF-8 beyond ASCII.
    const std::string names[] = {"a",     "a b",        " a",   "a ",   "*a",
                                 "\\",    "\\n",        "a\nb", "a\rb", "a\r",
                                 "\\a\\", "x (y) = 00", "#a",   "\r\n", "sub\\dir\\ä.txt"};
    for (NameRule rule : {NameRule::Coreutils, NameRule::Windows}) {
        for (LineEnd end : {LineEnd::Newline, LineEnd::Nul}) {
            const LineStyle style{rule, end};
            for (const std::string& name : names) {
                for (bool binary : {false, true}) {
                    const std::string written = engine::GnuLine(kHex, name, binary, style);
                    SCOPED_TRACE(Shown(written));
                    // The terminator is checked and then cut off with substr, since
                    // ReadChecksumLine takes a line without its end.
                    ASSERT_EQ(written.back(), end == LineEnd::Nul ? '\0' : '\n');
                    const ChecksumLine line = engine::ReadChecksumLine(
                        std::string_view(written).substr(0, written.size() - 1),
                        ListFormat::Checksums, end);
                    EXPECT_EQ(line.kind, Kind::Gnu);
                    EXPECT_EQ(line.name, name);
                    EXPECT_EQ(line.hex, kHex);
                    EXPECT_EQ(line.binary(), binary);
                }
                // Each tagged line is written once plain and once with HMAC-. Both should read
                // back the tag "SHA256", with hmac set only for the prefixed one.
                for (const std::string tag : {"SHA256", "HMAC-SHA256"}) {
                    const std::string written = engine::TaggedLine(tag, name, kHex, style);
                    SCOPED_TRACE(Shown(written));
                    const ChecksumLine line = engine::ReadChecksumLine(
                        std::string_view(written).substr(0, written.size() - 1),
                        ListFormat::Checksums, end);
                    EXPECT_EQ(line.kind, Kind::Tagged);
                    EXPECT_EQ(line.tag, "SHA256");
                    EXPECT_EQ(line.hmac, tag != "SHA256");
                    EXPECT_EQ(line.name, name);
                    EXPECT_EQ(line.hex, kHex);
                }
            }
        }
    }
}

// Collects every line ChecksumListLines yields and checks that number() is the 1-based count of
// lines given so far.
std::vector<std::string> LinesOf(std::string_view content, LineEnd end) {
    std::vector<std::string> lines;
    engine::ChecksumListLines list(content, end);
    std::string_view line;
    while (list.Next(&line)) {
        lines.emplace_back(line);
        EXPECT_EQ(list.number(), lines.size());
    }
    return lines;
}

// Lines are cut only at the chosen end byte, so a CR before LF stays in the line. An empty line
// between two is yielded, and so is a final line without an end, but nothing follows a final end.
// A UTF-8 byte-order mark is skipped only as the first bytes of the list, and a list that is only
// the mark has no lines.
TEST(ChecksumListLines, SplitsLinesAndSkipsAByteOrderMark) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(LinesOf("", LineEnd::Newline), Lines{});
    EXPECT_EQ(LinesOf("a\nb", LineEnd::Newline), (Lines{"a", "b"}));
    EXPECT_EQ(LinesOf("a\r\n\nb\n", LineEnd::Newline), (Lines{"a\r", "", "b"}));
    EXPECT_EQ(LinesOf("\xEF\xBB\xBF"
                      "a\n\xEF\xBB\xBF"
                      "b\n",
                      LineEnd::Newline),
              (Lines{"a",
                     "\xEF\xBB\xBF"
                     "b"}));  // only at the start of the list
    EXPECT_EQ(LinesOf("\xEF\xBB\xBF", LineEnd::Newline), Lines{});
    EXPECT_EQ(LinesOf(std::string("a\nb\0c\0", 6), LineEnd::Nul), (Lines{"a\nb", "c"}));

    // A list saved by Notepad: its first line reads like the others.
    const std::string bomList = "\xEF\xBB\xBF" + kHex + "  a\r\n" + kHex + "  b\r\n";
    // The mark is gone before the first line reaches ReadChecksumLine, and there each line's
    // trailing CR is dropped, so both names read plainly.
    std::vector<std::string> names;
    for (const std::string& line : LinesOf(bomList, LineEnd::Newline)) {
        names.push_back(engine::ReadChecksumLine(line).name);
    }
    EXPECT_EQ(names, (Lines{"a", "b"}));
}

}  // namespace
