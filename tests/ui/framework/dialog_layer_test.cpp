// The dialog layer on a real window: data exchange, the initial list items,
// the modal loop, message boxes, the out-of-memory rule, the wait cursor and
// the registry profile.
#include <gtest/gtest.h>

#include "ui/framework/win32.h"

#include <shlwapi.h>

#include <new>
#include <string>

#include "ui/framework/dialog.h"
#include "ui/framework/profile.h"
#include "ui/resources/resource.h"
#include "ui/framework/wait_cursor.h"
#include "ui_test_support.h"

namespace {

// The main template with three controls bound, counting the notifications
// that reach it.
class BoundDialog : public ui::Dialog {
public:
    BoundDialog() : Dialog(IDD_MAIN) {}
    // Destroys the window together with the object, because the fixture creates it modeless in
    // SetUp and only the object's lifetime ends it.
    ~BoundDialog() override { Destroy(); }

    // Fields bound by DoDataExchange: text to the edit IDC_DATA, checked to the check box
    // IDC_HMAC, and choice to the combo IDC_DATA_FORMAT by item text rather than index.
    std::string text;
    bool checked = false;
    std::string choice;
    // Counters the tests read: editChanges counts only EN_CHANGE notifications that reach
    // OnCommand, and browseClicks counts every IDC_BROWSE click, including the one that throws.
    int editChanges = 0;
    int browseClicks = 0;

protected:
    // One method serves both directions: UpdateData(true) reads the controls into the fields and
    // UpdateData(false) writes the fields out, as the tests below check.
    void DoDataExchange(ui::DataExchange& exchange) override {
        exchange.Text(IDC_DATA, text);
        exchange.Check(IDC_HMAC, checked);
        exchange.ComboText(IDC_DATA_FORMAT, choice);
    }
    bool OnCommand(int id, int code, HWND control) override {
        if (id == IDC_DATA && code == EN_CHANGE) {
            ++editChanges;
            // Returning true marks the notification handled, so the base class never sees it.
            return true;
        }
        if (id == IDC_BROWSE && code == BN_CLICKED) {
            ++browseClicks;
            // Only the first click throws, to drive the out-of-memory rule; the second click
            // returns normally, so a count of 2 shows the dialog kept running.
            if (browseClicks == 1) throw std::bad_alloc();
            return true;
        }
        // Everything else goes to the base class, which is what handles IDCANCEL in the cancel
        // test.
        return Dialog::OnCommand(id, code, control);
    }
};

class DialogLayerTest : public ::testing::Test {
protected:
    // Asserting here stops the test when the template cannot be created, so Item is never called
    // on a missing window.
    void SetUp() override { ASSERT_TRUE(dialog.Create()); }
    HWND Item(int id) const { return dialog.Item(id); }

    // Catches the message boxes the dialog shows, which the tests read through shown and Ids;
    // members are destroyed in reverse order, so it outlives the dialog.
    ui_test::RecordedMessages messages;
    BoundDialog dialog;
};

TEST_F(DialogLayerTest, WritingLeavesAControlAloneWhenItAlreadyShowsTheField) {
    SetWindowTextA(Item(IDC_DATA), "same");
    // The modified flag is set by hand so the check below can tell whether the exchange wrote the
    // control again.
    SendMessageA(Item(IDC_DATA), EM_SETMODIFY, TRUE, 0);
    dialog.text = "same";
    ASSERT_TRUE(dialog.UpdateData(false));
    // Setting the text would have cleared the modified flag.
    EXPECT_TRUE(SendMessageA(Item(IDC_DATA), EM_GETMODIFY, 0, 0));

    // A different value must be written, and writing it clears the flag.
    dialog.text = "other";
    ASSERT_TRUE(dialog.UpdateData(false));
    EXPECT_EQ(ui::WindowText(Item(IDC_DATA)), "other");
    EXPECT_FALSE(SendMessageA(Item(IDC_DATA), EM_GETMODIFY, 0, 0));
}

TEST_F(DialogLayerTest, NotificationsRaisedByTheExchangeAreNotHandled) {
    // The count is compared with its value after creation rather than with zero, since only the
    // exchange's own writes are in question.
    const int before = dialog.editChanges;
    dialog.text = "written by the exchange";
    dialog.UpdateData(false);
    EXPECT_EQ(dialog.editChanges, before);

    // Setting an edit's text from outside the exchange raises EN_CHANGE at once, and this one must
    // reach OnCommand.
    SetWindowTextA(Item(IDC_DATA), "typed");
    EXPECT_EQ(dialog.editChanges, before + 1);
}

TEST_F(DialogLayerTest, ReadingTakesEveryBoundControl) {
    SetWindowTextA(Item(IDC_DATA), "typed");
    SendMessageA(Item(IDC_HMAC), BM_SETCHECK, BST_CHECKED, 0);
    // Index 2 is the third initial item, "Hex string", as the list test below shows; ComboText
    // gives back the item's text.
    SendMessageA(Item(IDC_DATA_FORMAT), CB_SETCURSEL, 2, 0);
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.text, "typed");
    EXPECT_TRUE(dialog.checked);
    EXPECT_EQ(dialog.choice, "Hex string");

