// The place where an algorithm's block function is chosen. An algorithm lists
// its implementations fastest first and its portable code last; the first one
// this CPU can run is chosen once, at the first use, and called through one
// pointer per Update. Tests reach every implementation through KernelChoice.
#ifndef QUANDREL_DIGEST_KERNEL_SLOT_H
#define QUANDREL_DIGEST_KERNEL_SLOT_H

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace digest {

// Block functions take the state in locals, native word order, and any number
// of whole blocks at any address.
using Blocks32 = void (*)(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count);
using Blocks64 = void (*)(std::uint64_t* state, const std::uint8_t* blocks, std::size_t count);
// Checksums carry their running value instead of a block state.
using ChecksumUpdate = std::uint32_t (*)(std::uint32_t value, const std::uint8_t* data,
                                         std::size_t length);

template <class Fn>
struct Kernel {
    const char* name;
    Fn run;
    bool (*usable)();  // whether this CPU, and the kernels setting, allow it
};

inline bool Always() { return true; }

// The implementations of one algorithm, as tests see them.
class KernelChoice {
public:
    virtual std::size_t Count() const = 0;
    virtual const char* Name(std::size_t index) const = 0;
    virtual bool Usable(std::size_t index) const = 0;
    // Makes every later Update use this implementation; for tests.
    virtual void Use(std::size_t index) = 0;
    // Back to the implementation chosen at start-up.
    virtual void UseBest() = 0;
    // The implementation in use.
    virtual const char* Active() = 0;

protected:
    ~KernelChoice() = default;
};

template <class Fn, std::size_t N>
class KernelSlot final : public KernelChoice {
public:
    constexpr explicit KernelSlot(const Kernel<Fn> (&kernels)[N]) : kernels_{} {
        for (std::size_t i = 0; i < N; ++i) kernels_[i] = kernels[i];
    }

    // The chosen implementation. Choosing twice at once is harmless: both
    // threads store the same pointer.
    Fn Get() {
        Fn run = active_.load(std::memory_order_relaxed);
        if (run == nullptr) {
            run = Best();
            active_.store(run, std::memory_order_relaxed);
        }
        return run;
    }

    std::size_t Count() const override { return N; }
    const char* Name(std::size_t index) const override { return kernels_[index].name; }
    bool Usable(std::size_t index) const override { return kernels_[index].usable(); }
    void Use(std::size_t index) override {
        active_.store(kernels_[index].run, std::memory_order_relaxed);
    }
    void UseBest() override { active_.store(Best(), std::memory_order_relaxed); }
    // One block function may stand twice in the list, first where it wins on
    // some processors only: the first entry this processor may run names it.
    const char* Active() override {
        const Fn run = Get();
        for (const Kernel<Fn>& k : kernels_) {
            if (k.run == run && k.usable()) return k.name;
        }
        for (const Kernel<Fn>& k : kernels_) {
            if (k.run == run) return k.name;
        }
        return "";
    }

    Fn Portable() const { return kernels_[N - 1].run; }

private:
    Fn Best() const {
        for (const Kernel<Fn>& k : kernels_) {
            if (k.usable()) return k.run;
        }
        return kernels_[N - 1].run;
    }

    Kernel<Fn> kernels_[N];
    std::atomic<Fn> active_{nullptr};
};

}  // namespace digest

#endif
