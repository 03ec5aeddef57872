// The dialog that makes a checksum file for a folder, driven through its
// messages: the file it writes, the default name that follows the folder and
// the algorithm, replacing, files left out, Stop and Escape, and a folder
// dropped on the main window.
#include "ui/folder_checksums/folder_checksums_dialog.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/checksum_files/checksum_list.h"
#include "engine/files/text_encoding.h"
#include "ui/framework/dialog.h"
#include "ui/main_window/main_dialog.h"
#include "ui/framework/profile.h"
#include "ui/resources/resource.h"
#include "ui/framework/win32.h"
#include "ui_test_support.h"

namespace {

const std::string kSha256Abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const std::string kSha256Empty = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
const std::string kMd5Abc = "900150983cd24fb0d6963f7d28e17f72";
// "Жёлудь.txt"
const wchar_t kCyrillicName[] = L"\u0416\u0451\u043b\u0443\u0434\u044c.txt";

// Binary mode keeps the bytes as written, without newline translation; a missing file reads as an
// empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path) {
    return GetFileAttributesW(engine::WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A folder of the test's own: a.txt ("abc"), sub\b.txt (empty) and a file
// with a Cyrillic name ("abc").
class FolderChecksumsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        profile.SetLocation("QuandrelTests", "FolderChecksums");
        // Choices stored by earlier runs would otherwise decide the dialog's starting algorithm
        // and list path.
        SHDeleteKeyA(HKEY_CURRENT_USER, profile.KeyPath().c_str());
        folder = ui_test::TempFolder() + "quandrel-folder-dialog-" +
                 std::to_string(GetCurrentProcessId());
        // A folder left behind by an interrupted run is removed before the folder is made again.
        RemoveFolder();
        CreateDirectoryA(folder.c_str(), nullptr);
        CreateDirectoryA((folder + "\\sub").c_str(), nullptr);
        ui_test::WriteBytes(folder + "\\a.txt", "abc");
        ui_test::WriteBytes(folder + "\\sub\\b.txt", "");
        // The Cyrillic file is written through its wide path, since its name cannot pass through a
        // narrow one.
        ui_test::WriteBytes(engine::WideFromUtf8(folder) + L"\\" + kCyrillicName, "abc");
        // The default list sits inside the folder and is named after the folder, with the
        // algorithm's extension.
        listPath = folder + "\\" + FolderName() + ".sha256";
    }
    void TearDown() override {
        dialog.reset();
        RemoveFolder();
        SHDeleteKeyA(HKEY_CURRENT_USER, profile.KeyPath().c_str());
    }

    // The folder path has no trailing separator here, so this yields its last component.
    std::string FolderName() const { return folder.substr(folder.rfind('\\') + 1); }
    void RemoveFolder() const {
        std::wstring from = engine::WideFromUtf8(folder);
        from.push_back(L'\0');
        SHFILEOPSTRUCTW operation{};
        operation.wFunc = FO_DELETE;
        operation.pFrom = from.c_str();
        operation.fFlags = FOF_NO_UI;
        SHFileOperationW(&operation);
    }

