// testserver [--field-port N] [--im-port N] [--arena-port N] [--key HEX] [--script FILE]
//            [--login-flow] [--landing-building N] [--land-in-city] [--walk-in-city]
//            [--start-in-city] [--exit-after-script]
// Serves field, IM and arena connections on 127.0.0.1 (port 0: a free one, printed) with the
// packet key of client.cfg unless --key gives 256 hex digits, answers the login flow of its sample
// pilots with --login-flow (LoginFlow.h; --landing-building 104 to 109 lands every pilot at the
// sample lucky machine, enchant laboratory, consignment shop, war-point shop, cash shop or mixing
// laboratory, 110 at the nation building as its leader; --land-in-city has a landing pilot step out
// on foot into the sample city, whose bar holds a building of every kind; --walk-in-city has it
// walk there from its landing spot, entering the buildings round the square; --start-in-city
// starts every pilot on foot in the sample city, as a server starts a pilot who logged out there),
// and runs the script (format in Script.cpp).
// Lines typed on standard input are further script steps, run after the script: "close field"
// drops the client's field connection, "send im T_IC_..." sends a message.
#include "platform/TcpPeer.h"
#include "testserver/TestServer.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace
{
volatile std::sig_atomic_t g_stop = 0;

// Runs every complete line that has arrived on standard input; false once it has ended.
bool RunTypedSteps(CTestServer& server, std::string& pending)
{
    const int input[] = {STDIN_FILENO};
    if (orv::tcp::WaitReadable(input, 100).empty()) return true;
    char buffer[512];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof(buffer));
    if (n <= 0) return false;
    pending.append(buffer, static_cast<size_t>(n));
    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
    {
        std::string error;
        if (!server.AddSteps(pending.substr(0, end), error))
            std::fprintf(stderr, "testserver: %s\n", error.c_str());
    }
    return true;
}

bool ParseKey(const char* text, PACKET_KEY& key)
{
    if (std::strlen(text) != key.size() * 2) return false;
    for (size_t i = 0; i < key.size(); ++i)
    {
        unsigned byte = 0;
        if (std::sscanf(text + 2 * i, "%2x", &byte) != 1) return false;
        key[i] = static_cast<uint8_t>(byte);
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    TEST_SERVER_OPTIONS options;
    options.echoLog = true;
    bool exitAfterScript = false;
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--exit-after-script")
        {
            exitAfterScript = true;
            continue;
        }
        if (arg == "--login-flow")
        {
            options.loginFlow = true;
            continue;
        }
        if (arg == "--land-in-city")
        {
            options.landInCity = true;
            continue;
        }
        if (arg == "--start-in-city")
        {
            options.pilotsOnFoot = true;
            continue;
        }
        if (arg == "--walk-in-city")
        {
            options.walkInCity = true;
            continue;
        }
        if (!value)
        {
            std::fprintf(stderr, "testserver: %s needs a value\n", arg.c_str());
            return 2;
        }
        ++i;
        if (arg == "--field-port")
            options.fieldPort = static_cast<uint16_t>(std::atoi(value));
        else if (arg == "--landing-building")
            options.landingBuilding = static_cast<uint32_t>(std::atoi(value));
        else if (arg == "--im-port")
            options.imPort = static_cast<uint16_t>(std::atoi(value));
        else if (arg == "--arena-port")
            options.arenaPort = static_cast<uint16_t>(std::atoi(value));
        else if (arg == "--key")
        {
            if (!ParseKey(value, options.key))
            {
                std::fprintf(stderr, "testserver: --key needs 256 hex digits\n");
                return 2;
            }
        }
        else if (arg == "--script")
        {
            std::ifstream file(value);
            std::stringstream text;
            text << file.rdbuf();
            if (!file)
            {
                std::fprintf(stderr, "testserver: cannot read %s\n", value);
                return 2;
            }
            options.script = text.str();
        }
        else
        {
            std::fprintf(stderr, "testserver: bad argument %s\n", arg.c_str());
            return 2;
        }
    }

    CTestServer server(options);
    if (!server.Start())
    {
        std::fprintf(stderr, "testserver: %s\n", server.Error().c_str());
        return 1;
    }
    std::printf("field port %u\nim port %u\narena port %u\n", server.FieldPort(), server.IMPort(),
                server.ArenaPort());
    std::fflush(stdout);
    std::signal(SIGINT, [](int) { g_stop = 1; });
    std::signal(SIGTERM, [](int) { g_stop = 1; });
    std::string typed;
    bool reading = true;
    while (!g_stop)
    {
        if (reading) reading = RunTypedSteps(server, typed);
        const bool scriptDone = server.WaitForScript(reading ? 0 : 100);
        if (scriptDone && exitAfterScript) break;
        // With its input closed and its script run the server only answers the client, on its
        // own threads: nothing is left to wait on here but the stop.
        if (scriptDone && !reading) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    server.Stop();
    return 0;
}
