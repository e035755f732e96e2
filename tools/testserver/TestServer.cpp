/*
 * Listens on three ports and plays the server to a client, driven by a script, an optional login
 * flow and direct calls from a test. Start parses the script, opens the listeners and starts a
 * thread in Run, which loops over flow ticks, socket input and script steps until Stop. Incoming
 * bytes pass through a packet assembler into each connection's received list, from which the flow
 * answers and Expect steps read. Test calls and the thread share connections, script and log under
 * m_Mutex, and outgoing messages are framed by Frame and sent by Write.
 */
#include "testserver/TestServer.h"

#include "core/Settings.h"
#include "net/ProtocolNames.h"
#include "platform/Clock.h"
#include "platform/TcpPeer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr int POLL_MS = 5;

// Waits on an empty set of sockets, so the timeout alone ends it.
void SleepMs(int ms)
{
    orv::tcp::WaitReadable({}, ms);
}
} // namespace

TEST_SERVER_OPTIONS::TEST_SERVER_OPTIONS() : key(GetClientSettings().packetKey) {}

// One accepted client. Its received list is kept for the connection's whole life and walked by two
// separate cursors, so a message the login flow has answered can still satisfy an Expect step.
struct CTestServer::Connection
{
    Connection(int socket, ServerChannel which, const PACKET_KEY& key)
        : fd(socket), channel(which), assembler(key)
    {
    }
    int fd;
    ServerChannel channel;
    CPacketAssembler assembler;
    uint8_t sendSequence = SeedSequenceByte(static_cast<uint32_t>(std::rand()));
    // Has no meaning until sequenceStarted is set: the client's first packet chooses where its
    // sequence begins.
    uint8_t expectedSequence = 0;
    bool sequenceStarted = false;
    bool open = true;
    std::vector<std::vector<uint8_t>> received;
    size_t expectCursor = 0; // received messages that `expect` steps have looked at
    size_t answered = 0;     // received messages the login flow has answered
};

CTestServer::CTestServer(TEST_SERVER_OPTIONS options) : m_Options(std::move(options)) {}

CTestServer::~CTestServer()
{
    Stop();
}

bool CTestServer::Start()
{
    // Parsed before anything is opened, so a bad script leaves no listener behind.
    m_Script = ParseScript(m_Options.script);
    if (!m_Script.error.empty())
    {
        m_Error = "script " + m_Script.error;
        return false;
    }
    // The listeners come before the login flow, which is given m_ArenaPort and m_IMPort. If one of
    // them fails, the others stay open until Stop.
    m_FieldListener = orv::tcp::Listen(m_Options.fieldPort, m_FieldPort);
    m_IMListener = orv::tcp::Listen(m_Options.imPort, m_IMPort);
    m_ArenaListener = orv::tcp::Listen(m_Options.arenaPort, m_ArenaPort);
    if (m_FieldListener < 0 || m_IMListener < 0 || m_ArenaListener < 0)
    {
        m_Error = "cannot listen on the field, IM or arena port";
        return false;
    }
    if (m_Options.loginFlow) m_pFlow = std::make_unique<CLoginFlow>(m_ArenaPort, m_IMPort, m_Options.pilotBodyCondition,
                                                                 m_Options.pilotsOnFoot, m_Options.pilotsOnTutorialMap,
                                                                 m_Options.landingBuilding, m_Options.pilotsMap,
                                                                 m_Options.landInCity);
    if (m_pFlow)
    {
        m_pFlow->SetAccountBits(m_Options.pilotAccountBits);
        m_pFlow->SetServerDateTime(m_Options.serverDateTime);
        m_pFlow->SetWornArmour(m_Options.wornArmour);
        m_pFlow->SetWalkInCity(m_Options.walkInCity);
    }
    // Started last: the setup above takes no lock, so script and flow have to be in place before
    // Run uses them.
    m_Thread = std::thread([this] { Run(); });
    return true;
}

void CTestServer::Stop()
{
    {
        std::lock_guard lock(m_Mutex);
        m_Stop = true;
    }
    // Joined with the mutex released, because Run needs it to see m_Stop; holding it here would
    // deadlock. Once the thread has ended, the connections are closed without the lock.
    if (m_Thread.joinable()) m_Thread.join();
    for (auto& connection : m_Connections)
        if (connection->open) orv::tcp::Close(connection->fd);
    m_Connections.clear();
    orv::tcp::Close(m_FieldListener);
    orv::tcp::Close(m_IMListener);
    orv::tcp::Close(m_ArenaListener);
    m_FieldListener = m_IMListener = m_ArenaListener = -1;
}

