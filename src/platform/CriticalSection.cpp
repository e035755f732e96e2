/*
 * Asks the Linux kernel directly for the calling thread's id.
 */
#include "platform/CriticalSection.h"

#include <sys/syscall.h>
#include <unistd.h>

DWORD GetCurrentThreadId()
{
    return static_cast<DWORD>(syscall(SYS_gettid));
}
