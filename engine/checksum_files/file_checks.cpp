#include "file_checks.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "engine/calculation/calculation_types.h"
#include "engine/calculation/digest_stream.h"
#include "engine/calculation/hasher.h"
#include "engine/calculation/parallel_pass.h"
#include "engine/calculation/read_break_off.h"

namespace engine {

namespace {

// From this size on, a file whose pass can use more than one core waits for
// the whole machine; a smaller one is hashed on its worker's core alone.
constexpr std::uint64_t kWholeMachineFrom = 4 * 1024 * 1024;
// How often the reports, waiting for a check, look at its progress; it is
// told when bytes have come, or after a while without any, so that a stop
// is heard while an open or a read is held up.
constexpr auto kTick = std::chrono::milliseconds(50);
constexpr auto kQuietTell = std::chrono::seconds(1);

}  // namespace

// One check on its way. Its state moves under the lock; the thread that
// took it (a worker or the calling thread) alone touches the check between.
struct FileChecks::Job {
    enum class State {
        Queued,   // waiting for a worker
        Running,  // a worker opens or hashes it
        Opened,   // opened, waiting for the whole machine
        Done,     // ready to report
    };

    std::unique_ptr<FileCheck> check;
    State state = State::Queued;
    bool known = false;      // opened or failed: OnFile may be told
    bool announced = false;  // OnFile told (calling thread)
    bool hashed = false;     // a pass ran over it
    std::unique_ptr<FileReader> reader;           // while opened, not yet read
    std::vector<std::unique_ptr<Hasher>> hashers;  // one per digest; null for NoKey
    std::atomic<std::uint64_t> read{0};
    std::uint64_t told = ~std::uint64_t(0);  // the last fileDone told (calling thread)
    std::exception_ptr failure;
};

FileChecks::FileChecks(FileCheckObserver& observer, ListedFileAccess& files,
                       const std::vector<std::uint8_t>* hmacKey, unsigned workers)
    : observer_(observer), files_(files), hmacKey_(hmacKey), window_(4 * std::size_t(workers) + 4) {
    try {
        workers_.reserve(workers);
        for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
    } catch (...) {
        // Fewer workers than asked for; with none, the calling thread checks.
    }
}

FileChecks::~FileChecks() {
    {
        Lock lock(mutex_);
        ending_ = true;
        cancelled_ = true;
        waiting_.clear();
        queued_.notify_all();
        // A worker held up by an open or a read ends once it is broken off.
        while (alive_ > 0) {
            for (ThreadReads* reads : reads_) reads->BreakOff();
            changed_.wait_for(lock, kTick);
        }
    }
    for (std::thread& worker : workers_) worker.join();
}

unsigned FileChecks::WorkersForChecks() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 1 ? cores : 0;
}

bool FileChecks::Add(std::unique_ptr<FileCheck> check) {
    if (stopped_) return false;
    auto job = std::make_unique<Job>();
    job->check = std::move(check);
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (job->check->path.empty()) {
            job->state = Job::State::Done;
            job->known = true;
        } else if (!workers_.empty()) {
            // Idle workers are woken for a few checks at a time, or when
            // this thread is about to wait, not for every small file.
            waiting_.push_back(job.get());
            if (idle_ > 0 && waiting_.size() >= window_ / 3) queued_.notify_one();
        }
        inOrder_.push_back(std::move(job));
    }
    return Pump(workers_.empty() ? 0 : window_);
}

bool FileChecks::Drain() { return Pump(0); }

// Whether the calling thread has enough to do at the head to be woken: a
// check there for the whole machine, half a window of checks done, or all
// of them. Otherwise its next look comes with the next tick, so that it
// does not wake for every small file.
bool FileChecks::WorthReporting() const {
    if (inOrder_.empty()) return false;
    if (inOrder_.front()->state == Job::State::Opened) return true;
    std::size_t done = 0;
    while (done < inOrder_.size() && inOrder_[done]->state == Job::State::Done) ++done;
    return done == inOrder_.size() || done >= window_ / 2;
}

