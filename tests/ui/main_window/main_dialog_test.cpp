// The main window, created for real and driven by the window messages a user
// would cause; the controls are read back.
#include <gtest/gtest.h>

#include "ui/framework/win32.h"

#include <commctrl.h>
#include <shlwapi.h>

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/calculation/selectable.h"
#include "ui/framework/dialog.h"
#include "ui/main_window/main_dialog.h"
#include "ui/framework/profile.h"
#include "ui/resources/resource.h"
#include "ui_test_support.h"

namespace {

using ui::MainDialog;

// Rows by their place in the engine's list.
using engine::SelectionIndexOf;
// Each constant is a row's index in engine::SelectableAlgorithms, which the tests pair with
// MainDialog::kRows at the same index.
const int Md5 = SelectionIndexOf(digest::Md5Algorithm);
const int Md4 = SelectionIndexOf(digest::Md4Algorithm);
const int Sha1 = SelectionIndexOf(digest::Sha1Algorithm);
const int Ripemd160 = SelectionIndexOf(digest::Ripemd160Algorithm);
const int Md2 = SelectionIndexOf(digest::Md2Algorithm);
const int Adler32 = SelectionIndexOf(digest::Adler32Algorithm);
const int Crc32 = SelectionIndexOf(digest::Crc32Algorithm);
const int Edonkey = SelectionIndexOf(digest::EdonkeyAlgorithm);
// Item indexes of the data and key format lists, as Selected returns them; FormatFile is 0, the
// selection a first start shows as "File".
enum DataFormatIndex { FormatFile = 0, FormatText = 1, FormatHex = 2 };
enum KeyFormatIndex { KeyText = 0, KeyHex = 1 };

// Expected lower-case hex digests: MD5 and MD4 of the text "abc", MD5 of empty input, and MD5 of
// the single byte 0xFF.
const char kMd5Abc[] = "900150983cd24fb0d6963f7d28e17f72";
const char kMd4Abc[] = "a448017aaf21d8525fc10ae87aa6729d";
const char kMd5Empty[] = "d41d8cd98f00b204e9800998ecf8427e";
const char kMd5OfByteFF[] = "00594fd4f42ba43fc1ca0427a0576295";

class MainDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The common control classes are registered before any dialog is created, so its controls
        // can be made.
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        // Gives the tests their own registry location, which both SetUp and TearDown delete.
        profile.SetLocation("QuandrelTests", "MainDialog");
        // Each test starts without stored settings and leaves none behind.
        SHDeleteKeyA(HKEY_CURRENT_USER, profile.KeyPath().c_str());
    }
    void TearDown() override {
        // The window goes first and the key is deleted after it, so whatever was stored up to and
        // including the window's end is removed too.
        dialog.Destroy();
        SHDeleteKeyA(HKEY_CURRENT_USER, profile.KeyPath().c_str());
    }

    void Open() { ASSERT_TRUE(dialog.Create()); }

    HWND Window() const { return dialog.Window(); }
    HWND Item(int id) const { return dialog.Item(id); }
    // A box's text in the ANSI code page, as Type() writes it.
    std::string Text(int id) const {
        // Longer text is cut at 1023 characters, enough for the 261-character paths used below.
        char text[1024] = {};
        GetWindowTextA(Item(id), text, sizeof text);
        return text;
    }
    std::string Result(int row) const { return Text(MainDialog::kRows[row].resultId); }
    // Only BST_CHECKED counts; an indeterminate box reads as unticked.
    bool Checked(int id) const { return SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    bool Visible(int id) const { return IsWindowVisible(Item(id)) != FALSE; }
    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
    // CB_GETCURSEL gives CB_ERR, -1, when no item is chosen.
    int Selected(int id) const { return int(SendMessageA(Item(id), CB_GETCURSEL, 0, 0)); }
    // A control's rectangle in the dialog's client coordinates: MapWindowPoints treats the RECT as
    // its two corner POINTs and maps both from the screen.
    RECT ClientRect(int id) const {
        RECT rect;
        GetWindowRect(Item(id), &rect);
        MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    // What the user does.
    void Type(int id, const std::string& text) { SetWindowTextA(Item(id), text.c_str()); }
    // Sends the notification a control would send, with the control's handle as lParam, so the
    // dialog handles it as a user's action.
    void Command(int id, int code) {
        SendMessageA(Window(), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(Item(id)));
    }
    // CB_SETCURSEL changes the selection without notifying the parent, so the CBN_SELENDOK a
    // user's choice brings is sent afterwards.
    void Choose(int listId, int index) {
        SendMessageA(Item(listId), CB_SETCURSEL, WPARAM(index), 0);
        Command(listId, CBN_SELENDOK);
    }
    // BM_SETCHECK sends no BN_CLICKED either; the state is set first, so the dialog already sees
    // it when the click is reported.
    void Click(int checkBoxId, bool tick) {
        SendMessageA(Item(checkBoxId), BM_SETCHECK, tick ? BST_CHECKED : BST_UNCHECKED, 0);
        Command(checkBoxId, BN_CLICKED);
    }
    // Clicks every row, ticked or not, so ticks from earlier steps are cleared; a row is ticked
    // only when it is listed. An empty list unticks all.
    void TickOnly(const std::vector<int>& rows) {
        for (int row = 0; row < MainDialog::kRowCount; ++row) {
            bool tick = false;
            for (int r : rows) tick = tick || r == row;
            Click(MainDialog::kRows[row].checkId, tick);
        }
    }
    // The OK button's command, with lParam left 0.
    void Calculate() { SendMessageA(Window(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }

    // Fills every result box with a marker, to see what a command clears.
    void ShowMarkers() {
        // UpdateData(false) pushes the marker text to the controls, so a row that a step clears
        // reads "" and a kept one still reads "marker".
        for (int row = 0; row < MainDialog::kRowCount; ++row) dialog.resultText[row] = "marker";
        dialog.UpdateData(false);
    }

    // Records the messages the dialog shows; shown and Ids() are what the tests compare.
    ui_test::RecordedMessages messages;
    ui::Profile profile;
    // Members initialise in declaration order, so profile exists before the dialog is built on it.
    MainDialog dialog{profile};
};

TEST_F(MainDialogTest, OpensWithFileFormatDefaultTicksAndNoResults) {
    Open();
    EXPECT_EQ(Text(IDC_DATA_FORMAT), "File");
    EXPECT_EQ(Text(IDC_KEY_FORMAT), "Text string");
    EXPECT_EQ(dialog.dataFormatText, "File");
    EXPECT_EQ(dialog.keyFormatText, "Text string");
    EXPECT_FALSE(Checked(IDC_HMAC));
    EXPECT_FALSE(Enabled(IDC_KEY_FORMAT));
    EXPECT_FALSE(Enabled(IDC_KEY));
    for (int row = 0; row < MainDialog::kRowCount; ++row) {
        // Expected ticks come row by row from the engine's tickedByDefault, so a change there
        // changes this test's expectations too.
        const bool byDefault = engine::SelectableAlgorithms[row].tickedByDefault;
        EXPECT_EQ(Checked(MainDialog::kRows[row].checkId), byDefault) << "row " << row;
        EXPECT_TRUE(Visible(MainDialog::kRows[row].checkId)) << "row " << row;
        EXPECT_EQ(Result(row), "") << "row " << row;
    }
    EXPECT_TRUE(Visible(IDC_BROWSE));
    // With File chosen Browse shows and the data box ends two pixels short of it.
    EXPECT_EQ(ClientRect(IDC_DATA).right, ClientRect(IDC_BROWSE).left - 2);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainDialogTest, TheSystemMenuEndsWithAboutAndTheChecksumFileCommands) {
    Open();
    HMENU menu = GetSystemMenu(Window(), FALSE);
    ASSERT_NE(menu, nullptr);
    const int count = GetMenuItemCount(menu);
    ASSERT_GE(count, 5);
    const struct {
        UINT id;
        const char* text;
    } tail[] = {
        {IDM_ABOUT, "&About Quandrel..."},
        {IDM_VERIFY, "&Verify checksum file..."},
        {IDM_SAVE_CHECKSUMS, "&Save checksum file..."},
        {IDM_FOLDER_CHECKSUMS, "&Create checksum file for a folder..."},
    };
    // Index of the first of the four commands; the item before it must be a separator. With 10
    // items, first is 6 and the separator sits at 5.
    const int first = count - int(std::size(tail));
    // GetMenuState returns a set of flags, so MF_SEPARATOR is tested as a bit.
    EXPECT_TRUE(GetMenuState(menu, first - 1, MF_BYPOSITION) & MF_SEPARATOR);
    for (int i = 0; i < int(std::size(tail)); ++i) {
        EXPECT_EQ(GetMenuItemID(menu, first + i), tail[i].id) << i;
        char text[64] = {};
        GetMenuStringA(menu, first + i, text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, tail[i].text);
    }
}

TEST_F(MainDialogTest, TheIconIsTheApplicationIcon) {
    Open();
    const LRESULT icon = reinterpret_cast<LRESULT>(
        LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_APPLICATION_ICON)));
    ASSERT_NE(icon, 0);
    // The drag icon and the big icon must both be the application icon's handle; the small icon
    // only has to be set.
    EXPECT_EQ(SendMessageA(Window(), WM_QUERYDRAGICON, 0, 0), icon);
    EXPECT_EQ(SendMessageA(Window(), WM_GETICON, ICON_BIG, 0), icon);
    EXPECT_NE(SendMessageA(Window(), WM_GETICON, ICON_SMALL, 0), 0);
}

// One Calculate command: the input, what is ticked, and what the user sees.
struct CalculateCase {
    const char* name;
    int dataFormat;
    std::string data;
    std::vector<int> ticked;
    unsigned message;          // 0: none
    int focus;                 // control with the focus after a message
    std::string dataAfter;     // the data box afterwards
    std::map<int, std::string> results;  // rows not listed are empty
};

// A path of exactly `length` characters to a file that holds "abc": ".\"
// steps pad it, and the file name's length settles the odd character.
std::string PathOfLength(std::size_t length) {
    std::string path = ui_test::TempFolder();
    // The folder plus the shorter name, which is 16 characters.
    const std::size_t base = path.size() + std::string("quandrel-abc.txt").size();
    // Each ".\" step adds two characters, so the name's length must match the parity of what is
    // left. E.g. a 20-character folder and length 261: base 36, 225 left is odd, so the
    // 17-character name makes 37 and 112 steps make 261.
    const std::string name = (length - base) % 2 == 0 ? "quandrel-abc.txt" : "quandrel-abc1.txt";
    while (path.size() + name.size() < length) path += ".\\";
    // The file is written at the unpadded path; the ".\" steps lead to the same folder.
    ui_test::WriteBytes(ui_test::TempFolder() + name, "abc");
    return path + name;
}

std::vector<CalculateCase> CalculateCases() {
    const std::string folder = ui_test::TempFolder();
    const std::string abcFile = folder + "quandrel-abc.txt";
    ui_test::WriteBytes(abcFile, "abc");
    const std::string missingFile = folder + "quandrel-missing.bin";
    // Deleted so that the missing-file case finds nothing even if an earlier run left the file
    // behind.
    DeleteFileA(missingFile.c_str());
    // One character beyond the 260 of MAX_PATH.
    const std::string path261 = PathOfLength(261);
    // The temp folder ends with a separator, as the paths built from it show; without that last
    // character it names the folder itself, which Calculate reports as access denied.
    const std::string aFolder = folder.substr(0, folder.size() - 1);

    const std::string markers = "marker";
    // After a successful Calculate the data box is rewritten: hex loses its spaces ("61 62 63"
    // becomes "616263", "   " becomes "") and a path loses trailing blanks. After an error it
    // keeps what was typed, even "   ", and focus goes to the data box, or to the MD2 box when
    // nothing is ticked.
    std::vector<CalculateCase> cases = {
        {"text abc", FormatText, "abc", {Md5}, 0, 0, "abc", {{Md5, kMd5Abc}}},
        {"text abc, two rows", FormatText, "abc", {Md5, Md4}, 0, 0, "abc", {{Md5, kMd5Abc}, {Md4, kMd4Abc}}},
        {"empty text", FormatText, "", {Md5}, 0, 0, "", {{Md5, kMd5Empty}}},
        {"hex with spaces", FormatHex, "61 62 63", {Md5, Md4}, 0, 0, "616263",
         {{Md5, kMd5Abc}, {Md4, kMd4Abc}}},
        {"empty hex", FormatHex, "", {Md5}, 0, 0, "", {{Md5, kMd5Empty}}},
        {"upper-case hex", FormatHex, "FF", {Md5}, 0, 0, "FF", {{Md5, kMd5OfByteFF}}},
        {"lower-case hex", FormatHex, "ff", {Md5}, 0, 0, "ff", {{Md5, kMd5OfByteFF}}},
        {"odd hex", FormatHex, "616", {Md5}, IDS_HEX_LENGTH_ODD, IDC_DATA, "616", {}},
        {"hex with g", FormatHex, "61g2", {Md5}, IDS_HEX_INVALID_SYMBOL, IDC_DATA, "61g2", {}},
        {"hex with a byte above 0x7f", FormatHex, "6\xe9", {Md5}, IDS_HEX_INVALID_SYMBOL, IDC_DATA,
         "6\xe9", {}},
        {"only spaces in hex", FormatHex, "   ", {Md5}, 0, 0, "", {{Md5, kMd5Empty}}},
        {"nothing ticked", FormatText, "abc", {}, IDS_SELECT_ALGORITHM, IDC_CHECK_MD2, "abc", {}},
        {"file", FormatFile, abcFile, {Md5, Md4}, 0, 0, abcFile, {{Md5, kMd5Abc}, {Md4, kMd4Abc}}},
        {"file with trailing blanks", FormatFile, abcFile + " \t ", {Md5}, 0, 0, abcFile,
         {{Md5, kMd5Abc}}},
        {"empty path", FormatFile, "", {Md5}, IDS_SELECT_FILE, IDC_DATA, "", {}},
        {"blanks-only path", FormatFile, "   ", {Md5}, IDS_SELECT_FILE, IDC_DATA, "   ", {}},
        {"path of 261 characters", FormatFile, path261, {Md5}, 0, 0, path261, {{Md5, kMd5Abc}}},
        {"missing file", FormatFile, missingFile, {Md5}, IDS_FILE_NOT_FOUND, IDC_DATA, missingFile, {}},
        {"missing folder", FormatFile, folder + "quandrel-no-folder\\x.txt", {Md5}, IDS_FILE_NOT_FOUND,
         IDC_DATA, folder + "quandrel-no-folder\\x.txt", {}},
        {"a folder", FormatFile, aFolder, {Md5}, IDS_ACCESS_DENIED, IDC_DATA, aFolder, {}},
    };
    return cases;
}

TEST_F(MainDialogTest, CalculateShowsDigestsOrTheRightMessage) {
    Open();
    for (const CalculateCase& c : CalculateCases()) {
        SCOPED_TRACE(c.name);
        // Every case sets its own format, ticks and data on the one open window, then fills the
        // rows with markers so an error can be seen to leave them.
        Choose(IDC_DATA_FORMAT, c.dataFormat);
        TickOnly(c.ticked);
        Type(IDC_DATA, c.data);
        ShowMarkers();
        messages.shown.clear();
        // Focus is put on OK first so that the focus check shows where the message moved it.
        SetFocus(Item(IDOK));

        Calculate();

        if (c.message != 0) {
            EXPECT_EQ(messages.Ids(), std::vector<unsigned>{c.message});
            EXPECT_EQ(GetFocus(), Item(c.focus));
            // Nothing calculated: the earlier results stay.
            for (int row = 0; row < MainDialog::kRowCount; ++row) EXPECT_EQ(Result(row), "marker");
        } else {
            EXPECT_TRUE(messages.shown.empty());
            for (int row = 0; row < MainDialog::kRowCount; ++row) {
                // Rows the case does not list must be empty: a successful Calculate replaces every
                // marker, with "" where nothing was computed.
                const auto expected = c.results.find(row);
                EXPECT_EQ(Result(row), expected == c.results.end() ? "" : expected->second)
                    << "row " << row;
            }
        }
        EXPECT_EQ(Text(IDC_DATA), c.dataAfter);
    }
}

TEST_F(MainDialogTest, APathOfExactly260CharactersIsNotTooLong) {
    Open();
    const std::string path = PathOfLength(260);
    ASSERT_EQ(path.size(), 260u);
    TickOnly({Md5});
    Type(IDC_DATA, path);
    Calculate();
    // The file system may refuse a name this long; the length check does not.
    for (unsigned id : messages.Ids()) {
        EXPECT_TRUE(id == IDS_FILE_NOT_FOUND || id == IDS_ACCESS_DENIED) << id;
    }
    // The digest is required only when no message was shown.
    if (messages.shown.empty()) {
        EXPECT_EQ(Result(Md5), kMd5Abc);
    }
}

TEST_F(MainDialogTest, SwitchingAFormatEmptiesItsTextAndTheResults) {
    struct Case {
        int list;
        int edit;
        int first;
        int second;
        // Pointer to the dialog's format text for this list, read after the switch.
        std::string MainDialog::*formatText;
    };
    const Case cases[] = {
        {IDC_DATA_FORMAT, IDC_DATA, FormatText, FormatHex, &MainDialog::dataFormatText},
        {IDC_KEY_FORMAT, IDC_KEY, KeyText, KeyHex, &MainDialog::keyFormatText},
    };
    Open();
    // HMAC on, since the key list and key box are enabled only in HMAC mode.
    Click(IDC_HMAC, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        Choose(c.list, c.first);
        Type(c.edit, "abc");
        ShowMarkers();

        Choose(c.list, c.first);  // the item already chosen: nothing changes
        EXPECT_EQ(Text(c.edit), "abc");
        EXPECT_EQ(Result(Md5), "marker");

        Choose(c.list, c.second);
        // Choosing another item empties its box, sets the format text to "Hex string" and empties
        // every result row.
        EXPECT_EQ(Text(c.edit), "");
        EXPECT_EQ(dialog.*c.formatText, "Hex string");
        for (int row = 0; row < MainDialog::kRowCount; ++row) EXPECT_EQ(Result(row), "") << row;
    }
}

TEST_F(MainDialogTest, TheBrowseButtonShowsOnlyForFiles) {
    Open();
    // Measured at the first-start File format, while the button shows.
    const RECT button = ClientRect(IDC_BROWSE);
    struct Case {
        int format;
        bool buttonShown;
        LONG dataRight;
    };
    // Text and hex stretch the data box to the button's right edge; File brings back the button
    // and the two-pixel gap; the last case shows that going back to text stretches it again.
    const Case cases[] = {
        {FormatText, false, button.right}, {FormatHex, false, button.right},
        {FormatFile, true, button.left - 2}, {FormatText, false, button.right},
    };
    for (const Case& c : cases) {
        Choose(IDC_DATA_FORMAT, c.format);
        EXPECT_EQ(Visible(IDC_BROWSE), c.buttonShown) << c.format;
        EXPECT_EQ(ClientRect(IDC_DATA).right, c.dataRight) << c.format;
    }
}

TEST_F(MainDialogTest, EditingDataOrKeyEmptiesTheResults) {
    Open();
    for (int edit : {IDC_DATA, IDC_KEY}) {
        ShowMarkers();
        // SetWindowTextA on an edit control makes it send EN_CHANGE, and that is what must empty
        // every row.
        Type(edit, "changed");
        for (int row = 0; row < MainDialog::kRowCount; ++row) {
            EXPECT_EQ(Result(row), "") << "edit " << edit << " row " << row;
        }
    }
}

TEST_F(MainDialogTest, HmacHidesTheRowsWithoutHmacAndKeepsTheirTicks) {
    Open();
    // The controls of the rows without HMAC, with the lines around the eDonkey row.
    const int rowsWithoutHmac[] = {IDC_CHECK_MD2,      IDC_RESULT_MD2,     IDC_CHECK_ADLER32,
                                   IDC_RESULT_ADLER32, IDC_CHECK_CRC32,    IDC_RESULT_CRC32,
                                   IDC_CHECK_EDONKEY,  IDC_RESULT_EDONKEY, IDC_LINE_ABOVE_EDONKEY,
                                   IDC_LINE_BELOW_EDONKEY};
    ShowMarkers();
    Click(IDC_HMAC, true);
    EXPECT_TRUE(dialog.hmacChecked);
    for (int id : rowsWithoutHmac) EXPECT_FALSE(Visible(id)) << id;
    // The engine's list decides which rows stay.
    for (int row = 0; row < MainDialog::kRowCount; ++row) {
        const bool offersHmac = engine::SelectableAlgorithms[row].offersHmac();
        EXPECT_EQ(Visible(MainDialog::kRows[row].checkId), offersHmac) << row;
        EXPECT_EQ(Visible(MainDialog::kRows[row].resultId), offersHmac) << row;
    }
    EXPECT_TRUE(Visible(IDC_LINE_BOTTOM));
    EXPECT_TRUE(Enabled(IDC_KEY_FORMAT));
    EXPECT_TRUE(Enabled(IDC_KEY));
    // Hidden rows keep their ticks: CRC32 still reads ticked.
    EXPECT_TRUE(Checked(IDC_CHECK_CRC32));
    // Turning HMAC on empties every result row, markers included.
    for (int row = 0; row < MainDialog::kRowCount; ++row) EXPECT_EQ(Result(row), "") << row;

    Click(IDC_HMAC, false);
    for (int id : rowsWithoutHmac) EXPECT_TRUE(Visible(id)) << id;
    EXPECT_FALSE(Enabled(IDC_KEY_FORMAT));
    EXPECT_FALSE(Enabled(IDC_KEY));
}

TEST_F(MainDialogTest, HmacCountsOnlyTheRowsThatOfferIt) {
    Open();
    Choose(IDC_DATA_FORMAT, FormatText);
    Type(IDC_DATA, "abc");
    Click(IDC_HMAC, true);
    TickOnly({Md2});
    SetFocus(Item(IDOK));
    Calculate();
    // MD2 is ticked but offers no HMAC, so nothing counts as selected.
    EXPECT_EQ(messages.Ids(), std::vector<unsigned>{IDS_SELECT_ALGORITHM});
    // The MD2 box takes the focus although it is hidden.
    EXPECT_EQ(GetFocus(), Item(IDC_CHECK_MD2));
    EXPECT_EQ(dialog.CountSelectedAlgorithms(), 0);
    // Of these five only MD5 counts in HMAC mode; with HMAC off all five count.
    TickOnly({Md5, Md2, Adler32, Crc32, Edonkey});
    EXPECT_EQ(dialog.CountSelectedAlgorithms(), 1);
    Click(IDC_HMAC, false);
    EXPECT_EQ(dialog.CountSelectedAlgorithms(), 5);
}

// Keys in HMAC mode: a hex key loses its spaces and must be valid hex; a
// text key is taken as it is.
struct KeyCase {
    const char* name;
    int keyFormat;
    std::string key;
    unsigned message;
    std::string keyAfter;
};

TEST_F(MainDialogTest, HmacKeysAreCheckedOnlyAsHex) {
    Open();
    // Hex keys lose their spaces like hex data, and a hex error puts the focus on the key box; a
    // text key, even "z z", stays as typed, and an empty key of either format passes.
    const KeyCase cases[] = {
        {"hex key", KeyHex, "6b 65 79", 0, "6b6579"},
        {"odd hex key", KeyHex, "6b6", IDS_HEX_LENGTH_ODD, "6b6"},
        {"hex key with z", KeyHex, "6z", IDS_HEX_INVALID_SYMBOL, "6z"},
        {"text key", KeyText, "z z", 0, "z z"},
        {"empty text key", KeyText, "", 0, ""},
        {"empty hex key", KeyHex, "", 0, ""},
    };
    Choose(IDC_DATA_FORMAT, FormatText);
    Click(IDC_HMAC, true);
    TickOnly({Md5});
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(IDC_KEY_FORMAT, c.keyFormat);
        Type(IDC_DATA, "abc");
        Type(IDC_KEY, c.key);
        messages.shown.clear();
        SetFocus(Item(IDOK));
        Calculate();
        if (c.message != 0) {
            EXPECT_EQ(messages.Ids(), std::vector<unsigned>{c.message});
            EXPECT_EQ(GetFocus(), Item(IDC_KEY));
        } else {
            EXPECT_TRUE(messages.shown.empty());
        }
        EXPECT_EQ(Text(IDC_KEY), c.keyAfter);
    }
}

