/*
 * Holds a real handle to the constructing thread, so that any other thread can cancel the
 * synchronous open or read it is blocked in.
 */
#include <windows.h>

#include "read_break_off.h"

namespace engine {

ThreadReads::ThreadReads() {
    HANDLE thread = nullptr;
    // A duplicate is taken because the pseudo-handle would mean whichever thread uses it; on
    // failure BreakOff does nothing.
    if (DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &thread,
                        THREAD_TERMINATE, FALSE, 0)) {
        thread_ = thread;
    }
}

ThreadReads::~ThreadReads() {
    if (thread_ != nullptr) CloseHandle(static_cast<HANDLE>(thread_));
}

void ThreadReads::BreakOff() {
    if (thread_ != nullptr) CancelSynchronousIo(static_cast<HANDLE>(thread_));
}

}  // namespace engine
