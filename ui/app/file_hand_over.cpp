/*
 * The first start for this user and session to take a named mutex in the session's namespace
 * becomes the collector. It makes a message-only window titled with CollectorName, pumps its
 * messages until the CollectingMoment says the window is to open, and gathers the paths other
 * starts send with WM_COPYDATA. A later start fails to take the mutex, looks that window up by
 * class and title and sends its own path. When no window exists yet or the path is refused, it
 * closes its handle, pauses and tries again, up to 100 times. Once the window runs, Forward routes
 * late paths to a callback until a timer reaches moment_.End(), and Close frees window and mutex.
 */
#include "file_hand_over.h"

#include "ui/framework/win32.h"

#include <sddl.h>

#include <memory>

#include "engine/files/system_paths.h"
#include "ui/framework/unicode_text.h"
#include "ui/rules/file_hand_over.h"

namespace ui {

namespace {

// Collector and senders both use this class name; FindWindowExW matches it together with the
// title, which carries session and SID.
constexpr wchar_t kCollectorClass[] = L"QuandrelFileCollector";
// How long a start waits for a collector that holds the mutex but has not
// made its window yet, or for one that answers slowly.
constexpr int kFindAttempts = 100;
// 100 attempts with 20 ms pauses give about two seconds of waiting, not counting time spent inside
// HandOver.
constexpr DWORD kFindPauseMilliseconds = 20;
// When this passes, or at once if the collector is hung (SMTO_ABORTIFHUNG), the send counts as not
// handed over and the sender tries again.
constexpr UINT kSendTimeoutMilliseconds = 2000;

// The user's SID as text ("S-1-5-21-..."); empty when the token says none.
std::wstring UserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return std::wstring();
    DWORD size = 0;
    // This call, with no buffer, only learns the needed size; its failure is expected.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::wstring text;
    // The size stays 0 when even that query fails, and the text then stays empty.
    if (size > 0) {
        std::unique_ptr<unsigned char[]> buffer(new unsigned char[size]);
        if (GetTokenInformation(token, TokenUser, buffer.get(), size, &size)) {
            LPWSTR sid = nullptr;
            if (ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.get())->User.Sid,
                                       &sid)) {
                text = sid;
                // ConvertSidToStringSidW allocates the string with LocalAlloc, so it is freed here
                // once copied.
                LocalFree(sid);
            }
        }
    }
    CloseHandle(token);
    return text;
}

// Hands the path to the collector's window; false when there is none or it
// refused.
bool HandOver(const std::wstring& name, const std::wstring& path, bool compare) {
    // HWND_MESSAGE limits the search to message-only windows, where the collector's window lives.
    HWND collector = FindWindowExW(HWND_MESSAGE, nullptr, kCollectorClass, name.c_str());
    if (collector == nullptr) return false;
    COPYDATASTRUCT data{};
    // The collector reads this kind back through ReadHandedFile to learn whether the sender came
    // from the Compare verb.
    data.dwData = compare ? kHandedCompareKind : kHandedFileKind;
    // A byte count with no terminator: a 10-character path sends 20 bytes.
    data.cbData = DWORD(path.size() * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(path.c_str());
    DWORD_PTR result = FALSE;
    // True only when the message arrived in time and the collector's WindowProc answered TRUE,
    // that is, Take accepted it.
    return SendMessageTimeoutW(collector, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                               SMTO_ABORTIFHUNG, kSendTimeoutMilliseconds, &result) != 0 &&
           result == TRUE;
}

}  // namespace

std::wstring CollectorName() {
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    // The session number and the SID keep users and sessions apart; a failed session query leaves
    // 0 there.
    return L"Quandrel file collector " + std::to_wstring(session) + L" " + UserSid();
}

