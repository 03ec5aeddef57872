#include "background_calculation.h"

#include <process.h>

#include <algorithm>
#include <atomic>
#include <new>

#include "engine/calculation_observer.h"
#include "engine/calculator.h"

namespace ui {

namespace {

// How long the window waits for a stopped worker to end, and how often it
// breaks off the worker's read meanwhile.
constexpr DWORD kPatienceMilliseconds = 300;
constexpr DWORD kRetryMilliseconds = 50;

}  // namespace

// What the window and the worker share. The worker holds it too, so a worker
// left to end on its own never outlives it.
struct BackgroundCalculation::Shared final : engine::CalculationObserver {
    Shared(HWND target, engine::CalculationRequest calculationRequest, Calculation calculation)
        : window(target),
          request(std::move(calculationRequest)),
          calculate(std::move(calculation)) {}

    // On the worker's thread, after every piece of data.
    bool OnProgress(std::uint64_t done, std::uint64_t total) override {
        if (cancelled) return false;
        // A file that grows while it is read may go past its size.
        const int now = total == 0 ? -1 : int(std::min<std::uint64_t>(done * 1000 / total, 1000));
        // One progress message at a time: the window reads the latest value.
        if (permille.exchange(now) != now && !progressPosted.exchange(true)) {
            Post(kProgressMessage);
        }
        return true;
    }

    void Post(UINT message) {
        HWND target = window;
        if (target != nullptr) PostMessageW(target, message, 0, 0);
    }

    std::atomic<HWND> window;
    const engine::CalculationRequest request;
    const Calculation calculate;
    std::vector<std::string> results;
    int status = engine::StatusSuccess;
    std::atomic<bool> finished{false};
    std::atomic<bool> cancelled{false};
    std::atomic<int> permille{-1};
    std::atomic<bool> progressPosted{false};
};

BackgroundCalculation::BackgroundCalculation(HWND window, engine::CalculationRequest request,
                                             Calculation calculation)
    : shared_(std::make_shared<Shared>(window, std::move(request), std::move(calculation))) {
    auto forWorker = std::make_unique<std::shared_ptr<Shared>>(shared_);
    thread_ =
        reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, Work, forWorker.get(), 0, nullptr));
    if (thread_ == nullptr) {
        // Finished at once, failed: the window reports it like any failure.
        shared_->status = kFailed;
        shared_->finished = true;
        shared_->Post(kFinishedMessage);
        return;
    }
    forWorker.release();  // the worker's now
}

BackgroundCalculation::~BackgroundCalculation() {
    if (thread_ == nullptr) return;
    // A worker ends within one piece of data; only a read held up by a
    // device can keep it longer.
    for (DWORD waited = 0;; waited += kRetryMilliseconds) {
        Cancel();
        if (WaitForSingleObject(thread_, kRetryMilliseconds) == WAIT_OBJECT_0) break;
        if (waited >= kPatienceMilliseconds) {
            shared_->window = nullptr;
            break;
        }
    }
    CloseHandle(thread_);
}

unsigned __stdcall BackgroundCalculation::Work(void* parameter) {
    const std::unique_ptr<std::shared_ptr<Shared>> holder(
        static_cast<std::shared_ptr<Shared>*>(parameter));
    Shared& shared = **holder;
    // Nothing may leave a thread's function: whatever is thrown becomes a
    // status the window reports.
    try {
        if (shared.calculate) {
            shared.status = shared.calculate(shared.request, shared.results, &shared);
        } else {
            engine::Calculator calculator;
            shared.status = calculator.Run(shared.request, shared.results, &shared);
        }
    } catch (const std::bad_alloc&) {
        shared.status = kOutOfMemory;
    } catch (...) {
        shared.status = kFailed;
    }
    shared.finished = true;
    shared.Post(kFinishedMessage);
    return 0;
}

bool BackgroundCalculation::Finished() const { return shared_->finished; }

int BackgroundCalculation::TakeProgress() {
    shared_->progressPosted = false;  // the worker may post the next one
    return shared_->permille;
}

void BackgroundCalculation::Cancel() {
    shared_->cancelled = true;
    // A read that blocks (a pipe, a device) would never reach the observer.
    if (!Finished() && thread_ != nullptr) CancelSynchronousIo(thread_);
}

int BackgroundCalculation::Status() const { return shared_->status; }

std::vector<std::string> BackgroundCalculation::TakeResults() {
    return std::move(shared_->results);
}

}  // namespace ui
