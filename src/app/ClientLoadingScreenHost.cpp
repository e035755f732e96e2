// The application's side of the loading screen. The warp and the hand-over to the world's and
// windows' map reset belong to subsystems not built yet; until they are, their calls are recorded
// here (LoadingScreenHostCalls) so that the steps can be followed.
#include "app/AppServices.h"
#include "app/ClientApplication.h"
#include "app/ClientLoadingScreenHost.h"
#include "engine/MapLoadThread.h"
#include "engine/TerrainMap.h"
#include "net/FieldSocketManager.h"
#include "ui/LoadingScreenHost.h"
#include "windows/war/Tutorial.h"

namespace
{
class CAppLoadingScreenHost final : public CLoadingScreenHost
{
public:
    bool HasTerrain() const override { return g_pTerrainMap != nullptr; }
    bool HasMapLoadJob() const override { return g_pApp && g_pApp->GetMapLoadThread(); }
    bool IsMapLoadRunning() const override { return HasMapLoadJob() && g_pApp->GetMapLoadThread()->IsRunning(); }
    bool IsFieldConnected() const override { return g_pFieldSocketManager && g_pFieldSocketManager->IsConnected(); }
    void SendIMLogin() override { AppSendIMLogin(); }
    void SendGameStart() override { AppSendGameStart(); }
    bool IsWarpPending() const override { return g_pApp && g_pApp->IsWarpConnectPending(); }
    int GetArenaState() const override { return g_pApp ? g_pApp->GetArenaState() : 0; }
    int WriteField(const void* bytes, int length) override
    {
        return g_pFieldSocketManager ? g_pFieldSocketManager->Write(bytes, length) : 0;
    }
    int WriteFieldChecked(const void* bytes, int length) override
    {
        return g_pFieldSocketManager ? g_pFieldSocketManager->WriteChecked(bytes, length) : 0;
    }
    void FatalExit(const char* text) override
    {
        if (g_pApp) g_pApp->FatalExit(text);
    }
    void ReportResourceError(int kind) override
    {
        if (g_pApp) g_pApp->ReportResourceError(kind);
    }
    void ClearMoveReportTimer() override
    {
        if (g_pApp) g_pApp->ClearMoveReportTimer();
    }
    void ChangeGameState(int state) override
    {
        if (g_pApp) g_pApp->ChangeGameState(state);
    }
    bool IsCityMode() const override { return g_pApp && g_pApp->IsCityMode(); }
    void RadarPassThrough() override { Record("RadarPassThrough"); }
    void RecreateCityWindow() override { Record("RecreateCityWindow"); }
    void ClearStatusIcons() override { Record("ClearStatusIcons"); }
    void SendCityGetBuildingList(uint16_t) override { Record("SendCityGetBuildingList"); }
    void ResetForNewMap() override { Record("ResetForNewMap"); }
    void PlaceAtCityEntry() override { Record("PlaceAtCityEntry"); }
    void ReleaseFromCinema() override { Record("ReleaseFromCinema"); }
    bool IsTutorialRunning() const override { return g_pTutorial && g_pTutorial->IsRunning(); }

private:
    static void Record(const char* call) { LoadingScreenHostCalls().emplace_back(call); }
};
} // namespace

std::vector<std::string>& LoadingScreenHostCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

CLoadingScreenHost* GetAppLoadingScreenHost()
{
    static CAppLoadingScreenHost host;
    return &host;
}
