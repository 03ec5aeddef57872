// The clipboard match through the real clipboard: a result box whose digest
// the clipboard's text stands for is drawn green and explains itself in a
// tooltip; the mark follows the clipboard and the results.
#include <gtest/gtest.h>

#include "ui/framework/win32.h"

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cwctype>
#include <string>
#include <thread>
#include <vector>

#include "engine/calculation/other_algorithms.h"
#include "main_window_fixture.h"
#include "result_box_support.h"
#include "ui/framework/dialog.h"
#include "ui/resources/resource.h"

namespace {

using ui::MainDialog;
using ui_test::BackgroundOf;
using ui_test::SetClipboardText;
using ui_test::ToolTipText;

enum Row { Md5 = 0, Sha1 = 2, Sha256 = 3, Crc32 = 11 };
constexpr int kFormatText = 1;

const std::wstring kMd5Abc = L"900150983cd24fb0d6963f7d28e17f72";
const std::wstring kSha1Abc = L"a9993e364706816aba3e25717850c26c9cd0d89d";
const std::wstring kSha256Abc = L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

std::wstring Upper(std::wstring text) {
    for (wchar_t& c : text) c = wchar_t(towupper(c));
    return text;
}

// Another program that reads the clipboard whenever it changes and keeps it
// open a while meanwhile, as clipboard managers do: a thread of its own with
// a window of its own, which is a separate reader for Windows.
class BusyClipboardReader {
public:
    BusyClipboardReader() {
        thread_ = std::thread([this] { Run(); });
        while (!listening_ && !failed_) Sleep(1);
    }
    ~BusyClipboardReader() {
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }
    BusyClipboardReader(const BusyClipboardReader&) = delete;
    BusyClipboardReader& operator=(const BusyClipboardReader&) = delete;

    bool Listening() const { return listening_; }
    // How many changes it found the clipboard free for, and held it open.
    int Holds() const { return holds_; }

private:
    static constexpr DWORD kHoldMilliseconds = 150;

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_CLIPBOARDUPDATE) {
            auto* reader =
                reinterpret_cast<BusyClipboardReader*>(GetWindowLongPtrW(window, GWLP_USERDATA));
            if (OpenClipboard(window)) {
                GetClipboardData(CF_UNICODETEXT);
                Sleep(kHoldMilliseconds);
                CloseClipboard();
                ++reader->holds_;
            }
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    void Run() {
        threadId_ = GetCurrentThreadId();
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = WindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"QuandrelTestsClipboardReader";
        RegisterClassW(&windowClass);
        HWND window = CreateWindowExW(0, windowClass.lpszClassName, nullptr, 0, 0, 0, 0, 0,
                                      HWND_MESSAGE, nullptr, windowClass.hInstance, nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        if (window == nullptr || !AddClipboardFormatListener(window)) {
            failed_ = true;
            return;
        }
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the queue for WM_QUIT
        listening_ = true;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
        RemoveClipboardFormatListener(window);
        DestroyWindow(window);
    }

    std::thread thread_;
    std::atomic<DWORD> threadId_{0};
    std::atomic<bool> listening_{false};
    std::atomic<bool> failed_{false};
    std::atomic<int> holds_{0};
};

class MainDialogClipboardTest : public ui_test::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        SetClipboardText(L"");
        Open();
        Choose(IDC_DATA_FORMAT, kFormatText);
        for (int row = 0; row < MainDialog::kRowCount; ++row) {
            Click(MainDialog::kRows[row].checkId,
                  row == Md5 || row == Sha1 || row == Sha256 || row == Crc32);
        }
        ui::SetWindowString(Item(IDC_DATA), "abc");
    }

