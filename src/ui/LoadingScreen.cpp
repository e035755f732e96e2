#include "ui/LoadingScreen.h"

#include "app/AppServices.h"

namespace
{
constexpr const char* kFieldLostText = "与服务器连接终止.客户端即将终止 (FieldWinSocket WS_CLOSED)";
}

void CLoadingScreen::Tick()
{
    ++m_nTicks;
    AdvanceProgress();
    if (AppIsMapLoadIdle() && AppIsFieldConnected())
    {
        if (m_byStage == 0)
            AppSendIMLogin();
        else if (m_byStage == 2 && m_bGameStartSent != 1)
            AppSendGameStart();
    }
    // A lost field connection ends the client only once a finished map load shows that no
    // server change is under way.
    if (AppHasFinishedMapLoad() && !AppIsFieldConnected()) AppFatalExit(kFieldLostText);
}
