#include "file_hand_over.h"

#include "ui/framework/win32.h"

#include <sddl.h>

#include <memory>

#include "engine/files/system_paths.h"
#include "ui/framework/unicode_text.h"
#include "ui/rules/file_hand_over.h"

namespace ui {

namespace {

constexpr wchar_t kCollectorClass[] = L"QuandrelFileCollector";
// How long a start waits for a collector that holds the mutex but has not
// made its window yet, or for one that answers slowly.
constexpr int kFindAttempts = 100;
constexpr DWORD kFindPauseMilliseconds = 20;
constexpr UINT kSendTimeoutMilliseconds = 2000;

// The user's SID as text ("S-1-5-21-..."); empty when the token says none.
std::wstring UserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return std::wstring();
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::wstring text;
    if (size > 0) {
        std::unique_ptr<unsigned char[]> buffer(new unsigned char[size]);
        if (GetTokenInformation(token, TokenUser, buffer.get(), size, &size)) {
            LPWSTR sid = nullptr;
            if (ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.get())->User.Sid,
                                       &sid)) {
                text = sid;
                LocalFree(sid);
            }
        }
    }
    CloseHandle(token);
    return text;
}

// The collector's state, reached from its window procedure.
struct Collector {
    CollectingMoment moment{GetTickCount64()};
    std::vector<std::string> paths;
    bool compare = false;
    bool closed = false;
};

LRESULT CALLBACK CollectorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COPYDATA) return DefWindowProcW(window, message, wParam, lParam);
    auto* collector = reinterpret_cast<Collector*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (collector == nullptr || collector->closed || data == nullptr) return FALSE;
    const std::optional<HandedFile> handed = ReadHandedFile(data->dwData, data->lpData, data->cbData);
    if (!handed) return FALSE;
    collector->paths.push_back(handed->path);
    collector->compare = collector->compare || handed->compare;
    collector->moment.Arrived(GetTickCount64());
    return TRUE;
}

// Runs the collector's window until the moment has passed.
void Collect(Collector& collector, const std::wstring& name) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = CollectorProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kCollectorClass;
    RegisterClassExW(&windowClass);
    HWND window = CreateWindowExW(0, kCollectorClass, name.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) return;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&collector));
    for (;;) {
        const std::uint64_t left = collector.moment.Remaining(GetTickCount64());
        if (left == 0) break;
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(left), QS_ALLINPUT) ==
            WAIT_OBJECT_0) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == WM_QUIT) {
                    PostQuitMessage(int(message.wParam));
                    collector.closed = true;
                    break;
                }
                DispatchMessageW(&message);
            }
            if (collector.closed) break;
        }
    }
    // Late hand-overs are refused from here on; their senders open their own.
    collector.closed = true;
    DestroyWindow(window);
}

// Hands the path to the collector's window; false when there is none or it
// refused.
bool HandOver(const std::wstring& name, const std::wstring& path, bool compare) {
    HWND collector = FindWindowExW(HWND_MESSAGE, nullptr, kCollectorClass, name.c_str());
    if (collector == nullptr) return false;
    COPYDATASTRUCT data{};
    data.dwData = compare ? kHandedCompareKind : kHandedFileKind;
    data.cbData = DWORD(path.size() * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(path.c_str());
    DWORD_PTR result = FALSE;
    return SendMessageTimeoutW(collector, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                               SMTO_ABORTIFHUNG, kSendTimeoutMilliseconds, &result) != 0 &&
           result == TRUE;
}

}  // namespace

std::wstring CollectorName() {
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    return L"Quandrel file collector " + std::to_wstring(session) + L" " + UserSid();
}

CollectedFiles CollectStartedFiles(const std::string& path, bool compare) {
    CollectedFiles collected;
    collected.compare = compare;
    const std::string fullPath = engine::FullPath(path);
    collected.paths.push_back(fullPath);
    const std::wstring name = CollectorName();
    // Local\: this session's namespace; the name itself names the user.
    const std::wstring mutexName = L"Local\\" + name;
    const std::wstring widePath = WideFromUtf8(fullPath);
    for (int attempt = 0; attempt < kFindAttempts; ++attempt) {
        HANDLE mutex = CreateMutexW(nullptr, FALSE, mutexName.c_str());
        if (mutex == nullptr) return collected;
        const DWORD waited = WaitForSingleObject(mutex, 0);
        if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
            Collector collector;
            Collect(collector, name);
            ReleaseMutex(mutex);
            CloseHandle(mutex);
            collected.paths.insert(collected.paths.end(), collector.paths.begin(),
                                   collector.paths.end());
            collected.compare = collected.compare || collector.compare;
            return collected;
        }
        // Another start collects: hand the file over, or wait for its window.
        const bool handed = HandOver(name, widePath, compare);
        CloseHandle(mutex);
        if (handed) {
            collected.open = false;
            return collected;
        }
        Sleep(kFindPauseMilliseconds);
    }
    return collected;
}

}  // namespace ui
