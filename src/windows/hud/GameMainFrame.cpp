// The game screen's frame: the per-frame update of the windows that need time and the drawing of
// what the game main draws itself, back to front. The other windows of the set are drawn by the
// interface manager in its own stacking order.
#include "windows/hud/GameMain.h"

#include "faces/Faces.h"
#include "faces/GameState.h"
#include "faces/ShopWindows.h"
#include "faces/WarWindows.h"
#include "ui/ImageButton.h"
#include "interface/MessageBoxManager.h"
#include "ui/OwnedWindowSteps.h"
#include "ui/UIImage.h"
#include "windows/FacedWindow.h"
#include "windows/city/CouponWindow.h"
#include "windows/city/JoystickSetupWindow.h"
#include "windows/city/SystemWindows.h"
#include "windows/hud/GameMainInternal.h"
#include "windows/hud/HitDirectionHud.h"
#include "windows/hud/MainHud.h"
#include "windows/character/CharacterInfoWindow.h"
#include "windows/hud/OperatorWindow.h"
#include "windows/hud/OutpostStatusWindow.h"
#include "windows/hud/QuickSlotBar.h"
#include "windows/hud/StatusIconBar.h"
#include "windows/hud/WeaponHud.h"
#include "windows/items/FaceChangeWindow.h"
#include "windows/items/ItemWindow.h"
#include "windows/missions/MissionHelpWindow.h"
#include "windows/trade/TradeWindow.h"
#include "data/OptionRecords.h"
#include "windows/account/MusicPlayerWindow.h"
#include "windows/account/SecondaryPasswordManager.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/CommunityWindow.h"
#include "windows/social/UserInfoWindow.h"
#include "windows/war/BattleCountdown.h"
#include "windows/war/WarInfoWindow.h"

using namespace gamemain;

namespace
{
using owned_window::RenderIf;
using owned_window::TickIf;

constexpr float kHelpPointerRestSeconds = 5.0f;
constexpr int kHelpPointerTextY = 120;

template <class Window>
void RenderIfShown(const std::unique_ptr<Window>& window)
{
    if (window && window->IsShown()) window->Render();
}
} // namespace

void CGameMain::Tick()
{
    // The help pointer's text shows while its time lasts; at its end the time rests at 5 s.
    if (IHelpWindow* help = faces::Window<&IShopWindows::HelpWindow>(); help && help->IsPointing())
    {
        const float left = help->GetPointingSeconds() - GetAppElapsedTime();
        if (left < 0.0f)
            help->SetPointing(0, kHelpPointerRestSeconds);
        else
            help->SetPointing(1, left);
    }
    AnimatePanels();
    if (m_bMusicEnabled == 1) TickIf(m_pMusicPlayerWindow);
    TickIf(m_pMessageBoxManager);
    TickIf(m_pMainHud);
    TickIf(m_pWeaponHud);
    TickIf(m_pChatWindow);
    TickIf(m_pQuickSlotBar);
    TickIf(m_pStatusIconBar);
    TickIf(m_pHitDirectionHud);
    TickIf(m_pFaceChangeWindow);
    TickIf(m_pCouponWindow);
    if (IHelpWindow* help = faces::Window<&IShopWindows::HelpWindow>(); help && HelpWindowOn()) help->Tick();
    TickIf(m_pBattleCountdown);
    if (m_pUserInfoWindow && m_pUserInfoWindow->IsShown()) m_pUserInfoWindow->Tick();
    if (m_bFaqShown) TickIf(m_pFaqWindow);
    if (m_bVoiceMenuShown) TickIf(m_pVoiceChatMenuWindow);
    TickIf(m_pPlayerMenuWindow);
    if (m_Left.nMode == LEFT_PANEL_TRADE) TickIf(m_pTradeWindow);
    if (m_Left.nMode != LEFT_PANEL_COMMUNITY) TickIf(m_pItemWindow);
    TickIf(m_pCommunityWindow);
    if (m_pCharacterInfoWindow && m_pCharacterInfoWindow->IsShown()) m_pCharacterInfoWindow->Tick();
    if (IWarSignBoard* boards = faces::Window<&IWarWindows::WarSignBoard>()) boards->Tick(GetAppElapsedTime());
    TickIf(m_pSpeakerTickerWindow);
    TickIf(m_pSecondaryPasswordManager);
    TickIf(m_pWarInfoWindow);
}

