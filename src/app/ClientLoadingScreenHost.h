#pragma once
// The application's side of the loading screen: the login steps, the map-load job and the field
// connection it waits for, and the hand-over of the loaded map to the city or the field.

#include "interface/LoadingScreenHost.h"

class CAppLoadingScreenHost final : public CLoadingScreenHost
{
public:
    bool HasTerrain() const override;
    bool HasMapLoadJob() const override;
    bool IsMapLoadRunning() const override;
    bool IsFieldConnected() const override;
    void SendIMLogin() override;
    void SendGameStart() override;
    bool IsWarpPending() const override;
    int GetArenaState() const override;
    int WriteField(const CRequest& request) override;
    int WriteFieldChecked(const CRequest& request) override;
    void FatalExit(const char* text) override;
    void ReportResourceError(int kind) override;
    void ClearMoveReportTimer() override;
    void ChangeGameState(int state) override;
    bool IsCityMode() const override;
    void RadarPassThrough() override;
    void RecreateCityWindow() override;
    void ClearStatusIcons() override;
    void SendCityGetBuildingList(uint16_t map) override;
    void ResetForNewMap() override;
    void PlaceAtCityEntry() override;
    void ReleaseFromCinema() override;
    bool IsTutorialRunning() const override;
};

// The one host of the application, which it binds for the loading screen.
CLoadingScreenHost& AppLoadingScreenHost();
