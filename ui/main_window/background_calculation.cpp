#include "background_calculation.h"

#include <algorithm>
#include <atomic>

#include "engine/calculation/calculation_observer.h"
#include "engine/calculation/calculator.h"

namespace ui {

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

    // On the worker's thread: the calculation itself.
    int Run() {
        if (calculate) return calculate(request, results, this);
        engine::Calculator calculator;
        return calculator.Run(request, results, this);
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
    : shared_(std::make_shared<Shared>(window, std::move(request), std::move(calculation))),
      worker_([shared = shared_] { return shared->Run(); },
              [shared = shared_](int status) {
                  shared->status = status;
                  shared->finished = true;
                  shared->Post(kFinishedMessage);
              }) {}

BackgroundCalculation::~BackgroundCalculation() {
    // One held up past the patience posts to no window any more.
    if (!worker_.Stop([this] { shared_->cancelled = true; })) shared_->window = nullptr;
}

bool BackgroundCalculation::Finished() const { return shared_->finished; }

int BackgroundCalculation::TakeProgress() {
    shared_->progressPosted = false;  // the worker may post the next one
    return shared_->permille;
}

void BackgroundCalculation::Cancel() {
    shared_->cancelled = true;
    // A read that blocks (a pipe, a device) would never reach the observer.
    if (!Finished()) worker_.BreakOffRead();
}

int BackgroundCalculation::Status() const { return shared_->status; }

std::vector<std::string> BackgroundCalculation::TakeResults() {
    return std::move(shared_->results);
}

}  // namespace ui
