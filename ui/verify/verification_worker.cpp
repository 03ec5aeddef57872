/*
 * Runs engine::VerifyList on a WorkerThread and passes its progress to the window through one
 * shared object. Shared is both the engine's observer and the state the window reads: the worker
 * writes results and the current file under the mutex and the byte counters atomically, and the
 * window swaps them out in Take. The end callback stores the status, sets finished and posts the
 * finished message unless window has been cleared. The destructor, Cancel and Abandon set
 * cancelled; the destructor or Abandon clears window when the thread is to be left running.
 */
#include "verification_worker.h"

#include <atomic>
#include <mutex>

namespace ui {

// What the window and the worker share. The worker holds it too, so a
// worker left to end on its own never outlives the list it reads.
struct VerificationWorker::Shared final : engine::VerificationObserver {
    Shared(HWND target, UINT message, std::shared_ptr<const engine::ChecksumList> checksums,
           std::string path, std::optional<std::string> key, engine::ListedFileAccess& access)
        : window(target),
          finishedMessage(message),
          list(std::move(checksums)),
          listPath(std::move(path)),
          hmacKey(std::move(key)),
          files(access) {}

    void OnTotal(std::uint64_t bytes) override { total = bytes; }
    // Returns false once Cancel or Abandon has set cancelled.
    bool KeepGoing() override { return !cancelled; }
    void OnFile(const std::string& name) override {
        const std::lock_guard<std::mutex> lock(mutex);
        currentFile = name;
    }
    bool OnProgress(std::uint64_t bytes, std::uint64_t) override {
        done = bytes;
        // Returning false asks the engine to stop; done counts bytes over the whole run, not
        // within the file.
        return !cancelled;
    }
    void OnResult(const engine::EntryResult& result) override {
        const std::lock_guard<std::mutex> lock(mutex);
        // Checked under the same lock Abandon takes, so no result can be added after Abandon has
        // cleared the list.
        if (!abandoned) pending.push_back(result);
    }

    // Atomic because the window's thread clears it while the end callback reads it.
    std::atomic<HWND> window;
    const UINT finishedMessage;
    const std::shared_ptr<const engine::ChecksumList> list;
    const std::string listPath;
    const std::optional<std::string> hmacKey;
    engine::ListedFileAccess& files;

    std::mutex mutex;  // guards pending, currentFile and abandoned
    bool abandoned = false;
    std::vector<engine::EntryResult> pending;
    std::string currentFile;
    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> total{0};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    bool stopped = false;
    // Plain fields, meant to be read once Finished is true; failure is stored just before
    // finished.
    int failure = 0;
};

VerificationWorker::VerificationWorker(HWND window, UINT finishedMessage,
                                       std::shared_ptr<const engine::ChecksumList> list,
                                       std::string listPath, std::optional<std::string> hmacKey,
                                       engine::ListedFileAccess& files)
    : shared_(std::make_shared<Shared>(window, finishedMessage, std::move(list),
                                       std::move(listPath), std::move(hmacKey), files)),
      worker_(
          [shared = shared_] {
              // A null key tells VerifyList there is none.
              const std::string* key = shared->hmacKey ? &*shared->hmacKey : nullptr;
              shared->stopped =
                  engine::VerifyList(*shared->list, shared->listPath, *shared, key, shared->files)
                      .stopped;
              return 0;
          },
          [shared = shared_](int status) {
              // Stored before finished, so Failure holds its value once Finished reports true.
              shared->failure = status;
              shared->finished = true;
              HWND target = shared->window;
              // The atomic is read once; once the window has let go it is null and nothing is
              // posted.
              if (target != nullptr) PostMessageW(target, shared->finishedMessage, 0, 0);
          }) {}

VerificationWorker::~VerificationWorker() {
    // An abandoned worker is not waited for; it ends on its own.
    if (abandoned_) return;
    // Stop gets the cancel step; if the thread does not end, window is cleared so its end posts
    // nothing to a window that may be gone.
    if (!worker_.Stop([this] { shared_->cancelled = true; })) shared_->window = nullptr;
}

VerificationWorker::Batch VerificationWorker::Take() {
    Batch batch;
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        // The swap hands the results over and leaves pending empty for the next batch.
        batch.results.swap(shared_->pending);
        batch.currentFile = shared_->currentFile;
    }
    // The counters are read outside the lock, so they can be slightly newer than the results.
    batch.done = shared_->done;
    batch.total = shared_->total;
    return batch;
}

void VerificationWorker::Cancel() {
    shared_->cancelled = true;
    // A read that blocks (a device) would never reach the observer.
    if (!Finished()) worker_.BreakOffRead();
}

void VerificationWorker::Abandon() {
    // Cleared first, so the end callback posts nothing from here on.
    shared_->window = nullptr;
    shared_->cancelled = true;
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->abandoned = true;
        // Flag and clear happen under one lock, so OnResult cannot slip a result in between them.
        shared_->pending.clear();
    }
    abandoned_ = true;
    // abandoned_ is set above so the destructor will not wait for this thread.
    worker_.BreakOffRead();
}

bool VerificationWorker::Finished() const { return shared_->finished; }

bool VerificationWorker::Stopped() const { return shared_->stopped; }

int VerificationWorker::Failure() const { return shared_->failure; }

}  // namespace ui
