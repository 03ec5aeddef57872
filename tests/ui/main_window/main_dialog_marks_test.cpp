// The marks of a calculated file through the real window: checksum files
// beside it and clipboard lines naming it turn a result box green or red with
// a tooltip that names the source; and the checksum files the window saves,
// read back by the console program.
#include <gtest/gtest.h>

#include "ui/framework/win32.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/calculation/calculation_types.h"
#include "main_window_fixture.h"
#include "result_box_support.h"
#include "ui/framework/dialog.h"
#include "ui/resources/resource.h"

namespace {

using ui::MainDialog;
using ui::ResultMark;
using ui_test::BackgroundOf;
using ui_test::SetClipboardText;
using ui_test::ToolTipText;

// Runs the real window on x.iso, a file holding "abc" in a scratch folder, with only the MD5,
// SHA-1, SHA-256 and CRC32 rows ticked. SetUp makes the folder, empties the clipboard, opens the
// window in file mode and types the path. Each test writes checksum files or clipboard text,
// calculates or waits with AwaitMarks, and ExpectMarks checks every ticked row's mark kind,
// tooltip and background colour. Saving tests write lists through SaveChecksumFileTo and run the
// console program on them, expecting exit code 0 for a list that matches and 1 once the file
// changed.
enum Row { Md5 = 0, Sha1 = 2, Sha256 = 3, Crc32 = 11 };
// ExpectMarks and AwaitMarks look only at these rows, so a mark on any other row goes unchecked.
const std::vector<int> kTicked = {Md5, Sha1, Sha256, Crc32};

// Digests of the bytes "abc" that SetUp writes into x.iso; the tests require the window to compute
// these.
const std::string kMd5Abc = "900150983cd24fb0d6963f7d28e17f72";
const std::string kSha1Abc = "a9993e364706816aba3e25717850c26c9cd0d89d";
const std::string kSha256Abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
// Sixty-four sevens: the length of a SHA-256 digest but not the digest of "abc", used wherever a
// line must name x.iso with a wrong digest.
const std::string kSha256Other = std::string(64, '7');

// Copies each char into a wchar_t unchanged, which keeps the text only when it is ASCII.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Reads in binary mode, so line ends come back as written; a file that cannot be opened gives an
// empty string.
std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// What a row shows: its mark and the tooltip, seen from outside.
struct Seen {
    ResultMark::Kind kind;
    std::string toolTip;
};

// Holds the paths SetUp made; every test begins with a fresh window, an empty clipboard and none
// of the scratch files.
class MainDialogMarksTest : public ui_test::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The folder ends with a backslash, so file names are appended directly.
        folder = ui_test::TempFolder() + "quandrel-marks\\";
        // Results are ignored, so a folder left by an earlier run is reused; RemoveScratchFiles
        // then clears files such a run left.
        CreateDirectoryA(folder.c_str(), nullptr);
        CreateDirectoryA((folder + "sub").c_str(), nullptr);
        RemoveScratchFiles();
        file = folder + "x.iso";
        ui_test::WriteBytes(file, "abc");
        // Emptied before opening, so a line left from earlier cannot mark rows of this test.
        SetClipboardText(L"");
        Open();
        Choose(IDC_DATA_FORMAT, engine::DataFile);
        // Ticks exactly the rows in kTicked and unticks every other, whatever the stored settings
        // held.
        for (int row = 0; row < MainDialog::kRowCount; ++row) {
            Click(MainDialog::kRows[row].checkId,
                  std::find(kTicked.begin(), kTicked.end(), row) != kTicked.end());
        }
        ui::SetWindowString(Item(IDC_DATA), file);
    }
    // RemoveDirectoryA removes only an empty folder, so the files go first and sub before its
    // parent.
    void TearDown() override {
        MainWindowTest::TearDown();
        RemoveScratchFiles();
        DeleteFileA(file.c_str());
        RemoveDirectoryA((folder + "sub").c_str());
        RemoveDirectoryA(folder.c_str());
    }
    void RemoveScratchFiles() {
        // The names the tests write beside x.iso; deleting one that is absent simply fails.
        for (const char* name : {"x.iso.sha256", "x.iso.md5", "SHA256SUMS", "x.hash", "y.iso",
                                 "sub\\x.hash"}) {
            DeleteFileA((folder + name).c_str());
        }
    }

    // Sends the OK button's click as a WM_COMMAND; SendMessageW returns once the window has
    // handled it.
    void Calculate() { SendMessageW(Window(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }
    // Pairs the dialog's own record of the row's mark with the tooltip read through the window for
    // that row's result box.
    Seen SeenIn(int row) const {
        return {dialog->MarkOfResult(row).kind,
                ToolTipText(Window(), Item(MainDialog::kRows[row].resultId))};
    }
    using Marked = std::vector<std::pair<int, Seen>>;
    // The entry listed for row, or None with an empty tooltip when row is not listed; if a row
    // were listed twice the first would win.
    static Seen Expected(const Marked& marked, int row) {
        for (const auto& [markedRow, seen] : marked) {
            if (markedRow == row) return seen;
        }
        return {ResultMark::Kind::None, ""};
    }
    // Every ticked row: `marked` as given, the others unmarked, with the
    // colour that goes with each.
    void ExpectMarks(const Marked& marked) {
        for (int row : kTicked) {
            SCOPED_TRACE(row);
            Seen expected = Expected(marked, row);
            // An unmarked box's tooltip shows its whole digest.
            if (expected.kind == ResultMark::Kind::None) {
                expected.toolTip = ui::WindowText(Item(MainDialog::kRows[row].resultId));
            }
            const Seen seen = SeenIn(row);
            EXPECT_EQ(int(seen.kind), int(expected.kind));
            EXPECT_EQ(seen.toolTip, expected.toolTip);
            // Together the two checks require kMatchColour exactly for Match, kMismatchColour
            // exactly for Mismatch, and neither for an unmarked row.
            const COLORREF colour = BackgroundOf(Item(MainDialog::kRows[row].resultId));
            EXPECT_EQ(colour == MainDialog::kMatchColour,
                      expected.kind == ResultMark::Kind::Match);
            EXPECT_EQ(colour == MainDialog::kMismatchColour,
                      expected.kind == ResultMark::Kind::Mismatch);
        }
    }
    // Waits until the rows show the marks of `marked`, as the clipboard's
    // change arrives.
    void AwaitMarks(const Marked& marked) {
        // Pumps messages so the clipboard notification can reach the window, stopping when every
        // ticked row has its expected kind or the limit of 3000 runs out; only kinds are waited
        // for, and ExpectMarks then checks tooltips and colours.
        ui_test::PumpMessagesUntil(
            [&] {
                for (int row : kTicked) {
                    if (dialog->MarkOfResult(row).kind != Expected(marked, row).kind) return false;
                }
                return true;
            },
            3000);
    }

    std::string folder;
    // folder plus "x.iso".
    std::string file;
};

constexpr auto kMatch = ResultMark::Kind::Match;
constexpr auto kMismatch = ResultMark::Kind::Mismatch;

// Each case clears the scratch files, writes one list beside x.iso and recalculates, so the mark
// comes from that list alone. FILE.sha256 and FILE.md5 mark only their own algorithm's row;
// SHA256SUMS marks when one of its lines names x.iso and leaves every row unmarked when none does.
// Both the two-space and the star separator, and LF and CRLF line ends, are accepted.
TEST_F(MainDialogMarksTest, AChecksumFileBesideTheFileMarksItsRow) {
    struct Case {
        const char* name;
        const char* list;
        std::string content;
        Marked marked;
    };
    const Case cases[] = {
        {"FILE.sha256 that matches", "x.iso.sha256", kSha256Abc + "  x.iso\n",
         {{Sha256, {kMatch, "Matches x.iso.sha256"}}}},
        {"FILE.sha256 that does not", "x.iso.sha256", kSha256Other + " *x.iso\r\n",
         {{Sha256, {kMismatch, "Does not match x.iso.sha256"}}}},
        {"SHA256SUMS naming it among other files", "SHA256SUMS",
         kSha256Other + "  a.iso\n" + kSha256Abc + "  x.iso\n" + kSha256Other + "  b.iso\n",
         {{Sha256, {kMatch, "Matches SHA256SUMS"}}}},
        {"SHA256SUMS that names other files only", "SHA256SUMS", kSha256Other + "  a.iso\n", {}},
        {"FILE.md5 that does not match", "x.iso.md5", std::string(32, '0') + "  x.iso\n",
         {{Md5, {kMismatch, "Does not match x.iso.md5"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveScratchFiles();
        ui_test::WriteBytes(folder + c.list, c.content);
        Calculate();
        // ASSERT, so a wrong calculation stops before its marks are judged.
        ASSERT_EQ(dialog->resultText[Sha256], kSha256Abc);
        ExpectMarks(c.marked);
    }
}

// Calculates once; each case then changes only the clipboard and waits for the window to react,
// and each change replaces the mark the previous one gave. A tagged line naming x.iso or its whole
// path marks the row of its tag; a line naming y.iso or a bare wrong digest marks nothing.
TEST_F(MainDialogMarksTest, AClipboardLineNamingTheFileJudgesItsDigest) {
    Calculate();
    struct Case {
        const char* name;
        std::string clipboard;
        Marked marked;
    };
    const Case cases[] = {
        // Untagged, 64 digits may be another algorithm's than SHA-256's.
        {"a wrong untagged digest named for the file", kSha256Other + "  x.iso\n", {}},
        {"a wrong SHA-256 named for the file", "SHA256 (x.iso) = " + kSha256Other,
         {{Sha256, {kMismatch, "Does not match the clipboard"}}}},
        {"a wrong tagged digest", "SHA1 (x.iso) = " + std::string(40, '0'),
         {{Sha1, {kMismatch, "Does not match the clipboard"}}}},
        {"the right digest named by the whole path", "MD5 (" + file + ") = " + kMd5Abc,
         {{Md5, {kMatch, "Matches the clipboard"}}}},
        {"a wrong digest named for another file", kSha256Other + "  y.iso", {}},
        {"a wrong digest alone", kSha256Other, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetClipboardText(Wide(c.clipboard));
        AwaitMarks(c.marked);
        ExpectMarks(c.marked);
    }
}

// One window through four steps: a list's mismatch; a bare MD5 digest on the clipboard that equals
// the result, adding a match while the list's mark stays, unlike the bare wrong digest of the test
// above; another path in the data box, clearing every result and mark without a recalculation; and
// HMAC mode, where the list still beside x.iso and a line naming it mark nothing.
TEST_F(MainDialogMarksTest, MarksGoWithTheDataAndAreNotForHmacs) {
    ui_test::WriteBytes(folder + "x.iso.sha256", kSha256Other + "  x.iso\n");
    Calculate();
    ExpectMarks({{Sha256, {kMismatch, "Does not match x.iso.sha256"}}});

    // The checksum file's mark stays while the clipboard changes.
    SetClipboardText(Wide(kMd5Abc));
    const Marked both = {{Md5, {kMatch, "Matches the clipboard"}},
                         {Sha256, {kMismatch, "Does not match x.iso.sha256"}}};
    AwaitMarks(both);
    ExpectMarks(both);

    // Another file in the data box: the results and every mark go.
    ui::SetWindowString(Item(IDC_DATA), folder + "y.iso");
    ExpectMarks({});

    // HMACs are never judged by checksum files or named lines.
    SetClipboardText(Wide(kSha256Other + "  x.iso"));
    ui::SetWindowString(Item(IDC_DATA), file);
    Click(IDC_HMAC, true);
    ui::SetWindowString(Item(IDC_KEY), "key");
    Calculate();
    ASSERT_FALSE(dialog->resultText[Sha256].empty());
    // A condition that never holds waits the whole limit, giving a late clipboard notification
    // time to arrive; AwaitMarks would return at once, as the expected state of no marks already
    // holds.
    ui_test::PumpMessagesUntil([] { return false; }, 200);
    ExpectMarks({});
}

// The console program of this build, beside the window tests.
std::string CliExe() {
    char path[MAX_PATH + 1];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string exe(path, length);
    exe.erase(exe.find_last_of('\\') + 1);
    exe += QUANDREL_CLI_EXE_FROM_TESTS;
    for (char& c : exe) {
        if (c == '/') c = '\\';
    }
    return exe;
}

// The exit code of "quandrel-cli -c LIST", run in `folder`.
DWORD CheckWithCli(const std::string& list, const std::string& folder) {
    std::string commandLine = "\"" + CliExe() + "\" -c --quiet \"" + list + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                        nullptr, folder.c_str(), &startup, &process)) {
        return DWORD(-1);
    }
    DWORD code = DWORD(-2);
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &code);
    } else {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// Three saves from one window, each read back and checked with the console program. Four rows give
// one tagged line per digest in row order; saved into sub, the line names ../x.iso and the check
// runs from sub; with SHA-256 alone, saving over a longer x.iso.sha256 leaves exactly one
// two-space line, so the old bytes are gone. Then x.iso becomes "abd" and the same list makes the
// check exit with 1.
TEST_F(MainDialogMarksTest, SavedChecksumFilesReadBack) {
    // Records the message boxes shown from here on; the saves must show none.
    ui_test::RecordedMessages messages;
    // Several digests: tagged lines in the window's row order.
    Calculate();
    const std::string hashFile = folder + "x.hash";
    ASSERT_TRUE(dialog->SaveChecksumFileTo(hashFile));
    EXPECT_EQ(ReadBytes(hashFile), "MD5 (x.iso) = " + kMd5Abc + "\nSHA1 (x.iso) = " + kSha1Abc +
                                       "\nSHA256 (x.iso) = " + kSha256Abc +
                                       "\nCRC32 (x.iso) = 352441c2\n");
    EXPECT_EQ(CheckWithCli(hashFile, folder), 0u);

    // In a folder below the file's: the file relative to it.
    const std::string belowFile = folder + "sub\\x.hash";
    ASSERT_TRUE(dialog->SaveChecksumFileTo(belowFile));
    // The relative name uses a forward slash, though the folders were given with backslashes.
    EXPECT_NE(ReadBytes(belowFile).find("MD5 (../x.iso) = "), std::string::npos)
        << ReadBytes(belowFile);
    EXPECT_EQ(CheckWithCli(belowFile, folder + "sub"), 0u);

    // One digest: the GNU line of its checksum file, replacing one there.
    for (int row : {Md5, Sha1, Crc32}) Click(MainDialog::kRows[row].checkId, false);
    Calculate();
    const std::string shaFile = folder + "x.iso.sha256";
    // Longer than the new content, so bytes left after the new line would show in the comparison
    // below.
    ui_test::WriteBytes(shaFile, "an older list, longer than the new one\n\n\n\n\n\n\n\n\n\n");
    ASSERT_TRUE(dialog->SaveChecksumFileTo(shaFile));
    EXPECT_EQ(ReadBytes(shaFile), kSha256Abc + "  x.iso\n");
    EXPECT_EQ(CheckWithCli(shaFile, folder), 0u);
    EXPECT_TRUE(messages.shown.empty());

    // A changed file fails the check.
    ui_test::WriteBytes(file, "abd");
    EXPECT_EQ(CheckWithCli(shaFile, folder), 1u);
}

// Writes "abc" under kUnicodeFileName and types the path as UTF-8. Saving must show no message and
// write the name as UTF-8, and the console program, started in folder with the bare list name,
// must accept the list. A tagged clipboard line with that name and a wrong SHA-256 then marks the
// row red.
TEST_F(MainDialogMarksTest, AFileNamedInAnyScriptIsSavedAndMarkedByItsName) {
    const std::wstring wideFolder = ui_test::WideTempFolder() + L"quandrel-marks\\";
    const std::wstring unicodeFile = wideFolder + ui_test::kUnicodeFileName;
    const std::wstring listFile = wideFolder + L"u.sha256";
    ui_test::WriteBytes(unicodeFile, "abc");
    for (int row : {Md5, Sha1, Crc32}) Click(MainDialog::kRows[row].checkId, false);
    ui::SetWindowString(Item(IDC_DATA), ui_test::Utf8(unicodeFile));
    Calculate();
    ASSERT_EQ(dialog->resultText[Sha256], kSha256Abc);

    // Saved: the name in UTF-8, read back by the console program.
    ui_test::RecordedMessages messages;
    ASSERT_TRUE(dialog->SaveChecksumFileTo(ui_test::Utf8(listFile)));
    EXPECT_TRUE(messages.shown.empty());
    // Opened through the wide API and read raw, up to 512 bytes, so the bytes on disk are compared
    // without conversion.
    HANDLE list = CreateFileW(listFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(list, INVALID_HANDLE_VALUE);
    char bytes[512] = {};
    DWORD read = 0;
    ReadFile(list, bytes, sizeof bytes, &read, nullptr);
    CloseHandle(list);
    EXPECT_EQ(std::string(bytes, read),
              kSha256Abc + "  " + ui_test::Utf8(ui_test::kUnicodeFileName) + "\n");
    EXPECT_EQ(CheckWithCli("u.sha256", folder), 0u);

    // Named on the clipboard with another SHA-256: red.
    SetClipboardText(L"SHA256 (" + std::wstring(ui_test::kUnicodeFileName) + L") = " +
                     std::wstring(64, L'7'));
    const Marked marked = {{Sha256, {kMismatch, "Does not match the clipboard"}}};
    AwaitMarks(marked);
    ExpectMarks(marked);
    // These two are not in RemoveScratchFiles' list, so the test deletes them itself; a failed
    // ASSERT above returns before this and leaves them.
    DeleteFileW(listFile.c_str());
    DeleteFileW(unicodeFile.c_str());
}

// Saving from the system menu shows IDS_CALCULATE_FILE_FIRST both with nothing calculated and
// after a text's digests. Saving a file's digests into a folder that does not exist returns false
// and shows exactly IDS_CHECKSUM_FILE_NOT_WRITTEN, its text naming the path.
TEST_F(MainDialogMarksTest, SavingNeedsAFileCalculatedAndReportsAFailedWrite) {
    ui_test::RecordedMessages messages;
    // Clears the record, sends the menu command as the system menu would, and returns the ids of
    // the messages that command showed.
    const auto save = [&] {
        messages.shown.clear();
        SendMessageW(Window(), WM_SYSCOMMAND, IDM_SAVE_CHECKSUMS, 0);
        return messages.Ids();
    };
    const std::vector<unsigned> calculateFirst = {IDS_CALCULATE_FILE_FIRST};
    EXPECT_EQ(save(), calculateFirst);  // nothing calculated yet
    Choose(IDC_DATA_FORMAT, engine::DataText);
    ui::SetWindowString(Item(IDC_DATA), "abc");
    Calculate();
    ASSERT_EQ(dialog->resultText[Sha256], kSha256Abc);
    EXPECT_EQ(save(), calculateFirst);  // a text's digests

    Choose(IDC_DATA_FORMAT, engine::DataFile);
    ui::SetWindowString(Item(IDC_DATA), file);
    Calculate();
    // Cleared by hand, since this save goes through SaveChecksumFileTo rather than the save
    // lambda.
    messages.shown.clear();
    EXPECT_FALSE(dialog->SaveChecksumFileTo(folder + "missing\\x.hash"));
    ASSERT_EQ(messages.Ids(), std::vector<unsigned>{IDS_CHECKSUM_FILE_NOT_WRITTEN});
    EXPECT_NE(messages.shown[0].text.find("missing\\x.hash"), std::string::npos);
}

}  // namespace
