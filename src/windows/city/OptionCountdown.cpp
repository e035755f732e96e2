// The option window's countdown: the game end (or the log-out after a rename) five seconds after
// it starts, cancelled by its box, and the game end message itself.
#include "windows/city/OptionWindow.h"

#include "faces/EngineServices.h"
#include "faces/GameState.h"
#include "data/ItemStore.h"
#include "engine/SoundManager.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "interface/Interface.h"
#include "interface/MessageBox.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/Clock.h"
#include "windows/GameMainFace.h"
#include "world/MyGear.h"
#include "world/MyGearCinema.h"

#include <cstdio>

namespace
{
constexpr int kQuitCountdownBox = 81;
constexpr int kOptionLineType = 10;
constexpr DWORD kOptionNoticeColour = 0xFFB4FF;
constexpr DWORD kOptionShopColour = 0xFFF6;
constexpr int kOptionLeaveCinema = 8000008;
constexpr int kFirstRefusingCinema = 1000002;
constexpr int kLastRefusingCinema = 1000005;
constexpr int kCountdownStoppedSounds[] = {364, 361, 362, 361};
constexpr const char* kCountdownStartText = "离游戏结束还有5秒";
constexpr const char* kCountdownText = "离游戏结束还有\\r%d秒\\r";
constexpr const char* kCountdownEndText = "结束";
constexpr const char* kPersonalShopText = "个人商店使用时无法使用";

IMessageBoxes* OptionBoxes()
{
    IHudWindows* main = faces::Hud();
    return main ? main->MessageBoxes() : nullptr;
}
} // namespace

void COptionWindow::StartCountdown(int request)
{
    if (g_pMyGear && g_pMyGear->Cinema().GetEventCinema() >= kFirstRefusingCinema &&
        g_pMyGear->Cinema().GetEventCinema() <= kLastRefusingCinema)
        return;
    if (g_pInterface && g_pInterface->GetBazaarWindow())
    {
        AppAddMessage(kPersonalShopText, kOptionShopColour, kOptionLineType);
        return;
    }
    if (m_bCountdown) return;
    if (request == 2)
    {
        m_Working = GetDefaultSettings();
        UpdateControls();
        return;
    }
    m_bCountdown = 1;
    m_nCountdownKind = request == 1 ? OPTION_COUNTDOWN_GAME_END : OPTION_COUNTDOWN_LOG_OUT;
    m_fStartTime = static_cast<float>(timeGetTime());
    m_fNextSecondMark = 0.0f;
    // The side panels close; the other windows stay as the player left them.
    if (IGameMainFace* main = g_pGameMainFace)
    {
        main->ShowRightPanel(0, main->GetRightPanelMode());
        main->OpenInventory(0, main->GetLayout());
    }
    if (IMessageBoxes* boxes = OptionBoxes()) boxes->AddMessageBox(kCountdownStartText, kQuitCountdownBox);
    ShowWindow(0);
}

void COptionWindow::StartLogoutCountdown()
{
    StartCountdown(3);
}

void COptionWindow::ClearCountdown()
{
    m_bCountdown = 0;
    m_fNextSecondMark = 0.0f;
    m_fStartTime = 0.0f;
}

void COptionWindow::StopQuitCountdown()
{
    StopQuitCountdown("取消结束游戏");
}

void COptionWindow::StopQuitCountdown(const char* gameEndLine)
{
    if (!m_bCountdown) return;
    const int kind = m_nCountdownKind;
    ClearCountdown();
    m_nCountdownKind = OPTION_COUNTDOWN_GAME_END;
    AppAddMessage(kind == OPTION_COUNTDOWN_LOG_OUT ? "取消退出" : gameEndLine, kOptionNoticeColour, kOptionLineType);
}

void COptionWindow::Tick()
{
    if (!m_bCountdown) return;
    const float elapsed = static_cast<float>(timeGetTime()) - m_fStartTime;
    if (elapsed < OPTION_COUNTDOWN_MS)
    {
        if (elapsed <= m_fNextSecondMark) return;
        m_fNextSecondMark += 1000.0f;
        char text[64];
        std::snprintf(text, sizeof(text), kCountdownText,
                      static_cast<int>((OPTION_COUNTDOWN_MS - m_fNextSecondMark) * 0.001f + 1.0f));
        if (IMessageBoxes* boxes = OptionBoxes())
            boxes->ForEachBox(kQuitCountdownBox, [&](CMessageBox& box) { box.SetText(text, kQuitCountdownBox); });
        return;
    }
    FinishCountdown();
}

void COptionWindow::FinishCountdown()
{
    SetAppRequestEnable(false);
    AppAddMessage(kCountdownEndText, kOptionNoticeColour, kOptionLineType);
    // A log-out goes back to the character selection; the game end ends the client.
    if (m_nCountdownKind == OPTION_COUNTDOWN_GAME_END) SetAppQuitAfterGameEnd();
    ClearCountdown();
    // In flight the craft flies its leave path first, whose end sends the game end. Without that
    // path the game ends at once, as in a city: with the requests closed above nothing else would
    // ever send it, and the interface would take no key or click again.
    const bool leaving = GetAppGameState() != GAME_STATE_CITY && g_pMyGear &&
                         g_pMyGear->Cinema().StartLandingCinema(kOptionLeaveCinema);
    if (leaving)
    {
        InitAppViewObject(0, 1, 0);
        g_pMyGear->Cinema().SetCinemaEndAction(CINEMA_END_GAME);
        g_pMyGear->SetUnitState(1);
        if (g_pInterface) g_pInterface->SaveQuickSlots();
    }
    else
        SendGameEnd();
    if (CSoundManager* sound = GetAppSoundManager())
        for (int number : kCountdownStoppedSounds)
            sound->StopSound(number);
}

void COptionWindow::SendGameEnd()
{
    if (GetAppGameState() == GAME_STATE_QUIT) return;
    if (g_pItemStore) g_pItemStore->SendWindowItemList();
    const CHARACTER_INFO* character = GetAppMainServerCharacter();
    const uint16_t index = character ? character->ClientIndex : 0;
    FieldRequests::Send(g_pFieldSocketManager, FieldRequests::CharacterGameEnd(index));
    ChangeAppGameState(GAME_STATE_QUIT);
}
