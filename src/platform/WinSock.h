#pragma once
// Stand-in for Windows Sockets 2 with window-message notification. Sockets are non-blocking TCP;
// the message pump polls them (a pump hook) and posts each event to the window chosen with
// WSAAsyncSelect as (event message, wParam = socket, lParam = event | error << 16), with the
// Winsock rules for when an event comes again: FD_READ after the next receive, FD_WRITE after a
// send that would block or a new selection, FD_CONNECT and FD_CLOSE once.

#include "platform/Types.h"

#include <string>

namespace ws
{
using SOCKET = intptr_t;
inline constexpr SOCKET INVALID_SOCKET = -1;
inline constexpr int SOCKET_ERROR = -1;

inline constexpr long FD_READ = 0x01;
inline constexpr long FD_WRITE = 0x02;
inline constexpr long FD_OOB = 0x04;
inline constexpr long FD_ACCEPT = 0x08;
inline constexpr long FD_CONNECT = 0x10;
inline constexpr long FD_CLOSE = 0x20;

inline constexpr int LEVEL_TCP = 6;
inline constexpr int OPTION_TCP_NODELAY = 1;

inline constexpr uint32_t INADDR_NONE_VALUE = 0xFFFFFFFFu;

// The Windows Sockets error codes that the stand-in reports.
inline constexpr int WSAEINTR = 10004;
inline constexpr int WSAEACCES = 10013;
inline constexpr int WSAEFAULT = 10014;
inline constexpr int WSAEINVAL = 10022;
inline constexpr int WSAEMFILE = 10024;
inline constexpr int WSAEWOULDBLOCK = 10035;
inline constexpr int WSAEINPROGRESS = 10036;
inline constexpr int WSAEALREADY = 10037;
inline constexpr int WSAENOTSOCK = 10038;
inline constexpr int WSAEADDRINUSE = 10048;
inline constexpr int WSAEADDRNOTAVAIL = 10049;
inline constexpr int WSAENETDOWN = 10050;
inline constexpr int WSAENETUNREACH = 10051;
inline constexpr int WSAECONNABORTED = 10053;
inline constexpr int WSAECONNRESET = 10054;
inline constexpr int WSAENOBUFS = 10055;
inline constexpr int WSAEISCONN = 10056;
inline constexpr int WSAENOTCONN = 10057;
inline constexpr int WSAESHUTDOWN = 10058;
inline constexpr int WSAETIMEDOUT = 10060;
inline constexpr int WSAECONNREFUSED = 10061;
inline constexpr int WSAEHOSTDOWN = 10064;
inline constexpr int WSAEHOSTUNREACH = 10065;
inline constexpr int WSANOTINITIALISED = 10093;

// 0 on success; the version handed out is always 2.2.
int WSAStartup(WORD requestedVersion, WORD* version);
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int code);

// A non-blocking IPv4 stream socket, or INVALID_SOCKET.
SOCKET CreateStreamSocket();
// Selects `events` for `socket` to be posted as `message` to `window`; events 0 cancels.
int WSAAsyncSelect(SOCKET socket, HWND window, UINT message, long events);
// Address and port in network order; SOCKET_ERROR with WSAEWOULDBLOCK while the connect runs.
int Connect(SOCKET socket, uint32_t address, uint16_t port);
// Bytes sent or received, or SOCKET_ERROR; a receive of 0 bytes means the peer has closed.
int Send(SOCKET socket, const void* data, int length);
int Recv(SOCKET socket, void* buffer, int length);
int SetSockOpt(SOCKET socket, int level, int option, const void* value, int length);
int SetNonBlocking(SOCKET socket, bool on);
int CloseSocket(SOCKET socket);

uint32_t InetAddr(const char* dotted);
std::string InetNtoa(uint32_t address);
uint16_t Htons(uint16_t value);
uint16_t Ntohs(uint16_t value);
// The local host's IPv4 address (network order), a loopback one only when it has no other; 0
// when it has none.
uint32_t GetLocalHostAddress();

// Finds the events of every selected socket and posts them (PostMessage); the message pump runs
// it through a pump hook from WSAStartup on, tests may call it directly.
void PollSockets();

} // namespace ws
