#include "windows/missions/MissionWindows.h"

#include "core/GlobalClaim.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/GameState.h"
#include "interface/WindowList.h"
#include "ui/OwnedWindowSteps.h"
#include "windows/WindowOrder.h"
#include "windows/missions/MissionHelpWindow.h"
#include "windows/missions/CityQuestWindow.h"
#include "windows/missions/MissionWindow.h"
#include "windows/tutorial/Tutorial.h"

namespace
{
CMissionWindows* g_pBoundMissionWindows = nullptr;
} // namespace

CMissionWindows::CMissionWindows()
    : m_pTutorial(std::make_unique<CTutorial>())
{
    if (faces::Bind(*this)) ClaimGlobal(g_pBoundMissionWindows, this, "g_pBoundMissionWindows");
}

CMissionWindows::~CMissionWindows()
{
    if (m_pWindowList) m_pWindowList->RemoveOwner(this);
    ReleaseGlobal(g_pBoundMissionWindows, this);
    faces::Unbind(*this);
}

CMissionWindows* CMissionWindows::Bound()
{
    return g_pBoundMissionWindows;
}

void CMissionWindows::CreateGameWindows(CGameData* archive, CWindowList* list, CSceneNode* gameMain)
{
    DeleteGameWindows();
    m_pMissionWindow = std::make_unique<CMissionWindow>();
    m_pMissionWindow->SetGameData(archive);
    m_pMissionWindow->InitDeviceObjects();
    m_pMissionWindow->SetShown(FALSE);
    m_pMissionHelpWindow = std::make_unique<CMissionHelpWindow>(gameMain);
    m_pMissionHelpWindow->SetGameData(archive);
    m_pMissionHelpWindow->InitDeviceObjects();
    m_pWindowList = list;
    if (!list) return;
    // The help is drawn in flight (the field and the shops) only.
    list->Add({this, WINDOW_PASS_GAME_MAIN_DRAW, DRAW_MISSION_HELP, nullptr,
               [this](bool)
               {
                   const int state = GetAppGameState();
                   const bool flying = state == GAME_STATE_FIELD || state == GAME_STATE_SHOP;
                   if (flying && m_pMissionHelpWindow && m_pMissionHelpWindow->IsShown()) m_pMissionHelpWindow->Render();
               }});
}

// Restored at every restore, as the game main's later windows.
void CMissionWindows::RestoreGameWindows()
{
    owned_window::Restore(m_pMissionWindow);
    owned_window::Restore(m_pMissionHelpWindow);
    m_bRestored = 1;
}

void CMissionWindows::InvalidateGameWindows()
{
    if (!m_bRestored) return;
    owned_window::Invalidate(m_pMissionWindow);
    owned_window::Invalidate(m_pMissionHelpWindow);
    m_bRestored = 0;
}

void CMissionWindows::DeleteGameWindows()
{
    if (m_pWindowList) m_pWindowList->RemoveOwner(this);
    m_pWindowList = nullptr;
    owned_window::Delete(m_pMissionWindow);
    owned_window::Delete(m_pMissionHelpWindow);
    m_bRestored = 0;
    m_bMissionActive = 0;
    m_bCountdownShown = 0;
    m_fCountdownSeconds = 0.0f;
}

ITutorial* CMissionWindows::Tutorial()
{
    return m_pTutorial.get();
}

IMissionWindow* CMissionWindows::MissionWindow()
{
    return m_pMissionWindow.get();
}

std::unique_ptr<CUIWindow> CMissionWindows::CreateCityQuestWindow(ICityQuestOwner& owner, CGameData* archive)
{
    auto window = std::make_unique<CCityQuestWindow>(owner);
    window->SetGameData(archive);
    return window;
}