TEST_F(MainDialogTest, AHexKeyIsNotCheckedWithoutHmac) {
    Open();
    Choose(IDC_DATA_FORMAT, FormatText);
    Click(IDC_HMAC, true);
    Choose(IDC_KEY_FORMAT, KeyHex);
    // Typed while HMAC is on with hex chosen; HMAC is turned off before Calculate.
    Type(IDC_KEY, "not hex");
    Click(IDC_HMAC, false);
    TickOnly({Md5});
    Type(IDC_DATA, "abc");
    Calculate();
    EXPECT_TRUE(messages.shown.empty());
    // Plain MD5 is computed and the key box keeps its text, so the key was neither checked nor
    // rewritten.
    EXPECT_EQ(Result(Md5), kMd5Abc);
    EXPECT_EQ(Text(IDC_KEY), "not hex");
}

TEST_F(MainDialogTest, HmacShowsKeyedValuesAndEmptiesTheHiddenRows) {
    Open();
    Choose(IDC_DATA_FORMAT, FormatText);
    Type(IDC_DATA, "The quick brown fox jumps over the lazy dog");
    Click(IDC_HMAC, true);
    Choose(IDC_KEY_FORMAT, KeyHex);
    Type(IDC_KEY, "6b 65 79");  // "key"
    TickOnly({Md5, Crc32});
    ShowMarkers();
    Calculate();
    EXPECT_TRUE(messages.shown.empty());
    // HMAC-MD5 of the sentence with the key "key"; CRC32 is ticked but hidden in HMAC mode, so its
    // marker becomes "".
    EXPECT_EQ(Result(Md5), "80070713463e7749b90c2dc24911e275");
    EXPECT_EQ(Result(Crc32), "");
    EXPECT_EQ(Text(IDC_KEY), "6b6579");
}

