/*
 * Makes one folder's checksum file on a thread started with _beginthreadex, sharing a Shared
 * object with it: the dialog side holds one shared_ptr, and the thread holds another copy passed
 * as its argument. Shared receives progress under a lock and posts at most one pending
 * kProgressMessage; once the run ends, Work stores a status (the engine's, kOutOfMemory or
 * kFailed), sets finished and posts kFinishedMessage. The destructor cancels and waits in short
 * steps; a thread still running after the patience runs out is left behind with its window
 * cleared.
 */
#include "folder_checksums_work.h"

#include <process.h>

#include <atomic>
#include <mutex>
#include <new>
#include <utility>

#include "engine/calculation_types.h"

namespace ui {

namespace {

// How long the dialog waits for a stopped worker to end, and how often it
// breaks off the worker's read meanwhile.
constexpr DWORD kPatienceMilliseconds = 300;
constexpr DWORD kRetryMilliseconds = 50;

}  // namespace

// What the dialog and the worker share. The worker holds it too, so a worker
// left to end on its own never outlives it.
struct FolderChecksumsWork::Shared final : engine::FolderObserver {
    Shared(HWND target, std::string folderPath, const digest::AlgorithmDescription& chosen,
           std::string checksumFile)
        : window(target),
          folder(std::move(folderPath)),
          algorithm(chosen),
          listPath(std::move(checksumFile)) {}

    // On the worker's thread.
    bool OnFolderProgress(const engine::FolderProgress& progress) override {
        if (cancelled) return false;
        {
            const std::lock_guard<std::mutex> lock(progressLock);
            latest = progress;
        }
        // One progress message at a time: the dialog reads the latest.
        if (!progressPosted.exchange(true)) Post(kProgressMessage);
        return true;
    }

    void Post(UINT message) {
        HWND target = window;
        if (target != nullptr) PostMessageW(target, message, 0, 0);
    }

    std::atomic<HWND> window;
    const std::string folder;
    const digest::AlgorithmDescription& algorithm;
    const std::string listPath;
    std::mutex progressLock;
    engine::FolderProgress latest;
    engine::FolderChecksums result;
    int status = engine::StatusSuccess;
    std::atomic<bool> finished{false};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> progressPosted{false};
};

FolderChecksumsWork::FolderChecksumsWork(HWND window, std::string folder,
                                         const digest::AlgorithmDescription& algorithm,
                                         std::string listPath)
    : shared_(std::make_shared<Shared>(window, std::move(folder), algorithm, std::move(listPath))) {
    // A thread start routine takes a single void*, so a copy of the shared_ptr goes to the heap
    // for Work to own and free.
    auto forWorker = std::make_unique<std::shared_ptr<Shared>>(shared_);
    thread_ =
        reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, Work, forWorker.get(), 0, nullptr));
    // When no thread starts, the run is reported as failed through the usual finished message, so
    // the dialog handles it like any other ending.
    if (thread_ == nullptr) {
        shared_->status = kFailed;
        shared_->finished = true;
        shared_->Post(kFinishedMessage);
        return;
    }
    // Released only once the thread exists; on failure the unique_ptr frees the copy.
    forWorker.release();  // the worker's now
}

FolderChecksumsWork::~FolderChecksumsWork() {
    if (thread_ == nullptr) return;
    // Each pass waits kRetryMilliseconds, so the waits begin at 0, 50, …, 300 ms. It gives up
    // after the seventh failed wait, about 350 ms in all.
    for (DWORD waited = 0;; waited += kRetryMilliseconds) {
        // Cancel runs on every pass because CancelSynchronousIo only breaks off I/O pending at
        // that moment; a read started afterwards needs another call.
        Cancel();
        if (WaitForSingleObject(thread_, kRetryMilliseconds) == WAIT_OBJECT_0) break;
        if (waited >= kPatienceMilliseconds) {
            // From here the thread's posts are dropped; its own shared_ptr keeps Shared alive
            // until it returns.
            shared_->window = nullptr;
            break;
        }
    }
    // Closing the handle does not end a thread that is still running; it only gives up this
    // object's way of waiting for it.
    CloseHandle(thread_);
}

unsigned __stdcall FolderChecksumsWork::Work(void* parameter) {
    // Taking ownership first means the heap copy is freed on every way out of Work, dropping the
    // thread's reference to Shared.
    const std::unique_ptr<std::shared_ptr<Shared>> holder(
        static_cast<std::shared_ptr<Shared>*>(parameter));
    Shared& shared = **holder;
    // Nothing may leave a thread's function.
    try {
        shared.result = engine::ComputeFolderChecksums(shared.folder, shared.algorithm,
                                                       shared.listPath, &shared);
        shared.status = shared.result.status;
    } catch (const std::bad_alloc&) {
        shared.status = kOutOfMemory;
    } catch (...) {
        shared.status = kFailed;
    }
    // Status is written before finished is set, so a reader that sees Finished() true gets the
    // final status.
    shared.finished = true;
    shared.Post(kFinishedMessage);
    return 0;
}

bool FolderChecksumsWork::Finished() const { return shared_->finished; }

engine::FolderProgress FolderChecksumsWork::TakeProgress() {
    shared_->progressPosted = false;
    const std::lock_guard<std::mutex> lock(shared_->progressLock);
    return shared_->latest;
}

void FolderChecksumsWork::Cancel() {
    shared_->cancelled = true;
    // CancelSynchronousIo makes a synchronous read blocked on the worker thread return rather than
    // wait, so the cancelled flag can be seen.
    if (!Finished() && thread_ != nullptr) CancelSynchronousIo(thread_);
}

int FolderChecksumsWork::Status() const { return shared_->status; }

engine::FolderChecksums FolderChecksumsWork::TakeResult() { return std::move(shared_->result); }

}  // namespace ui
