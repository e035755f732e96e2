#include "app/WinMain.h"

#include "app/ClientApplication.h"
#include "app/StartupTiming.h"
#include "net/LauncherLine.h"
#include "platform/DebugOut.h"
#include "platform/InstanceLock.h"
#include "platform/MessageBox.h"

#include <exception>
#include <memory>

namespace
{

constexpr const char* kInstanceLockName = "Orvonline_R";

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
    startup_timing::NoteClientStart();
    if (g_bInstanceLocked) return 0;
    if (!orv::AcquireSingleInstanceLock(kInstanceLockName)) return 0;
    g_bInstanceLocked = true;

    LAUNCHER_FIELDS fields;
    if (!ReadLauncherLine(argc, argv, fields)) return ReleaseInstanceLock(0);

    std::unique_ptr<CClientApplication> app = makeApplication();
    app->SetLauncherFields(fields);
    WipeLauncherSecret(fields);
    DbgOut("FullMode = %d\n", fields.nFullScreenMode);

    if (FAILED(app->Create()))
    {
        // Create has said why; a fatal text stored on the way is shown as well. A fatal end on
        // the way (an address that does not parse, missing content) is a fatal end, whenever it
        // came: only a window or device that could not be made is a start that never happened.
        // That start ends with a code of its own, not 0, which would tell the launcher or script
        // that a game was played and closed.
        if (app->HasFatalMessage()) MessageBox(nullptr, app->GetFatalMessage(), MESSAGE_BOX_CAPTION, MB_OK);
        return ReleaseInstanceLock(app->EndedByFatalExit() ? EXIT_FATAL : EXIT_NOT_STARTED);
    }

    // No input-method library is loaded here: the desktop's input method composes the text and
    // shows its own candidate list, and the client reads only its results (README, what it does not do).
    int exitCode = EXIT_PLAYED;
    try
    {
        exitCode = app->Run();
    }
    catch (const std::exception& error)
    {
        DbgOut("main loop ended by an exception: %s\n", error.what());
        exitCode = EXIT_AFTER_EXCEPTION;
    }
    catch (...)
    {
        DbgOut("main loop ended by an exception\n");
        exitCode = EXIT_AFTER_EXCEPTION;
    }
    ReleaseInstanceLock(exitCode);

    // A fatal end is not a success, whatever the loop returned: scripts and launchers see it.
    if (app->EndedByFatalExit() && exitCode == EXIT_PLAYED) exitCode = EXIT_FATAL;
    if (app->HasFatalMessage()) MessageBox(nullptr, app->GetFatalMessage(), MESSAGE_BOX_CAPTION, MB_OK);
    return exitCode;
}
