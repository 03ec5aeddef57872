// The verification window, driven through its messages: the rows and the
// summary of a sha256sum list with a changed, a missing file and a bad line;
// an .sfv list with CRLF; names in any script; every entry listed before it
// is checked; a stop in the middle and one of a read that never ends;
// closing while it checks; sorting, copying (the selection following its
// rows while results come), the report and the stored settings; a checksum
// file that cannot be read.
#include <gtest/gtest.h>

#include "ui/framework/win32.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/checksum_files/checksum_list.h"
#include "engine/checksum_files/list_verification.h"
#include "engine/files/paths.h"
#include "ui/framework/message_box.h"
#include "ui/framework/profile.h"
#include "ui/resources/resource.h"
#include "ui/framework/unicode_text.h"
#include "ui/verify/verify_dialog.h"
#include "ui_test_support.h"

namespace {

using ui_test::Utf8;

// sha256sum's lines for "abc", "hello\n" and "changed", then an empty file.
const char kAbcLine[] = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad  a.txt\n";
const char kHelloLine[] =
    "5891b5b522d5df086d0ff0b110fbd9d21bb4fc7163af34d08286a2e846f6be03  sub/b.txt\n";
const char kChangedLine[] =
    "d67e2e944994496c8d8ec76eed0cf9f09679448d584b532bebf941852a37f5ed  c.txt\n";
// gone.txt is listed but never written, so its row is missing.
const char kGoneLine[] =
    "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855  gone.txt\n";

// The three columns as the list shows them; the operator<< below lets gtest print a row that does
// not match.
struct Row {
    std::string file;
    std::string algorithm;
    std::string result;
    bool operator==(const Row& other) const {
        return file == other.file && algorithm == other.algorithm && result == other.result;
    }
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << '{' << row.file << " | " << row.algorithm << " | " << row.result << '}';
}

// Listed files behind a gate the test opens: each open waits until the test
// has let that many through, so results come in batches the test chooses,
// and one can be kept waiting as a read from a hung share would be.
// `redirect` gives the path to open for a listed one.
class GatedFiles final : public engine::ListedFileAccess {
public:
    explicit GatedFiles(std::function<std::string(const std::string&)> redirect)
        : redirect_(std::move(redirect)) {}

    std::uint64_t TotalSize(const std::vector<std::string>&) override { return 0; }
    // Counts itself as waiting, then sleeps until fewer opens have passed than were allowed, or
    // the gate is released. With Allow(499), the first 499 opens pass and the 500th stays here
    // with Waiting() true.
    int Open(const std::string& path, engine::FileReader& reader) override {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ++waiting_;
            changed_.notify_all();
            changed_.wait(lock, [this] { return passed_ < allowed_ || released_; });
            --waiting_;
            ++passed_;
        }
        // The lock is dropped before the real open, so a slow open does not hold the gate;
        // redirect_ picks the file actually opened.
        return reader.OpenUtf8(redirect_(path).c_str());
    }

    // Allowances add up: three calls of Allow(1000) let 3,000 opens through in all.
    void Allow(std::size_t more) {
        const std::lock_guard<std::mutex> lock(mutex_);
        allowed_ += more;
        changed_.notify_all();
    }
    // Every open passes from now on.
    void Release() {
        const std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    // Whether an open waits at the gate.
    bool Waiting() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return waiting_ > 0;
    }

private:
    const std::function<std::string(const std::string&)> redirect_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // allowed_ grows with each Allow, passed_ counts the opens let through, waiting_ those asleep
    // in Open.
    std::size_t allowed_ = 0, passed_ = 0, waiting_ = 0;
    bool released_ = false;
};

class VerifyWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list view and the progress bar need the common controls set up first.
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        profile.SetLocation("QuandrelTests", "VerifyWindow");
        // Deleting the profile's key keeps stored sizes and column widths from an earlier run out
        // of the results.
        SHDeleteKeyA(HKEY_CURRENT_USER, profile.KeyPath().c_str());
        // The process id keeps parallel test processes out of each other's folder.
        folder = ui_test::WideTempFolder() + L"quandrel-verifywin-" +
                 std::to_wstring(GetCurrentProcessId()) + L"\\";
        CreateDirectoryW(folder.c_str(), nullptr);
        CreateDirectoryW((folder + L"sub").c_str(), nullptr);
    }
    void TearDown() override {
        // The gate opens first, so a worker held in Open is not left waiting for an Allow that
        // will never come while the dialog is torn down.
        if (gated != nullptr) gated->Release();
        dialog.reset();
        SHDeleteKeyA(HKEY_CURRENT_USER, profile.KeyPath().c_str());
        std::wstring from = folder;
        from.push_back(L'\0');  // a list of names, ended by an empty one
        SHFILEOPSTRUCTW operation{};
        operation.wFunc = FO_DELETE;
        operation.pFrom = from.c_str();
        // Deletes the whole folder with no confirmation, error box or progress shown.
        operation.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
        SHFileOperationW(&operation);
    }

    void Write(const std::wstring& name, const std::string& bytes) {
        ui_test::WriteBytes(folder + name, bytes);
    }
    std::string PathOf(const std::wstring& name) const { return Utf8(folder + name); }

    // Opens the window on the list `name` as RunVerifyDialog does, and waits
    // until it has checked everything (a guard against a hang, not a timing).
    // With `key`, the list is read as RunVerifyDialog reads it once a key is
    // given.
    void Open(const std::wstring& name, bool waitForTheEnd = true,
              std::optional<std::string> key = std::nullopt) {
        const std::string path = PathOf(name);
        std::string content;
        std::string reason;
        ASSERT_TRUE(engine::ReadWholeFile(path, &content, &reason)) << reason;
        engine::ListRules rules;
        rules.taggedHmacKey = key.has_value();
        // Replacing dialog destroys any window opened earlier in the same test.
        dialog = std::make_unique<ui::VerifyDialog>(
            profile, path, engine::ReadChecksumList(content, path, rules), std::move(key),
            gated != nullptr ? static_cast<engine::ListedFileAccess&>(*gated)
                             : engine::SystemFileAccess());
        ASSERT_TRUE(dialog->Create());
        if (waitForTheEnd) {
            ASSERT_TRUE(ui_test::PumpMessagesUntil([this] { return !dialog->Checking(); }, 60000));
        }
    }

    HWND List() const { return dialog->Item(IDC_VERIFY_LIST); }
    int RowCount() const { return int(SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0)); }
    std::string CellText(int row, int column) const {
        // Cell text longer than 511 characters would come back cut short.
        wchar_t text[512] = {};
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = 512;
        SendMessageW(List(), LVM_GETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(&item));
        return Utf8(text);
    }
    std::vector<Row> Rows() const {
        std::vector<Row> rows;
        for (int i = 0; i < RowCount(); ++i) {
            rows.push_back(Row{CellText(i, 0), CellText(i, 1), CellText(i, 2)});
        }
        return rows;
    }
    std::string Summary() const { return ui::WindowText(dialog->Item(IDC_VERIFY_SUMMARY)); }
    // Waits for the summary to say `expected` (a guard against a hang).
    void AwaitSummary(const std::string& expected) {
        // The wait's own result is ignored; the assertion after it reports the summary actually
        // shown if the wait ran out.
        ui_test::PumpMessagesUntil([&] { return Summary() == expected; }, 60000);
        ASSERT_EQ(Summary(), expected);
    }
    // Writes report.txt in the test folder and reads it back, so the text is what the dialog put
    // on disk.
    std::string Report() {
        std::string reason;
        EXPECT_TRUE(dialog->WriteReport(PathOf(L"report.txt"), &reason)) << reason;
        std::string content;
        EXPECT_TRUE(engine::ReadWholeFile(PathOf(L"report.txt"), &content, &reason)) << reason;
        return content;
    }
    // Sent as the button itself would send it, with the button's window as the source.
    void Command(int id) {
        SendMessageW(dialog->Window(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(dialog->Item(id)));
    }
    LRESULT Notify(NMHDR& header) {
        header.hwndFrom = List();
        header.idFrom = IDC_VERIFY_LIST;
        // Notification answers come back in DWLP_MSGRESULT; zeroing it first means an unhandled
        // notification reads as 0, not an earlier answer.
        SetWindowLongPtrW(dialog->Window(), DWLP_MSGRESULT, 0);
        SendMessageW(dialog->Window(), WM_NOTIFY, IDC_VERIFY_LIST,
                     reinterpret_cast<LPARAM>(&header));
        return GetWindowLongPtrW(dialog->Window(), DWLP_MSGRESULT);
    }
    void ClickHeader(int column) {
        NMLISTVIEW click{};
        click.hdr.code = LVN_COLUMNCLICK;
        // A header click names a column, not a row, hence iItem -1.
        click.iItem = -1;
        click.iSubItem = column;
        Notify(click.hdr);
    }
    void Select(int row) {
        LVITEMW item{};
        // Only the selected bit is in the mask, so earlier selections stay: Select(1) then
        // Select(3) leaves two rows selected.
        item.stateMask = LVIS_SELECTED;
        item.state = LVIS_SELECTED;
        SendMessageW(List(), LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&item));
    }
    std::string ClipboardText() {
        std::string text;
        // A clipboard held elsewhere gives "(busy)", which fails the comparison instead of
        // blocking.
        if (!OpenClipboard(nullptr)) return "(busy)";
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            text = Utf8(static_cast<const wchar_t*>(GlobalLock(data)));
            GlobalUnlock(data);
        }
        CloseClipboard();
        return text;
    }

    // A sha256sum list beside its files: one changed, one missing, a bad line.
    void WriteSha256Sums() {
        Write(L"a.txt", "abc");
        Write(L"sub\\b.txt", "hello\n");
        Write(L"c.txt", "changed, since");
        // The fourth line is the bad one, and c.txt holds "changed, since", not the "changed" its
        // line was made for, so it fails.
        Write(L"SHA256SUMS", std::string(kAbcLine) + kHelloLine + kChangedLine +
                                 "not a checksum line\n" + kGoneLine);
    }

    // Opens listed files through a gate from now on. Never freed: a worker
    // given up on may still wait in it when the test ends.
    void UseGate(std::function<std::string(const std::string&)> redirect) {
        gated = new GatedFiles(std::move(redirect));
    }

    // A fixture member, so every test can check which message boxes were shown.
    ui_test::RecordedMessages messages;
    ui::Profile profile;
    std::wstring folder;
    GatedFiles* gated = nullptr;
    std::unique_ptr<ui::VerifyDialog> dialog;
};

