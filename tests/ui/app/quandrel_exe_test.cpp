// The real Quandrel.exe, started as a user starts it, watched from outside:
// its window is found by its process, its controls are read with WM_GETTEXT,
// the registry is checked after a maintenance run, the help viewer is looked
// for, and the version resource is read as Explorer reads it.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <map>
#include <string>
#include <vector>

#include "engine/calculation/calculator.h"
#include "program_run.h"
#include "ui_test_support.h"

namespace {

using ui_test::BuiltExe;
using ui_test::kPatience;
using ui_test::ProgramRun;
using ui_test::QuandrelExe;

// The text of every child control, by control id, read from outside.
std::map<int, std::string> ControlTexts(HWND window) {
    std::map<int, std::string> texts;
    // EnumChildWindows reaches every descendant, not only direct children. The map travels through
    // LPARAM because only a capture-less lambda converts to the callback type. Controls sharing an
    // id overwrite one another.
    EnumChildWindows(
        window,
        [](HWND child, LPARAM lParam) -> BOOL {
            const LRESULT length = SendMessageA(child, WM_GETTEXTLENGTH, 0, 0);
            // One extra character leaves room for the terminating null that WM_GETTEXT writes. The
            // string is then trimmed to the count actually copied, and a count of zero or less
            // gives "".
            std::string text(std::size_t(length) + 1, '\0');
            const LRESULT copied = SendMessageA(child, WM_GETTEXT, WPARAM(text.size()),
                                                reinterpret_cast<LPARAM>(&text[0]));
            text.resize(copied > 0 ? std::size_t(copied) : 0);
            (*reinterpret_cast<std::map<int, std::string>*>(lParam))[GetDlgCtrlID(child)] = text;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

bool KeyExists(const char* path) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// Creates any missing keys along the path. The size includes the terminating null, as REG_SZ
// requires. The ASSERT works here because the function returns void.
void WriteValue(const char* path, const char* name, const char* value) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                   DWORD(std::strlen(value) + 1));
    RegCloseKey(key);
}

// The three keys nest: settings lie under the program key, which lies under the maker's key.
// SHDeleteKeyA on kMakerKey removes all of them recursively.
const char kProgramKey[] = "Software\\Ferrowby\\Quandrel";
const char kMakerKey[] = "Software\\Ferrowby";
const char kSettingsKey[] = "Software\\Ferrowby\\Quandrel\\2.02\\Settings";

// The string value `name` of the key at `path`; empty when missing.
std::string ReadValue(const char* path, const char* name) {
    char value[256] = {};
    // One byte less than the buffer keeps the last byte zero. A value longer than that fails the
    // read and yields "".
    DWORD size = sizeof value - 1;
    if (RegGetValueA(HKEY_CURRENT_USER, path, name, RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS) {
        return std::string();
    }
    return value;
}

TEST(QuandrelExe, StartedWithAFileShowsItsDigests) {
    // Removing every stored setting makes the program start with its defaults.
    SHDeleteKeyA(HKEY_CURRENT_USER, kMakerKey);  // a first start
    const std::string path = ui_test::TempFolder() + "quandrel-e2e-abc.txt";
    ui_test::WriteBytes(path, "abc");
    ProgramRun run("\"" + path + "\"");
    ASSERT_TRUE(run.Started()) << QuandrelExe();
    HWND window = run.MainWindow();
    ASSERT_NE(window, nullptr) << "no main window";

    std::map<int, std::string> texts = ControlTexts(window);
    EXPECT_EQ(texts[1030], "File");
    EXPECT_EQ(texts[1002], path);
    // The rows ticked by default: MD5, SHA1, RIPEMD160, CRC32.
    struct Row {
        int checkId;
        int resultId;
        const char* digest;  // null: not ticked, the box stays empty
    };
    const Row rows[] = {
        {1008, 1009, "900150983cd24fb0d6963f7d28e17f72"},
        {1038, 1037, nullptr},
        {1010, 1011, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {1018, 1019, "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc"},
        {1024, 1025, "352441c2"},
        {1006, 1007, nullptr},
    };
    for (const Row& row : rows) {
        const bool ticked = row.digest != nullptr;
        EXPECT_EQ(SendMessageA(GetDlgItem(window, row.checkId), BM_GETCHECK, 0, 0),
                  ticked ? BST_CHECKED : BST_UNCHECKED)
            << row.checkId;
        // Both branches are C strings, so an unticked row compares its box against "".
        EXPECT_EQ(texts[row.resultId], ticked ? row.digest : "") << row.resultId;
    }

    // Read before closing, because the window is gone afterwards. The expected WndRect joins the
    // edges in the order top, bottom, left, right: top 100, bottom 400, left 50, right 600 gives
    // "t:100b:400l:50r:600".
    RECT rect;
    GetWindowRect(window, &rect);
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    DWORD code = 1;
    ASSERT_TRUE(run.Exited(&code));
    EXPECT_EQ(code, 0u);
    // Closing wrote the settings of the first start.
    EXPECT_EQ(ReadValue(kSettingsKey, "CheckBoxes"), "01010001000010");
    EXPECT_EQ(ReadValue(kSettingsKey, "ComboBoxes"), "00");
    EXPECT_EQ(ReadValue(kSettingsKey, "WndRect"),
              "t:" + std::to_string(rect.top) + "b:" + std::to_string(rect.bottom) +
                  "l:" + std::to_string(rect.left) + "r:" + std::to_string(rect.right));
}

// The text of control `id` of `window`, read from outside in UTF-16.
std::wstring ControlText(HWND window, int id) {
    // Longer text is cut to the buffer. A missing control gives a null handle, the message goes
    // nowhere and the result is "".
    wchar_t text[1024] = {};
    SendMessageW(GetDlgItem(window, id), WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return text;
}

TEST(QuandrelExe, StartedWithAUnicodeNameShowsItsDigests) {
    SHDeleteKeyA(HKEY_CURRENT_USER, kMakerKey);
    const std::wstring path = ui_test::WideTempFolder() + ui_test::kUnicodeFileName;
    ui_test::WriteBytes(path, "abc");
    // A wide command line keeps the name from passing through the ANSI code page.
    ProgramRun run(L"\"" + path + L"\"");
    ASSERT_TRUE(run.Started());
    HWND window = run.MainWindow();
    ASSERT_NE(window, nullptr) << "no main window";
    EXPECT_EQ(ControlText(window, 1002), path);
    EXPECT_EQ(ControlText(window, 1009), L"900150983cd24fb0d6963f7d28e17f72");  // MD5
    EXPECT_EQ(ControlText(window, 1025), L"352441c2");                          // CRC32
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    DWORD code = 1;
    EXPECT_TRUE(run.Exited(&code));
    DeleteFileW(path.c_str());
    SHDeleteKeyA(HKEY_CURRENT_USER, kMakerKey);
}

// A calculation that takes a while: 128 MiB with all thirteen algorithms
// (MD2 alone runs for seconds), watched and stopped from outside.
class QuandrelExeBigFile : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Written once for the whole suite: 128 << 20 is 134,217,728 bytes.
        ui_test::WritePatternFile(BigFile(), std::size_t(128) << 20);
    }
    static void TearDownTestSuite() { DeleteFileA(BigFile().c_str()); }
    static std::string BigFile() { return ui_test::TempFolder() + "quandrel-e2e-128mib.bin"; }

    // Clearing the settings before and after each test keeps a stored selection from changing
    // which rows start ticked.
    void SetUp() override { SHDeleteKeyA(HKEY_CURRENT_USER, kMakerKey); }
    void TearDown() override { SHDeleteKeyA(HKEY_CURRENT_USER, kMakerKey); }

    // The progress bar while one shows; null otherwise.
    static HWND ProgressBar(HWND window) {
        // Only the first progress bar that is a direct child is looked at. It counts as shown only
        // while visible, which these tests take as a calculation running.
        HWND bar = FindWindowExW(window, nullptr, L"msctls_progress32", nullptr);
        return bar != nullptr && IsWindowVisible(bar) ? bar : nullptr;
    }
    // Waits until `done` holds; false after the patience.
    template <class Done>
    static bool WaitFor(Done done) {
        // Checks done first and sleeps 20 ms between checks. Unsigned subtraction of tick counts
        // stays correct when GetTickCount wraps around.
        for (DWORD start = GetTickCount(); !done(); Sleep(20)) {
            if (GetTickCount() - start > kPatience) return false;
        }
        return true;
    }
    static void Command(HWND window, int id, int code) {
        // Sent with the control's handle in lParam, as the control's own notification would be,
        // and handled before SendMessageW returns.
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, code),
                     reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
    }
    // Ticks exactly the rows whose check box ids are in `ticked`.
    static void TickOnly(HWND window, const std::vector<int>& ticked) {
        // BM_SETCHECK alone does not notify the parent, so BN_CLICKED follows to let the program
        // update itself as after a click. Of these thirteen ids, any not in `ticked` ends
        // unchecked.
        for (int id : {1008, 1038, 1010, 1012, 1014, 1016, 1018, 1020, 1026, 1006, 1022, 1024,
                       1039}) {
            const bool tick = std::find(ticked.begin(), ticked.end(), id) != ticked.end();
            SendMessageW(GetDlgItem(window, id), BM_SETCHECK, tick ? BST_CHECKED : BST_UNCHECKED,
                         0);
            Command(window, id, BN_CLICKED);
        }
    }
    static void PressCalculate(HWND window) {
        // Posted so the test goes on while the program calculates; a sent message would return
        // only after the handler had finished.
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(window, IDOK)));
    }
    // The digests of the big file by the engine here: MD5 and CRC-32.
    static std::vector<std::string> ExpectedMd5AndCrc32() {
        // Runs the engine in this process on the same file with only entries 0 and 11 selected.
        // Run is expected to give one result per selectable algorithm. Any other count gives
        // placeholders that no box will match.
        engine::Calculator calculator;
        unsigned char selection[engine::SelectableAlgorithmCount] = {};
        selection[0] = selection[11] = 1;
        std::vector<std::string> results;
        calculator.Run(engine::DataFile, BigFile().c_str(), 0, engine::KeyText, "", selection,
                       results);
        return results.size() == 13 ? std::vector<std::string>{results[0], results[11]}
                                    : std::vector<std::string>{"(failed)", "(failed)"};
    }
};

