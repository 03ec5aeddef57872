// Watches one calculation from the thread that digests its data: how far it
// has come, and whether to go on.
#ifndef QUANDREL_ENGINE_CALCULATION_OBSERVER_H
#define QUANDREL_ENGINE_CALCULATION_OBSERVER_H

#include <cstdint>

namespace engine {

class CalculationObserver {
public:
    virtual ~CalculationObserver() = default;

    // Called once a piece of data has gone to every hasher (each file chunk;
    // text and hex data in pieces of the same size), on the thread that
    // called the calculator; never earlier, so the end is told only when no
    // work remains. `done` counts the bytes every hasher has had; `total` is
    // the size of the whole input, or 0 when the input cannot tell (a device
    // or a pipe). Returning false stops the calculation before the next piece.
    virtual bool OnProgress(std::uint64_t done, std::uint64_t total) = 0;
};

}  // namespace engine

#endif