TEST_F(VerifyWindowTest, ASha256sumListShowsEveryResultAndTheSummary) {
    WriteSha256Sums();
    Open(L"SHA256SUMS");
    EXPECT_NE(ui::WindowText(dialog->Window()).find("SHA256SUMS"), std::string::npos);
    // The bad line comes first although it was the list's fourth line: bad lines go before the
    // entries, which keep the list's order.
    const std::vector<Row> expected = {
        {"", "", "line 4: improperly formatted"}, {"a.txt", "SHA-256", "OK"},
        {"sub/b.txt", "SHA-256", "OK"},           {"c.txt", "SHA-256", "FAILED"},
        {"gone.txt", "SHA-256", "missing"},
    };
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(Summary(), "2 OK, 1 FAILED, 1 missing, 1 bad line");
    EXPECT_FALSE(IsWindowEnabled(dialog->Item(IDC_VERIFY_STOP)));
    EXPECT_EQ(SendMessageW(dialog->Item(IDC_VERIFY_PROGRESS), PBM_GETPOS, 0, 0), 1000);
    // No message box appears for a bad line, a failed file or a missing one.
    EXPECT_TRUE(messages.shown.empty());

    // The FAILED row is drawn red, the missing one grey, an OK one plain.
    const struct {
        int row;
        LRESULT answer;
        COLORREF text;
    } colours[] = {
        {3, CDRF_NEWFONT, ui::VerifyDialog::kFailedColour},
        {4, CDRF_NEWFONT, ui::VerifyDialog::kMissingColour},
        {1, CDRF_DODEFAULT, RGB(1, 2, 3)},
    };
    // Rows 3 and 4 are c.txt and gone.txt; they answer CDRF_NEWFONT with their own colour. The OK
    // row answers CDRF_DODEFAULT and leaves the preset RGB(1, 2, 3) as it was, which shows its
    // colour was not touched.
    for (const auto& c : colours) {
        NMLVCUSTOMDRAW draw{};
        draw.nmcd.hdr.code = NM_CUSTOMDRAW;
        draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
        draw.nmcd.dwItemSpec = DWORD_PTR(c.row);
        draw.clrText = RGB(1, 2, 3);
        EXPECT_EQ(Notify(draw.nmcd.hdr), c.answer) << c.row;
        EXPECT_EQ(draw.clrText, c.text) << c.row;
    }
}

