// The file-list window, driven through its messages: the rows and digests of
// several files, the "identical?" line on equal and on different files, an
// unreadable file, files dropped on it, Copy, Save (asking before replacing),
// Stop, and a drop of several files on the main window.
#include <gtest/gtest.h>

#include "ui/framework/win32.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/calculation/selectable.h"
#include "engine/checksum_files/checksum_list.h"
#include "engine/files/file_writer.h"
#include "ui/file_list/file_list_dialog.h"
#include "ui/framework/message_box.h"
#include "ui/main_window/main_dialog.h"
#include "ui/resources/resource.h"
#include "ui_test_support.h"

namespace {

using ui_test::Utf8;

const std::string kAbcSha256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const std::string kHelloSha256 = "5891b5b522d5df086d0ff0b110fbd9d21bb4fc7163af34d08286a2e846f6be03";
const std::string kAbcMd5 = "900150983cd24fb0d6963f7d28e17f72";
const std::string kHelloMd5 = "b1946ac92492d2347c6235b4d2611184";

// A drop of `paths` (UTF-16) as the shell hands it over.
HDROP MakeDrop(const std::vector<std::wstring>& paths) {
    // The count starts at one for the extra null that ends the list, and each path adds its
    // characters plus its own null. For example, paths "a" and "bc" give 1 + 2 + 3 = 6 units.
    std::size_t units = 1;
    for (const std::wstring& path : paths) units += path.size() + 1;
    // GHND zero-fills the block, so the closing null after the last path is already in place and
    // is never written. The block holds the DROPFILES header followed by the wide path list.
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + units * sizeof(wchar_t));
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    // pFiles is the offset from the start of the block to the list, which begins right after the
    // header.
    header->pFiles = sizeof(DROPFILES);
    // With fWide set, the receiver reads the names as UTF-16 rather than as narrow characters.
    header->fWide = TRUE;
    auto* next = reinterpret_cast<wchar_t*>(header + 1);
    for (const std::wstring& path : paths) {
        // The path is copied together with its terminating null, which is why the cursor advances
        // by size + 1.
        std::memcpy(next, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
        next += path.size() + 1;
    }
    GlobalUnlock(memory);
    // The window that receives WM_DROPFILES is expected to release this block; one test checks
    // afterwards that it did.
    return static_cast<HDROP>(memory);
}

class FileListWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list view and the other common controls of the dialog need these classes registered
        // before the window is created.
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        // The process id keeps test processes that run at the same time out of each other's
        // folders. The trailing backslash lets the tests append names directly.
        folder = ui_test::WideTempFolder() + L"quandrel-filelist-" +
                 std::to_wstring(GetCurrentProcessId()) + L"\\";
        CreateDirectoryW(folder.c_str(), nullptr);
        CreateDirectoryW((folder + L"sub").c_str(), nullptr);
    }
    void TearDown() override {
        // The dialog is destroyed before its folder is deleted, so the deletion runs only after
        // the window is gone.
        dialog.reset();
        std::wstring from = folder;
        // pFrom must end in two nulls: the pushed null plus the one c_str adds.
        from.push_back(L'\0');
        SHFILEOPSTRUCTW operation{};
        operation.wFunc = FO_DELETE;
        operation.pFrom = from.c_str();
        // These flags stop any confirmation or error box from appearing, since one would block an
        // unattended run.
        operation.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
        SHFileOperationW(&operation);
    }

    // Returns the UTF-8 path, which is the form the dialog and the expected texts use.
    std::string Write(const std::wstring& name, const std::string& bytes) {
        ui_test::WriteBytes(folder + name, bytes);
        return PathOf(name);
    }
    std::string PathOf(const std::wstring& name) const { return Utf8(folder + name); }

    // Opens the window and waits until every file is digested (a guard
    // against a hang, not a timing).
    void Open(const std::vector<std::string>& paths, ui::AlgorithmList algorithms,
              bool compare = false) {
        dialog = std::make_unique<ui::FileListDialog>(paths, std::move(algorithms), compare);
        ASSERT_TRUE(dialog->Create());
        WaitForTheEnd();
    }
    void WaitForTheEnd() {
        // The predicate is checked while messages are pumped. 60000 ms is only an upper bound, so
        // a stuck calculation fails the test instead of hanging it.
        ASSERT_TRUE(ui_test::PumpMessagesUntil([this] { return !dialog->Working(); }, 60000));
    }

    HWND List() const { return dialog->Item(IDC_FILES_LIST); }
    int RowCount() const { return int(SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0)); }
    // The list view copies at most 512 characters into the buffer, so a longer cell would come
    // back cut short.
    std::string Cell(int row, int column) const {
        wchar_t text[512] = {};
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = 512;
        SendMessageW(List(), LVM_GETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(&item));
        return Utf8(text);
    }
    std::string SameLine() const { return ui::WindowText(dialog->Item(IDC_FILES_SAME)); }
    // Only the selected bit is set, because stateMask names just that bit; other rows keep their
    // own selection.
    void Select(int row) {
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED;
        item.state = LVIS_SELECTED;
        SendMessageW(List(), LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&item));
    }

    std::wstring folder;
    ui_test::RecordedMessages messages;
    std::unique_ptr<ui::FileListDialog> dialog;
};

