#include "verification_worker.h"

#include <process.h>

#include <atomic>
#include <mutex>
#include <new>

namespace ui {

namespace {

// How long the window waits for a stopped worker, and how often it breaks
// off the worker's read meanwhile.
constexpr DWORD kPatienceMilliseconds = 300;
constexpr DWORD kRetryMilliseconds = 50;

}  // namespace

// What the window and the worker share. The worker holds it too, so a
// worker left to end on its own never outlives the list it reads.
struct VerificationWorker::Shared final : engine::VerificationObserver {
    Shared(HWND target, UINT message, std::shared_ptr<const engine::ChecksumList> checksums,
           std::string path)
        : window(target),
          finishedMessage(message),
          list(std::move(checksums)),
          listPath(std::move(path)) {}

    void OnTotal(std::uint64_t bytes) override { total = bytes; }
    void OnFile(const std::string& name) override {
        const std::lock_guard<std::mutex> lock(mutex);
        currentFile = name;
    }
    bool OnProgress(std::uint64_t bytes, std::uint64_t) override {
        done = bytes;
        return !cancelled;
    }
    void OnResult(const engine::EntryResult& result) override {
        const std::lock_guard<std::mutex> lock(mutex);
        pending.push_back(result);
    }

    std::atomic<HWND> window;
    const UINT finishedMessage;
    const std::shared_ptr<const engine::ChecksumList> list;
    const std::string listPath;

    std::mutex mutex;  // guards pending and currentFile
    std::vector<engine::EntryResult> pending;
    std::string currentFile;
    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> total{0};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    bool stopped = false;
    int failure = 0;
};

VerificationWorker::VerificationWorker(HWND window, UINT finishedMessage,
                                       std::shared_ptr<const engine::ChecksumList> list,
                                       std::string listPath)
    : shared_(
          std::make_shared<Shared>(window, finishedMessage, std::move(list), std::move(listPath))) {
    auto forWorker = std::make_unique<std::shared_ptr<Shared>>(shared_);
    thread_ =
        reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, Work, forWorker.get(), 0, nullptr));
    if (thread_ == nullptr) {
        shared_->failure = kFailed;
        shared_->finished = true;
        PostMessageW(window, finishedMessage, 0, 0);
        return;
    }
    forWorker.release();  // the worker's now
}

VerificationWorker::~VerificationWorker() {
    if (thread_ == nullptr) return;
    for (DWORD waited = 0;; waited += kRetryMilliseconds) {
        Cancel();
        if (WaitForSingleObject(thread_, kRetryMilliseconds) == WAIT_OBJECT_0) break;
        if (waited >= kPatienceMilliseconds) {
            shared_->window = nullptr;
            break;
        }
    }
    CloseHandle(thread_);
}

unsigned __stdcall VerificationWorker::Work(void* parameter) {
    const std::unique_ptr<std::shared_ptr<Shared>> holder(
        static_cast<std::shared_ptr<Shared>*>(parameter));
    Shared& shared = **holder;
    // Nothing may leave a thread's function: whatever is thrown becomes a
    // failure the window reports.
    try {
        shared.stopped = engine::VerifyList(*shared.list, shared.listPath, shared).stopped;
    } catch (const std::bad_alloc&) {
        shared.failure = kOutOfMemory;
    } catch (...) {
        shared.failure = kFailed;
    }
    shared.finished = true;
    HWND target = shared.window;
    if (target != nullptr) PostMessageW(target, shared.finishedMessage, 0, 0);
    return 0;
}

VerificationWorker::Batch VerificationWorker::Take() {
    Batch batch;
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        batch.results.swap(shared_->pending);
        batch.currentFile = shared_->currentFile;
    }
    batch.done = shared_->done;
    batch.total = shared_->total;
    return batch;
}

void VerificationWorker::Cancel() {
    shared_->cancelled = true;
    // A read that blocks (a device) would never reach the observer.
    if (!Finished() && thread_ != nullptr) CancelSynchronousIo(thread_);
}

bool VerificationWorker::Finished() const { return shared_->finished; }

bool VerificationWorker::Stopped() const { return shared_->stopped; }

int VerificationWorker::Failure() const { return shared_->failure; }

}  // namespace ui
