// Saving a file the user chose: replaced when the user agreed, asked about
// when it appeared since it was chosen, and a failure given with its reason.
#include <gtest/gtest.h>

#include "ui/framework/win32.h"

#include <string>
#include <vector>

#include "engine/checksum_files/checksum_list.h"
#include "ui/framework/save_file.h"
#include "ui/resources/resource.h"
#include "ui_test_support.h"

namespace {

TEST(SaveAskingAtWrite, AsksOnlyAboutAFileThatAppearedAndKeepsItOnNo) {
    // The process id makes the folder unique per run, and the trailing backslash lets names be
    // appended.
    const std::string folder =
        ui_test::TempFolder() + "quandrel-save-" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string path = folder + "list.sha256";
    // Each case gives whether a file sits at the path, whether the save dialog already had the
    // user's consent, the answer to any question, the outcome, the string ids asked, and the
    // content left.
    const struct {
        const char* what;
        bool there;          // a file is at the path when it is written
        bool replaceAgreed;  // the save dialog asked about it
        int answer;
        ui::SaveOutcome outcome;
        std::vector<unsigned> asked;
        const char* content;  // afterwards
    } cases[] = {
        {"a new file", false, false, IDNO, ui::SaveOutcome::Written, {}, "new"},
        {"a file the user agreed to replace", true, true, IDNO, ui::SaveOutcome::Written, {}, "new"},
        {"a file that appeared, kept", true, false, IDNO, ui::SaveOutcome::Declined,
         {IDS_REPLACE_FILE}, "old"},
        {"a file that appeared, replaced", true, false, IDYES, ui::SaveOutcome::Written,
         {IDS_REPLACE_FILE}, "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from no file; "old" is written only when the case wants one there.
        DeleteFileA(path.c_str());
        if (c.there) ui_test::WriteBytes(path, "old");
        ui_test::RecordedMessages messages;
        // The answer the recorded Yes/No box returns.
        messages.answer = c.answer;
        std::string reason;
        EXPECT_EQ(ui::SaveAskingAtWrite(nullptr, path, "new", c.replaceAgreed, &reason), c.outcome);
        EXPECT_EQ(messages.Ids(), c.asked);
        if (!messages.shown.empty()) {
            // A question must name the path and offer Yes and No.
            EXPECT_NE(messages.shown[0].text.find(path), std::string::npos);
            EXPECT_EQ(messages.shown[0].style & MB_YESNO, UINT(MB_YESNO));
        }
        std::string content;
        ASSERT_TRUE(engine::ReadWholeFile(path, &content, &reason)) << reason;
        EXPECT_EQ(content, c.content);
        // In every case a file is left at the path, the old one when declined.
        EXPECT_TRUE(ui::FileIsThere(path));
    }

    std::string reason;
    // A folder that does not exist fails, puts the C runtime's text for a missing path in reason,
    // and leaves no file.
    EXPECT_EQ(ui::SaveAskingAtWrite(nullptr, folder + "no folder\\x.txt", "new", false, &reason),
              ui::SaveOutcome::Failed);
    EXPECT_EQ(reason, "No such file or directory");
    EXPECT_FALSE(ui::FileIsThere(folder + "no folder\\x.txt"));
    DeleteFileA(path.c_str());
    RemoveDirectoryA(folder.c_str());
}

}  // namespace
