// The row of any other algorithm under eDonkey/eMule: its list, its result
// beside the other rows' in one calculation, HMAC by the chosen algorithm,
// the results it clears, and its settings.
#include "main_window_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/calculation/other_algorithms.h"
#include "ui/framework/dialog.h"
#include "ui/resources/resource.h"

namespace {

using ui::MainDialog;

// Drives the extra row under eDonkey, made of a tick box, a drop-down list of
// engine::OtherAlgorithms and a result box, through the real window. Most tests use the text
// "abc", set up by PrepareAbc after TickOnly has set every fixed row's tick and the extra row's;
// Calculate sends the OK click. Results are read from the boxes and from dialog fields, and
// settings through the fixture's Store and Stored. RowVisible reads the three controls' visibility
// and fails when they disagree.
enum Row { Md5 = 0, Sha1 = 2, Crc32 = 11 };
// Positions in the IDC_DATA_FORMAT list as Choose takes them.
enum DataFormatIndex { FormatFile = 0, FormatText = 1 };

// Digests of "abc" that the tests require for MD5, RIPEMD-128 and Whirlpool.
const char kMd5Abc[] = "900150983cd24fb0d6963f7d28e17f72";
const char kRipemd128Abc[] = "c14a12199c66e4ba84636b0f69144c77";
const char kWhirlpoolAbc[] =
    "4e2448a4c6f486bb16b6562c73b4020bf3043e3a731bce721ae1b303d97e6d4c"
    "7181eebdb6c57e277d0e34957114cbd6c797fc9d95d8b582d225292076d4eef5";

// The index the engine gives this algorithm, used with Choose and Selected; the first test checks
// that list items follow engine::OtherAlgorithms in order.
int ListIndexOf(const digest::AlgorithmDescription& algorithm) {
    return engine::OtherAlgorithmIndex(&algorithm);
}

class MainDialogOtherRowTest : public ui_test::MainWindowTest {
protected:
    std::string Text(int id) const { return ui::WindowText(Item(id)); }
    std::string Result(int row) const { return Text(MainDialog::kRows[row].resultId); }
    std::string OtherResult() const { return Text(IDC_RESULT_OTHER); }
    // Sets each fixed row's tick to whether its index is in rows, then the extra row's, so no tick
    // from before lingers.
    void TickOnly(const std::vector<int>& rows, bool other) {
        for (int row = 0; row < MainDialog::kRowCount; ++row) {
            bool tick = false;
            for (int r : rows) tick = tick || r == row;
            Click(MainDialog::kRows[row].checkId, tick);
        }
        Click(IDC_CHECK_OTHER, other);
    }
    // Text "abc", the given rows ticked and the other row on `algorithm`.
    void PrepareAbc(const std::vector<int>& rows, const digest::AlgorithmDescription& algorithm) {
        Choose(IDC_DATA_FORMAT, FormatText);
        TickOnly(rows, true);
        Choose(IDC_OTHER_ALGORITHM, ListIndexOf(algorithm));
        ui::SetWindowString(Item(IDC_DATA), "abc");
    }
    void Calculate() { SendMessageW(Window(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }
    // The tick box's visibility, after a non-fatal check that list and result agree, so a split
    // row fails the test yet the caller still gets an answer.
    bool RowVisible() const {
        const bool check = Visible(IDC_CHECK_OTHER);
        const bool list = Visible(IDC_OTHER_ALGORITHM);
        const bool result = Visible(IDC_RESULT_OTHER);
        EXPECT_TRUE(check == list && list == result) << "the row shows or hides as one";
        return check;
    }
};

// One item per engine::OtherAlgorithms entry with the same name in the same order; a fresh window
// shows the row unticked on item 0 with an empty result.
TEST_F(MainDialogOtherRowTest, TheListNamesEveryOtherAlgorithmAndStartsUntickedOnTheFirst) {
    Open();
    HWND list = Item(IDC_OTHER_ALGORITHM);
    ASSERT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0), LRESULT(engine::OtherAlgorithms.size()));
    for (std::size_t i = 0; i < engine::OtherAlgorithms.size(); ++i) {
        EXPECT_EQ(ui::ComboItemText(list, int(i)), engine::OtherAlgorithms[i]->name) << i;
    }
    EXPECT_EQ(Selected(IDC_OTHER_ALGORITHM), 0);
    EXPECT_FALSE(Checked(IDC_CHECK_OTHER));
    EXPECT_TRUE(RowVisible());
    EXPECT_EQ(OtherResult(), "");
    // A drop-down list: no typing of names that are not there.
    EXPECT_EQ(GetWindowLongW(list, GWL_STYLE) & 3, CBS_DROPDOWNLIST);
}

// Each algorithm is filled in the same calculation as MD5, with no message and SHA-1 left empty as
// unticked. From a file holding "abc" with no fixed row ticked, the row alone gives Whirlpool's
// digest, the algorithm left selected by the last case.
TEST_F(MainDialogOtherRowTest, TheRowIsComputedInTheSameCalculationAsTheOthers) {
    struct Case {
        const digest::AlgorithmDescription& algorithm;
        const char* digest;
    };
    const Case cases[] = {
        {digest::Ripemd128Algorithm, kRipemd128Abc},
        {digest::WhirlpoolAlgorithm, kWhirlpoolAbc},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.algorithm.name);
        PrepareAbc({Md5}, c.algorithm);
        Calculate();
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(Result(Md5), kMd5Abc);
        EXPECT_EQ(OtherResult(), c.digest);
        EXPECT_EQ(dialog->otherResultText, c.digest);
        EXPECT_EQ(Result(Sha1), "");
    }

