// The file-list window's rows without a window: the cells' texts, the
// "identical?" line and the checksum lines copied and saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/rules/file_list_rows.h"

namespace {

using ui::FileListRow;
using ui::ResultMark;

const std::string kAbcSha256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const std::string kAbcMd5 = "900150983cd24fb0d6963f7d28e17f72";
const std::string kOtherSha256(64, 'e');

// Builds a finished row with no problem, whose digests are given in the order of the algorithm
// columns.
FileListRow Digested(const std::string& path, std::vector<std::string> digests) {
    FileListRow row;
    row.path = path;
    row.digests = std::move(digests);
    row.done = true;
    return row;
}

// A finished row with a reason and no digests, the shape the cells and comparisons treat as
// unreadable.
FileListRow Unreadable(const std::string& path, const std::string& reason) {
    FileListRow row;
    row.path = path;
    row.problem = reason;
    row.done = true;
    return row;
}

TEST(FileListRows, CellsSayNameFolderDigestAndMarkTextFirst) {
    FileListRow matched = Digested("/data/a.bin", {kAbcSha256, kAbcMd5});
    // The two marks differ in kind and source: the match names a list, the mismatch names none.
    // Both still put their mark in front of the digest in the cells below.
    matched.marks = {{ResultMark::Kind::Match, "SHA256SUMS"}, {ResultMark::Kind::Mismatch, ""}};
    FileListRow pending;
    pending.path = "/data/sub/b.bin";
    const FileListRow unreadable = Unreadable("/c.bin", "Permission denied");
    struct Case {
        const FileListRow* row;
        int column;
        bool stopped;
        std::string text;
    };
    // The folder is the path up to its last slash, kept as "/" for a file at the root, and a
    // column past the row's digests is empty. A row not yet done shows "not calculated" only when
    // stopped and only in the first digest column. An unreadable row puts its reason in the first
    // digest column alone.
    const Case cases[] = {
        {&matched, ui::kFileNameColumn, false, "a.bin"},
        {&matched, ui::kFolderColumn, false, "/data"},
        {&unreadable, ui::kFolderColumn, false, "/"},
        {&matched, ui::kFirstDigestColumn, false, "\xe2\x9c\x93 " + kAbcSha256},
        {&matched, ui::kFirstDigestColumn + 1, false, "\xe2\x9c\x97 " + kAbcMd5},
        {&matched, ui::kFirstDigestColumn + 2, false, ""},
        {&pending, ui::kFolderColumn, false, "/data/sub"},
        {&pending, ui::kFirstDigestColumn, false, ""},
        {&pending, ui::kFirstDigestColumn, true, "not calculated"},
        {&pending, ui::kFirstDigestColumn + 1, true, ""},
        {&unreadable, ui::kFirstDigestColumn, false, "cannot be read: Permission denied"},
        {&unreadable, ui::kFirstDigestColumn + 1, false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::CellText(*c.row, c.column, c.stopped), c.text)
            << c.row->path << " column " << c.column;
    }
}

TEST(FileListRows, IdenticalLineGroupsFilesByEveryDigest) {
    struct Case {
        const char* what;
        std::vector<FileListRow> rows;
        std::size_t algorithms;
        ui::Sameness::Kind kind;
        std::string text;
    };
    FileListRow waiting;
    waiting.path = "/w.bin";
    // Rows are grouped by their whole list of digests, and groups are named by file name in the
    // order their first file comes: " = " joins equal files and "; " separates groups. An
    // unreadable row is left out of the count and named after the verdict, so two read files can
    // still be identical.
    const Case cases[] = {
        {"equal files",
         {Digested("/x/a", {kAbcSha256}), Digested("/y/b", {kAbcSha256}),
          Digested("/z/c", {kAbcSha256})},
         1, ui::Sameness::Kind::Identical, "All 3 files are identical"},
        {"two groups in the order they come",
         {Digested("/a", {kAbcSha256}), Digested("/b", {kOtherSha256}),
          Digested("/c", {kAbcSha256})},
         1, ui::Sameness::Kind::Differ, "Files differ: a = c; b"},
        // Equal under one algorithm, not under the other: they differ.
        {"every algorithm counts",
         {Digested("/a", {kAbcSha256, kAbcMd5}), Digested("/b", {kAbcSha256, std::string(32, '0')})},
         2, ui::Sameness::Kind::Differ, "Files differ: a; b"},
        {"unreadable named",
         {Digested("/a", {kAbcSha256}), Digested("/b", {kAbcSha256}), Unreadable("/c", "gone")},
         1, ui::Sameness::Kind::Identical, "The 2 files read are identical; c cannot be read"},
        {"too few", {Digested("/a", {kAbcSha256}), Unreadable("/c", "gone")}, 1,
         ui::Sameness::Kind::TooFew, "Fewer than two files to compare; c cannot be read"},
        {"still digesting", {Digested("/a", {kAbcSha256}), waiting}, 1,
         ui::Sameness::Kind::Pending, "Comparing: 1 of 2 files digested"},
        {"no algorithm", {Digested("/a", {}), Digested("/b", {})}, 0,
         ui::Sameness::Kind::NoAlgorithm,
         "No algorithm is ticked: tick one in the main window to compare the files"},
    };
    // Pending counts the done rows ("1 of 2"), TooFew comes from fewer than two readable rows, and
    // NoAlgorithm comes from an algorithm count of 0.
    for (const Case& c : cases) {
        const ui::Sameness sameness = ui::CompareRows(c.rows, c.algorithms);
        EXPECT_EQ(sameness.kind, c.kind) << c.what;
        EXPECT_EQ(sameness.text, c.text) << c.what;
    }
}

// ChecksumLines takes row pointers, the ticked algorithms and a list path. The path's folder and
// extension choose how names and lines are written, and a name a format cannot hold goes to
// refused instead of into the text.
TEST(FileListRows, ChecksumLinesThroughTheFormats) {
    const FileListRow a = Digested("/data/a.bin", {kAbcSha256});
    const FileListRow b = Digested("/data/sub/b.bin", {kOtherSha256});
    const FileListRow semicolon = Digested("/data/;c.bin", {"352441c2"});
    const FileListRow crc = Digested("/data/a.bin", {"352441c2"});
    const FileListRow bad = Unreadable("/data/d.bin", "gone");
    const FileListRow both = Digested("/data/a.bin", {kAbcSha256, kAbcMd5});
    const ui::AlgorithmList sha256{&digest::Sha256Algorithm};
    const ui::AlgorithmList crc32{&digest::Crc32Algorithm};
    const ui::AlgorithmList two{&digest::Sha256Algorithm, &digest::Md5Algorithm};
    struct Case {
        const char* what;
        std::vector<const FileListRow*> rows;
        ui::AlgorithmList algorithms;
        std::string listPath;
        std::string text;
        std::vector<std::string> refused;
    };
    // With a list path, names are relative to its folder ("sub/b.bin"); with none they are full
    // paths, and an unreadable row gives neither a line nor a refusal. ".hash" gives tagged lines,
    // one per algorithm in the list's order, and ".sfv" puts the name first and the digest in
    // upper case.
    const Case cases[] = {
        {"GNU lines, names relative to the list", {&a, &b, &bad}, sha256, "/data/list.sha256",
         kAbcSha256 + "  a.bin\n" + kOtherSha256 + "  sub/b.bin\n", {}},
        {"full paths on the clipboard", {&a}, sha256, "", kAbcSha256 + "  /data/a.bin\n", {}},
        {"tagged lines for several algorithms", {&both}, two, "/data/x.hash",
         "SHA256 (a.bin) = " + kAbcSha256 + "\nMD5 (a.bin) = " + kAbcMd5 + "\n", {}},
        {".sfv lines, and a name they cannot hold", {&semicolon, &crc}, crc32, "/data/list.sfv",
         "a.bin 352441C2\n", {";c.bin: "}},
    };
    // refused is a fresh vector for each case, so its size counts only this call's refusals.
    for (const Case& c : cases) {
        std::vector<std::string> refused;
        EXPECT_EQ(ui::ChecksumLines(c.rows, c.algorithms, c.listPath, &refused), c.text) << c.what;
        ASSERT_EQ(refused.size(), c.refused.size()) << c.what;
        for (std::size_t i = 0; i < refused.size(); ++i) {
            // The name, then the format's reason.
            EXPECT_EQ(refused[i].rfind(c.refused[i], 0), 0u) << c.what << ": " << refused[i];
            // Strictly longer than the name prefix, so some reason text follows it.
            EXPECT_GT(refused[i].size(), c.refused[i].size()) << c.what;
        }
    }
}

// JudgeRow returns one mark per algorithm, in the list's order, judging the row's digests against
// the lists beside the file and the clipboard.
TEST(FileListRows, RowsAreJudgedLikeTheMainWindowsBoxes) {
    const ui::AlgorithmList algorithms{&digest::Sha256Algorithm, &digest::Md5Algorithm};
    FileListRow row = Digested("/data/a.bin", {kAbcSha256, kAbcMd5});
    // The clipboard holds a bare digest that one cell equals.
    std::vector<ResultMark> marks = ui::JudgeRow(row, algorithms, kAbcMd5);
    // The bare clipboard digest equals only the MD5 cell, so the SHA-256 cell is left unmarked
    // rather than red.
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].kind, ResultMark::Kind::None);
    EXPECT_EQ(marks[1].kind, ResultMark::Kind::Match);
    // A list beside the file gives another SHA-256: that cell is red, by name.
    row.besideFile = {{&digest::Sha256Algorithm, kOtherSha256, "SHA256SUMS"}};
    marks = ui::JudgeRow(row, algorithms, "");
    // The mark carries the beside-file list's name as its source.
    EXPECT_EQ(marks[0], (ResultMark{ResultMark::Kind::Mismatch, "SHA256SUMS"}));
    EXPECT_EQ(marks[1].kind, ResultMark::Kind::None);
    // A clipboard line naming the file judges its cell.
    marks = ui::JudgeRow(Digested("/data/a.bin", {kAbcSha256, kAbcMd5}), algorithms,
                         "SHA256 (a.bin) = " + kOtherSha256 + "\n");
    // The tagged line names the file by the row's file name alone and carries another SHA-256, so
    // that cell turns red.
    EXPECT_EQ(marks[0].kind, ResultMark::Kind::Mismatch);
    // Nothing to judge before the digests come.
    FileListRow waiting;
    waiting.path = "/data/a.bin";
    // A row without digests still gets one mark per algorithm, each of kind None.
    EXPECT_EQ(ui::JudgeRow(waiting, algorithms, kAbcMd5), std::vector<ResultMark>(2));
}

}  // namespace
