// One verification of a checksum list on a worker thread of its own. The
// worker posts one message when it has ended and touches the window in no
// other way; the window takes what has come meanwhile in batches.
#ifndef QUANDREL_UI_VERIFICATION_WORKER_H
#define QUANDREL_UI_VERIFICATION_WORKER_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/checksum_files/checksum_list.h"
#include "engine/checksum_files/list_verification.h"
#include "ui/framework/win32.h"
#include "ui/framework/worker_thread.h"

namespace ui {

class VerificationWorker {
public:
    // How a run failed: out of memory, or anything else thrown (or a worker
    // thread that could not start).
    static constexpr int kOutOfMemory = kJobOutOfMemory;
    static constexpr int kFailed = kJobFailed;

    // What has happened since the last batch.
    struct Batch {
        std::vector<engine::EntryResult> results;
        std::string currentFile;  // the file being checked, as listed
        std::uint64_t done = 0;   // bytes over the whole run
        std::uint64_t total = 0;
    };

    // Starts at once; `finishedMessage` is posted to `window` at the end.
    // HMAC entries take `hmacKey` when there is one. `files` reaches the
    // listed files and must outlive the thread (a static object).
    VerificationWorker(HWND window, UINT finishedMessage,
                       std::shared_ptr<const engine::ChecksumList> list, std::string listPath,
                       std::optional<std::string> hmacKey = std::nullopt,
                       engine::ListedFileAccess& files = engine::SystemFileAccess());
    // Stops the worker and waits for it. One held up in a read after a
    // fraction of a second is left to end on its own, posting nothing.
    ~VerificationWorker();
    VerificationWorker(const VerificationWorker&) = delete;
    VerificationWorker& operator=(const VerificationWorker&) = delete;

    Batch Take();
    // Asks the worker to stop after its current chunk, and breaks off a
    // read that waits for a device.
    void Cancel();
    // Gives up on a worker that does not end after Cancel (a read held up by
    // a device or a share): it ends on its own, unheard; whatever it finds
    // from now on is dropped, and the destructor does not wait for it.
    void Abandon();
    bool Finished() const;
    // Once finished: whether it stopped before the end, and 0 or how it failed.
    bool Stopped() const;
    int Failure() const;

private:
    struct Shared;

    std::shared_ptr<Shared> shared_;
    WorkerThread worker_;
    bool abandoned_ = false;
};

}  // namespace ui

#endif