    // folderPath is set before Create so the dialog sees it when it opens. With withVerify false,
    // verify stays empty and the dialog shows no Verify button.
    void Open(const std::string& preset, bool withVerify = true) {
        FolderChecksumsDialog::VerifyList verify;
        // The callback only records the path it is handed.
        if (withVerify) verify = [this](HWND, const std::string& path) { verified.push_back(path); };
        dialog = std::make_unique<FolderChecksumsDialog>(profile, verify);
        dialog->folderPath = preset;
        ASSERT_TRUE(dialog->Create());
    }
    HWND Item(int id) const { return dialog->Item(id); }
    std::string Text(int id) const { return ui::WindowText(Item(id)); }
    // Shown once the dialog is (the test leaves it hidden).
    bool Shown(int id) const { return (GetWindowLongW(Item(id), GWL_STYLE) & WS_VISIBLE) != 0; }
    // The control's handle goes in lParam, as with a real click.
    void Command(int id, int code = BN_CLICKED) {
        SendMessageW(dialog->Window(), WM_COMMAND, MAKEWPARAM(id, code),
                     reinterpret_cast<LPARAM>(Item(id)));
    }
    // CB_SETCURSEL sends no selection notification, so CBN_SELCHANGE is sent by hand to let the
    // dialog react.
    void ChooseAlgorithm(const digest::AlgorithmDescription& algorithm) {
        const LRESULT index =
            SendMessageW(Item(IDC_FOLDER_ALGORITHM), CB_FINDSTRINGEXACT, WPARAM(-1),
                         reinterpret_cast<LPARAM>(engine::WideFromUtf8(algorithm.name).c_str()));
        ASSERT_GE(index, 0) << algorithm.name;
        SendMessageW(Item(IDC_FOLDER_ALGORITHM), CB_SETCURSEL, WPARAM(index), 0);
        Command(IDC_FOLDER_ALGORITHM, CBN_SELCHANGE);
    }
    // The dialog's messages as its own loop would handle them (Escape
    // included), until the run has ended.
    bool AwaitEnd() {
        return ui_test::PumpMessagesUntil([this] { return !dialog->Running(); }, 60000);
    }
    // LB_GETTEXT takes no buffer length, so each line must fit in 1024 characters.
    std::vector<std::string> Problems() const {
        std::vector<std::string> lines;
        const int count = int(SendMessageW(Item(IDC_FOLDER_PROBLEMS), LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t line[1024] = {};
            SendMessageW(Item(IDC_FOLDER_PROBLEMS), LB_GETTEXT, WPARAM(i),
                         reinterpret_cast<LPARAM>(line));
            lines.push_back(engine::Utf8FromWide(line));
        }
        return lines;
    }
    // The value is read from the Settings subkey of the profile's key. One character is held back
    // for the null. Any failure returns "(missing)".
    std::string Stored(const char* name) const {
        char value[256] = {};
        DWORD size = sizeof value - 1;
        const std::string section = profile.KeyPath() + "\\Settings";
        if (RegGetValueA(HKEY_CURRENT_USER, section.c_str(), name, RRF_RT_REG_SZ, nullptr, value,
                         &size) != ERROR_SUCCESS) {
            return "(missing)";
        }
        return value;
    }

    using FolderChecksumsDialog = ui::FolderChecksumsDialog;
    ui_test::RecordedMessages messages;
    ui::Profile profile;
    std::string folder;
    std::string listPath;
    std::vector<std::string> verified;
    std::unique_ptr<FolderChecksumsDialog> dialog;
};

TEST_F(FolderChecksumsDialogTest, CreateWritesTheChecksumFileAndOffersToVerifyIt) {
    // Given with a trailing separator and a "." on the way: shown as the full path.
    Open(folder + "\\.\\");
    // The given path is shown normalised, without "." or the trailing separator.
    EXPECT_EQ(Text(IDC_FOLDER_PATH), folder);
    EXPECT_EQ(Text(IDC_FOLDER_ALGORITHM), "SHA-256");
    EXPECT_EQ(Text(IDC_FOLDER_LIST_PATH), listPath);
    // Verify stays disabled until a list has been written.
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_FOLDER_VERIFY)));

    // Running is already true after the command returns, so the run carries on while messages are
    // pumped.
    Command(IDOK);
    EXPECT_TRUE(dialog->Running());
    ASSERT_TRUE(AwaitEnd());

    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Text(IDC_FOLDER_RESULT), "3 files, written to " + listPath);
    EXPECT_TRUE(Problems().empty());
    const std::string cyrillic = engine::Utf8FromWide(kCyrillicName);
    // The expected content fixes both the line order and the forward slash in "sub/b.txt".
    EXPECT_EQ(ReadFile(listPath), kSha256Abc + "  a.txt\n" + kSha256Empty + "  sub/b.txt\n" +
                                      kSha256Abc + "  " + cyrillic + "\n");
    // Read back as the verification reads it.
    const engine::ChecksumList list = engine::ReadChecksumList(ReadFile(listPath), listPath);
    ASSERT_EQ(list.entries.size(), 3u);
    EXPECT_TRUE(list.badLines.empty());
    EXPECT_EQ(list.entries[2].name, cyrillic);
    // The entry's algorithm is matched by its row.
    EXPECT_EQ(list.entries[2].algorithm->row, digest::Sha256Algorithm.row);
    EXPECT_EQ(Stored("FolderAlgorithm"), "sha256");

    ASSERT_TRUE(Shown(IDC_FOLDER_VERIFY));
    ASSERT_TRUE(IsWindowEnabled(Item(IDC_FOLDER_VERIFY)));
    // Verify hands the written list's path to the callback.
    Command(IDC_FOLDER_VERIFY);
    EXPECT_EQ(verified, std::vector<std::string>{listPath});
}

