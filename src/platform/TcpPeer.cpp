/*
 * Wraps non-blocking loopback sockets for a server that polls its connections. Listen reports the
 * port it got, WaitReadable tells which descriptors have something pending, and Accept or Read
 * then takes it without blocking. WriteAll is the exception: it waits until the data has been
 * handed to the socket.
 */
#include "platform/TcpPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orv::tcp
{
int Listen(uint16_t port, uint16_t& boundPort)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // With port 0 bind chooses the port, so getsockname has to read back the real one for
    // boundPort.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 16) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        close(fd);
        return -1;
    }
    boundPort = ntohs(address.sin_port);
    return fd;
}

int Accept(int listener)
{
    int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return -1;
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    return fd;
}

std::vector<size_t> WaitReadable(std::span<const int> fds, int timeoutMs)
{
    std::vector<pollfd> polls;
    for (int fd : fds) polls.push_back({fd, POLLIN, 0});
    std::vector<size_t> ready;
    if (poll(polls.data(), polls.size(), timeoutMs) <= 0) return ready;
    // A non-zero revents also covers POLLHUP and POLLERR, so a closed or failed descriptor counts
    // as ready and the next Read reports its state.
    for (size_t i = 0; i < polls.size(); ++i)
        if (polls[i].revents) ready.push_back(i);
    return ready;
}

long Read(int fd, void* buffer, size_t length)
{
    ssize_t n = recv(fd, buffer, length, MSG_DONTWAIT);
    if (n >= 0) return static_cast<long>(n);
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? -2 : -1;
}

bool WriteAll(int fd, const void* data, size_t length)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (length > 0)
    {
        ssize_t n = send(fd, bytes, length, MSG_NOSIGNAL);
        if (n < 0)
        {
            // A full send buffer is no failure: wait up to 100 ms for room, then retry with the
            // unsent rest.
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, 100);
            continue;
        }
        bytes += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

void Close(int fd)
{
    if (fd >= 0) close(fd);
}
} // namespace orv::tcp
