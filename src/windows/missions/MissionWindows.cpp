/*
 * Owns the windows of the mission family and steps them through their device life: created,
 * restored, invalidated and deleted together. The tutorial is made with the object and stays,
 * while the operator, mission and help windows exist only between CreateGameWindows and
 * DeleteGameWindows. The accessors therefore return null outside that span. A restored flag links
 * the restore and invalidate steps, and the help window is drawn through an entry in the shared
 * window list.
 */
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
#include "windows/tutorial/OperatorWindow.h"
#include "windows/tutorial/Tutorial.h"

namespace
{
CMissionWindows* g_pBoundMissionWindows = nullptr;
} // namespace

CMissionWindows::CMissionWindows()
    : m_pTutorial(std::make_unique<CTutorial>())
{
    // The global is claimed only if faces::Bind accepts this object, so Bound() does not point to
    // an instance that was refused.
    if (faces::Bind(*this)) ClaimGlobal(g_pBoundMissionWindows, this, "g_pBoundMissionWindows");
}

CMissionWindows::~CMissionWindows()
{
    // The list entry captures this object, so it has to leave the list before the object goes, or
    // the next draw would call into freed memory.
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
    // Makes a repeated call start from nothing: the old draw entry leaves its list, and the
    // restored flag is cleared so that the new operator window gets its restore.
    DeleteGameWindows();
    m_pOperatorWindow = std::make_unique<COperatorWindow>();
    m_pOperatorWindow->SetGameData(archive);
    m_pOperatorWindow->InitDeviceObjects();
    m_pMissionWindow = std::make_unique<CMissionWindow>();
    m_pMissionWindow->SetGameData(archive);
    m_pMissionWindow->InitDeviceObjects();
    m_pMissionWindow->SetShown(FALSE);
    m_pMissionHelpWindow = std::make_unique<CMissionHelpWindow>(gameMain);
    m_pMissionHelpWindow->SetGameData(archive);
    m_pMissionHelpWindow->InitDeviceObjects();
    // Kept so that the entry can be removed later. With a null list the windows still exist, but
    // the help gets no draw entry.
    m_pWindowList = list;
    if (!list) return;
    // The help is drawn in flight (the field and the shops) only.
    list->Add({this, WINDOW_PASS_GAME_MAIN_DRAW, DRAW_MISSION_HELP, nullptr,
               [this](bool)
               {
                   // The game state is read at each draw, not when the entry is added, so one
                   // entry serves across state changes.
                   const int state = GetAppGameState();
                   const bool flying = state == GAME_STATE_FIELD || state == GAME_STATE_SHOP;
                   if (flying && m_pMissionHelpWindow && m_pMissionHelpWindow->IsShown()) m_pMissionHelpWindow->Render();
               }});
}

// The announcer is restored once until it is invalidated, as the game main's first windows; the
// others at every restore, as the game main's later windows.
void CMissionWindows::RestoreGameWindows()
{
    if (!m_bRestored) owned_window::Restore(m_pOperatorWindow);
    owned_window::Restore(m_pMissionWindow);
    owned_window::Restore(m_pMissionHelpWindow);
    m_bRestored = 1;
}

void CMissionWindows::InvalidateGameWindows()
{
    // Without a restore since the last invalidation there is nothing to undo, so a second call in
    // a row does nothing.
    if (!m_bRestored) return;
    owned_window::Invalidate(m_pOperatorWindow);
    owned_window::Invalidate(m_pMissionWindow);
    owned_window::Invalidate(m_pMissionHelpWindow);
    m_bRestored = 0;
}

void CMissionWindows::DeleteGameWindows()
{
    // The draw entry goes before the windows it draws. The pointer is then cleared, so the
    // destructor does not touch a list that may be gone by then.
    if (m_pWindowList) m_pWindowList->RemoveOwner(this);
    m_pWindowList = nullptr;
    owned_window::Delete(m_pMissionWindow);
    owned_window::Delete(m_pMissionHelpWindow);
    owned_window::Delete(m_pOperatorWindow);
    m_bRestored = 0;
    // The mission and countdown state is reset with the windows, so nothing of it carries over
    // into the next set.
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
    // Ownership stays here. The pointer changes when the windows are created again, so callers
    // should fetch it anew instead of keeping it.
    return m_pMissionWindow.get();
}

IOperatorWindow* CMissionWindows::OperatorWindow()
{
    return m_pOperatorWindow.get();
}

CGameDataEntry* CMissionWindows::FindOperatorImage(std::string_view name) const
{
    return m_pOperatorWindow ? m_pOperatorWindow->FindImage(name) : nullptr;
}

void CMissionWindows::ShowFirstOperatorMessage()
{
    if (m_pOperatorWindow) m_pOperatorWindow->ShowOperator(1, 1, 0);
}

bool CMissionWindows::IsOperatorMap(uint16_t map) const
{
    return m_pOperatorWindow && m_pOperatorWindow->IsStrategicPointMap(map);
}

void CMissionWindows::TutorialNextPhase()
{
    // Needs no null check, unlike the window calls above: the constructor makes the tutorial and
    // DeleteGameWindows leaves it alone.
    m_pTutorial->NextPhase();
}

void CMissionWindows::TutorialRestartPhase()
{
    m_pTutorial->RestartPhase();
}

void CMissionWindows::TutorialLessonMenu()
{
    m_pTutorial->StartLesson(0, 1);
}

std::unique_ptr<CUIWindow> CMissionWindows::CreateCityQuestWindow(ICityQuestOwner& owner, CGameData* archive)
{
    // The caller becomes the owner. This window is neither kept here nor added to the window list,
    // and InitDeviceObjects is not called on it here, unlike in CreateGameWindows.
    auto window = std::make_unique<CCityQuestWindow>(owner);
    window->SetGameData(archive);
    return window;
}
