/*
 * Carries an overlapped operation from start to result. startOverlapped marks it pending,
 * completeOverlapped stores the outcome and wakes the waiters, and GetOverlappedResult turns that
 * outcome back into a return value and a thread error. The OVERLAPPED itself is the shared state,
 * guarded by the dispatcher lock.
 */
#include "kestro_win32/overlapped_io.h"

#include <memory>

#include "hid_interface.h"
#include "kestro_win32/errors.h"
#include "overlapped_status.h"
#include "waitable.h"

namespace kestro::win32 {

void completeOverlapped(OVERLAPPED& overlapped, DWORD error, DWORD bytes) {
    overlapped.InternalHigh = bytes;
    // The outcome is stored before anyone is woken, because waiters test Internal to see whether
    // the operation has ended.
    overlapped.Internal = statusOfError(error);
    signalEventLocked(overlapped.hEvent);
    completionCondition().notify_all();
    wakePollWaiters(&overlapped);
}

void startOverlapped(OVERLAPPED& overlapped, std::weak_ptr<WaitServer> server) {
    overlapped.Internal = STATUS_PENDING;
    overlapped.InternalHigh = 0;
    resetEventLocked(overlapped.hEvent, std::move(server));
}

}  // namespace kestro::win32

using namespace kestro::win32;

extern "C" BOOL GetOverlappedResult(HANDLE hFile, LPOVERLAPPED lpOverlapped,
                                    LPDWORD lpNumberOfBytesTransferred, BOOL bWait) {
    const auto object = lookupObject(hFile);
    if (!object || lpOverlapped == nullptr) {
        SetLastError(lpOverlapped == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::unique_lock lock(dispatcherMutex());
    if (lpOverlapped->Internal == STATUS_PENDING) {
        if (!bWait) {
            SetLastError(ERROR_IO_INCOMPLETE);
            return FALSE;
        }
        // The lock is given up for the wait, so that the completing side can take it, and taken
        // again to read the outcome.
        lock.unlock();
        waitServedOrOnCondition(dynamic_cast<WaitServer*>(object.get()), lpOverlapped,
                                completionCondition(), std::nullopt,
                                [&] { return lpOverlapped->Internal != STATUS_PENDING; });
        lock.lock();
    }
    // The byte count is handed out for a failed operation too.
    if (lpNumberOfBytesTransferred != nullptr) {
        *lpNumberOfBytesTransferred = static_cast<DWORD>(lpOverlapped->InternalHigh);
    }
    if (lpOverlapped->Internal != 0) {
        // An operation that failed with error 995 holds 0xC00003E3 here, and clearing the severity
        // bits gives 995 back.
        SetLastError(errorOfStatus(lpOverlapped->Internal));
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL CancelIoEx(HANDLE hFile, LPOVERLAPPED lpOverlapped) {
    auto object = lookupObject(hFile);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    auto hid = std::dynamic_pointer_cast<HidInterfaceObject>(object);
    // Other objects complete their I/O at once: there is never anything to cancel.
    if (!hid || !hid->cancel(lpOverlapped)) {
        SetLastError(ERROR_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL CancelIo(HANDLE hFile) {
    if (!lookupObject(hFile)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Having nothing to cancel is no failure here, so the result is dropped, though the thread
    // error may then read ERROR_NOT_FOUND.
    CancelIoEx(hFile, nullptr);
    return TRUE;
}
