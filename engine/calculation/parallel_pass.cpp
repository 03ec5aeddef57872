#include "parallel_pass.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "hasher.h"
#include "mapped_read.h"
#include "side_by_side.h"
#include "split_hasher.h"

namespace engine {

namespace {

// Chunks in flight: enough that fast hashers can run ahead of slow ones, and
// that every thread can prepare a chunk of a split hasher while the next ones
// are read.
constexpr std::size_t kLeastChunksInFlight = 6;

PassResult ResultOf(ReadResult read) {
    return read == ReadResult::Cancelled ? PassResult::Cancelled : PassResult::ReadFailed;
}

// Runs `work` over the chunk's bytes; for a lent chunk under ReadMapped.
// Returns 0, or the system's error code when its bytes could not be read.
template <class Work>
int OnChunk(const Chunk& chunk, Work&& work) {
    if (chunk.mapped) return ReadMapped(chunk.bytes, chunk.count, work);
    work();
    return 0;
}

// The source over a read function: every chunk read into the pass's buffer.
class ReadingSource final : public ChunkSource {
public:
    explicit ReadingSource(const ReadChunk& read) : read_(read) {}
    ReadResult Next(std::uint8_t* buffer, Chunk* chunk) override {
        chunk->bytes = buffer;
        chunk->mapped = false;
        return read_(buffer, kPassChunkSize, &chunk->count);
    }

private:
    const ReadChunk& read_;
};

// The shared state of one pass. A chunk is a buffer with its sequence number;
// each hasher takes the chunks in sequence, one thread at a time, and a
// buffer is refilled once every hasher has had it. Whichever thread is free
// takes the hasher that lags furthest behind. Progress is told for a chunk
// once every hasher has had it, so it never runs ahead of the slowest.
//
// A split hasher (split_hasher.h) takes its whole chunks on any thread, several
// at once, each prepared apart; the prepared chunks are combined in order,
// under the lock, as soon as the ones before them are. Its last chunk, when
// short, goes to Update once everything before it is combined.
//
// Anything thrown on any thread is kept (the first of it), stops the pass
// like a stop from the caller, and is thrown again once every thread has
// ended. A fault on a lent chunk stops it as a failed read.
class Pass {
public:
    Pass(const std::vector<Hasher*>& hashers, ChunkSource& source, const AfterChunk& afterChunk,
         std::size_t threads)
        : hashers_(hashers),
          source_(source),
          afterChunk_(afterChunk),
          buffers_(std::max(kLeastChunksInFlight, 2 * threads)),
          next_(hashers.size(), 0),
          running_(hashers.size(), 0),
          split_(hashers.size(), nullptr),
          claimed_(hashers.size(), 0),
          start_(hashers.size(), 0) {
        for (std::size_t h = 0; h < hashers.size(); ++h) {
            auto* split = dynamic_cast<SplitHasher*>(hashers[h]);
            // Whole chunks must start whole pieces of the hasher's message.
            if (split != nullptr && split->BytesSoFar() % kPassChunkSize == 0) {
                split_[h] = split;
                start_[h] = split->BytesSoFar();
            }
        }
        for (auto& buffer : buffers_) {
            buffer.bytes.reset(new std::uint8_t[kPassChunkSize]);
            buffer.prepared.reset(new SplitHasher::Prepared[hashers.size()]);
            buffer.ready.assign(hashers.size(), false);
        }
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
        if (fault_ != 0) source_.Faulted(fault_);
        return result_;
    }

private:
    struct Buffer {
        std::unique_ptr<std::uint8_t[]> bytes;
        Chunk chunk;              // in `bytes` or lent by the source
        std::uint64_t end = 0;    // bytes of the stream up to this chunk's end
        std::size_t waiting = 0;  // hashers that have yet to take it
        // What each split hasher prepared from it, ready until combined.
        std::unique_ptr<SplitHasher::Prepared[]> prepared;
        std::vector<bool> ready;
    };

    // Hasher `hasher` takes chunk `chunk`: whole, by Prepare, or by Update.
    struct Task {
        std::size_t hasher;
        std::uint64_t chunk;
        bool prepare;
    };