void FileChecks::Work() {
    ThreadReads reads;
    Lock lock(mutex_);
    ++alive_;
    reads_.push_back(&reads);
    for (;;) {
        ++idle_;
        queued_.wait(lock, [this] { return ending_ || (!wholeMachine_ && !waiting_.empty()); });
        --idle_;
        if (ending_) {
            reads_.erase(std::find(reads_.begin(), reads_.end(), &reads));
            --alive_;
            changed_.notify_all();
            return;
        }
        Job& job = *waiting_.front();
        waiting_.pop_front();
        job.state = Job::State::Running;
        ++busy_;
        lock.unlock();
        bool hashNow = false;
        try {
            hashNow = Open(job, false);
        } catch (...) {
            job.failure = std::current_exception();
            job.reader.reset();
            job.hashers.clear();
        }
        lock.lock();
        job.known = true;
        if (hashNow) {
            lock.unlock();
            try {
                Hash(job, false);
            } catch (...) {
                job.failure = std::current_exception();
            }
            lock.lock();
        }
        job.state = job.reader ? Job::State::Opened : Job::State::Done;
        --busy_;
        if (busy_ == 0 || WorthReporting()) changed_.notify_all();
    }
}

// Opens the check's file and makes its hashers. True when it is to be hashed
// now; false when done already (not opened, a folder, nothing to compute) or,
// on a worker, when it waits for the whole machine with its reader kept.
bool FileChecks::Open(Job& job, bool wholeMachine) {
    FileCheck& check = *job.check;
    check.outcomes.assign(check.digests.size(), DigestOutcome::NotRead);
    auto reader = std::make_unique<FileReader>();
    const int status = files_.Open(check.path, *reader);
    check.directory = reader->IsDirectory();
    if (status != StatusSuccess) {
        check.error = reader->Error();
        return false;
    }
    check.opened = true;
    if (reader->HasSize()) check.size = std::int64_t(reader->Size());
    if (check.directory) {
        check.error = {StatusAccessDenied, "Is a directory"};
        return false;
    }
    std::vector<Hasher*> hashers;
    for (std::size_t i = 0; i < check.digests.size(); ++i) {
        const ListedDigest& listed = check.digests[i];
        std::unique_ptr<Hasher> hasher;
        if (!listed.hmac) {
            hasher = MakeHasher(*listed.algorithm);
        } else if (hmacKey_ != nullptr) {
            hasher = MakeHmacHasher(*listed.algorithm, hmacKey_->data(), hmacKey_->size());
        } else {
            check.outcomes[i] = DigestOutcome::NoKey;
        }
        if (hasher) hashers.push_back(hasher.get());
        job.hashers.push_back(std::move(hasher));
    }
    if (hashers.empty()) {
        job.hashers.clear();
        return false;
    }
    job.reader = std::move(reader);
    if (wholeMachine) return true;
    // A pipe, or a large file whose pass can use more than this core.
    const bool needsMachine =
        !job.reader->HasSize() ||
        (job.reader->Size() >= kWholeMachineFrom && PassThreads(hashers) > 1);
    return !needsMachine;
}

// Reads the opened file through its hashers, on this worker's core, or on
// every core from the calling thread, which tells the progress as it goes.
// False when the observer stopped the run meanwhile.
bool FileChecks::Hash(Job& job, bool wholeMachine) {
    FileCheck& check = *job.check;
    std::vector<Hasher*> hashers;
    for (const auto& hasher : job.hashers) {
        if (hasher) hashers.push_back(hasher.get());
    }
    job.hashed = true;
    bool carryOn = true;
    const StreamProgress progress = [&](std::uint64_t done, std::uint64_t) {
        job.read.store(done, std::memory_order_relaxed);
        if (!wholeMachine) return !cancelled_.load(std::memory_order_relaxed);
        job.told = done;
        lastTold_ = std::chrono::steady_clock::now();
        carryOn = observer_.OnProgress(reportedBytes_ + done, done);
        return carryOn;
    };
    // Whatever happens, the file is closed and the hashers go here.
    struct Release {
        Job& job;
        ~Release() {
            job.reader.reset();
            job.hashers.clear();
        }
    } release{job};
    const int status = DigestStream(*job.reader, hashers, progress, wholeMachine ? 0 : 1);
    check.bytesRead = job.read.load(std::memory_order_relaxed);
    if (status != StatusSuccess) {
        check.error = job.reader->Error();
        if (status == StatusCancelled) check.error.status = StatusCancelled;
        return carryOn;
    }
    check.read = true;
    std::size_t next = 0;
    for (std::size_t i = 0; i < check.digests.size(); ++i) {
        if (!job.hashers[i]) continue;
        check.outcomes[i] = HexDigest(*hashers[next++]) == check.digests[i].hex
                                ? DigestOutcome::Matches
                                : DigestOutcome::Differs;
    }
    return carryOn;
}

