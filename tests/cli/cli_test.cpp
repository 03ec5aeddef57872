// The console program's units: its text forms, the reading of the command
// line and the digests over library rows. (Checksum lines and algorithm
// names are the engine's, tested in engine_tests.)
#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/format.h"
#include "cli/options.h"
#include "cli/ordered_work.h"
#include "cli/progress.h"
#include "engine/files/tree_walk.h"
#include "cli/wildcards.h"
#include "digest/core/hmac.h"
#include "engine/calculation/algorithm_names.h"
#include "engine/calculation/hasher.h"

namespace {

// The platform's name rule: names as given on Windows, escaped as coreutils
// escapes them elsewhere.
TEST(CliFormat, NamesFollowThePlatformsRule) {
#ifdef _WIN32
    // kNameRule is fixed at compile time from the platform.
    EXPECT_EQ(cli::kNameRule, engine::NameRule::Windows);
#else
    EXPECT_EQ(cli::kNameRule, engine::NameRule::Coreutils);
#endif
}

TEST(CliFormat, CheckReportsEscapeOnlyNamesWithNewlines) {
    EXPECT_EQ(cli::CheckReportName("a\\b"), "a\\b");
    EXPECT_EQ(cli::CheckReportName("a\rb"), "a\rb");
    // Only a name with a newline is escaped: the line gets a leading backslash, backslashes are
    // doubled and the newline becomes \n. A carriage return alone stays raw.
    EXPECT_EQ(cli::CheckReportName("a\\b\nc"), "\\a\\\\b\\nc");
}

TEST(CliFormat, MessagesQuoteNamesAsAShellNeedsThem) {
    // Plain names, including a # in the middle, stay bare. Spaces and double quotes get single
    // quotes. A lone single quote gets double quotes. With a $ as well, the quote is written as
    // '\'' inside single quotes. A newline becomes a $'\n' segment, and a leading # is quoted.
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

TEST(CliHashers, TheProgramsRowsAreComputed) {
    // All thirteen names must resolve and have a computed row. MD5 of "abc" then checks a hasher
    // built from one of them end to end.
    for (const char* name : {"md5", "md4", "sha1", "sha256", "sha384", "sha512", "ripemd160",
                             "panama", "tiger", "md2", "adler32", "crc32", "ed2k"}) {
        ASSERT_NE(engine::FindByName(name), nullptr) << name;
        EXPECT_NE(engine::ComputedAlgorithm(engine::FindByName(name)->row), nullptr) << name;
    }
    auto md5 = engine::MakeHasher(*engine::FindByName("md5"));
    engine::Feed(*md5, "abc", 3);
    EXPECT_EQ(engine::HexDigest(*md5), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(CliOptions, HexArgumentsFollowTheWindowsRules) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    // Spaces may separate byte pairs, and either case of hex digit is accepted.
    ASSERT_TRUE(cli::ParseHexArgument("61 62 6A 6b", &bytes, &error));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x61, 0x62, 0x6a, 0x6b}));
    // An empty argument is valid and gives no bytes.
    ASSERT_TRUE(cli::ParseHexArgument("", &bytes, &error));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(cli::ParseHexArgument("61 6", &bytes, &error));
    // The count is of digits only: "61 6" has 3, not counting the space.
    EXPECT_EQ(error, "odd number of hex digits (3)");
    EXPECT_FALSE(cli::ParseHexArgument("61 6g", &bytes, &error));
    // Positions start at 1 and count the spaces: in "61 6g", 'g' is the fifth character.
    EXPECT_EQ(error, "'g' at position 5 is not a hex digit");
    EXPECT_FALSE(cli::ParseHexArgument("61\t62", &bytes, &error));
    // A tab is not a separator, so it is reported as a bad digit.
    EXPECT_EQ(error, "'\t' at position 3 is not a hex digit");
}

cli::ParsedOptions Parse(std::vector<std::string> arguments) {
    return cli::ParseOptions(arguments);
}

