#pragma once
// The interface manager: routes input, ticks and drawing to the windows of the game state.
// Least form until the interface framework is built: it has no window and takes no message.

#include "data/GameData.h"
#include "engine/SceneNode.h"
#include "platform/Types.h"
#include "ui/ScreenFade.h"

#include <memory>
#include <string_view>

class CInterface;
inline CInterface* g_pInterface = nullptr;

class CInterface : public CSceneNode
{
public:
    CInterface() { g_pInterface = this; }
    ~CInterface() override
    {
        if (g_pInterface == this) g_pInterface = nullptr;
    }

    // Reads the settings file, the joystick options and "option.sys" into the records that the
    // application allocated.
    void LoadSettings() {}
    void CreateSelectWindow() {}
    // Restores the character-select window set (least form: counts).
    void RestoreSelectWindow() { ++m_nSelectWindowRestores; }
    void RestoreGameWindows() {}
    void RestoreCityWindow() {}
    void RestoreImageSequence() {}
    // Copies the quick-slot bar into the quick-slot record (only in game).
    void SaveQuickSlots() {}
    // A building's window of the city is open over the city view.
    BOOL IsCityBuildingWindowOpen() const { return FALSE; }
    // 2 when the message was consumed, 1 when not.
    int WndProc(UINT, WPARAM, LPARAM) { return 1; }
    // A picture of the character-select archive ("select.tex"); the least form looks in the
    // archive a test hands it.
    CGameDataEntry* FindSelectImage(std::string_view name) const
    {
        return m_pSelectArchive ? m_pSelectArchive->Find(name) : nullptr;
    }
    CGameData* m_pSelectArchive = nullptr;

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
};
