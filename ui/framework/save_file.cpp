#include "save_file.h"

#include "engine/files/file_writer.h"
#include "engine/files/folders.h"
#include "message_box.h"
#include "ui/resources/resource.h"

namespace ui {

SaveOutcome SaveAskingAtWrite(HWND owner, const std::string& path, std::string_view content,
                              bool replaceAgreed, std::string* reason) {
    engine::ExistingFile existing =
        replaceAgreed ? engine::ExistingFile::Replace : engine::ExistingFile::Keep;
    for (;;) {
        switch (engine::WriteFileAtomically(path, content, existing, reason)) {
            case engine::WriteOutcome::Written:
                return SaveOutcome::Written;
            case engine::WriteOutcome::Failed:
                return SaveOutcome::Failed;
            case engine::WriteOutcome::Exists:
                break;
        }
        if (!AskYesNo(owner, IDS_REPLACE_FILE,
                      "\"" + path + "\"" + LoadResourceString(IDS_REPLACE_FILE))) {
            return SaveOutcome::Declined;
        }
        existing = engine::ExistingFile::Replace;
    }
}

bool FileIsThere(const std::string& path) {
    return engine::KindOf(path) != engine::PathKind::Missing;
}

}  // namespace ui