// HMAC lines beside a plain one: with the key each is checked; without one
// they say so in the window's words, and a line naming an algorithm we do
// not have says which.
TEST_F(VerifyWindowTest, HmacLinesAreCheckedWithTheKeyGiven) {
    const std::string hmacOfAbc =
        "9c196e32dc0175f86f4b1cb89289d6619de6bee699e4c378e68309ed97a1a6ab";  // key "key"
    Write(L"a.txt", "abc");
    Write(L"SUMS.hmac", "HMAC-SHA256 (a.txt) = " + hmacOfAbc + "\n" +
                            "HMAC-SHA256 (a.txt) = " + std::string(64, '0') + "\n" + kAbcLine +
                            "SM3 (a.txt) = " + std::string(64, '1') + "\n");
    // With a key the HMAC lines are checked and named "HMAC-SHA-256"; the bad line still comes
    // first.
    Open(L"SUMS.hmac", true, std::string("key"));
    EXPECT_EQ(Rows(), (std::vector<Row>{{"", "", "line 4: unsupported algorithm SM3"},
                                        {"a.txt", "HMAC-SHA-256", "OK"},
                                        {"a.txt", "HMAC-SHA-256", "FAILED"},
                                        {"a.txt", "SHA-256", "OK"}}));
    EXPECT_EQ(Summary(), "2 OK, 1 FAILED, 1 bad line");

    // Without a key each HMAC line becomes a bad line of its own, while the plain line is still
    // checked.
    Open(L"SUMS.hmac");
    EXPECT_EQ(Rows(), (std::vector<Row>{{"", "", "line 1: an HMAC line, and no key was given"},
                                        {"", "", "line 2: an HMAC line, and no key was given"},
                                        {"", "", "line 4: unsupported algorithm SM3"},
                                        {"a.txt", "SHA-256", "OK"}}));
}

TEST_F(VerifyWindowTest, AnSfvListWithCrlfIsCheckedAsCrc32) {
    Write(L"a.txt", "abc");
    Write(L"b.txt", "abd");
    // The ';' line is a comment and makes no row, not even a bad line; CRLF endings are taken.
    // Both files carry the same checksum, so b.txt, holding "abd", fails.
    Write(L"set.sfv", "; made by a tool\r\na.txt 352441C2\r\nb.txt 352441C2\r\n");
    Open(L"set.sfv");
    const std::vector<Row> expected = {
        {"a.txt", "CRC-32", "OK"},
        {"b.txt", "CRC-32", "FAILED"},
    };
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(Summary(), "1 OK, 1 FAILED");
}

TEST_F(VerifyWindowTest, NamesInAnyScriptAreFoundAndShown) {
    const std::wstring cyrillic = L"\u0416\u0451\u043b\u0443\u0434\u044c.txt";
    const std::wstring cjk = L"\u6f22\u5b57";
    CreateDirectoryW((folder + cjk).c_str(), nullptr);
    Write(cyrillic, "abc");
    Write(cjk + L"\\" + cyrillic, "abc");
    const std::string hex = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    // The second line marks binary mode with " *" and reaches into the subfolder with "/"; the row
    // shows the name as the list wrote it.
    Write(cjk + L".sha256", hex + "  " + Utf8(cyrillic) + "\n" + hex + " *" + Utf8(cjk) + "/" +
                                Utf8(cyrillic) + "\n");
    Open(cjk + L".sha256");
    const std::vector<Row> expected = {
        {Utf8(cyrillic), "SHA-256", "OK"},
        {Utf8(cjk) + "/" + Utf8(cyrillic), "SHA-256", "OK"},
    };
    EXPECT_EQ(Rows(), expected);
    // The title shows the list's name in its own script too.
    EXPECT_NE(ui::WindowText(dialog->Window()).find(Utf8(cjk) + ".sha256"), std::string::npos);
}

