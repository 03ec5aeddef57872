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

enum class RowKind { Ok, Failed, Missing, Unreadable, BadLine };

struct VerifyRow {
    std::string file;       // the name as listed; empty for a bad line
    std::string algorithm;  // "SHA-256"; empty for a bad line
    std::string result;     // "OK", "FAILED", "missing", "unreadable: REASON", "line 3: ..."
    RowKind kind = RowKind::Ok;
    std::size_t order = 0;  // where the row came, so sorting is stable and undone alike
};

enum VerifyColumn { kFileColumn = 0, kAlgorithmColumn = 1, kResultColumn = 2, kColumnCount = 3 };

// The row of a checked entry, and of a line the list could not read.
VerifyRow EntryRow(const engine::ListEntry& entry, const engine::EntryResult& result);
VerifyRow BadLineRow(const engine::BadLine& line);

// The text of one column of a row.
const std::string& ColumnText(const VerifyRow& row, int column);

struct VerifyCounts {
    std::size_t ok = 0;
    std::size_t failed = 0;
    std::size_t missing = 0;
    std::size_t unreadable = 0;
    std::size_t badLines = 0;
    bool stopped = false;
};

// "41 OK, 1 FAILED, 2 missing, 1 unreadable, 3 bad lines": the parts after
// OK only when not 0; "Stopped: " in front of a stopped run.
std::string SummaryLine(const VerifyCounts& counts);

// Sorts by the column's text (letter case aside), ties in the order the rows
// came; descending reverses it.
void SortRows(std::vector<VerifyRow>& rows, int column, bool descending);

// One line per row, its columns joined by tabs, each line ending in CRLF.
std::string RowLines(const std::vector<const VerifyRow*>& rows);

// A saved report: the checksum file's path and the summary, then the rows.
std::string ReportText(const std::string& listPath, const std::string& summary,
                       const std::vector<VerifyRow>& rows);

}  // namespace ui

#endif
