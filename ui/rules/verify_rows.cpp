#include "verify_rows.h"

#include <algorithm>

namespace ui {

namespace {

char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Negative, zero or positive as `a` sorts before, with or after `b`.
int CompareFolded(const std::string& a, const std::string& b) {
    const std::size_t length = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < length; ++i) {
        const auto x = static_cast<unsigned char>(FoldCase(a[i]));
        const auto y = static_cast<unsigned char>(FoldCase(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void AddPart(std::string& line, std::size_t count, const char* one, const char* many) {
    if (count == 0) return;
    line += ", " + std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

VerifyRow EntryRow(const engine::ListEntry& entry, const engine::EntryResult& result) {
    VerifyRow row;
    row.file = entry.name;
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
        case engine::EntryVerdict::Refused:
            row.kind = RowKind::Unreadable;
            row.result = "not opened: " + result.reason;
            break;
    }
    return row;
}

VerifyRow BadLineRow(const engine::BadLine& line) {
    VerifyRow row;
    row.kind = RowKind::BadLine;
    row.result = "line " + std::to_string(line.line) + ": " +
                 (line.problem.empty() ? std::string("improperly formatted") : line.problem);
    return row;
}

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

std::string SummaryLine(const VerifyCounts& counts) {
    std::string line = counts.stopped ? "Stopped: " : "";
    line += std::to_string(counts.ok) + " OK";
    AddPart(line, counts.failed, "FAILED", "FAILED");
    AddPart(line, counts.missing, "missing", "missing");
    AddPart(line, counts.unreadable, "unreadable", "unreadable");
    AddPart(line, counts.badLines, "bad line", "bad lines");
    return line;
}

void SortRows(std::vector<VerifyRow>& rows, int column, bool descending) {
    std::sort(rows.begin(), rows.end(),
              [column, descending](const VerifyRow& a, const VerifyRow& b) {
                  int order = CompareFolded(ColumnText(a, column), ColumnText(b, column));
                  if (order == 0) order = a.order < b.order ? -1 : (a.order > b.order ? 1 : 0);
                  return descending ? order > 0 : order < 0;
              });
}

std::string RowLines(const std::vector<const VerifyRow*>& rows) {
    std::string text;
    for (const VerifyRow* row : rows) {
        text += row->file + "\t" + row->algorithm + "\t" + row->result + "\r\n";
    }
    return text;
}

std::string ReportText(const std::string& listPath, const std::string& summary,
                       const std::vector<VerifyRow>& rows) {
    std::vector<const VerifyRow*> all;
    all.reserve(rows.size());
    for (const VerifyRow& row : rows) all.push_back(&row);
    return listPath + "\t" + summary + "\r\n" + RowLines(all);
}

}  // namespace ui
