/*
 * Owns the music player and the secondary-password manager during a game and connects them to the
 * window list. CreateGameWindows builds both and registers callbacks that capture this holder; the
 * list then drives ticks, drawing and input through them. Password results from outside come in
 * through the Apply methods, which set the application's lock state or re-enable requests. Every
 * callback tests its window for null, since the manager is made only when the feature is on.
 */
#include "windows/account/AccountWindows.h"

#include "core/GlobalClaim.h"
#include "faces/WindowServices.h"
#include "interface/WindowList.h"
#include "ui/OwnedWindowSteps.h"
#include "windows/WindowOrder.h"
#include "windows/account/MusicPlayerWindow.h"
#include "windows/account/SecondaryPasswordManager.h"
#include "windows/account/SecondaryPasswordWindows.h"

namespace
{
CAccountWindows* g_pBoundAccountWindows = nullptr;
} // namespace

CAccountWindows::CAccountWindows()
{
    ClaimGlobal(g_pBoundAccountWindows, this, "g_pBoundAccountWindows");
}

CAccountWindows::~CAccountWindows()
{
    // The list's callbacks capture this, so they have to be gone before the holder is.
    if (m_pWindowList) m_pWindowList->RemoveOwner(this);
    ReleaseGlobal(g_pBoundAccountWindows, this);
}

CAccountWindows* CAccountWindows::Bound()
{
    return g_pBoundAccountWindows;
}

void CAccountWindows::CreateSecondaryPasswordManager(CGameData* archive)
{
    if (!IsAppSecondaryPasswordEnabled()) return;
    if (!m_pSecondaryPasswordManager)
    {
        m_pSecondaryPasswordManager = std::make_unique<CSecondaryPasswordManager>();
        // The archive is set first, so that it is in place when the device objects are made.
        m_pSecondaryPasswordManager->SetGameData(archive);
        m_pSecondaryPasswordManager->InitDeviceObjects();
    }
    // Outside the block above, so the lock is set again even when the manager already exists.
    SetAppSecondaryPasswordLocked(HasAppSecondaryPassword());
}

void CAccountWindows::AskUnlockSecondaryPassword()
{
    if (m_pSecondaryPasswordManager)
        m_pSecondaryPasswordManager->ShowWindow(SECPASS_WINDOW_INPUT, 1, SECPASS_MODE_REMOVE);
}

void CAccountWindows::ApplySecondaryPasswordResult(int unlock, int success)
{
    // Only a successful unlock opens the lock: unlock 1 with success 1 gives false, while a failed
    // unlock or any result with unlock 0 gives true.
    SetAppSecondaryPasswordLocked(success == 0 || unlock == 0);
    if (IsAppSecondaryPasswordEnabled() && m_pSecondaryPasswordManager)
        m_pSecondaryPasswordManager->OnLockResult(unlock, success);
    else
        SetAppRequestEnable(true);
}

void CAccountWindows::ApplySecondaryPasswordUpdate(int success, int firstSet)
{
    if (m_pSecondaryPasswordManager)
        m_pSecondaryPasswordManager->OnUpdatePasswordResult(success, firstSet);
    else
        SetAppRequestEnable(true);
}

void CAccountWindows::CreateGameWindows(CGameData* archive, CWindowList* list)
{
    using owned_window::RenderIf;
    using owned_window::TickIf;
    // Removes the entries and windows of an earlier call, so that nothing is registered twice.
    DeleteGameWindows();
    m_pMusicPlayerWindow = std::make_unique<CMusicPlayerWindow>();
    m_pMusicPlayerWindow->SetGameData(archive);
    m_pMusicPlayerWindow->InitDeviceObjects();
    m_pMusicPlayerWindow->LoadPlayList();
    CreateSecondaryPasswordManager(archive);
    m_pWindowList = list;
    // Without a list the windows still exist, but nothing here ticks, draws or feeds them.
    if (!list) return;
    // The music player gets a tick only while it is shown, and has no draw or input entry among
    // those added here.
    list->Add({this, WINDOW_PASS_GAME_MAIN_TICK, TICK_MUSIC_PLAYER, nullptr, nullptr,
               [this]
               {
                   if (m_pMusicPlayerWindow && m_pMusicPlayerWindow->IsShown()) m_pMusicPlayerWindow->Tick();
               }});
    list->Add({this, WINDOW_PASS_GAME_MAIN_TICK, TICK_SECONDARY_PASSWORD, nullptr, nullptr,
               [this] { TickIf(m_pSecondaryPasswordManager); }});
    list->Add({this, WINDOW_PASS_GAME_MAIN_DRAW, DRAW_SECONDARY_PASSWORD, nullptr,
               [this](bool) { RenderIf(m_pSecondaryPasswordManager); }});
    list->Add({this, WINDOW_PASS_GAME_MAIN_INPUT, INPUT_SECONDARY_PASSWORD,
               [this](UINT msg, WPARAM wParam, LPARAM lParam)
               {
                   return m_pSecondaryPasswordManager ? m_pSecondaryPasswordManager->WndProc(msg, wParam, lParam)
                                                      : UI_MESSAGE_NOT_CONSUMED;
               }});
}

// Restored at every restore, as the game main's later windows.
void CAccountWindows::RestoreGameWindows()
{
    owned_window::Restore(m_pMusicPlayerWindow);
    owned_window::Restore(m_pSecondaryPasswordManager);
    m_bRestored = 1;
}

void CAccountWindows::InvalidateGameWindows()
{
    // A second invalidate without a restore in between does nothing.
    if (!m_bRestored) return;
    owned_window::Invalidate(m_pMusicPlayerWindow);
    owned_window::Invalidate(m_pSecondaryPasswordManager);
    m_bRestored = 0;
}

void CAccountWindows::DeleteGameWindows()
{
    // The entries go before the windows they refer to. Clearing the pointer afterwards keeps the
    // destructor from using the list again.
    if (m_pWindowList) m_pWindowList->RemoveOwner(this);
    m_pWindowList = nullptr;
    owned_window::Delete(m_pMusicPlayerWindow);
    owned_window::Delete(m_pSecondaryPasswordManager);
    m_bRestored = 0;
}
