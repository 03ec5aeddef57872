// The console program's units: its text forms, the reading of checksum lines
// and of the command line, the name table and the digests over library rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/algorithms.h"
#include "cli/checksum_line.h"
#include "cli/format.h"
#include "cli/options.h"
#include "cli/progress.h"
#include "digest/hmac.h"
#include "engine/hasher.h"

namespace {

using cli::ChecksumLine;
using Kind = ChecksumLine::Kind;

// A 64-digit lowercase hex string used as the digest in every formatting and parsing case below;
// the tests only compare it as text and never compute it.
const std::string kHex = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// The plain line is hex, two spaces, name, newline. The tagged line is TAG (name) = hex. A name
// holding a backslash, newline or carriage return makes both forms start with a backslash and
// writes those characters as \\, \n and \r. A space, a lone "-" or a leading "*" is written
// unchanged.
TEST(CliFormat, DigestAndTaggedLinesEscapeAsCoreutils) {
    struct Case {
        std::string name, line, tagged;
    };
    const Case cases[] = {
        {"a b", kHex + "  a b\n", "SHA256 (a b) = " + kHex + "\n"},
        {"-", kHex + "  -\n", "SHA256 (-) = " + kHex + "\n"},
        {"x\\y", "\\" + kHex + "  x\\\\y\n", "\\SHA256 (x\\\\y) = " + kHex + "\n"},
        {"x\ny", "\\" + kHex + "  x\\ny\n", "\\SHA256 (x\\ny) = " + kHex + "\n"},
        {"x\ry", "\\" + kHex + "  x\\ry\n", "\\SHA256 (x\\ry) = " + kHex + "\n"},
        {"*x", kHex + "  *x\n", "SHA256 (*x) = " + kHex + "\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cli::DigestLine(kHex, c.name), c.line) << c.name;
        EXPECT_EQ(cli::TaggedLine("SHA256", c.name, kHex), c.tagged) << c.name;
    }
}

// Report names are escaped only when they hold a newline. Then the whole name takes the backslash
// form, so "a\b\nc" also doubles its backslash. A backslash or carriage return on its own is left
// as is.
TEST(CliFormat, CheckReportsEscapeOnlyNamesWithNewlines) {
    EXPECT_EQ(cli::CheckReportName("a\\b"), "a\\b");
    EXPECT_EQ(cli::CheckReportName("a\rb"), "a\rb");
    EXPECT_EQ(cli::CheckReportName("a\\b\nc"), "\\a\\\\b\\nc");
}

// Names of letters, digits, '-', '_', '.' and a '#' that is not first stay bare. Other names go in
// single quotes. A name with a single quote but no '$' uses double quotes. With both, each quote
// becomes '\'' inside single quotes. A newline is spliced in as $'\n' between quoted parts. A
// leading '#' is quoted because a shell would read it as a comment.
TEST(CliFormat, MessagesQuoteNamesAsAShellNeedsThem) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain-name_1.txt", "plain-name_1.txt"},
        {"x#y", "x#y"},
        {"sp ace", "'sp ace'"},
        {"q\"d", "'q\"d'"},
        {"it's", "\"it's\""},
        {"x$'y", "'x$'\\''y'"},
        {"n\nl", "'n'$'\\n''l'"},
        {"standard input", "'standard input'"},
        {"#x", "'#x'"},
    };
    for (const auto& [name, quoted] : cases) EXPECT_EQ(cli::Quoted(name), quoted) << name;
}