// A large file checked with three algorithms in one read, so that the stop
// comes well before its end.
class VerifyLargeFileTest : public VerifyWindowTest {
protected:
    void WriteLargeList() {
        HANDLE file = CreateFileW((folder + L"large.bin").c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        LARGE_INTEGER size;
        // 512 << 20 is 536,870,912 bytes, made by moving the end of an empty file, with no data
        // written.
        size.QuadPart = LONGLONG(512) << 20;
        SetFilePointerEx(file, size, nullptr, FILE_BEGIN);
        SetEndOfFile(file);
        CloseHandle(file);
        Write(L"a.txt", "abc");
        Write(L"large.sums", "SHA256 (large.bin) = " + std::string(64, '0') + "\n" +
                                 "SHA512 (large.bin) = " + std::string(128, '0') + "\n" +
                                 "WHIRLPOOL (large.bin) = " + std::string(128, '0') + "\n" +
                                 kAbcLine);
    }
    // Waits until the large file is being read.
    void AwaitProgress() {
        // Progress above zero means the large file is being read; the end of the run also ends the
        // wait, and the assertion below catches that case.
        ASSERT_TRUE(ui_test::PumpMessagesUntil(
            [this] {
                return SendMessageW(dialog->Item(IDC_VERIFY_PROGRESS), PBM_GETPOS, 0, 0) > 0 ||
                       !dialog->Checking();
            },
            60000));
        ASSERT_TRUE(dialog->Checking()) << "the large file was checked before the stop";
    }
};

TEST_F(VerifyLargeFileTest, StopLeavesTheRestUncheckedAndSaysSo) {
    WriteLargeList();
    Open(L"large.sums", false);
    AwaitProgress();
    Command(IDC_VERIFY_STOP);
    ASSERT_TRUE(ui_test::PumpMessagesUntil([this] { return !dialog->Checking(); }, 60000));
    // All three entries of large.bin stay not checked though their read had begun, and so does
    // a.txt, which was never reached.
    const std::vector<Row> expected = {
        {"large.bin", "SHA-256", "not checked"},
        {"large.bin", "SHA-512", "not checked"},
        {"large.bin", "Whirlpool", "not checked"},
        {"a.txt", "SHA-256", "not checked"},
    };
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(Summary(), "Stopped: 0 OK, 4 not checked");
    EXPECT_NE(dialog->Window(), nullptr);  // the window stays open
    // The bar stays short of full.
    EXPECT_LT(SendMessageW(dialog->Item(IDC_VERIFY_PROGRESS), PBM_GETPOS, 0, 0), 1000);
}

// Before anything is checked every entry is a row, and a report saved while
// the large file is read names each of them with its state.
TEST_F(VerifyLargeFileTest, EveryEntryIsListedFromTheStartAndInAReportSavedMidRun) {
    WriteLargeList();
    Open(L"large.sums", false);
    // All four rows exist right after Create, before any result; a.txt, the list's last line, is
    // row 3.
    EXPECT_EQ(RowCount(), 4);
    EXPECT_EQ(CellText(3, 0), "a.txt");
    EXPECT_EQ(CellText(3, 2), "not checked");
    EXPECT_EQ(Summary(), "0 OK, 4 not checked");
    AwaitProgress();
    // A report taken mid-run carries the summary of that moment.
    EXPECT_EQ(Report(), PathOf(L"large.sums") +
                            "\t0 OK, 4 not checked\r\n"
                            "large.bin\tSHA-256\tnot checked\r\n"
                            "large.bin\tSHA-512\tnot checked\r\n"
                            "large.bin\tWhirlpool\tnot checked\r\n"
                            "a.txt\tSHA-256\tnot checked\r\n");
}

// 3,000 entries sorted by their result while results come in batches: the
// selected entry and the focus stay on it wherever its row moves, and Copy
// copies it, through batches and through sorting by another column.
TEST_F(VerifyWindowTest, TheSelectionFollowsItsEntryThroughBatchesAndSorts) {
    const std::string abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    std::string list;
    for (int i = 0; i < 3000; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "f%04d.txt", i);
        // OK, FAILED and missing in turn.
        list += (i % 3 == 1 ? std::string(64, '0') : abc) + "  " + name + "\n";
    }
    Write(L"a.txt", "abc");
    Write(L"files.sha256", list);
    const std::string abcPath = PathOf(L"a.txt");
    // Names whose number leaves 2 on division by 3 open their own path, which does not exist, so
    // they are missing; the rest open a.txt, OK where the digest is abc's and FAILED where it is
    // zeros.
    UseGate([abcPath](const std::string& path) {
        // FileNameOf gives, say, "f2407.txt"; skipping the "f", atoi reads 2407, and 2407 = 3 *
        // 802 + 1, so that entry has the zero digest and ends FAILED.
        const int number = std::atoi(std::string(engine::FileNameOf(path)).c_str() + 1);
        return number % 3 == 2 ? path : abcPath;
    });
    Open(L"files.sha256", false);
    ASSERT_EQ(RowCount(), 3000);
    // Sorted by result before any result arrives, so every batch moves rows.
    ClickHeader(ui::kResultColumn);
    gated->Allow(1000);
    // Of entries 0 to 999, 334 have a number divisible by 3, 333 leave 1 and 333 leave 2.
    AwaitSummary("334 OK, 333 FAILED, 333 missing, 2000 not checked");