TEST(CliOptions, ReadsTheCommandLine) {
    // -a takes a comma list matched without regard to case, and "--" ends the options, so "-y"
    // becomes a file.
    auto parsed = Parse({"-a", "md5,SHA1", "--tag", "-r", "x", "--", "-y"});
    ASSERT_EQ(parsed.error, "");
    const cli::Options& options = parsed.options;
    EXPECT_EQ(options.command, cli::Command::Digest);
    ASSERT_EQ(options.algorithms.size(), 2u);
    EXPECT_STREQ(options.algorithms[1]->commandName, "sha1");
    EXPECT_TRUE(options.tag);
    EXPECT_TRUE(options.recursive);
    EXPECT_EQ(options.files, (std::vector<std::string>{"x", "-y"}));

    // With no -a, sha256 is used.
    EXPECT_STREQ(Parse({}).options.algorithms.at(0)->commandName, "sha256");
    // The argument may be attached to -a or given after = on the long form.
    EXPECT_STREQ(Parse({"-amd5"}).options.algorithms.at(0)->commandName, "md5");
    EXPECT_STREQ(Parse({"--algorithm=md4"}).options.algorithms.at(0)->commandName, "md4");
    // The short names of b3sum and b2sum and the slashed SHA-512/t names, beside the others.
    const auto aliased = Parse({"-a", "b3,B2,sha512/224,sha512/256,sha3-256"}).options.algorithms;
    ASSERT_EQ(aliased.size(), 5u);
    EXPECT_EQ(aliased[0], &digest::Blake3Algorithm);
    EXPECT_EQ(aliased[1], &digest::Blake2bAlgorithm);
    EXPECT_EQ(aliased[2], &digest::Sha512t224Algorithm);
    EXPECT_EQ(aliased[3], &digest::Sha512t256Algorithm);
    EXPECT_EQ(aliased[4], &digest::Sha3_256Algorithm);
    EXPECT_EQ(Parse({"--hex", "6162"}).options.hex, (std::vector<std::uint8_t>{0x61, 0x62}));
    EXPECT_EQ(Parse({"--hmac-hex=00ff", "-a", "md5"}).options.hmacKey,
              (std::vector<std::uint8_t>{0x00, 0xff}));
    // An empty --string is still a given string: the optional is engaged and holds "".
    EXPECT_EQ(Parse({"--string", "", "-a", "md5"}).options.string, std::string());
    // A lone "-" is a file name, not an option.
    EXPECT_EQ(Parse({"-"}).options.files, (std::vector<std::string>{"-"}));

    auto check = Parse({"-c", "--ignore", "--quiet", "--status", "--strict", "-w", "x.md5"});
    ASSERT_EQ(check.error, "");
    EXPECT_EQ(check.options.command, cli::Command::Check);
    // In check mode the algorithms stay empty and come from the list itself.
    EXPECT_TRUE(check.options.algorithms.empty());  // from the list's name or lines
    EXPECT_TRUE(check.options.ignoreMissing && check.options.quiet && check.options.status &&
                check.options.strict && check.options.warn);
    // With both --list and --help, the command is Help.
    EXPECT_EQ(Parse({"--list", "--help"}).options.command, cli::Command::Help);
}

TEST(CliOptions, UsageErrorsSayWhatIsWrong) {
    // The messages follow getopt wording. "--h" and "--t" are ambiguous because several long
    // options begin with them, such as --help and --hex, or --tag and --text. A trailing comma
    // yields an empty algorithm name. HMAC is refused for crc32 and ed2k.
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
        {{"--string", "a", "--hex", "61"}, "give only one --string or --hex"},
        {{"--hmac", "k", "--hmac-hex", "61"}, "give only one --hmac or --hmac-hex"},
        {{"--string", "a", "file"}, "--string and --hex take no files"},
        {{"--text=a", "file"}, "option '--text' doesn't allow an argument"},
        {{"--string"}, "option '--string' requires an argument"},
        {{"--t", "file"}, "ambiguous option '--t'"},
        {{"-c", "-b", "x"},
         "the --binary and --text options are meaningless when verifying checksums"},
        {{"-c", "--text", "x"},
         "the --binary and --text options are meaningless when verifying checksums"},
        {{"--tag", "-t", "x"}, "--tag does not support --text mode"},
        {{"-c", "--string", "a"},
         "the --string/--hex option is meaningless when verifying checksums"},
        {{"--quiet", "x"}, "the --quiet option is meaningful only when verifying checksums"},
        {{"-c", "--tag", "x"}, "the --tag option is meaningless when verifying checksums"},
        {{"--hmac", "k", "-a", "md5,crc32"}, "HMAC is not defined for crc32"},
        {{"--hmac", "k", "-a", "ed2k"}, "HMAC is not defined for ed2k"},
    };
    for (const auto& [arguments, error] : cases) {
        // Each case is labelled by its first argument, so a failure shows which one.
        EXPECT_EQ(Parse(arguments).error, error) << arguments[0];
    }
}

