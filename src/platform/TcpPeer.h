#pragma once
// Plain TCP on the loopback for the test tools: the server side that the client's sockets talk to.
// Blocking writes, reads only when a wait has found bytes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace orv::tcp
{
// A listening socket on 127.0.0.1:port (0 picks a free port, returned in boundPort); -1 on failure.
int Listen(uint16_t port, uint16_t& boundPort);
// A waiting connection, or -1 when none is waiting.
int Accept(int listener);
// Waits up to timeoutMs until one of `fds` is readable (or closed); returns their indexes.
std::vector<size_t> WaitReadable(std::span<const int> fds, int timeoutMs);
// Bytes read; 0 when the peer has closed; -1 on an error; -2 when nothing is there yet.
long Read(int fd, void* buffer, size_t length);
bool WriteAll(int fd, const void* data, size_t length);
void Close(int fd);
} // namespace orv::tcp