TEST_F(MainDialogTest, UntickingARowEmptiesOnlyThatRow) {
    Open();
    Choose(IDC_DATA_FORMAT, FormatText);
    Type(IDC_DATA, "abc");
    TickOnly({Md5, Md4});
    Calculate();
    ASSERT_EQ(Result(Md5), kMd5Abc);

    // Unticking empties MD4's row alone; MD5 keeps its digest.
    Click(IDC_CHECK_MD4, false);
    EXPECT_EQ(Result(Md4), "");
    EXPECT_EQ(Result(Md5), kMd5Abc);
    Click(IDC_CHECK_MD4, true);  // ticking again shows nothing until the next Calculate
    EXPECT_EQ(Result(Md4), "");
    EXPECT_EQ(Result(Md5), kMd5Abc);
}

TEST_F(MainDialogTest, AllDefaultRowsOfText) {
    Open();
    Choose(IDC_DATA_FORMAT, FormatText);
    Type(IDC_DATA, "abc");
    // Only the rows ticked at a first start are computed, here checked on four of them.
    Calculate();
    EXPECT_EQ(Result(Md5), kMd5Abc);
    EXPECT_EQ(Result(Sha1), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Result(Ripemd160), "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc");
    EXPECT_EQ(Result(Crc32), "352441c2");
}