std::wstring Wide(const std::string& ascii) {
    // Each byte becomes one wide character, so only ASCII text converts correctly.
    return std::wstring(ascii.begin(), ascii.end());
}

TEST_F(QuandrelExeBigFile, TheWindowAnswersShowsProgressAndEscapeStopsIt) {
    const std::vector<std::string> expected = ExpectedMd5AndCrc32();
    ProgramRun run("");
    ASSERT_TRUE(run.Started());
    HWND window = run.MainWindow();
    ASSERT_NE(window, nullptr) << "no main window";

    // Earlier results: MD5 and CRC-32 of the file.
    SendMessageW(GetDlgItem(window, 1002), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(Wide(BigFile()).c_str()));
    TickOnly(window, {1008, 1024});
    PressCalculate(window);
    // A non-empty MD5 box marks the end of the first calculation.
    ASSERT_TRUE(WaitFor([&] { return !ControlText(window, 1009).empty(); }));
    ASSERT_EQ(ControlText(window, 1009), Wide(expected[0]));
    ASSERT_EQ(ControlText(window, 1025), Wide(expected[1]));

    // All thirteen: long enough to watch.
    TickOnly(window, {1008, 1038, 1010, 1012, 1014, 1016, 1018, 1020, 1026, 1006, 1022, 1024,
                      1039});
    PressCalculate(window);
    ASSERT_TRUE(WaitFor([&] { return ProgressBar(window) != nullptr; })) << "no progress bar";
    HWND bar = ProgressBar(window);
    // Taken as soon as the bar shows, so a later larger position proves the bar advanced during
    // the run.
    const int firstPosition = int(SendMessageW(bar, PBM_GETPOS, 0, 0));
    int laterPosition = firstPosition;
    int answered = 0;
    int unanswered = 0;
    // Each round waits up to 500 ms for an answer, then 20 ms. The loop ends after 20 answers with
    // an advanced bar, or when patience runs out.
    WaitFor([&] {
        DWORD_PTR result = 0;
        // A window that stopped pumping messages would let this time out.
        if (SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 500, &result) != 0) {
            ++answered;
        } else {
            ++unanswered;
        }
        laterPosition = int(SendMessageW(bar, PBM_GETPOS, 0, 0));
        return answered >= 20 && laterPosition > firstPosition;
    });
    EXPECT_EQ(unanswered, 0);
    EXPECT_GE(answered, 20);
    EXPECT_GT(laterPosition, firstPosition) << "the bar did not advance";
    EXPECT_FALSE(IsHungAppWindow(window));

    // Escape, where the keyboard focus is.
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    // Escape goes to the control with keyboard focus, as typing would. If the program's thread
    // reports no focus, the data box receives it.
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread);
    HWND focus = thread.hwndFocus != nullptr ? thread.hwndFocus : GetDlgItem(window, 1002);
    const DWORD escaped = GetTickCount();
    PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(focus, WM_KEYUP, VK_ESCAPE, 0);
    // The bar disappearing marks the calculation as stopped.
    ASSERT_TRUE(WaitFor([&] { return ProgressBar(window) == nullptr; }));
    std::printf("stopped %lu ms after Escape\n", GetTickCount() - escaped);
    EXPECT_TRUE(IsWindow(window)) << "Escape closed the window";
    // Stopping keeps the results from before the run and fills in nothing new.
    EXPECT_EQ(ControlText(window, 1009), Wide(expected[0]));
    EXPECT_EQ(ControlText(window, 1025), Wide(expected[1]));
    EXPECT_EQ(ControlText(window, 1037), L"");  // MD4 had no earlier result

    // Calculate again, on fresh boxes.
    TickOnly(window, {1008, 1024});
    SendMessageW(GetDlgItem(window, 1002), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(Wide(BigFile()).c_str()));
    // Changing the data text must already have cleared the earlier result, so the wait below sees
    // a result of the new calculation.
    ASSERT_EQ(ControlText(window, 1009), L"");
    PressCalculate(window);
    ASSERT_TRUE(WaitFor([&] { return !ControlText(window, 1009).empty(); }));
    EXPECT_EQ(ControlText(window, 1009), Wide(expected[0]));
    EXPECT_EQ(ControlText(window, 1025), Wide(expected[1]));

    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    DWORD code = 1;
    EXPECT_TRUE(run.Exited(&code));
    EXPECT_EQ(code, 0u);
}

