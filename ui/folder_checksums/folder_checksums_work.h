// One checksum file for a folder made on a worker thread of its own, so that
// the dialog keeps answering meanwhile. The worker tells the dialog how far it
// has come and that it has ended with two private messages, and touches the
// window in no other way; the dialog reads the rest from this object.
#ifndef QUANDREL_UI_FOLDER_CHECKSUMS_WORK_H
#define QUANDREL_UI_FOLDER_CHECKSUMS_WORK_H

#include <memory>
#include <string>

#include "engine/checksum_files/folder_checksums.h"
#include "ui/framework/win32.h"
#include "ui/framework/worker_thread.h"

namespace ui {

class FolderChecksumsWork {
public:
    // Posted when there is news of the run (TakeProgress).
    static constexpr UINT kProgressMessage = WM_APP + 11;
    // Posted once the run has ended (Finished).
    static constexpr UINT kFinishedMessage = WM_APP + 12;
    // What ended a run besides the engine's status.
    static constexpr int kOutOfMemory = kJobOutOfMemory;
    static constexpr int kFailed = kJobFailed;  // anything else thrown, or no thread

    // Starts at once; the messages go to `window`.
    FolderChecksumsWork(HWND window, std::string folder,
                        const digest::AlgorithmDescription& algorithm, std::string listPath);
    // Stops the worker and waits for it; one held up in a read longer than a
    // fraction of a second is left to end on its own, its messages going
    // nowhere.
    ~FolderChecksumsWork();
    FolderChecksumsWork(const FolderChecksumsWork&) = delete;
    FolderChecksumsWork& operator=(const FolderChecksumsWork&) = delete;

    bool Finished() const;
    // The latest progress; the worker may post the next message.
    engine::FolderProgress TakeProgress();
    // Asks the worker to stop at its next chunk, and breaks off a read that
    // waits.
    void Cancel();

    // Once finished: the engine's status (StatusSuccess, StatusCancelled) or
    // kOutOfMemory, kFailed; and what the run found.
    int Status() const;
    engine::FolderChecksums TakeResult();

private:
    struct Shared;

    std::shared_ptr<Shared> shared_;
    WorkerThread worker_;
};

}  // namespace ui

#endif
