#pragma once
// What the loading screen asks of the application, the world and the in-game windows while it
// steps a pilot into a map: the login steps, the state of the map-load job and of the field
// connection, and the hand-over to the field or the city. The application installs its own;
// tests install a recording one.

#include "net/Request.h"

#include <cstdint>

class CLoadingScreenHost
{
public:
    virtual ~CLoadingScreenHost() = default;

    // Login and connection.
    virtual bool HasTerrain() const = 0;
    virtual bool HasMapLoadJob() const = 0;
    virtual bool IsMapLoadRunning() const = 0;
    virtual bool IsFieldConnected() const = 0;
    // The IM login with the account, the second login field and the own pilot's name.
    virtual void SendIMLogin() = 0;
    // The game start with the own pilot's client index and character number.
    virtual void SendGameStart() = 0;
    // A warp to another field server is under way.
    virtual bool IsWarpPending() const = 0;
    virtual int GetArenaState() const = 0;
    // A request written to the field server as one message; WriteChecked stays quiet in the
    // arena without an arena connection.
    virtual int WriteField(const CRequest& request) = 0;
    virtual int WriteFieldChecked(const CRequest& request) = 0;
    virtual void FatalExit(const char* text) = 0;
    // The resource fatal exit of the given kind (0: a map file).
    virtual void ReportResourceError(int kind) = 0;

    // Hand-over to the map.
    virtual void ClearMoveReportTimer() = 0;
    virtual void ChangeGameState(int state) = 0;
    virtual bool IsCityMode() const = 0;
    virtual void RadarPassThrough() = 0;
    // The interface manager's city window invalidated, deleted, made and restored again.
    virtual void RecreateCityWindow() = 0;
    virtual void ClearStatusIcons() = 0;
    virtual void SendCityGetBuildingList(uint16_t map) = 0;
    // The pilot on foot in city mode, else the own craft (ResetForNewMap).
    virtual void ResetForNewMap() = 0;
    // The own craft set down at the city entry: equipment effects and light refreshed, placed at
    // (2400, 19, 2400), landed or flown in by the arrival cinema.
    virtual void PlaceAtCityEntry() = 0;
    // The own craft leaves its cinema and wakes the warp object it stands on.
    virtual void ReleaseFromCinema() = 0;
    virtual bool IsTutorialRunning() const = 0;
};

// The host the loading screen uses: the one installed, else the application's.
CLoadingScreenHost* GetLoadingScreenHost();
// Installs a host (null: back to the application's); returns the previous one.
CLoadingScreenHost* SetLoadingScreenHost(CLoadingScreenHost* host);
// The application's host, bound by the application (and by every test program) for the program's
// lifetime; null while none is.
CLoadingScreenHost* GetAppLoadingScreenHost();
void BindAppLoadingScreenHost(CLoadingScreenHost& host);