TEST(CliOptions, AllIsEveryComputedRowInListOrder) {
    const auto parsed = Parse({"-a", "all"});
    ASSERT_EQ(parsed.error, "");
    std::vector<std::string> expected;
    // "all" must expand to ListedAlgorithms exactly, in the same order.
    for (const digest::AlgorithmDescription* algorithm : engine::ListedAlgorithms) {
        expected.push_back(algorithm->commandName);
    }
    std::vector<std::string> names;
    for (const digest::AlgorithmDescription* algorithm : parsed.options.algorithms)
        names.push_back(algorithm->commandName);
    EXPECT_EQ(names, expected);
    // At least the thirteen computed names checked in TheProgramsRowsAreComputed.
    EXPECT_GE(names.size(), 13u);
}

// The modes of coreutils: -b and -t (the last one wins), -z, and the string
// to digest under its own name, so that "--text FILE" reads FILE as sha256sum does.
TEST(CliOptions, BinaryTextZeroAndString) {
    struct Case {
        std::vector<std::string> arguments;
        // Unset when neither -b nor -t is given, so the caller can tell "not asked" apart from
        // text mode.
        std::optional<bool> binary;
        bool zero;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {{"f"}, std::nullopt, false, {"f"}},          {{"-b", "f"}, true, false, {"f"}},
        {{"--binary", "f"}, true, false, {"f"}},      {{"-t", "f"}, false, false, {"f"}},
        {{"--text", "f"}, false, false, {"f"}},       {{"-b", "-t", "f"}, false, false, {"f"}},
        {{"-tb", "f"}, true, false, {"f"}},           {{"-bz", "f"}, true, true, {"f"}},
        {{"--zero", "f"}, std::nullopt, true, {"f"}}, {{"--tag", "-b", "f"}, true, false, {"f"}},
    };
    for (const Case& c : cases) {
        const auto parsed = Parse(c.arguments);
        ASSERT_EQ(parsed.error, "") << c.arguments[0];
        EXPECT_EQ(parsed.options.binary, c.binary) << c.arguments[0];
        EXPECT_EQ(parsed.options.zero, c.zero) << c.arguments[0];
        EXPECT_EQ(parsed.options.files, c.files) << c.arguments[0];
        EXPECT_FALSE(parsed.options.string) << c.arguments[0];
    }
    const auto string = Parse({"--string", "abc"});
    ASSERT_EQ(string.error, "");
    EXPECT_EQ(string.options.string, std::string("abc"));
    EXPECT_TRUE(string.options.files.empty());
    EXPECT_EQ(Parse({"--string=a b"}).options.string, std::string("a b"));
    // "--strin" is a unique prefix of --string. "--stri" also matches --strict, so it is
    // ambiguous.
    EXPECT_EQ(Parse({"--strin", "x"}).options.string, std::string("x"));
    EXPECT_EQ(Parse({"--stri", "x"}).error, "ambiguous option '--stri'");

    const auto check = Parse({"-c", "-z", "list"});
    ASSERT_EQ(check.error, "");
    // -z is also accepted in check mode.
    EXPECT_TRUE(check.options.zero);
}

