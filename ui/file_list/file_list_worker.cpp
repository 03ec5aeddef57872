/*
 * Digests the window's files on several threads and hands the results to the window in batches.
 * The worker object and the thread's two lambdas share one Shared through a shared_ptr. Run starts
 * up to FilesAtOnce helper threads, counting the calling thread as one. Each thread pulls the next
 * job index from an atomic counter and appends its Result to pending under the mutex. Take swaps
 * those results out from the window's thread. When Run returns, the second lambda records the
 * status, sets finished and posts the message, unless the destructor has cleared the window.
 */
#include "file_list_worker.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <thread>

#include "engine/calculation/digest_stream.h"
#include "engine/calculation/file_reader.h"
#include "engine/calculation/hasher.h"
#include "engine/calculation/parallel_pass.h"
#include "engine/files/paths.h"

namespace ui {

// What the window and the worker share; the worker holds it too, so that a
// worker left to end on its own never outlives what it reads.
struct FileListWorker::Shared {
    Shared(HWND target, UINT message, std::vector<Job> work, AlgorithmList list)
        : window(target),
          finishedMessage(message),
          jobs(std::move(work)),
          algorithms(std::move(list)) {}

    // Digests one file; false when the run was stopped meanwhile.
    bool Digest(const Job& job) {
        Result result;
        // The row index travels with the result, because threads finish in any order and the
        // window places each result by this index.
        result.row = job.row;
        {
            // Take reads currentFile from the window's thread, so it is written only under the
            // mutex.
            const std::lock_guard<std::mutex> lock(mutex);
            currentFile = std::string(engine::FileNameOf(job.path));
        }
        engine::FileReader reader;
        if (reader.OpenUtf8(job.path.c_str()) != engine::StatusSuccess) {
            // A file that cannot be opened still produces a result, with its reason, and counts as
            // done.
            result.problem = reader.Error().reason;
        } else {
            // The hashers own one hasher per algorithm, in the list's order; pointers is the plain
            // view that DigestStream takes.
            std::vector<std::unique_ptr<engine::Hasher>> hashers;
            std::vector<engine::Hasher*> pointers;
            for (const digest::AlgorithmDescription* algorithm : algorithms) {
                hashers.push_back(engine::MakeHasher(*algorithm));
                pointers.push_back(hashers.back().get());
            }
            // A file larger than one chunk is read on every core: it runs alone.
            const bool large = !reader.HasSize() || reader.Size() > engine::kPassChunkSize;
            // An unknown size also counts as large. The exclusive lock waits until every small
            // file's pass has ended, and small files wait while a large one holds it.
            int status;
            if (large) {
                const std::unique_lock<std::shared_mutex> alone(cores);
                status = engine::DigestStream(reader, pointers,
                                              [this](std::uint64_t, std::uint64_t) { return !cancelled; });
            } else {
                const std::shared_lock<std::shared_mutex> beside(cores);
                status = engine::DigestStream(reader, pointers,
                                              [this](std::uint64_t, std::uint64_t) { return !cancelled; });
            }
            // A cancelled pass pushes no result and is not counted, and Work then returns.
            if (status == engine::StatusCancelled) return false;
            if (status != engine::StatusSuccess) {
                result.problem = reader.Error().reason;
            } else {
                for (const auto& hasher : hashers) result.digests.push_back(engine::HexDigest(*hasher));
                // Digests from checksum files beside the file are looked up only on success and
                // only when there are algorithms.
                if (!algorithms.empty()) result.besideFile = engine::DigestsBesideFile(job.path);
            }
        }
        // Taking the mutex here makes the result and the new count visible to Take together.
        const std::lock_guard<std::mutex> lock(mutex);
        pending.push_back(std::move(result));
        ++filesDone;
        return true;
    }

    // One of the threads: takes the next file until none is left.
    void Work() {
        for (;;) {
            if (cancelled) return;
            // The atomic increment gives each index to exactly one thread. With 3 jobs and 4
            // threads, the fourth thread gets 3 and returns.
            const std::size_t index = next++;
            if (index >= jobs.size()) return;
            if (!Digest(jobs[index])) return;
        }
    }

    int Run() {
        // With 8 cores and 3 files, count is 3: two helpers plus this thread.
        const unsigned count = FilesAtOnce(jobs.size());
        std::vector<std::thread> helpers;
        std::exception_ptr failure;
        std::mutex failureMutex;
        // An exception in any thread cancels the rest, and only the first exception is kept.
        const auto guarded = [&] {
            try {
                Work();
            } catch (...) {
                cancelled = true;
                const std::lock_guard<std::mutex> lock(failureMutex);
                if (!failure) failure = std::current_exception();
            }
        };
        try {
            for (unsigned i = 1; i < count; ++i) helpers.emplace_back(guarded);
        } catch (...) {
            // Fewer helpers: this thread does the rest.
        }
        // The calling thread works too. All helpers are joined before stopped is set or a failure
        // is rethrown, so no helper still uses Shared afterwards.
        guarded();
        for (std::thread& helper : helpers) helper.join();
        stopped = cancelled;
        if (failure) std::rethrow_exception(failure);
        return 0;
    }

    // Atomic because the destructor clears it on the window's thread while the completion lambda
    // may read it.
    std::atomic<HWND> window;
    const UINT finishedMessage;
    const std::vector<Job> jobs;
    const AlgorithmList algorithms;

    std::shared_mutex cores;  // held alone by a large file's pass
    std::atomic<std::size_t> next{0};
    std::mutex mutex;  // guards pending, currentFile and filesDone
    std::vector<Result> pending;
    std::string currentFile;
    std::size_t filesDone = 0;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    bool stopped = false;
    int failure = 0;
};

// hardware_concurrency may report 0, hence the floor of 1. Zero files still gives 1, and 4 cores
// with 10 files gives 4.
unsigned FilesAtOnce(std::size_t files) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return unsigned(std::max<std::size_t>(1, std::min<std::size_t>(cores, files)));
}

FileListWorker::FileListWorker(HWND window, UINT finishedMessage, std::vector<Job> jobs,
                               AlgorithmList algorithms)
    : shared_(std::make_shared<Shared>(window, finishedMessage, std::move(jobs),
                                       std::move(algorithms))),
      worker_([shared = shared_] { return shared->Run(); },
              [shared = shared_](int status) {
                  shared->failure = status;
                  shared->finished = true;
                  // The window is read once; a null means the window no longer wants the message.
                  HWND target = shared->window;
                  if (target != nullptr) PostMessageW(target, shared->finishedMessage, 0, 0);
              }) {}

FileListWorker::~FileListWorker() {
    // When Stop returns false, the thread is left to end on its own, and clearing window keeps its
    // completion from posting to this window.
    if (!worker_.Stop([this] { shared_->cancelled = true; })) shared_->window = nullptr;
}

FileListWorker::Batch FileListWorker::Take() {
    Batch batch;
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    // The swap leaves pending empty, so each result is handed over exactly once.
    batch.results.swap(shared_->pending);
    batch.currentFile = shared_->currentFile;
    batch.filesDone = shared_->filesDone;
    batch.files = shared_->jobs.size();
    return batch;
}

void FileListWorker::Cancel() { shared_->cancelled = true; }

bool FileListWorker::Finished() const { return shared_->finished; }

bool FileListWorker::Stopped() const { return shared_->stopped; }

int FileListWorker::Failure() const { return shared_->failure; }

}  // namespace ui
