// Asks for the key of a checksum file's HMAC lines, typed as the main
// window takes one: a text (its bytes in the ANSI code page) or hex digits
// (blanks between them ignored).
#ifndef QUANDREL_UI_HMAC_KEY_DIALOG_H
#define QUANDREL_UI_HMAC_KEY_DIALOG_H

#include <optional>
#include <string>

#include "ui/framework/dialog.h"

namespace ui {

class HmacKeyDialog final : public Dialog {
public:
    // `listName` names the checksum file in the question.
    explicit HmacKeyDialog(std::string listName);

    // After OK: the key's bytes.
    const std::string& Key() const { return key_; }

protected:
    bool OnInitDialog() override;
    // Hex that is not an even number of hex digits is refused with the main
    // window's message, and the dialog stays open.
    void OnOK() override;

private:
    const std::string listName_;
    std::string key_;
};

// The key's bytes, or nothing when the user cancels.
std::optional<std::string> AskHmacKey(HWND owner, const std::string& listName);

}  // namespace ui

#endif
