// Helpers for the window tests: recorded message boxes, scratch files and
// the rows the engine of this build computes.
#ifndef QUANDREL_TESTS_UI_TEST_SUPPORT_H
#define QUANDREL_TESTS_UI_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/calculation/calculator.h"
#include "ui/framework/message_box.h"

namespace ui_test {

// Records message boxes instead of showing them, for its lifetime.
class RecordedMessages final : public ui::MessageSink {
public:
    RecordedMessages() : previous_(ui::SetMessageSink(this)) {}
    ~RecordedMessages() override { ui::SetMessageSink(previous_); }
    RecordedMessages(const RecordedMessages&) = delete;
    RecordedMessages& operator=(const RecordedMessages&) = delete;

    void Show(const ui::MessageBoxRequest& request) override { shown.push_back(request); }
    // Questions are recorded too, and answered with `answer`.
    int Ask(const ui::MessageBoxRequest& request) override {
        shown.push_back(request);
        return answer;
    }

    // The string ids shown so far, in order.
    std::vector<unsigned> Ids() const {
        std::vector<unsigned> ids;
        for (const ui::MessageBoxRequest& request : shown) ids.push_back(request.stringId);
        return ids;
    }

    std::vector<ui::MessageBoxRequest> shown;
    int answer = IDNO;

private:
    ui::MessageSink* previous_;
};

// The Windows temporary folder, with its trailing backslash.
inline std::string TempFolder() {
    char path[MAX_PATH + 1];
    const DWORD length = GetTempPathA(sizeof path, path);
    return std::string(path, length);
}

// Writes `bytes` to `path`, replacing what was there.
inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

// A file name in Cyrillic, Greek and CJK characters, which no one ANSI code
// page holds together.
inline const wchar_t kUnicodeFileName[] =
    L"quandrel-\u0416\u0451\u043b\u0443\u0434\u044c-\u03a9\u03bc\u03ad\u03b3\u03b1-"
    L"\u6f22\u5b57.txt";

// The Windows temporary folder, with its trailing backslash, in UTF-16.
inline std::wstring WideTempFolder() {
    wchar_t path[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, path);
    return std::wstring(path, length);
}

// Writes `bytes` to the file at the UTF-16 `path`, replacing what was there.
inline void WriteBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// A file of `size` bytes of a fixed pattern, written in large pieces.
inline void WritePatternFile(const std::string& path, std::size_t size) {
    std::string piece(std::size_t(1) << 20, '\0');
    for (std::size_t i = 0; i < piece.size(); ++i) piece[i] = char(i * 7 + i / 251);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    for (std::size_t written = 0; written < size; written += piece.size()) {
        file.write(piece.data(), std::streamsize((std::min)(piece.size(), size - written)));
    }
}

inline std::string Utf8(const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string utf8(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), &utf8[0], length, nullptr,
                        nullptr);
    return utf8;
}

// Dispatches this thread's messages until `done` holds or `milliseconds`
// have passed; returns `done`'s last answer.
template <class Done>
bool PumpMessagesUntil(Done done, DWORD milliseconds = 5000) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > milliseconds) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

}  // namespace ui_test

#endif
