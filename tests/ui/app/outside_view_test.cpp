// Quandrel.exe as assistive technology and a user at another display scale
// meet it, read from outside its process: the accessible name, value and
// description of every control of the main window and of the verification
// window (Microsoft Active Accessibility, as screen readers ask), and every
// window started at each display scale the system offers (LogPixels 96 to
// 240): controls inside their window and apart, pictures of the scale's
// size, and the stored rectangle's scale.
#include <gtest/gtest.h>

#include <windows.h>

#include <oleacc.h>
#include <shlwapi.h>

#include <map>
#include <string>
#include <vector>

#include "engine/calculation/other_algorithms.h"
#include "engine/calculation/selectable.h"
#include "program_run.h"
#include "ui/resources/resource.h"
#include "ui_test_support.h"

namespace {

using ui_test::ProgramRun;

// What a screen reader hears of a control.
struct Heard {
    std::string name;
    std::string value;
    std::string description;
};

// Takes ownership of a BSTR from an IAccessible getter, converts it to UTF-8 and frees it, so
// callers must not free it again. A null BSTR, as a control without a name returns, becomes "".
// SysStringLen gives the length, so embedded null characters are kept.
std::string Text(BSTR text) {
    std::string utf8 = text != nullptr ? ui_test::Utf8(std::wstring(text, SysStringLen(text))) : "";
    SysFreeString(text);
    return utf8;
}

// Asks for the control's client object the way a screen reader does from another process. It then
// reads name, value and description of the object itself (CHILDID_SELF), not of a child element. A
// getter that fails leaves its field empty. A control with no accessible object gets a placeholder
// name, so expectations fail with a readable message instead of comparing empty strings.
Heard HeardOf(HWND control) {
    Heard heard;
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))) ||
        object == nullptr) {
        heard.name = "(no accessible object)";
        return heard;
    }
    // A VT_I4 VARIANT holds no resources, so no VariantClear is needed before returning.
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (SUCCEEDED(object->get_accName(self, &text))) heard.name = Text(text);
    // Reset between getters so that a getter which succeeds without writing cannot hand the string
    // Text already freed to Text a second time.
    text = nullptr;
    if (SUCCEEDED(object->get_accValue(self, &text))) heard.value = Text(text);
    text = nullptr;
    if (SUCCEEDED(object->get_accDescription(self, &text))) heard.description = Text(text);
    object->Release();
    return heard;
}

// Visits only direct children, in Z order. Controls that share an id overwrite one another, so the
// last one in Z order is what the map keeps for that id.
std::map<int, Heard> HeardInWindow(HWND window) {
    std::map<int, Heard> heard;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        heard[GetDlgCtrlID(child)] = HeardOf(child);
    }
    return heard;
}

class OutsideViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Apartment-threaded COM must be up before AccessibleObjectFromWindow is called;
        // CoUninitialize in TearDown balances it.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // Window coordinates as the program has them, at any scale.
        SetProcessDPIAware();
        // The process id keeps concurrent test processes from sharing files. The trailing
        // backslash lets file names be appended directly.
        folder = ui_test::TempFolder() + "quandrel-outside-" +
                 std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(folder.c_str(), nullptr);
        file = folder + "abc.txt";
        ui_test::WriteBytes(file, "abc");
    }
    void TearDown() override {
        // Only these names are deleted. Files written under other names stay, and then
        // RemoveDirectoryA fails on the non-empty folder.
        for (const char* name : {"abc.txt", "abc.txt.md5", "abc.txt.sha1", "list.sha256"}) {
            DeleteFileA((folder + name).c_str());
        }
        RemoveDirectoryA(folder.c_str());
        CoUninitialize();
    }

    std::string folder;
    std::string file;
};

// The accessible name expected of a digest box is the engine's algorithm name followed by "
// digest", so a name "X" becomes "X digest".
std::string DigestName(const char* algorithm) { return std::string(algorithm) + " digest"; }

