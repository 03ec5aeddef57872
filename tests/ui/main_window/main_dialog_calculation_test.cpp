// A calculation that takes a while, on the real window: it runs on a worker
// while the window answers; a helper thread of the test acts meanwhile as the
// user would (Escape, closing, typing, widening) and looks at the progress bar.
#include <gtest/gtest.h>

#include "ui/framework/win32.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/calculation/other_algorithms.h"
#include "main_window_fixture.h"
#include "ui/main_window/background_calculation.h"
#include "ui/framework/dialog.h"
#include "ui/resources/resource.h"

namespace {

using ui::MainDialog;

enum Row { Md5 = 0, Md4 = 1, Md2 = 9 };
constexpr int kFormatFile = 0;
constexpr int kFormatText = 1;
const char kMd5Abc[] = "900150983cd24fb0d6963f7d28e17f72";

// Long enough with MD2 (some 11 MB/s) that every test stops it first.
constexpr std::size_t kBigFileSize = std::size_t(64) << 20;

// Polls `done` until it holds or `milliseconds` have passed.
bool WaitFor(const std::function<bool()>& done, DWORD milliseconds = 10000) {
    for (DWORD start = GetTickCount(); !done(); Sleep(20)) {
        if (GetTickCount() - start > milliseconds) return false;
    }
    return true;
}

// A named pipe served from a thread of its own: data that lasts as long as
// the test wants. A flowing source sends until its reader goes; a silent one
// sends nothing, like a device waiting for input.
class PipeSource {
public:
    explicit PipeSource(bool flowing) {
        static int count = 0;
        name_ = L"\\\\.\\pipe\\quandrel-tests-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(++count);
        pipe_ = CreateNamedPipeW(name_.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1,
                                 65536, 65536, 0, nullptr);
        thread_ = std::thread([this, flowing] {
            if (!ConnectNamedPipe(pipe_, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) return;
            connected_ = true;
            const std::string block(8192, 'q');
            DWORD written = 0;
            while (!stop_) {
                if (flowing &&
                    !WriteFile(pipe_, block.data(), DWORD(block.size()), &written, nullptr)) {
                    break;
                }
                Sleep(flowing ? 1 : 10);
            }
        });
    }
    ~PipeSource() {
        stop_ = true;
        if (!connected_) {
            // Nobody came: connect once, so that the server thread returns.
            HANDLE client =
                CreateFileW(name_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            if (client != INVALID_HANDLE_VALUE) CloseHandle(client);
        }
        thread_.join();
        CloseHandle(pipe_);
    }
    PipeSource(const PipeSource&) = delete;
    PipeSource& operator=(const PipeSource&) = delete;

    std::string Path() const { return ui_test::Utf8(name_); }

private:
    std::wstring name_;
    HANDLE pipe_ = INVALID_HANDLE_VALUE;
    std::atomic<bool> connected_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A drop of one file, as the shell hands it over; the window releases it.
HDROP MakeDrop(const std::string& path) {
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + path.size() + 2);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    std::memcpy(header + 1, path.c_str(), path.size() + 1);
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

// Posts a left click at the centre of `control`.
void PostClick(HWND control) {
    RECT rect;
    GetClientRect(control, &rect);
    const LPARAM centre = MAKELPARAM(rect.right / 2, rect.bottom / 2);
    PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    PostMessageW(control, WM_LBUTTONUP, 0, centre);
}

class MainDialogCalculationTest : public ui_test::MainWindowTest {
protected:
    static void SetUpTestSuite() { ui_test::WritePatternFile(BigFile(), kBigFileSize); }
    static void TearDownTestSuite() { DeleteFileA(BigFile().c_str()); }
    static std::string BigFile() { return ui_test::TempFolder() + "quandrel-calculation.bin"; }

    void TearDown() override {
        if (helper.joinable()) helper.join();
        MainWindowTest::TearDown();
    }

    std::string Text(int id) const { return ui::WindowText(Item(id)); }
    std::string Result(int row) const { return Text(MainDialog::kRows[row].resultId); }
    void Type(int id, const std::string& text) { ui::SetWindowString(Item(id), text); }
    void TickOnly(const std::vector<int>& rows) {
        for (int row = 0; row < MainDialog::kRowCount; ++row) {
            bool tick = false;
            for (int r : rows) tick = tick || r == row;
            Click(MainDialog::kRows[row].checkId, tick);
        }
    }
    void ShowMarkers() {
        for (std::string& text : dialog->resultText) text = "marker";
        dialog->UpdateData(false);
    }
    // A file calculation of `path`, set up and then run by the Calculate
    // command, which returns once the calculation has ended or been stopped.
    void PrepareFile(const std::string& path, const std::vector<int>& rows) {
        Choose(IDC_DATA_FORMAT, kFormatFile);
        TickOnly(rows);
        Type(IDC_DATA, path);
        ShowMarkers();
        messages.shown.clear();
    }
    void Calculate() { SendMessageW(Window(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }

    // Runs `act` on the helper thread once the progress bar has appeared
    // (half a second into the calculation). A helper that waits in vain
    // stops the calculation, so that the test ends.
    void WhenTheProgressBarShows(std::function<void(HWND bar)> act) {
        HWND window = Window();
        HWND data = Item(IDC_DATA);
        helper = std::thread([this, window, data, act] {
            HWND bar = nullptr;
            barSeen = WaitFor([&] {
                bar = FindWindowExW(window, nullptr, PROGRESS_CLASSW, nullptr);
                return bar != nullptr && IsWindowVisible(bar);
            });
            if (barSeen) {
                act(bar);
            } else {
                PostMessageW(data, WM_KEYDOWN, VK_ESCAPE, 0);
            }
        });
    }
    void PostEscape() { PostMessageW(Item(IDC_DATA), WM_KEYDOWN, VK_ESCAPE, 0); }
    bool ProgressBarShown() const {
        return FindWindowExW(Window(), nullptr, PROGRESS_CLASSW, nullptr) != nullptr;
    }

    std::thread helper;
    std::atomic<bool> barSeen{false};
};

// Nothing leaves the worker's thread: running out of memory and any other
// failure become statuses the window reports, and a calculation that returns
// gives its own status.
TEST(BackgroundCalculation, WhateverTheCalculationThrowsBecomesAStatus) {
    struct Case {
        const char* name;
        std::function<int()> calculate;
        int status;
    };
    const Case cases[] = {
        {"returns", [] { return int(engine::StatusNotFound); }, engine::StatusNotFound},
        {"out of memory", []() -> int { throw std::bad_alloc(); },
         ui::BackgroundCalculation::kOutOfMemory},
        {"anything else", []() -> int { throw std::runtime_error("broken"); },
         ui::BackgroundCalculation::kFailed},
        {"not even an exception", []() -> int { throw 42; }, ui::BackgroundCalculation::kFailed},
    };
    for (const Case& c : cases) {
        ui::BackgroundCalculation calculation(
            nullptr, engine::CalculationRequest{},
            [&c](const engine::CalculationRequest&, std::vector<std::string>&,
                 engine::CalculationObserver*) { return c.calculate(); });
        ASSERT_TRUE(WaitFor([&calculation] { return calculation.Finished(); })) << c.name;
        EXPECT_EQ(calculation.Status(), c.status) << c.name;
    }
}

TEST_F(MainDialogCalculationTest, EscapeStopsItAndTheEarlierResultsStay) {
    struct Case {
        const char* name;
        bool pipe;
        bool flowing;
    };
    for (const Case& c :
         {Case{"a large file", false, false}, Case{"a pipe that sends data", true, true},
          Case{"a pipe that sends nothing, as a waiting device", true, false}}) {
        SCOPED_TRACE(c.name);
        Open();
        std::unique_ptr<PipeSource> pipe;
        if (c.pipe) pipe = std::make_unique<PipeSource>(c.flowing);
        const std::string path = c.pipe ? pipe->Path() : BigFile();
        PrepareFile(path, {Md5, Md2});
        std::atomic<bool> marquee{false};
        WhenTheProgressBarShows([&](HWND bar) {
            // A source that cannot tell its size shows a marquee.
            marquee = (GetWindowLongPtrW(bar, GWL_STYLE) & PBS_MARQUEE) != 0;
            PostEscape();
        });

        Calculate();
        helper.join();

        EXPECT_TRUE(barSeen);
        EXPECT_EQ(marquee, c.pipe);
        EXPECT_FALSE(dialog->Calculating());
        EXPECT_FALSE(ProgressBarShown());
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_TRUE(IsWindow(Window()));
        EXPECT_EQ(Text(IDC_DATA), path);
        for (int row = 0; row < MainDialog::kRowCount; ++row) EXPECT_EQ(Result(row), "marker");

        // The window takes input again.
        Choose(IDC_DATA_FORMAT, kFormatText);
        Type(IDC_DATA, "abc");
        Calculate();
        EXPECT_EQ(Result(Md5), kMd5Abc);
        Close();
    }
}

TEST_F(MainDialogCalculationTest, TheOtherRowIsStoppedWithTheRowsAbove) {
    Open();
    PrepareFile(BigFile(), {Md2});  // MD2 is slow enough for the bar to show
    Click(IDC_CHECK_OTHER, true);
    Choose(IDC_OTHER_ALGORITHM, engine::OtherAlgorithmIndex(&digest::WhirlpoolAlgorithm));
    dialog->otherResultText = "marker";
    dialog->UpdateData(false);
    WhenTheProgressBarShows([&](HWND) { PostEscape(); });

    Calculate();
    helper.join();

    EXPECT_TRUE(barSeen);
    EXPECT_FALSE(dialog->Calculating());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Text(IDC_RESULT_OTHER), "marker");
    EXPECT_EQ(Result(Md2), "marker");
}

TEST_F(MainDialogCalculationTest, ClosingStopsItAndClosesWithTheSettingsSaved) {
    struct Case {
        const char* name;
        std::function<void(HWND window, HWND data, HWND closeButton)> close;
    };
    const Case cases[] = {
        {"the caption's close box",
         [](HWND window, HWND, HWND) { PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"the Close button", [](HWND, HWND, HWND closeButton) { PostClick(closeButton); }},
        {"Alt+F4",
         [](HWND, HWND data, HWND) {
             PostMessageW(data, WM_SYSKEYDOWN, VK_F4, LPARAM(KF_ALTDOWN) << 16);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SHDeleteKeyA(HKEY_CURRENT_USER, profile.KeyPath().c_str());
        Open();
        PrepareFile(BigFile(), {Md4, Md2});
        HWND window = Window();
        HWND data = Item(IDC_DATA);
        HWND closeButton = Item(IDCANCEL);
        WhenTheProgressBarShows([&](HWND) { c.close(window, data, closeButton); });

        Calculate();
        helper.join();

        EXPECT_TRUE(barSeen);
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(dialog->Window(), nullptr);
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(Stored("CheckBoxes"), "00100000001000");
        EXPECT_EQ(Stored("ComboBoxes"), "00");
        EXPECT_NE(Stored("WndRect"), "(missing)");
        Close();
    }
}

TEST_F(MainDialogCalculationTest, NoInputReachesTheControlsMeanwhile) {
    Open();
    PrepareFile(BigFile(), {Md2});
    const std::string otherFile = ui_test::TempFolder() + "quandrel-calculation-other.txt";
    ui_test::WriteBytes(otherFile, "abc");
    HWND window = Window();
    HWND data = Item(IDC_DATA);
    HWND md5Box = Item(IDC_CHECK_MD5);
    HWND browse = Item(IDC_BROWSE);
    std::atomic<LRESULT> cursorAnswer{0};
    WhenTheProgressBarShows([&](HWND) {
        PostMessageW(data, WM_KEYDOWN, 'X', 0);
        PostMessageW(data, WM_CHAR, 'x', 0);
        PostMessageW(data, WM_KEYDOWN, VK_RETURN, 0);
        PostMessageW(data, WM_SYSCHAR, 'm', LPARAM(KF_ALTDOWN) << 16);  // the MD5 box's key
        PostClick(md5Box);
        PostClick(browse);
        PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(otherFile)), 0);
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_DATA_FORMAT, CBN_SELENDOK),
                     reinterpret_cast<LPARAM>(GetDlgItem(window, IDC_DATA_FORMAT)));
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        // The wait cursor over the controls.
        cursorAnswer = SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(data),
                                    MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        // Still running: the input above was held back.
        Sleep(200);
        PostEscape();
    });

    Calculate();
    helper.join();

    EXPECT_TRUE(barSeen);
    EXPECT_EQ(cursorAnswer, TRUE);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Text(IDC_DATA), BigFile());
    EXPECT_EQ(Selected(IDC_DATA_FORMAT), kFormatFile);
    EXPECT_FALSE(Checked(IDC_CHECK_MD5));
    for (int row = 0; row < MainDialog::kRowCount; ++row) EXPECT_EQ(Result(row), "marker");
    // At rest the window shows its own cursors again.
    EXPECT_EQ(SendMessageW(Window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Item(IDC_DATA)),
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              FALSE);
}

// The controls that cannot act during a calculation, as a user sees them.
struct EnabledStates {
    std::vector<bool> controls;  // kInputIds, in order
    UINT aboutMenuState = 0;     // the system menu's About entry
    HWND focus = nullptr;
    bool focusEnabled = false;
};

std::vector<int> InputIds() {
    std::vector<int> ids = {IDC_DATA_FORMAT, IDC_DATA, IDC_BROWSE, IDC_HMAC,
                            IDC_KEY_FORMAT,  IDC_KEY,  IDOK};
    for (const MainDialog::AlgorithmRow& row : MainDialog::kRows) ids.push_back(row.checkId);
    ids.push_back(IDC_CHECK_OTHER);
    ids.push_back(IDC_OTHER_ALGORITHM);
    return ids;
}

// Read from any thread; the focus is that of the window's thread.
EnabledStates ReadEnabledStates(HWND window) {
    EnabledStates states;
    for (int id : InputIds()) states.controls.push_back(IsWindowEnabled(GetDlgItem(window, id)));
    states.aboutMenuState =
        GetMenuState(GetSystemMenu(window, FALSE), IDM_ABOUT, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED);
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread);
    states.focus = thread.hwndFocus;
    states.focusEnabled = thread.hwndFocus != nullptr && IsWindowEnabled(thread.hwndFocus);
    return states;
}

TEST_F(MainDialogCalculationTest, TheControlsThatCannotActShowDisabledMeanwhile) {
    Open();
    PrepareFile(BigFile(), {Md5, Md2});
    SetForegroundWindow(Window());
    SetFocus(Item(IDC_DATA));
    const EnabledStates before = ReadEnabledStates(Window());
    ASSERT_EQ(before.focus, Item(IDC_DATA));
    // Without HMAC the key controls are disabled already.
    const std::vector<int> ids = InputIds();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(before.controls[i], ids[i] != IDC_KEY_FORMAT && ids[i] != IDC_KEY) << ids[i];
    }
    EXPECT_EQ(before.aboutMenuState, 0u);