    // Writing back must also clear the box, not only set it.
    dialog.checked = false;
    dialog.UpdateData(false);
    EXPECT_EQ(SendMessageA(Item(IDC_HMAC), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(DialogLayerTest, ListTextSelectsTheFirstItemBeginningWithIt) {
    struct Case {
        const char* field;
        int selectedBefore;
        int selectedAfter;
    };
    // Each case sets a selection, writes the field, and expects a selection: "Te" picks index 1,
    // "Text string", by prefix, and "Hex string" moves the selection from 0 to 2.
    const Case cases[] = {
        {"", 2, 2},               // an empty text selects nothing
        {"Hex string", 0, 2},
        {"text STRING", 0, 1},    // any case
        {"Te", 2, 1},
        {"Nothing like it", 1, 1},  // no such item: the selection stays
    };
    for (const Case& c : cases) {
        // The selection is reset for each case so the previous case's result does not carry over.
        SendMessageA(Item(IDC_DATA_FORMAT), CB_SETCURSEL, c.selectedBefore, 0);
        dialog.choice = c.field;
        dialog.UpdateData(false);
        EXPECT_EQ(SendMessageA(Item(IDC_DATA_FORMAT), CB_GETCURSEL, 0, 0), c.selectedAfter)
            << '"' << c.field << '"';
    }
}

TEST_F(DialogLayerTest, ListsHoldTheTemplatesInitialItemsInOrder) {
    const char* const dataFormats[] = {"File", "Text string", "Hex string"};
    // The count is asserted first so the loop never asks for an item that is not there.
    ASSERT_EQ(SendMessageA(Item(IDC_DATA_FORMAT), CB_GETCOUNT, 0, 0), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ui::ComboItemText(Item(IDC_DATA_FORMAT), i), dataFormats[i]);
    }
    const char* const keyFormats[] = {"Text string", "Hex string"};
    ASSERT_EQ(SendMessageA(Item(IDC_KEY_FORMAT), CB_GETCOUNT, 0, 0), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ui::ComboItemText(Item(IDC_KEY_FORMAT), i), keyFormats[i]);
    }
}

TEST_F(DialogLayerTest, OutOfMemoryInAHandlerShowsAMessageAndTheDialogCarriesOn) {
    // Sent straight to the window, with the button's handle as a real click carries, so the
    // exception rises inside the dialog's own message handling.
    SendMessageA(dialog.Window(), WM_COMMAND, MAKEWPARAM(IDC_BROWSE, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Item(IDC_BROWSE)));
    // Exactly one box is shown, holding the out-of-memory string, and the window survives it.
    EXPECT_EQ(messages.Ids(), std::vector<unsigned>{IDS_OUT_OF_MEMORY});
    ASSERT_NE(dialog.Window(), nullptr);
    SendMessageA(dialog.Window(), WM_COMMAND, MAKEWPARAM(IDC_BROWSE, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Item(IDC_BROWSE)));
    EXPECT_EQ(dialog.browseClicks, 2);
    // The second click does not throw, so no further box appears.
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(DialogLayerTest, CancelDestroysAModelessDialog) {
    HWND window = dialog.Window();
    // Only the id sits in the low word; the notification code is zero.
    SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(dialog.Window(), nullptr);
    EXPECT_FALSE(IsWindow(window));
    // With the window gone there are no controls to read, and UpdateData reports failure.
    EXPECT_FALSE(dialog.UpdateData(true));
}

TEST(DialogMessages, AMessageBoxIsTitledWithTheProgramAndShowsTheString) {
    // Declared before the call so the box is recorded instead of shown.
    ui_test::RecordedMessages messages;
    ui::ShowMessage(nullptr, IDS_SELECT_ALGORITHM);
    ASSERT_EQ(messages.shown.size(), 1u);
    const ui::MessageBoxRequest& request = messages.shown[0];
    EXPECT_EQ(request.stringId, unsigned(IDS_SELECT_ALGORITHM));
    EXPECT_EQ(request.text, "Please select an algorithm first!");
    EXPECT_EQ(request.title, "ui_tests");  // this executable's name
    EXPECT_EQ(request.style, UINT(MB_OK | MB_ICONEXCLAMATION));
}

TEST(DialogMessages, StringTableHoldsTheProgramsTexts) {
    struct Case {
        unsigned id;
        const char* text;
    };
    // The table is also expected to hold an entry under the control id IDC_BROWSE, holding the
    // button's caption.
    const Case cases[] = {
        {IDS_ABOUT_MENU, "&About Quandrel..."},
        {IDS_SELECT_ALGORITHM, "Please select an algorithm first!"},
        {IDS_HEX_LENGTH_ODD, "The length for the Hex string must be even!"},
        {IDS_HEX_INVALID_SYMBOL, "The Hex string includes invalid symbol(s)!"},
        {IDS_SELECT_FILE, "Please select a file first!"},
        {IDS_UNKNOWN_ERROR, "An unknown error occured during calculations!"},
        {IDS_ACCESS_DENIED, "Access is denied for the specified file!"},
        {IDS_FILE_NOT_FOUND, "Could not open the specified file!"},
        {IDS_PATH_TOO_LONG, "The specified file path is too long!"},
        {IDS_HELP_NOT_FOUND, "Couldn't find "},
        {IDS_CALCULATION_FAILED, "The calculation could not be completed."},
        {IDC_BROWSE, "Find File"},
        {4242, ""},  // no such string
    };
    // Streaming the id names the failing entry in the output.
    for (const Case& c : cases) EXPECT_EQ(ui::LoadResourceString(c.id), c.text) << c.id;
}

// A dialog whose first message in the loop is a key press.
class KeyedDialog : public ui::Dialog {
public:
    explicit KeyedDialog(WPARAM key) : Dialog(IDD_MAIN), key_(key) {}

protected:
    // The base set-up runs first; the posted key then waits in the queue as the first input the
    // modal loop handles.
    bool OnInitDialog() override {
        Dialog::OnInitDialog();
        // Posted, not sent, so the key arrives through DoModal's own loop, which must turn it into
        // a result.
        PostMessageA(Item(IDC_DATA), WM_KEYDOWN, key_, 0);
        return true;
    }

private:
    WPARAM key_;
};

TEST(DialogModal, EnterAndEscapeEndTheDialogThroughItsLoop) {
    struct Case {
        WPARAM key;
        int result;
    };
    // Enter must end with IDOK and Escape with IDCANCEL.
    for (const Case& c : {Case{VK_RETURN, IDOK}, Case{VK_ESCAPE, IDCANCEL}}) {
        KeyedDialog dialog(c.key);
        EXPECT_EQ(dialog.DoModal(), c.result) << "key " << c.key;
        // When DoModal returns, the window is already gone.
        EXPECT_EQ(dialog.Window(), nullptr);
    }
}

// A dialog that ends while it starts up, as the main window does when it is
// closed during the calculation it runs from the command line; it counts its
// destructions.
class EndedAtStartDialog : public ui::Dialog {
public:
    EndedAtStartDialog() : Dialog(IDD_MAIN) {}
    ~EndedAtStartDialog() override { Destroy(); }

    int destroyed = 0;
    bool windowDuringStart = false;

protected:
    // WM_DESTROY is counted before every message is passed on, so a second destruction of the same
    // window would show as 2.
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_DESTROY) ++destroyed;
        return Dialog::HandleMessage(message, wParam, lParam);
    }
    bool OnInitDialog() override {
        Dialog::OnInitDialog();
        // Ending inside OnInitDialog: the result 42 must still come back from DoModal.
        EndDialog(42);
        // Ending does not pull the window away under the start-up's feet.
        windowDuringStart = IsWindow(Window()) != FALSE;
        return true;
    }
};