TEST_F(FileListWindowTest, RowsShowEachFilesDigestsAndWhetherTheyAreIdentical) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::wstring, std::string>> files;  // name, content
        std::string same;
    };
    // In the "different" case the expected line joins equal files with "=" and separates the
    // groups with ";".
    const Case cases[] = {
        {"equal files",
         {{L"a.txt", "abc"}, {L"sub\\b.txt", "abc"}, {L"c \u0416.txt", "abc"}},
         "All 3 files are identical"},
        {"different files",
         {{L"a.txt", "abc"}, {L"sub\\b.txt", "hello\n"}, {L"c \u0416.txt", "abc"}},
         "Files differ: a.txt = c \xd0\x96.txt; b.txt"},
    };
    // The cases share one folder: Write overwrites the files and Open replaces the previous
    // dialog.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> paths;
        for (const auto& file : c.files) paths.push_back(Write(file.first, file.second));
        Open(paths, {&digest::Sha256Algorithm, &digest::Md5Algorithm});
        ASSERT_EQ(RowCount(), 3);
        for (int row = 0; row < 3; ++row) {
            // Rows keep the order of the paths given, so each row's content decides which expected
            // digest applies.
            const bool abc = c.files[std::size_t(row)].second == "abc";
            // The name column shows only what follows the last backslash, so "sub\b.txt" shows as
            // "b.txt". For a name with no backslash, find_last_of gives npos, and npos + 1 wraps
            // to 0, which keeps the whole name.
            EXPECT_EQ(Cell(row, ui::kFileNameColumn),
                      Utf8(c.files[std::size_t(row)].first.substr(
                          c.files[std::size_t(row)].first.find_last_of(L'\\') + 1)));
            EXPECT_EQ(Cell(row, ui::kFirstDigestColumn), abc ? kAbcSha256 : kHelloSha256);
            EXPECT_EQ(Cell(row, ui::kFirstDigestColumn + 1), abc ? kAbcMd5 : kHelloMd5);
        }
        // Row 1 is sub\b.txt; its folder column holds the full folder path without a trailing
        // separator.
        EXPECT_EQ(Cell(1, ui::kFolderColumn), PathOf(L"sub"));
        EXPECT_EQ(SameLine(), c.same);
        EXPECT_EQ(ui::WindowText(dialog->Window()), "3 files - Quandrel");
        // Stop is disabled once every file is done.
        EXPECT_FALSE(IsWindowEnabled(dialog->Item(IDC_FILES_STOP)));
    }
}

TEST_F(FileListWindowTest, AnUnreadableFileSaysWhyInItsRow) {
    // gone.txt is never written, so that path names no file.
    Open({Write(L"a.txt", "abc"), PathOf(L"gone.txt")}, {&digest::Sha256Algorithm});
    ASSERT_EQ(RowCount(), 2);
    EXPECT_EQ(Cell(0, ui::kFirstDigestColumn), kAbcSha256);
    // rfind with a start position of 0 is a prefix test; the reason should follow the prefix.
    EXPECT_EQ(Cell(1, ui::kFirstDigestColumn).rfind("cannot be read: ", 0), 0u)
        << Cell(1, ui::kFirstDigestColumn);
    // This guarantees that some reason text follows the prefix.
    EXPECT_GT(Cell(1, ui::kFirstDigestColumn).size(), std::strlen("cannot be read: "));
    EXPECT_EQ(SameLine(), "Fewer than two files to compare; gone.txt cannot be read");
}

