#pragma once
// The interface manager: routes input, ticks and drawing to the windows of the game state.
// Least form until the interface framework is built: it has no window and takes no message.

#include "app/AppServices.h"
#include "engine/SceneNode.h"
#include "platform/Types.h"
#include "ui/LoadingScreen.h"
#include "ui/ScreenFade.h"
#include "windows/hud/ArenaOverlay.h"
#include "windows/select/CharacterSelectWindow.h"
#include "windows/select/CityWindow.h"

#include <memory>

class CInterface;
inline CInterface* g_pInterface = nullptr;

class CInterface : public CSceneNode
{
    static constexpr int kLoadingState = 6;

public:
    CInterface() { g_pInterface = this; }
    ~CInterface() override
    {
        if (g_pInterface == this) g_pInterface = nullptr;
    }

    // Reads the settings file, the joystick options and "option.sys" into the records that the
    // application allocated.
    void LoadSettings() {}
    // Makes the select window that the login hands the account's pilots to.
    void CreateSelectWindow()
    {
        if (!m_pSelectWindow) m_pSelectWindow = std::make_unique<CCharacterSelectWindow>();
    }
    // Restores the character-select window set (least form: counts).
    void RestoreSelectWindow() { ++m_nSelectWindowRestores; }
    void RestoreGameWindows() {}
    void RestoreCityWindow() {}
    void RestoreImageSequence() {}
    // Copies the quick-slot bar into the quick-slot record (only in game).
    void SaveQuickSlots() {}
    // Writes "option.sys" (least form: counts).
    void SaveOptionFile() { ++m_nOptionSaves; }
    int m_nOptionSaves = 0;
    // A building's window of the city is open over the city view.
    BOOL IsCityBuildingWindowOpen() const { return FALSE; }
    // 2 when the message was consumed, 1 when not.
    int WndProc(UINT, WPARAM, LPARAM) { return 1; }

    // Draws the windows of the game state.
    void Render() override
    {
        ++m_nRenders;
        CSceneNode::Render();
    }
    int m_nRenders = 0;
    // Set by the chat window; shows the privileged pilots' information overlay.
    BOOL m_bShowInformation = FALSE;

    // 1 when the joystick holds the control bound to that keyboard key (DIK), else 0; the real
    // one reads its key map against the joystick's inputs. Here one key a test names is held.
    int MapJoystickToControl(int key)
    {
        ++m_nJoystickMapQueries;
        return key == m_nJoystickHeldKey ? 1 : 0;
    }
    int m_nJoystickHeldKey = -1;
    int m_nJoystickMapQueries = 0;

    // Frame update and game states.
    // Ticks the windows of the game state; the least form counts the ticks.
    void Tick() override
    {
        ++m_nTicks;
        if (m_pLoadingScreen && GetAppGameState() == kLoadingState) m_pLoadingScreen->Tick();
        CSceneNode::Tick();
    }
    // Shows an operator message of a kind; kind 0 clears it.
    void ShowOperatorMessage(int kind, int, int) { m_nOperatorMessage = kind; }
    // Ends the operator message once its voice-over "py_ctm_llpx1" has finished.
    void EndOperatorVoice() { ++m_nOperatorVoiceEnds; }

    std::unique_ptr<CScreenFade> m_pScreenFade = std::make_unique<CScreenFade>();
    int m_nTicks = 0;
    int m_nSelectWindowRestores = 0;
    int m_nOperatorMessage = -1; // the kind last shown; -1 before any
    int m_nOperatorVoiceEnds = 0;

    // Services for the login, game-start and arena handlers; each window set's life is counted.
    std::unique_ptr<CCharacterSelectWindow> m_pSelectWindow;
    std::unique_ptr<CLoadingScreen> m_pLoadingScreen; // made by InitLoadingScreen
    std::unique_ptr<CCityWindow> m_pCityWindow;       // made with the city window set
    std::unique_ptr<CArenaOverlay> m_pArenaOverlay;   // made with the in-game window set
    void InitLoadingScreen() { m_pLoadingScreen = std::make_unique<CLoadingScreen>(); }
    void RestoreLoadingScreen() {}
    void InvalidateLoadingScreen() {}
    void DeleteLoadingScreen() { m_pLoadingScreen.reset(); }
    void CreateGameWindows()
    {
        ++m_nGameWindowSets;
        if (!m_pArenaOverlay) m_pArenaOverlay = std::make_unique<CArenaOverlay>();
    }
    void InvalidateGameWindows() {}
    // The arena overlay stays when asked (a server change keeps the match on screen).
    void DeleteGameWindows(int keepArenaOverlay)
    {
        --m_nGameWindowSets;
        if (!keepArenaOverlay) m_pArenaOverlay.reset();
    }
    void CreateCityWindow() { m_pCityWindow = std::make_unique<CCityWindow>(); }
    void InvalidateCityWindow() {}
    void DeleteCityWindow() { m_pCityWindow.reset(); }
    void InvalidateSelectWindow() { ++m_nSelectWindowInvalidations; }
    // The chat window's lines wait in the pending queue across a server change.
    void KeepChatLines() { ++m_nChatLinesKept; }
    void FlushPendingMessages() { ++m_nPendingFlushes; }
    // From the server (server change) or from the pilot's file.
    void LoadQuickSlots(int serverChange) { m_nQuickSlotLoads = serverChange ? 2 : 1; }
    int IsArenaFlagSet(int bit) const { return m_pArenaOverlay && m_pArenaOverlay->IsFlagSet(bit); }
    // The 30-second count-down that ends the connection on the server's shutdown notice.
    void StartShutdownCountdown() { m_bShutdownCountdown = TRUE; }
    BOOL IsShutdownCountdownRunning() const { return m_bShutdownCountdown; }
    // Shows the personal-shop item of the pilot's skill list; 1 also refreshes the visited shop.
    void OpenSpecialItemWindow(int refresh) { m_nSpecialItemWindow = refresh; }
    // 1 while a countdown or a blocking window keeps the craft from taking off.
    int IsTakeoffBlocked() const { return m_bTakeoffBlocked; }
    // Whether the announcer window has queued messages.
    bool HasOperatorMessages() const { return m_nQueuedOperatorMessages > 0; }
    int m_bTakeoffBlocked = 0;
    int m_nQueuedOperatorMessages = 0;
    int m_nGameWindowSets = 0;
    int m_nSelectWindowInvalidations = 0;
    int m_nChatLinesKept = 0;
    int m_nPendingFlushes = 0;
    int m_nQuickSlotLoads = 0;
    BOOL m_bShutdownCountdown = FALSE;
    int m_nSpecialItemWindow = -1;
};