TEST_F(FolderChecksumsDialogTest, TheChecksumFileFollowsFolderAndAlgorithmUntilEdited) {
    // With no folder there is no list path to derive.
    Open("");
    EXPECT_EQ(Text(IDC_FOLDER_LIST_PATH), "");
    // Setting an edit control's text sends EN_CHANGE, which is how the dialog sees the new folder.
    SetWindowTextW(Item(IDC_FOLDER_PATH), engine::WideFromUtf8(folder).c_str());
    EXPECT_EQ(Text(IDC_FOLDER_LIST_PATH), listPath);
    ChooseAlgorithm(digest::Md5Algorithm);
    // MD5 changes only the extension of the derived name.
    const std::string md5List = folder + "\\" + FolderName() + ".md5";
    EXPECT_EQ(Text(IDC_FOLDER_LIST_PATH), md5List);

    const std::string own = folder + "\\mine.txt";
    // A path the user types stops following the folder and algorithm.
    SetWindowTextW(Item(IDC_FOLDER_LIST_PATH), engine::WideFromUtf8(own).c_str());
    ChooseAlgorithm(digest::Crc32Algorithm);
    EXPECT_EQ(Text(IDC_FOLDER_LIST_PATH), own);
    // Emptied, it follows again.
    SetWindowTextW(Item(IDC_FOLDER_LIST_PATH), L"");
    // CRC-32 takes the .sfv extension.
    EXPECT_EQ(Text(IDC_FOLDER_LIST_PATH), folder + "\\" + FolderName() + ".sfv");

    // A bare name goes into the folder.
    SetWindowTextW(Item(IDC_FOLDER_LIST_PATH), L"bare.sfv");
    Command(IDOK);
    ASSERT_TRUE(AwaitEnd());
    // 15 characters is "a.txt", a space, an 8-digit CRC and the newline (5 + 1 + 8 + 1).
    EXPECT_EQ(ReadFile(folder + "\\bare.sfv").substr(0, 15), "a.txt 352441C2\n");

    // The last choice is what the next dialog starts with.
    SetWindowTextW(Item(IDC_FOLDER_LIST_PATH), L"");
    ChooseAlgorithm(digest::Md5Algorithm);
    Command(IDOK);
    ASSERT_TRUE(AwaitEnd());
    // 39 characters is a 32-digit MD5, two spaces and "a.txt" (32 + 2 + 5).
    EXPECT_EQ(ReadFile(md5List).substr(0, 39), kMd5Abc + "  a.txt");
    // Destroying and reopening reads the stored algorithm back from the profile.
    dialog.reset();
    Open(folder);
    EXPECT_EQ(Text(IDC_FOLDER_ALGORITHM), "MD5");
    EXPECT_EQ(Text(IDC_FOLDER_LIST_PATH), md5List);
}

TEST_F(FolderChecksumsDialogTest, AnExistingChecksumFileIsReplacedOnlyWhenTheUserSaysSo) {
    ui_test::WriteBytes(listPath, "old");
    Open(folder);
    // The recorded message box answers No to the question that comes before the run.
    messages.answer = IDNO;
    Command(IDOK);
    // After No, no run starts.
    EXPECT_FALSE(dialog->Running());
    ASSERT_EQ(messages.Ids(), std::vector<unsigned>{IDS_FOLDER_REPLACE});
    EXPECT_NE(messages.shown[0].text.find(listPath), std::string::npos);
    EXPECT_EQ(messages.shown[0].style & MB_YESNO, UINT(MB_YESNO));
    EXPECT_EQ(ReadFile(listPath), "old");

    messages.answer = IDYES;
    Command(IDOK);
    ASSERT_TRUE(AwaitEnd());
    // 72 characters is a 64-digit SHA-256, two spaces, "a.txt" and the newline.
    EXPECT_EQ(ReadFile(listPath).substr(0, 72), kSha256Abc + "  a.txt\n");
}

