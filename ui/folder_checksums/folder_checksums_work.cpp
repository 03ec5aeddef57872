/*
 * Runs one checksum file for a folder on a WorkerThread and hands its progress, status and result
 * to the dialog through a Shared object that the dialog side and both worker callbacks hold by
 * shared_ptr. The first callback calls ComputeFolderChecksums with Shared as its observer. The
 * second stores the status, sets finished and posts kFinishedMessage. Progress is kept under a
 * lock, and at most one kProgressMessage is pending at a time; TakeProgress re-arms it. If Stop
 * gives up on the worker, the destructor clears the window so that the worker's later posts go
 * nowhere.
 */
#include "folder_checksums_work.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "engine/calculation/calculation_types.h"

namespace ui {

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
        // Returning false once cancelled is set is how Cancel and the destructor reach the engine,
        // at its next progress call.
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
        // Reading the atomic once means the handle that was tested against null is the one posted
        // to, even if the destructor clears it in between.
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
    : shared_(std::make_shared<Shared>(window, std::move(folder), algorithm, std::move(listPath))),
      worker_(
          [shared = shared_] {
              shared->result = engine::ComputeFolderChecksums(shared->folder, shared->algorithm,
                                                              shared->listPath, shared.get());
              // This value goes back to WorkerThread, which calls the second lambda with a status;
              // Status() reports whatever that lambda stores.
              return shared->result.status;
          },
          [shared = shared_](int status) {
              // The status is stored before finished is set, so a dialog that sees Finished() true
              // also reads the final status.
              shared->status = status;
              shared->finished = true;
              shared->Post(kFinishedMessage);
          }) {}

FolderChecksumsWork::~FolderChecksumsWork() {
    // When Stop returns false the worker is still running; with the window cleared its posts are
    // dropped, and the lambdas' copies of shared_ptr keep Shared alive until it ends.
    if (!worker_.Stop([this] { shared_->cancelled = true; })) shared_->window = nullptr;
}

bool FolderChecksumsWork::Finished() const { return shared_->finished; }

engine::FolderProgress FolderChecksumsWork::TakeProgress() {
    // The flag is cleared before latest is read. Progress stored after this read then posts a
    // fresh message, so no update goes unannounced.
    shared_->progressPosted = false;
    const std::lock_guard<std::mutex> lock(shared_->progressLock);
    return shared_->latest;
}

void FolderChecksumsWork::Cancel() {
    shared_->cancelled = true;
    if (!Finished()) worker_.BreakOffRead();
}

int FolderChecksumsWork::Status() const { return shared_->status; }

// This leaves Shared's result moved-from, so it is taken once.
engine::FolderChecksums FolderChecksumsWork::TakeResult() { return std::move(shared_->result); }

}  // namespace ui