    HWND window = Window();
    EnabledStates during;
    bool helpEnabled = false;
    bool closeEnabled = false;
    WhenTheProgressBarShows([&](HWND) {
        during = ReadEnabledStates(window);
        helpEnabled = IsWindowEnabled(GetDlgItem(window, IDC_HELP_BUTTON)) != FALSE;
        closeEnabled = IsWindowEnabled(GetDlgItem(window, IDCANCEL)) != FALSE;
        // Help still acts (no help file beside the tests: its message).
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_HELP_BUTTON, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(window, IDC_HELP_BUTTON)));
        // Escape where the focus now is still stops it.
        PostMessageW(during.focus != nullptr ? during.focus : window, WM_KEYDOWN, VK_ESCAPE, 0);
    });

    Calculate();
    helper.join();

    ASSERT_TRUE(barSeen);
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_FALSE(during.controls[i]) << ids[i];
    EXPECT_NE(during.aboutMenuState, 0u);
    EXPECT_TRUE(helpEnabled);
    EXPECT_TRUE(closeEnabled);
    EXPECT_EQ(messages.Ids(), std::vector<unsigned>{IDS_HELP_NOT_FOUND});
    // The focus left the disabled data box for a control that still acts.
    EXPECT_EQ(during.focus, Item(IDCANCEL));
    EXPECT_TRUE(during.focusEnabled);
    EXPECT_EQ(Result(Md2), "marker");  // stopped, not finished

    // Everything as it was, the focus included.
    const EnabledStates after = ReadEnabledStates(Window());
    EXPECT_EQ(after.controls, before.controls);
    EXPECT_EQ(after.aboutMenuState, 0u);
    EXPECT_EQ(after.focus, Item(IDC_DATA));
}

