/*
 * Owns the single trade window and ties its life, device state and ticking to the game's window
 * list. CreateGameWindows builds the window and registers its tick, Restore and Invalidate follow
 * the device, and DeleteGameWindows undoes both steps. Shown, trading and layout are three
 * separate states, each with its own query.
 */
#include "windows/trade/TradeWindows.h"

#include "core/GlobalClaim.h"
#include "interface/WindowList.h"
#include "ui/OwnedWindowSteps.h"
#include "windows/GameMainFace.h"
#include "windows/WindowOrder.h"
#include "windows/trade/TradeWindow.h"

namespace
{
CTradeWindows* g_pBoundTradeWindows = nullptr;
} // namespace

CTradeWindows::CTradeWindows()
{
    // The bound pointer is what Bound() returns; the destructor releases it.
    ClaimGlobal(g_pBoundTradeWindows, this, "g_pBoundTradeWindows");
}

CTradeWindows::~CTradeWindows()
{
    // The list's tick entry captures `this`, so it must go before the object does.
    if (m_pWindowList) m_pWindowList->RemoveOwner(this);
    ReleaseGlobal(g_pBoundTradeWindows, this);
}

CTradeWindows* CTradeWindows::Bound()
{
    return g_pBoundTradeWindows;
}

void CTradeWindows::CreateGameWindows(CGameData* archive, CWindowList* list)
{
    // Deleting first lets this be called again without a second tick entry, and clears m_bRestored
    // so the new window gets restored.
    DeleteGameWindows();
    m_pTradeWindow = std::make_unique<CTradeWindow>();
    m_pTradeWindow->SetGameData(archive);
    m_pTradeWindow->InitDeviceObjects();
    m_pWindowList = list;
    // Without a list the window exists but gets no tick from here.
    if (!list) return;
    // The trade window ticks only in the trade's layout.
    list->Add({this, WINDOW_PASS_GAME_MAIN_TICK, TICK_TRADE, nullptr, nullptr,
               [this]
               {
                   if (g_pGameMainFace && g_pGameMainFace->GetLayout() == LEFT_PANEL_TRADE)
                       owned_window::TickIf(m_pTradeWindow);
               }});
}

void CTradeWindows::CloseTradeWindow(int shown)
{
    // The argument decides: nonzero shows the window, 0 hides it.
    if (m_pTradeWindow) m_pTradeWindow->SetShown(shown);
}

int CTradeWindows::IsTradeWindowOpen() const
{
    return m_pTradeWindow && m_pTradeWindow->IsShown() ? 1 : 0;
}

BOOL CTradeWindows::IsTradeInProgress() const
{
    return m_pTradeWindow && m_pTradeWindow->IsTrading() ? TRUE : FALSE;
}

BOOL CTradeWindows::IsTradeLayout() const
{
    return g_pGameMainFace && g_pGameMainFace->GetLayout() == LEFT_PANEL_TRADE ? TRUE : FALSE;
}

void CTradeWindows::RestoreGameWindows()
{
    if (m_bRestored || !m_pTradeWindow) return;
    owned_window::Restore(m_pTradeWindow);
    m_bRestored = 1;
}

void CTradeWindows::InvalidateGameWindows()
{
    if (!m_bRestored) return;
    owned_window::Invalidate(m_pTradeWindow);
    m_bRestored = 0;
}

void CTradeWindows::DeleteGameWindows()
{
    if (m_pWindowList) m_pWindowList->RemoveOwner(this);
    m_pWindowList = nullptr;
    owned_window::Delete(m_pTradeWindow);
    m_bRestored = 0;
}