TEST_F(QuandrelExeBigFile, ClosingDuringACalculationClosesAndWritesTheSettings) {
    // Written before the program starts, so the command-line calculation runs with these rows
    // ticked and lasts long enough to be interrupted.
    WriteValue(kSettingsKey, "CheckBoxes", "01111111111111");
    ProgramRun run("\"" + BigFile() + "\"");
    ASSERT_TRUE(run.Started());
    // From the command line the window shows once the calculation takes a while.
    HWND window = run.MainWindow();
    ASSERT_NE(window, nullptr) << "no main window";
    ASSERT_TRUE(WaitFor([&] { return ProgressBar(window) != nullptr; })) << "no progress bar";
    RECT rect;
    GetWindowRect(window, &rect);

    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);  // the caption's close box
    DWORD code = 1;
    ASSERT_TRUE(run.Exited(&code));
    EXPECT_EQ(code, 0u);
    // The settings written on closing must keep the stored selection even though the run was cut
    // short.
    EXPECT_EQ(ReadValue(kSettingsKey, "CheckBoxes"), "01111111111111");
    EXPECT_EQ(ReadValue(kSettingsKey, "ComboBoxes"), "00");
    EXPECT_EQ(ReadValue(kSettingsKey, "WndRect"),
              "t:" + std::to_string(rect.top) + "b:" + std::to_string(rect.bottom) +
                  "l:" + std::to_string(rect.left) + "r:" + std::to_string(rect.right));
}

