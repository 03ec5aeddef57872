// Lets a thread break off the open or read another thread is blocked in, as
// a stop must when that thread reads for it (a file on a share that stopped
// answering). On Windows through CancelSynchronousIo; elsewhere a read of a
// file cannot be broken off, and this does nothing.
#ifndef QUANDREL_ENGINE_READ_BREAK_OFF_H
#define QUANDREL_ENGINE_READ_BREAK_OFF_H

namespace engine {

class ThreadReads {
public:
    ThreadReads();  // the calling thread's
    ~ThreadReads();
    ThreadReads(const ThreadReads&) = delete;
    ThreadReads& operator=(const ThreadReads&) = delete;

    // From any thread: the open or read under way, if any, fails as
    // cancelled (StatusCancelled); one started after this call does not.
    void BreakOff();

private:
    void* thread_ = nullptr;
};

}  // namespace engine

#endif