TEST(DialogModal, EndedDuringItsStartItReturnsTheResultAndIsDestroyedOnce) {
    EndedAtStartDialog dialog;
    EXPECT_EQ(dialog.DoModal(), 42);
    EXPECT_TRUE(dialog.windowDuringStart);
    EXPECT_EQ(dialog.destroyed, 1);
    EXPECT_EQ(dialog.Window(), nullptr);

    // Run again, the same object starts afresh.
    EXPECT_EQ(dialog.DoModal(), 42);
    // Each run adds exactly one destruction.
    EXPECT_EQ(dialog.destroyed, 2);
}

// Begin and End nest: the wait cursor stays until the End matching the first Begin, which brings
// back the cursor that was there before.
TEST(WaitCursor, ShowsTheWaitCursorUntilTheOutermostEnd) {
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    // A known cursor is set first so that its return can be checked.
    SetCursor(arrow);
    ui::WaitCursor cursor;
    cursor.Begin();
    EXPECT_EQ(GetCursor(), wait);
    cursor.Begin();
    cursor.End();
    EXPECT_EQ(GetCursor(), wait);
    cursor.End();
    EXPECT_EQ(GetCursor(), arrow);
}

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A key left from an earlier run is removed before each test and again afterwards; KeyPath
        // below shows the two parts joined under Software.
        DeleteTestKey();
        profile.SetLocation("QuandrelTests", "Profile\\1.00");
    }
    void TearDown() override { DeleteTestKey(); }
    // SHDeleteKeyA removes the key together with all its subkeys.
    static void DeleteTestKey() { SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\QuandrelTests"); }
    // The section's key, opened directly.
    static HKEY OpenSection(REGSAM access) {
        // Callers assert that the handle is not null before using it.
        HKEY key = nullptr;
        RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\QuandrelTests\\Profile\\1.00\\Settings", 0,
                      access, &key);
        return key;
    }

    ui::Profile profile;
};

