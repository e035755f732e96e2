/*
 * Keeps the war windows alive and hands them out as pointers. Two lifetimes run side by side: the
 * arena overlay has its own create, restore, invalidate and delete calls and can survive a delete,
 * while the battle countdown and the war info window are built and dropped together. Building
 * those two also registers tick, draw and input entries with this object as owner, and they stay
 * in the window list until RemoveOwner is called. The sign board exists from construction on and
 * is told of each map load.
 */
#include "windows/war/WarWindows.h"

#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "interface/WindowList.h"
#include "ui/OwnedWindowSteps.h"
#include "windows/war/ArenaOverlay.h"
#include "windows/war/WarSignBoard.h"
#include "windows/war/arena/ArenaMatchWindows.h"
#include "windows/war/arena/ArenaTeamListWindow.h"
#include "windows/war/nation/NationWindow.h"
#include "windows/war/BattleCountdown.h"
#include "windows/war/CityWarManageWindow.h"
#include "windows/war/WarInfoWindow.h"
#include "windows/WindowOrder.h"
#include "world/MyGear.h"

CWarWindows::CWarWindows() : m_pSignBoard(std::make_unique<CWarSignBoard>())
{
    faces::Bind(*this);
}

// The list's entries capture this object, so they are taken out before the members they use are
// destroyed.
CWarWindows::~CWarWindows()
{
    if (m_pWindowList) m_pWindowList->RemoveOwner(this);
    faces::Unbind(*this);
}

IArenaOverlay* CWarWindows::ArenaOverlay()
{
    return m_pArenaOverlay.get();
}

IWarSignBoard* CWarWindows::WarSignBoard()
{
    return m_pSignBoard.get();
}

IWarInfoWindow* CWarWindows::WarInfoWindow()
{
    return m_pWarInfoWindow.get();
}

// The declaration window is reached through the war info window, so the result is null outside the
// span from CreateGameWindows to DeleteGameWindows.
IWarDeclarationWindow* CWarWindows::WarDeclarationWindow()
{
    return m_pWarInfoWindow ? m_pWarInfoWindow->DeclarationWindow() : nullptr;
}

IBattleCountdown* CWarWindows::BattleCountdown()
{
    return m_pBattleCountdown.get();
}

// An overlay kept by DeleteArenaOverlay is used again as it stands, but it still gets the new
// archive and has its device objects set up anew.
void CWarWindows::CreateArenaOverlay(CGameData* archive)
{
    if (!m_pArenaOverlay) m_pArenaOverlay = std::make_unique<CArenaOverlay>();
    m_pArenaOverlay->SetGameData(archive);
    m_pArenaOverlay->InitDeviceObjects();
}

void CWarWindows::RestoreArenaOverlay()
{
    if (m_pArenaOverlay) m_pArenaOverlay->RestoreDeviceObjects();
}

void CWarWindows::InvalidateArenaOverlay()
{
    if (m_pArenaOverlay) m_pArenaOverlay->InvalidateDeviceObjects();
}

void CWarWindows::DeleteArenaOverlay(int keep)
{
    if (!m_pArenaOverlay) return;
    m_pArenaOverlay->DeleteDeviceObjects();
    if (keep == 0) m_pArenaOverlay.reset();
}

void CWarWindows::CreateGameWindows(CGameData* archive, CWindowList* list)
{
    // A second call with no delete in between would otherwise leave the old entries in the list
    // beside the new ones.
    DeleteGameWindows();
    m_pBattleCountdown = std::make_unique<CBattleCountdown>();
    m_pWarInfoWindow = std::make_unique<CWarInfoWindow>();
    m_pWarInfoWindow->SetGameData(archive);
    m_pWarInfoWindow->InitDeviceObjects();
    m_pWarInfoWindow->SetShown(TRUE);
    m_pWindowList = list;
    if (!list) return;
    using owned_window::RenderIf;
    using owned_window::TickIf;
    list->Add({this, WINDOW_PASS_GAME_MAIN_TICK, TICK_BATTLE_COUNTDOWN, nullptr, nullptr,
               [this] { TickIf(m_pBattleCountdown); }});
    list->Add({this, WINDOW_PASS_GAME_MAIN_TICK, TICK_WAR_INFO, nullptr, nullptr,
               [this] { TickIf(m_pWarInfoWindow); }});
    list->Add({this, WINDOW_PASS_GAME_MAIN_DRAW, DRAW_BATTLE_COUNTDOWN, nullptr,
               [this](bool) { RenderIf(m_pBattleCountdown); }});
    list->Add({this, WINDOW_PASS_GAME_MAIN_DRAW, DRAW_WAR_INFO, nullptr,
               [this](bool) { RenderIf(m_pWarInfoWindow); }});
    // The war list takes input only while a war is listed.
    list->Add({this, WINDOW_PASS_GAME_MAIN_INPUT, INPUT_WAR_INFO,
               [this](UINT msg, WPARAM wParam, LPARAM lParam)
               {
                   // The window is used without a null test, which holds because DeleteGameWindows
                   // removes this entry before it resets the pointer.
                   return m_pWarInfoWindow->GetWarCount() > 0 ? m_pWarInfoWindow->WndProc(msg, wParam, lParam)
                                                              : UI_MESSAGE_NOT_CONSUMED;
               }});
}