// The main window with the big file ticked for MD2, calculated from its own
// modal loop; the test's helper holds Escape down meanwhile. A probe message
// posted after the key shows whether the window is still there.
class HeldEscapeDialog : public MainDialog {
public:
    // Beyond the messages the window itself uses.
    static constexpr UINT kProbe = WM_APP + 0x100;
    static constexpr int kProbed = 42;

    HeldEscapeDialog(const ui::Profile& profile, std::string path)
        : MainDialog(profile), path_(std::move(path)) {}

    std::atomic<HWND> window{nullptr};  // for the helper thread
    bool probed = false;
    bool calculatingWhenProbed = true;

protected:
    bool OnInitDialog() override {
        MainDialog::OnInitDialog();
        window = Window();
        SendMessageW(Item(IDC_DATA_FORMAT), CB_SETCURSEL, kFormatFile, 0);
        SendMessageW(Window(), WM_COMMAND, MAKEWPARAM(IDC_DATA_FORMAT, CBN_SELENDOK),
                     reinterpret_cast<LPARAM>(Item(IDC_DATA_FORMAT)));
        for (int row = 0; row < kRowCount; ++row) {
            SendMessageW(Item(kRows[row].checkId), BM_SETCHECK,
                         row == Md2 ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ui::SetWindowString(Item(IDC_DATA), path_);
        SetFocus(Item(IDC_DATA));
        PostMessageW(Window(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return false;
    }
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kProbe) {
            probed = true;
            calculatingWhenProbed = Calculating();
            return TRUE;
        }
        return MainDialog::HandleMessage(message, wParam, lParam);
    }

private:
    std::string path_;
};

TEST_F(MainDialogCalculationTest, EscapeHeldDownStopsItAndLeavesTheWindowOpen) {
    HeldEscapeDialog held(profile, BigFile());
    std::thread holder([&] {
        HWND window = nullptr;
        const bool seen = WaitFor([&] {
            window = held.window;
            return window != nullptr &&
                   FindWindowExW(window, nullptr, PROGRESS_CLASSW, nullptr) != nullptr;
        });
        if (!seen) {
            if (window != nullptr) PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        GUITHREADINFO thread{};
        thread.cbSize = sizeof thread;
        GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread);
        HWND focus = thread.hwndFocus != nullptr ? thread.hwndFocus : window;
        // A held key: one press, then repeats with the previous-state bit
        // for most of a second, then the release.
        constexpr LPARAM kRepeat = LPARAM(1) << 30;
        PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 1);
        for (int repeat = 0; repeat < 30; ++repeat) {
            Sleep(30);
            PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 1 | kRepeat);
        }
        PostMessageW(focus, WM_KEYUP, VK_ESCAPE, 1 | kRepeat | (LPARAM(1) << 31));
        PostMessageW(window, HeldEscapeDialog::kProbe, 0, 0);
        // A fresh press, once nothing runs, closes as ever.
        PostMessageW(GetDlgItem(window, IDC_DATA), WM_KEYDOWN, VK_ESCAPE, 1);
    });

