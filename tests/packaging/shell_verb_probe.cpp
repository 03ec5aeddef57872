// Runs the installed program's Explorer commands as Explorer runs them, and
// reads the windows they open from outside.
//
//   shell_verb_probe.exe FOLDER
//
// Writes its files into FOLDER (which must exist), finds each verb where
// Explorer finds it (the type of the file's extension, the extension's
// SystemFileAssociations key, "*" with its AppliesTo condition, "Directory"),
// starts it with ShellExecuteExW on that class key, and checks the window the
// program opens: the digests of the file, the verification window of the
// checksum file, the folder dialog of the folder; then runs the digest and
// compare verbs on a selection as Explorer runs a verb on several files (one
// start per file, through the registered command line) and checks that one
// file-list window shows them all. Prints one line per case;
// the exit code is the number of failed cases.
//
// Wine's HKEY_CLASSES_ROOT does not show the user's own Software\Classes, so
// the keys are looked up under HKCU first and then HKLM, as Windows merges them.
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <cstdio>
#include <cwctype>
#include <string>
#include <vector>

#include "file_list_outside.h"

namespace {

constexpr DWORD kPatience = 60000;  // a guard against a hung program, not a timing

using file_list_outside::Utf8;

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = wchar_t(std::towlower(c));
    return text;
}

// A string value; empty when the key or the value is missing.
std::wstring ReadString(HKEY root, const std::wstring& path, const wchar_t* name) {
    wchar_t value[1024] = {};
    DWORD size = sizeof value - sizeof value[0];
    if (RegGetValueW(root, path.c_str(), name, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                     nullptr, value, &size) != ERROR_SUCCESS) {
        return std::wstring();
    }
    return value;
}

// A key of the classes, the user's before the machine's.
HKEY OpenClassKey(const std::wstring& path) {
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        HKEY key;
        if (RegOpenKeyExW(root, (L"Software\\Classes\\" + path).c_str(), 0, KEY_READ, &key) ==
            ERROR_SUCCESS) {
            return key;
        }
    }
    return nullptr;
}

std::wstring ClassString(const std::wstring& path, const wchar_t* name) {
    HKEY key = OpenClassKey(path);
    if (key == nullptr) return std::wstring();
    const std::wstring value = ReadString(key, L"", name);
    RegCloseKey(key);
    return value;
}

// '*' matches any run of letters, case ignored.
bool Matches(const std::wstring& pattern, const std::wstring& text) {
    if (pattern.empty()) return text.empty();
    if (pattern[0] == L'*') {
        for (std::size_t skip = 0; skip <= text.size(); ++skip) {
            if (Matches(pattern.substr(1), text.substr(skip))) return true;
        }
        return false;
    }
    return !text.empty() && std::towlower(pattern[0]) == std::towlower(text[0]) &&
           Matches(pattern.substr(1), text.substr(1));
}

// An AppliesTo condition of the one form the setup writes:
// System.FileName:"PATTERN".
bool AppliesTo(const std::wstring& condition, const std::wstring& fileName) {
    const std::wstring prefix = L"System.FileName:\"";
    if (condition.compare(0, prefix.size(), prefix) != 0 || condition.back() != L'"') {
        std::printf("  (an AppliesTo condition this probe does not read: %s)\n",
                    Utf8(condition).c_str());
        return false;
    }
    return Matches(condition.substr(prefix.size(), condition.size() - prefix.size() - 1), fileName);
}

// The classes whose verbs Explorer offers on `path`, in its order.
std::vector<std::wstring> ClassesOf(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return {L"Directory", L"Folder", L"AllFilesystemObjects"};
    }
    std::vector<std::wstring> classes;
    const std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
    const std::size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos) {
        const std::wstring extension = Lower(name.substr(dot));
        const std::wstring progId = ClassString(extension, nullptr);
        if (!progId.empty()) classes.push_back(progId);
        classes.push_back(L"SystemFileAssociations\\" + extension);
    }
    classes.push_back(L"*");
    classes.push_back(L"AllFilesystemObjects");
    return classes;
}

