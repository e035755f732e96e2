#include "engine/MapLoadThread.h"

#include "app/ClientApplication.h"
#include "engine/Scene.h"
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
    if (!g_pScene || !g_pScene->ChangeMap())
    {
        if (g_pApp) g_pApp->ReportResourceError(kMapResourceError);
    }
    // The flag is cleared before the post, so the dispatcher that takes the post reads the queue.
    ClearRunning();
    if (g_pApp) PostMessage(g_pApp->GetWindow(), WM_FIELD_SOCKET_NOTIFY, SOCKET_NOTIFY_MESSAGES, 0);
    return 0;
}
