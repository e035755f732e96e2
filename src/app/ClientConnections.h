#pragma once
// The application's part that talks to the servers: the launcher's fields it connects with, the
// socket window messages, the keep-alive with the stall rule, the 10-second connection check, the
// movement report and the batched requests. Only the application's own sources include this header.

#include "app/PlayerRequests.h"
#include "data/InfoRequests.h"
#include "net/LauncherLine.h"
#include "platform/D3DTypes.h"
#include "platform/Types.h"

#include <cstdint>

class CClientApplication;

class CClientConnections
{
public:
    explicit CClientConnections(CClientApplication& app) : m_App(app) {}
    // The login string does not outlive the application.
    ~CClientConnections() { WipeLauncherSecret(m_Launcher); }
    CClientConnections(const CClientConnections&) = delete;
    CClientConnections& operator=(const CClientConnections&) = delete;

    void SetLauncherFields(const LAUNCHER_FIELDS& fields) { m_Launcher = fields; }
    const LAUNCHER_FIELDS& GetLauncherFields() const { return m_Launcher; }

    // The connection managers' services, while an application is there.
    static void InstallConnectionServices(bool install);
    HRESULT ConnectServers();
    // The socket events and notifications of both connection managers; false for other messages.
    bool OnSocketWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnKeepAliveTimer();
    // Every 10 s of frame time: false (and the fatal exit) when a needed connection is gone.
    bool CheckConnections(float elapsed);

    // The own craft's movement report: with accumulated 1 it covers the 200 ms accumulator,
    // else 200 ms and the accumulator is cleared.
    void SendMove(int accumulated);
    // T_FC_MOVE covering the move-time accumulator, which is then cleared.
    void SendMoveNow();
    // Counts a field frame's play time; every 200 ms the batched requests go, and the movement
    // report when the craft may report.
    void ReportMoveWhenDue(float elapsed);
    // Sends the pending requests about other players and the static-data cache's requests.
    void FlushPendingRequests();
    PLAYER_REQUEST_LISTS& GetPendingPlayerRequests() { return m_PendingPlayerRequests; }
    INFO_REQUEST_LISTS& GetPendingInfoRequests() { return m_PendingInfoRequests; }
    void ClearMoveReportTimer() { m_dwMoveAccumulator = 0; }
    void SetLastSentPosition(const D3DVECTOR& position) { m_vLastReportedPos = position; }
    const D3DVECTOR& GetLastSentPosition() const { return m_vLastReportedPos; }

private:
    CClientApplication& m_App;
    LAUNCHER_FIELDS m_Launcher;
    float m_fConnectionCheck = 10.0f;
    INFO_REQUEST_LISTS m_PendingInfoRequests;
    PLAYER_REQUEST_LISTS m_PendingPlayerRequests;
    uint32_t m_dwMoveAccumulator = 0; // milliseconds of play since the last move report
    float m_fMoveFractionMs = 0.0f;   // the fraction of a millisecond carried to the next frame
    D3DVECTOR m_vLastReportedPos{};
};
