#include "worker_thread.h"

#include <process.h>

#include <memory>
#include <new>
#include <utility>

namespace ui {

namespace {

// How long a window waits for a stopped job to end, and how often it breaks
// off the job's read meanwhile.
constexpr DWORD kPatienceMilliseconds = 300;
constexpr DWORD kRetryMilliseconds = 50;

}  // namespace

struct WorkerThread::Work {
    std::function<int()> job;
    std::function<void(int)> ended;
};

WorkerThread::WorkerThread(std::function<int()> job, std::function<void(int status)> ended) {
    auto work = std::make_unique<Work>(Work{std::move(job), std::move(ended)});
    thread_ = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, Run, work.get(), 0, nullptr));
    if (thread_ == nullptr) {
        work->ended(kJobFailed);
        return;
    }
    work.release();  // the thread's now
}

WorkerThread::~WorkerThread() {
    if (thread_ != nullptr) CloseHandle(thread_);
}

bool WorkerThread::Stop(const std::function<void()>& cancel) {
    if (thread_ == nullptr) return true;
    // A job ends within one piece of data; only a read held up by a device
    // can keep it longer.
    for (DWORD waited = 0;; waited += kRetryMilliseconds) {
        cancel();
        BreakOffRead();
        if (WaitForSingleObject(thread_, kRetryMilliseconds) == WAIT_OBJECT_0) return true;
        if (waited >= kPatienceMilliseconds) return false;
    }
}

void WorkerThread::BreakOffRead() {
    if (thread_ != nullptr) CancelSynchronousIo(thread_);
}

unsigned __stdcall WorkerThread::Run(void* parameter) {
    const std::unique_ptr<Work> work(static_cast<Work*>(parameter));
    // Nothing may leave a thread's function: whatever is thrown becomes a
    // status the window reports.
    int status = kJobFailed;
    try {
        status = work->job();
    } catch (const std::bad_alloc&) {
        status = kJobOutOfMemory;
    } catch (...) {
        status = kJobFailed;
    }
    work->ended(status);
    return 0;
}

}  // namespace ui
