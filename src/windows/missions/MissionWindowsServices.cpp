// What the mission family does for the handlers, the world and the interface: the mission window's
// prompts, lists and master, the sortie on a mission, the quest countdown, and the mission window's
// passes in the list.
#include "windows/missions/MissionWindows.h"

#include "data/QuestInfo.h"
#include "data/QuestManager.h"
#include "engine/MapObject.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/GameState.h"
#include "faces/WindowServices.h"
#include "interface/Interface.h"
#include "ui/UIWindow.h"
#include "windows/WindowHost.h"
#include "windows/missions/MissionHelpWindow.h"
#include "windows/missions/MissionWindow.h"
#include "windows/tutorial/OperatorWindow.h"
#include "world/CityPilot.h"
#include "world/Formation.h"
#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearFlight.h"
#include "world/Scene.h"

#include <bit>

namespace
{
// The mission that ends in the choice of a nation.
constexpr int32_t kNationChoiceQuest = 112;
// The cities whose sortie asks the server for the way out instead of walking to the warp point,
// and the event objects that lead out of them: the lift first, else the lift's exit.
constexpr uint16_t kServerSortieFirst = 2004;
constexpr uint16_t kServerSortieLast = 2006;
constexpr int kSortieLiftKind = 21;
constexpr int kSortieExitKind = 24;
} // namespace

void CMissionWindows::SetMissionStartPrompt(int on)
{
    if (m_pMissionWindow) m_pMissionWindow->SetStartPrompt(on);
}

void CMissionWindows::SetPendingMission(const CQuestInfo* quest)
{
    if (m_pMissionWindow) m_pMissionWindow->SetPendingQuest(quest);
}

void CMissionWindows::SetMissionRefresh(int on)
{
    if (m_pMissionWindow) m_pMissionWindow->SetCompletionCheck(on);
}

void CMissionWindows::SetMissionActive(int on, uint32_t a, uint32_t b)
{
    if (!m_pMissionWindow) return;
    m_bMissionActive = on;
    // The nation choice's two shares come as the float bits of the message.
    m_pMissionWindow->ShowNationChoice(on, std::bit_cast<float>(a), std::bit_cast<float>(b));
}

void CMissionWindows::RefreshAvailableMissions(int32_t level, int32_t quest)
{
    int32_t next = 0;
    if (!m_pMissionWindow || !m_pMissionWindow->FindNextMission(level, quest, next)) return;
    // The nation mission offered in a city waits for the announcer's welcome of the own nation
    // to close; anywhere else it pops up at once and nothing waits.
    if (IsAppCityMode() && quest == kNationChoiceQuest)
    {
        const uint8_t influence = g_pMyGear ? g_pMyGear->Pilot().InfluenceType() : 0;
        for (const int nation : {2, 4})
            if ((influence & nation) && g_pInterface) g_pInterface->ShowMissionOperatorMessage(nation);
    }
    else
    {
        m_pMissionWindow->ShowMissionPopup(1, next);
        next = 0;
    }
    m_pMissionWindow->SetPendingPopupQuest(next);
}

void CMissionWindows::UpdateMissionList(int32_t withSound)
{
    if (!m_pMissionWindow) return;
    const CQuestInfo* running = g_pQuestManager ? g_pQuestManager->GetFirstProgressQuest() : nullptr;
    m_pMissionWindow->OpenMissionMaster(withSound, running ? running->QUEST_INDEX : 0);
}

void CMissionWindows::ShowMissionMaster(int32_t show, int32_t withSound)
{
    if (GetAppSpecialMap() != 0 || !m_pMissionWindow) return;
    if (show) m_pTutorial->ClearJustEnded();
    m_pMissionWindow->ShowMissionMaster(show, withSound);
}

int CMissionWindows::IsMissionMasterShown() const
{
    return m_pMissionWindow && m_pMissionWindow->IsMasterShown();
}

void CMissionWindows::ToggleMissionMaster()
{
    ShowMissionMaster(IsMissionMasterShown() ? 0 : 1, 1);
    windowhost::BringToFront(UI_LAYER_MISSION);
}

void CMissionWindows::SelectMissionOnMap(int32_t quest)
{
    if (m_pMissionWindow) m_pMissionWindow->SelectMissionOnMap(quest);
}

int32_t CMissionWindows::GetMissionQuestMap() const
{
    return m_pMissionWindow ? m_pMissionWindow->GetMissionQuest() : 0;
}

void CMissionWindows::OnMissionStarted(int32_t quest)
{
    if (m_pOperatorWindow) m_pOperatorWindow->ShowOperator(0, 0, 0);
    const uint16_t map = g_pMyGear ? g_pMyGear->Pilot().MapIndex() : 0;
    if (map >= kServerSortieFirst && map <= kServerSortieLast)
    {
        if (m_pMissionWindow) m_pMissionWindow->SetMissionQuest(quest);
        if (g_pMyGear && !g_pMyGear->Cinema().SendQuestMapMove() && g_pScene)
        {
            const D3DXVECTOR3& at = g_pMyGear->GetPosition();
            const CMapObject* way = g_pScene->FindNearestEventObjectOfKind(kSortieLiftKind, at.x, at.y, at.z);
            if (!way) way = g_pScene->FindNearestEventObjectOfKind(kSortieExitKind, at.x, at.y, at.z);
            g_pMyGear->Cinema().SendObjectEventRequest(way);
        }
    }
    else
    {
        InitAppViewObject(1, 3, 0);
        if (g_pCityPilot) g_pCityPilot->LeaveOnFoot();
        if (m_pMissionWindow) m_pMissionWindow->SetMissionQuest(quest);
    }
    FORMATION_FLIGHT_POSITION position{};
    if (g_pMyGear && g_pMyGear->GetFormation() &&
        g_pMyGear->Flight().GetFormationPosition(position).nState == 1 && position.byShape != 0)
        g_pMyGear->GetFormation()->SuspendFlightFormation(0);
}

int CMissionWindows::IsMissionHelpOpen() const
{
    return m_pMissionHelpWindow && m_pMissionHelpWindow->IsShown();
}

void CMissionWindows::ResetMissionSelection()
{
    if (m_pMissionWindow) m_pMissionWindow->ResetButtonCache();
}

int CMissionWindows::MissionWindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (GetAppGameState() == GAME_STATE_SHOP || !m_pMissionWindow) return UI_MESSAGE_NOT_CONSUMED;
    return m_pMissionWindow->WndProc(msg, wParam, lParam);
}

void CMissionWindows::RenderMissionWindow()
{
    if (m_pMissionWindow) m_pMissionWindow->Render();
}

void CMissionWindows::StartCountdown(int32_t minutes, int32_t elapsed, const char*)
{
    if (!m_pMissionWindow) return;
    int64_t seconds = int64_t{minutes} * 60;
    // A quest already under way (a game start, a restart) is counted against the pilot's play
    // time, so that its countdown shows what is left rather than the whole limit.
    if (elapsed != 0)
        seconds += elapsed - int64_t{g_pMyGear ? g_pMyGear->Pilot().Record().PlayTimeValue : 0u};
    // Only the running seconds are kept: the whole seconds at the start would be read by nothing.
    m_fCountdownSeconds = static_cast<float>(seconds);
    m_bCountdownShown = 1;
}

// The running mission's goal lines lie over every window of the layers.
void CMissionWindows::RenderQuestProgress()
{
    if (m_pMissionWindow) m_pMissionWindow->RenderGoalProgress();
}
