// The file-list window read from outside its process, as the probes of the
// hand-over and of the setup's verbs see it: found by its caption among a
// set of processes, waited for until every file is digested, its rows
// counted, its "identical?" line read and its rows copied through its Copy
// button.
#ifndef QUANDREL_TESTS_FILE_LIST_OUTSIDE_H
#define QUANDREL_TESTS_FILE_LIST_OUTSIDE_H

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "ui/resources/resource.h"

namespace file_list_outside {

// A guard against a hung program, not a timing.
constexpr DWORD kPatience = 60000;

inline std::string Utf8(const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string utf8(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), &utf8[0], length, nullptr,
                        nullptr);
    return utf8;
}

inline std::wstring Text(HWND window) {
    wchar_t text[4096] = {};
    SendMessageW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text));
    return text;
}

inline bool EndsWith(const std::wstring& text, const std::wstring& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The visible top-level windows of the processes `ids`.
inline std::vector<HWND> WindowsOf(const std::vector<DWORD>& ids) {
    struct Search {
        const std::vector<DWORD>* ids;
        std::vector<HWND> found;
    } search{&ids, {}};
    EnumWindows(
        [](HWND window, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            DWORD processId = 0;
            GetWindowThreadProcessId(window, &processId);
            for (DWORD id : *s->ids) {
                if (id == processId && IsWindowVisible(window)) s->found.push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Programs started as Explorer starts a verb on a selection: one process per
// file, one right after the other. Here all are made first and let go
// together, since under Wine making a process takes longer than on Windows.
struct StartedTogether {
    std::vector<HANDLE> processes;
    std::vector<DWORD> ids;

    // False when a command line could not be started.
    bool Start(std::vector<std::wstring> commandLines) {
        std::vector<HANDLE> threads;
        bool all = true;
        for (std::wstring& commandLine : commandLines) {
            STARTUPINFOW startup{};
            startup.cb = sizeof startup;
            PROCESS_INFORMATION started{};
            if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                                nullptr, nullptr, &startup, &started)) {
                all = false;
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
        return all;
    }
    // Waits a while for every process but the one that shows `window`: the
    // starts that handed their file over end by themselves.
    void AwaitHandedOver(HWND window) const {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        for (std::size_t i = 0; i < processes.size(); ++i) {
            if (ids[i] != owner) WaitForSingleObject(processes[i], kPatience / 6);
        }
    }
    // Closes every window they show and waits for them to end.
    ~StartedTogether() {
        for (HWND shown : WindowsOf(ids)) PostMessageW(shown, WM_CLOSE, 0, 0);
        for (HANDLE process : processes) {
            if (WaitForSingleObject(process, kPatience) != WAIT_OBJECT_0) TerminateProcess(process, 1);
            CloseHandle(process);
        }
    }
};

inline bool IsFileList(HWND window) {
    return GetDlgItem(window, IDC_FILES_LIST) != nullptr &&
           EndsWith(Text(window), L" files - Quandrel");
}

// The file-list window of one of the processes once its files are digested
// (its Stop button disabled); null when none comes.
inline HWND AwaitFinishedFileList(const std::vector<DWORD>& ids) {
    for (DWORD waited = 0; waited < kPatience; waited += 100) {
        for (HWND window : WindowsOf(ids)) {
            if (IsFileList(window) && !IsWindowEnabled(GetDlgItem(window, IDC_FILES_STOP))) {
                return window;
            }
        }
        Sleep(100);
    }
    return nullptr;
}

inline int RowCount(HWND window) {
    return int(SendMessageW(GetDlgItem(window, IDC_FILES_LIST), LVM_GETITEMCOUNT, 0, 0));
}

inline std::wstring SameLine(HWND window) { return Text(GetDlgItem(window, IDC_FILES_SAME)); }

// Presses Copy and reads what it put on the clipboard.
inline std::wstring CopiedRows(HWND window) {
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    SendMessageW(GetDlgItem(window, IDC_FILES_COPY), BM_CLICK, 0, 0);
    std::wstring text;
    for (DWORD waited = 0; waited < kPatience && text.empty(); waited += 50) {
        if (IsClipboardFormatAvailable(CF_UNICODETEXT) && OpenClipboard(nullptr)) {
            if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
                    text = wide;
                    GlobalUnlock(data);
                }
            }
            CloseClipboard();
        }
        if (text.empty()) Sleep(50);
    }
    return text;
}

}  // namespace file_list_outside

#endif
