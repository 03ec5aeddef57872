// The thread behind each of the windows' long jobs (a calculation, a
// verification, a folder's checksum file): the job runs on a thread of its
// own so that the window keeps answering, nothing it throws leaves the
// thread, and a window that closes waits for it only a moment.
#ifndef QUANDREL_UI_WORKER_THREAD_H
#define QUANDREL_UI_WORKER_THREAD_H

#include <functional>

#include "win32.h"

namespace ui {

// How a job ended besides the status it returned: out of memory, or anything
// else thrown (or a thread that could not be started).
constexpr int kJobOutOfMemory = -1;
constexpr int kJobFailed = -2;

class WorkerThread {
public:
    // Runs `job` on a thread of its own, then `ended` there with its status
    // (or kJobOutOfMemory, kJobFailed when it threw). When no thread can be
    // started, `ended` runs at once on this thread with kJobFailed. Both keep
    // what they capture alive until the thread has ended.
    WorkerThread(std::function<int()> job, std::function<void(int status)> ended);
    // Closes the thread's handle; call Stop first.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Waits for the job to end, calling `cancel` (which asks it to stop) and
    // breaking off its reads before each wait. A job still held up after a
    // fraction of a second (in a read of a device that ignores being broken
    // off) is left to end on its own: false then.
    bool Stop(const std::function<void()>& cancel);
    // Breaks off a read the job waits in for data that may never come.
    void BreakOffRead();

private:
    struct Work;
    static unsigned __stdcall Run(void* work);

    HANDLE thread_ = nullptr;
};

}  // namespace ui

#endif
