// The verification window's rows as plain text: what each row says, the
// summary line, the order a column sorts them in, and the lines that are
// copied and saved. Plain text work, without Windows.
#ifndef QUANDREL_UI_VERIFY_ROWS_H
#define QUANDREL_UI_VERIFY_ROWS_H

#include <cstddef>
#include <string>
#include <vector>

#include "engine/checksum_files/checksum_list.h"
#include "engine/checksum_files/list_verification.h"

namespace ui {

enum class RowKind { Ok, Failed, Missing, Unreadable, BadLine, NotChecked };

struct VerifyRow {
    std::string file;       // the name as listed; empty for a bad line
    std::string algorithm;  // "SHA-256"; empty for a bad line
    // "OK", "FAILED", "missing", "unreadable: REASON", "line 3: ...", "not checked"
    std::string result;
    RowKind kind = RowKind::Ok;
    std::size_t order = 0;  // the row's place in the list, so sorting is stable and undone alike
};

enum VerifyColumn { kFileColumn = 0, kAlgorithmColumn = 1, kResultColumn = 2, kColumnCount = 3 };

// The row of a checked entry, of one not checked yet, and of a line the
// list could not read.
VerifyRow EntryRow(const engine::ListEntry& entry, const engine::EntryResult& result);
VerifyRow NotCheckedRow(const engine::ListEntry& entry);
VerifyRow BadLineRow(const engine::BadLine& line);

// Whether the list has HMAC lines it could not take without their key.
bool HasHmacLines(const engine::ChecksumList& list);

// The text of one column of a row.
const std::string& ColumnText(const VerifyRow& row, int column);

struct VerifyCounts {
    std::size_t ok = 0;
    std::size_t failed = 0;
    std::size_t missing = 0;
    std::size_t unreadable = 0;
    std::size_t badLines = 0;
    bool stopped = false;
    std::size_t notChecked = 0;
};

// The count a row of `kind` adds to.
std::size_t& CountOf(VerifyCounts& counts, RowKind kind);

// "41 OK, 1 FAILED, 2 missing, 1 unreadable, 7 not checked, 3 bad lines":
// the parts after OK only when not 0; "Stopped: " in front of a stopped run.
std::string SummaryLine(const VerifyCounts& counts);

// Sorts by the column's text (letter case aside), ties in the rows' `order`;
// descending reverses it.
void SortRows(std::vector<VerifyRow>& rows, int column, bool descending);

// The order rows are shown in: a column to sort by (kUnsorted: the rows'
// own order) and its direction.
constexpr int kUnsorted = -1;
struct RowSort {
    int column = kUnsorted;
    bool descending = false;
};

// The places of `rows` (indexes into it, each row's `order` its index) in the
// order `sort` shows them.
std::vector<std::size_t> SortedOrder(const std::vector<VerifyRow>& rows, RowSort sort);

// `order` was sorted by `sort`; the rows at the indexes `changed` have new
// texts since. Moves only those to their new places: the others keep their
// order, and the cost is a pass over `order` and a binary search per change.
void MergeChanged(std::vector<std::size_t>& order, const std::vector<VerifyRow>& rows,
                  std::vector<std::size_t> changed, RowSort sort);

// One line per row, its columns joined by tabs, each line ending in CRLF.
std::string RowLines(const std::vector<const VerifyRow*>& rows);

// A saved report: the checksum file's path and the summary, then the rows.
std::string ReportText(const std::string& listPath, const std::string& summary,
                       const std::vector<const VerifyRow*>& rows);
std::string ReportText(const std::string& listPath, const std::string& summary,
                       const std::vector<VerifyRow>& rows);

}  // namespace ui

#endif
