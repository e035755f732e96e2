#include "platform/DebugOut.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{

// The viewer listens on a local datagram socket; its path may be moved by ORV_DEBUG_SOCKET.
const char* ViewerPath()
{
    const char* path = std::getenv("ORV_DEBUG_SOCKET");
    return path && *path ? path : "/tmp/orvclient-debugout.sock";
}

class ViewerSink
{
public:
    ~ViewerSink()
    {
        if (m_socket >= 0) close(m_socket);
    }

    void Send(const char* line, size_t length)
    {
        if (m_socket < 0)
        {
            m_socket = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (m_socket < 0) return;
        }
        // The viewer may be started, or moved, after the first line.
        std::memset(&m_address, 0, sizeof(m_address));
        m_address.sun_family = AF_UNIX;
        std::strncpy(m_address.sun_path, ViewerPath(), sizeof(m_address.sun_path) - 1);
        // No listener or a full queue: the line is dropped, the caller never waits.
        sendto(m_socket, line, length, MSG_DONTWAIT | MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&m_address),
               sizeof(m_address));
    }

private:
    int m_socket = -1;
    sockaddr_un m_address{};
};

std::mutex g_debugOutMutex;
orv::DebugLineHook g_debugLineHook;
ViewerSink g_sink;

} // namespace

void DbgOut(const char* format, ...)
{
    // At most 1023 characters; the viewer gets the terminating zero with them.
    char line[1024];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    if (length < 0) return;
    size_t size = static_cast<size_t>(length) < sizeof(line) ? static_cast<size_t>(length) : sizeof(line) - 1;

    std::lock_guard lock(g_debugOutMutex);
    if (g_debugLineHook)
        g_debugLineHook(std::string_view(line, size));
    else
        g_sink.Send(line, size + 1);
}

namespace orv
{
void SetDebugLineHook(DebugLineHook hook)
{
    std::lock_guard lock(g_debugOutMutex);
    g_debugLineHook = std::move(hook);
}
} // namespace orv
