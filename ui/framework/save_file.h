// A file the user chose to save to, written through the engine's writer with
// the question about replacing asked when it is written: a file that was not
// there when the user chose the path, but is now, is asked about again.
#ifndef QUANDREL_UI_SAVE_FILE_H
#define QUANDREL_UI_SAVE_FILE_H

#include <string>
#include <string_view>

#include "win32.h"

namespace ui {

enum class SaveOutcome {
    Written,
    Declined,  // a file appeared at the path, and the user keeps it
    Failed,    // nothing written; the reason says why
};

// Writes `content` as the file at `path` (UTF-8). `replaceAgreed`: the user
// has agreed to replace a file there (a save dialog asked); otherwise a file
// there now is asked about first, modal to `owner`.
SaveOutcome SaveAskingAtWrite(HWND owner, const std::string& path, std::string_view content,
                              bool replaceAgreed, std::string* reason);

// Whether a file is at `path` now: after a save dialog that asks before
// replacing, the user has agreed to replace it.
bool FileIsThere(const std::string& path);

}  // namespace ui

#endif