void CWarWindows::RestoreGameWindows()
{
    // The flag pairs restore with invalidate: a second restore does nothing until
    // InvalidateGameWindows or DeleteGameWindows clears it.
    if (m_bRestored || !m_pWarInfoWindow) return;
    m_pWarInfoWindow->RestoreDeviceObjects();
    m_bRestored = 1;
}

void CWarWindows::InvalidateGameWindows()
{
    if (!m_bRestored) return;
    if (m_pWarInfoWindow) m_pWarInfoWindow->InvalidateDeviceObjects();
    m_bRestored = 0;
}

void CWarWindows::DeleteGameWindows()
{
    if (m_pWindowList) m_pWindowList->RemoveOwner(this);
    m_pWindowList = nullptr;
    m_pBattleCountdown.reset();
    if (m_pWarInfoWindow) m_pWarInfoWindow->DeleteDeviceObjects();
    m_pWarInfoWindow.reset();
    m_bRestored = 0;
}

// None of the war buildings' windows reads the building record.
std::unique_ptr<CUIWindow> CWarWindows::CreateBuildingWindow(int kind, const void*, CGameData* archive)
{
    switch (kind)
    {
    case CITY_BUILDING_ARENA: return std::make_unique<CArenaTeamListWindow>(nullptr, archive);
    case CITY_BUILDING_NATION: return std::make_unique<CNationWindow>(archive);
    case CITY_BUILDING_OUTPOST: return std::make_unique<COutpostWindow>(archive);
    case CITY_BUILDING_CITYWAR: return std::make_unique<CCityWarManageWindow>();
    default: return nullptr;
    }
}

// The countdown and team windows take the addresses of owner and overlay, so both objects must
// outlive the windows returned.
ARENA_MATCH_WINDOWS CWarWindows::CreateArenaMatchWindows(IArenaOverlay& overlay, IArenaCountdownOwner& owner)
{
    ARENA_MATCH_WINDOWS windows;
    windows.Countdown = std::make_unique<CArenaCountdownWindow>(&owner);
    windows.ScoreBoard = std::make_unique<CArenaScoreBoard>();
    windows.Result = std::make_unique<CArenaResultWindow>();
    windows.TeamInfo = std::make_unique<CArenaInfoWindow>(&overlay);
    return windows;
}

BOOL CWarWindows::IsWarInfoVisible() const
{
    return m_pWarInfoWindow && m_pWarInfoWindow->GetWarCount() > 0;
}

// Sets nothing in this class: it passes on the info window's IsWarActive for the side, or 0 while
// that window does not exist.
int32_t CWarWindows::SetWarInfoValue(int side)
{
    return m_pWarInfoWindow ? m_pWarInfoWindow->IsWarActive(side) : 0;
}

void CWarWindows::NotifyMapLoaded(int mapNumber)
{
    if (!m_pSignBoard) return;
    m_pSignBoard->OnMapLoaded(static_cast<uint16_t>(mapNumber));
    m_pSignBoard->RestoreDeviceObjects();
}

// The boards are built again for the own nation's texts.
void CWarWindows::RefreshWarSignBoard()
{
    // Without the pilot's gear there is no current map to ask for. The strings are cleared first,
    // then the same map is announced again as if it had just loaded.
    if (!m_pSignBoard || !g_pMyGear) return;
    m_pSignBoard->ClearStrings();
    NotifyMapLoaded(g_pMyGear->Pilot().MapIndex());
}