void FileChecks::Stop(Lock& lock) {
    (void)lock;
    stopped_ = true;
    cancelled_ = true;
    waiting_.clear();
    queued_.notify_all();
    for (ThreadReads* reads : reads_) reads->BreakOff();
}

bool FileChecks::Announce(Lock& lock, Job& job) {
    job.announced = true;
    if (job.check->path.empty()) return true;
    lock.unlock();
    observer_.OnFile(*job.check);
    lock.lock();
    return !stopped_;
}

bool FileChecks::Tick(Lock& lock, Job& job) {
    const bool moved = job.announced && job.read.load(std::memory_order_relaxed) != job.told;
    if (!moved && std::chrono::steady_clock::now() - lastTold_ < kQuietTell) return true;
    // A file whose open has taken a quiet second is named before it opens:
    // a hung one then shows which it is.
    if (!job.announced && job.state == Job::State::Running && !Announce(lock, job)) return false;
    return Tell(lock, job);
}

bool FileChecks::Tell(Lock& lock, Job& job) {
    lastTold_ = std::chrono::steady_clock::now();
    const std::uint64_t fileDone = job.announced ? job.read.load(std::memory_order_relaxed) : 0;
    if (job.announced) job.told = fileDone;
    lock.unlock();
    const bool carryOn = observer_.OnProgress(reportedBytes_ + fileDone, fileDone);
    lock.lock();
    if (!carryOn) Stop(lock);
    return carryOn;
}

// The head of the list on the calling thread: once every worker has
// finished its file, a pass over every core, with no worker starting
// another meanwhile. Without workers, any check is opened here too.
bool FileChecks::RunHere(Lock& lock, Job& job) {
    wholeMachine_ = true;
    while (busy_ > 0) {
        changed_.wait_for(lock, kTick);
        if (!Tick(lock, job)) {
            wholeMachine_ = false;
            return false;
        }
    }
    const bool opened = job.state == Job::State::Opened;
    job.state = Job::State::Running;
    lock.unlock();
    bool carryOn = true;
    try {
        bool hashNow = opened;
        if (!opened) {
            hashNow = Open(job, true);
            lock.lock();
            job.known = true;
            carryOn = Announce(lock, job);
            lock.unlock();
        }
        if (hashNow && carryOn) carryOn = Hash(job, true);
    } catch (...) {
        job.failure = std::current_exception();
        job.reader.reset();
        job.hashers.clear();
    }
    if (!lock.owns_lock()) lock.lock();
    wholeMachine_ = false;
    queued_.notify_all();
    job.state = Job::State::Done;
    if (!carryOn) Stop(lock);
    return carryOn;
}

// Reports the checks at the head that are done, in order, until at most
// `keep` are under way, running a check that needs the whole machine when
// its turn comes. False when the run is stopped.
bool FileChecks::Pump(std::size_t keep) {
    Lock lock(mutex_);
    for (;;) {
        if (stopped_) return false;
        if (inOrder_.empty()) return true;
        Job& head = *inOrder_.front();
        if (head.known && !head.announced && !Announce(lock, head)) return false;
        switch (head.state) {
            case Job::State::Done: {
                if (head.failure) {
                    const std::exception_ptr failure = head.failure;
                    inOrder_.pop_front();
                    std::rethrow_exception(failure);
                }
                if (head.hashed && head.told != head.check->bytesRead && !Tell(lock, head)) {
                    return false;
                }
                std::unique_ptr<Job> job = std::move(inOrder_.front());
                inOrder_.pop_front();
                lock.unlock();
                reportedBytes_ += job->check->bytesRead;
                const bool carryOn = observer_.OnChecked(*job->check);
                lock.lock();
                if (!carryOn) {
                    Stop(lock);
                    return false;
                }
                continue;
            }
            case Job::State::Opened:
                if (!RunHere(lock, head)) return false;
                continue;
            case Job::State::Queued:
                if (workers_.empty()) {
                    if (!RunHere(lock, head)) return false;
                    continue;
                }
                break;
            case Job::State::Running:
                break;
        }
        if (inOrder_.size() <= keep) return true;
        if (idle_ > 0 && !waiting_.empty()) queued_.notify_all();
        changed_.wait_for(lock, kTick);
        if (!Tick(lock, head)) return false;
    }
}

}  // namespace engine
