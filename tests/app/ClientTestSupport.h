#pragma once
// Running the client inside a test: the offscreen video driver, the null device, a lock folder of
// the test's own, and a derived application that lets the test act from inside the frame.

#include "app/ClientApplication.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "omiwriter/OmiWriter.h"
#include "omiwriter/RuleTableWriter.h"
#include "orvpack/ArchiveWriter.h"
#include "platform/ImageFixtureWriters.h"
#include "platform/ContentPath.h"
#include "platform/TcpPeer.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "support/ArgumentMemory.h"
#include "support/ScratchDir.h"

// Ports on the loopback that take the client's connections and never answer: a refused connect
// would end the client at once, and nothing it sends is answered.
struct SILENT_PORTS
{
    uint16_t field = 0;
    uint16_t im = 0;
};

// Accepts the silent ports' connections, drops what the clients send and closes each once its
// client has closed it, for the rest of the process. Left unaccepted, a closed connection kept its
// place in the port's short queue, and once the queue was full a later test's client never got
// connected.
[[noreturn]] inline void HoldSilentConnections(std::vector<int> fds, size_t listeners)
{
    std::array<char, 4096> sink;
    for (;;)
    {
        std::vector<int> kept(fds.begin(), fds.begin() + static_cast<std::ptrdiff_t>(listeners));
        const std::vector<size_t> ready = orv::tcp::WaitReadable(fds, -1);
        for (size_t i = listeners; i < fds.size(); ++i)
        {
            long read = -2;
            if (std::find(ready.begin(), ready.end(), i) != ready.end())
                while ((read = orv::tcp::Read(fds[i], sink.data(), sink.size())) > 0)
                {
                }
            if (read == 0 || read == -1)
                orv::tcp::Close(fds[i]);
            else
                kept.push_back(fds[i]);
        }
        for (size_t i = 0; i < listeners; ++i)
            for (int fd; (fd = orv::tcp::Accept(fds[i])) >= 0;) kept.push_back(fd);
        fds = std::move(kept);
    }
}

inline SILENT_PORTS SilentPorts()
{
    static const SILENT_PORTS ports = []
    {
        SILENT_PORTS bound;
        std::vector<int> listeners = {orv::tcp::Listen(0, bound.field), orv::tcp::Listen(0, bound.im)};
        std::thread(HoldSilentConnections, std::move(listeners), size_t{2}).detach();
        return bound;
    }();
    return ports;
}

inline const std::vector<std::string> kLauncherLine = {
    "orvclient", "127.0.0.1", std::to_string(SilentPorts().field), "127.0.0.1", std::to_string(SilentPorts().im),
    "pilot",     "s3cretKey", "0",                                 "1024",      "768",
    "2"};

// Launcher fields naming the silent ports on the loopback: the start-up's connects succeed and no
// message ever arrives.
inline LAUNCHER_FIELDS LoopbackLauncherFields(int fieldPort = SilentPorts().field, int imPort = SilentPorts().im)
{
    LAUNCHER_FIELDS fields;
    std::strcpy(fields.szFieldServerIP, "127.0.0.1");
    fields.nFieldServerPort = fieldPort;
    std::strcpy(fields.szIMServerIP, "127.0.0.1");
    fields.nIMServerPort = imPort;
    return fields;
}

// The null device, a content folder with the sample static-data cache, and a single-instance
// lock of this test alone (in this process and in the clients it starts); the queue is left empty.
class ClientEnvironment
{
public:
    ClientEnvironment()
    {
        setenv("ORV_DEVICE", "null", 1);
        m_Dir = m_Scratch.path().string();
        if (const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR")) m_SavedRuntimeDir = runtimeDir;
        setenv("XDG_RUNTIME_DIR", m_Dir.c_str(), 1);
        std::filesystem::create_directories(m_Dir + "/Res-Tex");
        BuildSampleOmi().WriteFile(m_Dir + "/Res-Tex/omi.tex");
        m_Scratch.writeFile("Res-Tex/stattable.tbl", BuildSampleStatTable());
        m_Scratch.writeFile("Res-Tex/exptable.tbl", BuildSampleExperienceTable());
        WriteStartPictures(m_Dir + "/Res-Tex/steff.tex");
        setenv("ORV_CONTENT_DIR", m_Dir.c_str(), 1);
        orv::SetContentDir(m_Dir);
    }
    ~ClientEnvironment()
    {
        DrainQueue();
        orv::SetContentDir("");
        unsetenv("ORV_CONTENT_DIR");
        if (m_SavedRuntimeDir.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", m_SavedRuntimeDir.c_str(), 1);
    }
    static void DrainQueue()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        {
        }
    }
    const std::string& Dir() const { return m_Dir; }
    // A content file of the given bytes.
    void WriteFile(const std::string& relativePath, const std::vector<uint8_t>& bytes = {0}) const
    {
        m_Scratch.writeFile(relativePath, bytes);
    }
    // The controller the joystick configuration names, read when the client starts; with none
    // named the client opens no controller.
    void ChooseJoystick(const std::string& name) const
    {
        const std::string line = "jselect=" + name + "\r\n";
        WriteFile("setupinfo.ver", std::vector<uint8_t>(line.begin(), line.end()));
    }

private:
    // Small stand-ins for the start-up and closing pictures: the overlay stretches any size to
    // the screen, and it runs its full time only when its picture is there.
    static void WriteStartPictures(const std::string& path)
    {
        orv::PngFixture png;
        png.width = 8;
        png.height = 6;
        png.pixels.assign(8 * 6 * 4, 0xFF);
        const std::vector<uint8_t> picture = orv::WritePngFixture(png);
        std::string error;
        orvpack::WriteArchive(path, {{"00000002", picture}, {"00000003", picture}}, {}, error);
    }

    ScratchDir m_Scratch;
    std::string m_Dir;
    std::string m_SavedRuntimeDir;
};

// The application with hooks into its frame, and counts of what the frame did.
class CTestApplication : public CClientApplication
{
public:
    std::function<void(CTestApplication&)> onFrame;
    std::function<void(CTestApplication&)> onIdle;
    int frames = 0;
    int renders = 0;
    int idleTicks = 0;
    std::vector<int> states;

    CTestApplication() { SetLauncherFields(LoopbackLauncherFields()); }
    // A subsystem test gives an application that was never set up its message list (not owned:
    // the test keeps it and sets null before it goes).
    void SetMessageList(CMessageList* list) { m_pMessageList = list; }

    HRESULT FrameMove() override
    {
        ++frames;
        states.push_back(GetGameState());
        HRESULT hr = CClientApplication::FrameMove();
        if (onFrame) onFrame(*this);
        return hr;
    }
    HRESULT Render() override
    {
        ++renders;
        return CClientApplication::Render();
    }
    void OnIdleTick() override
    {
        ++idleTicks;
        CClientApplication::OnIdleTick();
        if (onIdle) onIdle(*this);
    }
};
