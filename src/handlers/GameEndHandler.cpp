// The field server's game-end notice: another pilot or a monster leaves, or the own pilot's game
// ends and the client returns to the select screen (or quits).
#include "handlers/GameStartHandlers.h"

#include "data/InfoDumper.h"
#include "data/QuestManager.h"
#include "engine/EffectManager.h"
#include "engine/ModelSet.h"
#include "faces/GameState.h"
#include "faces/HudWindows.h"
#include "faces/SelectWindow.h"
#include "handlers/ArenaManager.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/FieldUnits.h"
#include "handlers/ServerHandlers.h"
#include "handlers/VoiceHandlers.h"
#include "interface/Interface.h"
#include "interface/LoadingScreen.h"
#include "platform/ByteReader.h"
#include "platform/Messages.h"
#include "ui/MessageList.h"
#include "world/CityPilot.h"
#include "world/MyGear.h"
#include "world/MyGearInput.h"
#include "world/MyGearTargeting.h"
#include "world/Scene.h"

#include <mutex>

namespace
{
constexpr DWORD kShopEndColour = 0xFFF6;
} // namespace

// Reads one client index from the body and splits on it. An index other than the own one removes
// that unit and returns early; the own index tears down the game and goes on to the select state
// or the quit state.
void CGameStartHandlers::FieldSocketCharacterGameendOK(UINT windowMessage, MessageBody body)
{
    orv::ByteReader reader(body);
    const uint16_t index = reader.read<uint16_t>();
    // The own pilot has a separate record for the arena server and for the main server, and the
    // indices of the two need not agree. Comparing with the wrong record could take the own game
    // end for another pilot's.
    const CHARACTER_INFO* ownRecord = windowMessage == WM_ARENA_FIELD_SOCKET_NOTIFY
                                          ? m_Handlers.ArenaSwitch().GetArenaCharacter()
                                          : m_Handlers.ArenaSwitch().GetMainServerCharacter();
    // Without an own record the index falls back to 0, so a notice for any other index is then
    // handled as another unit's.
    const uint16_t ownIndex = ownRecord ? ownRecord->ClientIndex : 0;

    if (index != ownIndex)
    {
        // Monsters share the index space with pilots and start at FIRST_MONSTER_INDEX. An index
        // equal to that bound is already a monster and skips the pilot cleanup below.
        if (index >= field_units::FIRST_MONSTER_INDEX)
        {
            if (g_pScene) g_pScene->RemoveMonster(index);
            return;
        }
        if (g_pScene) g_pScene->RemovePendingByIndex(index);
        // Both target links are compared by index and cleared before the gear itself is removed at
        // the end of this branch, so neither goes on naming a unit that has left.
        if (g_pMyGear)
            for (UNIT_LINK* target :
                 {&g_pMyGear->Targeting().GetPrimaryTarget(), &g_pMyGear->Targeting().GetSecondaryTarget()})
                if (target->Index == index) target->Clear();
        if (g_pCityPilot && g_pCityPilot->m_nVisitedClientIndex == index && m_pInterface)
        {
            m_pInterface->OpenSpecialItemWindow(1);
            if (m_pMessageList)
                m_pMessageList->AddMessage("结束个人商店", kShopEndColour, MESSAGE_TYPE_SYSTEM);
        }
        // If the leaving pilot is the one being observed, the saved stats come back and observing
        // ends while the other gear is still in the scene.
        if (g_pMyGear && g_pMyGear->Input().GetObservedIndex() == index)
        {
            g_pMyGear->Input().RestoreSavedStats();
            g_pMyGear->Input().EndObserve();
        }
        if (g_pScene) g_pScene->RemoveOtherGear(index);
        return;
    }

    // The closing sequence and the server's shutdown quit after the game end as well.
    const bool quitting = m_bQuitAfterGameEnd || m_App.IsClosingSequence() || m_App.IsEndAfterLanding();
    SetRequestEnable(TRUE);
    m_App.SetCityMode(FALSE);
    if (m_pQuestManager) m_pQuestManager->ClearCharacterQuests();
    if (m_pInterface)
    {
        if (ISelectWindow* select = faces::SelectWindow()) select->ArrangeSlots(3);
        m_pInterface->InvalidateCityWindow();
        m_pInterface->DeleteCityWindow();
        m_pInterface->InvalidateGameWindows();
        m_pInterface->DeleteGameWindows(0);
        // When quitting, the select window is not restored and no character is requested, as the
        // client is about to close.
        if (!quitting)
        {
            m_pInterface->RestoreSelectWindow();
            // The window is looked up again after the restore instead of reusing the pointer from
            // before the windows were deleted.
            if (ISelectWindow* select = faces::SelectWindow()) select->RequestCharacter();
        }
    }
    m_App.EvictManagedResources();
    m_App.RebuildWorld(!quitting);
    if (!quitting && m_pInterface && m_pInterface->GetLoadingScreen()) m_pInterface->GetLoadingScreen()->SetProgressFlag(0);
    m_Handlers.Voice().SendVoiceQuit();
    m_Handlers.Voice().SetVoiceCallState(0);
    m_App.ClearChatInput();
    // PrepareFieldEntry asks for guild information only while this flag is set, so clearing it
    // keeps the next game start from asking on the strength of this one.
    m_bGuildLoaded = FALSE;
    m_bGameEntered = FALSE;
    if (quitting)
    {
        if (m_pFadingOverlay) m_pFadingOverlay->Finish();
        m_App.ChangeGameState(GAME_STATE_QUIT);
        // The closing sequence closes the window when its overlay ends; without it nothing else
        // would end the quit state, so the window closes now.
        if (!m_App.IsClosingSequence()) PostMessage(m_App.GetMainWindow(), WM_CLOSE, 0, 0);
        return;
    }
    m_App.ChangeGameState(GAME_STATE_SELECT);
    m_Handlers.ArenaSwitch().AbortArenaConnect();
}