// Expects the caller to hold m_Mutex, as do Drop, Send, Frame, Write and the other private helpers
// that touch connections.
void CTestServer::AddLog(ServerChannel channel, const std::string& text)
{
    std::string line = std::string(ChannelName(channel)) + ": " + text;
    if (m_Options.echoLog) std::printf("%s\n", line.c_str()), std::fflush(stdout);
    m_Log.push_back(std::move(line));
    m_Changed.notify_all();
}

// The first reason is the one logged; a later call on the same connection does nothing. The entry
// stays in m_Connections, so Received can still return its messages.
void CTestServer::Drop(Connection& connection, const std::string& why)
{
    if (!connection.open) return;
    connection.open = false;
    orv::tcp::Close(connection.fd);
    AddLog(connection.channel, why);
}

void CTestServer::Run()
{
    for (;;)
    {
        // The listeners take indexes 0 to 2, which the dispatch below relies on; client sockets
        // start at 3.
        std::vector<int> fds{m_FieldListener, m_IMListener, m_ArenaListener};
        {
            std::lock_guard lock(m_Mutex);
            if (m_Stop) return;
            for (auto& connection : m_Connections)
                if (connection->open) fds.push_back(connection->fd);
        }
        // Waits without the mutex so that test calls can get in. The timeout also sets how often
        // flow ticks and waiting script steps are looked at when no data arrives.
        std::vector<size_t> ready = orv::tcp::WaitReadable(fds, POLL_MS);
        std::unique_lock lock(m_Mutex);
        if (m_pFlow)
            for (const FLOW_REPLY& reply : m_pFlow->Tick(GetTickCount())) Send(reply);
        for (size_t index : ready)
        {
            if (index == 0)
                AcceptWaiting(m_FieldListener, ServerChannel::Field);
            else if (index == 1)
                AcceptWaiting(m_IMListener, ServerChannel::IM);
            else if (index == 2)
                AcceptWaiting(m_ArenaListener, ServerChannel::Arena);
            else
            {
                // Looked up again by socket, since a test call may have closed the connection
                // while the mutex was free.
                for (auto& connection : m_Connections)
                    if (connection->open && connection->fd == fds[index]) ReadFrom(*connection);
            }
        }
        // Runs as many steps as can finish in this pass. Clearing m_StepWaiting gives the next
        // step a start time of its own.
        while (m_Step < m_Script.steps.size() && RunStep(m_Script.steps[m_Step]))
        {
            ++m_Step;
            m_StepWaiting = false;
            m_Changed.notify_all();
        }
    }
}

void CTestServer::AcceptWaiting(int listener, ServerChannel channel)
{
    int fd = orv::tcp::Accept(listener);
    if (fd < 0) return;
    m_Connections.push_back(std::make_unique<Connection>(fd, channel, m_Options.key));
    AddLog(channel, "connected");
}

void CTestServer::ReadFrom(Connection& connection)
{
    uint8_t buffer[4096];
    long n = orv::tcp::Read(connection.fd, buffer, sizeof(buffer));
    // -2 leaves the connection open to be read again later; 0 and other negative results end it.
    if (n == -2) return;
    if (n <= 0)
    {
        Drop(connection, "closed by client");
        return;
    }
    // The client frames one message per packet; its type comes first.
    bool ok = connection.assembler.Feed(
        buffer, static_cast<size_t>(n),
        [&](const uint8_t* body, int length, uint8_t sequence)
        {
            // The first packet is accepted with any sequence byte, and each later one has to carry
            // the successor of the one before.
            if (connection.sequenceStarted && sequence != connection.expectedSequence)
            {
                AddLog(connection.channel, "sequence byte out of order");
                return false;
            }
            connection.sequenceStarted = true;
            connection.expectedSequence = NextSequenceByte(sequence);
            // The low byte comes first: 04 31 is type 0x3104. A body shorter than two bytes counts
            // as type 0.
            uint16_t type = length >= 2 ? static_cast<uint16_t>(body[0] | (body[1] << 8)) : 0;
            connection.received.emplace_back(body, body + length);
            std::string line = GetProtocolTypeString(type);
            char hex[4];
            // Starts after the type, which the line already shows as text. The buffer holds a
            // space, two hex digits and the NUL.
            for (int i = 2; i < length; ++i)
            {
                std::snprintf(hex, sizeof(hex), " %02x", body[i]);
                line += hex;
            }
            AddLog(connection.channel, line);
            return true;
        });
    if (!ok)
    {
        // Messages taken before the error stay in the received list but get no answer from the
        // flow.
        Drop(connection, "protocol error");
        return;
    }
    // The messages of this read, answered in order.
    while (m_pFlow && connection.answered < connection.received.size())
        Answer(connection, connection.received[connection.answered++]);
}

