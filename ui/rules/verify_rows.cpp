/*
 * Produces the verification window's rows and texts from the engine's entries, results and
 * unreadable lines. EntryRow, NotCheckedRow and BadLineRow build each row, and CountOf and
 * SummaryLine tally and describe them. ShownBefore is the one ordering that SortRows, SortedOrder
 * and MergeChanged share, so a full sort and an incremental merge place rows identically. RowLines
 * and ReportText render rows as tab-separated CRLF lines for copying and saving.
 */
#include "verify_rows.h"

#include <algorithm>

namespace ui {

namespace {

char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Negative, zero or positive as `a` sorts before, with or after `b`.
int CompareFolded(const std::string& a, const std::string& b) {
    // Compares byte by byte after folding only ASCII capitals, using unsigned bytes so UTF-8
    // characters sort after ASCII; a text that is a prefix of a longer one sorts first, so "abc"
    // comes before "ABCD".
    const std::size_t length = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < length; ++i) {
        const auto x = static_cast<unsigned char>(FoldCase(a[i]));
        const auto y = static_cast<unsigned char>(FoldCase(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Whether `a` is shown above `b`: by the column's text, ties by the rows'
// order, all of it reversed when descending.
bool ShownBefore(const VerifyRow& a, const VerifyRow& b, RowSort sort) {
    // kUnsorted makes every pair compare equal, so the rows' order alone decides.
    int order = sort.column == kUnsorted
                    ? 0
                    : CompareFolded(ColumnText(a, sort.column), ColumnText(b, sort.column));
    // Falling back on order makes the comparison total, so std::sort gives the same result as a
    // stable sort, and switching direction reverses it exactly.
    if (order == 0) order = a.order < b.order ? -1 : (a.order > b.order ? 1 : 0);
    return sort.descending ? order > 0 : order < 0;
}

void AddPart(std::string& line, std::size_t count, const char* one, const char* many) {
    // Zero counts add nothing; a count of 2 with "bad line" and "bad lines" appends ", 2 bad
    // lines".
    if (count == 0) return;
    line += ", " + std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

VerifyRow EntryRow(const engine::ListEntry& entry, const engine::EntryResult& result) {
    VerifyRow row;
    row.file = entry.name;
    // entry.algorithm is dereferenced, so every entry passed in must carry one.
    row.algorithm = entry.algorithm->name;
    if (entry.hmac) row.algorithm = "HMAC-" + row.algorithm;
    switch (result.verdict) {
        case engine::EntryVerdict::Ok:
            row.kind = RowKind::Ok;
            row.result = "OK";
            break;
        case engine::EntryVerdict::Failed:
            row.kind = RowKind::Failed;
            row.result = "FAILED";
            break;
        case engine::EntryVerdict::Missing:
            row.kind = RowKind::Missing;
            row.result = "missing";
            break;
        case engine::EntryVerdict::Unreadable:
            row.kind = RowKind::Unreadable;
            row.result = "unreadable: " + result.reason;
            break;
        // A refused entry is counted with the unreadable ones, but its text says "not opened" with
        // its reason.
        case engine::EntryVerdict::Refused:
            row.kind = RowKind::Unreadable;
            row.result = "not opened: " + result.reason;
            break;
    }
    return row;
}

VerifyRow NotCheckedRow(const engine::ListEntry& entry) {
    // Builds the file and algorithm columns as EntryRow does, from a default result, then
    // overrides the row's kind and text.
    VerifyRow row = EntryRow(entry, engine::EntryResult{});
    row.kind = RowKind::NotChecked;
    row.result = "not checked";
    return row;
}

// Why a line is no entry, in the window's words: the reader's own say what
// to type on the console.
std::string LineProblemText(const engine::BadLine& line) {
    switch (line.kind) {
        case engine::LineProblem::UnsupportedAlgorithm:
            return "unsupported algorithm " + line.detail;
        case engine::LineProblem::Ambiguous:
            return "the algorithm is not certain: it could be " + line.detail;
        case engine::LineProblem::NeedsKey:
            return "an HMAC line, and no key was given";
        case engine::LineProblem::NoHmac:
            return "HMAC is not defined for " + line.detail;
        case engine::LineProblem::TooLong:
            return "line too long";
        case engine::LineProblem::Malformed:
            break;
    }
    // Malformed lines, and any kind not named above, show the reader's own problem text, or a
    // default when that text is empty.
    return line.problem.empty() ? std::string("improperly formatted") : line.problem;
}

VerifyRow BadLineRow(const engine::BadLine& line) {
    VerifyRow row;
    row.kind = RowKind::BadLine;
    row.result = "line " + std::to_string(line.line) + ": " + LineProblemText(line);
    return row;
}

bool HasHmacLines(const engine::ChecksumList& list) {
    return std::any_of(list.badLines.begin(), list.badLines.end(), [](const engine::BadLine& line) {
        return line.kind == engine::LineProblem::NeedsKey;
    });
}

// Any column other than file and algorithm, kResultColumn included, reads the result text.
const std::string& ColumnText(const VerifyRow& row, int column) {
    switch (column) {
        case kFileColumn:
            return row.file;
        case kAlgorithmColumn:
            return row.algorithm;
        default:
            return row.result;
    }
}

std::size_t& CountOf(VerifyCounts& counts, RowKind kind) {
    switch (kind) {
        case RowKind::Ok:
            return counts.ok;
        case RowKind::Failed:
            return counts.failed;
        case RowKind::Missing:
            return counts.missing;
        case RowKind::Unreadable:
            return counts.unreadable;
        case RowKind::BadLine:
            return counts.badLines;
        case RowKind::NotChecked:
            break;
    }
    // NotChecked, and any value outside the enum, add to notChecked.
    return counts.notChecked;
}

std::string SummaryLine(const VerifyCounts& counts) {
    std::string line = counts.stopped ? "Stopped: " : "";
    line += std::to_string(counts.ok) + " OK";
    AddPart(line, counts.failed, "FAILED", "FAILED");
    AddPart(line, counts.missing, "missing", "missing");
    AddPart(line, counts.unreadable, "unreadable", "unreadable");
    AddPart(line, counts.notChecked, "not checked", "not checked");
    AddPart(line, counts.badLines, "bad line", "bad lines");
    return line;
}

void SortRows(std::vector<VerifyRow>& rows, int column, bool descending) {
    std::sort(rows.begin(), rows.end(), [sort = RowSort{column, descending}](
                                            const VerifyRow& a, const VerifyRow& b) {
        return ShownBefore(a, b, sort);
    });
}

std::vector<std::size_t> SortedOrder(const std::vector<VerifyRow>& rows, RowSort sort) {
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The identity order is already the unsorted ascending order, so sorting is skipped; a
    // descending unsorted request still sorts, reversing by order.
    if (sort.column == kUnsorted && !sort.descending) return order;
    std::sort(order.begin(), order.end(), [&rows, sort](std::size_t a, std::size_t b) {
        return ShownBefore(rows[a], rows[b], sort);
    });
    return order;
}

void MergeChanged(std::vector<std::size_t>& order, const std::vector<VerifyRow>& rows,
                  std::vector<std::size_t> changed, RowSort sort) {
    if (changed.empty()) return;
    const auto before = [&rows, sort](std::size_t a, std::size_t b) {
        return ShownBefore(rows[a], rows[b], sort);
    };
    // Sorting by index and removing duplicates means each changed row is taken out and put back
    // exactly once.
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    std::vector<bool> moves(rows.size(), false);
    for (std::size_t row : changed) moves[row] = true;
    order.erase(std::remove_if(order.begin(), order.end(),
                               [&moves](std::size_t row) { return moves[row]; }),
                order.end());
    // The changed rows are then sorted into display order, so each search can start where the
    // previous one ended and the merge stays one pass.
    std::sort(changed.begin(), changed.end(), before);

    // The rest is still in order: each changed row goes where a binary search
    // of it finds its place, after the one before it.
    std::vector<std::size_t> merged;
    merged.reserve(order.size() + changed.size());
    auto from = order.begin();
    for (std::size_t row : changed) {
        // upper_bound places the row after every unmoved row that is not shown after it, searching
        // from the previous insertion point onward.
        const auto at = std::upper_bound(from, order.end(), row, before);
        merged.insert(merged.end(), from, at);
        merged.push_back(row);
        from = at;
    }
    merged.insert(merged.end(), from, order.end());
    order.swap(merged);
}

std::string RowLines(const std::vector<const VerifyRow*>& rows) {
    std::string text;
    for (const VerifyRow* row : rows) {
        text += row->file + "\t" + row->algorithm + "\t" + row->result + "\r\n";
    }
    return text;
}

std::string ReportText(const std::string& listPath, const std::string& summary,
                       const std::vector<const VerifyRow*>& rows) {
    // The header line puts the list path and the summary in the first two columns, before the row
    // lines.
    return listPath + "\t" + summary + "\r\n" + RowLines(rows);
}

std::string ReportText(const std::string& listPath, const std::string& summary,
                       const std::vector<VerifyRow>& rows) {
    std::vector<const VerifyRow*> all;
    all.reserve(rows.size());
    // Pointers into rows stay valid only while rows is unchanged; they are used at once by the
    // call below.
    for (const VerifyRow& row : rows) all.push_back(&row);
    return ReportText(listPath, summary, all);
}

}  // namespace ui
