// Progress on the window's taskbar button, where the system offers it
// (ITaskbarList3); elsewhere it does nothing.
#ifndef QUANDREL_UI_TASKBAR_PROGRESS_H
#define QUANDREL_UI_TASKBAR_PROGRESS_H

#include "win32.h"

struct ITaskbarList3;

namespace ui {

class TaskbarProgress {
public:
    explicit TaskbarProgress(HWND window);
    // Takes the progress off the button.
    ~TaskbarProgress();
    TaskbarProgress(const TaskbarProgress&) = delete;
    TaskbarProgress& operator=(const TaskbarProgress&) = delete;

    // Per mille done; -1 for work of unknown size.
    void Show(int permille);

private:
    HWND window_;
    bool comStarted_ = false;
    ITaskbarList3* taskbar_ = nullptr;
};

}  // namespace ui

#endif
