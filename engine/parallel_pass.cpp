#include "parallel_pass.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "hasher.h"

namespace engine {

namespace {

// Buffers in flight: enough that fast hashers can run ahead of slow ones.
constexpr std::size_t kBufferCount = 6;

PassResult ResultOf(ReadResult read) {
    return read == ReadResult::Cancelled ? PassResult::Cancelled : PassResult::ReadFailed;
}

// The shared state of one pass. A chunk is a buffer with its sequence number;
// each hasher takes the chunks in sequence, one thread at a time, and a
// buffer is refilled once every hasher has had it. Whichever thread is free
// takes the hasher that lags furthest behind. Progress is told for a chunk
// once every hasher has had it, so it never runs ahead of the slowest.
//
// Anything thrown on any thread is kept (the first of it), stops the pass
// like a stop from the caller, and is thrown again once every thread has
// ended.
class Pass {
public:
    Pass(const std::vector<Hasher*>& hashers, const ReadChunk& read, const AfterChunk& afterChunk)
        : hashers_(hashers),
          read_(read),
          afterChunk_(afterChunk),
          next_(hashers.size(), 0),
          busy_(hashers.size(), false) {
        for (auto& buffer : buffers_) buffer.bytes.reset(new std::uint8_t[kPassChunkSize]);
    }

    PassResult Run(std::size_t threads) {
        std::vector<std::thread> helpers;
        try {
            helpers.reserve(threads - 1);
            for (std::size_t i = 1; i < threads; ++i) helpers.emplace_back([this] { Work(); });
        } catch (...) {
            // Fewer threads than asked for, for whatever reason: the calling
            // thread alone still completes the pass.
        }
        try {
            ReadAndWork();
        } catch (...) {
            Fail(std::current_exception());
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        changed_.notify_all();
        for (std::thread& t : helpers) t.join();
        if (failure_) std::rethrow_exception(failure_);
        return result_;
    }

private:
    struct Buffer {
        std::unique_ptr<std::uint8_t[]> bytes;
        std::uint32_t count = 0;
        std::uint64_t end = 0;    // bytes of the stream up to this chunk's end
        std::size_t waiting = 0;  // hashers that have yet to take it
    };

    Buffer& BufferOf(std::uint64_t chunk) { return buffers_[chunk % kBufferCount]; }

    // Keeps the first failure and stops the pass; takes the lock itself.
    void Fail(std::exception_ptr failure) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!failure_) failure_ = failure;
        stopping_ = true;
        changed_.notify_all();
    }

    // A hasher that can take its next chunk, the one furthest behind; or
    // none (hashers_.size()).
    std::size_t PickTask() const {
        std::size_t pick = hashers_.size();
        for (std::size_t h = 0; h < hashers_.size(); ++h) {
            if (busy_[h] || next_[h] >= published_) continue;
            if (pick == hashers_.size() || next_[h] < next_[pick]) pick = h;
        }
        return pick;
    }

    // Feeds one chunk to hasher h outside the lock; true if it ran. A hasher
    // that throws stops the pass; its chunk is never released.
    bool TryTask(std::unique_lock<std::mutex>& lock) {
        if (stopping_) return false;
        const std::size_t h = PickTask();
        if (h == hashers_.size()) return false;
        busy_[h] = true;
        Buffer& buffer = BufferOf(next_[h]);
        lock.unlock();
        std::exception_ptr failure;
        try {
            hashers_[h]->Update(buffer.bytes.get(), buffer.count);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        busy_[h] = false;
        if (failure) {
            if (!failure_) failure_ = failure;
            stopping_ = true;
        } else {
            ++next_[h];
            if (--buffer.waiting == 0) ++released_;
        }
        changed_.notify_all();
        return true;
    }

    // Helper threads: feed hashers until the reader has finished or the pass
    // stops.
    void Work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            if (TryTask(lock)) continue;
            // The reader finishes only once every chunk is fed.
            if (finished_ || stopping_) return;
            changed_.wait(lock);
        }
    }

    // Tells the caller of every chunk all hashers have had since the last
    // call; false when it says stop. Called with the lock held, on the
    // calling thread; the lock is let go meanwhile.
    bool TellProgress(std::unique_lock<std::mutex>& lock) {
        while (reported_ < released_) {
            const std::uint64_t done = BufferOf(reported_).end;
            ++reported_;
            if (!afterChunk_) continue;
            lock.unlock();
            const bool carryOn = afterChunk_(done);
            lock.lock();
            if (!carryOn) return false;
        }
        return true;
    }