void CGameMain::Render()
{
    const int state = GameState();
    if (state == GAME_STATE_FIELD || state == GAME_STATE_SHOP)
    {
        RenderIf(m_pChatWindow);
        if (m_pCommunityWindow) m_pCommunityWindow->m_FormationWindow.RenderMemberFrames();
        if (m_pMissionHelpWindow && m_pMissionHelpWindow->IsShown()) m_pMissionHelpWindow->Render();
        if (!OwnCraftFreeCursor() && m_pStatusIconBar) m_pStatusIconBar->ClearStates(0x40000);
        RenderIf(m_pHitDirectionHud);
        RenderIf(m_pStatusIconBar);
    }
    RenderIf(m_pOutpostStatusWindow);
    RenderIf(m_pFaceChangeWindow);
    RenderIfShown(m_pCouponWindow);
    RenderIf(m_pSecondaryPasswordManager);
    RenderIf(m_pBattleCountdown);
    if (IHelpWindow* help = faces::Window<&IShopWindows::HelpWindow>(); help && HelpWindowOn())
    {
        help->Render();
        if (help->IsPointing())
        {
            const int length = static_cast<int>(help->GetPointerText().size());
            help->DrawPointerText(ScreenWidth() / 2 - 7 * length / 2 + 30, kHelpPointerTextY);
        }
    }
    if (state != GAME_STATE_SHOP)
    {
        float terrain = 0.0f, scene = 0.0f, craft = 0.0f;
        if (AltitudeInputs(terrain, scene, craft)) DrawAltitudeGauge(terrain, scene, craft);
    }
    RenderMenuBar();
    RenderIfShown(m_pUserInfoWindow);
    RenderIf(m_pWarInfoWindow);
    RenderIf(m_pSpeakerTickerWindow);
    UpdateServerClock();
}

// The help window takes part while help is on and the pilot's own record keeps it on.
bool CGameMain::HelpWindowOn() const
{
    return m_bHelpMode && g_pCharacterEnv && g_pCharacterEnv->bHelpWindow != 0;
}

void CGameMain::RenderMenuBar()
{
    const float width = static_cast<float>(ScreenWidth());
    const float height = static_cast<float>(ScreenHeight());
    for (int k = 0; k < 5; ++k)
    {
        CUIImage* image = m_pMenuImages[k][m_nMenuButtonState[k]].get();
        if (!image) continue;
        image->Move(width - 251.0f + 50.0f * static_cast<float>(k), height - 22.0f);
        image->Render();
    }
    RenderIf(m_pFaqButton);
    RenderIf(m_pCouponButton);
}

void CGameMain::DrawAltitudeGauge(float terrain, float scene, float craftHeight)
{
    const int range = m_nAltitudeImageSize[1] - 23 + 9;
    float quotient = craftHeight != 0.0f ? (terrain + scene) / craftHeight : 0.0f;
    if (quotient <= 0.0f) quotient = terrain + scene;
    // A craft at the reference height would divide by zero: the pointer rests at the bottom.
    const int offset = quotient != 0.0f ? static_cast<int>(range - range / quotient) : range;
    PlaceAltitudeGauge(ScreenWidth() - 32, 183, offset);
}

void CGameMain::PlaceAltitudeGauge(int x, int y, int offset)
{
    if (CUIImage* scale = m_pAltitudeImages[0].get())
    {
        scale->Move(static_cast<float>(x), static_cast<float>(y));
        scale->Render();
    }
    if (CUIImage* pointer = m_pAltitudeImages[1].get())
    {
        pointer->Move(static_cast<float>(x - 5), static_cast<float>(y + offset));
        pointer->Render();
    }
}
