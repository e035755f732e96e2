#include "platform/InstanceLock.h"
#include "platform/ContentPath.h"
#include "platform/DebugOut.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{
int g_lockFile = -1;
pid_t g_lockOwner = 0;

std::string LockPath(std::string_view name)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return std::string(runtime) + "/" + std::string(name) + ".lock";
    // /tmp is shared between users; the user id keeps one user's client from blocking another's.
    return "/tmp/" + std::string(name) + "-" + std::to_string(getuid()) + ".lock";
}
} // namespace

namespace orv
{
bool AcquireSingleInstanceLock(std::string_view name)
{
    // A forked child shares the parent's lock but is not the instance that holds it.
    if (g_lockFile >= 0 && g_lockOwner == getpid()) return true;
    if (!IsSafeFileName(name)) return false;
    std::string path = LockPath(name);
    // Close-on-exec: a program the client starts must not inherit the lock and keep it alive.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        DbgOut("single-instance lock %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        close(fd);
        return false;
    }
    g_lockFile = fd;
    g_lockOwner = getpid();
    return true;
}

void ReleaseSingleInstanceLock()
{
    if (g_lockFile < 0 || g_lockOwner != getpid()) return;
    flock(g_lockFile, LOCK_UN);
    close(g_lockFile);
    g_lockFile = -1;
}
} // namespace orv