TEST_F(QuandrelExeBigFile, EscapeStopsAVerificationAndThenClosesItsWindow) {
    // Three algorithms over the big file in one read: long enough to stop.
    const std::string list = ui_test::TempFolder() + "quandrel-e2e-big.sums";
    std::string name = BigFile();
    // Keeps only the part after the last backslash, the file name the list lines refer to.
    name.erase(0, name.find_last_of('\\') + 1);
    ui_test::WriteBytes(list, "SHA256 (" + name + ") = " + std::string(64, '0') + "\n" +
                                  "SHA512 (" + name + ") = " + std::string(128, '0') + "\n" +
                                  "WHIRLPOOL (" + name + ") = " + std::string(128, '0') + "\n");
    ProgramRun run("/verify \"" + list + "\"");
    ASSERT_TRUE(run.Started());
    HWND window = run.AwaitWindow([](HWND w) { return GetDlgItem(w, 1100) != nullptr; });
    ASSERT_NE(window, nullptr) << "no verification window";
    HWND bar = GetDlgItem(window, 1101);
    // A position above zero shows the verification has started; 1105 still enabled shows it has
    // not yet finished.
    ASSERT_TRUE(WaitFor([&] { return SendMessageW(bar, PBM_GETPOS, 0, 0) > 0; }));
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(window, 1105))) << "finished before the stop";

    // The first Escape only stops the run; the window stays open.
    PostMessageW(GetDlgItem(window, 1100), WM_KEYDOWN, VK_ESCAPE, 1);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowEnabled(GetDlgItem(window, 1105)); }));
    EXPECT_TRUE(IsWindow(window));
    // Every entry is still listed, as not checked.
    EXPECT_EQ(ControlText(window, 1103), L"Stopped: 0 OK, 3 not checked");
    EXPECT_EQ(SendMessageW(GetDlgItem(window, 1100), LVM_GETITEMCOUNT, 0, 0), 3);

    // With nothing left running, a second Escape closes the window and the program ends.
    PostMessageW(GetDlgItem(window, 1100), WM_KEYDOWN, VK_ESCAPE, 1);
    DWORD code = 1;
    ASSERT_TRUE(run.Exited(&code));
    EXPECT_EQ(code, 0u);
    DeleteFileA(list.c_str());
}