TEST_F(ProfileTest, WrittenStringsReadBackFromTheUsersKey) {
    EXPECT_EQ(profile.KeyPath(), "Software\\QuandrelTests\\Profile\\1.00");
    // The section becomes a subkey of the profile's path, which OpenSection reads directly.
    ASSERT_TRUE(profile.WriteString("Settings", "Value", "t:1b:2l:3r:4"));
    EXPECT_EQ(profile.GetString("Settings", "Value", "default"), "t:1b:2l:3r:4");

    HKEY key = OpenSection(KEY_READ);
    ASSERT_NE(key, nullptr);
    char data[64] = {};
    // The buffer is zeroed and its size given in bytes, so EXPECT_STREQ finds a terminator.
    DWORD size = sizeof data;
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExA(key, "Value", nullptr, &type, reinterpret_cast<BYTE*>(data), &size),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(type, DWORD(REG_SZ));
    EXPECT_STREQ(data, "t:1b:2l:3r:4");
}

TEST_F(ProfileTest, MissingOrNonStringValuesGiveTheDefault) {
    EXPECT_EQ(profile.GetString("Settings", "Missing", "default"), "default");
    // Without a default argument, a missing value gives an empty string.
    EXPECT_EQ(profile.GetString("Settings", "Missing"), "");
    // The section now exists, but the missing value still gives the default.
    ASSERT_TRUE(profile.WriteString("Settings", "Other", "x"));
    EXPECT_EQ(profile.GetString("Settings", "Missing", "default"), "default");

    HKEY key = OpenSection(KEY_WRITE);
    ASSERT_NE(key, nullptr);
    // A DWORD written directly under the section: GetString must not turn it into text.
    const DWORD number = 7;
    RegSetValueExA(key, "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                   sizeof number);
    RegCloseKey(key);
    EXPECT_EQ(profile.GetString("Settings", "Number", "default"), "default");
}

TEST_F(ProfileTest, AProfileWithoutLocationStoresNothing) {
    // Without SetLocation, writing fails and reading gives the default.
    ui::Profile unset;
    EXPECT_FALSE(unset.WriteString("Settings", "Value", "x"));
    EXPECT_EQ(unset.GetString("Settings", "Value", "default"), "default");
}

}  // namespace
