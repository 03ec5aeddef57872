/*
 * Runs the modal dialog that asks for the key of a checksum file's HMAC lines. OnInitDialog puts
 * the file's name into the prompt and selects text entry. OnOK turns the typed key into bytes
 * through the engine or keeps the dialog open, and AskHmacKey returns those bytes only when the
 * dialog ended with OK.
 */
#include "hmac_key_dialog.h"

#include <utility>

#include "engine/calculation/calculation_request.h"
#include "ui/framework/message_box.h"
#include "ui/framework/unicode_text.h"
#include "ui/resources/resource.h"
#include "ui/rules/settings_values.h"

namespace ui {

HmacKeyDialog::HmacKeyDialog(std::string listName)
    : Dialog(IDD_HMAC_KEY), listName_(std::move(listName)) {}

bool HmacKeyDialog::OnInitDialog() {
    Dialog::OnInitDialog();
    std::string prompt = LoadResourceString(IDS_VERIFY_HMAC_PROMPT);
    // Only the first "%1" is replaced; a prompt without one is shown unchanged.
    const std::size_t at = prompt.find("%1");
    if (at != std::string::npos) prompt.replace(at, 2, listName_);
    SetWindowString(Item(IDC_HMAC_KEY_PROMPT), prompt);
    CheckRadioButton(Window(), IDC_HMAC_KEY_TEXT, IDC_HMAC_KEY_HEX, IDC_HMAC_KEY_TEXT);
    SetFocus(Item(IDC_HMAC_KEY));
    // False, because focus has already been put in the key field.
    return false;
}

void HmacKeyDialog::OnOK() {
    const bool hex = IsDlgButtonChecked(Window(), IDC_HMAC_KEY_HEX) == BST_CHECKED;
    engine::HmacKey key{hex ? engine::KeyHex : engine::KeyText,
                        AnsiFromUtf8(WindowText(Item(IDC_HMAC_KEY)))};
    // Blanks are dropped before the check, so the odd-count test below counts digits only.
    if (hex) RemoveSpaces(key.text);
    if (!engine::HmacKeyBytes(key, &key_)) {
        // An odd count is the message, whatever the digits.
        ShowMessage(key.text.size() % 2 != 0 ? IDS_HEX_LENGTH_ODD : IDS_HEX_INVALID_SYMBOL);
        SetFocus(Item(IDC_HMAC_KEY));
        // Focus goes back to the field so the key can be corrected.
        return;
    }
    EndDialog(IDOK);
}

std::optional<std::string> AskHmacKey(HWND owner, const std::string& listName) {
    HmacKeyDialog dialog(listName);
    if (dialog.DoModal(owner) != IDOK) return std::nullopt;
    return dialog.Key();
}

}  // namespace ui
