/*
 * Saves content to a path, replacing an existing file only with the user's consent. It also lets
 * the user pick a path in the common Save dialog and tells whether a path exists.
 * SaveAskingAtWrite relies on the engine's atomic write reporting an existing file instead of
 * replacing it; it asks Yes or No each time that happens before retrying with replacement allowed.
 */
#include "save_file.h"

#include <commdlg.h>

#include <algorithm>

#include "engine/files/file_writer.h"
#include "engine/files/folders.h"
#include "message_box.h"
#include "unicode_text.h"
#include "ui/resources/resource.h"

namespace ui {

SaveOutcome SaveAskingAtWrite(HWND owner, const std::string& path, std::string_view content,
                              bool replaceAgreed, std::string* reason) {
    engine::ExistingFile existing =
        replaceAgreed ? engine::ExistingFile::Replace : engine::ExistingFile::Keep;
    // Runs until the write succeeds, fails, or the user answers No; after a Yes the write is
    // retried in Replace mode.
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

std::optional<std::string> ChooseSavePath(HWND owner, const std::string& title,
                                          const std::string& proposed,
                                          const std::vector<SaveFileType>& types,
                                          bool askBeforeReplacing) {
    // Room for the longest path Windows has.
    constexpr DWORD kLongestPath = 32768;
    // "TEXT (*.ext)", "*.ext" pairs, ending with an empty item.
    std::wstring filter;
    for (const SaveFileType& type : types) {
        const std::wstring pattern = L"*." + WideFromUtf8(type.extension);
        filter += WideFromUtf8(type.text) + L" (" + pattern + L")";
        filter += L'\0';
        filter += pattern;
        filter += L'\0';
    }
    // Each item ends with its own zero and the list with a second one; with one type "Text" of
    // "txt" the filter is "Text (*.txt)\0*.txt\0\0", which c_str() passes whole.
    filter += L'\0';
    std::vector<wchar_t> path(kLongestPath, L'\0');
    const std::wstring proposedWide = WideFromUtf8(proposed);
    // The proposed name is cut so at least one terminating zero stays in the buffer.
    proposedWide.copy(path.data(), std::min<std::size_t>(proposedWide.size(), kLongestPath - 1));
    const std::wstring titleWide = WideFromUtf8(title);
    const std::wstring defaultExtension =
        types.empty() ? std::wstring() : WideFromUtf8(types.front().extension);
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = filter.c_str();
    request.lpstrFile = path.data();
    request.nMaxFile = kLongestPath;
    request.lpstrTitle = titleWide.c_str();
    // When the user types a name without an extension, the dialog appends the first type's.
    request.lpstrDefExt = defaultExtension.empty() ? nullptr : defaultExtension.c_str();
    request.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    if (askBeforeReplacing) request.Flags |= OFN_OVERWRITEPROMPT;
    // A cancel and a dialog failure both give nullopt.
    if (!GetSaveFileNameW(&request)) return std::nullopt;
    return Utf8FromWide(path.data());
}

bool FileIsThere(const std::string& path) {
    // Any kind other than Missing counts as being there, folders included.
    return engine::KindOf(path) != engine::PathKind::Missing;
}

}  // namespace ui