// "/folder FOLDER", as an Explorer verb calls it, and a folder given alone
// open the dialog for a folder's checksum file without the main window; its
// folder box (1120) holds the folder's full path.
TEST(QuandrelExe, AFolderOpensTheFolderChecksumDialogAlone) {
    const std::string folder =
        ui_test::TempFolder() + "quandrel-exe-folder-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    // The last as Explorer gives a folder ending in a backslash ("%1"): the
    // backslash takes the closing quotation mark literally.
    for (const std::string& arguments : {"/folder \"" + folder + "\"", "\"" + folder + "\\.\"",
                                         "/folder \"" + folder + "\\\""}) {
        SCOPED_TRACE(arguments);
        ProgramRun run(arguments);
        ASSERT_TRUE(run.Started());
        HWND window = run.AwaitWindow([](HWND w) { return GetDlgItem(w, 1120) != nullptr; });
        ASSERT_NE(window, nullptr) << "no folder dialog";
        EXPECT_EQ(ControlTexts(window)[1120], folder);
        // No window of the run may carry 1030, the control only the main window has.
        for (HWND other : run.Windows()) {
            EXPECT_EQ(GetDlgItem(other, 1030), nullptr) << "the main window opened too";
        }
        PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
        DWORD code = 1;
        ASSERT_TRUE(run.Exited(&code));
        EXPECT_EQ(code, 0u);
    }
    RemoveDirectoryA(folder.c_str());
}

TEST(QuandrelExe, InstallAndUninstallRemoveTheSettingsWithoutAWindow) {
    struct Case {
        const char* argument;
        bool otherProduct;  // the maker's key holds another product too
    };
    for (const Case& c : {Case{"/install", false}, Case{"/uninstall", false},
                          Case{"/install", true}, Case{"/uninstall", true}}) {
        SCOPED_TRACE(std::string(c.argument) + (c.otherProduct ? " beside another product" : ""));
        WriteValue(kSettingsKey, "CheckBoxes", "01010001000010");
        WriteValue("Software\\Ferrowby\\Quandrel\\1.00\\Settings", "ComboBoxes", "00");
        if (c.otherProduct) WriteValue("Software\\Ferrowby\\Tallisk", "Seen", "1");

        ProgramRun run(c.argument);
        ASSERT_TRUE(run.Started());
        DWORD code = 1;
        ASSERT_TRUE(run.Exited(&code)) << "the program did not end by itself";
        EXPECT_EQ(code, 0u);
        EXPECT_FALSE(KeyExists(kProgramKey));
        EXPECT_EQ(KeyExists(kMakerKey), c.otherProduct);
        // Cleared after each case, so the next case starts from the same registry.
        SHDeleteKeyA(HKEY_CURRENT_USER, kMakerKey);
    }
}

TEST(QuandrelExe, ClosedMinimisedItStartsAgainInTheSamePlaceAndSize) {
    SHDeleteKeyA(HKEY_CURRENT_USER, kMakerKey);
    RECT placed{};
    {
        ProgramRun run("");
        ASSERT_TRUE(run.Started());
        HWND window = run.MainWindow();
        ASSERT_NE(window, nullptr) << "no main window";
        RECT start;
        GetWindowRect(window, &start);
        // Moved to (40,30) and made 90 by 50 pixels larger than at start, so the stored rectangle
        // cannot match a default placement by chance.
        SetWindowPos(window, nullptr, 40, 30, start.right - start.left + 90,
                     start.bottom - start.top + 50, SWP_NOZORDER | SWP_NOACTIVATE);
        GetWindowRect(window, &placed);
        ASSERT_EQ(placed.left, 40);
        // Closed while minimised. The stored rectangle must be the normal one read just before,
        // not the minimised one.
        ShowWindow(window, SW_MINIMIZE);
        ASSERT_TRUE(IsIconic(window));
        PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        DWORD code = 1;
        ASSERT_TRUE(run.Exited(&code));
        EXPECT_EQ(code, 0u);
    }
    EXPECT_EQ(ReadValue(kSettingsKey, "WndRect"),
              "t:" + std::to_string(placed.top) + "b:" + std::to_string(placed.bottom) +
                  "l:" + std::to_string(placed.left) + "r:" + std::to_string(placed.right));

    ProgramRun again("");
    ASSERT_TRUE(again.Started());
    HWND window = again.MainWindow();
    ASSERT_NE(window, nullptr) << "no main window";
    RECT reopened;
    GetWindowRect(window, &reopened);
    EXPECT_FALSE(IsIconic(window));
    EXPECT_EQ(reopened.left, placed.left);
    EXPECT_EQ(reopened.top, placed.top);
    EXPECT_EQ(reopened.right, placed.right);
    EXPECT_EQ(reopened.bottom, placed.bottom);
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    DWORD code = 1;
    EXPECT_TRUE(again.Exited(&code));
    SHDeleteKeyA(HKEY_CURRENT_USER, kMakerKey);
}

