// Names outside the ANSI code page reach the window and the file whole: by a
// drop, through the browse dialog, and counted in characters by the length
// check; typed texts and keys are digested as the bytes they always were.
#include <gtest/gtest.h>

#include "ui/framework/win32.h"

#include <commdlg.h>
#include <dlgs.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/calculation/calculator.h"
#include "main_window_fixture.h"
#include "ui/framework/dialog.h"
#include "ui/resources/resource.h"

namespace {

using ui::MainDialog;

constexpr int kFormatFile = 0;
constexpr int kFormatText = 1;
constexpr int kKeyText = 0;
const char kMd5Abc[] = "900150983cd24fb0d6963f7d28e17f72";

std::wstring UnicodeFile() { return ui_test::WideTempFolder() + ui_test::kUnicodeFileName; }

// A drop of one file with a UTF-16 path, as the shell hands it over.
HDROP MakeWideDrop(const std::wstring& path) {
    const std::size_t bytes = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    std::memcpy(header + 1, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

// The bytes a text has in the ANSI code page, '?' for what it lacks.
std::string AnsiBytes(const std::wstring& text) {
    const int length =
        WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(std::size_t(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), &bytes[0], length, nullptr,
                        nullptr);
    return bytes;
}

// The MD5 the engine gives for text `data`, with HMAC when `key` is given.
std::string EngineMd5(const std::string& data, const std::string* key) {
    engine::Calculator calculator;
    const unsigned char selection[engine::SelectableAlgorithmCount] = {1};
    std::vector<std::string> results;
    calculator.Run(engine::DataText, data.c_str(), key != nullptr ? 1 : 0, engine::KeyText,
                   key != nullptr ? key->c_str() : "", selection, results);
    return results.empty() ? "(failed)" : results[0];
}

// The file-open dialog, answered by a timer once it is up with a UTF-16
// file name and OK.
std::wstring fileDialogAnswer;
bool fileDialogSeen = false;

void CALLBACK AnswerFileDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND candidate, LPARAM lParam) -> BOOL {
            wchar_t className[16] = {};
            GetClassNameW(candidate, className, 16);
            if (std::wcscmp(className, L"#32770") != 0 || !IsWindowVisible(candidate)) return TRUE;
            *reinterpret_cast<HWND*>(lParam) = candidate;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    if (found == nullptr || GetDlgItem(found, cmb1) == nullptr) return;
    KillTimer(nullptr, timer);
    fileDialogSeen = true;
    HWND name = GetDlgItem(found, cmb13);
    if (name == nullptr) name = GetDlgItem(found, edt1);
    SetWindowTextW(name, fileDialogAnswer.c_str());
    PostMessageW(found, WM_COMMAND, IDOK, 0);
}

class MainDialogUnicodeTest : public ui_test::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ui_test::WriteBytes(UnicodeFile(), "abc");
        Open();
        for (int row = 0; row < MainDialog::kRowCount; ++row) {
            Click(MainDialog::kRows[row].checkId, row == 0);
        }
    }
    void TearDown() override {
        DeleteFileW(UnicodeFile().c_str());
        MainWindowTest::TearDown();
    }
    std::string Text(int id) const { return ui::WindowText(Item(id)); }
    std::string Md5Result() const { return Text(MainDialog::kRows[0].resultId); }
    void Calculate() { SendMessageW(Window(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }
};

TEST_F(MainDialogUnicodeTest, ADroppedFileKeepsItsName) {
    Choose(IDC_DATA_FORMAT, kFormatText);
    SendMessageW(Window(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeWideDrop(UnicodeFile())), 0);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Text(IDC_DATA), ui_test::Utf8(UnicodeFile()));
    EXPECT_EQ(Md5Result(), kMd5Abc);
}

TEST_F(MainDialogUnicodeTest, TheBrowseDialogGivesTheWholeName) {
    fileDialogAnswer = UnicodeFile();
    fileDialogSeen = false;
    SetTimer(nullptr, 0, 20, AnswerFileDialog);
    SendMessageW(Window(), WM_COMMAND, MAKEWPARAM(IDC_BROWSE, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Item(IDC_BROWSE)));
    ASSERT_TRUE(fileDialogSeen);
    EXPECT_EQ(Text(IDC_DATA), ui_test::Utf8(UnicodeFile()));

    Calculate();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Md5Result(), kMd5Abc);
}

TEST_F(MainDialogUnicodeTest, ThePathLimitCountsCharacters) {
    // Cyrillic folders that do not exist: two bytes each in UTF-8, one
    // character each for the check.
    const std::wstring folder = ui_test::WideTempFolder();
    auto pathOfLength = [&](std::size_t length) {
        std::wstring path = folder;
        while (path.size() + 5 < length) path += L"\u0416\u0416\u0416\u0416\\";
        while (path.size() < length) path += L"\u0416";
        return path;
    };
    struct Case {
        std::size_t length;
        unsigned message;
    };
    for (const Case& c : {Case{260, IDS_FILE_NOT_FOUND}, Case{261, IDS_FILE_NOT_FOUND},
                          Case{2000, IDS_FILE_NOT_FOUND}}) {
        SCOPED_TRACE(c.length);
        const std::wstring path = pathOfLength(c.length);
        ASSERT_EQ(path.size(), c.length);
        SetWindowTextW(Item(IDC_DATA), path.c_str());
        messages.shown.clear();
        Calculate();
        EXPECT_EQ(messages.Ids(), std::vector<unsigned>{c.message});
    }
}

TEST_F(MainDialogUnicodeTest, TypedTextsAndKeysAreDigestedAsTheirAnsiBytes) {
    Choose(IDC_DATA_FORMAT, kFormatText);
    struct Case {
        const char* name;
        std::wstring data;
        bool hmac;
        std::wstring key;
    };
    const Case cases[] = {
        {"Latin letters with accents", L"caf\u00e9 \u00fc\u00df", false, L""},
        {"Cyrillic, not in a Western code page", L"\u0416\u0451\u043b\u0443\u0434\u044c", false,
         L""},
        {"a key with accents", L"abc", true, L"cl\u00e9 \u0416"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Click(IDC_HMAC, c.hmac);
        if (c.hmac) Choose(IDC_KEY_FORMAT, kKeyText);
        SetWindowTextW(Item(IDC_DATA), c.data.c_str());
        SetWindowTextW(Item(IDC_KEY), c.key.c_str());
        Calculate();
        const std::string key = AnsiBytes(c.key);
        EXPECT_EQ(Md5Result(), EngineMd5(AnsiBytes(c.data), c.hmac ? &key : nullptr));
        // The boxes keep what was typed.
        EXPECT_EQ(Text(IDC_DATA), ui_test::Utf8(c.data));
        EXPECT_EQ(Text(IDC_KEY), ui_test::Utf8(c.key));
    }
}

}  // namespace