TEST_F(OutsideViewTest, EveryControlOfTheMainWindowSaysWhatItIsAndHowItIsMarked) {
    // MD5 matches the list beside the file, SHA-1 does not.
    ui_test::WriteBytes(folder + "abc.txt.md5", "900150983cd24fb0d6963f7d28e17f72  abc.txt\n");
    ui_test::WriteBytes(folder + "abc.txt.sha1",
                        "0000000000000000000000000000000000000000  abc.txt\n");
    // The path is quoted so that spaces in the temp folder do not split it into several arguments.
    ProgramRun run("\"" + file + "\"");
    ASSERT_TRUE(run.Started());
    HWND window = run.MainWindow();
    ASSERT_NE(window, nullptr);
    std::map<int, Heard> heard = HeardInWindow(window);

    struct Expected {
        int id;
        std::string name;
        // "*": whatever the system says (Wine tells no value of a drop-down
        // list; Windows tells the chosen item).
        std::string value;
        std::string description;
    };
    // Expected names come from the engine's table, so a renamed algorithm changes the expectation
    // with it. The indexes choose which table entry each digest box belongs to.
    const auto& rows = engine::SelectableAlgorithms;
    const std::vector<Expected> expected = {
        {1030, "Data format", "*", ""},
        {1002, "Data", file, ""},
        {1003, "Find File", "*", ""},
        {1004, "HMAC", "*", ""},
        {1031, "Key format", "*", ""},
        {1005, "Key", "", ""},
        {1008, "MD5", "*", ""},
        {1009, DigestName(rows[0].algorithm->name), "900150983cd24fb0d6963f7d28e17f72",
         "Matches abc.txt.md5"},
        {1011, DigestName(rows[2].algorithm->name), "a9993e364706816aba3e25717850c26c9cd0d89d",
         "Does not match abc.txt.sha1"},
        {1019, DigestName(rows[6].algorithm->name), "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc", ""},
        {1025, DigestName(rows[11].algorithm->name), "352441c2", ""},
        {1037, DigestName(rows[1].algorithm->name), "", ""},
        {1039, "eDonkey/ eMule", "*", ""},
        {1040, DigestName(rows[12].algorithm->name), "", ""},
        {1042, "Others", "*", ""},
        {1043, "Others algorithm", "*", ""},
        {1044, DigestName(engine::OtherAlgorithms[0]->name), "", ""},
        {1028, "Ferrowby web site", "*", ""},
        {IDOK, "Calculate", "*", ""},
        {IDCANCEL, "Close", "*", ""},
        {1029, "Help", "*", ""},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.id);
        // Stops at the first missing id, so that a default, empty Heard is never compared as if
        // the control had been read.
        ASSERT_TRUE(heard.count(e.id));
        const Heard& h = heard[e.id];
        EXPECT_EQ(h.name, e.name);
        // "*" marks a value that depends on the platform's list control, so only name and
        // description are compared for it.
        if (e.value != "*") {
            EXPECT_EQ(h.value, e.value);
        }
        EXPECT_EQ(h.description, e.description);
    }
    // Every control the keyboard reaches has a name.
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        // Only tab stops must be named; static labels the keyboard never reaches may stay unnamed.
        if ((GetWindowLongPtrA(child, GWL_STYLE) & WS_TABSTOP) == 0) continue;
        EXPECT_FALSE(heard[GetDlgCtrlID(child)].name.empty()) << GetDlgCtrlID(child);
    }
    // Posted, not sent, so the test never blocks inside the program's handler; Exited then waits
    // for the process to end.
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    DWORD code = 1;
    EXPECT_TRUE(run.Exited(&code));
}

TEST_F(OutsideViewTest, TheVerificationWindowNamesItsListAndProgress) {
    ui_test::WriteBytes(
        folder + "list.sha256",
        "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad  abc.txt\n");
    ProgramRun run("/verify \"" + folder + "list.sha256\"");
    ASSERT_TRUE(run.Started());
    // The verification window is recognised by having a control 1100; the main window is not
    // waited for at all.
    HWND window = run.AwaitWindow([](HWND w) { return GetDlgItem(w, 1100) != nullptr; });
    ASSERT_NE(window, nullptr);
    // Polls every 50 ms until control 1105 is disabled, which marks the end of the verification,
    // or until kPatience ms have passed. After a timeout the checks run on whatever is shown.
    for (DWORD waited = 0; waited < ui_test::kPatience && IsWindowEnabled(GetDlgItem(window, 1105));
         waited += 50) {
        Sleep(50);
    }
    std::map<int, Heard> heard = HeardInWindow(window);
    EXPECT_EQ(heard[1100].name, "Verification results");
    EXPECT_EQ(heard[1101].name, "Verification progress");
    // The single list line matches the file, so the summary counts one OK entry.
    EXPECT_EQ(heard[1103].name, "1 OK");
    EXPECT_EQ(heard[1104].name, "Save report...");
    EXPECT_EQ(heard[IDCANCEL].name, "Close");
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    DWORD code = 1;
    EXPECT_TRUE(run.Exited(&code));
}

