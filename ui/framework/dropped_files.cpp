/*
 * Turns a shell drop into its file paths in UTF-8 and frees the drop handle, which is unusable
 * afterwards.
 */
#include "dropped_files.h"

#include "unicode_text.h"

namespace ui {

std::vector<std::string> TakeDroppedPaths(HDROP drop) {
    std::vector<std::string> paths;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // The null-buffer query returns the length without terminator; the extra slot holds it, so
        // no path is cut.
        std::vector<wchar_t> path(std::size_t(DragQueryFileW(drop, i, nullptr, 0)) + 1, L'\0');
        DragQueryFileW(drop, i, path.data(), UINT(path.size()));
        paths.push_back(Utf8FromWide(path.data()));
    }
    DragFinish(drop);
    return paths;
}

}  // namespace ui
