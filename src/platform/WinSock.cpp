/*
 * Maps Winsock calls onto POSIX sockets and imitates asynchronous selection by polling.
 * CreateStreamSocket enters a Selection in g_sockets, WSAAsyncSelect fills in window, message and
 * events, and PollSockets asks the system about each selected socket and has CollectEvents turn
 * the answer into pending messages. The flags in Selection decide which events are due: Connect,
 * Send and Recv change them, and CollectEvents clears or sets them as it reports. One mutex guards
 * the map, and it is released before messages are posted.
 */
#include "platform/WinSock.h"

#include "platform/Messages.h"
#include "platform/PumpHooks.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace ws
{
namespace
{
// Per thread, as in Winsock, so a failure on one thread does not hide the code another is about to
// read.
thread_local int t_lastError = 0;

struct Selection
{
    HWND window = nullptr;
    UINT message = 0;
    long events = 0;
    // While set, the socket is polled only for the outcome of its connect; no read, write or close
    // event is looked for.
    bool connecting = false;
    bool readPosted = false; // FD_READ is not posted again until the next receive
    bool writeArmed = false; // FD_WRITE is due once the socket can send
    bool closePosted = false;
};

std::mutex g_socketsMutex;
std::map<SOCKET, Selection> g_sockets;
bool g_started = false;

struct PendingEvent
{
    HWND window;
    UINT message;
    SOCKET socket;
    long event;
    int error;
};

// Zero stays zero, and an errno outside the table becomes WSAEINVAL. EINPROGRESS maps to
// WSAEWOULDBLOCK because that is what Winsock callers expect from a connect still under way.
int ToWsaError(int error)
{
    static const std::pair<int, int> table[] = {
        {EWOULDBLOCK, WSAEWOULDBLOCK},
        {EAGAIN, WSAEWOULDBLOCK},
        {EINPROGRESS, WSAEWOULDBLOCK},
        {EINTR, WSAEINTR},
        {EACCES, WSAEACCES},
        {EFAULT, WSAEFAULT},
        {EINVAL, WSAEINVAL},
        {EMFILE, WSAEMFILE},
        {ENFILE, WSAEMFILE},
        {EALREADY, WSAEALREADY},
        {EBADF, WSAENOTSOCK},
        {ENOTSOCK, WSAENOTSOCK},
        {EADDRINUSE, WSAEADDRINUSE},
        {EADDRNOTAVAIL, WSAEADDRNOTAVAIL},
        {ENETDOWN, WSAENETDOWN},
        {ENETUNREACH, WSAENETUNREACH},
        {ECONNABORTED, WSAECONNABORTED},
        {EPIPE, WSAECONNABORTED},
        {ECONNRESET, WSAECONNRESET},
        {ENOBUFS, WSAENOBUFS},
        {ENOMEM, WSAENOBUFS},
        {EISCONN, WSAEISCONN},
        {ENOTCONN, WSAENOTCONN},
        {ESHUTDOWN, WSAESHUTDOWN},
        {ETIMEDOUT, WSAETIMEDOUT},
        {ECONNREFUSED, WSAECONNREFUSED},
        {EHOSTDOWN, WSAEHOSTDOWN},
        {EHOSTUNREACH, WSAEHOSTUNREACH},
    };
    for (auto [from, to] : table)
        if (from == error) return to;
    return error == 0 ? 0 : WSAEINVAL;
}

// Returns SOCKET_ERROR so that callers can record the error and return in one expression.
int Fail(int error)
{
    t_lastError = ToWsaError(error);
    return SOCKET_ERROR;
}

// What one socket has to report now; called under the lock with the socket's poll result.
void CollectEvents(SOCKET socket, Selection& s, short revents, std::vector<PendingEvent>& out)
{
    auto post = [&](long event, int error) { out.push_back({s.window, s.message, socket, event, error}); };
    if (s.connecting)
    {
        if (!(revents & (POLLOUT | POLLERR | POLLHUP))) return;
        int error = 0;
        socklen_t length = sizeof(error);
        // Writability only says that the connect has ended; SO_ERROR says how, with 0 for success.
        getsockopt(static_cast<int>(socket), SOL_SOCKET, SO_ERROR, &error, &length);
        s.connecting = false;
        // A successful connect makes FD_WRITE due. It is reported by a later poll, after
        // FD_CONNECT, because this branch returns.
        s.writeArmed = error == 0;
        if (s.events & FD_CONNECT) post(FD_CONNECT, ToWsaError(error));
        return;
    }
    // POLLHUP and POLLERR arrive even when not asked for, so the flags are tested again here
    // although PollSockets already left POLLIN out.
    if ((revents & (POLLIN | POLLHUP | POLLERR)) && !s.readPosted && !s.closePosted)
    {
        char byte;
        // Peeking one byte tells data from a closed connection without consuming anything. Unread
        // data therefore comes first: FD_CLOSE is reported only once the receives have drained the
        // socket.
        ssize_t n = recv(static_cast<int>(socket), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n > 0)
        {
            if (s.events & FD_READ)
            {
                s.readPosted = true;
                post(FD_READ, 0);
            }
        }
        else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
        {
            // An orderly close by the peer carries error 0, a broken connection its translated
            // error.
            int error = n == 0 ? 0 : ToWsaError(errno);
            if (s.events & FD_CLOSE)
            {
                s.closePosted = true;
                post(FD_CLOSE, error);
            }
        }
    }
    if ((revents & POLLOUT) && s.writeArmed && (s.events & FD_WRITE))
    {
        s.writeArmed = false;
        post(FD_WRITE, 0);
    }
}
} // namespace

int WSAStartup(WORD, WORD* version)
{
    if (version) *version = 0x0202;
    std::lock_guard lock(g_socketsMutex);
    // Later calls find g_started set and do not add the hook again; a single WSACleanup removes
    // it.
    if (!g_started) orv::AddPumpHook(&PollSockets);
    g_started = true;
    return 0;
}

int WSACleanup()
{
    std::lock_guard lock(g_socketsMutex);
    if (!g_started)
    {
        t_lastError = WSANOTINITIALISED;
        return SOCKET_ERROR;
    }
    orv::RemovePumpHook(&PollSockets);
    g_started = false;
    return 0;
}

int WSAGetLastError()
{
    return t_lastError;
}
void WSASetLastError(int code)
{
    t_lastError = code;
}

SOCKET CreateStreamSocket()
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return Fail(errno), INVALID_SOCKET;
    std::lock_guard lock(g_socketsMutex);
    g_sockets[fd] = Selection{};
    return fd;
}

