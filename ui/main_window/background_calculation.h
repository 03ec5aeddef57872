// One calculation on a worker thread of its own, so that the window's thread
// keeps answering messages meanwhile. The worker tells the window how far it
// has come and that it has ended with two private messages, and touches the
// window in no other way; the window reads the rest from this object.
#ifndef QUANDREL_UI_BACKGROUND_CALCULATION_H
#define QUANDREL_UI_BACKGROUND_CALCULATION_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/calculation/calculation_observer.h"
#include "engine/calculation/calculation_request.h"
#include "ui/framework/win32.h"
#include "ui/framework/worker_thread.h"

namespace ui {

class BackgroundCalculation {
public:
    // Posted when the share of the data done has grown (TakeProgress).
    static constexpr UINT kProgressMessage = WM_APP + 1;
    // Posted once the calculation has ended (Finished).
    static constexpr UINT kFinishedMessage = WM_APP + 2;
    // The status of a calculation that ran out of memory.
    static constexpr int kOutOfMemory = kJobOutOfMemory;
    // The status of a calculation that failed otherwise: anything else thrown,
    // or a worker thread that could not be started.
    static constexpr int kFailed = kJobFailed;

    // How the worker calculates: the engine's Calculator::Run unless given.
    using Calculation = std::function<int(const engine::CalculationRequest& request,
                                          std::vector<std::string>& results,
                                          engine::CalculationObserver* observer)>;

    // Starts the calculation at once; its messages go to `window`.
    BackgroundCalculation(HWND window, engine::CalculationRequest request,
                          Calculation calculation = nullptr);
    // Stops the worker and waits for it. One still held up in a read after a
    // fraction of a second (a device that ignores being broken off) is left
    // to end on its own, and its messages go nowhere.
    ~BackgroundCalculation();
    BackgroundCalculation(const BackgroundCalculation&) = delete;
    BackgroundCalculation& operator=(const BackgroundCalculation&) = delete;

    // Whether the calculation has ended: done, failed or stopped.
    bool Finished() const;
    // Per mille of the data digested; -1 while its size is not known.
    int TakeProgress();
    // Asks the worker to stop after its current piece of data, and breaks
    // off a read that waits for data that may never come.
    void Cancel();

    // Once finished: the engine's status (or kOutOfMemory, kFailed), and the
    // results.
    int Status() const;
    std::vector<std::string> TakeResults();

private:
    struct Shared;

    std::shared_ptr<Shared> shared_;
    WorkerThread worker_;
};

}  // namespace ui

#endif