TEST(QuandrelExe, OtherArgumentsOpenTheWindowAndKeepTheSettings) {
    // The test expects an upper-case verb, an unknown verb and a verb with an extra argument each
    // to open the main window with an empty data box, leaving the settings in place.
    for (const char* arguments : {"/INSTALL", "/help", "/install extra"}) {
        SCOPED_TRACE(arguments);
        WriteValue(kSettingsKey, "CheckBoxes", "01010001000010");
        ProgramRun run(arguments);
        ASSERT_TRUE(run.Started());
        HWND window = run.MainWindow();
        ASSERT_NE(window, nullptr) << "no main window";
        EXPECT_EQ(ControlTexts(window)[1002], "");
        EXPECT_TRUE(KeyExists(kSettingsKey));
        PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
        DWORD code = 1;
        ASSERT_TRUE(run.Exited(&code));
        EXPECT_EQ(code, 0u);
    }
    SHDeleteKeyA(HKEY_CURRENT_USER, kMakerKey);
}

std::string ClassName(HWND window) {
    char name[256];
    // On failure the length is 0 and the name is "".
    const int length = GetClassNameA(window, name, sizeof name);
    return std::string(name, length > 0 ? std::size_t(length) : 0);
}

std::string Title(HWND window) {
    char title[512];
    const int length = GetWindowTextA(window, title, sizeof title);
    return std::string(title, length > 0 ? std::size_t(length) : 0);
}

// The dialogs and message boxes of a run other than its main window.
std::vector<HWND> OtherDialogs(const ProgramRun& run, HWND mainWindow) {
    std::vector<HWND> dialogs;
    for (HWND window : run.Windows()) {
        if (window != mainWindow && ClassName(window) == "#32770") dialogs.push_back(window);
    }
    return dialogs;
}

// The two ways a user asks for help, as the window receives them.
struct HelpRequest {
    const char* name;
    // Capture-less lambdas convert to this plain function pointer.
    void (*ask)(HWND mainWindow);
};
const HelpRequest kHelpRequests[] = {
    {"Help button",
     [](HWND window) {
         // Posted with the button's handle and BN_CLICKED, as a real click arrives.
         PostMessageA(window, WM_COMMAND, MAKEWPARAM(1029, BN_CLICKED),
                      reinterpret_cast<LPARAM>(GetDlgItem(window, 1029)));
     }},
    {"F1 in the data box",
     [](HWND window) { PostMessageA(GetDlgItem(window, 1002), WM_KEYDOWN, VK_F1, 1); }},
};

// The class of the HTML Help viewer's frame window.
const char kHelpViewerClass[] = "HH Parent";

// Waits until `window` is gone; false if it stays.
bool AwaitGone(HWND window) {
    // Checks every 50 ms, up to kPatience ms in total.
    for (DWORD waited = 0; waited < kPatience && IsWindow(window); waited += 50) Sleep(50);
    return !IsWindow(window);
}

// The cells of a list view in another process: LVM_GETITEMTEXTW writes into
// memory of the list's own process, so the request lives there.
std::vector<std::vector<std::string>> RemoteListRows(HWND list, int columns) {
    std::vector<std::vector<std::string>> rows;
    DWORD processId = 0;
    GetWindowThreadProcessId(list, &processId);
    HANDLE process =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process == nullptr) return rows;
    constexpr int kTextLength = 512;
    const SIZE_T bytes = sizeof(LVITEMW) + kTextLength * sizeof(wchar_t);
    auto* remote = static_cast<char*>(
        VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (remote == nullptr) {
        CloseHandle(process);
        return rows;
    }
    const int count = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < columns; ++column) {
            LVITEMW item{};
            item.iSubItem = column;
            item.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(LVITEMW));
            item.cchTextMax = kTextLength;
            WriteProcessMemory(process, remote, &item, sizeof item, nullptr);
            const LRESULT length =
                SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(remote));
            std::wstring text(kTextLength, L'\0');
            ReadProcessMemory(process, remote + sizeof(LVITEMW), &text[0],
                              kTextLength * sizeof(wchar_t), nullptr);
            text.resize(length > 0 ? std::size_t(length) : 0);
            cells.push_back(ui_test::Utf8(text));
        }
        rows.push_back(cells);
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return rows;
}

