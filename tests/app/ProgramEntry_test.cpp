// The built client as a process: what it does with its launcher line before any window exists.
#include "ClientProcess.h"
#include "ClientTestSupport.h"

#include "platform/InstanceLock.h"

#include <gtest/gtest.h>

namespace
{

// Takes the known good launcher line by value and swaps one entry, so a case differs from a valid
// start in that entry alone. Entry 0 is the program's name, and index must lie inside
// kLauncherLine, as nothing checks it.
std::vector<std::string> Line(size_t index, std::string value)
{
    std::vector<std::string> args = kLauncherLine;
    args[index] = std::move(value);
    return args;
}

class ProgramEntry : public testing::Test
{
protected:
    ClientEnvironment m_Environment;
};

} // namespace

TEST_F(ProgramEntry, RefusedLaunchLinesExitWithZeroAtOnce)
{
    std::vector<std::string> nine(kLauncherLine.begin(), kLauncherLine.end() - 1);
    std::vector<std::string> eleven = kLauncherLine;
    eleven.push_back("1");
    const struct
    {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"nine fields", nine},
        {"eleven fields", eleven},
        {"no fields", {"orvclient"}},
        {"over-long account", Line(5, std::string(64, 'a'))},
        {"port not a number", Line(2, "port")},
    };
    for (const auto& c : cases)
    {
        // A new process for each row. An ASSERT here leaves the whole test, while a wrong exit
        // code only marks its row and the next one still runs.
        ClientProcess client(c.args);
        ASSERT_GT(client.Pid(), 0);
        EXPECT_EQ(client.WaitExit(std::chrono::seconds(10)), std::optional<int>(0)) << c.name;
    }
}

TEST_F(ProgramEntry, SecondClientExitsWhileTheFirstHoldsTheLock)
{
    // This test process plays the first client: it must hold the lock before the second one
    // starts, and keep it until that one has exited.
    ASSERT_TRUE(orv::AcquireSingleInstanceLock("Orvonline_R"));
    ClientProcess second(kLauncherLine);
    EXPECT_EQ(second.WaitExit(std::chrono::seconds(10)), std::optional<int>(0));
    orv::ReleaseSingleInstanceLock();
}

TEST_F(ProgramEntry, RunningClientKeepsNoLoginStringInItsArguments)
{
    ClientProcess client(kLauncherLine);
    ASSERT_GT(client.Pid(), 0);
    // No exit code within 1.5 seconds means that the process still runs.
    EXPECT_EQ(client.WaitExit(std::chrono::milliseconds(1500)), std::nullopt) << "a valid line keeps running";
    // The client wipes the login string once it has read it; a slow start takes longer to get there.
    const auto arguments = [&] {
        std::ifstream cmdline("/proc/" + std::to_string(client.Pid()) + "/cmdline", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (arguments().find("s3cretKey") != std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Guards the check below: an exited process gives an empty string, in which the login string
    // would be missing too.
    EXPECT_NE(arguments().find("pilot"), std::string::npos);
    EXPECT_EQ(arguments().find("s3cretKey"), std::string::npos);
}
