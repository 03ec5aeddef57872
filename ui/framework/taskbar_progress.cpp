/*
 * Shows progress on the window's taskbar button through the shell's ITaskbarList3. The constructor
 * starts COM and gets the object, Show sets the state and value, and the destructor clears the
 * indicator and releases the object. If getting the object fails, taskbar_ stays null and every
 * call does nothing.
 */
#include "taskbar_progress.h"

#include <objbase.h>
#include <shobjidl.h>

namespace ui {

TaskbarProgress::TaskbarProgress(HWND window) : window_(window) {
    comStarted_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    ITaskbarList3* taskbar = nullptr;
    if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                reinterpret_cast<void**>(&taskbar)))) {
        return;
    }
    if (FAILED(taskbar->HrInit())) {
        taskbar->Release();
        return;
    }
    taskbar_ = taskbar;
}

TaskbarProgress::~TaskbarProgress() {
    if (taskbar_ != nullptr) {
        taskbar_->SetProgressState(window_, TBPF_NOPROGRESS);
        taskbar_->Release();
    }
    // SUCCEEDED counts S_FALSE too, so each successful start is balanced here, even one where COM
    // was already running.
    if (comStarted_) CoUninitialize();
}

void TaskbarProgress::Show(int permille) {
    if (taskbar_ == nullptr) return;
    if (permille < 0) {
        taskbar_->SetProgressState(window_, TBPF_INDETERMINATE);
        return;
    }
    taskbar_->SetProgressState(window_, TBPF_NORMAL);
    taskbar_->SetProgressValue(window_, ULONGLONG(permille), 1000);
}

}  // namespace ui
