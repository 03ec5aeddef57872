// The file-list window's rows as plain text: what a row and its cells say,
// the "identical?" line under the list, and the checksum lines copied and
// saved. Plain text work, without Windows.
#ifndef QUANDREL_UI_FILE_LIST_ROWS_H
#define QUANDREL_UI_FILE_LIST_ROWS_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "digest/digest.h"
#include "engine/checksum_files/expected_digests.h"
#include "result_marks.h"

namespace ui {

using AlgorithmList = std::vector<const digest::AlgorithmDescription*>;

struct FileListRow {
    std::string path;  // the full path, UTF-8
    // Once digested: one lower-case hex digest per algorithm, in the
    // window's order; empty before and when the file could not be read.
    std::vector<std::string> digests;
    std::string problem;  // why the file could not be read, in the system's words
    bool done = false;    // digested, or found unreadable
    // What checksum files beside the file give for it (read with the digests).
    std::vector<engine::ExpectedDigest> besideFile;
    std::vector<ResultMark> marks;  // one per digest; judged by JudgeRow
};

// The columns: the file's name, its folder, then one a digest.
constexpr int kFileNameColumn = 0;
constexpr int kFolderColumn = 1;
constexpr int kFirstDigestColumn = 2;

// The text of a cell. A judged digest shows its mark first ("✓ " or "✗ ",
// colour is an addition); an unreadable file says why in its first digest
// cell ("cannot be read: REASON"); a stopped one "not calculated".
std::string CellText(const FileListRow& row, int column, bool stopped);

// The row's marks, by the rule of the main window's result boxes: checksum
// files beside the file, then clipboard lines naming it, then the clipboard
// as a bare digest.
std::vector<ResultMark> JudgeRow(const FileListRow& row, const AlgorithmList& algorithms,
                                 std::string_view clipboard);

// The "identical?" line: whether every file has the same digests under
// every algorithm, and if not, which files go together.
struct Sameness {
    enum class Kind {
        NoAlgorithm,  // nothing to compare by
        Pending,      // digests still to come
        TooFew,       // fewer than two readable files
        Identical,
        Differ,
    };
    Kind kind = Kind::Pending;
    std::string text;
};
// "All 20 files are identical"; "Files differ: a.bin = b.bin; c.bin" (files
// with the same digests joined by " = ", groups in the order they first
// come, "; " between them, unreadable files named after them); "No
// algorithm is ticked: ..." when there is none.
Sameness CompareRows(const std::vector<FileListRow>& rows, std::size_t algorithmCount);

// Checksum lines for the digested rows, through the engine's formats: in
// the form the algorithms' tools write one algorithm (GNU lines), or tagged
// lines for several, or .sfv lines in a file named .sfv. Each file is named
// relative to the checksum file at `listPath`, or by its full path when
// `listPath` is empty (the clipboard; on Windows as it is, backslashes and
// all). Rows whose names the lines cannot hold
// are left out and listed in `refused` with the reason ("NAME: REASON").
std::string ChecksumLines(const std::vector<const FileListRow*>& rows,
                          const AlgorithmList& algorithms, std::string_view listPath,
                          std::vector<std::string>* refused);

}  // namespace ui

#endif
