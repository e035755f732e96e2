#include "ui/LoadingScreen.h"

#include "app/AppServices.h"

namespace
{
constexpr const char* kFieldLostText = "与服务器连接终止.客户端即将终止 (FieldWinSocket WS_CLOSED)";
}

void CLoadingScreen::Tick()
{
    if (!AppIsFieldConnected())
    {
        AppFatalExit(kFieldLostText);
        return;
    }
    if (!AppIsMapLoadIdle()) return;
    if (m_byStage == 0)
        AppSendIMLogin();
    else if (m_byStage == 2 && m_bGameStartSent != 1)
        AppSendGameStart();
}