// A reply on the asking channel goes back to the very connection that asked, even if a newer one
// exists; a reply on another channel goes to that channel's newest.
void CTestServer::Answer(Connection& connection, const std::vector<uint8_t>& message)
{
    for (const FLOW_REPLY& reply : m_pFlow->OnMessage(connection.channel, message))
        Send(reply, reply.channel == connection.channel ? &connection : Newest(reply.channel));
}

void CTestServer::Send(const FLOW_REPLY& reply)
{
    Send(reply, Newest(reply.channel));
}

void CTestServer::Send(const FLOW_REPLY& reply, Connection* target)
{
    PACKET_RECORD record;
    // A reply with no open connection, or one that cannot be framed, is dropped without a log
    // line.
    if (!target || !target->open || !Frame(*target, reply.packet, true, record)) return;
    Write(*target, record.packet, static_cast<size_t>(record.length), false);
}

// Accepted clients are appended, so searching from the back finds the latest one still open.
CTestServer::Connection* CTestServer::Newest(ServerChannel channel)
{
    for (auto it = m_Connections.rbegin(); it != m_Connections.rend(); ++it)
        if ((*it)->open && (*it)->channel == channel) return it->get();
    return nullptr;
}

// The send sequence advances on success alone, so a body that cannot be framed leaves no gap.
// Packets should be written in the order they are framed.
bool CTestServer::Frame(Connection& connection, const std::vector<uint8_t>& body, bool encipher,
                        PACKET_RECORD& record)
{
    uint8_t offset = KeyOffsetForTick(GetTickCount());
    if (!EncodePacket(record, body.data(), static_cast<int>(body.size()), encipher ? 1 : 0,
                      connection.sendSequence, offset, m_Options.key))
        return false;
    if (!encipher) record.packet[3] = connection.sendSequence;
    connection.sendSequence = NextSequenceByte(connection.sendSequence);
    return true;
}

void CTestServer::Write(Connection& connection, const uint8_t* data, size_t length, bool drip)
{
    if (!drip)
    {
        if (!orv::tcp::WriteAll(connection.fd, data, length)) Drop(connection, "write failed");
        return;
    }
    // One byte every 2 ms, so 100 bytes take at least about 200 ms, during which the mutex stays
    // held and test calls wait. A failed write drops the connection, which ends the loop.
    for (size_t i = 0; i < length && connection.open; ++i)
    {
        if (!orv::tcp::WriteAll(connection.fd, data + i, 1)) Drop(connection, "write failed");
        SleepMs(2);
    }
}

// Returns true when the step is finished and false when Run should try it again on its next pass.
bool CTestServer::RunStep(const SCRIPT_STEP& step)
{
    const uint32_t now = GetTickCount();
    if (!m_StepWaiting)
    {
        m_StepWaiting = true;
        m_StepStarted = now;
    }
    // The unsigned difference survives a wrap of the tick counter: from 0xFFFFFFF0 to 0x10 it
    // gives 32 ms.
    if (step.kind == StepKind::Delay) return now - m_StepStarted >= static_cast<uint32_t>(step.milliseconds);

    Connection* connection = Newest(step.channel);
    // Any step but a delay waits here until its channel has an open connection.
    if (!connection) return false;
    switch (step.kind)
    {
    case StepKind::Expect:
        // Messages of other types are passed over for good. If A and then B arrived, expecting B
        // skips A, and a later step expecting A waits for a new one.
        while (connection->expectCursor < connection->received.size())
        {
            const std::vector<uint8_t>& message = connection->received[connection->expectCursor++];
            if (message.size() >= 2 && (message[0] | (message[1] << 8)) == step.type) return true;
        }
        return false;
    case StepKind::Send:
    case StepKind::SendPlain:
    case StepKind::Drip:
    {
        PACKET_RECORD record;
        if (!Frame(*connection, step.bytes, step.kind != StepKind::SendPlain, record))
        {
            AddLog(step.channel, "script line " + std::to_string(step.line) + ": body cannot be framed");
            // Counts as done, so one bad body does not hold up the rest of the script.
            return true;
        }
        Write(*connection, record.packet, static_cast<size_t>(record.length), step.kind == StepKind::Drip);
        return true;
    }
    case StepKind::Raw:
        Write(*connection, step.bytes.data(), step.bytes.size(), false);
        return true;
    case StepKind::Close:
        Drop(*connection, "closed by server");
        return true;
    case StepKind::Delay:
        break;
    }
    return true;
}