// The separator after the hex is one space or tab, then an optional space or '*'. Three spaces
// therefore leave " a" as the name. Leading blanks and a trailing \r are dropped, and uppercase
// hex is read. Escapes apply only after a leading backslash. A tagged name runs to the last ") =",
// so "a)b" survives. Blank-only lines, an odd digit count, an empty name or a trailing space make
// the line Malformed. Empty and '#' lines are Ignored.
TEST(CliChecksumLine, ReadsGnuAndTaggedForms) {
    struct Case {
        std::string text;
        Kind kind;
        std::string tag, name;
    };
    const std::string upper = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
    const Case cases[] = {
        {kHex + "  a", Kind::Plain, "", "a"},
        {kHex + " *a", Kind::Plain, "", "a"},
        {kHex + " a", Kind::Plain, "", "a"},
        {kHex + "\ta", Kind::Plain, "", "a"},
        {kHex + "   a", Kind::Plain, "", " a"},
        {kHex + "  a\r", Kind::Plain, "", "a"},
        {"  " + kHex + "  a", Kind::Plain, "", "a"},
        {upper + "  a", Kind::Plain, "", "a"},
        {"\\" + kHex + "  x\\\\y\\nz\\r", Kind::Plain, "", "x\\y\nz\r"},
        {kHex + "  x\\ny", Kind::Plain, "", "x\\ny"},  // not escaped: taken as written
        {"SHA256 (a) = " + kHex, Kind::Tagged, "SHA256", "a"},
        {"SHA256(a)= " + kHex, Kind::Tagged, "SHA256", "a"},
        {"SHA256 (a)  =  " + kHex, Kind::Tagged, "SHA256", "a"},
        {"SHA256 (a)b) = " + kHex, Kind::Tagged, "SHA256", "a)b"},
        {"HAVAL256-5 ( a) = " + kHex + "\r", Kind::Tagged, "HAVAL256-5", " a"},
        {"\\SHA256 (a\\nb) = " + kHex, Kind::Tagged, "SHA256", "a\nb"},
        {"", Kind::Ignored, "", ""},
        {"# comment", Kind::Ignored, "", ""},
        {"  ", Kind::Malformed, "", ""},
        {"junk", Kind::Malformed, "", ""},
        {kHex + "0  a", Kind::Malformed, "", ""},           // odd number of digits
        {kHex, Kind::Malformed, "", ""},                    // no name
        {"\\" + kHex + "  a\\x", Kind::Malformed, "", ""},  // unknown escape
        {"\\" + kHex + "  a\\", Kind::Malformed, "", ""},
        {"SHA256  (a) = " + kHex, Kind::Malformed, "", ""},
        {"SHA256 (a) = " + kHex + " ", Kind::Malformed, "", ""},
        {"SHA256 (a) = ", Kind::Malformed, "", ""},
        {"SHA256 () = " + kHex, Kind::Malformed, "", ""},
        {"SHA256 (a) " + kHex, Kind::Malformed, "", ""},
    };
    for (const Case& c : cases) {
        const ChecksumLine line = cli::ParseChecksumLine(c.text);
        EXPECT_EQ(line.kind, c.kind) << c.text;
        // Ignored and Malformed results carry no tag, name or hex worth checking, so only Plain
        // and Tagged lines go on to the field comparisons.
        if (line.kind != Kind::Plain && line.kind != Kind::Tagged) continue;
        EXPECT_EQ(line.tag, c.tag) << c.text;
        EXPECT_EQ(line.name, c.name) << c.text;
        EXPECT_EQ(line.hex, kHex) << c.text;
    }
}

// The table holds 35 entries. Lookup by name or tag ignores case ("SHA256", "ripemd160"), and an
// unknown name yields nullptr rather than a near match.
TEST(CliAlgorithms, NamesTagsAndChecksumFileNames) {
    ASSERT_EQ(cli::AllAlgorithms().size(), 35u);
    EXPECT_EQ(cli::FindByName("SHA256")->row, digest::id::Sha256);
    EXPECT_EQ(cli::FindByName("crc16-ccitt")->row, 16u);
    EXPECT_EQ(cli::FindByTag("HAVAL256-5")->row, 34u);
    EXPECT_EQ(cli::FindByTag("ripemd160")->row, digest::id::Ripemd160);
    EXPECT_EQ(cli::FindByName("sha3"), nullptr);

    // The algorithm comes from the file's extension or name in any case. A "sum" or "SUMS" suffix
    // is dropped, "md5sum.txt" is recognised by its stem, and a Windows path with backslashes
    // works. A name with no match gives nullptr, compared here as "".
    const std::pair<std::string, std::string> files[] = {
        {"x.sha256", "sha256"}, {"dir/x.MD5", "md5"},   {"SHA256SUMS", "sha256"},
        {"x.sha1sum", "sha1"},  {"md5sum.txt", "md5"},  {"release.crc32", "crc32"},
        {"x.txt", ""},          {"archive.tar.gz", ""}, {"C:\\x\\y.sha512", "sha512"},
    };
    for (const auto& [file, name] : files) {
        const cli::Algorithm* algorithm = cli::FromChecksumFileName(file);
        EXPECT_EQ(algorithm == nullptr ? "" : algorithm->name, name) << file;
    }
}

// Every row the digest library computes must have a console name and count as computed. Otherwise
// "-a all" and the name lookups would miss it.
TEST(CliAlgorithms, EveryComputedRowHasAName) {
    for (const digest::AlgorithmDescription* algorithm : digest::ComputedAlgorithms) {
        bool named = false;
        for (const cli::Algorithm& each : cli::AllAlgorithms())
            named = named || each.row == algorithm->row;
        EXPECT_TRUE(named) << algorithm->name;
        EXPECT_TRUE(cli::IsComputed(algorithm->row)) << algorithm->name;
    }
}

