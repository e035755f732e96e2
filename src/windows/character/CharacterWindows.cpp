/*
 * Owns the character information window and ties its lifetime, drawing and ticking to the game
 * screen. CreateGameWindows builds the window and registers a tick entry in the window list, while
 * drawing comes separately through RenderCharacterInfo. Restore and invalidate are paired by
 * m_bRestored, so repeated calls do nothing. The list entry holds a pointer to this object, so it
 * is removed before the window or the holder goes away.
 */
#include "windows/character/CharacterWindows.h"

#include "core/GlobalClaim.h"
#include "faces/Faces.h"
#include "interface/WindowList.h"
#include "ui/OwnedWindowSteps.h"
#include "windows/WindowOrder.h"
#include "windows/GameMainFace.h"
#include "windows/character/CharacterInfoWindow.h"
#include "world/MyGear.h"
#include "world/SkillManager.h"

namespace
{
CCharacterWindows* g_pBoundCharacterWindows = nullptr;
} // namespace

CCharacterWindows::CCharacterWindows()
{
    // The global is claimed only if binding as the face succeeds.
    if (faces::Bind(*this)) ClaimGlobal(g_pBoundCharacterWindows, this, "g_pBoundCharacterWindows");
}

CCharacterWindows::~CCharacterWindows()
{
    // The list must still exist here, unless DeleteGameWindows has already cleared the pointer.
    if (m_pWindowList) m_pWindowList->RemoveOwner(this);
    faces::Unbind(*this);
    ReleaseGlobal(g_pBoundCharacterWindows, this);
}

CCharacterWindows* CCharacterWindows::Bound()
{
    return g_pBoundCharacterWindows;
}

void CCharacterWindows::CreateGameWindows(CGameData* archive, CWindowList* list, IGameMainFace* gameMain)
{
    // Clears any earlier window and list entry, so creating twice doesn't register two ticks.
    DeleteGameWindows();
    m_pCharacterInfoWindow = std::make_unique<CCharacterInfoWindow>(gameMain);
    m_pCharacterInfoWindow->SetGameData(archive);
    m_pCharacterInfoWindow->InitDeviceObjects();
    m_pGameMain = gameMain;
    m_pWindowList = list;
    // Without a list the window still exists and can be drawn, but nothing ticks it from here.
    if (!list) return;
    list->Add({this, WINDOW_PASS_GAME_MAIN_TICK, TICK_CHARACTER_INFO, nullptr, nullptr,
               [this]
               {
                   if (m_pCharacterInfoWindow && m_pCharacterInfoWindow->IsShown()) m_pCharacterInfoWindow->Tick();
               }});
}

ICharacterInfoWindow* CCharacterWindows::CharacterInfoWindow()
{
    return m_pCharacterInfoWindow.get();
}

void CCharacterWindows::RenderCharacterInfo()
{
    if (!m_pCharacterInfoWindow || (m_pGameMain && m_pGameMain->IsRightPanelSliding())) return;
    // Device objects are restored before each draw, independently of m_bRestored.
    m_pCharacterInfoWindow->RestoreDeviceObjects();
    m_pCharacterInfoWindow->Render();
}

void CCharacterWindows::OnItemUseTimer(int32_t skillNumber)
{
    if (!m_pCharacterInfoWindow || !g_pMyGear || !g_pMyGear->GetSkillManager()) return;
    // A skill not found in use is ignored.
    if (CSkill* skill = g_pMyGear->GetSkillManager()->FindUsingSkill(skillNumber))
        m_pCharacterInfoWindow->EndToggleSkill(skill);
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
    // The entry goes first, while the list pointer is still known.
    if (m_pWindowList) m_pWindowList->RemoveOwner(this);
    m_pWindowList = nullptr;
    m_pGameMain = nullptr;
    owned_window::Delete(m_pCharacterInfoWindow);
    m_bRestored = 0;
}
