// Jobs done on worker threads and reported on the calling thread in the
// order they were added: many small files digested on every core, their
// lines and messages still in argument order, each as soon as it and all
// before it are done.
#ifndef QUANDREL_CLI_ORDERED_WORK_H
#define QUANDREL_CLI_ORDERED_WORK_H

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace cli {

class OrderedWork {
public:
    // With no workers every job runs on the calling thread as it is added.
    explicit OrderedWork(unsigned workers);
    ~OrderedWork();  // ends the workers; jobs not reported yet are dropped
    OrderedWork(const OrderedWork&) = delete;
    OrderedWork& operator=(const OrderedWork&) = delete;

    // `work` (may be empty) runs on a worker; `report` on this thread once
    // `work` and every earlier job are done. Waits when many jobs are under
    // way. An exception from `work` comes out of the call that reports it.
    void Add(std::function<void()> work, std::function<void()> report);
    // Reports every job added so far, waiting for them.
    void Drain();

private:
    struct Job {
        std::function<void()> work;
        std::function<void()> report;
        std::exception_ptr failure;
        bool done = false;
    };

    void Work();
    // Reports the leading jobs that are done; with `wait`, at least one.
    void ReportDone(bool wait);

    std::mutex mutex_;
    std::condition_variable queued_, finished_;
    std::deque<std::shared_ptr<Job>> inOrder_;  // added, not reported yet
    std::deque<std::shared_ptr<Job>> waiting_;  // added, not started yet
    bool ending_ = false;
    std::size_t window_;
    std::vector<std::thread> workers_;
};

// One worker per core: 0 on a machine of one core.
unsigned WorkersForFiles();

}  // namespace cli

#endif
