// The digests of the file-list window's files on a worker thread: small
// files several at once, one a core, a large one alone (its pass already uses
// every core). The worker posts one message when it has ended and touches the
// window in no other way; the window takes what has come meanwhile.
#ifndef QUANDREL_UI_FILE_LIST_WORKER_H
#define QUANDREL_UI_FILE_LIST_WORKER_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/checksum_files/expected_digests.h"
#include "ui/framework/win32.h"
#include "ui/framework/worker_thread.h"
#include "ui/rules/file_list_rows.h"

namespace ui {

class FileListWorker {
public:
    static constexpr int kOutOfMemory = kJobOutOfMemory;
    static constexpr int kFailed = kJobFailed;

    // One file's outcome.
    struct Result {
        std::size_t row = 0;  // the index given with its path
        std::vector<std::string> digests;
        std::string problem;
        std::vector<engine::ExpectedDigest> besideFile;
    };
    struct Batch {
        std::vector<Result> results;
        std::string currentFile;  // a file being digested
        std::size_t filesDone = 0;
        std::size_t files = 0;
    };
    struct Job {
        std::size_t row;
        std::string path;
    };

    // Starts at once; `finishedMessage` is posted to `window` at the end.
    FileListWorker(HWND window, UINT finishedMessage, std::vector<Job> jobs,
                   AlgorithmList algorithms);
    // Stops the worker and waits for it a moment.
    ~FileListWorker();
    FileListWorker(const FileListWorker&) = delete;
    FileListWorker& operator=(const FileListWorker&) = delete;

    Batch Take();
    void Cancel();
    bool Finished() const;
    // Once finished: whether it stopped before the end, and 0 or how it failed.
    bool Stopped() const;
    int Failure() const;

private:
    struct Shared;

    std::shared_ptr<Shared> shared_;
    WorkerThread worker_;
};

// How many files at once: one a core, no more than there are files.
unsigned FilesAtOnce(std::size_t files);

}  // namespace ui

#endif
