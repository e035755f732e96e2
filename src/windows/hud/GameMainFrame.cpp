// The game screen's frame: the per-frame update of the windows that need time and the order,
// back to front, in which the game main's own windows are drawn from the window list. The other
// windows of the set are drawn by the interface manager in its own stacking order.
#include "windows/hud/GameMain.h"

#include "faces/Faces.h"
#include "faces/GameState.h"
#include "faces/UiServices.h"
#include "faces/ShopWindows.h"
#include "faces/WarWindows.h"
#include "ui/ImageButton.h"
#include "interface/MessageBoxManager.h"
#include "interface/WindowList.h"
#include "windows/WindowOrder.h"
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
#include "windows/tutorial/OperatorWindow.h"
#include "windows/hud/OutpostStatusWindow.h"
#include "windows/hud/QuickSlotBar.h"
#include "windows/hud/StatusIconBar.h"
#include "windows/hud/WeaponHud.h"
#include "windows/items/ItemWindow.h"
#include "windows/missions/MissionHelpWindow.h"
#include "windows/trade/TradeWindow.h"
#include "data/OptionRecords.h"
#include "windows/account/MusicPlayerWindow.h"
#include "windows/account/SecondaryPasswordManager.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/CommunityWindow.h"
#include "windows/social/UserInfoWindow.h"

#include <functional>

using namespace gamemain;

namespace
{
using owned_window::RenderIf;
using owned_window::TickIf;

constexpr float kHelpPointerRestSeconds = 5.0f;
constexpr int kHelpPointerTextY = 120;
} // namespace

void CGameMain::Tick()
{
    if (m_pWindowList) m_pWindowList->Tick(WINDOW_PASS_GAME_MAIN_TICK);
}

void CGameMain::RegisterTickOrder(CWindowList& list)
{
    const auto tick = [&list, this](int place, std::function<void()> step) {
        list.Add({this, WINDOW_PASS_GAME_MAIN_TICK, place, nullptr, nullptr, std::move(step)});
    };
    // The help pointer's text shows while its time lasts; at its end the time rests at 5 s.
    tick(TICK_HELP_POINTER,
         []
         {
             IHelpWindow* help = faces::Window<&IShopWindows::HelpWindow>();
             if (!help || !help->IsPointing()) return;
             const float left = help->GetPointingSeconds() - GetAppElapsedTime();
             if (left < 0.0f)
                 help->SetPointing(0, kHelpPointerRestSeconds);
             else
                 help->SetPointing(1, left);
         });
    tick(TICK_PANELS, [this] { AnimatePanels(); });
    tick(TICK_MESSAGE_BOXES, [this] { TickIf(m_pMessageBoxManager); });
    tick(TICK_MAIN_HUD, [this] { TickIf(m_pMainHud); });
    tick(TICK_WEAPON_HUD, [this] { TickIf(m_pWeaponHud); });
    tick(TICK_QUICK_SLOTS, [this] { TickIf(m_pQuickSlotBar); });
    tick(TICK_STATUS_ICONS, [this] { TickIf(m_pStatusIconBar); });
    tick(TICK_HIT_DIRECTION, [this] { TickIf(m_pHitDirectionHud); });
    tick(TICK_HELP,
         [this]
         {
             if (IHelpWindow* help = faces::Window<&IShopWindows::HelpWindow>(); help && HelpWindowOn())
                 help->Tick();
         });
    tick(TICK_WAR_SIGN_BOARDS,
         []
         {
             if (IWarSignBoard* boards = faces::Window<&IWarWindows::WarSignBoard>())
                 boards->Tick(GetAppElapsedTime());
         });
}

void CGameMain::Render()
{
    if (m_pWindowList) m_pWindowList->Draw(WINDOW_PASS_GAME_MAIN_DRAW);
    UpdateServerClock();
}

void CGameMain::RegisterDrawOrder(CWindowList& list)
{
    const auto draw = [&list, this](int place, std::function<void()> step) {
        list.Add({this, WINDOW_PASS_GAME_MAIN_DRAW, place, nullptr, [step](bool) { step(); }});
    };
    // In flight (the field and the shops) first: the chat, the formation (the social family's),
    // the gauges.
    const auto flying = []
    {
        const int state = GameState();
        return state == GAME_STATE_FIELD || state == GAME_STATE_SHOP;
    };
    draw(DRAW_HIT_DIRECTION,
         [this, flying]
         {
             if (!flying()) return;
             if (!OwnCraftFreeCursor() && m_pStatusIconBar) m_pStatusIconBar->ClearStates(0x40000);
             RenderIf(m_pHitDirectionHud);
         });
    draw(DRAW_STATUS_ICONS,
         [this, flying]
         {
             if (flying()) RenderIf(m_pStatusIconBar);
         });
    draw(DRAW_OUTPOST_STATUS, [this] { RenderIf(m_pOutpostStatusWindow); });
    draw(DRAW_HELP,
         [this]
         {
             IHelpWindow* help = faces::Window<&IShopWindows::HelpWindow>();
             if (!help || !HelpWindowOn()) return;
             help->Render();
             if (help->IsPointing())
             {
                 const int length = static_cast<int>(help->GetPointerText().size());
                 help->DrawPointerText(ScreenWidth() / 2 - 7 * length / 2 + 30, kHelpPointerTextY);
             }
         });
    draw(DRAW_ALTITUDE,
         [this]
         {
             if (GameState() == GAME_STATE_SHOP) return;
             float terrain = 0.0f, scene = 0.0f, craft = 0.0f;
             if (AltitudeInputs(terrain, scene, craft)) DrawAltitudeGauge(terrain, scene, craft);
         });
    draw(DRAW_MENU_BAR, [this] { RenderMenuBar(); });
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
    // The help's attention flash lies over the buttons it calls for.
    if (IHelpWindow* help = faces::Window<&IShopWindows::HelpWindow>(); help && HelpWindowOn()) help->RenderFlash();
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