TEST_F(FileListWindowTest, WithNoAlgorithmTickedTheLineSaysSo) {
    // There is no algorithm, and compare mode is on.
    Open({Write(L"a.txt", "abc"), Write(L"b.txt", "abc")}, {}, true);
    EXPECT_EQ(SameLine(),
              "No algorithm is ticked: tick one in the main window to compare the files");
    // Compare opens on the "identical?" line.
    EXPECT_EQ(GetFocus(), dialog->Item(IDC_FILES_SAME));
    EXPECT_EQ(ui::WindowText(dialog->Window()), "Compare 2 files - Quandrel");
}

TEST_F(FileListWindowTest, FilesDroppedOnTheWindowAreAddedOnce) {
    Open({Write(L"a.txt", "abc"), Write(L"b.txt", "abc")}, {&digest::Sha256Algorithm});
    Write(L"sub\\c.txt", "hello\n");
    Write(L"d.txt", "abc");
    HDROP drop = MakeDrop({folder + L"sub\\c.txt", folder + L"d.txt", folder + L"a.txt"});
    // SendMessageW is synchronous, so the drop has been handled by the time it returns.
    SendMessageW(dialog->Window(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    // A freed global block reports a size of 0.
    EXPECT_EQ(GlobalSize(drop), 0u) << "the drop is not released";
    WaitForTheEnd();
    // Two rows from opening plus c.txt and d.txt; the second a.txt is not added again. The new
    // rows follow in drop order.
    ASSERT_EQ(RowCount(), 4);
    EXPECT_EQ(Cell(2, ui::kFirstDigestColumn), kHelloSha256);
    EXPECT_EQ(Cell(3, ui::kFirstDigestColumn), kAbcSha256);
    EXPECT_EQ(SameLine(), "Files differ: a.txt = b.txt = d.txt; c.txt");
}

TEST_F(FileListWindowTest, CopyGivesTheSelectedRowsOrAllAsChecksumLines) {
    const std::string a = Write(L"a.txt", "abc");
    const std::string b = Write(L"b.txt", "hello\n");
    Open({a, b}, {&digest::Sha256Algorithm});
    // With nothing selected, every row is copied as the digest, two spaces, the full path and a
    // newline.
    EXPECT_EQ(dialog->CopyText(), kAbcSha256 + "  " + a + "\n" + kHelloSha256 + "  " + b + "\n");
    Select(1);
    EXPECT_EQ(dialog->CopyText(), kHelloSha256 + "  " + b + "\n");
}

TEST_F(FileListWindowTest, SaveWritesChecksumLinesAndAsksBeforeReplacing) {
    const std::string a = Write(L"a.txt", "abc");
    const std::string b = Write(L"sub\\b.txt", "hello\n");
    Open({a, b}, {&digest::Sha256Algorithm});
    const std::string list = PathOf(L"list.sha256");
    // The saved names are relative to the list's folder and use forward slashes, as "sub/b.txt"
    // shows.
    EXPECT_TRUE(dialog->SaveChecksumFileTo(list));
    std::string content, reason;
    ASSERT_TRUE(engine::ReadWholeFile(list, &content, &reason)) << reason;
    EXPECT_EQ(content, kAbcSha256 + "  a.txt\n" + kHelloSha256 + "  sub/b.txt\n");

    // The file is there now: the recording sink answers No, and it stays.
    ASSERT_TRUE(engine::WriteWholeFile(list, "old", &reason)) << reason;
    // Clearing first means only the messages from this save are counted.
    messages.shown.clear();
    EXPECT_FALSE(dialog->SaveChecksumFileTo(list));
    EXPECT_EQ(messages.Ids(), std::vector<unsigned>{IDS_REPLACE_FILE});
    ASSERT_TRUE(engine::ReadWholeFile(list, &content, &reason)) << reason;
    EXPECT_EQ(content, "old");

    // An .sfv list cannot hold SHA-256: the files left out are named.
    messages.shown.clear();
    // Save returns false here as well.
    EXPECT_FALSE(dialog->SaveChecksumFileTo(PathOf(L"list.sfv")));
    EXPECT_EQ(messages.Ids(), std::vector<unsigned>{IDS_FILES_LEFT_OUT});
}

TEST_F(FileListWindowTest, StopLeavesTheRestNotCalculated) {
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i) {
        const std::wstring name = L"big" + std::to_wstring(i) + L".bin";
        // Each file is 8 MiB (8 << 20 bytes).
        ui_test::WritePatternFile(Utf8(folder + name), std::size_t(8) << 20);
        paths.push_back(PathOf(name));
    }
    // MD2 takes seconds over these: the stop comes long before the end.
    dialog = std::make_unique<ui::FileListDialog>(paths, ui::AlgorithmList{&digest::Md2Algorithm});
    ASSERT_TRUE(dialog->Create());
    // The click is sent right after Create, before any messages are pumped.
    SendMessageW(dialog->Window(), WM_COMMAND, MAKEWPARAM(IDC_FILES_STOP, BN_CLICKED),
                 reinterpret_cast<LPARAM>(dialog->Item(IDC_FILES_STOP)));
    WaitForTheEnd();
    // Stop ends the work but leaves the window open.
    EXPECT_TRUE(IsWindow(dialog->Window()));
    int notCalculated = 0;
    for (int row = 0; row < RowCount(); ++row) {
        notCalculated += Cell(row, ui::kFirstDigestColumn) == "not calculated";
    }
    EXPECT_EQ(notCalculated, 3);
    EXPECT_EQ(SameLine(), "Stopped: 0 of 3 files digested");
    EXPECT_FALSE(IsWindowEnabled(dialog->Item(IDC_FILES_STOP)));
}

// A drop of several files on the main window opens them in one file-list
// window, with the main window's ticks.
TEST_F(FileListWindowTest, SeveralFilesDroppedOnTheMainWindowOpenTheFileList) {
    // The profile names a registry key of its own. Deleting the key first means the main window
    // starts from defaults rather than from a previous run.
    ui::Profile profile;
    profile.SetLocation("QuandrelTests", "FileListDrop");
    SHDeleteKeyA(HKEY_CURRENT_USER, profile.KeyPath().c_str());
    ui::MainDialog main(profile);
    ASSERT_TRUE(main.Create());
    // Only the SHA-256 row is ticked. kRows and SelectableAlgorithms are indexed alike.
    for (int row = 0; row < ui::MainDialog::kRowCount; ++row) {
        const bool sha256 = engine::SelectableAlgorithms[row].algorithm == &digest::Sha256Algorithm;
        SendMessageW(main.Item(ui::MainDialog::kRows[row].checkId), BM_SETCHECK,
                     sha256 ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    Write(L"a.txt", "abc");
    Write(L"b.txt", "abc");

    // The window is modal: a timer of this thread reads it and closes it.
    static std::vector<std::string> seen;
    seen.clear();
    // This thread timer fires inside the modal loop the drop starts, because that loop dispatches
    // this thread's messages.
    SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR timer, DWORD) {
        // "#32770" is the dialog window class; the window is found by its title.
        HWND list = FindWindowW(L"#32770", L"2 files - Quandrel");
        if (list == nullptr) return;
        HWND same = GetDlgItem(list, IDC_FILES_SAME);
        const std::string text = ui::WindowText(same);
        // While the line still starts with "Comparing" the work is not done, so the next tick
        // tries again.
        if (text.rfind("Comparing", 0) == 0) return;
        // The timer is killed before reading, so the values are recorded exactly once.
        KillTimer(nullptr, timer);
        HWND listView = GetDlgItem(list, IDC_FILES_LIST);
        seen.push_back(std::to_string(SendMessageW(listView, LVM_GETITEMCOUNT, 0, 0)));
        HWND header = reinterpret_cast<HWND>(SendMessageW(listView, LVM_GETHEADER, 0, 0));
        // Three header items means one digest column next to the name and folder columns.
        seen.push_back(std::to_string(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)));
        seen.push_back(text);
        // Posting IDCANCEL ends the modal loop, so the SendMessageW below returns.
        PostMessageW(list, WM_COMMAND, IDCANCEL, 0);
    });
    HDROP drop = MakeDrop({folder + L"a.txt", folder + L"b.txt"});
    SendMessageW(main.Window(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"2", "3", "All 2 files are identical"}));
    // The main window itself calculated nothing.
    EXPECT_EQ(ui::WindowText(main.Item(IDC_DATA)), "");
    main.Destroy();
    // The test's registry key is removed again so that later runs start clean.
    SHDeleteKeyA(HKEY_CURRENT_USER, profile.KeyPath().c_str());
}

}  // namespace