TEST_F(MainDialogTest, APresetPathIsDigestedBeforeTheWindowShows) {
    const std::string path = ui_test::TempFolder() + "quandrel-abc.txt";
    ui_test::WriteBytes(path, "abc");
    // Set before Create: the window opens on File with this path and digests it with MD4 added to
    // the default ticks before it shows, without any message.
    dialog.dataText = path;
    dialog.algorithmChecked[Md4] = true;
    Open();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Selected(IDC_DATA_FORMAT), FormatFile);
    EXPECT_EQ(Text(IDC_DATA), path);
    EXPECT_EQ(Result(Md5), kMd5Abc);
    EXPECT_EQ(Result(Md4), kMd4Abc);
}

TEST_F(MainDialogTest, APresetMissingPathIsReportedAndStaysInTheDataBox) {
    const std::string path = ui_test::TempFolder() + "quandrel-missing.bin";
    DeleteFileA(path.c_str());
    dialog.dataText = path;
    Open();
    // A missing preset path is reported once, stays in the data box, and the window stays open.
    EXPECT_EQ(messages.Ids(), std::vector<unsigned>{IDS_FILE_NOT_FOUND});
    EXPECT_EQ(Text(IDC_DATA), path);
    EXPECT_TRUE(IsWindow(Window()));
}

