#pragma once
// A test's own field or IM connection to a test server: the socket routed on the test's window, the
// connection opened, and the window pumped until it is up. Used as
// ASSERT_TRUE(orv::test::ConnectToServer(window, field, *server));

#include <gtest/gtest.h>

class CFieldSocketManager;
class CIMSocketManager;
class CSocketWindow;
class CTestServer;

namespace orv::test
{

enum class ConnectedWhen
{
    ClientAndServer, // the manager says connected and the server has logged the connection
    Client,          // the manager says connected
};

inline constexpr int kConnectWaitMs = 5000;

// The manager's main connection, to the server's port of its channel.
testing::AssertionResult ConnectToServer(CSocketWindow& window, CFieldSocketManager& field, CTestServer& server,
                                         ConnectedWhen when = ConnectedWhen::ClientAndServer);
testing::AssertionResult ConnectToServer(CSocketWindow& window, CIMSocketManager& im, CTestServer& server,
                                         ConnectedWhen when = ConnectedWhen::ClientAndServer);

// The manager's arena connection, to the server's port of its channel; `already` gets what
// ConnectArena reported.
testing::AssertionResult ConnectArenaToServer(CSocketWindow& window, CFieldSocketManager& field, CTestServer& server,
                                              int& already);
testing::AssertionResult ConnectArenaToServer(CSocketWindow& window, CIMSocketManager& im, CTestServer& server,
                                              int& already);

} // namespace orv::test