    Buffer& BufferOf(std::uint64_t chunk) { return buffers_[chunk % buffers_.size()]; }

    // Keeps the first failure and stops the pass; takes the lock itself.
    void Fail(std::exception_ptr failure) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!failure_) failure_ = failure;
        stopping_ = true;
        changed_.notify_all();
    }

    // The task of the hasher furthest behind that can take a chunk; or none
    // (hasher == hashers_.size()). A plain hasher runs one task at a time; a
    // split one prepares any number of whole chunks at once.
    Task PickTask() const {
        Task pick{hashers_.size(), 0, false};
        for (std::size_t h = 0; h < hashers_.size(); ++h) {
            Task task{h, next_[h], false};
            if (split_[h] != nullptr) {
                task.chunk = claimed_[h];
                if (task.chunk >= published_) continue;
                task.prepare = buffers_[task.chunk % buffers_.size()].chunk.count == kPassChunkSize;
                if (!task.prepare && (running_[h] != 0 || next_[h] != task.chunk)) continue;
            } else if (running_[h] != 0 || task.chunk >= published_) {
                continue;
            }
            if (pick.hasher == hashers_.size() || task.chunk < pick.chunk) pick = task;
        }
        return pick;
    }

    // A chunk hasher h is done with.
    void Release(std::size_t h, Buffer& buffer) {
        ++next_[h];
        if (--buffer.waiting == 0) ++released_;
    }

    // Combines, in order, the chunks split hasher h has prepared.
    void CombineReady(std::size_t h) {
        while (next_[h] < claimed_[h] && BufferOf(next_[h]).ready[h]) {
            Buffer& buffer = BufferOf(next_[h]);
            split_[h]->Combine(buffer.prepared[h]);
            buffer.ready[h] = false;
            Release(h, buffer);
        }
    }

