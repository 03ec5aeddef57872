// The verification window's rows as text: what each verdict and bad line
// says, the summary line, sorting by a column and the lines copied and saved.
#include "ui/rules/verify_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui::RowKind;
using ui::VerifyRow;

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
        const VerifyRow row = ui::EntryRow(entry, engine::EntryResult{0, c.verdict, c.reason});
        EXPECT_EQ(row.file, "dir/a.iso");
        EXPECT_EQ(row.algorithm, "SHA-256");
        EXPECT_EQ(row.result, c.result);
        EXPECT_EQ(row.kind, c.kind);
    }
    const engine::ListEntry hmac{1, "k", &digest::Md5Algorithm, true, "00"};
    EXPECT_EQ(ui::EntryRow(hmac, {}).algorithm, "HMAC-MD5");

    const VerifyRow plain = ui::BadLineRow(engine::BadLine{7, ""});
    EXPECT_EQ(plain.result, "line 7: improperly formatted");
    EXPECT_EQ(plain.kind, RowKind::BadLine);
    EXPECT_EQ(plain.file, "");
    EXPECT_EQ(ui::BadLineRow(engine::BadLine{12, "unknown digest length"}).result,
              "line 12: unknown digest length");
}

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
    };
    for (const auto& c : cases) EXPECT_EQ(ui::SummaryLine(c.counts), c.line);
}

std::vector<std::string> Files(const std::vector<VerifyRow>& rows) {
    std::vector<std::string> files;
    for (const VerifyRow& row : rows) files.push_back(row.file);
    return files;
}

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

TEST(VerifyRows, LinesAreTabSeparatedAndTheReportStartsWithPathAndSummary) {
    const std::vector<VerifyRow> rows = {
        {"\xd0\x96.txt", "SHA-256", "OK", RowKind::Ok, 0},
        {"", "", "line 2: improperly formatted", RowKind::BadLine, 1},
    };
    EXPECT_EQ(ui::RowLines({&rows[1]}), "\t\tline 2: improperly formatted\r\n");
    EXPECT_EQ(ui::ReportText("C:\\d\\SHA256SUMS", "1 OK, 1 bad line", rows),
              "C:\\d\\SHA256SUMS\t1 OK, 1 bad line\r\n"
              "\xd0\x96.txt\tSHA-256\tOK\r\n"
              "\t\tline 2: improperly formatted\r\n");
}

}  // namespace
