#include "app/WinMain.h"

#include "app/ClientApplication.h"
#include "net/LauncherLine.h"
#include "platform/DebugOut.h"
#include "platform/InstanceLock.h"
#include "platform/MessageBox.h"

#include <exception>
#include <memory>

namespace
{

constexpr const char* kInstanceLockName = "Orvonline_R";
// An exception that escapes the main loop ends the client with this code.
constexpr int kExitAfterException = 1;

bool g_bInstanceLocked = false;

int ReleaseInstanceLock(int exitCode)
{
    orv::ReleaseSingleInstanceLock();
    g_bInstanceLocked = false;
    return exitCode;
}

} // namespace

int WinMain(int argc, char** argv)
{
    return RunClient(argc, argv, [] { return std::make_unique<CClientApplication>(); });
}

int RunClient(int argc, char** argv, const ApplicationFactory& makeApplication)
{
    if (g_bInstanceLocked) return 0;
    if (!orv::AcquireSingleInstanceLock(kInstanceLockName)) return 0;
    g_bInstanceLocked = true;

    LAUNCHER_FIELDS fields;
    if (!ReadLauncherLine(argc, argv, fields)) return ReleaseInstanceLock(0);

    std::unique_ptr<CClientApplication> app = makeApplication();
    app->SetLauncherFields(fields);
    WipeLauncherSecret(fields);
    DbgOut("FullMode = %d\n", fields.nFullScreenMode);

    if (FAILED(app->Create())) return ReleaseInstanceLock(0);

    int exitCode = 0;
    try
    {
        exitCode = app->Run();
    }
    catch (const std::exception& error)
    {
        DbgOut("main loop ended by an exception: %s\n", error.what());
        exitCode = kExitAfterException;
    }
    catch (...)
    {
        DbgOut("main loop ended by an exception\n");
        exitCode = kExitAfterException;
    }
    ReleaseInstanceLock(exitCode);

    if (app->HasFatalMessage()) MessageBox(nullptr, app->GetFatalMessage(), MESSAGE_BOX_CAPTION, MB_OK);
    return exitCode;
}
