#pragma once
// The built client as a process of its own: started with a launcher line, an environment changed
// from the test's, and its standard error kept in a file, so that a test sees its exit code and
// what it said on the way out.

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

inline std::string ClientPath()
{
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "orvclient").string();
}

class ClientProcess
{
public:
    // `changes` sets a variable, or removes it when its value is empty; with `errorFile` the
    // process writes its standard error there.
    explicit ClientProcess(std::vector<std::string> args, const std::map<std::string, std::string>& changes = {},
                           const std::string& errorFile = {})
    {
        args[0] = ClientPath();
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        for (char** entry = environ; *entry; ++entry)
        {
            const std::string text = *entry;
            if (!changes.count(text.substr(0, text.find('=')))) m_Environment.push_back(text);
        }
        for (const auto& [name, value] : changes)
            if (!value.empty()) m_Environment.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (std::string& entry : m_Environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!errorFile.empty())
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&m_Pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) m_Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ClientProcess()
    {
        if (m_Pid <= 0) return;
        kill(m_Pid, SIGKILL);
        waitpid(m_Pid, nullptr, 0);
    }
    ClientProcess(const ClientProcess&) = delete;
    ClientProcess& operator=(const ClientProcess&) = delete;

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
    std::vector<std::string> m_Environment;
};

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