TEST_F(FolderChecksumsDialogTest, FilesThatCannotBeReadAreListedWithTheReason) {
    // Held by another program that lets nobody read it.
    const HANDLE held = CreateFileA((folder + "\\a.txt").c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Open(folder);
    Command(IDOK);
    ASSERT_TRUE(AwaitEnd());
    // The handle is held for the whole run and released only after it ends.
    CloseHandle(held);
    EXPECT_EQ(Text(IDC_FOLDER_RESULT),
              "2 files, written to " + listPath + ". 1 left out, listed below.");
    EXPECT_EQ(Problems(), std::vector<std::string>{"a.txt: The file is in use by another program"});
    EXPECT_EQ(ReadFile(listPath).find("a.txt"), std::string::npos);
}

TEST_F(FolderChecksumsDialogTest, WithoutAFolderOrAWritableFileNothingIsWritten) {
    // Opening on a missing folder already shows a message, hence the clear before Create's message
    // is counted.
    Open(folder + "\\missing");
    messages.shown.clear();
    Command(IDOK);
    EXPECT_FALSE(dialog->Running());
    EXPECT_EQ(messages.Ids(), std::vector<unsigned>{IDS_FOLDER_SELECT_FOLDER});
    EXPECT_EQ(GetFocus(), Item(IDC_FOLDER_PATH));

    // A checksum file held by another program: the run ends, the write
    // fails and says why, and the file is as it was.
    messages.shown.clear();
    SetWindowTextW(Item(IDC_FOLDER_PATH), engine::WideFromUtf8(folder).c_str());
    const std::string held = folder + "\\held.sha256";
    ui_test::WriteBytes(held, "old");
    // With share mode 0 the dialog cannot open the list for writing.
    const HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    SetWindowTextW(Item(IDC_FOLDER_LIST_PATH), engine::WideFromUtf8(held).c_str());
    // The list exists, so the replace question comes first and is answered Yes.
    messages.answer = IDYES;
    Command(IDOK);
    ASSERT_TRUE(AwaitEnd());
    CloseHandle(holder);
    ASSERT_EQ(messages.Ids(), (std::vector<unsigned>{IDS_FOLDER_REPLACE, IDS_FOLDER_WRITE_FAILED}));
    EXPECT_EQ(messages.shown[1].text.rfind("Could not write the checksum file \"" + held + "\": ", 0),
              0u)
        << messages.shown[1].text;
    // The prefix plus path plus "\": " is held.size() + 38 characters, so more than held.size() +
    // 40 means at least three characters of reason.
    EXPECT_GT(messages.shown[1].text.size(), held.size() + 40) << "no reason given";
    EXPECT_EQ(ReadFile(held), "old");
    // A failed write leaves no result line, and Verify stays disabled.
    EXPECT_EQ(Text(IDC_FOLDER_RESULT), "");
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_FOLDER_VERIFY)));
}

