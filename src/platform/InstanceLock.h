#pragma once
// The single-instance lock: a lock file held with flock for the life of the process, so that a
// second client started meanwhile sees it held. The system releases it when the process ends.

#include <string_view>

namespace orv
{
// The lock file lies in $XDG_RUNTIME_DIR, else /tmp (with the user id in its name).
// False when another process holds it, or the name is not a plain file name, or the file cannot
// be opened. Taking it again in the same process succeeds.
bool AcquireSingleInstanceLock(std::string_view name);
void ReleaseSingleInstanceLock();
} // namespace orv