TEST_F(OutsideViewTest, TheFileListNamesItsListProgressAndIdenticalLine) {
    ui_test::WriteBytes(folder + "a.txt", "abc");
    ui_test::WriteBytes(folder + "b.txt", "abc");
    // Two files with the same content given together open the file list window rather than the
    // main window.
    ProgramRun run("\"" + folder + "a.txt\" \"" + folder + "b.txt\"");
    ASSERT_TRUE(run.Started());
    HWND window = run.AwaitWindow([](HWND w) { return GetDlgItem(w, IDC_FILES_LIST) != nullptr; });
    ASSERT_NE(window, nullptr);
    for (DWORD waited = 0;
         waited < ui_test::kPatience && IsWindowEnabled(GetDlgItem(window, IDC_FILES_STOP));
         waited += 50) {
        Sleep(50);
    }
    std::map<int, Heard> heard = HeardInWindow(window);
    EXPECT_EQ(heard[IDC_FILES_LIST].name, "File digests");
    EXPECT_EQ(heard[IDC_FILES_PROGRESS].name, "Digest progress");
    EXPECT_EQ(heard[IDC_FILES_SAME].name, "Identical files");
    // The identical-files line exposes its text as the accessible value, not only as a name.
    EXPECT_EQ(heard[IDC_FILES_SAME].value, "All 2 files are identical");
    EXPECT_EQ(heard[IDC_FILES_COPY].name, "Copy");
    EXPECT_EQ(heard[IDC_FILES_SAVE].name, "Save checksum file...");
    EXPECT_EQ(heard[IDC_FILES_STOP].name, "Stop");
    EXPECT_EQ(heard[IDCANCEL].name, "Close");
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    DWORD code = 1;
    EXPECT_TRUE(run.Exited(&code));
}

// The system's display scale for the programs started while it lives.
class DisplayScale {
public:
    // Saves the current LogPixels value and writes the requested one. If the value is missing or
    // is not a DWORD, the read fails, had_ stays false and the destructor deletes the value
    // instead of restoring it.
    explicit DisplayScale(DWORD dpi) {
        DWORD size = sizeof saved_;
        had_ = RegGetValueA(HKEY_CURRENT_USER, kKey, "LogPixels", RRF_RT_REG_DWORD, nullptr,
                            &saved_, &size) == ERROR_SUCCESS;
        Set(dpi);
    }
    ~DisplayScale() {
        if (had_) {
            Set(saved_);
        } else {
            RegDeleteKeyValueA(HKEY_CURRENT_USER, kKey, "LogPixels");
        }
    }

private:
    static void Set(DWORD dpi) {
        RegSetKeyValueA(HKEY_CURRENT_USER, kKey, "LogPixels", REG_DWORD, &dpi, sizeof dpi);
    }
    static constexpr const char* kKey = "Control Panel\\Desktop";
    // The default 96 is never written back; saved_ is used only when the read succeeded.
    DWORD saved_ = 96;
    bool had_ = false;
};

// Converts the child's screen rectangle to the parent's client coordinates; MapWindowPoints treats
// the RECT as two POINTs. If the client origin is at screen (100,200) and the child covers
// (110,230)-(190,250), the result is (10,30)-(90,50).
RECT PlaceIn(HWND window, HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Controls drawn over others on purpose: the size grips in the corner, and
// the About box's logo on its banner (which spans the window frame to frame).
bool IsGrip(int id) { return id == 1032 || id == 1106 || id == IDC_FILES_GRIP; }
// Symmetric in its arguments: 1035 and 1023 may overlap in either order, and a grip may overlap
// anything.
bool MayOverlap(int first, int second) {
    auto either = [&](int id) { return first == id || second == id; };
    return IsGrip(first) || IsGrip(second) || (either(1035) && either(1023));
}

// Every visible, non-grip child must lie inside the client rectangle, and no two may intersect
// unless MayOverlap allows it. Control 1023 is exempt only from the left and right bounds.
void ExpectLaidOut(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    std::vector<std::pair<int, RECT>> shown;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        if (!IsWindowVisible(child) || IsGrip(id)) continue;
        const RECT rect = PlaceIn(window, child);
        if (id != 1023) {
            EXPECT_GE(rect.left, 0) << id;
            EXPECT_LE(rect.right, client.right) << id;
        }
        EXPECT_GE(rect.top, 0) << id;
        EXPECT_LE(rect.bottom, client.bottom) << id;
        shown.push_back({id, rect});
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Starting at i + 1 tests each pair once. IntersectRect treats right and bottom as
        // exclusive, so (0,0,10,10) and (10,0,20,10) touch but do not intersect.
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            if (MayOverlap(shown[i].first, shown[j].first)) continue;
            RECT both;
            EXPECT_FALSE(IntersectRect(&both, &shown[i].second, &shown[j].second))
                << shown[i].first << " and " << shown[j].first;
        }
    }
}

