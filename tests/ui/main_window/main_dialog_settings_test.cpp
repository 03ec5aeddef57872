// The main window's settings through the registry: what a first start shows,
// what closing writes, what the next start brings back, and how odd stored
// values are read.
#include "main_window_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "ui/resources/resource.h"

namespace {

using ui::MainDialog;
using ui_test::MainWindowTest;

// The stored CheckBoxes value of a first start: one '0' or '1' per box in the order ShownBoxes
// builds, so index 0 is the HMAC box and the thirteen after it follow MainDialog::kRows.
const char kDefaultBoxes[] = "01010001000010";

class MainDialogSettingsTest : public MainWindowTest {
protected:
    // The fourteen boxes as they show, in stored order: HMAC, then the rows.
    std::string ShownBoxes() const {
        // HMAC comes first so that the string lines up, character for character, with the stored
        // "CheckBoxes" value.
        std::string boxes = Checked(IDC_HMAC) ? "1" : "0";
        for (const MainDialog::AlgorithmRow& row : MainDialog::kRows) {
            boxes += Checked(row.checkId) ? '1' : '0';
        }
        return boxes;
    }
    // Formats a rectangle the way the stored "WndRect" value is compared, each number after its
    // tag in the order top, bottom, left, right. The 80-character buffer holds four longs of up to
    // 11 characters each plus eight tag characters.
    static std::string RectText(const RECT& rect) {
        char text[80];
        std::snprintf(text, sizeof text, "t:%ldb:%ldl:%ldr:%ld", long(rect.top), long(rect.bottom),
                      long(rect.left), long(rect.right));
        return text;
    }
    // At the start size and in the middle of the work area of its monitor.
    void ExpectCentredAtStartSize() const {
        const RECT rect = WindowRect();
        EXPECT_EQ(Width(rect), StartSize().cx);
        EXPECT_EQ(Height(rect), StartSize().cy);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        // Centring is checked against rcWork of the monitor nearest the window, the work area
        // without the taskbar, not against the whole screen.
        ASSERT_TRUE(
            GetMonitorInfoA(MonitorFromWindow(Window(), MONITOR_DEFAULTTONEAREST), &monitor));
        const RECT& area = monitor.rcWork;
        // Sums of the two edges are compared instead of midpoints, so nothing is halved and
        // rounded; a limit of 2 on the sums allows one pixel between the centres. E.g. work area
        // 0..1920 sums to 1920, and a window at 600..1321 sums to 1921 and passes.
        EXPECT_LE(std::abs((rect.left + rect.right) - (area.left + area.right)), 2)
            << RectText(rect);
        EXPECT_LE(std::abs((rect.top + rect.bottom) - (area.top + area.bottom)), 2)
            << RectText(rect);
    }
    // True only when the HMAC box is ticked and the window also shows the HMAC layout: MD2 box and
    // eDonkey result hidden, key box enabled. A tick alone does not pass.
    bool InHmacMode() const {
        return Checked(IDC_HMAC) && !Visible(IDC_CHECK_MD2) && !Visible(IDC_RESULT_EDONKEY) &&
               IsWindowEnabled(Item(IDC_KEY)) != FALSE;
    }
};

TEST_F(MainDialogSettingsTest, AFirstStartShowsTheDefaultsAndClosingWritesThem) {
    Open();
    EXPECT_EQ(ShownBoxes(), kDefaultBoxes);
    EXPECT_EQ(Selected(IDC_DATA_FORMAT), 0);
    EXPECT_EQ(Selected(IDC_KEY_FORMAT), 0);
    ExpectCentredAtStartSize();
    const RECT rect = WindowRect();
    // Read while the window is still open, like the rectangle above, since the stored values are
    // compared with what the window had just before it closed.
    const UINT dpi = dialog->Dpi();
    EXPECT_EQ(StoredValueCount(), 0u);  // nothing is written before the window goes

    Close();

    EXPECT_EQ(Stored("CheckBoxes"), kDefaultBoxes);
    EXPECT_EQ(Stored("ComboBoxes"), "00");
    EXPECT_EQ(Stored("WndRect"), RectText(rect));
    EXPECT_EQ(Stored("OtherCheckBox"), "0");
    EXPECT_EQ(Stored("OtherAlgorithm"), engine::OtherAlgorithms[0]->commandName);
    // The rectangle's DPI beside it, so that another display scale reads it right.
    EXPECT_EQ(Stored("WndDpi"), std::to_string(dpi));
    // Six values, exactly the ones checked above.
    EXPECT_EQ(StoredValueCount(), 6u);  // no data, key or results
}

TEST_F(MainDialogSettingsTest, TheNextStartBringsBackRectangleTicksAndFormats) {
    Open();
    RECT client;
    GetClientRect(Window(), &client);
    // Distances from the client area's right edge, measured at the start size; after the reopen
    // 200 pixels wider they must be the same, which shows the controls were laid out for the
    // stored size.
    const LONG resultToEdge = client.right - ControlRect(IDC_RESULT_MD5).right;
    const LONG buttonToEdge = client.right - ControlRect(IDOK).right;
    Click(IDC_HMAC, true);
    Choose(IDC_KEY_FORMAT, 1);
    Choose(IDC_DATA_FORMAT, 2);
    Click(IDC_CHECK_MD5, false);
    Click(IDC_CHECK_MD4, true);
    Click(IDC_CHECK_EDONKEY, true);  // hidden in HMAC mode, remembered all the same
    // Data typed here, so that the reopen can show it is not among the stored values.
    SetWindowTextA(Item(IDC_DATA), "6162");
    SetWindowPos(Window(), nullptr, 30, 40, StartSize().cx + 200, StartSize().cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT rect = WindowRect();
    Close();
    // Against kDefaultBoxes four characters change: index 0 for HMAC, indexes 1 and 2 for the MD5
    // and MD4 clicks, and the last one for eDonkey.
    EXPECT_EQ(Stored("CheckBoxes"), "10110001000011");
    // Data format first, key format second: the Choose calls above gave 2 and 1.
    EXPECT_EQ(Stored("ComboBoxes"), "21");
    EXPECT_EQ(Stored("WndRect"), RectText(rect));

    Open();
    EXPECT_EQ(RectText(WindowRect()), RectText(rect));
    EXPECT_EQ(ShownBoxes(), "10110001000011");
    EXPECT_TRUE(InHmacMode());
    EXPECT_EQ(Selected(IDC_DATA_FORMAT), 2);
    EXPECT_EQ(Selected(IDC_KEY_FORMAT), 1);
    EXPECT_EQ(dialog->dataFormatText, "Hex string");
    EXPECT_EQ(dialog->keyFormatText, "Hex string");
    EXPECT_EQ(ui::WindowText(Item(IDC_DATA)), "");  // the data is not kept
    // Laid out for the wider window from the start.
    GetClientRect(Window(), &client);
    EXPECT_EQ(client.right - ControlRect(IDC_RESULT_MD5).right, resultToEdge);
    EXPECT_EQ(client.right - ControlRect(IDOK).right, buttonToEdge);
    // The data format is hex, so Browse is hidden and the data box reaches to where Browse's right
    // edge is.
    EXPECT_FALSE(Visible(IDC_BROWSE));
    EXPECT_EQ(ControlRect(IDC_DATA).right, ControlRect(IDC_BROWSE).right);
}

// Where the window opens: centred at its start size, or at a stored place.
struct Placement {
    // When true, the other three fields are not compared.
    bool centred;
    LONG left;
    LONG top;
    LONG right;  // the window keeps at least its start width
};
const Placement kCentred{true, 0, 0, 0};
Placement At(LONG left, LONG top, LONG right) {
    return Placement{false, left, top, right};
}

using Value = std::optional<std::string>;  // empty: no value at all

struct StoredCase {
    const char* name;
    // A Value left empty is not written before Open, so the dialog finds that value missing.
    Value windowRect;
    Value checkBoxes;
    Value comboBoxes;
    Placement placement;
    const char* boxes;  // as shown
    // Expected combo selections, as indexes into the data and key format lists.
    int dataFormat;
    int keyFormat;
};

std::vector<StoredCase> StoredCases() {
    // Right of every monitor, and half off the right edge of the screen.
    const LONG edge = GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    // Builds a stored rectangle 400 high whose left and right lie the given offsets from the right
    // edge of the virtual screen; (-50, 450) straddles that edge, (100, 600) lies wholly beyond
    // it.
    const auto rightOfEdge = [edge](LONG from, LONG to) {
        return "t:100b:500l:" + std::to_string(edge + from) + "r:" + std::to_string(edge + to);
    };
    const char* d = kDefaultBoxes;
    // The rectangle cases show four numbers read in t, b, l, r order whatever their tags, trailing
    // blanks allowed, -9 kept and -10 centred, and a rectangle that must touch a monitor. The box
    // string needs fourteen characters and any character but '1' unticks. Each format index is
    // checked against its own list: "12" keeps data 1 and drops key 2, while "10 " loses only its
    // blank.
    return {
        {"nothing stored", {}, {}, {}, kCentred, d, 0, 0},
        {"bottom above top", "t:100b:50l:0r:300", {}, {}, kCentred, d, 0, 0},
        {"tags not examined", "x:10y:400z:20w:500", {}, {}, At(20, 10, 500), d, 0, 0},
        {"trailing blanks", "t:10b:400l:20r:500 \t", {}, {}, At(20, 10, 500), d, 0, 0},
        {"just off the top left", "t:-9b:300l:-9r:400", {}, {}, At(-9, -9, 400), d, 0, 0},
        {"far off the top", "t:-10b:300l:0r:400", {}, {}, kCentred, d, 0, 0},
        {"far off the left", "t:0b:300l:-10r:400", {}, {}, kCentred, d, 0, 0},
        {"closed minimised", "t:-32000b:-31976l:-32000r:-31840", {}, {}, kCentred, d, 0, 0},
        {"maximized", "maximized", {}, {}, kCentred, d, 0, 0},
        {"one number", "r:300", {}, {}, kCentred, d, 0, 0},
        {"on no monitor", rightOfEdge(100, 600), {}, {}, kCentred, d, 0, 0},
        {"half off", rightOfEdge(-50, 450), {}, {}, At(edge - 50, 100, edge + 450), d, 0, 0},
        {"13 boxes", {}, "0000000000000", {}, kCentred, d, 0, 0},
        {"15 boxes", {}, "111111111111111", {}, kCentred, d, 0, 0},
        {"letters untick", {}, "1a1b1c1d1e1f1g", {}, kCentred, "10101010101010", 0, 0},
        {"every algorithm", {}, "01111111111111", {}, kCentred, "01111111111111", 0, 0},
        {"boxes, trailing blanks", {}, "00000000000001  ", {}, kCentred, "00000000000001", 0, 0},
        {"hex and hex", {}, {}, "21", kCentred, d, 2, 1},
        {"no such items", {}, {}, "99", kCentred, d, 0, 0},
        {"text and no such key item", {}, {}, "12", kCentred, d, 1, 0},
        {"formats, a trailing blank", {}, {}, "10 ", kCentred, d, 1, 0},
        {"one format", {}, {}, "2", kCentred, d, 0, 0},
        {"three characters", {}, {}, "-10", kCentred, d, 0, 0},
    };
}

TEST_F(MainDialogSettingsTest, StoredValuesAreReadByTheirRules) {
    for (const StoredCase& c : StoredCases()) {
        SCOPED_TRACE(c.name);
        // Deleting the key first keeps values written by the previous case, including those its
        // Close stored, out of this one.
        SHDeleteKeyA(HKEY_CURRENT_USER, profile.KeyPath().c_str());
        if (c.windowRect) Store("WndRect", c.windowRect->c_str());
        if (c.checkBoxes) Store("CheckBoxes", c.checkBoxes->c_str());
        if (c.comboBoxes) Store("ComboBoxes", c.comboBoxes->c_str());

        Open();

        if (c.placement.centred) {
            ExpectCentredAtStartSize();
        } else {
            const RECT rect = WindowRect();
            EXPECT_EQ(rect.left, c.placement.left);
            EXPECT_EQ(rect.top, c.placement.top);
            // The system's limits still apply: at least the start width,
            // always the start height.
            EXPECT_EQ(rect.right, std::max(c.placement.right, c.placement.left + StartSize().cx));
            EXPECT_EQ(Height(rect), StartSize().cy);
        }
        EXPECT_EQ(ShownBoxes(), c.boxes);
        // The first box character alone decides whether the window opens in HMAC mode.
        EXPECT_EQ(InHmacMode(), c.boxes[0] == '1');
        EXPECT_EQ(Selected(IDC_DATA_FORMAT), c.dataFormat);
        EXPECT_EQ(Selected(IDC_KEY_FORMAT), c.keyFormat);
        Close();
    }
}

TEST_F(MainDialogSettingsTest, HmacWithoutAlgorithmsOpensInHmacModeAndAsksForOne) {
    Store("CheckBoxes", "10000000000000");
    Open();
    EXPECT_TRUE(InHmacMode());
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_KEY_FORMAT)));
    // Text format accepts empty data (the empty-text calculate case digests it), so the data box
    // gives no message of its own and only the one about algorithms is left.
    Choose(IDC_DATA_FORMAT, 1);
    SendMessageA(Window(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // A stored HMAC tick with no HMAC-capable row still opens in HMAC mode; the missing algorithm
    // is reported only at Calculate.
    EXPECT_EQ(messages.Ids(), std::vector<unsigned>{IDS_SELECT_ALGORITHM});
}

TEST_F(MainDialogSettingsTest, AWindowClosedMinimisedOrMaximisedOpensWhereItWasRestored) {
    struct Case {
        const char* name;
        int show;
        // IsIconic or IsZoomed, to confirm the show command took effect before closing.
        BOOL (*inState)(HWND);
    };
    const Case cases[] = {
        {"minimised", SW_MINIMIZE, IsIconic},
        {"maximised", SW_MAXIMIZE, IsZoomed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SHDeleteKeyA(HKEY_CURRENT_USER, profile.KeyPath().c_str());
        Open();
        SetWindowPos(Window(), nullptr, 30, 40, StartSize().cx + 120, StartSize().cy + 60,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        // Read before the state change: the stored rectangle must be this restored one, not the
        // minimised or maximised one.
        const RECT restored = WindowRect();
        ShowWindow(Window(), c.show);
        ASSERT_TRUE(c.inState(Window()));
        Close();
        EXPECT_EQ(Stored("WndRect"), RectText(restored));

        Open();
        // Reopens restored, neither minimised nor maximised, at the rectangle from before.
        EXPECT_FALSE(IsIconic(Window()));
        EXPECT_FALSE(IsZoomed(Window()));
        EXPECT_EQ(RectText(WindowRect()), RectText(restored));
        Close();
    }
}

TEST_F(MainDialogSettingsTest, EveryWayOfClosingWritesTheSettings) {
    struct Way {
        const char* name;
        UINT message;
        WPARAM wParam;
    };
    // Three routes to the end of the window: the Cancel button's command, WM_CLOSE from the close
    // box, and SC_CLOSE from the system menu.
    const Way ways[] = {
        {"Close button", WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED)},
        {"close box", WM_CLOSE, 0},
        {"system menu", WM_SYSCOMMAND, SC_CLOSE},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        SHDeleteKeyA(HKEY_CURRENT_USER, profile.KeyPath().c_str());
        Open();
        // One change from the defaults, so a stored string carrying it shows that this way of
        // closing wrote the current ticks.
        Click(IDC_CHECK_MD5, false);
        SendMessageA(Window(), way.message, way.wParam, 0);
        // The close box and the system menu post the Close command.
        MSG posted;
        // Stops as soon as the window is gone, or when the queue is empty, so no later messages
        // are drained.
        while (Window() != nullptr && PeekMessageA(&posted, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&posted);
        }
        EXPECT_EQ(Window(), nullptr);  // the window is gone
        // The default string with index 1 cleared by the MD5 click.
        EXPECT_EQ(Stored("CheckBoxes"), "00010001000010");
        Close();
    }
}

}  // namespace
