// The main window's file selection, dropped files, the browse button's
// tooltip, the help file and the logo link, on the real window.
#include <gtest/gtest.h>

#include "engine/calculation/selectable.h"
#include "ui/framework/win32.h"

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cstring>
#include <string>
#include <vector>

#include "link_test_support.h"
#include "ui/framework/dialog.h"
#include "ui/main_window/main_dialog.h"
#include "ui/framework/profile.h"
#include "ui/resources/resource.h"
#include "ui_test_support.h"

namespace {

using ui::MainDialog;

// Used as row numbers into MainDialog::kRows and as indices into algorithmChecked, so the engine's
// selection order and the window's row order are taken to be the same.
const int Md5 = engine::SelectionIndexOf(digest::Md5Algorithm);
const int Md4 = engine::SelectionIndexOf(digest::Md4Algorithm);
// Indices into the data-format combo box. Choose selects by index, and index 0 shows the browse
// button.
enum DataFormatIndex { FormatFile = 0, FormatText = 1 };

// The MD5 boxes the drop test expects for the two files it writes: one holding "abc" and one
// holding no bytes.
const char kMd5Abc[] = "900150983cd24fb0d6963f7d28e17f72";
const char kMd5Empty[] = "d41d8cd98f00b204e9800998ecf8427e";

// A drop of `paths` as the shell hands it over: a global memory block that
// holds a DROPFILES header and the zero-terminated paths, with an empty one
// at the end. The window releases it.
HDROP MakeDrop(const std::vector<std::string>& paths) {
    // The header, then each path with its zero, then one more byte for the empty string that ends
    // the list. For the single path "C:\a" that is sizeof(DROPFILES) + 5 + 1.
    std::size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& path : paths) size += path.size() + 1;
    // GHND gives moveable, zeroed memory. The final zero is therefore already there, and the block
    // must be locked to be written.
    HGLOBAL memory = GlobalAlloc(GHND, size);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    // pFiles is counted from the start of the header. fWide FALSE tells the reader that the paths
    // are narrow strings, matching the chars copied below.
    header->pFiles = sizeof(DROPFILES);
    header->fWide = FALSE;
    // The paths start right after the header, where pFiles points.
    char* next = reinterpret_cast<char*>(header + 1);
    for (const std::string& path : paths) {
        std::memcpy(next, path.c_str(), path.size() + 1);
        next += path.size() + 1;
    }
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

// The folder of the running test program, with its trailing backslash.
std::string ProgramFolder() {
    // GetModuleFileNameA returns the number of chars it copied, so the string never runs past
    // them. Erasing after the last backslash keeps it, so "C:\t\x.exe" gives "C:\t\".
    char path[MAX_PATH + 1];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH + 1);
    std::string folder(path, length);
    return folder.erase(folder.rfind('\\') + 1);
}

// The text the window is expected to show when the help file is absent from the program's folder.
// Both help tests compare against it.
std::string HelpMissingText() {
    return "Couldn't find \"" + ProgramFolder() + "Quandrel.chm\" Help file!";
}

class MainDialogFilesTest : public ::testing::Test {
protected:
    // Common control classes are registered before the dialog is created. SetLocation picks the
    // test's own key, which is then wiped before Create so each test starts from defaults.
    void SetUp() override {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        profile.SetLocation("QuandrelTests", "MainDialogFiles");
        // Settings an earlier run left (HMAC ticked) would change the digests.
        SHDeleteKeyA(HKEY_CURRENT_USER, profile.KeyPath().c_str());
        ASSERT_TRUE(dialog.Create());
    }
    // Each test destroys its window, so the next SetUp creates a fresh one.
    void TearDown() override { dialog.Destroy(); }

    HWND Window() const { return dialog.Window(); }
    HWND Item(int id) const { return dialog.Item(id); }
    std::string Text(int id) const { return ui::WindowText(Item(id)); }
    std::string Result(int row) const { return Text(MainDialog::kRows[row].resultId); }

