/*
 * Passes each request of the server handlers on to the application object and hands its answer
 * back unchanged. Almost every method is a single call on m_App, so the rules for arguments, order
 * and failure are those of the application's own method. Two methods do more: the eviction of
 * managed resources checks for a device first, and the reset of the move report joins two
 * application calls. The adapter keeps no state besides the reference, so whatever a handler
 * changes through it is at once what the rest of the application sees.
 */
#include "app/ClientHandlerHost.h"

#include "app/ClientApplication.h"

const LAUNCHER_FIELDS& CClientHandlerHost::GetLauncherFields() const
{
    return m_App.GetLauncherFields();
}

HWND CClientHandlerHost::GetMainWindow() const
{
    return m_App.GetWindow();
}

UINT CClientHandlerHost::GetBackBufferWidth() const
{
    return m_App.GetBackBufferDesc().Width;
}

UINT CClientHandlerHost::GetBackBufferHeight() const
{
    return m_App.GetBackBufferDesc().Height;
}

// This is the application's own mutex, not a second one, so handlers and application code exclude
// each other through it. Being recursive, it can be taken again by the thread that already holds
// it, with one unlock for each lock.
std::recursive_mutex& CClientHandlerHost::GetLock()
{
    return m_App.GetLock();
}

int CClientHandlerHost::GetGameState() const
{
    return m_App.GetGameState();
}

void CClientHandlerHost::ChangeGameState(int state)
{
    // Only the state is passed on, so the choice to keep the input method falls to the default of
    // the application's second parameter.
    m_App.ChangeGameState(state);
}

BOOL CClientHandlerHost::IsCityMode() const
{
    return m_App.IsCityMode();
}

void CClientHandlerHost::SetCityMode(BOOL on)
{
    m_App.SetCityMode(on);
}

void CClientHandlerHost::FatalExit(const char* text)
{
    m_App.FatalExit(text);
}

bool CClientHandlerHost::HasFatalMessage() const
{
    return m_App.HasFatalMessage();
}

BOOL CClientHandlerHost::IsClosingSequence() const
{
    return m_App.IsClosingSequence();
}

BOOL CClientHandlerHost::IsEndAfterLanding() const
{
    return m_App.IsEndAfterLanding();
}

BOOL CClientHandlerHost::IsShutdownCountdownRunning() const
{
    return m_App.IsShutdownCountdownRunning();
}

int CClientHandlerHost::GetOption(int index) const
{
    return m_App.GetOption(index);
}

void CClientHandlerHost::StartMapLoad()
{
    m_App.StartMapLoad();
}

bool CClientHandlerHost::IsMapLoadRunning() const
{
    return m_App.IsMapLoadRunning();
}

void CClientHandlerHost::RebuildWorld(bool createOwnCraft)
{
    m_App.RebuildWorld(createOwnCraft);
}

void CClientHandlerHost::EvictManagedResources()
{
    // Without a device the request is dropped silently.
    if (IDirect3DDevice9* device = m_App.GetDevice()) device->EvictManagedResources();
}

void CClientHandlerHost::ResetTargetMarks()
{
    m_App.ResetTargetMarks();
}

void CClientHandlerHost::AddWorldEffect(int32_t effectNumber, float x, float y, float z,
                                        const float values[6])
{
    // The array parameter is really a pointer, so the compiler does not check that a caller
    // supplies six values.
    m_App.AddWorldEffect(effectNumber, x, y, z, values);
}

void CClientHandlerHost::PlayItemUseEffect(int32_t itemNumber)
{
    m_App.PlayItemUseEffect(itemNumber);
}

D3DVECTOR CClientHandlerHost::GetCameraViewDirection() const
{
    return m_App.GetCameraViewDirection();
}

void CClientHandlerHost::SetupProjection()
{
    m_App.SetupProjection();
}

void CClientHandlerHost::InitViewObject(int reset, int cameraKind, int keep)
{
    m_App.InitViewObject(reset, cameraKind, keep);
}

void CClientHandlerHost::ClipCursorToWindow()
{
    m_App.ClipCursorToWindow();
}

void CClientHandlerHost::RestartFrameClock()
{
    m_App.RestartFrameClock();
}

// Clears the timer and records the position together, so that the next report is not measured
// against a place the craft has already left.
void CClientHandlerHost::ResetMoveReport(const D3DVECTOR& position)
{
    m_App.ClearMoveReportTimer();
    m_App.SetLastSentPosition(position);
}

APP_CRAFT_FLAGS& CClientHandlerHost::GetCraftFlags()
{
    // Handed out by reference: a handler that writes a flag changes the application's copy
    // directly.
    return m_App.GetCraftFlags();
}

void CClientHandlerHost::SendChangeBodyCondition(uint32_t low, uint32_t high, int on)
{
    m_App.SendChangeBodyCondition(low, high, on);
}

CTextInput& CClientHandlerHost::GetTextInput()
{
    return m_App.GetTextInput();
}

void CClientHandlerHost::ClearChatInput()
{
    m_App.ClearChatInput();
}

int CClientHandlerHost::IsJoystickEnabled() const
{
    return m_App.IsJoystickEnabled();
}

void CClientHandlerHost::StartForceFeedback(BOOL on, int kind)
{
    m_App.StartForceFeedback(on, kind);
}

CItemStore* CClientHandlerHost::GetItemStore() const
{
    return m_App.GetItemStore();
}

void CClientHandlerHost::ReportOmiDigest()
{
    m_App.ReportOmiDigest();
}

void CClientHandlerHost::ReportQuestDigest()
{
    m_App.ReportQuestDigest();
}

const CQuestInfo* CClientHandlerHost::FindCompletableQuest(int extra)
{
    return m_App.FindCompletableQuest(extra);
}

void CClientHandlerHost::RequestQuestCompletion(const CQuestInfo* fallback)
{
    m_App.RequestQuestCompletion(fallback);
}

void CClientHandlerHost::ShowWarPointGain(char kind, int32_t before, int32_t after)
{
    m_App.ShowWarPointGain(kind, before, after);
}

void CClientHandlerHost::FilterChatText(char* text, int& matchPos, int& matchLength)
{
    // The position and length are references passed straight through, so the caller's variables
    // receive what the filter writes.
    m_App.FilterChatText(text, matchPos, matchLength);
}

bool CClientHandlerHost::HasOwnLeaderFlag() const
{
    return m_App.HasOwnLeaderFlag();
}

void CClientHandlerHost::SetServerText(const char* text)
{
    m_App.SetServerText(text);
}

void CClientHandlerHost::SetServerStatText(const char* text)
{
    m_App.SetServerStatText(text);
}