// A folder given that is none is said at once, with no list path made from
// it; where the list would go is checked before anything is digested.
TEST_F(FolderChecksumsDialogTest, PathsThatCannotWorkAreSaidBeforeAnythingIsDigested) {
    const struct {
        std::string given;
        unsigned message;
    } folders[] = {
        {folder + "\\a.txt", IDS_FOLDER_IS_A_FILE},
        {folder + "\\missing", IDS_FOLDER_MISSING},
    };
    for (const auto& c : folders) {
        SCOPED_TRACE(c.given);
        messages.shown.clear();
        // These messages come as the dialog opens.
        Open(c.given);
        EXPECT_EQ(messages.Ids(), std::vector<unsigned>{c.message});
        ASSERT_FALSE(messages.shown.empty());
        EXPECT_NE(messages.shown[0].text.find(c.given), std::string::npos);
        // No list path is made from a folder that does not work.
        EXPECT_EQ(Text(IDC_FOLDER_LIST_PATH), "");
        dialog.reset();
    }
    const struct {
        std::string list;
        unsigned message;
    } lists[] = {
        {folder + "\\no folder\\x.sha256", IDS_FOLDER_LIST_NO_FOLDER},
        {folder + "\\a.txt\\x.sha256", IDS_FOLDER_LIST_NO_FOLDER},
        {folder + "\\sub", IDS_FOLDER_LIST_IS_FOLDER},
    };
    Open(folder);
    for (const auto& c : lists) {
        SCOPED_TRACE(c.list);
        messages.shown.clear();
        SetWindowTextW(Item(IDC_FOLDER_LIST_PATH), engine::WideFromUtf8(c.list).c_str());
        Command(IDOK);
        EXPECT_FALSE(dialog->Running());
        EXPECT_EQ(messages.Ids(), std::vector<unsigned>{c.message});
        // Focus goes back to the list path so it can be corrected.
        EXPECT_EQ(GetFocus(), Item(IDC_FOLDER_LIST_PATH));
    }
}

// The question about replacing is asked when the list is written: a file
// that appears while the folder is digested is asked about then.
TEST_F(FolderChecksumsDialogTest, AFileThatAppearsDuringTheRunIsAskedAboutWhenTheListIsWritten) {
    // 16 MiB digested with MD2 keeps the run going long enough to create the file in the middle of
    // it.
    ui_test::WritePatternFile(folder + "\\big.bin", std::size_t(16) << 20);
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "replaced" : "kept");
        Open(folder);
        ChooseAlgorithm(digest::Md2Algorithm);
        const std::string md2List = Text(IDC_FOLDER_LIST_PATH);
        // With no list present at the start, the question before the run is not asked.
        DeleteFileA(md2List.c_str());
        messages.shown.clear();
        Command(IDOK);
        ASSERT_TRUE(dialog->Running());
        // The list file appears while the run is in progress.
        ui_test::WriteBytes(md2List, "appeared");
        // The answer is set before pumping, because the question comes only when the list is
        // written.
        messages.answer = answer;
        ASSERT_TRUE(AwaitEnd());
        // This is IDS_REPLACE_FILE, not IDS_FOLDER_REPLACE, the message asked before a run.
        ASSERT_EQ(messages.Ids(), std::vector<unsigned>{IDS_REPLACE_FILE});
        EXPECT_NE(messages.shown[0].text.find(md2List), std::string::npos);
        if (answer == IDNO) {
            EXPECT_EQ(ReadFile(md2List), "appeared");
            EXPECT_EQ(Text(IDC_FOLDER_RESULT),
                      "Not written: a file of that name appeared meanwhile and was kept.");
        } else {
            EXPECT_NE(ReadFile(md2List).find("  a.txt\n"), std::string::npos);
        }
        dialog.reset();
    }
}

TEST_F(FolderChecksumsDialogTest, WithoutAVerifyCallbackThereIsNoVerifyButton) {
    Open(folder, false);
    EXPECT_FALSE(Shown(IDC_FOLDER_VERIFY));
    Command(IDOK);
    ASSERT_TRUE(AwaitEnd());
    EXPECT_FALSE(Shown(IDC_FOLDER_VERIFY));
}

