// The built client as a process: what it does with its launcher line before any window exists.
#include "ClientTestSupport.h"

#include "platform/InstanceLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace
{

std::string ClientPath()
{
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "orvclient")
        .string();
}

class ClientProcess
{
public:
    explicit ClientProcess(std::vector<std::string> args)
    {
        args[0] = ClientPath();
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_Pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) m_Pid = -1;
    }
    ~ClientProcess()
    {
        if (m_Pid <= 0) return;
        kill(m_Pid, SIGKILL);
        waitpid(m_Pid, nullptr, 0);
    }
    pid_t Pid() const { return m_Pid; }
    // The exit code when the process ends within the time; nothing while it still runs.
    std::optional<int> WaitExit(std::chrono::milliseconds time)
    {
        const auto deadline = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < deadline)
        {
            int status = 0;
            if (waitpid(m_Pid, &status, WNOHANG) == m_Pid)
            {
                m_Pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::nullopt;
    }

private:
    pid_t m_Pid = -1;
};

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
        ClientProcess client(c.args);
        ASSERT_GT(client.Pid(), 0);
        EXPECT_EQ(client.WaitExit(std::chrono::seconds(10)), std::optional<int>(0)) << c.name;
    }
}

TEST_F(ProgramEntry, SecondClientExitsWhileTheFirstHoldsTheLock)
{
    ASSERT_TRUE(orv::AcquireSingleInstanceLock("Orvonline_R"));
    ClientProcess second(kLauncherLine);
    EXPECT_EQ(second.WaitExit(std::chrono::seconds(10)), std::optional<int>(0));
    orv::ReleaseSingleInstanceLock();
}

TEST_F(ProgramEntry, RunningClientKeepsNoLoginStringInItsArguments)
{
    ClientProcess client(kLauncherLine);
    ASSERT_GT(client.Pid(), 0);
    EXPECT_EQ(client.WaitExit(std::chrono::milliseconds(1500)), std::nullopt) << "a valid line keeps running";
    // The client wipes the login string once it has read it; a slow start takes longer to get there.
    const auto arguments = [&] {
        std::ifstream cmdline("/proc/" + std::to_string(client.Pid()) + "/cmdline", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (arguments().find("s3cretKey") != std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_NE(arguments().find("pilot"), std::string::npos);
    EXPECT_EQ(arguments().find("s3cretKey"), std::string::npos);
}
