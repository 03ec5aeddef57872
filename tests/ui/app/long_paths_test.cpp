// Paths of over 300 characters in every route of the windows: a file given
// as on the command line, typed and dropped in the main window, its checksum
// file saved beside it, that list verified, and a folder's checksum file
// made, all in a folder tree deeper than 300 characters.
#include <gtest/gtest.h>

#include "ui/framework/win32.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/calculation/selectable.h"
#include "engine/checksum_files/checksum_list.h"
#include "ui/folder_checksums/folder_checksums_dialog.h"
#include "ui/framework/dialog.h"
#include "ui/framework/profile.h"
#include "ui/main_window/main_dialog.h"
#include "ui/resources/resource.h"
#include "ui/rules/command_line.h"
#include "ui/verify/verify_dialog.h"
#include "ui_test_support.h"

namespace {

using ui_test::Utf8;

// The slot of the MD5 algorithm in the selection and in dialog.resultText.
const int Md5 = engine::SelectionIndexOf(digest::Md5Algorithm);
// The result expected for abc.txt, which SetUp fills with the three bytes "abc".
const char kMd5Abc[] = "900150983cd24fb0d6963f7d28e17f72";

// The "\\?\" prefix lets the wide file functions take paths beyond MAX_PATH. It needs a full path,
// and every caller passes one built on the temp folder.
std::wstring Long(const std::wstring& path) { return L"\\\\?\\" + path; }

// Removes a tree whose paths may be longer than MAX_PATH.
void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Long(folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // Skipping these entries keeps the recursion from walking back into the folder itself
            // or its parent.
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // Contents go first, so each folder is empty by the time RemoveDirectoryW runs on
                // it.
                RemoveTree(path);
            } else {
                DeleteFileW(Long(path).c_str());
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    // This also runs when the search fails, for example when the folder does not exist; the call
    // then fails, and the result is ignored.
    RemoveDirectoryW(Long(folder).c_str());
}

std::string ReadBack(const std::string& path) {
    std::string content, reason;
    // An EXPECT, not an ASSERT, so a failed read returns empty content and the find checks after
    // it fail too.
    EXPECT_TRUE(engine::ReadWholeFile(path, &content, &reason)) << path << ": " << reason;
    return content;
}

class LongPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        profile.SetLocation("QuandrelTests", "LongPaths");
        // The process id keeps parallel runs in separate trees. A tree left by an earlier run with
        // the same id is removed before the new one is made.
        top = ui_test::WideTempFolder() + L"quandrel-long-" + std::to_wstring(GetCurrentProcessId());
        RemoveTree(top);
        ASSERT_TRUE(CreateDirectoryW(Long(top).c_str(), nullptr)) << GetLastError();
        deep = top;
        // Seven folders of 48 characters each.
        for (int level = 0; level < 7; ++level) {
            // With its backslash, each level adds 49 characters ("levelN-" plus 41 x's). Seven
            // levels add 343, so the file path passes 300 whatever the temp folder's length.
            deep += L"\\level" + std::to_wstring(level) + L"-" + std::wstring(41, L'x');
            ASSERT_TRUE(CreateDirectoryW(Long(deep).c_str(), nullptr)) << GetLastError();
        }
        file = deep + L"\\abc.txt";
        HANDLE handle = CreateFileW(Long(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(handle, "abc", 3, &written, nullptr);
        CloseHandle(handle);
        ASSERT_GT(file.size(), 300u);
    }
    void TearDown() override { RemoveTree(top); }

    ui_test::RecordedMessages messages;
    ui::Profile profile;
    std::wstring top, deep, file;
};

TEST_F(LongPathsTest, EveryRouteOfTheWindowsTakesAPathOfOver300Characters) {
    const std::string path = Utf8(file);
    // The command line, as the program starts the main window with it.
    const ui::StartRequest request = ui::ParseCommandLine({path});
    ASSERT_EQ(request.path, path);
    {
        ui::MainDialog dialog(profile);
        dialog.dataText = request.path;
        ASSERT_TRUE(dialog.Create());
        // Messages are pumped while the window calculates, with up to 60 seconds allowed.
        ASSERT_TRUE(ui_test::PumpMessagesUntil([&] { return !dialog.Calculating(); }, 60000));
        EXPECT_EQ(dialog.resultText[Md5], kMd5Abc);
        // The streamed text is evaluated only when the expectation fails, and then shown has at
        // least one entry.
        EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;

        // Typed, then dropped.
        ui::SetWindowString(dialog.Item(IDC_DATA), path);
        // IDOK starts a calculation on the path just typed.
        SendMessageW(dialog.Window(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        ASSERT_TRUE(ui_test::PumpMessagesUntil([&] { return !dialog.Calculating(); }, 60000));
        EXPECT_EQ(dialog.resultText[Md5], kMd5Abc);
        const std::wstring wide = file;
        // A DROPFILES header followed by the path and two terminating nulls. GHND zero-fills the
        // block, so the nulls are already in place.
        HGLOBAL drop = GlobalAlloc(GHND, sizeof(DROPFILES) + (wide.size() + 2) * sizeof(wchar_t));
        auto* header = static_cast<DROPFILES*>(GlobalLock(drop));
        header->pFiles = sizeof(DROPFILES);
        header->fWide = TRUE;
        wide.copy(reinterpret_cast<wchar_t*>(header + 1), wide.size());
        GlobalUnlock(drop);
        // A marker, so the check below proves the drop computed the result again instead of
        // keeping the last one.
        dialog.resultText[Md5] = "marker";
        SendMessageW(dialog.Window(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
        ASSERT_TRUE(ui_test::PumpMessagesUntil([&] { return !dialog.Calculating(); }, 60000));
        EXPECT_EQ(ui::WindowText(dialog.Item(IDC_DATA)), path);
        EXPECT_EQ(dialog.resultText[Md5], kMd5Abc);

        // Its checksum file, saved beside it (the default ticks: tagged lines).
        ASSERT_TRUE(dialog.SaveChecksumFileTo(path + ".hash"));
        EXPECT_NE(ReadBack(path + ".hash").find("MD5 (abc.txt) = " + std::string(kMd5Abc)),
                  std::string::npos);
        EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
        dialog.Destroy();
    }

    // That list verified, as /verify opens it.
    {
        const std::string list = path + ".hash";
        // The saved list is parsed as /verify would parse it and handed to the dialog.
        ui::VerifyDialog verify(profile, list, engine::ReadChecksumList(ReadBack(list), list));
        ASSERT_TRUE(verify.Create());
        ASSERT_TRUE(ui_test::PumpMessagesUntil([&] { return !verify.Checking(); }, 60000));
        EXPECT_EQ(ui::WindowText(verify.Item(IDC_VERIFY_SUMMARY)), "4 OK");
    }

    // A checksum file for the deep folder, as /folder opens the dialog.
    {
        ui::FolderChecksumsDialog folder(profile, nullptr);
        folder.folderPath = Utf8(deep);
        ASSERT_TRUE(folder.Create());
        EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
        const std::string listPath = ui::WindowText(folder.Item(IDC_FOLDER_LIST_PATH));
        // rfind at position 0 tests that the proposed list path starts with the deep folder and a
        // backslash, so the list lies inside that folder.
        EXPECT_EQ(listPath.rfind(Utf8(deep) + "\\", 0), 0u) << listPath;
        // Any question asked while the list is made is answered yes.
        messages.answer = IDYES;
        SendMessageW(folder.Window(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        ASSERT_TRUE(ui_test::PumpMessagesUntil([&] { return !folder.Running(); }, 60000));
        // The entry names abc.txt relative to the folder, after two spaces and before a newline.
        EXPECT_NE(ReadBack(listPath).find("  abc.txt\n"), std::string::npos);
        EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    }
}

}  // namespace
