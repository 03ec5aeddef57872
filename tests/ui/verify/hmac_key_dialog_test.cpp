// The HMAC key question, driven through its messages: a text key, hex digits
// in groups, and hex it refuses with the main window's messages.
#include <gtest/gtest.h>

#include "ui/framework/win32.h"

#include <string>
#include <vector>

#include "ui/framework/dialog.h"
#include "ui/resources/resource.h"
#include "ui/verify/hmac_key_dialog.h"
#include "ui_test_support.h"

namespace {

// Text mode keeps what was typed, even when it looks like hex; hex mode drops the spaces between
// groups and makes each digit pair a byte, a zero byte included. An odd digit count or a non-hex
// character shows one message and leaves the dialog open.
TEST(HmacKeyDialog, TakesATextOrHexKeyAndRefusesBadHex) {
    const struct {
        const char* typed;
        bool hex;
        std::vector<unsigned> messages;  // shown on OK; none: the dialog ends
        std::string key;
    } cases[] = {
        {"key", false, {}, "key"},
        {"6b 65 79", false, {}, "6b 65 79"},
        {"6b 65 79", true, {}, "key"},
        {"00FF10", true, {}, std::string("\0\xff\x10", 3)},
        {"6b6", true, {IDS_HEX_LENGTH_ODD}, ""},
        {"6g", true, {IDS_HEX_INVALID_SYMBOL}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.hex ? " as hex" : " as text"));
        // A fresh recorder per case, so Ids() holds only what this case showed.
        ui_test::RecordedMessages messages;
        ui::HmacKeyDialog dialog("SUMS.hmac");
        ASSERT_TRUE(dialog.Create());
        EXPECT_NE(ui::WindowText(dialog.Item(IDC_HMAC_KEY_PROMPT)).find("SUMS.hmac"),
                  std::string::npos);
        // Text is the starting choice, so the hex cases must click the hex button first.
        EXPECT_EQ(IsDlgButtonChecked(dialog.Window(), IDC_HMAC_KEY_TEXT), BST_CHECKED);
        ui::SetWindowString(dialog.Item(IDC_HMAC_KEY), c.typed);
        if (c.hex) SendMessageW(dialog.Item(IDC_HMAC_KEY_HEX), BM_CLICK, 0, 0);
        SendMessageW(dialog.Window(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(dialog.Item(IDOK)));
        EXPECT_EQ(messages.Ids(), c.messages);
        if (c.messages.empty()) {
            // A null window means the dialog has ended.
            EXPECT_EQ(dialog.Window(), nullptr) << "still open";
            EXPECT_EQ(dialog.Key(), c.key);
        } else {
            EXPECT_NE(dialog.Window(), nullptr) << "closed on bad hex";
        }
    }
}

}  // namespace