struct Found {
    std::wstring className;
    std::wstring verb;  // empty: the class's default verb
};

// Where Explorer finds `verb` for `path`; for an empty verb (a double-click),
// the first class's default verb.
bool FindVerb(const std::wstring& path, const std::wstring& verb, Found* found) {
    const std::wstring fileName = path.substr(path.find_last_of(L'\\') + 1);
    const std::vector<std::wstring> classes = ClassesOf(path);
    if (verb.empty()) {
        const std::wstring& first = classes.front();
        std::wstring defaultVerb = ClassString(first + L"\\shell", nullptr);
        if (defaultVerb.empty()) defaultVerb = L"open";
        if (ClassString(first + L"\\shell\\" + defaultVerb + L"\\command", nullptr).empty()) {
            return false;
        }
        *found = {first, std::wstring()};
        std::printf("  double-click: %s of %s\n", Utf8(defaultVerb).c_str(), Utf8(first).c_str());
        return true;
    }
    for (const std::wstring& className : classes) {
        const std::wstring verbKey = className + L"\\shell\\" + verb;
        if (ClassString(verbKey + L"\\command", nullptr).empty()) continue;
        const std::wstring condition = ClassString(verbKey, L"AppliesTo");
        if (!condition.empty() && !AppliesTo(condition, fileName)) continue;
        *found = {className, verb};
        std::printf("  %s found under %s\n", Utf8(verb).c_str(), Utf8(className).c_str());
        return true;
    }
    return false;
}