TEST(QuandrelExe, VerifyOpensTheVerificationWindowAloneOnARelativeList) {
    const std::string folder = ui_test::TempFolder() + "quandrel-e2e-verify-" +
                               std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    ui_test::WriteBytes(folder + "a.txt", "abc");
    ui_test::WriteBytes(folder + "c.txt", "changed");
    ui_test::WriteBytes(
        folder + "e2e.sha256",
        "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad  a.txt\n"
        "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad  c.txt\n"
        "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad  gone.txt\n");
    // A relative name is taken from the current folder, which the program inherits.
    char before[MAX_PATH + 1];
    GetCurrentDirectoryA(sizeof before, before);
    SetCurrentDirectoryA(folder.c_str());
    ProgramRun run("/verify e2e.sha256");
    SetCurrentDirectoryA(before);
    ASSERT_TRUE(run.Started());

    HWND window = run.AwaitWindow([](HWND w) { return GetDlgItem(w, 1100) != nullptr; });
    ASSERT_NE(window, nullptr) << "no verification window";
    EXPECT_NE(Title(window).find("e2e.sha256"), std::string::npos) << Title(window);
    EXPECT_EQ(run.Windows().size(), 1u) << "the main window opened too";
    // Finished once Stop is disabled.
    for (DWORD waited = 0; waited < kPatience && IsWindowEnabled(GetDlgItem(window, 1105));
         waited += 50) {
        Sleep(50);
    }
    // a.txt matches the listed digest, c.txt has other content and gone.txt does not exist, which
    // gives one line of each outcome.
    const std::vector<std::vector<std::string>> expected = {
        {"a.txt", "SHA-256", "OK"},
        {"c.txt", "SHA-256", "FAILED"},
        {"gone.txt", "SHA-256", "missing"},
    };
    EXPECT_EQ(RemoteListRows(GetDlgItem(window, 1100), 3), expected);
    EXPECT_EQ(ControlTexts(window)[1103], "1 OK, 1 FAILED, 1 missing");

    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    DWORD code = 1;
    ASSERT_TRUE(run.Exited(&code));
    EXPECT_EQ(code, 0u);
    // Closing the verification window stores its own rectangle.
    EXPECT_FALSE(ReadValue(kSettingsKey, "VerifyWndRect").empty());
    for (const char* name : {"a.txt", "c.txt", "e2e.sha256"}) DeleteFileA((folder + name).c_str());
    RemoveDirectoryA(folder.c_str());
}

TEST(QuandrelExe, HelpAndF1OpenTheHelpFileBesideTheProgramWithoutAMessage) {
    ProgramRun run("");
    HWND window = run.MainWindow();
    ASSERT_NE(window, nullptr) << "no main window";
    for (const HelpRequest& request : kHelpRequests) {
        SCOPED_TRACE(request.name);
        request.ask(window);

        HWND viewer = run.AwaitWindow([](HWND w) { return ClassName(w) == kHelpViewerClass; });
        ASSERT_NE(viewer, nullptr) << "no help viewer";
        // The help file's window type "Main" gives the viewer its caption.
        EXPECT_EQ(Title(viewer), "Quandrel Help");
        // Once the dialog answers again the help command is over, and it showed no message.
        DWORD_PTR answer = 0;
        // WM_NULL is answered only once the program's thread has finished handling the help
        // request. The dialog check after it cannot run while a message is still on its way.
        SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, kPatience, &answer);
        EXPECT_TRUE(OtherDialogs(run, window).empty());

        // The next request opens a viewer of its own.
        PostMessageA(viewer, WM_CLOSE, 0, 0);
        ASSERT_TRUE(AwaitGone(viewer));
    }
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    DWORD code = 1;
    ASSERT_TRUE(run.Exited(&code)) << "the program did not end";
    EXPECT_EQ(code, 0u);
    SHDeleteKeyA(HKEY_CURRENT_USER, kMakerKey);
}