    // Ends the pass early with `result`: running tasks finish their chunk
    // first, so no hasher is in use once the pass returns.
    void Stop(std::unique_lock<std::mutex>& lock, PassResult result) {
        result_ = result;
        stopping_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return NoTaskRunning(); });
    }

    // The calling thread reads while a buffer is free and feeds hashers while
    // none is; after the last chunk it helps until every hasher is done. It
    // tells progress whenever a chunk has reached every hasher. A throw from
    // the reader or the progress leaves through Run, which stops the pass.
    void ReadAndWork() {
        std::unique_lock<std::mutex> lock(mutex_);
        // Running tasks finish their chunk even when this thread throws.
        struct Drain {
            Pass& pass;
            std::unique_lock<std::mutex>& lock;
            ~Drain() {
                if (!lock.owns_lock()) lock.lock();
                pass.stopping_ = true;
                pass.changed_.notify_all();
                pass.changed_.wait(lock, [this] { return pass.NoTaskRunning(); });
            }
        } drain{*this, lock};

        std::uint64_t bytesRead = 0;
        bool more = true;
        while (more || released_ < published_) {
            if (!TellProgress(lock)) return Stop(lock, PassResult::Stopped);
            if (stopping_) return;  // a hasher failed
            if (more && published_ - released_ < kBufferCount) {
                Buffer& buffer = BufferOf(published_);
                lock.unlock();
                std::uint32_t count = 0;
                const ReadResult read = read_(buffer.bytes.get(), kPassChunkSize, &count);
                lock.lock();
                if (read != ReadResult::Ok) return Stop(lock, ResultOf(read));
                bytesRead += count;
                buffer.count = count;
                buffer.end = bytesRead;
                buffer.waiting = hashers_.size();
                ++published_;
                more = count == kPassChunkSize;
                changed_.notify_all();
            } else if (!TryTask(lock) && reported_ == released_ && released_ < published_ &&
                       !stopping_) {
                // Only a helper's task can move things on: wait for it. The
                // progress told above may have let the last one finish.
                changed_.wait(lock);
            }
        }
        if (!TellProgress(lock)) return Stop(lock, PassResult::Stopped);
    }

    bool NoTaskRunning() const {
        for (bool b : busy_) {
            if (b) return false;
        }
        return true;
    }

    const std::vector<Hasher*>& hashers_;
    const ReadChunk& read_;
    const AfterChunk& afterChunk_;
    Buffer buffers_[kBufferCount];

    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t published_ = 0;      // chunks read so far
    std::uint64_t released_ = 0;       // chunks every hasher has had
    std::uint64_t reported_ = 0;       // chunks whose progress has been told
    std::vector<std::uint64_t> next_;  // each hasher's next chunk
    std::vector<bool> busy_;
    bool finished_ = false;
    bool stopping_ = false;
    PassResult result_ = PassResult::Complete;
    std::exception_ptr failure_;
};

// One hasher: the plain loop on the calling thread.
PassResult RunAlone(Hasher* hasher, const ReadChunk& read, const AfterChunk& afterChunk) {
    std::unique_ptr<std::uint8_t[]> chunk(new std::uint8_t[kPassChunkSize]);
    std::uint64_t bytesRead = 0;
    std::uint32_t count = 0;
    do {
        const ReadResult result = read(chunk.get(), kPassChunkSize, &count);
        if (result != ReadResult::Ok) return ResultOf(result);
        if (hasher != nullptr) hasher->Update(chunk.get(), count);
        bytesRead += count;
        if (afterChunk && !afterChunk(bytesRead)) return PassResult::Stopped;
    } while (count == kPassChunkSize);
    return PassResult::Complete;
}

}  // namespace

PassResult RunPass(const std::vector<Hasher*>& hashers, const ReadChunk& read,
                   const AfterChunk& afterChunk) {
    if (hashers.size() <= 1) {
        return RunAlone(hashers.empty() ? nullptr : hashers[0], read, afterChunk);
    }
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    Pass pass(hashers, read, afterChunk);
    return pass.Run(std::min(cores, hashers.size()));
}

}  // namespace engine