// moment_ starts from the construction tick and is replaced once this start becomes the collector.
FileCollector::FileCollector(const std::string& path, bool compare)
    : compare_(compare), moment_(GetTickCount64()) {
    const std::string fullPath = engine::FullPath(path);
    paths_.push_back(fullPath);
    const std::wstring name = CollectorName();
    // Local\: this session's namespace; the name itself names the user.
    const std::wstring mutexName = L"Local\\" + name;
    const std::wstring widePath = WideFromUtf8(fullPath);
    for (int attempt = 0; attempt < kFindAttempts; ++attempt) {
        // This opens the mutex when another start already made it; each attempt's handle is closed
        // unless it becomes mutex_.
        HANDLE mutex = CreateMutexW(nullptr, FALSE, mutexName.c_str());
        // With no mutex at all the start is neither collector nor handed over: Paths() holds only
        // its own file.
        if (mutex == nullptr) return;
        const DWORD waited = WaitForSingleObject(mutex, 0);
        // WAIT_ABANDONED means an earlier owner ended without releasing; ownership passes here all
        // the same.
        if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
            mutex_ = mutex;
            moment_ = CollectingMoment(GetTickCount64());
            WNDCLASSEXW windowClass{};
            windowClass.cbSize = sizeof windowClass;
            windowClass.lpfnWndProc = WindowProc;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.lpszClassName = kCollectorClass;
            // The result is not checked; a registration that failed shows up as a null window
            // below.
            RegisterClassExW(&windowClass);
            window_ = CreateWindowExW(0, kCollectorClass, name.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE,
                                      nullptr, GetModuleHandleW(nullptr), nullptr);
            if (window_ == nullptr) {
                // This releases the mutex, so a waiting start can become the collector instead.
                Close();
                return;
            }
            // Until this is set, WindowProc finds no collector and refuses every hand-over.
            SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
            // This blocks while Take appends arriving paths to paths_.
            WaitForOpening();
            // One file alone: nothing more is taken.
            if (paths_.size() == 1) Close();
            return;
        }
        // Another start collects: hand the file over, or wait for its window.
        const bool handed = HandOver(name, widePath, compare);
        // The handle is closed before the pause, so a later attempt can take the mutex if the
        // collector has released it.
        CloseHandle(mutex);
        if (handed) {
            handedOver_ = true;
            return;
        }
        // After the last attempt fails, the constructor returns with handedOver_ false, and this
        // start opens its own window.
        Sleep(kFindPauseMilliseconds);
    }
}

FileCollector::~FileCollector() { Close(); }

LRESULT CALLBACK FileCollector::WindowProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    // This is null before the constructor stores the pointer and after Close clears it.
    auto* collector = reinterpret_cast<FileCollector*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        return collector != nullptr && data != nullptr && collector->Take(*data) ? TRUE : FALSE;
    }
    if (message == WM_TIMER && collector != nullptr) {
        // Each accepted file moves End later, so the timer is set again until that end is reached.
        if (GetTickCount64() >= collector->moment_.End()) {
            collector->Close();
        } else {
            collector->ScheduleEnd();
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A hand-over from another process: untrusted, read by the rules.
bool FileCollector::Take(const COPYDATASTRUCT& data) {
    // ReadHandedFile checks kind and bytes; an empty result answers FALSE, and the sender tries
    // again.
    const std::optional<HandedFile> handed = ReadHandedFile(data.dwData, data.lpData, data.cbData);
    if (!handed) return false;
    if (forward_) {
        if (!forward_(handed->path)) return false;
    } else {
        paths_.push_back(handed->path);
        // Once any file comes from Compare, the whole collection compares.
        compare_ = compare_ || handed->compare;
    }
    moment_.Arrived(GetTickCount64());
    return true;
}

// Runs the collector's window until the moment the window is to open.
void FileCollector::WaitForOpening() {
    for (;;) {
        const std::uint64_t now = GetTickCount64();
        // Open() can move later while messages are dispatched, because Take calls Arrived.
        if (now >= moment_.Open()) return;
        // With no handles, WAIT_OBJECT_0 means input is waiting; a timeout goes back to check the
        // clock.
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(moment_.Open() - now),
                                      QS_ALLINPUT) != WAIT_OBJECT_0) {
            continue;
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // WM_QUIT is posted again, so the application's own loop still sees it and ends.
                PostQuitMessage(int(message.wParam));
                return;
            }
            DispatchMessageW(&message);
        }
    }
}

void FileCollector::Forward(std::function<bool(const std::string&)> take) {
    // Without a window, collecting has already ended and `take` is dropped.
    if (window_ == nullptr) return;
    forward_ = std::move(take);
    ScheduleEnd();
}

void FileCollector::ScheduleEnd() {
    const std::uint64_t now = GetTickCount64();
    const std::uint64_t end = moment_.End();
    // An end already passed gets 1 ms, so the timer fires at once and WindowProc closes.
    SetTimer(window_, 1, UINT(end > now ? end - now : 1), nullptr);
}

void FileCollector::Close() {
    // The callback is cleared first, so it is never called after Close.
    forward_ = nullptr;
    if (window_ != nullptr) {
        // Late hand-overs are refused from here on; their senders open their own.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
        window_ = nullptr;
    }
    if (mutex_ != nullptr) {
        // Handles are nulled after release, so the destructor's second Close does nothing.
        ReleaseMutex(mutex_);
        CloseHandle(mutex_);
        mutex_ = nullptr;
    }
}

}  // namespace ui