// A program started by a verb, watched from outside; closed at the end.
class StartedProgram {
public:
    explicit StartedProgram(HANDLE process) : process_(process) {}
    ~StartedProgram() {
        if (process_ == nullptr) return;
        for (HWND window : Windows()) PostMessageW(window, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process_, kPatience) != WAIT_OBJECT_0) {
            TerminateProcess(process_, 1);
        }
        CloseHandle(process_);
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    // Its visible top-level windows at this moment.
    std::vector<HWND> Windows() const {
        struct Search {
            DWORD processId;
            std::vector<HWND> found;
        } search{GetProcessId(process_), {}};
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

    // Its first window that `wanted` accepts, waited for; null when the
    // program ends first, or none comes, or it shows only other windows for
    // a long while (it answered the command with another window).
    template <typename Predicate>
    HWND AwaitWindow(Predicate wanted) const {
        DWORD shownOthers = 0;
        for (DWORD waited = 0; waited < kPatience; waited += 100) {
            const std::vector<HWND> windows = Windows();
            for (HWND window : windows) {
                if (wanted(window)) return window;
            }
            if (!windows.empty() && (shownOthers += 100) > kPatience / 3) return nullptr;
            if (WaitForSingleObject(process_, 100) == WAIT_OBJECT_0) return nullptr;
        }
        return nullptr;
    }

    bool Ended() const { return WaitForSingleObject(process_, 0) == WAIT_OBJECT_0; }

private:
    HANDLE process_;
};

std::wstring Text(HWND window) {
    wchar_t text[1024] = {};
    SendMessageW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return text;
}

std::wstring ControlText(HWND window, int id) {
    HWND control = GetDlgItem(window, id);
    return control != nullptr ? Text(control) : std::wstring();
}

// What the program showed instead, for a failure message.
std::string Shown(const StartedProgram& program) {
    if (program.Ended()) return "the program ended without the window";
    std::string shown = "the program shows";
    for (HWND window : program.Windows()) {
        shown += " [" + Utf8(Text(window)) + "]";
        if (GetDlgItem(window, 1030) != nullptr) {
            shown += " (its main window, data box: \"" + Utf8(ControlText(window, 1002)) + "\")";
        }
    }
    return shown;
}

// Starts `verb` on `path` as Explorer would; false when it is not found or
// does not start.
bool RunVerb(const std::wstring& path, const std::wstring& verb, HANDLE* process) {
    Found found;
    if (!FindVerb(path, verb, &found)) {
        std::printf("  no %s verb for this file in the registry\n",
                    verb.empty() ? "default" : Utf8(verb).c_str());
        return false;
    }
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_CLASSKEY | SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.hkeyClass = OpenClassKey(found.className);
    info.lpVerb = found.verb.empty() ? nullptr : found.verb.c_str();
    info.lpFile = path.c_str();
    info.nShow = SW_SHOWNORMAL;
    const BOOL started = ShellExecuteExW(&info);
    RegCloseKey(info.hkeyClass);
    if (!started || info.hProcess == nullptr) {
        std::printf("  ShellExecuteExW failed (error %lu)\n", GetLastError());
        return false;
    }
    *process = info.hProcess;
    return true;
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

int failures = 0;

void Report(bool passed, const std::string& what, const std::string& why) {
    std::printf("%s: %s%s%s\n", passed ? "ok" : "FAIL", what.c_str(), passed ? "" : ": ",
                passed ? "" : why.c_str());
    std::fflush(stdout);
    if (!passed) ++failures;
}

const char kMd5Abc[] = "900150983cd24fb0d6963f7d28e17f72";

// The digest verb: the main window with the file in its data box and its MD5.
void CheckDigests(const std::wstring& path) {
    const std::string what = "digests of " + Utf8(path);
    HANDLE process;
    if (!RunVerb(path, L"QuandrelDigests", &process)) return Report(false, what, "not started");
    StartedProgram program(process);
    HWND window = program.AwaitWindow(
        [&](HWND w) { return GetDlgItem(w, 1030) != nullptr && !ControlText(w, 1009).empty(); });
    if (window == nullptr) {
        return Report(false, what, "no main window with results; " + Shown(program));
    }
    const std::wstring data = ControlText(window, 1002);
    const std::string md5 = Utf8(ControlText(window, 1009));
    Report(data == path && md5 == kMd5Abc, what,
           "data box \"" + Utf8(data) + "\", MD5 box \"" + md5 + "\"");
}

// The verify verb (or a double-click): a window of the program whose caption
// names the checksum file.
void CheckVerify(const std::wstring& path, bool doubleClick) {
    const std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
    const std::string what = (doubleClick ? "double-click on " : "verify ") + Utf8(name);
    HANDLE process;
    if (!RunVerb(path, doubleClick ? L"" : L"QuandrelVerify", &process)) {
        return Report(false, what, "not started");
    }
    StartedProgram program(process);
    HWND window =
        program.AwaitWindow([&](HWND w) { return Text(w).find(name) != std::wstring::npos; });
    Report(window != nullptr, what,
           "no window whose caption names the file (the verification window that "
           "Quandrel.exe /verify FILE opens); " +
               Shown(program));
}

// The folder verb: the folder dialog with the folder in its edit box.
void CheckFolder(const std::wstring& path) {
    const std::string what = "checksum file for the folder " + Utf8(path);
    HANDLE process;
    if (!RunVerb(path, L"QuandrelFolderChecksums", &process)) {
        return Report(false, what, "not started");
    }
    StartedProgram program(process);
    HWND window = program.AwaitWindow([](HWND w) { return GetDlgItem(w, 1120) != nullptr; });
    if (window == nullptr) {
        return Report(false, what,
                      "no window with a folder box 1120 (the folder dialog that "
                      "Quandrel.exe /folder FOLDER opens); " +
                          Shown(program));
    }
    const std::wstring folder = ControlText(window, 1120);
    Report(folder == path, what, "its folder box holds \"" + Utf8(folder) + "\"");
}

// A verb on a selection: Explorer starts the registered command once per
// file, one right after the other (here all made first and let go together,
// since under Wine making a process takes longer than on Windows). One
// file-list window must show every file, its "identical?" line beginning with `same`.
void CheckSelection(const std::vector<std::wstring>& paths, const std::wstring& verb,
                    const std::wstring& same) {
    const std::string what = Utf8(verb) + " on " + std::to_string(paths.size()) + " files";
    std::vector<std::wstring> commandLines;
    for (const std::wstring& path : paths) {
        Found found;
        if (!FindVerb(path, verb, &found)) return Report(false, what, "no verb in the registry");
        std::wstring command =
            ClassString(found.className + L"\\shell\\" + verb + L"\\command", nullptr);
        const std::size_t place = command.find(L"%1");
        if (place == std::wstring::npos) return Report(false, what, "no %1 in its command");
        commandLines.push_back(command.replace(place, 2, path));
    }
    file_list_outside::StartedTogether started;
    if (!started.Start(commandLines)) return Report(false, what, "not started");
    const std::vector<DWORD>& ids = started.ids;
    HWND window = file_list_outside::AwaitFinishedFileList(ids);
    std::string why = "no file-list window";
    bool passed = false;
    if (window != nullptr) {
        started.AwaitHandedOver(window);
        // Files handed over late joined the open window: digested too.
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        window = file_list_outside::AwaitFinishedFileList({owner});
    }
    if (window != nullptr) {
        const std::size_t windows = file_list_outside::WindowsOf(ids).size();
        const int rows = file_list_outside::RowCount(window);
        const std::wstring line = file_list_outside::SameLine(window);
        passed = windows == 1 && rows == int(paths.size()) && line.rfind(same, 0) == 0;
        why = std::to_string(windows) + " windows, " + std::to_string(rows) + " rows, \"" +
              Utf8(line) + "\"";
    }
    Report(passed, what, why);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: shell_verb_probe FOLDER\n");
        return 100;
    }
    std::wstring folder = argv[1];
    if (folder.back() != L'\\') folder += L'\\';

    // Blanks and Cyrillic letters: one argument all the same.
    const std::wstring plain = folder + L"abc.txt";
    const std::wstring unicode = folder + L"\u0442\u0435\u0441\u0442 \u0444\u0430\u0439\u043b.txt";
    const std::wstring md5List = folder + L"\u0442\u0435\u0441\u0442 \u0444\u0430\u0439\u043b.md5";
    const std::wstring sfvList = folder + L"abc list.sfv";
    const std::wstring sumsList = folder + L"SHA256SUMS";
    const std::wstring subFolder = folder + L"\u043f\u0430\u043f\u043a\u0430 with blanks";
    WriteFileBytes(plain, "abc");
    WriteFileBytes(unicode, "abc");
    WriteFileBytes(md5List, std::string(kMd5Abc) + "  abc.txt\r\n");
    WriteFileBytes(sfvList, "abc.txt 352441c2\r\n");
    WriteFileBytes(sumsList,
                   "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad  abc.txt\n");
    CreateDirectoryW(subFolder.c_str(), nullptr);
    WriteFileBytes(subFolder + L"\\abc.txt", "abc");

    CheckDigests(plain);
    CheckDigests(unicode);
    CheckFolder(subFolder);
    CheckVerify(md5List, false);
    CheckVerify(md5List, true);
    CheckVerify(sfvList, false);
    CheckVerify(sumsList, false);

    // Twenty files selected, and three equal ones compared.
    std::vector<std::wstring> twenty;
    for (int i = 1; i <= 20; ++i) {
        twenty.push_back(folder + L"selected " + std::to_wstring(i) + L".bin");
        WriteFileBytes(twenty.back(), std::string(std::size_t(i), 'x'));
    }
    CheckSelection(twenty, L"QuandrelDigests", L"Files differ: ");
    std::vector<std::wstring> equal;
    for (const wchar_t* name : {L"equal 1.txt", L"equal 2.txt", L"equal 3.txt"}) {
        equal.push_back(folder + name);
        WriteFileBytes(equal.back(), "abc");
    }
    CheckSelection(equal, L"QuandrelCompare", L"All 3 files are identical");
    return failures;
}
