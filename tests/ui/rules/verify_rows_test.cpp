// The verification window's rows as text: what each verdict and bad line
// says, the summary line, sorting by a column and the lines copied and saved.
#include "ui/rules/verify_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using ui::RowKind;
using ui::VerifyRow;

// The ListEntry fields are positional: with false fourth the algorithm column is the plain name,
// and the entry below with true gets "HMAC-" before it. Of the four verdicts only Unreadable
// carries its reason into the text, after "unreadable: ".
TEST(VerifyRows, EachVerdictAndBadLineHasItsText) {
    const engine::ListEntry entry{4, "dir/a.iso", &digest::Sha256Algorithm, false, "00"};
    const struct {
        engine::EntryVerdict verdict;
        const char* reason;
        const char* result;
        RowKind kind;
    } cases[] = {
        {engine::EntryVerdict::Ok, "", "OK", RowKind::Ok},
        {engine::EntryVerdict::Failed, "", "FAILED", RowKind::Failed},
        {engine::EntryVerdict::Missing, "", "missing", RowKind::Missing},
        {engine::EntryVerdict::Unreadable, "Is a directory", "unreadable: Is a directory",
         RowKind::Unreadable},
    };
    for (const auto& c : cases) {
        // File and algorithm come from the entry alone, so they stay the same for every verdict;
        // only the result text and the kind follow the verdict.
        const VerifyRow row = ui::EntryRow(entry, engine::EntryResult{0, c.verdict, c.reason});
        EXPECT_EQ(row.file, "dir/a.iso");
        EXPECT_EQ(row.algorithm, "SHA-256");
        EXPECT_EQ(row.result, c.result);
        EXPECT_EQ(row.kind, c.kind);
    }
    const engine::ListEntry hmac{1, "k", &digest::Md5Algorithm, true, "00"};
    // A default EntryResult is enough here, as only the algorithm column is checked.
    EXPECT_EQ(ui::EntryRow(hmac, {}).algorithm, "HMAC-MD5");

    // An empty reason falls back to "improperly formatted", and a given one follows "line N: " as
    // it stands. A bad-line row has an empty file name.
    const VerifyRow plain = ui::BadLineRow(engine::BadLine{7, ""});
    EXPECT_EQ(plain.result, "line 7: improperly formatted");
    EXPECT_EQ(plain.kind, RowKind::BadLine);
    EXPECT_EQ(plain.file, "");
    EXPECT_EQ(ui::BadLineRow(engine::BadLine{12, "unknown digest length"}).result,
              "line 12: unknown digest length");

    // NotCheckedRow needs no result, so an entry can have a row before it is checked; its file and
    // algorithm texts match EntryRow's.
    const VerifyRow waiting = ui::NotCheckedRow(hmac);
    EXPECT_EQ(waiting.file, "k");
    EXPECT_EQ(waiting.algorithm, "HMAC-MD5");
    EXPECT_EQ(waiting.result, "not checked");
    EXPECT_EQ(waiting.kind, RowKind::NotChecked);
}

// Lines the list cannot take say why in the window's words: nothing of the
// console program's options.
TEST(VerifyRows, BadLinesSayWhyWithoutConsoleAdvice) {
    // Five lines, each refused for its own reason: an algorithm name not supported, an HMAC line
    // with no key, 16 hex digits whose length fits more than one algorithm, an HMAC over CRC32,
    // and text with no checksum.
    const std::string content = "SM3 (x) = " + std::string(64, 'a') + "\n" +
                                "HMAC-SHA256 (y) = " + std::string(64, 'b') + "\n" +
                                std::string(16, 'c') + "  z\n" + "HMAC-CRC32 (w) = 0badc0de\n" +
                                "no checksum here\n";
    const engine::ChecksumList list = engine::ReadChecksumList(content, "CHECKSUMS");
    const char* const expected[] = {
        "line 1: unsupported algorithm SM3",
        "line 2: an HMAC line, and no key was given",
        "line 3: the algorithm is not certain: it could be ",
        "line 4: ",
        "line 5: improperly formatted",
    };
    // Asserted first so that the loop's indexing stays inside badLines.
    ASSERT_EQ(list.badLines.size(), 5u);
    // The HMAC line is why the window asks for a key; a list without one does not.
    EXPECT_TRUE(ui::HasHmacLines(list));
    // The first line is the 10 characters of "SM3 (x) = ", 64 digits and a newline, 75 in all, so
    // this prefix holds the SM3 line alone and no HMAC line.
    EXPECT_FALSE(ui::HasHmacLines(engine::ReadChecksumList(content.substr(0, 75), "CHECKSUMS")));
    for (std::size_t i = 0; i < 5; ++i) {
        const std::string result = ui::BadLineRow(list.badLines[i]).result;
        // rfind from position 0 is a starts-with test, so the third and fourth messages need only
        // match their beginning.
        EXPECT_EQ(result.rfind(expected[i], 0), 0u) << result;
        // Searched over the whole text, so what follows the checked start is covered too.
        EXPECT_EQ(result.find("--"), std::string::npos) << result;
        EXPECT_EQ(result.find("-a"), std::string::npos) << result;
    }
}