    // From a file, alone.
    const std::string path = ui_test::TempFolder() + "quandrel-other-row.txt";
    ui_test::WriteBytes(path, "abc");
    Choose(IDC_DATA_FORMAT, FormatFile);
    TickOnly({}, true);
    ui::SetWindowString(Item(IDC_DATA), path);
    Calculate();
    DeleteFileA(path.c_str());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(OtherResult(), kWhirlpoolAbc);
    EXPECT_EQ(Result(Md5), "");
}

// From a RIPEMD-128 result: choosing it again keeps the result; choosing Whirlpool empties only
// the extra row and sets OtherAlgorithm; a selection change from the closed list does the same and
// sets otherAlgorithm to 0; unticking empties it; editing the data empties it with the rest.
TEST_F(MainDialogOtherRowTest, AnotherAlgorithmOrUntickingEmptiesOnlyThatRow) {
    Open();
    PrepareAbc({Md5}, digest::Ripemd128Algorithm);
    Calculate();
    ASSERT_EQ(OtherResult(), kRipemd128Abc);

    // Choosing the same algorithm again changes nothing.
    Choose(IDC_OTHER_ALGORITHM, ListIndexOf(digest::Ripemd128Algorithm));
    EXPECT_EQ(OtherResult(), kRipemd128Abc);

    Choose(IDC_OTHER_ALGORITHM, ListIndexOf(digest::WhirlpoolAlgorithm));
    EXPECT_EQ(OtherResult(), "");
    EXPECT_EQ(Result(Md5), kMd5Abc);
    EXPECT_EQ(dialog->OtherAlgorithm().name, std::string(digest::WhirlpoolAlgorithm.name));

    // The arrow keys in the closed list choose as well.
    Calculate();
    ASSERT_EQ(OtherResult(), kWhirlpoolAbc);
    // CB_SETCURSEL sends no notification itself, so CBN_SELCHANGE is sent by hand, as the closed
    // list sends it when an arrow key changes the item.
    SendMessageW(Item(IDC_OTHER_ALGORITHM), CB_SETCURSEL, 0, 0);
    Command(IDC_OTHER_ALGORITHM, CBN_SELCHANGE);
    EXPECT_EQ(OtherResult(), "");
    EXPECT_EQ(dialog->otherAlgorithm, 0);

    Choose(IDC_OTHER_ALGORITHM, ListIndexOf(digest::WhirlpoolAlgorithm));
    Calculate();
    Click(IDC_CHECK_OTHER, false);
    EXPECT_EQ(OtherResult(), "");
    EXPECT_EQ(Result(Md5), kMd5Abc);

    // An edited input empties it with the rest.
    Click(IDC_CHECK_OTHER, true);
    Calculate();
    ASSERT_EQ(OtherResult(), kWhirlpoolAbc);
    ui::SetWindowString(Item(IDC_DATA), "abcd");
    EXPECT_EQ(OtherResult(), "");
}

// With no fixed row ticked, the ticked extra row counts as a choice; unticking it too leaves
// nothing, and Calculate shows only IDS_SELECT_ALGORITHM.
TEST_F(MainDialogOtherRowTest, TheOtherRowAloneIsASelection) {
    Open();
    PrepareAbc({}, digest::Ripemd128Algorithm);
    Calculate();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(OtherResult(), kRipemd128Abc);

    Click(IDC_CHECK_OTHER, false);
    Calculate();
    EXPECT_EQ(messages.Ids(), std::vector<unsigned>{IDS_SELECT_ALGORITHM});
}