    const int result = held.DoModal();
    holder.join();

    ASSERT_NE(held.window, nullptr);
    EXPECT_TRUE(held.probed) << "the held Escape closed the window";
    EXPECT_FALSE(held.calculatingWhenProbed);
    EXPECT_EQ(held.resultText[Md2], "");  // stopped, not finished
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(MainDialogCalculationTest, TheProgressBarAdvancesBetweenLogoAndButtonsAndStretches) {
    Open();
    PrepareFile(BigFile(), {Md2});
    EXPECT_FALSE(ProgressBarShown());
    const RECT logo = ControlRect(IDC_LOGO);
    HWND window = Window();
    struct Seen {
        RECT bar;
        RECT calculate;
        int firstPosition;
        int laterPosition;
        LONG widened;
        RECT widenedBar;
        int answered;
    } seen{};
    WhenTheProgressBarShows([&](HWND bar) {
        auto clientRect = [&](HWND control) {
            RECT rect;
            GetWindowRect(control, &rect);
            MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
            return rect;
        };
        seen.bar = clientRect(bar);
        seen.calculate = clientRect(GetDlgItem(window, IDOK));
        seen.firstPosition = int(SendMessageW(bar, PBM_GETPOS, 0, 0));
        // The window answers meanwhile; the bar moves on.
        WaitFor([&] {
            DWORD_PTR result = 0;
            if (SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 500, &result) != 0) {
                ++seen.answered;
            }
            seen.laterPosition = int(SendMessageW(bar, PBM_GETPOS, 0, 0));
            return seen.answered >= 5 && seen.laterPosition > seen.firstPosition;
        });
        RECT rect;
        GetWindowRect(window, &rect);
        seen.widened = 120;
        SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left + seen.widened,
                     rect.bottom - rect.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        seen.widenedBar = clientRect(bar);
        PostEscape();
    });

    Calculate();
    helper.join();

    ASSERT_TRUE(barSeen);
    EXPECT_GE(seen.answered, 5);
    EXPECT_GT(seen.laterPosition, seen.firstPosition);
    // Between the logo and the Calculate button, within the buttons' height.
    EXPECT_GT(seen.bar.left, logo.right);
    EXPECT_LT(seen.bar.right, seen.calculate.left);
    EXPECT_GT(seen.bar.top, seen.calculate.top);
    EXPECT_LT(seen.bar.bottom, seen.calculate.bottom);
    // Stretched by the widening, from the same left edge.
    EXPECT_EQ(seen.widenedBar.left, seen.bar.left);
    EXPECT_EQ(seen.widenedBar.right, seen.bar.right + seen.widened);
    EXPECT_FALSE(ProgressBarShown());
}

}  // namespace
