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

std::string Utf8(const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string utf8(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), &utf8[0], length, nullptr,
                        nullptr);
    return utf8;
}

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

    // One start per file: all made first, then let go together, as a
    // selection's starts follow each other on Windows within moments (under
    // Wine making a process alone takes longer than that).
    std::vector<HANDLE> processes;
    std::vector<HANDLE> threads;
    std::vector<DWORD> ids;
    for (const std::wstring& file : files) {
        std::wstring commandLine =
            L"\"" + program + L"\" " + (compare ? L"/compare " : L"") + L"\"" + file + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                            nullptr, nullptr, &startup, &started)) {
            std::printf("start failed: %lu\n", GetLastError());
            continue;
        }
        threads.push_back(started.hThread);
        processes.push_back(started.hProcess);
        ids.push_back(started.dwProcessId);
    }
    for (HANDLE thread : threads) {
        ResumeThread(thread);
        CloseHandle(thread);
    }

    HWND window = AwaitFinishedFileList(ids);
    int result = 1;
    if (window == nullptr) {
        std::printf("no file-list window\n");
    } else {
        result = 0;
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        // The starts that handed their file over have ended by now, or end soon.
        for (std::size_t i = 0; i < processes.size(); ++i) {
            if (ids[i] != owner) WaitForSingleObject(processes[i], kPatience / 6);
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
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    std::fflush(stdout);
    // Windows of starts that did not hand their file over are closed too.
    for (HWND other : WindowsOf(ids)) PostMessageW(other, WM_CLOSE, 0, 0);
    for (HANDLE process : processes) {
        if (WaitForSingleObject(process, kPatience) != WAIT_OBJECT_0) TerminateProcess(process, 1);
        CloseHandle(process);
    }
    return result;
}
