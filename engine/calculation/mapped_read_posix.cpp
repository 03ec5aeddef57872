#include <pthread.h>
#include <setjmp.h>
#include <signal.h>

#include <cerrno>
#include <mutex>

#include "mapped_read.h"

namespace engine {

namespace {

// The bytes a thread is reading in place, and where a fault on them lands.
struct Guard {
    const std::uint8_t* begin;
    const std::uint8_t* end;
    sigjmp_buf landing;
};

thread_local Guard* currentGuard = nullptr;
struct sigaction earlierAction;

void OnBusError(int signal, siginfo_t* info, void* context) {
    Guard* const guard = currentGuard;
    const auto* address = static_cast<const std::uint8_t*>(info->si_addr);
    if (guard != nullptr && address >= guard->begin && address < guard->end) {
        siglongjmp(guard->landing, 1);
    }
    // Not one of ours: whatever was there before decides.
    if ((earlierAction.sa_flags & SA_SIGINFO) != 0) {
        earlierAction.sa_sigaction(signal, info, context);
    } else if (earlierAction.sa_handler != SIG_DFL && earlierAction.sa_handler != SIG_IGN) {
        earlierAction.sa_handler(signal);
    } else {
        // The faulting access runs again and meets the earlier action.
        sigaction(SIGBUS, &earlierAction, nullptr);
    }
}

// Once per process. SA_NODEFER leaves SIGBUS unblocked while the handler
// runs, so that jumping out of it needs no signal mask restored.
void InstallHandler() {
    struct sigaction action = {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &earlierAction);
}

}  // namespace

int ReadMapped(const std::uint8_t* bytes, std::size_t length, void (*read)(void*), void* context) {
    static std::once_flag installed;
    std::call_once(installed, InstallHandler);
    Guard guard;
    guard.begin = bytes;
    guard.end = bytes + length;
    if (sigsetjmp(guard.landing, 0) != 0) {
        currentGuard = nullptr;
        return EIO;
    }
    detail::RunGuarded(currentGuard, guard, read, context);
    return 0;
}

}  // namespace engine
