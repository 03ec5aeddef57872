// Checks of listed files against the digests a list gives for them, several
// at once, reported in list order. A small file is read and hashed whole on
// one worker, one file per core; a large one whose pass can use more than
// one core gets the whole machine once every worker has finished its file,
// so the machine never runs more threads than it has cores. Only a bounded
// window of checks is under way ahead of the reports, so a list of any
// length takes the memory of that window.
#ifndef QUANDREL_ENGINE_FILE_CHECKS_H
#define QUANDREL_ENGINE_FILE_CHECKS_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "digest/digest.h"
#include "engine/calculation/file_reader.h"
#include "listed_file_access.h"

namespace engine {

class ThreadReads;

// One digest a list gives for a file.
struct ListedDigest {
    const digest::AlgorithmDescription* algorithm = nullptr;
    bool hmac = false;
    std::string hex;  // lower case
};

enum class DigestOutcome {
    NotRead,  // the file could not be opened or read to its end
    Matches,
    Differs,
    NoKey,  // an HMAC digest, and no key given: never computed
};

// One file and the digests it is checked against, and, once it is reported,
// how that went. Callers may derive from it to carry what they report with.
struct FileCheck {
    virtual ~FileCheck() = default;

    std::string name;  // as the list gives it
    // What ListedFileAccess::Open gets; empty: nothing is opened, and the
    // check is only reported in its place (a bad line, a refused name).
    std::string path;
    std::vector<ListedDigest> digests;

    // Filled in before it is reported.
    bool opened = false;      // the open succeeded
    bool directory = false;   // the name is a folder: opened (POSIX) or not, never read
    std::int64_t size = -1;   // once opened, when the file can tell
    FileError error;          // why the open or the read failed
    std::uint64_t bytesRead = 0;
    bool read = false;        // every digest with a key had the whole file
    std::vector<DigestOutcome> outcomes;  // one per digest
};

class FileCheckObserver {
public:
    virtual ~FileCheckObserver() = default;
    // The check the reports wait for next begins, or is known (`size` once
    // opened): once per check with a path, in list order, before its report.
    virtual void OnFile(const FileCheck&) {}
    // Bytes read of the checks reported so far and of the one told by
    // OnFile, and of that one alone; told while it is read and once more
    // before its report. False stops the run: the check in hand and all after
    // it stay unreported, and the reads under way are broken off.
    virtual bool OnProgress(std::uint64_t done, std::uint64_t fileDone) {
        (void)done;
        (void)fileDone;
        return true;
    }
    // One check, in list order. A check whose read was broken off from
    // elsewhere (error.status StatusCancelled) comes too; false stops the run.
    virtual bool OnChecked(FileCheck&) = 0;
};

class FileChecks {
public:
    // Checks on `workers` threads (0: each on the calling thread as it is
    // added); HMAC digests with `hmacKey`, or none when it is null. Every
    // callback of `observer` runs on the calling thread, one at a time.
    FileChecks(FileCheckObserver& observer, ListedFileAccess& files,
               const std::vector<std::uint8_t>* hmacKey, unsigned workers = WorkersForChecks());
    // Stops checks under way, breaking off their reads, and ends the
    // workers; checks not reported are dropped.
    ~FileChecks();
    FileChecks(const FileChecks&) = delete;
    FileChecks& operator=(const FileChecks&) = delete;

    // Queues a check, reports those done before it, and waits while the
    // window is full. False, and the check dropped, once the run is stopped.
    // An exception from a check's hashers or from the observer comes out of
    // the call that reports that check.
    bool Add(std::unique_ptr<FileCheck> check);
    // Reports every check added so far, waiting for them; false when stopped.
    bool Drain();
    bool Stopped() const { return stopped_; }

    // One worker per core: 0 on a machine of one core.
    static unsigned WorkersForChecks();

private:
    struct Job;

    using Lock = std::unique_lock<std::mutex>;

    void Work();
    bool Open(Job& job, bool wholeMachine);
    bool Hash(Job& job, bool wholeMachine);
    bool Pump(std::size_t keep);
    bool RunHere(Lock& lock, Job& job);
    bool Announce(Lock& lock, Job& job);
    bool Tick(Lock& lock, Job& job);
    bool Tell(Lock& lock, Job& job);
    void Stop(Lock& lock);
    bool WorthReporting() const;

    FileCheckObserver& observer_;
    ListedFileAccess& files_;
    const std::vector<std::uint8_t>* hmacKey_;
    const std::size_t window_;

    std::mutex mutex_;
    std::condition_variable queued_;   // workers: a check to take, or the end
    std::condition_variable changed_;  // the calling thread: a check moved on
    std::deque<std::unique_ptr<Job>> inOrder_;  // added, not reported yet
    std::deque<Job*> waiting_;                  // added, not started yet
    std::size_t busy_ = 0;       // workers inside a check
    std::size_t alive_ = 0;      // workers not ended
    std::size_t idle_ = 0;       // workers waiting for a check
    std::vector<ThreadReads*> reads_;  // theirs, to break off on a stop
    bool wholeMachine_ = false;  // the calling thread runs a pass on every core
    bool ending_ = false;
    bool stopped_ = false;                  // on the calling thread
    std::atomic<bool> cancelled_{false};  // read by the workers' passes
    std::uint64_t reportedBytes_ = 0;      // on the calling thread
    std::chrono::steady_clock::time_point lastTold_ = std::chrono::steady_clock::now();  // likewise
    std::vector<std::thread> workers_;
};

}  // namespace engine

#endif