// What a row offers follows the engine's hashers: HMAC wherever the generic
// HMAC takes the row.
TEST(CliAlgorithms, HmacWhereTheGenericHmacTakesTheRow) {
    // Rows the program cannot compute must never offer HMAC. Computed rows offer it exactly when
    // the generic HMAC reports a nonzero context size, and report the library table's digest size.
    for (const cli::Algorithm& algorithm : cli::AllAlgorithms()) {
        if (!cli::IsComputed(algorithm.row)) {
            EXPECT_FALSE(cli::OffersHmac(algorithm.row)) << algorithm.name;
            continue;
        }
        EXPECT_EQ(cli::OffersHmac(algorithm.row), digest::HmacContextSize(algorithm.row) != 0)
            << algorithm.name;
        EXPECT_EQ(cli::DigestSize(algorithm.row), digest::AlgorithmTable[algorithm.row].digestSize)
            << algorithm.name;
    }
}

TEST(CliHashers, TheProgramsRowsAreComputed) {
    for (const char* name : {"md5", "md4", "sha1", "sha256", "sha384", "sha512", "ripemd160",
                             "panama", "tiger", "md2", "adler32", "crc32", "ed2k"}) {
        EXPECT_TRUE(cli::IsComputed(cli::FindByName(name)->row)) << name;
    }
    auto md5 = engine::MakeHasher(*engine::ComputedAlgorithm(cli::FindByName("md5")->row));
    engine::Feed(*md5, "abc", 3);
    EXPECT_EQ(engine::HexDigest(*md5), "900150983cd24fb0d6963f7d28e17f72");
}

// Spaces between digits are skipped and both letter cases are read; an empty string gives no
// bytes. The digit count ignores spaces: "61 6" has 3. Positions are 1-based and count the spaces,
// so 'g' in "61 6g" is at 5. A tab is not a separator but a bad digit at 3.
TEST(CliOptions, HexArgumentsFollowTheWindowsRules) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(cli::ParseHexArgument("61 62 6A 6b", &bytes, &error));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x61, 0x62, 0x6a, 0x6b}));
    ASSERT_TRUE(cli::ParseHexArgument("", &bytes, &error));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(cli::ParseHexArgument("61 6", &bytes, &error));
    EXPECT_EQ(error, "odd number of hex digits (3)");
    EXPECT_FALSE(cli::ParseHexArgument("61 6g", &bytes, &error));
    EXPECT_EQ(error, "'g' at position 5 is not a hex digit");
    EXPECT_FALSE(cli::ParseHexArgument("61\t62", &bytes, &error));
    EXPECT_EQ(error, "'\t' at position 3 is not a hex digit");
}

// Takes the vector by value so that tests can pass braced lists of literals straight to
// ParseOptions.
cli::ParsedOptions Parse(std::vector<std::string> arguments) {
    return cli::ParseOptions(arguments);
}

TEST(CliOptions, ReadsTheCommandLine) {
    // "--" ends option reading, so "-y" after it is a file. The comma list keeps its given order
    // and stores the table's lowercase names.
    auto parsed = Parse({"-a", "md5,SHA1", "--tag", "-r", "x", "--", "-y"});
    ASSERT_EQ(parsed.error, "");
    const cli::Options& options = parsed.options;
    EXPECT_EQ(options.command, cli::Command::Digest);
    ASSERT_EQ(options.algorithms.size(), 2u);
    EXPECT_STREQ(options.algorithms[1]->name, "sha1");
    EXPECT_TRUE(options.tag);
    EXPECT_TRUE(options.recursive);
    EXPECT_EQ(options.files, (std::vector<std::string>{"x", "-y"}));

    // With no -a the only algorithm is sha256. -a also takes its value attached ("-amd5") or after
    // '=' on the long form.
    EXPECT_STREQ(Parse({}).options.algorithms.at(0)->name, "sha256");
    EXPECT_STREQ(Parse({"-amd5"}).options.algorithms.at(0)->name, "md5");
    EXPECT_STREQ(Parse({"--algorithm=md4"}).options.algorithms.at(0)->name, "md4");
    EXPECT_EQ(Parse({"--hex", "6162"}).options.hex, (std::vector<std::uint8_t>{0x61, 0x62}));
    EXPECT_EQ(Parse({"--hmac-hex=00ff", "-a", "md5"}).options.hmacKey,
              (std::vector<std::uint8_t>{0x00, 0xff}));
    EXPECT_EQ(Parse({"--text", "", "-a", "md5"}).options.text, std::string());
    EXPECT_EQ(Parse({"-"}).options.files, (std::vector<std::string>{"-"}));

    // In check mode no algorithm is preset, and all five check-only flags are accepted together.
    auto check = Parse({"-c", "--ignore", "--quiet", "--status", "--strict", "-w", "x.md5"});
    ASSERT_EQ(check.error, "");
    EXPECT_EQ(check.options.command, cli::Command::Check);
    EXPECT_TRUE(check.options.algorithms.empty());  // from the list's name or lines
    EXPECT_TRUE(check.options.ignoreMissing && check.options.quiet && check.options.status &&
                check.options.strict && check.options.warn);
    // With both --list and --help given, the command is Help.
    EXPECT_EQ(Parse({"--list", "--help"}).options.command, cli::Command::Help);
}

