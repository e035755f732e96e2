#include "engine/MapLoadThread.h"

#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "engine/MapScene.h"
#include "net/WinSocket.h"
#include "platform/Messages.h"

namespace
{
constexpr int kMapResourceError = 0;
}

CMapLoadThread::~CMapLoadThread()
{
    Stop();
}

int CMapLoadThread::Run()
{
    if (!g_pMapScene || !g_pMapScene->ChangeMap())
    {
        AppReportResourceError(kMapResourceError);
    }
    // The flag is cleared before the post, so the dispatcher that takes the post reads the queue.
    ClearRunning();
    if (HWND window = GetAppWindow()) PostMessage(window, WM_FIELD_SOCKET_NOTIFY, SOCKET_NOTIFY_MESSAGES, 0);
    return 0;
}