TEST_F(MainDialogTest, CheckHexTextWithoutAControlOnlyShowsTheMessage) {
    Open();
    // With no control only the message appears. Empty text and all hex digits in both cases pass;
    // "0" has odd length and "0x" is even but holds a non-hex symbol, giving the two messages in
    // that order.
    EXPECT_TRUE(dialog.CheckHexText("", nullptr));
    EXPECT_TRUE(dialog.CheckHexText("0123456789abcdefABCDEF", nullptr));
    EXPECT_FALSE(dialog.CheckHexText("0", nullptr));
    EXPECT_FALSE(dialog.CheckHexText("0x", nullptr));
    EXPECT_EQ(messages.Ids(), (std::vector<unsigned>{IDS_HEX_LENGTH_ODD, IDS_HEX_INVALID_SYMBOL}));
}

// Enter in the data box runs Calculate, Escape closes: through the real loop.
class KeyedMainDialog : public MainDialog {
public:
    using MainDialog::MainDialog;

protected:
    // Runs the normal setup, then chooses text and types "abc"; the keys are posted, not sent, so
    // they wait in the queue and DoModal's own loop delivers Enter and then Escape once the dialog
    // is up.
    bool OnInitDialog() override {
        MainDialog::OnInitDialog();
        SendMessageA(Item(IDC_DATA_FORMAT), CB_SETCURSEL, 1, 0);
        SendMessageA(Window(), WM_COMMAND, MAKEWPARAM(IDC_DATA_FORMAT, CBN_SELENDOK),
                     reinterpret_cast<LPARAM>(Item(IDC_DATA_FORMAT)));
        SetWindowTextA(Item(IDC_DATA), "abc");
        SetFocus(Item(IDC_DATA));
        PostMessageA(Item(IDC_DATA), WM_KEYDOWN, VK_RETURN, 0);
        PostMessageA(Item(IDC_DATA), WM_KEYDOWN, VK_ESCAPE, 0);
        return false;
    }
};

TEST(MainDialogModal, EnterCalculatesAndEscapeCloses) {
    ui_test::RecordedMessages messages;
    ui::Profile profile;
    KeyedMainDialog dialog(profile);
    // Escape ends the modal loop with IDCANCEL; resultText still holds the MD5 that Enter computed
    // before it.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.resultText[Md5], kMd5Abc);
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