// A large file digested with a slow algorithm, stopped at once: the dialog
// stays open and writes nothing.
TEST_F(FolderChecksumsDialogTest, StopAndEscapeEndTheRunAndWriteNothing) {
    // 32 MiB digested with MD2 keeps the run going when Stop or Escape arrives.
    ui_test::WritePatternFile(folder + "\\big.bin", std::size_t(32) << 20);
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Stop");
        Open(folder);
        ChooseAlgorithm(digest::Md2Algorithm);
        const std::string md2List = Text(IDC_FOLDER_LIST_PATH);
        Command(IDOK);
        ASSERT_TRUE(dialog->Running());
        // During a run only Stop is enabled; OK and the folder box are disabled.
        EXPECT_TRUE(IsWindowEnabled(Item(IDC_FOLDER_STOP)));
        EXPECT_FALSE(IsWindowEnabled(Item(IDOK)));
        EXPECT_FALSE(IsWindowEnabled(Item(IDC_FOLDER_PATH)));
        if (escape) {
            // During a run, Escape stops the run instead of closing the dialog.
            Command(IDCANCEL);
        } else {
            Command(IDC_FOLDER_STOP);
        }
        ASSERT_TRUE(AwaitEnd());
        EXPECT_NE(dialog->Window(), nullptr) << "the dialog closed";
        EXPECT_EQ(Text(IDC_FOLDER_RESULT), "Stopped: no checksum file was written.");
        EXPECT_FALSE(Exists(md2List));
        EXPECT_TRUE(IsWindowEnabled(Item(IDOK)));
        EXPECT_FALSE(IsWindowEnabled(Item(IDC_FOLDER_STOP)));
        dialog.reset();
    }
}

// The folder dialog of this thread, when one is open.
HWND FindFolderDialog() {
    // The folder dialog is recognised by having both the folder and algorithm controls. The
    // callback stores the match through lParam and returns FALSE to end the enumeration.
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM lParam) -> BOOL {
            if (GetDlgItem(window, IDC_FOLDER_PATH) != nullptr &&
                GetDlgItem(window, IDC_FOLDER_ALGORITHM) != nullptr) {
                *reinterpret_cast<HWND*>(lParam) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// What the folder dialog opened from the drop showed, read from inside its
// own modal loop by a thread timer, which then closes it.
std::string droppedFolderShown;
// These are globals because a timer procedure receives no context of its own.
bool droppedDialogSeen = false;

// Each tick returns until the dialog exists; the timer is then killed so the reading happens only
// once.
void CALLBACK CloseFolderDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND found = FindFolderDialog();
    if (found == nullptr) return;
    KillTimer(nullptr, timer);
    droppedDialogSeen = true;
    droppedFolderShown = ui::WindowText(GetDlgItem(found, IDC_FOLDER_PATH));
    // Posting IDCANCEL closes the idle dialog, which ends its modal loop.
    PostMessageW(found, WM_COMMAND, IDCANCEL, 0);
}

// This builds a narrow drop: GHND zeroing leaves fWide false. The size allows for the path, its
// null and the list's closing null.
HDROP MakeDrop(const std::string& path) {
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + path.size() + 2);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    std::memcpy(reinterpret_cast<char*>(header + 1), path.c_str(), path.size() + 1);
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

TEST_F(FolderChecksumsDialogTest, ADroppedFolderAndTheSystemMenuOpenTheDialog) {
    ui::MainDialog main(profile);
    ASSERT_TRUE(main.Create());
    droppedDialogSeen = false;
    // The thread timer fires inside the dialog's modal loop, which dispatches this thread's
    // messages.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseFolderDialog);
    // Returns once the dialog, modal to the main window, has closed.
    SendMessageW(main.Window(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(folder)), 0);
    // The timer is killed here as well, in case it never found the dialog.
    KillTimer(nullptr, timer);
    EXPECT_TRUE(droppedDialogSeen);
    EXPECT_EQ(droppedFolderShown, folder);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(main.dataText, "");
    // Once the modal dialog closes, the main window is enabled again.
    EXPECT_TRUE(IsWindowEnabled(main.Window()));

    // From the system menu: no folder yet.
    droppedDialogSeen = false;
    // A sentinel value that the timer must overwrite, so a missed read shows up.
    droppedFolderShown = "unread";
    const UINT_PTR again = SetTimer(nullptr, 0, 50, CloseFolderDialog);
    SendMessageW(main.Window(), WM_SYSCOMMAND, IDM_FOLDER_CHECKSUMS, 0);
    KillTimer(nullptr, again);
    EXPECT_TRUE(droppedDialogSeen);
    // Opened from the system menu, the folder box starts empty.
    EXPECT_EQ(droppedFolderShown, "");
    main.Destroy();
}

}  // namespace