    int chosen = -1;
    for (int i = 0; i < RowCount() && chosen < 0; ++i) {
        if (CellText(i, 0) == "f2407.txt") chosen = i;
    }
    ASSERT_GE(chosen, 0);
    LVITEMW item{};
    item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(List(), LVM_SETITEMSTATE, WPARAM(chosen), reinterpret_cast<LPARAM>(&item));
    // The selection mark is set too, as the check below expects it to follow the row.
    SendMessageW(List(), LVM_SETSELECTIONMARK, 0, chosen);

    const auto expectChosen = [this](const char* result) {
        Command(IDC_VERIFY_COPY);
        EXPECT_EQ(ClipboardText(), std::string("f2407.txt\tSHA-256\t") + result + "\r\n");
        EXPECT_EQ(SendMessageW(List(), LVM_GETSELECTEDCOUNT, 0, 0), 1);
        const int focused = int(SendMessageW(List(), LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED));
        EXPECT_EQ(CellText(focused, 0), "f2407.txt");
        EXPECT_EQ(SendMessageW(List(), LVM_GETSELECTIONMARK, 0, 0), focused);
    };
    gated->Allow(1000);  // moves the rows of entries not checked yet
    AwaitSummary("667 OK, 667 FAILED, 666 missing, 1000 not checked");
    expectChosen("not checked");
    gated->Allow(1000);  // its own result moves it
    ASSERT_TRUE(ui_test::PumpMessagesUntil([this] { return !dialog->Checking(); }, 60000));
    EXPECT_EQ(Summary(), "1000 OK, 1000 FAILED, 1000 missing");
    expectChosen("FAILED");
    // One click on the file column and then a second one on it; the entry stays selected and
    // focused either way.
    ClickHeader(ui::kFileColumn);
    expectChosen("FAILED");
    ClickHeader(ui::kFileColumn);
    expectChosen("FAILED");
}

// An open that never returns, as on a hung share, in a list of 100,000
// entries: Stop gives it up, and every entry is still a row and in the
// report, the one held up saying so.
TEST_F(VerifyWindowTest, StopGivesUpAReadThatNeverEndsAndKeepsEveryEntry) {
    std::string list;
    for (int i = 0; i < 100000; ++i) {
        char line[96];
        // 32 zeros, two spaces, an 11-character name and a newline make 46 characters, well inside
        // the buffer.
        std::snprintf(line, sizeof line, "%s  g%06d.txt\n", std::string(32, '0').c_str(), i);
        list += line;
    }
    Write(L"many.md5", list);
    // Each path opens as listed and no g file exists, so every entry let through is missing.
    UseGate([](const std::string& path) { return path; });
    // Allowed before Open, so the first 499 opens pass and the 500th, g000499.txt, waits for good.
    gated->Allow(499);
    Open(L"many.md5", false);
    // Waits until that open sits at the gate.
    ASSERT_TRUE(ui_test::PumpMessagesUntil([this] { return gated->Waiting(); }, 60000));
    AwaitSummary("0 OK, 499 missing, 99501 not checked");

    Command(IDC_VERIFY_STOP);
    // Only ten seconds: the stop must not wait on the held read.
    ASSERT_TRUE(ui_test::PumpMessagesUntil([this] { return !dialog->Checking(); }, 10000));
    EXPECT_EQ(Summary(), "Stopped: 0 OK, 499 missing, 99501 not checked");
    ASSERT_EQ(RowCount(), 100000);
    EXPECT_EQ(CellText(498, 2), "missing");
    // Row 499 is the held entry and says why; the rows after it carry the plain text.
    EXPECT_EQ(CellText(499, 2), "not checked: its read did not end");
    EXPECT_EQ(CellText(500, 2), "not checked");
    EXPECT_NE(ui::WindowText(dialog->Item(IDC_VERIFY_CURRENT)).find("g000499.txt"),
              std::string::npos);
    // Stop is disabled once the run has ended.
    EXPECT_FALSE(IsWindowEnabled(dialog->Item(IDC_VERIFY_STOP)));

    const std::string report = Report();
    std::size_t lines = 0;
    for (std::size_t at = report.find("\r\n"); at != std::string::npos;
         at = report.find("\r\n", at + 2)) {
        ++lines;
    }
    // One summary line plus 100,000 rows, each ended with CRLF.
    EXPECT_EQ(lines, 100001u);
    EXPECT_EQ(report.rfind(PathOf(L"many.md5") + "\tStopped: 0 OK, 499 missing, 99501 not checked\r\n"
                           "g000000.txt\tMD5\tmissing\r\n",
                           0),
              0u);
    EXPECT_NE(report.find("g000499.txt\tMD5\tnot checked: its read did not end\r\n"),
              std::string::npos);
    const std::string last = "g099999.txt\tMD5\tnot checked\r\n";
    // The report ends with the last entry.
    EXPECT_EQ(report.substr(report.size() - last.size()), last);
}

