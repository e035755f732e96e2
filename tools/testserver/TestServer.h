#pragma once
// The scripted test server: listens on 127.0.0.1 for field, IM and arena connections, speaks the
// packet frame, cipher and sequence byte as the server side, logs every message it receives by its
// type name and body bytes, answers the login flow when asked (LoginFlow.h) and runs its script
// (Script.h). Tests run it in-process on a thread of its own and may also
// drive it directly (send packets, raw bytes, close).

#include "net/Packet.h"
#include "testserver/LoginFlow.h"
#include "testserver/Script.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct TEST_SERVER_OPTIONS
{
    uint16_t fieldPort = 0; // 0: a free port, reported by FieldPort()
    uint16_t imPort = 0;
    uint16_t arenaPort = 0;
    // Answer logins, the character list, game start and end and the arena switch (LoginFlow.h).
    bool loginFlow = false;
    uint64_t pilotBodyCondition = 0; // the login flow's pilots come with this body condition (0x8: dead)
    bool pilotsOnFoot = false; // the login flow starts its pilots on foot in a city: pilotsMap, else the sample city
    bool pilotsOnTutorialMap = false; // the login flow's pilots wait on the flight school's map
    uint32_t landingBuilding = 0; // a landing pilot enters this sample building; 0: the pilot's own
    uint16_t pilotsMap = 0; // the login flow's pilots wait on this sample map; 0: each on its own
    bool landInCity = false; // a landing pilot steps out on foot into the sample city instead
    bool walkInCity = false; // and walks there from its landing spot once the city is loaded
    uint16_t pilotAccountBits = 0; // account-type bits every login flow pilot's record carries
    CDateTime serverDateTime; // the login flow's date and time; unset: the machine's local time when asked
    uint32_t wornArmour = 0;  // the login flow's pilots wear this armour instead of the sample's (0)
    PACKET_KEY key; // the packet key; the client's setting unless given
    std::string script;
    bool echoLog = false; // also write each log line to stdout
    TEST_SERVER_OPTIONS();
};

class CTestServer
{
public:
    explicit CTestServer(TEST_SERVER_OPTIONS options);
    ~CTestServer();
    CTestServer(const CTestServer&) = delete;
    CTestServer& operator=(const CTestServer&) = delete;

    // Binds both ports and starts the thread; false (with Error()) when the script does not parse
    // or a port cannot be bound.
    bool Start();
    void Stop();
    // Appends steps (script text) that run after those already given, e.g. a command typed while
    // the server runs; false (with the parse error in `error`) when the text does not parse.
    bool AddSteps(const std::string& text, std::string& error);
    const std::string& Error() const { return m_Error; }
    uint16_t FieldPort() const { return m_FieldPort; }
    uint16_t IMPort() const { return m_IMPort; }
    uint16_t ArenaPort() const { return m_ArenaPort; }

    // Log lines: "field: connected", "field: T_FC_CONNECT_ALIVE", "field: closed by client", and a
    // message with a body as its type and every body byte: "field: T_FC_CHARACTER_GAMESTART 02 01 ...".
    std::vector<std::string> Log();
    // Waits until a log line equals `line`, or the script has run; false after timeoutMs. A timeout
    // of 0 only looks.
    bool WaitForLog(const std::string& line, int timeoutMs);
    bool WaitForScript(int timeoutMs);
    // The messages received on a channel (type and body), in order.
    std::vector<std::vector<uint8_t>> Received(ServerChannel channel);

    // Direct control, on the newest connection of the channel; false without one.
    bool SendPacket(ServerChannel channel, const std::vector<uint8_t>& body, bool encipher = true);
    bool SendRaw(ServerChannel channel, const std::vector<uint8_t>& bytes);
    // The packet SendPacket would write, framed with the connection's next sequence byte but not
    // sent (for tests that hand it over in pieces with SendRaw); empty without a connection.
    std::vector<uint8_t> FramePacket(ServerChannel channel, const std::vector<uint8_t>& body,
                                     bool encipher = true);
    bool CloseClient(ServerChannel channel);
    int ConnectionCount(ServerChannel channel);

private:
    struct Connection;
    // A timeout of 0 never waits: libfaketime, under which the picture tests also run, leaves the
    // kernel's timed waits on the real clock, so even a zero wait would last for hours.
    template <typename Ready>
    bool WaitUntil(std::unique_lock<std::mutex>& lock, int timeoutMs, Ready ready)
    {
        if (timeoutMs <= 0) return ready();
        return m_Changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    }
    void Run();
    void AcceptWaiting(int listener, ServerChannel channel);
    void ReadFrom(Connection& connection);
    bool RunStep(const SCRIPT_STEP& step); // false while the step waits
    Connection* Newest(ServerChannel channel);
    void Answer(Connection& connection, const std::vector<uint8_t>& message);
    // A flow's reply, on the channel's newest connection or on `target`.
    void Send(const FLOW_REPLY& reply);
    void Send(const FLOW_REPLY& reply, Connection* target);
    bool Frame(Connection& connection, const std::vector<uint8_t>& body, bool encipher,
               PACKET_RECORD& record);
    void Write(Connection& connection, const uint8_t* data, size_t length, bool drip);
    void AddLog(ServerChannel channel, const std::string& text);
    void Drop(Connection& connection, const std::string& why);

    TEST_SERVER_OPTIONS m_Options;
    SCRIPT m_Script;
    std::string m_Error;
    int m_FieldListener = -1;
    int m_IMListener = -1;
    int m_ArenaListener = -1;
    uint16_t m_FieldPort = 0;
    uint16_t m_IMPort = 0;
    uint16_t m_ArenaPort = 0;
    std::unique_ptr<CLoginFlow> m_pFlow;
    std::vector<std::unique_ptr<Connection>> m_Connections;
    size_t m_Step = 0;
    uint32_t m_StepStarted = 0;
    bool m_StepWaiting = false;
    std::vector<std::string> m_Log;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::thread m_Thread;
    bool m_Stop = false;
};
