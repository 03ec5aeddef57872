// Starts the program once per file in quick succession, as Explorer runs a
// verb on a selection, and reads from outside the one window they open.
//
//   hand_over_probe.exe QUANDREL_EXE [/compare] [/save LIST] FILE...
//
// Prints "windows N" (the visible windows of all the starts once the
// file-list window is done), "rows N", "same: LINE", then "copy: LINE" for
// each line Copy gives; with /save also drives the Save dialog to write
// LIST (a full path) and prints "saved". Closes the window at the end. The
// exit code is 0 when a file-list window came, 1 otherwise.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "file_list_outside.h"

namespace {

using namespace file_list_outside;

// Types `path` into the Save dialog the window opens and presses Save.
bool SaveThroughDialog(HWND window, DWORD processId, const std::wstring& path) {
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_FILES_SAVE, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, IDC_FILES_SAVE)));
    HWND dialog = nullptr;
    for (DWORD waited = 0; waited < kPatience && dialog == nullptr; waited += 100) {
        for (HWND candidate : WindowsOf({processId})) {
            if (Text(candidate) == L"Save checksum file") dialog = candidate;
        }
        if (dialog == nullptr) Sleep(100);
    }
    if (dialog == nullptr) return false;
    // The file name box: a combo box (cmb13) in newer dialogs, an edit (edt1)
    // in older ones.
    for (int id : {0x47c, 0x480}) {
        if (HWND box = GetDlgItem(dialog, id)) {
            SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        }
    }
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    for (DWORD waited = 0; waited < kPatience; waited += 100) {
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES && !IsWindow(dialog)) {
            return true;
        }
        Sleep(100);
    }
    return false;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: hand_over_probe QUANDREL_EXE [/compare] [/save LIST] FILE...\n");
        return 100;
    }
    const std::wstring program = argv[1];
    bool compare = false;
    std::wstring save;
    std::vector<std::wstring> files;
    for (int i = 2; i < argc; ++i) {
        const std::wstring argument = argv[i];
        if (argument == L"/compare") {
            compare = true;
        } else if (argument == L"/save" && i + 1 < argc) {
            save = argv[++i];
        } else {
            files.push_back(argument);
        }
    }

    std::vector<std::wstring> commandLines;
    for (const std::wstring& file : files) {
        commandLines.push_back(L"\"" + program + L"\" " + (compare ? L"/compare " : L"") + L"\"" +
                               file + L"\"");
    }
    StartedTogether started;
    if (!started.Start(commandLines)) std::printf("a start failed\n");
    const std::vector<DWORD>& ids = started.ids;

    HWND window = AwaitFinishedFileList(ids);
    int result = 1;
    if (window == nullptr) {
        std::printf("no file-list window\n");
    } else {
        result = 0;
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        started.AwaitHandedOver(window);
        // Files handed over late joined the open window: digested too.
        window = AwaitFinishedFileList({owner});
        if (window == nullptr) {
            std::printf("the file-list window went\n");
            return 1;
        }
        const std::vector<HWND> windows = WindowsOf(ids);
        std::printf("windows %zu\n", windows.size());
        for (HWND other : windows) {
            if (other != window) std::printf("  also: %s\n", Utf8(Text(other)).c_str());
        }
        std::printf("rows %d\n", RowCount(window));
        std::printf("same: %s\n", Utf8(SameLine(window)).c_str());
        std::wstring copied = CopiedRows(window);
        std::size_t start = 0;
        while (start < copied.size()) {
            std::size_t end = copied.find(L'\n', start);
            if (end == std::wstring::npos) end = copied.size();
            std::printf("copy: %s\n", Utf8(copied.substr(start, end - start)).c_str());
            start = end + 1;
        }
        if (!save.empty()) {
            std::printf(SaveThroughDialog(window, owner, save) ? "saved\n" : "not saved\n");
        }
    }
    std::fflush(stdout);
    return result;
}