    // Runs one task outside the lock; true if it ran. A hasher that throws,
    // or faults on a lent chunk, stops the pass; its chunk is never released.
    bool TryTask(std::unique_lock<std::mutex>& lock) {
        if (stopping_) return false;
        const Task task = PickTask();
        if (task.hasher == hashers_.size()) return false;
        const std::size_t h = task.hasher;
        ++running_[h];
        if (split_[h] != nullptr) claimed_[h] = task.chunk + 1;
        Buffer& buffer = BufferOf(task.chunk);
        lock.unlock();
        std::exception_ptr failure;
        int fault = 0;
        try {
            const Chunk& chunk = buffer.chunk;
            fault = OnChunk(chunk, [&] {
                if (task.prepare) {
                    split_[h]->Prepare(start_[h] + task.chunk * kPassChunkSize, chunk.bytes,
                                       &buffer.prepared[h]);
                } else {
                    hashers_[h]->Update(chunk.bytes, chunk.count);
                }
            });
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        --running_[h];
        if (fault != 0) {
            if (fault_ == 0) fault_ = fault;
            result_ = PassResult::ReadFailed;
            stopping_ = true;
        } else if (!failure) {
            try {
                if (task.prepare) {
                    buffer.ready[h] = true;
                    CombineReady(h);
                } else {
                    Release(h, buffer);
                }
            } catch (...) {
                failure = std::current_exception();
            }
        }
        if (failure) {
            if (!failure_) failure_ = failure;
            stopping_ = true;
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
    // tells progress whenever a chunk has reached every hasher, and gives
    // the source back the chunks every hasher is done with before it reads.
    // A throw from the source or the progress leaves through Run, which
    // stops the pass.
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
        std::uint64_t givenBack = 0;
        bool more = true;
        while (more || released_ < published_) {
            if (!TellProgress(lock)) return Stop(lock, PassResult::Stopped);
            if (stopping_) return;  // a hasher failed
            if (more && published_ - released_ < buffers_.size()) {
                Buffer& buffer = BufferOf(published_);
                const std::uint64_t released = released_;
                lock.unlock();
                if (givenBack < released) source_.GiveBack(givenBack = released);
                Chunk chunk;
                const ReadResult read = source_.Next(buffer.bytes.get(), &chunk);
                lock.lock();
                if (read != ReadResult::Ok) return Stop(lock, ResultOf(read));
                bytesRead += chunk.count;
                buffer.chunk = chunk;
                buffer.end = bytesRead;
                buffer.waiting = hashers_.size();
                ++published_;
                more = chunk.count == kPassChunkSize;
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
        for (int running : running_) {
            if (running != 0) return false;
        }
        return true;
    }

    const std::vector<Hasher*>& hashers_;
    ChunkSource& source_;
    const AfterChunk& afterChunk_;
    std::vector<Buffer> buffers_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t published_ = 0;         // chunks read so far
    std::uint64_t released_ = 0;          // chunks every hasher has had
    std::uint64_t reported_ = 0;          // chunks whose progress has been told
    std::vector<std::uint64_t> next_;     // each hasher's next chunk to take in order
    std::vector<int> running_;            // each hasher's tasks under way
    std::vector<SplitHasher*> split_;     // the hashers taken as split ones, else null
    std::vector<std::uint64_t> claimed_;  // each split hasher's next chunk to start
    std::vector<std::uint64_t> start_;    // each split hasher's message bytes before the pass
    bool finished_ = false;
    bool stopping_ = false;
    PassResult result_ = PassResult::Complete;
    std::exception_ptr failure_;
    int fault_ = 0;  // the first fault on a lent chunk
};

// One hasher: the plain loop on the calling thread.
PassResult RunAlone(Hasher* hasher, ChunkSource& source, const AfterChunk& afterChunk) {
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[kPassChunkSize]);
    std::uint64_t bytesRead = 0;
    std::uint64_t chunks = 0;
    Chunk chunk;
    do {
        if (chunks > 0) source.GiveBack(chunks);
        const ReadResult result = source.Next(buffer.get(), &chunk);
        if (result != ReadResult::Ok) return ResultOf(result);
        if (hasher != nullptr) {
            const int fault = OnChunk(chunk, [&] { hasher->Update(chunk.bytes, chunk.count); });
            if (fault != 0) {
                source.Faulted(fault);
                return PassResult::ReadFailed;
            }
        }
        ++chunks;
        bytesRead += chunk.count;
        if (afterChunk && !afterChunk(bytesRead)) return PassResult::Stopped;
    } while (chunk.count == kPassChunkSize);
    return PassResult::Complete;
}

bool AnySplit(const std::vector<Hasher*>& hashers) {
    return std::any_of(hashers.begin(), hashers.end(), [](Hasher* h) {
        return dynamic_cast<SplitHasher*>(h) != nullptr;
    });
}

std::size_t CoresToUse(std::size_t cores) {
    const std::size_t machine = std::max(1u, std::thread::hardware_concurrency());
    return cores == 0 ? machine : std::min(cores, machine);
}

}  // namespace

std::size_t PassThreads(const std::vector<Hasher*>& hashers, std::size_t cores) {
    cores = CoresToUse(cores);
    // A split hasher alone keeps every core busy.
    const bool split = AnySplit(hashers);
    if (hashers.size() <= 1 && !(split && cores > 1)) return 1;
    // Pairs are made only while there are more hashers than cores.
    return split ? cores : std::min(cores, hashers.size());
}

PassResult RunPass(const std::vector<Hasher*>& hashers, ChunkSource& source,
                   const AfterChunk& afterChunk, std::size_t cores) {
    cores = CoresToUse(cores);
    const std::size_t threads = PassThreads(hashers, cores);
    if (threads == 1 && hashers.size() <= 1) {
        return RunAlone(hashers.empty() ? nullptr : hashers[0], source, afterChunk);
    }
    std::vector<std::unique_ptr<Hasher>> pairs;
    const std::vector<Hasher*> fed = AnySplit(hashers) ? hashers : PairUp(hashers, cores, pairs);
    Pass pass(fed, source, afterChunk, threads);
    return pass.Run(threads);
}

PassResult RunPass(const std::vector<Hasher*>& hashers, const ReadChunk& read,
                   const AfterChunk& afterChunk, std::size_t cores) {
    ReadingSource source(read);
    return RunPass(hashers, source, afterChunk, cores);
}

}  // namespace engine