int WSAAsyncSelect(SOCKET socket, HWND window, UINT message, long events)
{
    std::lock_guard lock(g_socketsMutex);
    auto it = g_sockets.find(socket);
    if (it == g_sockets.end())
    {
        t_lastError = WSAENOTSOCK;
        return SOCKET_ERROR;
    }
    Selection& s = it->second;
    s.window = window;
    s.message = message;
    // Without a message number there is nothing to post, so the selection counts as cancelled.
    s.events = message ? events : 0;
    // A new selection re-enables every event, as Winsock does.
    s.readPosted = false;
    s.closePosted = false;
    // An open connection reports FD_WRITE again after a new selection. During a connect it must
    // wait, and CollectEvents arms it on success.
    s.writeArmed = !s.connecting;
    return 0;
}

int Connect(SOCKET socket, uint32_t address, uint16_t port)
{
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = port;
    peer.sin_addr.s_addr = address;
    int result = connect(static_cast<int>(socket), reinterpret_cast<const sockaddr*>(&peer), sizeof(peer));
    // Saved at once, since taking the lock may change errno.
    int error = result == 0 ? 0 : errno;
    std::lock_guard lock(g_socketsMutex);
    auto it = g_sockets.find(socket);
    // An immediate success is marked as connecting too, so that FD_CONNECT is still posted by the
    // next poll.
    if (it != g_sockets.end() && (result == 0 || error == EINPROGRESS)) it->second.connecting = true;
    return result == 0 ? 0 : Fail(error);
}

int Send(SOCKET socket, const void* data, int length)
{
    ssize_t n =
        send(static_cast<int>(socket), data, static_cast<size_t>(length), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0) return static_cast<int>(n);
    int error = errno;
    // The send buffer is full: arming FD_WRITE tells the window when to try again. A partial send
    // returns its count and arms nothing.
    if (error == EAGAIN || error == EWOULDBLOCK)
    {
        std::lock_guard lock(g_socketsMutex);
        auto it = g_sockets.find(socket);
        if (it != g_sockets.end()) it->second.writeArmed = true;
    }
    return Fail(error);
}

