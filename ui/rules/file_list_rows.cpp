/*
 * Turns file-list rows into cell texts, result marks, the "identical?" line and checksum lines.
 * JudgeRow fills the marks that CellText puts before digests, CompareRows groups finished rows by
 * their whole digest vectors, and ChecksumLines builds the engine's line text for the digested
 * rows, named relative to a list file or in full.
 */
#include "file_list_rows.h"

#include <map>

#include "engine/files/paths.h"
#include "saved_checksums.h"

namespace ui {

namespace {

constexpr char kTick[] = "\xe2\x9c\x93 ";   // U+2713
constexpr char kCross[] = "\xe2\x9c\x97 ";  // U+2717

std::string NameOf(const FileListRow& row) { return std::string(engine::FileNameOf(row.path)); }

}  // namespace

std::string CellText(const FileListRow& row, int column, bool stopped) {
    if (column == kFileNameColumn) return NameOf(row);
    if (column == kFolderColumn) {
        // Without the separator at its end, but for a root ("/", "C:\").
        std::string_view folder = engine::FolderOf(row.path);
        // Example: "C:\data\" becomes "C:\data", while "C:\" keeps its backslash because a colon
        // precedes it, and "/" is a single character and stays.
        if (folder.size() > 1 && engine::IsPathSeparator(folder.back()) &&
            folder[folder.size() - 2] != ':') {
            folder.remove_suffix(1);
        }
        return std::string(folder);
    }
    // Column 2 is digest 0 and column 3 is digest 1.
    const std::size_t index = std::size_t(column - kFirstDigestColumn);
    if (column < kFirstDigestColumn) return std::string();
    if (!row.done) {
        // Before a row is done, only its first digest cell shows text, and only once digesting has
        // stopped.
        return index == 0 && stopped ? "not calculated" : std::string();
    }
    if (!row.problem.empty()) return index == 0 ? "cannot be read: " + row.problem : std::string();
    if (index >= row.digests.size()) return std::string();
    const ResultMark::Kind mark =
        index < row.marks.size() ? row.marks[index].kind : ResultMark::Kind::None;
    if (mark == ResultMark::Kind::Match) return kTick + row.digests[index];
    if (mark == ResultMark::Kind::Mismatch) return kCross + row.digests[index];
    return row.digests[index];
}

std::vector<ResultMark> JudgeRow(const FileListRow& row, const AlgorithmList& algorithms,
                                 std::string_view clipboard) {
    // A row not cleanly digested gets one default mark per algorithm, so its marks stay aligned
    // with the digest columns.
    if (!row.done || !row.problem.empty() || row.digests.size() != algorithms.size()) {
        return std::vector<ResultMark>(algorithms.size());
    }
    std::vector<ShownResult> shown;
    for (std::size_t i = 0; i < algorithms.size(); ++i) {
        shown.push_back({algorithms[i], row.digests[i]});
    }
    MarkSources sources;
    sources.plainFileDigests = true;
    sources.besideFile = row.besideFile;
    // Clipboard lines that name this row's path are picked out by the engine, besides the
    // clipboard taken as a bare digest.
    sources.namingFile = engine::DigestsNamingFile(clipboard, row.path);
    sources.clipboard = clipboard;
    return JudgeResults(shown, sources);
}

Sameness CompareRows(const std::vector<FileListRow>& rows, std::size_t algorithmCount) {
    Sameness result;
    if (algorithmCount == 0) {
        result.kind = Sameness::Kind::NoAlgorithm;
        result.text =
            "No algorithm is ticked: tick one in the main window to compare the files";
        return result;
    }
    // Groups of files with equal digests, in the order their first file comes.
    std::map<std::vector<std::string>, std::size_t> groupOf;
    std::vector<std::vector<std::string>> groups;
    std::vector<std::string> unreadable;
    std::size_t pending = 0;
    for (const FileListRow& row : rows) {
        if (!row.done) {
            ++pending;
        } else if (!row.problem.empty()) {
            unreadable.push_back(NameOf(row));
        } else {
            // Only a new digest vector is inserted, with the next group index; a repeated one
            // finds its group. Example: digests X, Y, X for a.bin, b.bin, c.bin give "a.bin =
            // c.bin; b.bin".
            const auto found = groupOf.emplace(row.digests, groups.size());
            if (found.second) groups.emplace_back();
            groups[found.first->second].push_back(NameOf(row));
        }
    }
    if (pending > 0) {
        result.kind = Sameness::Kind::Pending;
        // Unreadable rows count as digested in this progress figure.
        result.text = "Comparing: " + std::to_string(rows.size() - pending) + " of " +
                      std::to_string(rows.size()) + " files digested";
        return result;
    }
    std::string unreadableText;
    for (const std::string& name : unreadable) {
        unreadableText += "; " + name + " cannot be read";
    }
    const std::size_t readable = rows.size() - unreadable.size();
    // Unreadable files do not count: three rows, two of them unreadable, leave one readable file,
    // which is too few.
    if (readable < 2) {
        result.kind = Sameness::Kind::TooFew;
        result.text = "Fewer than two files to compare" + unreadableText;
        return result;
    }
    if (groups.size() == 1) {
        result.kind = Sameness::Kind::Identical;
        // With unreadable files the text reads like "The 3 files read are identical; x.bin cannot
        // be read".
        result.text = (unreadable.empty() ? "All " : "The ") + std::to_string(readable) +
                      " files " + (unreadable.empty() ? "are" : "read are") + " identical" +
                      unreadableText;
        return result;
    }
    result.kind = Sameness::Kind::Differ;
    result.text = "Files differ: ";
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (g > 0) result.text += "; ";
        for (std::size_t f = 0; f < groups[g].size(); ++f) {
            if (f > 0) result.text += " = ";
            result.text += groups[g][f];
        }
    }
    result.text += unreadableText;
    return result;
}

std::string ChecksumLines(const std::vector<const FileListRow*>& rows,
                          const AlgorithmList& algorithms, std::string_view listPath,
                          std::vector<std::string>* refused) {
    // Full Windows paths on the clipboard read as they are written, with
    // their backslashes.
    engine::LineStyle style;
    // Only the clipboard on a Windows host keeps Windows names; a list file gets the engine's
    // default line style.
    if (listPath.empty() && engine::kHostPaths == engine::PathSystem::Windows) {
        style.names = engine::NameRule::Windows;
    }
    std::string text;
    for (const FileListRow* row : rows) {
        // Unfinished, unreadable rows and rows whose digest count differs from the algorithms are
        // left out without a refusal.
        if (!row->done || !row->problem.empty() || row->digests.size() != algorithms.size()) {
            continue;
        }
        std::vector<ShownDigest> digests;
        for (std::size_t i = 0; i < algorithms.size(); ++i) {
            digests.push_back({algorithms[i], row->digests[i]});
        }
        const std::string name =
            listPath.empty() ? row->path : engine::NameRelativeTo(listPath, row->path);
        // Whether tagged lines are written is decided for each row from its digests and the list
        // path.
        const bool tagged = WritesTaggedLines(digests, false, listPath);
        std::string lines, refusal;
        if (ChecksumFileText(digests, name, tagged, false, listPath, &lines, &refusal, style)) {
            text += lines;
        } else if (refused != nullptr) {
            // A refusal is recorded only when the caller gave a list to record it in; otherwise
            // the row is just left out.
            refused->push_back(name + ": " + refusal);
        }
    }
    return text;
}

}  // namespace ui