TEST(CliProgress, LineShowsPercentSpeedAndTimeLeft) {
    // 250000000 of 1000000000 bytes is 25%. Over 2 seconds that is 125.0 decimal MB/s, and the
    // remaining 750000000 bytes take 6 seconds at that rate, shown as 0:06.
    EXPECT_EQ(cli::Progress::Line("big.iso", 250000000, 1000000000, 2.0),
              "big.iso   25%  125.0 MB/s  0:06 left");
    // With the size -1 (unknown), the line shows only the amount and the speed: 300 MB in 3 s is
    // 100.0 MB/s.
    EXPECT_EQ(cli::Progress::Line("-", 300000000, -1, 3.0), "-  300 MB  100.0 MB/s");
    const std::string longName(100, 'x');
    // The long name is cut from the front behind "...", and its newline does not survive.
    const std::string line = cli::Progress::Line("a\n" + longName, 1, 2, 1.0);
    EXPECT_EQ(line.substr(0, 4), "...x");
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

// Fitted lines stay short of the terminal's last column: the name gives way
// first (keeping its end), then the figures from the last.
TEST(CliProgress, LineFitsTheTerminal) {
    struct Case {
        std::string_view name;
        std::int64_t size;
        std::size_t columns;
        std::string expected;
    };
    // The full big.iso line is 36 columns, so it fits 37 but not 36, where the time left goes. The
    // long name at 50 columns makes a 49-column line. At 45 and 42 the name is cut to keep its
    // end. At 41 the time left goes and the whole name returns. At 12 only the percentage is left,
    // and at 3 even that is clipped. For a pipe at 20 columns, the speed is dropped.
    const Case cases[] = {
        {"big.iso", 1000000000, 80, "big.iso   25%  125.0 MB/s  0:06 left"},
        {"big.iso", 1000000000, 37, "big.iso   25%  125.0 MB/s  0:06 left"},
        {"big.iso", 1000000000, 36, "big.iso   25%  125.0 MB/s"},
        {"a-long-file-name.iso", 1000000000, 50,
         "a-long-file-name.iso   25%  125.0 MB/s  0:06 left"},
        {"a-long-file-name.iso", 1000000000, 45, "...ile-name.iso   25%  125.0 MB/s  0:06 left"},
        {"a-long-file-name.iso", 1000000000, 42, "...-name.iso   25%  125.0 MB/s  0:06 left"},
        {"a-long-file-name.iso", 1000000000, 41, "a-long-file-name.iso   25%  125.0 MB/s"},
        {"a-long-file-name.iso", 1000000000, 31, "...-name.iso   25%  125.0 MB/s"},
        {"a-long-file-name.iso", 1000000000, 30, "a-long-file-name.iso   25%"},
        {"a-long-file-name.iso", 1000000000, 20, "...e-name.iso   25%"},
        {"a-long-file-name.iso", 1000000000, 12, " 25%"},
        {"a-long-file-name.iso", 1000000000, 3, " 2"},
        {"pipe", -1, 20, "pipe  250 MB"},
    };
    for (const Case& c : cases) {
        const std::string line = cli::Progress::Line(c.name, 250000000, c.size, 2.0, c.columns);
        EXPECT_EQ(line, c.expected) << c.columns << " columns";
        // Strictly fewer columns than the terminal, so the last column is never written.
        EXPECT_LT(cli::TextColumns(line), c.columns) << line;
    }
}

// Columns, not bytes: Cyrillic takes one column a letter, CJK two, a
// combining accent none; a cut never splits a character.
TEST(CliProgress, CountsColumnsOfUtf8Names) {
    EXPECT_EQ(cli::TextColumns("abc"), 3u);
    EXPECT_EQ(cli::TextColumns("папка"), 5u);
    EXPECT_EQ(cli::TextColumns("日本語"), 6u);
    EXPECT_EQ(cli::TextColumns("e\xcc\x81"), 1u);
    // Each invalid byte counts as one column.
    EXPECT_EQ(cli::TextColumns("\xff\x80"), 2u);  // shown as two '?'

    const std::string name = "документ-日本語-ファイル.txt";
    for (std::size_t columns = 20; columns <= 60; ++columns) {
        const std::string line = cli::Progress::Line(name, 1, 2, 1.0, columns);
        EXPECT_LT(cli::TextColumns(line), columns) << line;
        // Once the name is cut, at most 2 columns may go unused, because a wide character that
        // does not fit leaves a gap.
        if (columns < 56) {  // cut: a wide character may leave one column
            EXPECT_GE(cli::TextColumns(line), columns - 2) << line;
        }
        EXPECT_EQ(line.find("\xef\xbf\xbd"), std::string::npos);
        // The column count splits cleanly at the first double space, so the name part ends on a
        // whole character.
        EXPECT_EQ(cli::TextColumns(line), cli::TextColumns(line.substr(0, line.find("  "))) +
                                              cli::TextColumns(line.substr(line.find("  "))));
    }
    // 1 byte of 2 is 50%, and 1 byte per second shows as 0.0 MB/s.
    EXPECT_EQ(cli::Progress::Line(name, 1, 2, 1.0, 31), "...ァイル.txt   50%  0.0 MB/s");
}

TEST(CliTreeWalk, KeepsTheSeparatorTheFolderWasTypedWith) {
    struct Case {
        std::string_view folder;
        engine::PathSystem system;
        std::string expected;
    };
    constexpr engine::PathSystem Windows = engine::PathSystem::Windows;
    constexpr engine::PathSystem Posix = engine::PathSystem::Posix;
    const Case cases[] = {
        {"sub\\dir", Windows, "sub\\dir\\a.txt"},
        {"sub/dir", Windows, "sub/dir/a.txt"},
        {"sub/dir\\", Windows, "sub/dir\\a.txt"},
        {"a/b\\c", Windows, "a/b\\c\\a.txt"},
        {"папка", Windows, "папка\\a.txt"},
        {"C:", Windows, "C:a.txt"},
        {"C:\\", Windows, "C:\\a.txt"},
        {"папка", Posix, "папка/a.txt"},
        {"sub\\dir", Posix, "sub\\dir/a.txt"},
        {"C:", Posix, "C:/a.txt"},
        {"dir/", Posix, "dir/a.txt"},
    };
    // On Windows either slash separates, and in these cases the one typed last in the folder is
    // reused. A folder that already ends in a separator gets none added, and "C:" stays
    // drive-relative. On POSIX only '/' separates, so a backslash is part of the name.
    for (const Case& c : cases) {
        const char separator = engine::SeparatorFor(c.folder, c.system);
        EXPECT_EQ(engine::JoinPath(c.folder, "a.txt", separator, c.system), c.expected)
            << c.folder << (c.system == Windows ? " on Windows" : " on POSIX");
    }
}

TEST(CliWildcards, MatchAsWindowsDoes) {
    struct Case {
        std::string_view pattern;
        std::string_view name;
        bool matches;
    };
    const Case cases[] = {
        {"*.TXT", "A.TXT", true},
        {"*.TXT", "A.TXT.BAK", false},
        {"*.TXT", ".TXT", true},
        {"?.TXT", "Ж.TXT", true},  // one character of two bytes
        {"??.TXT", "Ж.TXT", false},
        {"?.TXT", ".TXT", false},
        {"A*B*C", "AXXBXXBC", true},
        {"A*B*C", "AXXBXXBCD", false},
        {"*", "", true},
        {"*.*", "README", true},  // dir *.* lists every file
        {"R*.*", "README", true},
        {"R*.*", "NOTES", false},
        {"*.*", "A.B", true},
        {"Ж*Я", "ЖЁЯ", true},
        {"*Ё*", "ЖЯ", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cli::MatchesWildcards(c.pattern, c.name), c.matches)
            << c.pattern << " and " << c.name;
    }
    EXPECT_TRUE(cli::HasWildcards("a?"));
    EXPECT_FALSE(cli::HasWildcards("a.txt"));
    EXPECT_EQ(cli::WindowsNameStart("sub\\dir/*.txt"), 8u);
    EXPECT_EQ(cli::WindowsNameStart("C:*.txt"), 2u);
    EXPECT_EQ(cli::WindowsNameStart("*.txt"), 0u);
}

TEST(CliOrderedWork, ReportsInTheOrderAdded) {
    // The first job finishes last: it waits for the second to have run, so
    // with two workers the reports would come out of order if taken as done.
    for (unsigned workers : {0u, 1u, 2u}) {
        std::vector<std::string> reports;
        std::promise<void> secondRan;
        std::shared_future<void> secondDone = secondRan.get_future().share();
        {
            cli::OrderedWork work(workers);
            auto report = [&reports](std::string what) {
                return [&reports, what] { reports.push_back(what); };
            };
            work.Add(
                [secondDone, workers] {
                    // With two workers, the first job cannot finish until the second has run.
                    // Completion order is therefore second then first, while the reports must
                    // still follow Add order.
                    if (workers == 2) secondDone.wait();
                },
                report("first"));
            work.Add([&secondRan] { secondRan.set_value(); }, report("second"));
            // A null job only reports, still in its place in the order.
            work.Add(nullptr, report("a message"));  // no work: still in its place
            for (int i = 0; i < 50; ++i) work.Add([] {}, report(std::to_string(i)));
            work.Drain();
            // 3 named reports plus 50 numbered ones; Drain has run all of them before the scope
            // closes.
            EXPECT_EQ(reports.size(), 53u) << workers;
        }
        ASSERT_GE(reports.size(), 3u);
        EXPECT_EQ(reports[0], "first") << workers;
        EXPECT_EQ(reports[1], "second") << workers;
        EXPECT_EQ(reports[2], "a message") << workers;
        // Bounded by the size, so a short list fails the checks instead of reading out of range.
        for (int i = 0; i < 50 && 3u + i < reports.size(); ++i) {
            EXPECT_EQ(reports[3 + i], std::to_string(i)) << workers;
        }
    }
}

TEST(CliOrderedWork, AFailedJobThrowsWhereItIsReported) {
    cli::OrderedWork work(2);
    bool reported = false;
    EXPECT_THROW(
        {
            work.Add([] { throw std::runtime_error("read failed"); },
                     [&reported] { reported = true; });
            work.Drain();
        },
        std::runtime_error);
    // The exception surfaces from Drain, and the failed job's own report never runs.
    EXPECT_FALSE(reported);
}

}  // namespace