TEST(QuandrelExe, HelpWithoutTheHelpFileSaysWhereItLooked) {
    const std::string folder = ui_test::TempFolder() + "quandrel-without-help\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string exe = folder + "Quandrel.exe";
    // The copy sits in a folder without the help file, so the program looks beside itself and
    // finds nothing.
    ASSERT_TRUE(CopyFileA(QuandrelExe().c_str(), exe.c_str(), FALSE));
    DeleteFileA((folder + "Quandrel.chm").c_str());

    {
        ProgramRun run("", exe);
        HWND window = run.MainWindow();
        ASSERT_NE(window, nullptr) << "no main window";
        for (const HelpRequest& request : kHelpRequests) {
            SCOPED_TRACE(request.name);
            request.ask(window);

            HWND box = run.AwaitWindow(
                [window](HWND w) { return w != window && ClassName(w) == "#32770"; });
            ASSERT_NE(box, nullptr) << "no message";
            EXPECT_EQ(Title(box), "Quandrel");
            EXPECT_EQ(ControlTexts(box)[0xFFFF],  // the message box's text
                      "Couldn't find \"" + folder + "Quandrel.chm\" Help file!");
            // A missing help file must show the message only, never open a viewer.
            for (HWND other : run.Windows()) EXPECT_NE(ClassName(other), kHelpViewerClass);

            PostMessageA(box, WM_COMMAND, IDOK, 0);
            ASSERT_TRUE(AwaitGone(box));
        }
        PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
        DWORD code = 1;
        ASSERT_TRUE(run.Exited(&code)) << "the program did not end";
    }
    DeleteFileA(exe.c_str());
    RemoveDirectoryA(folder.c_str());
    SHDeleteKeyA(HKEY_CURRENT_USER, kMakerKey);
}

// The version resource of a shipped executable, read as Explorer's Properties
// read it.
class VersionResource {
public:
    explicit VersionResource(const std::string& path) {
        DWORD ignored = 0;
        // A size of 0 means the file has no version resource; the block stays empty and Found
        // reports false.
        const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
        if (size == 0) return;
        block_.resize(size);
        if (!GetFileVersionInfoA(path.c_str(), 0, size, block_.data())) block_.clear();
    }

    bool Found() const { return !block_.empty(); }

    // The root path "\\" gives the fixed part. The pointer points into block_ and is valid only
    // while this object lives.
    const VS_FIXEDFILEINFO* Fixed() const {
        void* fixed = nullptr;
        UINT length = 0;
        const bool found = VerQueryValueA(block_.data(), "\\", &fixed, &length) &&
                           length >= sizeof(VS_FIXEDFILEINFO);
        return found ? static_cast<const VS_FIXEDFILEINFO*>(fixed) : nullptr;
    }

    // A string of the first language the resource lists; empty when missing.
    std::string String(const char* name) const {
        struct Translation {
            WORD language;
            WORD codePage;
        };
        void* translations = nullptr;
        UINT length = 0;
        if (!VerQueryValueA(block_.data(), "\\VarFileInfo\\Translation", &translations, &length) ||
            length < sizeof(Translation)) {
            return std::string();
        }
        const auto* first = static_cast<const Translation*>(translations);
        char path[128];
        std::snprintf(path, sizeof path, "\\StringFileInfo\\%04x%04x\\%s", first->language,
                      first->codePage, name);
        void* value = nullptr;
        if (!VerQueryValueA(block_.data(), path, &value, &length) || length == 0) {
            return std::string();
        }
        return std::string(static_cast<const char*>(value));
    }

private:
    std::vector<char> block_;
};

TEST(QuandrelExe, VersionResourceGivesTheVersionMakerAndProduct) {
    struct Shipped {
        std::string path;
        const char* fileName;
    };
    std::vector<Shipped> executables = {{QuandrelExe(), "Quandrel.exe"}};
#ifdef QUANDREL_CLI_EXE_FROM_TESTS
    // The command-line executable is checked only when the build defines its name.
    executables.push_back({BuiltExe(QUANDREL_CLI_EXE_FROM_TESTS), "quandrel-cli.exe"});
#endif
    for (const Shipped& shipped : executables) {
        SCOPED_TRACE(shipped.fileName);
        VersionResource version(shipped.path);
        ASSERT_TRUE(version.Found()) << shipped.path;

        const VS_FIXEDFILEINFO* fixed = version.Fixed();
        ASSERT_NE(fixed, nullptr);
        EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
        // 2.2.337.0: major and minor version, then the build number.
        EXPECT_EQ(fixed->dwFileVersionMS, DWORD(2u << 16 | 2u));
        EXPECT_EQ(fixed->dwFileVersionLS, DWORD(337u << 16));
        EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
        EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
        EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));

        EXPECT_EQ(version.String("CompanyName"), "Ferrowby");
        EXPECT_EQ(version.String("ProductName"), "Quandrel");
        EXPECT_EQ(version.String("FileVersion"), "2.02.00337");
        EXPECT_EQ(version.String("ProductVersion"), "2.02.00337");
        EXPECT_EQ(version.String("OriginalFilename"), shipped.fileName);
        EXPECT_EQ(version.String("LegalCopyright"), "Copyright (C) Ferrowby. All rights reserved.");
        EXPECT_NE(version.String("FileDescription").find("Quandrel"), std::string::npos);
    }
}

}  // namespace