// A client rectangle always starts at 0, so its right edge is the width.
LONG WidthOf(HWND control) {
    RECT rect;
    GetClientRect(control, &rect);
    return rect.right;
}

void CloseAndWait(ProgramRun& run, HWND window) {
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    DWORD code = 1;
    EXPECT_TRUE(run.Exited(&code));
}

TEST_F(OutsideViewTest, EveryWindowAtEveryDisplayScale) {
    ui_test::WriteBytes(
        folder + "list.sha256",
        "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad  abc.txt\n");
    struct Scale {
        DWORD dpi;
        LONG logo;       // the main window's logo, drawn for the scale
        LONG aboutLogo;  // the About box's
    };
    // The logo widths grow with the scale and round halves up: 66 × 120 / 96 = 82.5 gives 83, and
    // 130 × 120 / 96 = 162.5 gives 163.
    const Scale scales[] = {
        {96, 66, 130}, {120, 83, 163}, {144, 99, 195}, {192, 132, 260}, {240, 165, 325},
    };
    for (const Scale& scale : scales) {
        SCOPED_TRACE(::testing::Message() << scale.dpi << " DPI");
        // Each iteration saves and restores the value itself. After the first scale, what it saves
        // is the value the previous destructor restored.
        DisplayScale shown(scale.dpi);
        {
            ProgramRun run("\"" + file + "\"");
            HWND window = run.MainWindow();
            ASSERT_NE(window, nullptr);
            ExpectLaidOut(window);
            EXPECT_EQ(WidthOf(GetDlgItem(window, 1028)), scale.logo);
            // The About box from the system menu.
            PostMessageA(window, WM_SYSCOMMAND, 0x0010, 0);
            // The About box is the window with control 1035 but without 1030, which the main
            // window has.
            HWND about = run.AwaitWindow([](HWND w) {
                return GetDlgItem(w, 1035) != nullptr && GetDlgItem(w, 1030) == nullptr;
            });
            ASSERT_NE(about, nullptr);
            ExpectLaidOut(about);
            EXPECT_EQ(WidthOf(GetDlgItem(about, 1035)), scale.aboutLogo);
            PostMessageA(about, WM_COMMAND, IDOK, 0);
            // Waits until the About box is destroyed, so that closing the main window next does
            // not race with it; the returned handle is not used.
            run.AwaitWindow([about](HWND) { return !IsWindow(about); });
            CloseAndWait(run, window);
            // The rectangle is stored with the scale it was measured at.
            char dpi[16] = {};
            DWORD size = sizeof dpi;
            // Read after the process has exited, so the value is the one written on closing. If
            // the value is missing, dpi stays empty and the comparison fails.
            RegGetValueA(HKEY_CURRENT_USER, "Software\\Ferrowby\\Quandrel\\2.02\\Settings",
                         "WndDpi", RRF_RT_REG_SZ, nullptr, dpi, &size);
            EXPECT_EQ(std::string(dpi), std::to_string(scale.dpi));
        }
        {
            ProgramRun run("/verify \"" + folder + "list.sha256\"");
            HWND window = run.AwaitWindow([](HWND w) { return GetDlgItem(w, 1100) != nullptr; });
            ASSERT_NE(window, nullptr);
            ExpectLaidOut(window);
            CloseAndWait(run, window);
        }
        {
            // The same file given twice is enough to open the file list window.
            ProgramRun run("/compare \"" + file + "\" \"" + file + "\"");
            HWND window = run.AwaitWindow(
                [](HWND w) { return GetDlgItem(w, IDC_FILES_LIST) != nullptr; });
            ASSERT_NE(window, nullptr);
            ExpectLaidOut(window);
            CloseAndWait(run, window);
        }
        {
            // Drops the trailing backslash the folder member carries.
            ProgramRun run("/folder \"" + folder.substr(0, folder.size() - 1) + "\"");
            HWND window = run.AwaitWindow([](HWND w) { return GetDlgItem(w, 1120) != nullptr; });
            ASSERT_NE(window, nullptr);
            ExpectLaidOut(window);
            CloseAndWait(run, window);
        }
    }
}

}  // namespace
