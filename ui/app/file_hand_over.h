// Explorer starts the program once per selected file. The first of those
// starts collects the files the others hand over and opens one window for
// all; the others end at once. One collector per user and session, found by
// name; only this hand-over goes through it.
#ifndef QUANDREL_UI_FILE_HAND_OVER_WIN32_H
#define QUANDREL_UI_FILE_HAND_OVER_WIN32_H

#include <functional>
#include <string>
#include <vector>

#include "ui/framework/win32.h"
#include "ui/rules/file_hand_over.h"

namespace ui {

class FileCollector {
public:
    // Hands `path` (UTF-8) to a process that collects now, or becomes the
    // collector and takes files until its window is to open
    // (CollectingMoment).
    FileCollector(const std::string& path, bool compare);
    // Stops collecting.
    ~FileCollector();
    FileCollector(const FileCollector&) = delete;
    FileCollector& operator=(const FileCollector&) = delete;

    // Whether the file went to another process: nothing to open then.
    bool HandedOver() const { return handedOver_; }
    // Full paths in UTF-8, this start's first.
    const std::vector<std::string>& Paths() const { return paths_; }
    // Whether any of them came from the Compare verb.
    bool Compare() const { return compare_; }

    // While the window runs (its message loop dispatches the collector's
    // messages): a selection's later files go to `take` until the collecting
    // ends; one that `take` refuses is tried again by its sender.
    void Forward(std::function<bool(const std::string&)> take);
    // Ends collecting: later starts open their own windows.
    void Close();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool Take(const COPYDATASTRUCT& data);
    void WaitForOpening();
    void ScheduleEnd();

    bool handedOver_ = false;
    std::vector<std::string> paths_;
    bool compare_ = false;
    CollectingMoment moment_;
    HANDLE mutex_ = nullptr;
    HWND window_ = nullptr;
    std::function<bool(const std::string&)> forward_;
};

// The name by which the collector is found: the same for every process of
// this user in this session, another for any other.
std::wstring CollectorName();

}  // namespace ui

#endif
