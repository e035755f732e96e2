#include "windows/war/WarWindows.h"

#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "windows/hud/ArenaOverlay.h"
#include "windows/hud/GameMain.h"
#include "windows/war/WarSignBoard.h"
#include "windows/war/arena/ArenaMatchWindows.h"
#include "windows/war/arena/ArenaTeamListWindow.h"
#include "windows/war/nation/NationWindow.h"
#include "windows/war/BattleCountdown.h"
#include "windows/war/CityWarManageWindow.h"
#include "windows/war/WarInfoWindow.h"

CWarWindows::CWarWindows() : m_pSignBoard(std::make_unique<CWarSignBoard>())
{
    faces::Bind(*this);
}

CWarWindows::~CWarWindows()
{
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
    return g_pGameMain ? g_pGameMain->GetWarInfoWindow() : nullptr;
}

IWarDeclarationWindow* CWarWindows::WarDeclarationWindow()
{
    return g_pGameMain ? g_pGameMain->GetWarDeclarationWindow() : nullptr;
}

IBattleCountdown* CWarWindows::BattleCountdown()
{
    return g_pGameMain ? g_pGameMain->GetBattleCountdown() : nullptr;
}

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

ARENA_MATCH_WINDOWS CWarWindows::CreateArenaMatchWindows(IArenaOverlay& overlay, IArenaCountdownOwner& owner)
{
    ARENA_MATCH_WINDOWS windows;
    windows.Countdown = std::make_unique<CArenaCountdownWindow>(&owner);
    windows.ScoreBoard = std::make_unique<CArenaScoreBoard>();
    windows.Result = std::make_unique<CArenaResultWindow>();
    windows.TeamInfo = std::make_unique<CArenaInfoWindow>(&overlay);
    return windows;
}
