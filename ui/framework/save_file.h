// A file the user chose to save to, written through the engine's writer with
// the question about replacing asked when it is written: a file that was not
// there when the user chose the path, but is now, is asked about again.
#ifndef QUANDREL_UI_SAVE_FILE_H
#define QUANDREL_UI_SAVE_FILE_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// One entry of a save dialog's list of types: "TEXT (*.EXTENSION)"; the
// extension "*" stands for every file.
struct SaveFileType {
    std::string text;
    std::string extension;
};

// The system's save dialog, modal to `owner`, titled `title`, proposing
// `proposed`, offering `types` in order (the first one's extension is added
// to a name typed without one). `askBeforeReplacing`: the dialog itself asks
// about a file that is there. The chosen path, or nothing when cancelled.
std::optional<std::string> ChooseSavePath(HWND owner, const std::string& title,
                                          const std::string& proposed,
                                          const std::vector<SaveFileType>& types,
                                          bool askBeforeReplacing);

// Whether a file is at `path` now: after a save dialog that asks before
// replacing, the user has agreed to replace it.
bool FileIsThere(const std::string& path);

}  // namespace ui

#endif