bool CTestServer::AddSteps(const std::string& text, std::string& error)
{
    // Parsed before the lock is taken, and nothing is added unless the whole text parses.
    SCRIPT more = ParseScript(text);
    if (!more.error.empty())
    {
        error = more.error;
        return false;
    }
    std::lock_guard lock(m_Mutex);
    for (SCRIPT_STEP& step : more.steps) m_Script.steps.push_back(std::move(step));
    return true;
}

std::vector<std::string> CTestServer::Log()
{
    std::lock_guard lock(m_Mutex);
    return m_Log;
}

bool CTestServer::WaitForLog(const std::string& line, int timeoutMs)
{
    std::unique_lock lock(m_Mutex);
    // Searches the whole log, so a line written before the call counts too. It has to match in
    // full, including the channel name in front.
    return WaitUntil(lock, timeoutMs, [&] { return std::find(m_Log.begin(), m_Log.end(), line) != m_Log.end(); });
}

bool CTestServer::WaitForScript(int timeoutMs)
{
    std::unique_lock lock(m_Mutex);
    // m_Step counts finished steps, so an empty script is done at once.
    return WaitUntil(lock, timeoutMs, [&] { return m_Step >= m_Script.steps.size(); });
}

std::vector<std::vector<uint8_t>> CTestServer::Received(ServerChannel channel)
{
    std::lock_guard lock(m_Mutex);
    std::vector<std::vector<uint8_t>> all;
    // Includes closed connections, in the order they were accepted.
    for (auto& connection : m_Connections)
        if (connection->channel == channel)
            all.insert(all.end(), connection->received.begin(), connection->received.end());
    return all;
}

bool CTestServer::SendPacket(ServerChannel channel, const std::vector<uint8_t>& body, bool encipher)
{
    std::lock_guard lock(m_Mutex);
    Connection* connection = Newest(channel);
    PACKET_RECORD record;
    if (!connection || !Frame(*connection, body, encipher, record)) return false;
    Write(*connection, record.packet, static_cast<size_t>(record.length), false);
    // A failed write drops the connection, so its open flag tells whether the write went through.
    return connection->open;
}

// Framing uses up a sequence byte even though nothing is sent, so the bytes have to go out, for
// instance through SendRaw, before the next framed packet if the order is to hold.
std::vector<uint8_t> CTestServer::FramePacket(ServerChannel channel, const std::vector<uint8_t>& body,
                                              bool encipher)
{
    std::lock_guard lock(m_Mutex);
    Connection* connection = Newest(channel);
    PACKET_RECORD record;
    if (!connection || !Frame(*connection, body, encipher, record)) return {};
    return {record.packet, record.packet + record.length};
}

bool CTestServer::SendRaw(ServerChannel channel, const std::vector<uint8_t>& bytes)
{
    std::lock_guard lock(m_Mutex);
    Connection* connection = Newest(channel);
    if (!connection) return false;
    // The bytes go out unframed and the send sequence does not move.
    Write(*connection, bytes.data(), bytes.size(), false);
    return connection->open;
}

bool CTestServer::CloseClient(ServerChannel channel)
{
    std::lock_guard lock(m_Mutex);
    Connection* connection = Newest(channel);
    if (!connection) return false;
    Drop(*connection, "closed by server");
    return true;
}

int CTestServer::ConnectionCount(ServerChannel channel)
{
    std::lock_guard lock(m_Mutex);
    return static_cast<int>(std::count_if(m_Connections.begin(), m_Connections.end(),
                                          [&](auto& c) { return c->open && c->channel == channel; }));
}