// VerifyCounts is positional: OK, FAILED, missing, unreadable, bad lines, stopped, then not
// checked, which defaults when left out. OK is always written, even at 0; every other part only
// when above zero, in the order OK, FAILED, missing, unreadable, not checked, bad lines, with "bad
// line" for one. A stop puts "Stopped: " in front.
TEST(VerifyRows, SummaryLeavesOutEmptyPartsButOk) {
    const struct {
        ui::VerifyCounts counts;
        const char* line;
    } cases[] = {
        {{41, 1, 2, 1, 0, false}, "41 OK, 1 FAILED, 2 missing, 1 unreadable"},
        {{0, 0, 0, 0, 0, false}, "0 OK"},
        {{5, 0, 0, 0, 3, false}, "5 OK, 3 bad lines"},
        {{5, 2, 0, 0, 1, false}, "5 OK, 2 FAILED, 1 bad line"},
        {{3, 0, 0, 2, 0, true}, "Stopped: 3 OK, 2 unreadable"},
        {{0, 0, 0, 0, 0, false, 4}, "0 OK, 4 not checked"},
        {{3, 1, 0, 0, 2, true, 99996}, "Stopped: 3 OK, 1 FAILED, 99996 not checked, 2 bad lines"},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::SummaryLine(c.counts), c.line);
}

// CountOf returns a reference to the kind's field, so ++ and -- change the counts in place: three
// NotChecked less one leaves 2, and the two Failed show as "2 FAILED".
TEST(VerifyRows, EachKindCountsInItsOwnPart) {
    ui::VerifyCounts counts;
    for (RowKind kind : {RowKind::Ok, RowKind::Failed, RowKind::Failed, RowKind::Missing,
                         RowKind::Unreadable, RowKind::BadLine, RowKind::NotChecked,
                         RowKind::NotChecked, RowKind::NotChecked}) {
        ++ui::CountOf(counts, kind);
    }
    --ui::CountOf(counts, RowKind::NotChecked);
    EXPECT_EQ(ui::SummaryLine(counts),
              "1 OK, 2 FAILED, 1 missing, 1 unreadable, 2 not checked, 1 bad line");
}

// The file column in the rows' current order, so whole orders can be compared.
std::vector<std::string> Files(const std::vector<VerifyRow>& rows) {
    std::vector<std::string> files;
    for (const VerifyRow& row : rows) files.push_back(row.file);
    return files;
}

// The last field is the arrival order. By file, "A.txt" and "a.txt" tie and go by arrival, 1
// before 3; descending reverses everything, ties included. The algorithm sort then gives b, c, a
// for the MD5 rows although the vector held c, b, a, so ties follow the order field, not current
// places.
TEST(VerifyRows, SortingIgnoresLetterCaseKeepsArrivalOnTiesAndReverses) {
    std::vector<VerifyRow> rows = {
        {"b.txt", "MD5", "OK", RowKind::Ok, 0},
        {"A.txt", "SHA-1", "FAILED", RowKind::Failed, 1},
        {"c.txt", "MD5", "missing", RowKind::Missing, 2},
        {"a.txt", "MD5", "OK", RowKind::Ok, 3},
    };
    ui::SortRows(rows, ui::kFileColumn, false);
    EXPECT_EQ(Files(rows), (std::vector<std::string>{"A.txt", "a.txt", "b.txt", "c.txt"}));
    ui::SortRows(rows, ui::kFileColumn, true);
    EXPECT_EQ(Files(rows), (std::vector<std::string>{"c.txt", "b.txt", "a.txt", "A.txt"}));
    ui::SortRows(rows, ui::kAlgorithmColumn, false);
    EXPECT_EQ(Files(rows), (std::vector<std::string>{"b.txt", "c.txt", "a.txt", "A.txt"}));
    ui::SortRows(rows, ui::kResultColumn, false);
    EXPECT_EQ(Files(rows), (std::vector<std::string>{"A.txt", "c.txt", "b.txt", "a.txt"}));
}