TEST(CliOptions, UsageErrorsSayWhatIsWrong) {
    // Messages follow the getopt wording. "--h" is ambiguous because several long options begin
    // with h (--hex, --hmac, --hmac-hex, --help). A trailing comma yields an empty, unknown name.
    // HMAC is refused per algorithm, even when only one name in the list lacks it.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--nosuch"}, "unrecognized option '--nosuch'"},
        {{"--h"}, "ambiguous option '--h'"},
        {{"-x"}, "invalid option -- 'x'"},
        {{"-a"}, "option '-a' requires an argument"},
        {{"--tag=1"}, "option '--tag' doesn't allow an argument"},
        {{"-a", "md5,nosuch"}, "unknown algorithm 'nosuch' (--list shows them)"},
        {{"-a", "md5,"}, "unknown algorithm '' (--list shows them)"},
        {{"--hex", "0"}, "--hex: odd number of hex digits (1)"},
        {{"--hmac-hex", "zz"}, "--hmac-hex: 'z' at position 1 is not a hex digit"},
        {{"--text", "a", "--hex", "61"}, "give only one --text or --hex"},
        {{"--hmac", "k", "--hmac-hex", "61"}, "give only one --hmac or --hmac-hex"},
        {{"--text", "a", "file"}, "--text and --hex take no files"},
        {{"--quiet", "x"}, "the --quiet option is meaningful only when verifying checksums"},
        {{"-c", "--tag", "x"}, "the --tag option is meaningless when verifying checksums"},
        {{"--hmac", "k", "-a", "md5,crc32"}, "HMAC is not defined for crc32"},
        {{"--hmac", "k", "-a", "ed2k"}, "HMAC is not defined for ed2k"},
    };
    for (const auto& [arguments, error] : cases) {
        EXPECT_EQ(Parse(arguments).error, error) << arguments[0];
    }
}

// "all" expands to each computed row in table order. It must therefore hold at least the thirteen
// names listed in CliHashers.
TEST(CliOptions, AllIsEveryComputedRowInListOrder) {
    const auto parsed = Parse({"-a", "all"});
    ASSERT_EQ(parsed.error, "");
    std::vector<std::string> expected;
    for (const cli::Algorithm& algorithm : cli::AllAlgorithms()) {
        if (cli::IsComputed(algorithm.row)) expected.push_back(algorithm.name);
    }
    std::vector<std::string> names;
    for (const cli::Algorithm* algorithm : parsed.options.algorithms)
        names.push_back(algorithm->name);
    EXPECT_EQ(names, expected);
    EXPECT_GE(names.size(), 13u);
}

// Speed uses decimal megabytes: 250000000 bytes in 2.0 s is 125.0 MB/s. The remaining 750000000
// bytes at that rate take 6 s, shown as "0:06". An unknown total (-1) shows bytes done and speed
// without percent or time left.
TEST(CliProgress, LineShowsPercentSpeedAndTimeLeft) {
    EXPECT_EQ(cli::Progress::Line("big.iso", 250000000, 1000000000, 2.0),
              "big.iso   25%  125.0 MB/s  0:06 left");
    EXPECT_EQ(cli::Progress::Line("-", 300000000, -1, 3.0), "-  300 MB  100.0 MB/s");
    const std::string longName(100, 'x');
    // A newline is removed from the name and a long name is cut from the front behind "...", so
    // the line stays a single row.
    const std::string line = cli::Progress::Line("a\n" + longName, 1, 2, 1.0);
    EXPECT_EQ(line.substr(0, 4), "...x");
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

}  // namespace
