#include <windows.h>
#include <winternl.h>

#include <csetjmp>
#include <mutex>

#include "mapped_read.h"

namespace engine {

namespace {

// The bytes a thread is reading in place, and where a fault on them lands.
struct Guard {
    const std::uint8_t* begin;
    const std::uint8_t* end;
    jmp_buf landing;
    NTSTATUS failure;
};

thread_local Guard* currentGuard = nullptr;

// Resumes the guarded thread where setjmp returned, now returning 1: the
// registers setjmp kept go back into the faulting context, and the system
// continues from there. Nothing is unwound; the frames of the broken-off read
// are left behind, as a longjmp would leave them.
void Land(CONTEXT* context, const jmp_buf& landing) {
    const auto& kept = *reinterpret_cast<const _JUMP_BUFFER*>(&landing);
    context->Rbx = kept.Rbx;
    context->Rsp = kept.Rsp;
    context->Rbp = kept.Rbp;
    context->Rsi = kept.Rsi;
    context->Rdi = kept.Rdi;
    context->R12 = kept.R12;
    context->R13 = kept.R13;
    context->R14 = kept.R14;
    context->R15 = kept.R15;
    context->Rip = kept.Rip;
    context->MxCsr = kept.MxCsr;
    context->FltSave.ControlWord = kept.FpCsr;
    const SETJMP_FLOAT128* saved = &kept.Xmm6;
    M128A* xmm = &context->Xmm6;
    for (int i = 0; i < 10; ++i) {
        xmm[i].Low = saved[i].Part[0];
        xmm[i].High = LONGLONG(saved[i].Part[1]);
    }
    context->Rax = 1;
}

// A page of a mapped file that cannot be read in is an in-page error; Wine
// reports a file cut down under its mapping (which Windows forbids) as a
// read access violation. Either, on the guarded bytes, ends the read.
LONG CALLBACK OnException(EXCEPTION_POINTERS* exception) {
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    const bool inPage = record.ExceptionCode == EXCEPTION_IN_PAGE_ERROR;
    const bool accessViolation = record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION;
    if ((!inPage && !accessViolation) || record.NumberParameters < 2 ||
        record.ExceptionInformation[0] != 0) {  // not a read
        return EXCEPTION_CONTINUE_SEARCH;
    }
    Guard* const guard = currentGuard;
    const auto* address = reinterpret_cast<const std::uint8_t*>(record.ExceptionInformation[1]);
    if (guard == nullptr || address < guard->begin || address >= guard->end) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    guard->failure = inPage && record.NumberParameters >= 3
                         ? NTSTATUS(record.ExceptionInformation[2])
                         : NTSTATUS(0);
    Land(exception->ContextRecord, guard->landing);
    return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace

int ReadMapped(const std::uint8_t* bytes, std::size_t length, void (*read)(void*), void* context) {
    static std::once_flag installed;
    std::call_once(installed, [] { AddVectoredExceptionHandler(1, OnException); });
    Guard guard;
    guard.begin = bytes;
    guard.end = bytes + length;
    guard.failure = 0;
    if (setjmp(guard.landing) != 0) {
        currentGuard = nullptr;
        const ULONG code = guard.failure != 0 ? RtlNtStatusToDosError(guard.failure) : 0;
        return code != 0 ? int(code) : ERROR_READ_FAULT;
    }
    detail::RunGuarded(currentGuard, guard, read, context);
    return 0;
}

}  // namespace engine
