/*
 * Brings up a socket manager's main or arena connection to a test server on the local machine and
 * reports the outcome as an assertion result. The public overloads choose the field or IM route
 * and hand over to one of two templates, which tie the socket's window message to the socket and
 * start the connection. Both end in the same wait, which pumps the window until the manager
 * reports itself connected and may then look for the server's log line.
 */
#include "support/TestServerConnect.h"

#include "net/FieldSocketManager.h"
#include "net/IMSocketManager.h"
#include "platform/Messages.h"
#include "support/SocketWindow.h"
#include "testserver/TestServer.h"

#include <functional>
#include <string>

namespace orv::test
{
namespace
{

// The messages of one channel: `event` and `arenaEvent` are routed on the window to the main and
// the arena socket, while `notify` is what the manager is asked with for its main socket.
struct CHANNEL_ROUTE
{
    ServerChannel channel;
    UINT event;
    UINT notify;
    UINT arenaEvent;
};

constexpr CHANNEL_ROUTE kFieldRoute{ServerChannel::Field, WM_FIELD_SOCKET_EVENT, WM_FIELD_SOCKET_NOTIFY,
                                    WM_ARENA_FIELD_SOCKET_EVENT};
constexpr CHANNEL_ROUTE kIMRoute{ServerChannel::IM, WM_IM_SOCKET_EVENT, WM_IM_SOCKET_NOTIFY, WM_ARENA_IM_SOCKET_EVENT};

uint16_t PortOf(const CTestServer& server, ServerChannel channel)
{
    return channel == ServerChannel::Field ? server.FieldPort() : server.IMPort();
}

testing::AssertionResult WaitUp(CSocketWindow& window, CTestServer& server, ServerChannel channel,
                                const std::function<bool()>& up, ConnectedWhen when)
{
    // This wait and the one for the log each have the full limit, so a call can take up to about
    // 10 seconds before it fails.
    if (!window.PumpUntil(up, kConnectWaitMs))
        return testing::AssertionFailure() << "the " << ChannelName(channel) << " connection did not come up";
    const std::string logged = std::string(ChannelName(channel)) + ": connected";
    // The manager's own state says nothing about the server's side, so a test that goes on to use
    // the server needs this second check.
    if (when == ConnectedWhen::ClientAndServer && !server.WaitForLog(logged, kConnectWaitMs))
        return testing::AssertionFailure() << "the server did not log \"" << logged << "\"";
    return testing::AssertionSuccess();
}

template <typename Manager>
testing::AssertionResult ConnectMain(CSocketWindow& window, Manager& manager, CTestServer& server,
                                     const CHANNEL_ROUTE& route, ConnectedWhen when)
{
    // The route is in place before Connect, so that socket messages raised while connecting
    // already have their target.
    window.Route(route.event, manager.GetSocketForMessage(route.notify));
    // Only a result of 1 counts as started; another value fails at once, with the value in the
    // message, instead of running into the wait.
    if (const int result = manager.Connect("127.0.0.1", PortOf(server, route.channel)); result != 1)
        return testing::AssertionFailure() << "Connect returned " << result;
    return WaitUp(window, server, route.channel, [&] { return manager.IsConnected() != 0; }, when);
}

template <typename Manager>
testing::AssertionResult ConnectArena(CSocketWindow& window, Manager& manager, CTestServer& server,
                                      const CHANNEL_ROUTE& route, int& already)
{
    if (const int result = manager.ConnectArena("127.0.0.1", PortOf(server, route.channel), already); result != 1)
        return testing::AssertionFailure() << "ConnectArena returned " << result;
    // Unlike the main connection, the arena socket is fetched after the connect call has
    // succeeded, and routed before the window is pumped.
    window.Route(route.arenaEvent, manager.GetArenaSocket());
    return WaitUp(window, server, route.channel, [&] { return manager.IsArenaConnected() != 0; },
                  ConnectedWhen::ClientAndServer);
}

} // namespace

testing::AssertionResult ConnectToServer(CSocketWindow& window, CFieldSocketManager& field, CTestServer& server,
                                         ConnectedWhen when)
{
    return ConnectMain(window, field, server, kFieldRoute, when);
}

testing::AssertionResult ConnectToServer(CSocketWindow& window, CIMSocketManager& im, CTestServer& server,
                                         ConnectedWhen when)
{
    return ConnectMain(window, im, server, kIMRoute, when);
}

testing::AssertionResult ConnectArenaToServer(CSocketWindow& window, CFieldSocketManager& field, CTestServer& server,
                                              int& already)
{
    return ConnectArena(window, field, server, kFieldRoute, already);
}

testing::AssertionResult ConnectArenaToServer(CSocketWindow& window, CIMSocketManager& im, CTestServer& server,
                                              int& already)
{
    return ConnectArena(window, im, server, kIMRoute, already);
}

} // namespace orv::test