    // The control's handle goes in lParam, as in a real control notification.
    void Command(int id, int code) {
        SendMessageA(Window(), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(Item(id)));
    }
    // CB_SETCURSEL does not notify the parent, so CBN_SELENDOK is sent by hand to act like a
    // user's choice.
    void Choose(int listId, int index) {
        SendMessageA(Item(listId), CB_SETCURSEL, WPARAM(index), 0);
        Command(listId, CBN_SELENDOK);
    }
    // BM_SETCHECK does not notify either. Every row gets a BN_CLICKED, even rows already in the
    // wanted state, so the dialog's own ticks follow the boxes.
    void TickOnly(const std::vector<int>& rows) {
        for (int row = 0; row < MainDialog::kRowCount; ++row) {
            bool tick = false;
            for (int r : rows) tick = tick || r == row;
            SendMessageA(Item(MainDialog::kRows[row].checkId), BM_SETCHECK,
                         tick ? BST_CHECKED : BST_UNCHECKED, 0);
            Command(MainDialog::kRows[row].checkId, BN_CLICKED);
        }
    }
    // A row that reads "marker" afterwards was left alone, and an empty row was cleared.
    // UpdateData(false) pushes the texts into the boxes.
    void ShowMarkers() {
        for (std::string& text : dialog.resultText) text = "marker";
        dialog.UpdateData(false);
    }
    // Sent, not posted, so the drop has been handled when this returns.
    void Drop(HDROP drop) {
        SendMessageA(Window(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    }

    // The tests read these for the message boxes and web pages the window asked for. profile is
    // declared before dialog, so it exists when dialog is built with it.
    ui_test::RecordedMessages messages;
    ui_test::RecordedWebPages webPages;
    ui::Profile profile;
    MainDialog dialog{profile};
};

// A drop: what the window shows afterwards.
struct DropCase {
    const char* name;
    std::vector<std::string> paths;
    unsigned message;        // 0: none
    std::string dataAfter;   // the data box afterwards
    std::string md5After;    // the MD5 box afterwards
};

// A drop of one file (several open the file-list window: tests/ui/file_list/).
TEST_F(MainDialogFilesTest, ADropSwitchesToFileAndCalculatesIt) {
    // Each ".\" names the same folder, so the long path still reaches the file. A 20-char folder
    // gets 140 pairs to reach 300, then the file name.
    const std::string folder = ui_test::TempFolder();
    const std::string abcFile = folder + "quandrel-drop-abc.txt";
    const std::string emptyFile = folder + "quandrel-drop-empty.txt";
    ui_test::WriteBytes(abcFile, "abc");
    ui_test::WriteBytes(emptyFile, "");
    std::string longPath = folder;
    while (longPath.size() < 300) longPath += ".\\";
    longPath += "quandrel-drop-abc.txt";

    const DropCase cases[] = {
        {"an empty file", {emptyFile}, 0, emptyFile, kMd5Empty},
        {"a file", {abcFile}, 0, abcFile, kMd5Abc},
        // Taken whole, not cut to 259 characters, and digested.
        {"a path of over 260 characters", {longPath}, 0, longPath, kMd5Abc},
    };
    // Without this style the shell would never send WM_DROPFILES.
    ASSERT_NE(GetWindowLongPtrA(Window(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from typed text, only MD5 ticked, marker results and no recorded
        // messages. That way every change seen afterwards comes from the drop.
        Choose(IDC_DATA_FORMAT, FormatText);
        SetWindowTextA(Item(IDC_DATA), "typed text");
        TickOnly({Md5});
        ShowMarkers();
        messages.shown.clear();

        HDROP drop = MakeDrop(c.paths);
        Drop(drop);
        // GlobalSize gives 0 for a handle that has been freed.
        EXPECT_EQ(GlobalSize(drop), 0u) << "the drop is not released";

        EXPECT_EQ(SendMessageA(Item(IDC_DATA_FORMAT), CB_GETCURSEL, 0, 0), FormatFile);
        EXPECT_EQ(dialog.dataFormatText, "File");
        EXPECT_TRUE(IsWindowVisible(Item(IDC_BROWSE)));
        EXPECT_EQ(Text(IDC_DATA), c.dataAfter);
        if (c.message != 0) {
            EXPECT_EQ(messages.Ids(), std::vector<unsigned>{c.message});
        } else {
            EXPECT_TRUE(messages.shown.empty());
        }
        // The results were cleared before the calculation.
        EXPECT_EQ(Result(Md5), c.md5After);
        // MD4 is unticked. A blank box here, where "marker" stood, shows the drop cleared every
        // row, not just the ticked one.
        EXPECT_EQ(Result(Md4), "");
    }
}

// HMAC is ticked and the key typed through the same notifications a user would cause. The drop
// must keep both along with the ticks.
TEST_F(MainDialogFilesTest, ADropKeepsHmacTheKeyAndTheTicks) {
    const std::string file = ui_test::TempFolder() + "quandrel-drop-fox.txt";
    ui_test::WriteBytes(file, "The quick brown fox jumps over the lazy dog");
    SendMessageA(Item(IDC_HMAC), BM_SETCHECK, BST_CHECKED, 0);
    Command(IDC_HMAC, BN_CLICKED);
    SetWindowTextA(Item(IDC_KEY), "key");
    TickOnly({Md5});

    Drop(MakeDrop({file}));

    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Result(Md5), "80070713463e7749b90c2dc24911e275");  // HMAC-MD5 with the key "key"
    EXPECT_TRUE(dialog.hmacChecked);
    EXPECT_EQ(Text(IDC_KEY), "key");
    // The Md4 row stays unticked after the drop.
    EXPECT_FALSE(dialog.algorithmChecked[Md4]);
}

// The window's tooltip control: the one it owns.
HWND ToolTipsOf(HWND window) {
    // The lambda has no captures, as EnumThreadWindows needs a plain function. The owner goes in
    // and the result comes out through lParam.
    struct Search {
        HWND owner;
        HWND found;
    } search{window, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND candidate, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            char className[64] = {};
            GetClassNameA(candidate, className, sizeof className);
            // Class names compare without case, hence lstrcmpiA. Returning FALSE stops the walk at
            // the first tooltip owned by the window.
            if (GetWindow(candidate, GW_OWNER) != s->owner ||
                lstrcmpiA(className, TOOLTIPS_CLASSA) != 0) {
                return TRUE;
            }
            s->found = candidate;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The text a tooltip shows for the tool of `control`.
std::string ToolTipText(HWND tips, HWND window, HWND control) {
    // The tool is looked up by its window and by uId holding the control's handle. A tool without
    // text leaves the zeroed buffer, giving "".
    char text[256] = {};
    TTTOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = window;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text;
    SendMessageA(tips, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    return text;
}

TEST_F(MainDialogFilesTest, OnlyTheBrowseButtonHasATooltip) {
    HWND tips = ToolTipsOf(Window());
    ASSERT_NE(tips, nullptr);
    // With the count below, this checks that each child has a tool, while only the browse button's
    // tool yields text.
    int children = 0;
    for (HWND child = GetWindow(Window(), GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        ++children;
        SCOPED_TRACE(GetDlgCtrlID(child));
        // Asked of the tooltip control, which asks the window.
        EXPECT_EQ(ToolTipText(tips, Window(), child),
                  GetDlgCtrlID(child) == IDC_BROWSE ? "Find File" : "");
    }
    EXPECT_EQ(SendMessageA(tips, TTM_GETTOOLCOUNT, 0, 0), children);
}

TEST_F(MainDialogFilesTest, TheTooltipTextRequestIsAnsweredByControlId) {
    struct Case {
        const char* name;
        HWND tool;
        UINT flags;
        UINT code;
        std::string text;  // "untouched": the request is left alone
    };
    // IDC_STATIC is shared by labels, so one is found by walking the children, not by id.
    HWND label = nullptr;  // a label without an id of its own
    for (HWND child = GetWindow(Window(), GW_CHILD); child != nullptr && label == nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(child) == IDC_STATIC) label = child;
    }
    ASSERT_NE(label, nullptr);
    const Case cases[] = {
        {"browse button", Item(IDC_BROWSE), TTF_IDISHWND, TTN_GETDISPINFOA, "Find File"},
        {"browse button, wide request", Item(IDC_BROWSE), TTF_IDISHWND, TTN_GETDISPINFOW, "Find File"},
        {"Help button", Item(IDC_HELP_BUTTON), TTF_IDISHWND, TTN_GETDISPINFOA, ""},
        {"MD5 box", Item(IDC_CHECK_MD5), TTF_IDISHWND, TTN_GETDISPINFOA, ""},
        {"a label", label, TTF_IDISHWND, TTN_GETDISPINFOA, ""},
        {"tool named by number", reinterpret_cast<HWND>(UINT_PTR(IDC_BROWSE)), 0, TTN_GETDISPINFOA,
         "untouched"},
        {"the dialog itself", Window(), TTF_IDISHWND, TTN_GETDISPINFOA, "untouched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        if (c.code == TTN_GETDISPINFOA) {
            // szText is preset to "untouched", so a request the window ignores reads back as that.
            // lpszText is read back because the window may point it at other text.
            NMTTDISPINFOA request{};
            request.hdr = NMHDR{nullptr, reinterpret_cast<UINT_PTR>(c.tool), c.code};
            request.uFlags = c.flags;
            std::strcpy(request.szText, "untouched");
            request.lpszText = request.szText;
            SendMessageA(Window(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
            text = request.lpszText;
        } else {
            // The wide buffer is zeroed, not preset. The result is converted to ANSI only to
            // compare it with the narrow case texts.
            NMTTDISPINFOW request{};
            request.hdr = NMHDR{nullptr, reinterpret_cast<UINT_PTR>(c.tool), c.code};
            request.uFlags = c.flags;
            request.lpszText = request.szText;
            SendMessageA(Window(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
            char narrow[80] = {};
            WideCharToMultiByte(CP_ACP, 0, request.lpszText, -1, narrow, sizeof narrow, nullptr,
                                nullptr);
            text = narrow;
        }
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(MainDialogFilesTest, HelpWithoutAHelpFileNamesItsFullPath) {
    // Precondition: no help file sits beside the test program. Otherwise Help would open it
    // instead of showing the message.
    ASSERT_EQ(GetFileAttributesA((ProgramFolder() + "Quandrel.chm").c_str()),
              INVALID_FILE_ATTRIBUTES);
    Command(IDC_HELP_BUTTON, BN_CLICKED);
    ASSERT_EQ(messages.shown.size(), 1u);
    const ui::MessageBoxRequest& shown = messages.shown[0];
    EXPECT_EQ(shown.stringId, unsigned(IDS_HELP_NOT_FOUND));
    EXPECT_EQ(shown.text, HelpMissingText());
    EXPECT_EQ(shown.style, UINT(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(shown.title, ui::ApplicationName());
    EXPECT_EQ(shown.owner, Window());
}

// Presses F1 in a data edit and on a check box through the real modal loop,
// then Escape.
class F1MainDialog : public MainDialog {
public:
    using MainDialog::MainDialog;

protected:
    // Posted messages wait until DoModal's loop runs. The two F1 presses come first and each
    // should give one help message. Escape then ends the dialog with IDCANCEL.
    bool OnInitDialog() override {
        MainDialog::OnInitDialog();
        for (int id : {IDC_DATA, IDC_CHECK_MD5}) {
            PostMessageA(Item(id), WM_KEYDOWN, VK_F1, 0);
            PostMessageA(Item(id), WM_KEYUP, VK_F1, 0);
        }
        PostMessageA(Item(IDC_DATA), WM_KEYDOWN, VK_ESCAPE, 0);
        return true;
    }
};

// The recorder is created before the dialog, so it is in place for the whole modal run. This uses
// the same profile location as the fixture.
TEST(MainDialogHelpKey, F1InAnyControlOpensTheHelp) {
    ui_test::RecordedMessages messages;
    ui::Profile profile;
    profile.SetLocation("QuandrelTests", "MainDialogFiles");
    F1MainDialog dialog(profile);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(messages.Ids(), (std::vector<unsigned>{IDS_HELP_NOT_FOUND, IDS_HELP_NOT_FOUND}));
    for (const ui::MessageBoxRequest& shown : messages.shown) {
        EXPECT_EQ(shown.text, HelpMissingText());
    }
}

TEST_F(MainDialogFilesTest, TheLogoShowsInTheButtonColours) {
    HBITMAP shown = reinterpret_cast<HBITMAP>(
        SendMessageA(Item(IDC_LOGO), STM_GETIMAGE, IMAGE_BITMAP, 0));
    // The logo resource's black is expected as the button text colour and its white as the button
    // face colour.
    ui_test::ExpectMappedBitmap(shown, IDB_LOGO,
                                {{RGB(0, 0, 0), GetSysColor(COLOR_BTNTEXT)},
                                 {RGB(255, 255, 255), GetSysColor(COLOR_BTNFACE)}});
}

TEST_F(MainDialogFilesTest, TheLogoIsALinkToTheMakersHomePage) {
    const RECT logo = ui::ControlRect(Window(), IDC_LOGO);
    struct Case {
        const char* name;
        LPARAM point;
        bool link;
    };
    // A RECT's right edge lies outside it, so logo.right counts as off the logo, like the row
    // above logo.top.
    const Case cases[] = {
        {"logo centre", ui_test::CentreOf(Window(), IDC_LOGO), true},
        {"logo's top left corner", MAKELPARAM(logo.left, logo.top), true},
        {"just right of the logo", MAKELPARAM(logo.right, logo.top), false},
        {"just above the logo", MAKELPARAM(logo.left, logo.top - 1), false},
        {"top left of the window", MAKELPARAM(1, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so each press is judged alone. The press and release land on the same
        // point.
        webPages.opened.clear();
        EXPECT_EQ(ui_test::HandShowsAt(Window(), c.point), c.link);
        SendMessageA(Window(), WM_LBUTTONDOWN, MK_LBUTTON, c.point);
        SendMessageA(Window(), WM_LBUTTONUP, 0, c.point);
        EXPECT_EQ(webPages.opened,
                  c.link ? std::vector<std::string>{ui_test::HomePage()} : std::vector<std::string>{});
    }
}

// The system's file-open dialog, answered by a timer that fills in a file
// name and presses OK or Cancel once the dialog is up.
struct FileDialogAnswer {
    std::string fileName;   // empty: Cancel
    bool seen = false;
    std::string title;
    std::string filter;
};
// A timer callback gets no pointer of its own, so the answer reaches it through this global. It is
// set before the timer and reset after the dialog closes.
FileDialogAnswer* fileDialogAnswer = nullptr;

BOOL CALLBACK FindFileDialog(HWND candidate, LPARAM lParam) {
    char className[16] = {};
    GetClassNameA(candidate, className, sizeof className);
    // Only a visible dialog-class window is taken. AnswerFileDialog then also requires the
    // file-type combo cmb1.
    if (std::strcmp(className, "#32770") != 0 || !IsWindowVisible(candidate)) return TRUE;
    *reinterpret_cast<HWND*>(lParam) = candidate;
    return FALSE;
}

// A thread timer's WM_TIMER is dispatched by the file dialog's modal loop inside Command. The
// callback retries every 20 ms until cmb1 exists, then kills the timer so the dialog is answered
// once.
void CALLBACK AnswerFileDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindFileDialog, reinterpret_cast<LPARAM>(&found));
    if (found == nullptr || GetDlgItem(found, cmb1) == nullptr) return;
    KillTimer(nullptr, timer);
    FileDialogAnswer& answer = *fileDialogAnswer;
    answer.seen = true;
    answer.title = ui::WindowText(found);
    // Item 0 of the file-type combo is the first filter the window offered.
    answer.filter = ui::ComboItemText(GetDlgItem(found, cmb1), 0);
    if (answer.fileName.empty()) {
        // Posted, so the dialog acts on it in its own loop after this callback returns.
        PostMessageA(found, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    // The file-name box is cmb13 in one dialog layout and edt1 in another. Whichever exists takes
    // the name.
    HWND name = GetDlgItem(found, cmb13);
    if (name == nullptr) name = GetDlgItem(found, edt1);
    SetWindowTextA(name, answer.fileName.c_str());
    PostMessageA(found, WM_COMMAND, IDOK, 0);
}

// Cancelling leaves the path and the markers. Choosing a file sets the path and blanks every row,
// with no digest even for ticked MD5. In both cases the format reads "File" afterwards.
TEST_F(MainDialogFilesTest, BrowsingSetsThePathAndClearsTheResultsWithoutCalculating) {
    const std::string file = ui_test::TempFolder() + "quandrel-browse-abc.txt";
    ui_test::WriteBytes(file, "abc");
    struct Case {
        const char* name;
        std::string fileName;
        std::string dataAfter;
        std::string md5After;
    };
    const Case cases[] = {
        {"cancelled", "", "earlier path", "marker"},
        {"a file chosen", file, file, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowTextA(Item(IDC_DATA), "earlier path");
        ShowMarkers();
        FileDialogAnswer answer;
        answer.fileName = c.fileName;
        fileDialogAnswer = &answer;
        // With no window given, SetTimer returns the id the callback receives as `timer`, which is
        // what lets it call KillTimer(nullptr, timer).
        SetTimer(nullptr, 0, 20, AnswerFileDialog);

        Command(IDC_BROWSE, BN_CLICKED);

        // Command returns only after the file dialog has closed, so the global can be dropped
        // here.
        fileDialogAnswer = nullptr;
        EXPECT_TRUE(answer.seen);
        EXPECT_EQ(answer.title, "Find");
        EXPECT_EQ(answer.filter, "All Files (*.*)");
        EXPECT_EQ(Text(IDC_DATA), c.dataAfter);
        EXPECT_EQ(dialog.dataFormatText, "File");
        for (int row = 0; row < MainDialog::kRowCount; ++row) {
            EXPECT_EQ(Result(row), c.md5After) << "row " << row;
        }
        EXPECT_TRUE(messages.shown.empty());
    }
}

}  // namespace