int Recv(SOCKET socket, void* buffer, int length)
{
    ssize_t n = recv(static_cast<int>(socket), buffer, static_cast<size_t>(length), MSG_DONTWAIT);
    int error = errno;
    {
        std::lock_guard lock(g_socketsMutex);
        auto it = g_sockets.find(socket);
        // Any receive, even a failed one, allows the next FD_READ. If data is left over, the next
        // poll reports it again, so a handler need not empty the socket in one go.
        if (it != g_sockets.end()) it->second.readPosted = false;
    }
    return n >= 0 ? static_cast<int>(n) : Fail(error);
}

int SetSockOpt(SOCKET socket, int level, int option, const void* value, int length)
{
    // TCP_NODELAY is the only option handled; the length check ensures that a whole int can be
    // read from value.
    if (level != LEVEL_TCP || option != OPTION_TCP_NODELAY || length < static_cast<int>(sizeof(int)))
    {
        t_lastError = WSAEINVAL;
        return SOCKET_ERROR;
    }
    int on = *static_cast<const int*>(value) ? 1 : 0;
    return setsockopt(static_cast<int>(socket), IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on)) == 0 ? 0
                                                                                                : Fail(errno);
}

int SetNonBlocking(SOCKET socket, bool on)
{
    int fd = static_cast<int>(socket);
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0) return Fail(errno);
    flags = on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK;
    return fcntl(fd, F_SETFL, flags) == 0 ? 0 : Fail(errno);
}

int CloseSocket(SOCKET socket)
{
    {
        std::lock_guard lock(g_socketsMutex);
        // The record goes before the descriptor is closed. The system may hand the same number to
        // a new socket right away, and erasing afterwards could remove that socket's record.
        g_sockets.erase(socket);
    }
    return close(static_cast<int>(socket)) == 0 ? 0 : Fail(errno);
}

uint32_t InetAddr(const char* dotted)
{
    // A malformed address also gives INADDR_NONE_VALUE, which is the same value as the broadcast
    // address.
    return dotted ? inet_addr(dotted) : INADDR_NONE_VALUE;
}

std::string InetNtoa(uint32_t address)
{
    in_addr in{};
    in.s_addr = address;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &in, text, sizeof(text));
    return text;
}

uint32_t GetLocalHostAddress()
{
    // The interfaces rather than a lookup of the host name, which may wait on a name server.
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return 0;
    uint32_t address = 0;
    for (const ifaddrs* it = interfaces; it; it = it->ifa_next)
    {
        // An interface may have no address at all, so the pointer is tested before the family.
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET) continue;
        const uint32_t candidate = reinterpret_cast<const sockaddr_in*>(it->ifa_addr)->sin_addr.s_addr;
        const bool loopback = (ntohl(candidate) >> 24) == 127;
        // The first address is kept unless it is a loopback one (first byte 127) and a later one
        // is not. With loopback listed before two network cards, the first card wins.
        if (address == 0 || (!loopback && (ntohl(address) >> 24) == 127)) address = candidate;
    }
    freeifaddrs(interfaces);
    return address;
}

uint16_t Htons(uint16_t value)
{
    return htons(value);
}
uint16_t Ntohs(uint16_t value)
{
    return ntohs(value);
}

void PollSockets()
{
    std::vector<PendingEvent> events;
    {
        std::lock_guard lock(g_socketsMutex);
        std::vector<pollfd> fds;
        std::vector<SOCKET> owners;
        for (auto& [socket, s] : g_sockets)
        {
            if (!s.events || !s.message) continue;
            short want = s.connecting ? POLLOUT : 0;
            // A read or close already reported is not polled for again; otherwise an unread socket
            // would show as ready on every pump.
            if (!s.connecting && !s.readPosted && !s.closePosted) want |= POLLIN;
            if (!s.connecting && s.writeArmed) want |= POLLOUT;
            if (!want) continue;
            fds.push_back({static_cast<int>(socket), want, 0});
            owners.push_back(socket);
        }
        // A zero timeout makes this a glance that never holds up the pump.
        if (fds.empty() || poll(fds.data(), fds.size(), 0) <= 0) return;
        // The lock has been held since the list was built, so each owner still has its record and
        // the lookup inserts nothing.
        for (size_t i = 0; i < fds.size(); ++i)
            if (fds[i].revents) CollectEvents(owners[i], g_sockets[owners[i]], fds[i].revents, events);
    }
    // Posted without the lock: a window may handle the message at once and call back in.
    for (const PendingEvent& e : events)
        PostMessage(e.window, e.message, static_cast<WPARAM>(e.socket),
                    static_cast<LPARAM>(MAKELONG(static_cast<WORD>(e.event), static_cast<WORD>(e.error))));
}

} // namespace ws
