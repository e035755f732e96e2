#include "windows/character/CharacterWindows.h"

#include "core/GlobalClaim.h"
#include "interface/WindowList.h"
#include "ui/OwnedWindowSteps.h"
#include "windows/WindowOrder.h"
#include "windows/character/CharacterInfoWindow.h"

namespace
{
CCharacterWindows* g_pBoundCharacterWindows = nullptr;
} // namespace

CCharacterWindows::CCharacterWindows()
{
    ClaimGlobal(g_pBoundCharacterWindows, this, "g_pBoundCharacterWindows");
}

CCharacterWindows::~CCharacterWindows()
{
    if (m_pWindowList) m_pWindowList->RemoveOwner(this);
    ReleaseGlobal(g_pBoundCharacterWindows, this);
}

CCharacterWindows* CCharacterWindows::Bound()
{
    return g_pBoundCharacterWindows;
}

void CCharacterWindows::CreateGameWindows(CGameData* archive, CWindowList* list, IGameMainFace* gameMain)
{
    DeleteGameWindows();
    m_pCharacterInfoWindow = std::make_unique<CCharacterInfoWindow>(gameMain);
    m_pCharacterInfoWindow->SetGameData(archive);
    m_pCharacterInfoWindow->InitDeviceObjects();
    m_pWindowList = list;
    if (!list) return;
    list->Add({this, WINDOW_PASS_GAME_MAIN_TICK, TICK_CHARACTER_INFO, nullptr, nullptr,
               [this]
               {
                   if (m_pCharacterInfoWindow && m_pCharacterInfoWindow->IsShown()) m_pCharacterInfoWindow->Tick();
               }});
}

void CCharacterWindows::RestoreGameWindows()
{
    if (m_bRestored || !m_pCharacterInfoWindow) return;
    owned_window::Restore(m_pCharacterInfoWindow);
    m_bRestored = 1;
}

void CCharacterWindows::InvalidateGameWindows()
{
    if (!m_bRestored) return;
    owned_window::Invalidate(m_pCharacterInfoWindow);
    m_bRestored = 0;
}

void CCharacterWindows::DeleteGameWindows()
{
    if (m_pWindowList) m_pWindowList->RemoveOwner(this);
    m_pWindowList = nullptr;
    owned_window::Delete(m_pCharacterInfoWindow);
    m_bRestored = 0;
}