    void Calculate() { SendMessageW(Window(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }
    std::vector<int> MarkedRows() const {
        std::vector<int> rows;
        for (int row = 0; row < MainDialog::kRowCount; ++row) {
            if (dialog->ResultMatchesClipboard(row)) rows.push_back(row);
        }
        return rows;
    }
    // Waits for the window to hear of the clipboard's change.
    std::vector<int> MarkedRowsOnceSettled(const std::vector<int>& expected) {
        ui_test::PumpMessagesUntil([&] { return MarkedRows() == expected; }, 3000);
        return MarkedRows();
    }
    void ExpectMarks(const std::vector<int>& marked) {
        for (int row = 0; row < MainDialog::kRowCount; ++row) {
            SCOPED_TRACE(row);
            const bool isMarked = std::find(marked.begin(), marked.end(), row) != marked.end();
            HWND box = Item(MainDialog::kRows[row].resultId);
            EXPECT_EQ(BackgroundOf(box) == MainDialog::kMatchColour, isMarked);
            // An unmarked box shows its whole digest instead.
            EXPECT_EQ(ToolTipText(Window(), box),
                      isMarked ? "Matches the clipboard" : ui::WindowText(box));
        }
    }
};

TEST_F(MainDialogClipboardTest, TheBoxTheClipboardStandsForIsMarked) {
    Calculate();
    ASSERT_EQ(ui::WindowText(Item(MainDialog::kRows[Md5].resultId)), ui_test::Utf8(kMd5Abc));
    struct Case {
        const char* name;
        std::wstring clipboard;
        std::vector<int> marked;
    };
    const Case cases[] = {
        {"an upper-case digest with blanks around", L"  " + Upper(kMd5Abc) + L" \r\n", {Md5}},
        {"a sha256sum line", kSha256Abc + L" *abc.txt\r\n", {Sha256}},
        {"a BSD-style line", L"SHA1 (abc.txt) = " + kSha1Abc, {Sha1}},
        {"a CRC-32", L"352441C2", {Crc32}},
        {"a digest of something else", L"d41d8cd98f00b204e9800998ecf8427e", {}},
        {"a sentence", L"Quandrel", {}},
    };
    // The clipboard changes after the calculation: the mark follows it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetClipboardText(c.clipboard);
        EXPECT_EQ(MarkedRowsOnceSettled(c.marked), c.marked);
        ExpectMarks(c.marked);
    }
}

TEST_F(MainDialogClipboardTest, TheOtherRowIsMarkedLikeTheRowsAbove) {
    Click(IDC_CHECK_OTHER, true);
    Choose(IDC_OTHER_ALGORITHM, engine::OtherAlgorithmIndex(&digest::Ripemd128Algorithm));
    Calculate();
    ASSERT_EQ(dialog->otherResultText, "c14a12199c66e4ba84636b0f69144c77");
    HWND box = Item(IDC_RESULT_OTHER);

    SetClipboardText(L"RIPEMD128 (abc.txt) = C14A12199C66E4BA84636B0F69144C77\r\n");
    const auto otherRowMarked = [&] {
        return dialog->ResultMatchesClipboard(MainDialog::kOtherRow);
    };
    ui_test::PumpMessagesUntil(otherRowMarked, 3000);
    EXPECT_TRUE(dialog->ResultMatchesClipboard(MainDialog::kOtherRow));
    EXPECT_EQ(MarkedRows(), std::vector<int>{});
    EXPECT_EQ(BackgroundOf(box), MainDialog::kMatchColour);
    EXPECT_EQ(ToolTipText(Window(), box), "Matches the clipboard");

    // Another algorithm empties the row and takes its mark.
    Choose(IDC_OTHER_ALGORITHM, engine::OtherAlgorithmIndex(&digest::WhirlpoolAlgorithm));
    EXPECT_FALSE(dialog->ResultMatchesClipboard(MainDialog::kOtherRow));
    EXPECT_NE(BackgroundOf(box), MainDialog::kMatchColour);
    EXPECT_EQ(ToolTipText(Window(), box), "");

    // A digest of a row above marks that row only.
    Calculate();
    SetClipboardText(kMd5Abc);
    EXPECT_EQ(MarkedRowsOnceSettled({Md5}), std::vector<int>{Md5});
    EXPECT_FALSE(dialog->ResultMatchesClipboard(MainDialog::kOtherRow));
}

TEST_F(MainDialogClipboardTest, TheMarkFollowsEveryChangeWhileAnotherProgramReadsIt) {
    Calculate();
    BusyClipboardReader reader;
    ASSERT_TRUE(reader.Listening());
    // Each change to another row's digest: a change the window misses leaves
    // the old mark, and a clipboard not yet read marks nothing.
    const std::vector<std::pair<std::wstring, int>> digests = {
        {kMd5Abc, Md5}, {Upper(kSha1Abc), Sha1}, {kSha256Abc + L"  abc.txt", Sha256}};
    constexpr int kChanges = 20;
    int followed = 0;
    for (int change = 0; change < kChanges; ++change) {
        const auto& digest = digests[change % digests.size()];
        SetClipboardText(digest.first);
        const std::vector<int> expected = {digest.second};
        if (MarkedRowsOnceSettled(expected) == expected) ++followed;
    }
    EXPECT_EQ(followed, kChanges);
    // The other reader did hold the clipboard open across the changes.
    EXPECT_GT(reader.Holds(), kChanges / 2);
}

TEST_F(MainDialogClipboardTest, TheMarkComesWithTheResultsAndGoesWithThem) {
    SetClipboardText(kSha1Abc);
    ui_test::PumpMessagesUntil([] { return false; }, 200);  // the change has been heard
    EXPECT_EQ(MarkedRows(), std::vector<int>{});

    Calculate();
    EXPECT_EQ(MarkedRows(), std::vector<int>{Sha1});
    ExpectMarks({Sha1});

    // Unticking empties the row and takes its mark.
    Click(IDC_CHECK_SHA1, false);
    EXPECT_EQ(MarkedRows(), std::vector<int>{});
    Click(IDC_CHECK_SHA1, true);
    Calculate();
    EXPECT_EQ(MarkedRows(), std::vector<int>{Sha1});

    // A new input clears the results, and the mark with them.
    ui::SetWindowString(Item(IDC_DATA), "abcd");
    EXPECT_EQ(MarkedRows(), std::vector<int>{});
    ExpectMarks({});
}

}  // namespace