// With HMAC on, walks the list forward and then backward, so items are reached from both
// neighbours; the row shows exactly for algorithms whose offersHmac is set and keeps its tick
// while hidden. HMAC off shows it again, and RIPEMD-128 with HMAC hides it.
TEST_F(MainDialogOtherRowTest, WithHmacTheRowShowsOnlyForAnAlgorithmThatOffersIt) {
    Open();
    Click(IDC_CHECK_OTHER, true);
    Click(IDC_HMAC, true);
    // Every choice, in both directions: the row follows the one now chosen.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t n = 0; n < engine::OtherAlgorithms.size(); ++n) {
            const std::size_t i = pass == 0 ? n : engine::OtherAlgorithms.size() - 1 - n;
            SCOPED_TRACE(engine::OtherAlgorithms[i]->name);
            Choose(IDC_OTHER_ALGORITHM, int(i));
            EXPECT_EQ(RowVisible(), engine::OtherAlgorithms[i]->offersHmac);
            EXPECT_TRUE(Checked(IDC_CHECK_OTHER));  // the tick stays
        }
    }
    Click(IDC_HMAC, false);
    EXPECT_TRUE(RowVisible());
    Choose(IDC_OTHER_ALGORITHM, ListIndexOf(digest::Ripemd128Algorithm));
    Click(IDC_HMAC, true);
    EXPECT_FALSE(RowVisible());
}

// RIPEMD-128 with HMAC hides the row, so its tick alone is no choice; beside MD5 the calculation
// runs and the hidden row stays empty.
TEST_F(MainDialogOtherRowTest, WithHmacAHiddenOtherRowIsNoSelection) {
    Open();
    PrepareAbc({}, digest::Ripemd128Algorithm);  // no HMAC form
    Click(IDC_HMAC, true);
    ui::SetWindowString(Item(IDC_KEY), "key");
    Calculate();
    EXPECT_EQ(messages.Ids(), std::vector<unsigned>{IDS_SELECT_ALGORITHM});

    // Beside a row with HMAC it stays empty.
    messages.shown.clear();
    Click(IDC_CHECK_MD5, true);
    Calculate();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Result(Md5), "d2fe98063f876b03193afb49b4979591");  // HMAC-MD5, key "key"
    EXPECT_EQ(dialog->otherResultText, "");
}

// Closing stores the tick as "1" and the algorithm by its name; reopening restores both. After
// HMAC is ticked and stored, the third opening hides the row while Whirlpool stays selected, so
// the stored algorithm is applied before visibility is decided.
TEST_F(MainDialogOtherRowTest, ItsTickAndAlgorithmAreStoredByNameAndReadBack) {
    Open();
    Click(IDC_CHECK_OTHER, true);
    Choose(IDC_OTHER_ALGORITHM, ListIndexOf(digest::WhirlpoolAlgorithm));
    Close();
    EXPECT_EQ(Stored("OtherCheckBox"), "1");
    EXPECT_EQ(Stored("OtherAlgorithm"), "whirlpool");

    Open();
    EXPECT_TRUE(Checked(IDC_CHECK_OTHER));
    EXPECT_TRUE(dialog->otherChecked);
    EXPECT_EQ(Selected(IDC_OTHER_ALGORITHM), ListIndexOf(digest::WhirlpoolAlgorithm));
    EXPECT_EQ(dialog->OtherAlgorithm().name, std::string(digest::WhirlpoolAlgorithm.name));
    // Read back in HMAC mode too: the stored choice decides whether it shows.
    Click(IDC_HMAC, true);
    Close();

    Open();
    EXPECT_TRUE(Checked(IDC_HMAC));
    EXPECT_FALSE(RowVisible());
    EXPECT_EQ(Selected(IDC_OTHER_ALGORITHM), ListIndexOf(digest::WhirlpoolAlgorithm));
}