TEST_F(VerifyLargeFileTest, ClosingWhileCheckingStopsAndWaits) {
    WriteLargeList();
    Open(L"large.sums", false);
    AwaitProgress();
    Command(IDCANCEL);
    // Right after the cancel is handled the window is gone and nothing is being checked, so
    // closing stops the run and waits for it before returning.
    EXPECT_EQ(dialog->Window(), nullptr);
    EXPECT_FALSE(dialog->Checking());
}

TEST_F(VerifyWindowTest, ColumnHeadersSortAndSortAgainReverses) {
    WriteSha256Sums();
    Open(L"SHA256SUMS");
    auto column = [this](int index) {
        std::vector<std::string> texts;
        for (int i = 0; i < RowCount(); ++i) texts.push_back(CellText(i, index));
        return texts;
    };
    // Ascending by file, the bad line with no name comes first; the second click reverses. By
    // result, case is ignored: FAILED, line, missing, OK.
    ClickHeader(0);
    EXPECT_EQ(column(0), (std::vector<std::string>{"", "a.txt", "c.txt", "gone.txt", "sub/b.txt"}));
    ClickHeader(0);
    EXPECT_EQ(column(0), (std::vector<std::string>{"sub/b.txt", "gone.txt", "c.txt", "a.txt", ""}));
    ClickHeader(2);
    EXPECT_EQ(column(2), (std::vector<std::string>{"FAILED", "line 4: improperly formatted",
                                                   "missing", "OK", "OK"}));
}

// A typed search reaches the owner-data list as LVN_ODFINDITEMW, and the row found, or -1, comes
// back through DWLP_MSGRESULT. It matches the start of the file name, ignoring case, so "SUB/"
// finds row 2. From row 2 on lie sub/b.txt, c.txt and gone.txt, so only wrapping reaches a.txt at
// row 1.
TEST_F(VerifyWindowTest, TypingInTheListFindsTheNextRowByItsFileName) {
    WriteSha256Sums();
    Open(L"SHA256SUMS");
    const struct {
        const wchar_t* typed;
        int start;
        UINT flags;
        int found;
    } cases[] = {
        {L"c", 0, LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP, 3},
        {L"SUB/", 0, LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP, 2},
        {L"a", 2, LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP, 1},  // wraps round
        {L"a", 2, LVFI_STRING | LVFI_PARTIAL, -1},             // does not
        {L"x", 0, LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP, -1},
    };
    for (const auto& c : cases) {
        NMLVFINDITEMW find{};
        find.hdr.code = LVN_ODFINDITEMW;
        find.iStart = c.start;
        find.lvfi.flags = c.flags;
        find.lvfi.psz = c.typed;
        EXPECT_EQ(Notify(find.hdr), c.found) << Utf8(c.typed) << " from " << c.start;
    }
}

TEST_F(VerifyWindowTest, CopyPutsTheSelectedRowsOnTheClipboardAsTabSeparatedLines) {
    WriteSha256Sums();
    Open(L"SHA256SUMS");
    // Rows 1 and 3 are a.txt and c.txt; copied lines follow the shown order, each written as in
    // the report.
    Select(1);
    Select(3);
    Command(IDC_VERIFY_COPY);
    EXPECT_EQ(ClipboardText(), "a.txt\tSHA-256\tOK\r\nc.txt\tSHA-256\tFAILED\r\n");
    Command(IDC_VERIFY_SELECT_ALL);
    Command(IDC_VERIFY_COPY);
    EXPECT_EQ(ClipboardText(),
              "\t\tline 4: improperly formatted\r\n"
              "a.txt\tSHA-256\tOK\r\nsub/b.txt\tSHA-256\tOK\r\nc.txt\tSHA-256\tFAILED\r\n"
              "gone.txt\tSHA-256\tmissing\r\n");
}

