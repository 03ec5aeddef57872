/*
 * Runs each job's work on worker threads and its report on the thread that adds jobs, in the order
 * the jobs were added. One mutex guards two queues: waiting_ holds jobs no worker has taken yet,
 * and inOrder_ holds jobs not yet reported. Workers mark jobs done, and ReportDone pops inOrder_
 * only from its front, and only while that job is done. Add blocks once more than window_ jobs are
 * unreported, and Drain must be called to report the rest.
 */
#include "ordered_work.h"

namespace cli {

// The window is four unreported jobs per worker plus four: with 8 workers, Add starts blocking at
// 37 pending.
OrderedWork::OrderedWork(unsigned workers) : window_(4 * std::size_t(workers) + 4) {
    for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

OrderedWork::~OrderedWork() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
        // Workers return as soon as they see ending_, so unstarted jobs are dropped here.
        waiting_.clear();
    }
    queued_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void OrderedWork::Add(std::function<void()> work, std::function<void()> report) {
    auto job = std::make_shared<Job>();
    job->report = std::move(report);
    // A job run inline still waits behind any earlier unreported job, so the order holds.
    if (workers_.empty() || !work) {
        if (work) work();
        job->done = true;
        std::unique_lock<std::mutex> lock(mutex_);
        if (inOrder_.empty()) {
            lock.unlock();
            job->report();
            return;
        }
        inOrder_.push_back(std::move(job));
    } else {
        job->work = std::move(work);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            inOrder_.push_back(job);
            waiting_.push_back(std::move(job));
        }
        queued_.notify_one();
    }
    std::size_t pending;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending = inOrder_.size();
    }
    ReportDone(pending > window_);
}

void OrderedWork::Drain() {
    while (true) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (inOrder_.empty()) return;
        }
        ReportDone(true);
    }
}

void OrderedWork::ReportDone(bool wait) {
    while (true) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (wait) finished_.wait(lock, [this] { return inOrder_.empty() || inOrder_.front()->done; });
            if (inOrder_.empty() || !inOrder_.front()->done) return;
            job = std::move(inOrder_.front());
            inOrder_.pop_front();
        }
        // Only the first pass may block; later passes take only jobs that are already done.
        wait = false;
        // Reported outside the lock: the report may add jobs or take long to print.
        if (job->failure) std::rethrow_exception(job->failure);
        job->report();
    }
}

void OrderedWork::Work() {
    while (true) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            queued_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
            if (ending_) return;
            job = std::move(waiting_.front());
            waiting_.pop_front();
        }
        try {
            job->work();
        } catch (...) {
            job->failure = std::current_exception();
        }
        job->work = nullptr;  // its captures (an open file) end here, on the worker
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job->done = true;
        }
        finished_.notify_all();
    }
}

unsigned WorkersForFiles() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 1 ? cores : 0;
}

}  // namespace cli