// Each case opens on only the values given. The fourteen-digit CheckBoxes shows as its last
// thirteen; without it the rows keep one default. Names match in any case and despite trailing
// blanks; an unknown name falls back to item 0 but keeps the tick; "yes" leaves it unticked but
// keeps the algorithm.
TEST_F(MainDialogOtherRowTest, OldOrOddSettingsLeaveItUntickedOnTheFirstAlgorithm) {
    struct Case {
        const char* name;
        const char* checkBoxes;     // null: not stored
        const char* otherCheckBox;  // null: not stored
        const char* otherAlgorithm; // null: not stored
        bool ticked;
        int index;
        const char* rowBoxes;  // the thirteen rows as shown
    };
    const int ripemd256 = ListIndexOf(digest::Ripemd256Algorithm);
    const Case cases[] = {
        // What the version without the row wrote.
        {"thirteen rows only", "00110000000011", nullptr, nullptr, false, 0, "0110000000011"},
        {"any letter case", nullptr, "1", "RIPEMD256", true, ripemd256, "1010001000010"},
        {"trailing blanks", nullptr, "1 ", "ripemd256 \r\n", true, ripemd256, "1010001000010"},
        {"unknown name", nullptr, "1", "sha9", true, 0, "1010001000010"},
        {"a row of its own", nullptr, "0", "md5", false, 0, "1010001000010"},
        {"odd tick", nullptr, "yes", "ripemd256", false, ripemd256, "1010001000010"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the key with all its values, so no case sees what an earlier case stored or what
        // Close wrote.
        SHDeleteKeyA(HKEY_CURRENT_USER, profile.KeyPath().c_str());
        if (c.checkBoxes != nullptr) Store("CheckBoxes", c.checkBoxes);
        if (c.otherCheckBox != nullptr) Store("OtherCheckBox", c.otherCheckBox);
        if (c.otherAlgorithm != nullptr) Store("OtherAlgorithm", c.otherAlgorithm);
        Open();
        std::string rows;
        // One character per fixed row, in kRows order.
        for (const MainDialog::AlgorithmRow& row : MainDialog::kRows) {
            rows += Checked(row.checkId) ? '1' : '0';
        }
        EXPECT_EQ(rows, c.rowBoxes);
        EXPECT_EQ(Checked(IDC_CHECK_OTHER), c.ticked);
        EXPECT_EQ(Selected(IDC_OTHER_ALGORITHM), c.index);
        Close();
    }
}

// Stores a rectangle at (40, 50) 7 pixels narrower and 30 shorter than the start size; for a 500
// by 400 start it would read "t:50b:420l:40r:533". Opening keeps that corner but takes the start
// size, and the OK button and the extra result then lie inside the client area.
TEST_F(MainDialogOtherRowTest, ARectangleOfTheSmallerOldWindowGrowsToTheNewOne) {
    Open();
    const SIZE start = StartSize();
    // The window without the row was a row shorter; and narrower by a few
    // pixels, as no window of today may be.
    const RECT old{40, 50, 40 + start.cx - 7, 50 + start.cy - 30};
    Close();
    char text[80];
    std::snprintf(text, sizeof text, "t:%ldb:%ldl:%ldr:%ld", long(old.top), long(old.bottom),
                  long(old.left), long(old.right));
    Store("WndRect", text);

    Open();
    const RECT rect = WindowRect();
    EXPECT_EQ(rect.left, old.left);
    EXPECT_EQ(rect.top, old.top);
    EXPECT_EQ(Width(rect), start.cx);
    EXPECT_EQ(Height(rect), start.cy);
    // Every control is inside the window, the buttons included.
    RECT client;
    GetClientRect(Window(), &client);
    EXPECT_LE(ControlRect(IDOK).bottom, client.bottom);
    EXPECT_LE(ControlRect(IDC_RESULT_OTHER).right, client.right);
}

// Lines the row up with the eDonkey row: same left edge for the tick boxes, list and result
// starting where eDonkey's result does, result as wide, and the row between the two separator
// lines with the result under the list. Then every name is measured in the list's font, and the
// open list must be wider than the widest.
TEST_F(MainDialogOtherRowTest, TheRowLinesUpWithTheRowsAbove) {
    Open();
    const RECT check = ControlRect(IDC_CHECK_OTHER);
    const RECT list = ControlRect(IDC_OTHER_ALGORITHM);
    const RECT result = ControlRect(IDC_RESULT_OTHER);
    const RECT edonkeyCheck = ControlRect(IDC_CHECK_EDONKEY);
    const RECT edonkeyResult = ControlRect(IDC_RESULT_EDONKEY);
    EXPECT_EQ(check.left, edonkeyCheck.left);
    EXPECT_EQ(list.left, edonkeyResult.left);
    // The digest under the list, as wide as the digests above.
    EXPECT_EQ(result.left, edonkeyResult.left);
    EXPECT_EQ(result.right, edonkeyResult.right);
    EXPECT_GT(result.top, list.bottom);
    EXPECT_GT(check.top, ControlRect(IDC_LINE_BELOW_EDONKEY).bottom);
    EXPECT_LT(result.bottom, ControlRect(IDC_LINE_BOTTOM).top);
    // Wide enough for the longest name it shows.
    HWND box = Item(IDC_OTHER_ALGORITHM);
    HDC dc = GetDC(box);
    // The list's own font is selected so names are measured as drawn; the old object goes back
    // before the DC is released.
    HGDIOBJ font = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(box, WM_GETFONT, 0, 0)));
    LONG widest = 0;
    for (const digest::AlgorithmDescription* algorithm : engine::OtherAlgorithms) {
        SIZE size;
        GetTextExtentPoint32A(dc, algorithm->name, int(std::strlen(algorithm->name)), &size);
        widest = std::max(widest, size.cx);
    }
    SelectObject(dc, font);
    ReleaseDC(box, dc);
    // The width of the open list, which may differ from the closed box's.
    const LONG dropped = LONG(SendMessageW(box, CB_GETDROPPEDWIDTH, 0, 0));
    EXPECT_GT(dropped, widest);
}

}  // namespace
