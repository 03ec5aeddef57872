// The clipboard's text, read and written as UTF-8.
#ifndef QUANDREL_UI_CLIPBOARD_H
#define QUANDREL_UI_CLIPBOARD_H

#include <cstddef>
#include <optional>
#include <string>

#include "win32.h"

namespace ui {

// Longer texts are documents, not digests or a few checksum lines.
constexpr std::size_t kLongestClipboardText = 4096;

// The clipboard's text, empty when it holds none (or one longer than
// `longest` characters); nothing when the clipboard cannot be opened just now.
std::optional<std::string> ClipboardText(HWND owner, std::size_t longest = kLongestClipboardText);

// Puts `text` on the clipboard as Unicode text; false when it cannot be opened.
bool PutClipboardText(HWND owner, const std::string& text);

}  // namespace ui

#endif