TEST_F(VerifyWindowTest, TheReportHoldsThePathTheSummaryAndEveryRow) {
    WriteSha256Sums();
    Open(L"SHA256SUMS");
    std::string reason;
    ASSERT_TRUE(dialog->WriteReport(PathOf(L"report.txt"), &reason)) << reason;
    std::string content;
    ASSERT_TRUE(engine::ReadWholeFile(PathOf(L"report.txt"), &content, &reason)) << reason;
    EXPECT_EQ(content, PathOf(L"SHA256SUMS") +
                           "\t2 OK, 1 FAILED, 1 missing, 1 bad line\r\n"
                           "\t\tline 4: improperly formatted\r\n"
                           "a.txt\tSHA-256\tOK\r\nsub/b.txt\tSHA-256\tOK\r\n"
                           "c.txt\tSHA-256\tFAILED\r\ngone.txt\tSHA-256\tmissing\r\n");
    // A folder that does not exist makes the write fail and fills in a reason.
    EXPECT_FALSE(dialog->WriteReport(PathOf(L"no such folder\\report.txt"), &reason));
    EXPECT_FALSE(reason.empty());
}

TEST_F(VerifyWindowTest, SizeAndColumnWidthsAreKept) {
    WriteSha256Sums();
    Open(L"SHA256SUMS");
    RECT rect;
    GetWindowRect(dialog->Window(), &rect);
    // Grows the window by 100 by 60 and sets the first column to 123 pixels; the rect is read
    // again for the size the window really took.
    SetWindowPos(dialog->Window(), nullptr, 40, 30, rect.right - rect.left + 100,
                 rect.bottom - rect.top + 60, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(List(), LVM_SETCOLUMNWIDTH, 0, 123);
    GetWindowRect(dialog->Window(), &rect);
    // Destroying the dialog stores its settings under the profile key.
    dialog.reset();

    const std::string section = profile.KeyPath() + "\\Settings";
    char value[128] = {};
    DWORD size = sizeof value;
    ASSERT_EQ(RegGetValueA(HKEY_CURRENT_USER, section.c_str(), "VerifyColumns", RRF_RT_REG_SZ,
                           nullptr, value, &size),
              ERROR_SUCCESS);
    // The widths are stored comma-separated, the first column's first.
    EXPECT_EQ(std::string(value).substr(0, 4), "123,");
    size = sizeof value;
    ASSERT_EQ(RegGetValueA(HKEY_CURRENT_USER, section.c_str(), "VerifyWndRect", RRF_RT_REG_SZ,
                           nullptr, value, &size),
              ERROR_SUCCESS);

    Open(L"SHA256SUMS");
    RECT again;
    GetWindowRect(dialog->Window(), &again);
    // A new window on the same list comes back at the stored size and column width; its position
    // is not checked.
    EXPECT_EQ(again.right - again.left, rect.right - rect.left);
    EXPECT_EQ(again.bottom - again.top, rect.bottom - rect.top);
    EXPECT_EQ(SendMessageW(List(), LVM_GETCOLUMNWIDTH, 0, 0), 123);
}

TEST_F(VerifyWindowTest, AListWithoutChecksumLinesSaysSo) {
    Write(L"notes.sha256", "just some text\n");
    Open(L"notes.sha256");
    // With no entry read, the summary says so and names the list by its file name alone.
    EXPECT_EQ(Summary(), "No checksum lines found in notes.sha256");
    EXPECT_EQ(Rows(), (std::vector<Row>{{"", "", "line 1: improperly formatted"}}));
}

TEST_F(VerifyWindowTest, AChecksumFileThatCannotBeReadIsNamedInAMessageAndOpensNoWindow) {
    const std::string missing = PathOf(L"nothing.sha256");
    // RunVerifyDialog returns 0 and opens no window; the single message shown names the path and
    // the system's reason.
    EXPECT_EQ(ui::RunVerifyDialog(nullptr, profile, missing), 0);
    ASSERT_EQ(messages.Ids(), std::vector<unsigned>{IDS_VERIFY_LIST_UNREADABLE});
    EXPECT_NE(messages.shown[0].text.find(missing), std::string::npos) << messages.shown[0].text;
    EXPECT_NE(messages.shown[0].text.find("No such file or directory"), std::string::npos);
}

}  // namespace
