// Helpers for the window tests: recorded message boxes, scratch files and
// the rows the engine of this build computes.
#ifndef QUANDREL_TESTS_UI_TEST_SUPPORT_H
#define QUANDREL_TESTS_UI_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/calculator.h"
#include "ui/message_box.h"

namespace ui_test {

// Records message boxes instead of showing them, for its lifetime.
class RecordedMessages final : public ui::MessageSink {
public:
    RecordedMessages() : previous_(ui::SetMessageSink(this)) {}
    ~RecordedMessages() override { ui::SetMessageSink(previous_); }
    RecordedMessages(const RecordedMessages&) = delete;
    RecordedMessages& operator=(const RecordedMessages&) = delete;

    void Show(const ui::MessageBoxRequest& request) override { shown.push_back(request); }

    // The string ids shown so far, in order.
    std::vector<unsigned> Ids() const {
        std::vector<unsigned> ids;
        for (const ui::MessageBoxRequest& request : shown) ids.push_back(request.stringId);
        return ids;
    }

    std::vector<ui::MessageBoxRequest> shown;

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

}  // namespace ui_test

#endif
