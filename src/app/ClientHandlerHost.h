/*
 * Declares the adapter through which server handlers reach the application without knowing its
 * class. Handlers call the HandlerHost interface, and the virtual call lands here and goes on to
 * the application given at construction. The object owns nothing and holds no state of its own.
 */
#pragma once
// The application's side of the server handlers: its steps as the handlers ask for them.

#include "handlers/HandlerHost.h"

// A reference member needs no complete type, so users of this header are spared the application's
// full header; the source file includes it.
class CClientApplication;

// A new request from the handlers needs a virtual method in HandlerHost, its override here and the
// forwarding call in the source file.
class CClientHandlerHost final : public HandlerHost
{
public:
    explicit CClientHandlerHost(CClientApplication& app) : m_App(app) {}

    const LAUNCHER_FIELDS& GetLauncherFields() const override;
    HWND GetMainWindow() const override;
    UINT GetBackBufferWidth() const override;
    UINT GetBackBufferHeight() const override;
    std::recursive_mutex& GetLock() override;
    int GetGameState() const override;
    void ChangeGameState(int state) override;
    BOOL IsCityMode() const override;
    void SetCityMode(BOOL on) override;
    void FatalExit(const char* text) override;
    bool HasFatalMessage() const override;
    BOOL IsClosingSequence() const override;
    BOOL IsEndAfterLanding() const override;
    BOOL IsShutdownCountdownRunning() const override;
    int GetOption(int index) const override;
    void StartMapLoad() override;
    bool IsMapLoadRunning() const override;
    void RebuildWorld(bool createOwnCraft) override;
    void EvictManagedResources() override;
    void ResetTargetMarks() override;
    void AddWorldEffect(int32_t effectNumber, float x, float y, float z, const float values[6]) override;
    void PlayItemUseEffect(int32_t itemNumber) override;
    D3DVECTOR GetCameraViewDirection() const override;
    void SetupProjection() override;
    void InitViewObject(int reset, int cameraKind, int keep) override;
    void ClipCursorToWindow() override;
    void RestartFrameClock() override;
    void ResetMoveReport(const D3DVECTOR& position) override;
    APP_CRAFT_FLAGS& GetCraftFlags() override;
    void SendChangeBodyCondition(uint32_t low, uint32_t high, int on) override;
    CTextInput& GetTextInput() override;
    void ClearChatInput() override;
    int IsJoystickEnabled() const override;
    void StartForceFeedback(BOOL on, int kind) override;
    CItemStore* GetItemStore() const override;
    void ReportOmiDigest() override;
    void ReportQuestDigest() override;
    const CQuestInfo* FindCompletableQuest(int extra) override;
    void RequestQuestCompletion(const CQuestInfo* fallback) override;
    void ShowWarPointGain(char kind, int32_t before, int32_t after) override;
    void FilterChatText(char* text, int& matchPos, int& matchLength) override;
    bool HasOwnLeaderFlag() const override;
    void SetServerText(const char* text) override;
    void SetServerStatText(const char* text) override;

private:
    // Not owned: the application must outlive this object. A reference cannot be bound anew, so
    // one adapter serves the same application for its whole life.
    CClientApplication& m_App;
};
