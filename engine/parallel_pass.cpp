#include "parallel_pass.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "hasher.h"

namespace engine {

namespace {

// Buffers in flight: enough that fast hashers can run ahead of slow ones.
constexpr std::size_t kBufferCount = 6;

// The shared state of one pass. A chunk is a buffer with its sequence number;
// each hasher takes the chunks in sequence, one thread at a time, and a
// buffer is refilled once every hasher has had it. Whichever thread is free
// takes the hasher that lags furthest behind.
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
            for (std::size_t i = 1; i < threads; ++i) helpers.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            // Fewer threads than asked for: the pass still completes.
        }
        ReadAndWork();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        changed_.notify_all();
        for (std::thread& t : helpers) t.join();
        return result_;
    }

private:
    struct Buffer {
        std::unique_ptr<std::uint8_t[]> bytes;
        std::uint32_t count = 0;
        std::size_t waiting = 0;  // hashers that have yet to take it
    };

    Buffer& BufferOf(std::uint64_t chunk) { return buffers_[chunk % kBufferCount]; }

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

    // Feeds one chunk to hasher h outside the lock; true if it ran.
    bool TryTask(std::unique_lock<std::mutex>& lock) {
        if (stopping_) return false;
        const std::size_t h = PickTask();
        if (h == hashers_.size()) return false;
        busy_[h] = true;
        Buffer& buffer = BufferOf(next_[h]);
        lock.unlock();
        hashers_[h]->Update(buffer.bytes.get(), buffer.count);
        lock.lock();
        busy_[h] = false;
        ++next_[h];
        if (--buffer.waiting == 0) ++released_;
        changed_.notify_all();
        return true;
    }

    // Helper threads: feed hashers until the reader has finished and no task
    // is left.
    void Work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            if (TryTask(lock)) continue;
            // The reader finishes only once every chunk is fed.
            if (finished_ || stopping_) return;
            changed_.wait(lock);
        }
    }

    // The calling thread reads while a buffer is free and feeds hashers while
    // none is; after the last chunk it helps until every hasher is done.
    void ReadAndWork() {
        std::unique_lock<std::mutex> lock(mutex_);
        std::uint64_t bytesRead = 0;
        bool more = true;
        while (more) {
            if (published_ - released_ < kBufferCount) {
                Buffer& buffer = BufferOf(published_);
                lock.unlock();
                std::uint32_t count = 0;
                const bool ok = read_(buffer.bytes.get(), kPassChunkSize, &count);
                bytesRead += count;
                const bool carryOn = ok && (!afterChunk_ || afterChunk_(bytesRead));
                lock.lock();
                if (!carryOn) {
                    result_ = ok ? PassResult::Stopped : PassResult::ReadFailed;
                    stopping_ = true;
                    changed_.notify_all();
                    // Tasks in progress finish their chunk before the pass ends.
                    changed_.wait(lock, [this] { return NoTaskRunning(); });
                    return;
                }
                buffer.count = count;
                buffer.waiting = hashers_.size();
                ++published_;
                more = count == kPassChunkSize;
                changed_.notify_all();
            } else if (!TryTask(lock)) {
                changed_.wait(lock);
            }
        }
        while (released_ < published_) {
            if (!TryTask(lock)) changed_.wait(lock);
        }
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
    std::vector<std::uint64_t> next_;  // each hasher's next chunk
    std::vector<bool> busy_;
    bool finished_ = false;
    bool stopping_ = false;
    PassResult result_ = PassResult::Complete;
};

// One hasher: the plain loop on the calling thread.
PassResult RunAlone(Hasher* hasher, const ReadChunk& read, const AfterChunk& afterChunk) {
    std::unique_ptr<std::uint8_t[]> chunk(new std::uint8_t[kPassChunkSize]);
    std::uint64_t bytesRead = 0;
    std::uint32_t count = 0;
    do {
        if (!read(chunk.get(), kPassChunkSize, &count)) return PassResult::ReadFailed;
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