// Rows of a run under way: names in mixed case with repeats, some not checked.
std::vector<VerifyRow> RandomRows(std::mt19937& random, std::size_t count) {
    // Six names, one empty and some differing only in case; with a number 0 to 49 appended they
    // make 300 names for 700 rows, so ties are common.
    const char* const names[] = {"a.txt", "B.txt", "b.txt", "c/d.iso", "C/e.iso", ""};
    const char* const algorithms[] = {"SHA-256", "MD5", "CRC-32"};
    std::vector<VerifyRow> rows(count);
    for (std::size_t i = 0; i < count; ++i) {
        rows[i].file = names[random() % 6] + std::to_string(random() % 50);
        rows[i].algorithm = algorithms[random() % 3];
        rows[i].result = "not checked";
        rows[i].kind = RowKind::NotChecked;
        // A distinct order per row makes the expected sort total even among ties.
        rows[i].order = i;
    }
    return rows;
}

// For each column and direction the merged order must equal a fresh full sort; rows and order
// carry over between batches, so each merge starts from the previous one's result.
TEST(VerifyRows, MergingTheChangedRowsGivesTheOrderOfAFullSort) {
    const char* const results[] = {"OK", "FAILED", "missing", "unreadable: Permission denied"};
    // A fixed seed gives the same rows and batches on every run.
    std::mt19937 random(26);
    for (int column : {ui::kUnsorted, int(ui::kFileColumn), int(ui::kAlgorithmColumn),
                       int(ui::kResultColumn)}) {
        for (bool descending : {false, true}) {
            const ui::RowSort sort{column, descending};
            std::vector<VerifyRow> rows = RandomRows(random, 700);
            // order holds row indices in shown order; the rows themselves never move.
            std::vector<std::size_t> order = ui::SortedOrder(rows, sort);
            // Batches of every size, a row changed twice in one, none at all.
            for (std::size_t batch : {0u, 1u, 3u, 40u, 300u, 700u}) {
                std::vector<std::size_t> changed;
                for (std::size_t i = 0; i < batch; ++i) {
                    const std::size_t row = random() % rows.size();
                    rows[row].result = results[random() % 4];
                    changed.push_back(row);
                }
                // Lists the first changed row a second time, so MergeChanged must take repeats in
                // changed.
                if (batch > 1) changed.push_back(changed.front());
                ui::MergeChanged(order, rows, changed, sort);
                ASSERT_EQ(order, ui::SortedOrder(rows, sort))
                    << "column " << column << (descending ? " descending" : "") << ", batch "
                    << batch;
            }
        }
    }
}

// By file, "A.txt" (1) and "a.txt" (2) tie and keep that order before "b.txt"; descending is the
// exact reverse, 0, 2, 1. By result "not checked" comes before "OK", and the two OK rows follow
// their order fields.
TEST(VerifyRows, SortedOrderKeepsTheRowsOrderOnTiesAndReversesIt) {
    const std::vector<VerifyRow> rows = {
        {"b.txt", "MD5", "OK", RowKind::Ok, 0},
        {"A.txt", "SHA-1", "not checked", RowKind::NotChecked, 1},
        {"a.txt", "MD5", "OK", RowKind::Ok, 2},
    };
    const struct {
        ui::RowSort sort;
        std::vector<std::size_t> order;
    } cases[] = {
        {{ui::kUnsorted, false}, {0, 1, 2}},
        {{ui::kFileColumn, false}, {1, 2, 0}},
        {{ui::kFileColumn, true}, {0, 2, 1}},
        {{ui::kResultColumn, false}, {1, 0, 2}},
        {{ui::kResultColumn, true}, {2, 0, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::SortedOrder(rows, c.sort), c.order)
            << c.sort.column << (c.sort.descending ? " descending" : "");
    }
}

TEST(VerifyRows, LinesAreTabSeparatedAndTheReportStartsWithPathAndSummary) {
    const std::vector<VerifyRow> rows = {
        {"\xd0\x96.txt", "SHA-256", "OK", RowKind::Ok, 0},
        {"", "", "line 2: improperly formatted", RowKind::BadLine, 1},
    };
    // Fields are joined by tabs and each row ends with CRLF, so a bad line's empty file and
    // algorithm leave two leading tabs. The report's first line joins path and summary the same
    // way; the name's non-ASCII bytes pass through unchanged.
    EXPECT_EQ(ui::RowLines({&rows[1]}), "\t\tline 2: improperly formatted\r\n");
    EXPECT_EQ(ui::ReportText("C:\\d\\SHA256SUMS", "1 OK, 1 bad line", rows),
              "C:\\d\\SHA256SUMS\t1 OK, 1 bad line\r\n"
              "\xd0\x96.txt\tSHA-256\tOK\r\n"
              "\t\tline 2: improperly formatted\r\n");
}

}  // namespace
