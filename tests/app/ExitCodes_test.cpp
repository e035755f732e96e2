// How the built client ends when it cannot play: it says why and leaves with a code of its own,
// so that a script or launcher never takes a failed start for a game played.
#include "ClientProcess.h"
#include "ClientTestSupport.h"

#include "app/WinMain.h"
#include "platform/TcpPeer.h"
#include "support/SharedSampleContent.h"
#include "testserver/TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace
{
// A display number no X server serves on this machine.
std::string UnservedDisplay()
{
    int number = 71;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
    return ":" + std::to_string(number);
}

// A port on the loopback that refuses connections: taken for a moment, then let go.
uint16_t RefusingPort()
{
    uint16_t port = 0;
    orv::tcp::Close(orv::tcp::Listen(0, port));
    return port;
}

class ExitCodes : public testing::Test
{
protected:
    void SetUp() override
    {
        TEST_SERVER_OPTIONS options;
        options.loginFlow = true;
        server = std::make_unique<CTestServer>(options);
        ASSERT_TRUE(server->Start()) << server->Error();
        std::string error;
        ASSERT_TRUE(CopySampleContent(environment.Dir(), error)) << error;
    }
    int FieldConnections()
    {
        const std::vector<std::string> log = server->Log();
        return static_cast<int>(std::count(log.begin(), log.end(), "field: connected"));
    }
    std::vector<std::string> LineTo(uint16_t field, uint16_t im) const
    {
        return {"orvclient", "127.0.0.1", std::to_string(field), "127.0.0.1", std::to_string(im), "pilot", "s3cretKey", "0",
                "1024", "768", "2"};
    }

    ClientEnvironment environment;
    std::unique_ptr<CTestServer> server;
};
} // namespace

TEST_F(ExitCodes, AFailedStartSaysWhyAndEndsWithItsCode)
{
    const std::string errors = environment.Dir() + "/stderr.txt";
    const uint16_t refused = RefusingPort();
    // The sample content without its rule tables: the cache loads, the game would have no levels.
    const std::string withoutTables = environment.Dir() + "/without-tables";
    std::string copyError;
    ASSERT_TRUE(CopySampleContent(withoutTables, copyError)) << copyError;
    std::filesystem::remove(withoutTables + "/Res-Tex/exptable.tbl");
    const struct
    {
        const char* name;
        std::vector<std::string> line;
        std::map<std::string, std::string> environment;
        int code;
        const char8_t* said; // on standard error, in UTF-8: no message box can be shown
        bool mayConnect;
    } cases[] = {
        {"missing content folder", LineTo(server->FieldPort(), server->IMPort()),
         {{"ORV_CONTENT_DIR", environment.Dir() + "/missing"}}, EXIT_FATAL,
         u8"Orvonline: 资源文件错误.结束程序,请重新安装游戏程序\n", true},
        {"content without the rule tables", LineTo(server->FieldPort(), server->IMPort()),
         {{"ORV_CONTENT_DIR", withoutTables}}, EXIT_FATAL, u8"Orvonline: 资源文件错误.结束程序,请重新安装游戏程序\n", true},
        {"refused ports", LineTo(refused, refused), {}, EXIT_FATAL, u8"连接失败", false},
        // Refused at once, before the window shows: still a connection failure, not a failed start.
        {"an address that does not parse",
         {"orvclient", "no.such.address", std::to_string(server->FieldPort()), "127.0.0.1",
          std::to_string(server->IMPort()), "pilot", "s3cretKey", "0", "1024", "768", "2"},
         {}, EXIT_FATAL, u8"与地图服务器连接已结束", false},
        // SDL falls back to its offscreen driver when no display answers; unasked, the client
        // refuses it and never logs in.
        {"no display", LineTo(server->FieldPort(), server->IMPort()),
         {{"SDL_VIDEODRIVER", ""}, {"WAYLAND_DISPLAY", ""}, {"DISPLAY", UnservedDisplay()}}, EXIT_NOT_STARTED,
         u8"Orvonline: Cannot open the game window: no display answers", false},
    };
    // SDL's display probing loads the system's D-Bus library, which keeps a buffer for the life of
    // the process: a sanitizer build would report it at exit and end with the sanitizer's code.
    const std::string suppressions = environment.Dir() + "/leaks.supp";
    environment.WriteFile("leaks.supp", {'l', 'e', 'a', 'k', ':', 'l', 'i', 'b', 'd', 'b', 'u', 's', '\n'});
    for (const auto& c : cases)
    {
        const int connectionsBefore = FieldConnections();
        std::map<std::string, std::string> changes = c.environment;
        changes["LSAN_OPTIONS"] = "suppressions=" + suppressions;
        ClientProcess client(c.line, changes, errors);
        ASSERT_GT(client.Pid(), 0) << c.name;
        EXPECT_EQ(client.WaitExit(std::chrono::seconds(60)), std::optional<int>(c.code)) << c.name;
        const std::string said(reinterpret_cast<const char*>(c.said));
        EXPECT_NE(ReadWholeFile(errors).find(said), std::string::npos) << c.name << " said: " << ReadWholeFile(errors);
        if (!c.mayConnect)
        {
            EXPECT_EQ(FieldConnections(), connectionsBefore) << c.name << " connected";
        }
    }
}

// Without a sound device the client goes on silent and says so once: neither OpenAL's log nor the
// error lines of ALSA's probe of a card that is not there reach the player's terminal. An empty
// ALSA configuration stands for the missing card on any machine.
TEST_F(ExitCodes, WithoutASoundDeviceTheClientSaysOnceThatItRunsSilent)
{
    const std::string errors = environment.Dir() + "/stderr.txt";
    environment.WriteFile("alsa.conf", {});
    environment.WriteFile("leaks.supp", {'l', 'e', 'a', 'k', ':', 'l', 'i', 'b', 'a', 's', 'o', 'u', 'n', 'd', '\n'});
    const uint16_t refused = RefusingPort();
    ClientProcess client(LineTo(refused, refused),
                         {{"ORV_SOUND", ""},
                          {"ALSOFT_DRIVERS", "alsa"},
                          {"ALSOFT_LOGLEVEL", ""},
                          {"ALSA_CONFIG_PATH", environment.Dir() + "/alsa.conf"},
                          {"LSAN_OPTIONS", "suppressions=" + environment.Dir() + "/leaks.supp"}},
                         errors);
    ASSERT_GT(client.Pid(), 0);
    EXPECT_EQ(client.WaitExit(std::chrono::seconds(60)), std::optional<int>(EXIT_FATAL));
    std::istringstream said(ReadWholeFile(errors));
    std::vector<std::string> lines;
    for (std::string line; std::getline(said, line);) lines.push_back(line);
    // The sound's one line, then the box that ends the start.
    ASSERT_EQ(lines.size(), 2u) << ReadWholeFile(errors);
    EXPECT_EQ(lines[0], "sound: no sound device opens; the game runs silent");
    EXPECT_EQ(lines[1].rfind("Orvonline: ", 0), 0u) << lines[1];
}
