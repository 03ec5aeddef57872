// The real Quandrel.exe started as a user starts it, for tests that watch
// it from outside: its process and its visible windows.
#ifndef QUANDREL_TESTS_PROGRAM_RUN_H
#define QUANDREL_TESTS_PROGRAM_RUN_H

#include <windows.h>

#include <string>
#include <vector>

namespace ui_test {

constexpr DWORD kPatience = 60000;  // a guard against a hung program, not a timing

// An executable of this build, named relative to this test's folder.
inline std::string BuiltExe(const char* relativePath) {
    char path[MAX_PATH + 1];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string exe(path, length);
    exe.erase(exe.find_last_of('\\') + 1);
    exe += relativePath;
    for (char& c : exe) {
        if (c == '/') c = '\\';
    }
    return exe;
}

inline std::string QuandrelExe() { return BuiltExe(QUANDREL_EXE_FROM_TESTS); }

// One run of the program (by default the one of this build); a run still going
// at the end is stopped.
class ProgramRun {
public:
    explicit ProgramRun(const std::string& arguments, const std::string& exe = QuandrelExe()) {
        std::string commandLine = "\"" + exe + "\" " + arguments;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        started_ = CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                                  nullptr, &startup, &process_) != FALSE;
    }
    // Arguments in UTF-16, for names no ANSI code page holds.
    explicit ProgramRun(const std::wstring& arguments) {
        const std::string exe = QuandrelExe();
        std::wstring commandLine =
            L"\"" + std::wstring(exe.begin(), exe.end()) + L"\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        started_ = CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                                  nullptr, &startup, &process_) != FALSE;
    }
    ~ProgramRun() {
        if (!started_) return;
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_.hProcess, 1);
            WaitForSingleObject(process_.hProcess, kPatience);
        }
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool Started() const { return started_; }

    // True with the exit code once the program has ended by itself.
    bool Exited(DWORD* code) const {
        if (WaitForSingleObject(process_.hProcess, kPatience) != WAIT_OBJECT_0) return false;
        return GetExitCodeProcess(process_.hProcess, code) != FALSE;
    }

    // The program's visible main window (the one with the data-format list).
    HWND MainWindow() const {
        return AwaitWindow([](HWND window) { return GetDlgItem(window, 1030) != nullptr; });
    }

    // The program's first visible top-level window that `wanted` accepts,
    // waited for; null when the program ends first or none comes.
    template <typename Predicate>
    HWND AwaitWindow(Predicate wanted) const {
        for (DWORD waited = 0; waited < kPatience; waited += 100) {
            for (HWND window : Windows()) {
                if (wanted(window)) return window;
            }
            if (WaitForSingleObject(process_.hProcess, 100) == WAIT_OBJECT_0) return nullptr;
        }
        return nullptr;
    }

    // The program's visible top-level windows at this moment.
    std::vector<HWND> Windows() const {
        struct Search {
            DWORD processId;
            std::vector<HWND> found;
        } search{process_.dwProcessId, {}};
        EnumWindows(
            [](HWND window, LPARAM lParam) -> BOOL {
                auto* search = reinterpret_cast<Search*>(lParam);
                DWORD processId = 0;
                GetWindowThreadProcessId(window, &processId);
                if (processId == search->processId && IsWindowVisible(window)) {
                    search->found.push_back(window);
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

private:
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

}  // namespace ui_test

#endif
