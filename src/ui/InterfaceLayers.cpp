// The in-game window layers: the stacking order of the windows that overlap, the dispatch of
// messages front to back after the hot keys, and the drawing back to front with the overlays.
#include "ui/Interface.h"

#include "app/AppServices.h"
#include "app/GameState.h"
#include "data/OptionRecords.h"
#include "platform/Cursor.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/ImageCache.h"
#include "ui/InterfaceInternal.h"
#include "windows/hud/ArenaOverlay.h"
#include "windows/hud/CenterNoticeImage.h"
#include "windows/hud/GameMain.h"
#include "windows/hud/OperatorWindow.h"
#include "windows/hud/TargetHud.h"
#include "windows/items/BazaarWindow.h"
#include "windows/select/CityWindow.h"
#include "windows/war/Tutorial.h"
#include "world/MyGear.h"
#include "world/Scene.h"

#include <array>

namespace
{
// Ranks count upward towards the viewer. The rank here is the front one, 25 for the table's layers
// 0 to 25, and it doubles as the pivot that turns a rank into a level, where 0 is the front.
constexpr int kFrontRank = UI_LAYER_COUNT - 1;
// The keys the dispatcher takes itself, by scan code and a repeat count of 1 (not held).
constexpr LPARAM kInterfaceKeyQ = 0x100001;
// These values are compared with the whole lParam of WM_KEYDOWN. An auto-repeated press carries
// the previous-state bit (bit 30) and so does not match, which makes a held key act once.
constexpr LPARAM kInterfaceKeyR = 0x130001;
constexpr LPARAM kInterfaceKeyF = 0x210001;
constexpr int kUnitStateDead = 3;

// With no option record loaded, flight input counts as allowed, the same as nMouseFlightOff being
// 0. The player menu layer reads this to decide whether it takes messages.
bool FlightInputAllowed()
{
    return !g_pSystemOption || g_pSystemOption->nMouseFlightOff == 0;
}

// The Race field is tested as a set of bits by the hot keys. Without an own gear the result is 0,
// so the checks for privileged keys fail.
int OwnAccountBits()
{
    return g_pMyGear ? g_pMyGear->m_Character.Race : 0;
}

bool CtrlHeld()
{
    // The high bit says that the key is down at this moment; the low bit of the result is masked
    // away because it does not describe the current state.
    return (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
}

// What a layer does with a message and how it is drawn. Each skips a window that does not exist
// or whose condition does not hold.
struct LAYER_PASS
{
    // Returning UI_MESSAGE_CONSUMED ends the dispatch, so layers further back do not see the
    // message. Any other result lets it travel on.
    int (*message)(CInterface&, CGameMain&, UINT, WPARAM, LPARAM);
    // cleanView is read only by the system message layer; whole layers are left out earlier, in
    // RenderLayers.
    void (*render)(CInterface&, CGameMain&, bool cleanView);
};

// A null window answers "not consumed", so an absent window lets the message through to the layers
// behind it.
int Pass(CUIWindow* window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return window ? window->WndProc(msg, wParam, lParam) : UI_MESSAGE_NOT_CONSUMED;
}

int NoMessage(CInterface&, CGameMain&, UINT, WPARAM, LPARAM)
{
    return UI_MESSAGE_NOT_CONSUMED;
}

void NoRender(CInterface&, CGameMain&, bool) {}

// Indexed by layer number, not by rank or level: entry n must belong to the layer whose constant
// is n. Raising a window changes m_LayerRanks and m_LayerLevels, while this table stays fixed.
const LAYER_PASS kLayerPasses[UI_LAYER_COUNT] = {
    // 0 centre notice
    {[](CInterface& ui, CGameMain&, UINT m, WPARAM w, LPARAM l)
     { return Pass(static_cast<CUIWindow*>(ui.GetCenterNotice()), m, w, l); },
     [](CInterface& ui, CGameMain&, bool)
     {
         if (ui.GetCenterNotice()) static_cast<CUIWindow*>(ui.GetCenterNotice())->Render();
     }},
    // 1 message boxes
    {[](CInterface&, CGameMain& main, UINT m, WPARAM w, LPARAM l)
     { return main.m_MessageBoxManager.WndProc(m, w, l); },
     [](CInterface&, CGameMain& main, bool) { main.m_MessageBoxManager.RenderBoxes(); }},
    // 2 game main, drawn by the state's own pass
    {[](CInterface&, CGameMain& main, UINT m, WPARAM w, LPARAM l) { return main.WndProc(m, w, l); },
     NoRender},
    // 3 system messages and whisper bars
    {[](CInterface&, CGameMain& main, UINT m, WPARAM w, LPARAM l) {
         return main.m_pChatWindow ? main.m_pChatWindow->SystemMessageProc(m, w, l) : UI_MESSAGE_NOT_CONSUMED;
     },
     [](CInterface&, CGameMain& main, bool cleanView)
     {
         // While the tutorial runs, the normal view hides these messages, but the clean view still
         // draws them. Outside the tutorial both views draw them.
         if (!main.m_pChatWindow || (InterfaceTutorialRuns() && !cleanView)) return;
         main.m_pChatWindow->RenderSystemMessageWindow();
         main.m_pChatWindow->RenderWhisperBars();
     }},
    // 4 personal shop, drawn by the overlay pass
    {[](CInterface& ui, CGameMain& main, UINT m, WPARAM w, LPARAM l)
     {
         CBazaarWindow* shop = ui.GetBazaarWindow();
         if (!shop) return UI_MESSAGE_NOT_CONSUMED;
         // The shop gets the first chance. Only if it declines, and its item window flag is set,
         // are the item windows offered the message at the shop's place in the stack, in addition
         // to their own layer 20.
         if (shop->WndProc(m, w, l) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
         return shop->m_bItemWindowFlag ? main.PassMessageToItemWindows(m, w, l) : UI_MESSAGE_NOT_CONSUMED;
     },
     NoRender},
    // 5 city
    {[](CInterface& ui, CGameMain&, UINT m, WPARAM w, LPARAM l)
     { return Pass(static_cast<CUIWindow*>(ui.GetCityWindow()), m, w, l); },
     [](CInterface& ui, CGameMain&, bool)
     {
         // Drawing needs the player to be in a building, whereas messages reach the city window
         // whenever it exists.
         if (ui.GetCityWindow() && ui.IsInBuilding()) static_cast<CUIWindow*>(ui.GetCityWindow())->Render();
     }},
    // 6 mission
    {[](CInterface& ui, CGameMain& main, UINT m, WPARAM w, LPARAM l)
     {
         // The full interface lets the mission window take input even during the tutorial;
         // observing blocks it in either case. Drawing follows a different rule: it depends on the
         // tutorial and the shop state, not on these flags.
         if ((ui.IsFullInterface() == 1 || !InterfaceTutorialRuns()) && !InterfaceObserving())
             return main.MissionWindowProc(m, w, l);
         return UI_MESSAGE_NOT_CONSUMED;
     },
     [](CInterface&, CGameMain& main, bool)
     {
         if (!InterfaceTutorialRuns() && GetAppGameState() != GAME_STATE_SHOP) main.RenderMissionWindow();
     }},
    // 7 radar
    {[](CInterface&, CGameMain& main, UINT m, WPARAM w, LPARAM l)
     { return Pass(main.m_pRadarWindow.get(), m, w, l); },
     [](CInterface&, CGameMain& main, bool)
     {
         const int state = GetAppGameState();
         if (state == GAME_STATE_FIELD || state == GAME_STATE_SHOP) main.m_pRadarWindow->Render();
     }},
    // 8 music player
    {[](CInterface& ui, CGameMain& main, UINT m, WPARAM w, LPARAM l)
     {
         if (!main.m_pMusicPlayerWindow->IsShown() || ui.IsFullInterface() != 1 || InterfaceObserving())
             return UI_MESSAGE_NOT_CONSUMED;
         return main.m_pMusicPlayerWindow->WndProc(m, w, l);
     },
     [](CInterface& ui, CGameMain& main, bool)
     {
         // Drawing has one more condition than the message side: during the tutorial the player is
         // not drawn, though its messages are still passed on.
         if (main.m_pMusicPlayerWindow->IsShown() && ui.IsFullInterface() == 1 && !InterfaceObserving() &&
             !InterfaceTutorialRuns())
             main.m_pMusicPlayerWindow->Render();
     }},
    // 9 timed items
    {NoMessage, [](CInterface&, CGameMain& main, bool) { main.m_pTimedItemWindow->Render(); }},
    // 10 no window
    {NoMessage, NoRender},
    // 11 FAQ
    {[](CInterface&, CGameMain& main, UINT m, WPARAM w, LPARAM l)
     { return main.m_pFaqWindow->IsShown() ? main.m_pFaqWindow->WndProc(m, w, l) : UI_MESSAGE_NOT_CONSUMED; },
     [](CInterface&, CGameMain& main, bool)
     {
         if (main.m_pFaqWindow->IsShown()) main.m_pFaqWindow->Render();
     }},
    // 12 voice menu
    {[](CInterface&, CGameMain& main, UINT m, WPARAM w, LPARAM l) {
         return main.m_bVoiceMenuShown ? main.m_pVoiceChatMenuWindow->WndProc(m, w, l)
                                       : UI_MESSAGE_NOT_CONSUMED;
     },
     [](CInterface&, CGameMain& main, bool)
     {
         if (main.m_bVoiceMenuShown) main.m_pVoiceChatMenuWindow->Render();
     }},
    // 13 the item hanging on the pointer
    {NoMessage,
     [](CInterface&, CGameMain& main, bool)
     {
         if (main.m_bItemAtCursor) main.RenderItemIconAtCursor();
     }},
    // 14 no window
    {NoMessage, NoRender},
    // 15 player menu
    {[](CInterface&, CGameMain& main, UINT m, WPARAM w, LPARAM l)
     {
         // The menu takes messages only when the options switch mouse flight off. While flight
         // input is allowed it is still drawn, but clicks fall through to the layers behind.
         if (!main.m_pPlayerMenuWindow->IsShown() || FlightInputAllowed()) return UI_MESSAGE_NOT_CONSUMED;
         return main.m_pPlayerMenuWindow->WndProc(m, w, l);
     },
     [](CInterface&, CGameMain& main, bool)
     {
         if (main.m_pPlayerMenuWindow->IsShown()) main.m_pPlayerMenuWindow->Render();
     }},
    // 16 chat menu list
    {NoMessage,
     [](CInterface&, CGameMain& main, bool)
     {
         if (main.m_pChatWindow && main.m_pChatWindow->IsMenuListOpen()) main.m_pChatWindow->RenderMenuList();
     }},
    // 17 message boxes and the game main's window group
    {[](CInterface&, CGameMain& main, UINT m, WPARAM w, LPARAM l)
     {
         // The same manager also answers at layer 1, so the boxes can be reached from two places
         // in the stack. The window group sees only what the boxes leave over.
         if (main.m_MessageBoxManager.WndProc(m, w, l) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
         return main.LayoutWindows(m, w, l);
     },
     [](CInterface&, CGameMain& main, bool)
     {
         // Tooltips are drawn after the boxes so that they lie on top of them.
         main.m_MessageBoxManager.Render();
         main.RenderTooltips();
     }},
    // 18 joystick setup
    {[](CInterface&, CGameMain& main, UINT m, WPARAM w, LPARAM l)
     { return Pass(main.m_pJoystickSetupWindow.get(), m, w, l); },
     [](CInterface&, CGameMain& main, bool) { main.RenderJoystickSetup(); }},
    // 19 community
    {[](CInterface&, CGameMain& main, UINT m, WPARAM w, LPARAM l)
     { return Pass(main.m_pCommunityWindow.get(), m, w, l); },
     [](CInterface&, CGameMain& main, bool) { main.RenderCommunityWindow(); }},
    // 20 item windows
    {[](CInterface&, CGameMain& main, UINT m, WPARAM w, LPARAM l)
     { return main.PassMessageToItemWindows(m, w, l); },
     [](CInterface&, CGameMain& main, bool) { main.RenderInventory(); }},
    // 21 character information
    {[](CInterface&, CGameMain& main, UINT m, WPARAM w, LPARAM l)
     { return Pass(main.m_pCharacterInfoWindow.get(), m, w, l); },
     [](CInterface&, CGameMain& main, bool) { main.RenderCharacterInfo(); }},
    // 22 voice options of the chat window
    {[](CInterface&, CGameMain& main, UINT m, WPARAM w, LPARAM l)
     { return main.m_pChatWindow ? main.m_pChatWindow->VoiceOptionsProc(m, w, l) : UI_MESSAGE_NOT_CONSUMED; },
     [](CInterface&, CGameMain& main, bool)
     {
         if (main.m_pChatWindow) main.m_pChatWindow->RenderVoiceOptions();
     }},
    // 23 macro panel of the chat window
    {[](CInterface&, CGameMain& main, UINT m, WPARAM w, LPARAM l)
     { return main.m_pChatWindow ? main.m_pChatWindow->MacroPanelProc(m, w, l) : UI_MESSAGE_NOT_CONSUMED; },
     [](CInterface&, CGameMain& main, bool)
     {
         if (main.m_pChatWindow) main.m_pChatWindow->RenderMacroPanel();
     }},
    // 24 war declaration
    {[](CInterface&, CGameMain& main, UINT m, WPARAM w, LPARAM l)
     { return Pass(main.m_pWarDeclarationWindow.get(), m, w, l); },
     [](CInterface&, CGameMain& main, bool) { main.m_pWarDeclarationWindow->Render(); }},
    // 25 ranking
    {[](CInterface&, CGameMain& main, UINT m, WPARAM w, LPARAM l)
     { return Pass(main.m_pRankingWindow.get(), m, w, l); },
     [](CInterface&, CGameMain& main, bool) { main.RenderRankingWindow(); }},
};

// The clean view leaves out the notice, the mission, the radar and the music player.
constexpr bool IsHiddenInCleanView(int layer)
{
    // This affects drawing only; DispatchGameMessage does not consult it, so the hidden layers
    // keep their turn for messages.
    return layer == UI_LAYER_CENTER_NOTICE || layer == UI_LAYER_MISSION || layer == UI_LAYER_RADAR ||
           layer == UI_LAYER_MUSIC_PLAYER;
}
} // namespace

// Mirrors a client point in place when the options ask for it, in the field state only. Mirroring
// twice gives back the first point, so a result of UiPointOf or UiCursorPoint, which already went
// through here, must not be passed in again.
void AdjustUiPosition(POINT* point)
{
    if (!point || GetAppGameState() != GAME_STATE_FIELD || !g_pSystemOption) return;
    // Cursor mode 0 of the target HUD leaves the point as it is, whatever the mirror options say.
    if (g_pInterface && g_pInterface->GetTargetHud() && g_pInterface->GetTargetHud()->m_nCursorMode == 0) return;
    // With a back buffer 1024 wide, x = 100 becomes 924. The two axes are switched independently.
    if (g_pSystemOption->nMirrorMouseX == 1) point->x = static_cast<LONG>(GetAppBackBufferWidth()) - point->x;
    if (g_pSystemOption->nMirrorMouseY == 1) point->y = static_cast<LONG>(GetAppBackBufferHeight()) - point->y;
}

// Matches exact back buffer heights, not ranges: 768 gives 255 and 1080 gives 388, but 600 or 1440
// gives 0. A new screen height needs its own case to get an offset.
int GetUiBaseOffset()
{
    switch (GetAppBackBufferHeight())
    {
    case 720:
    case 768:
    case 800:
        return 255;
    case 900:
    case 960:
    case 1024:
    case 1050:
    case 1080:
    case 1200:
        return 388;
    default:
        return 0;
    }
}

// The macros sign-extend each half of lParam, so negative coordinates survive. The message must
// carry client coordinates, as the mouse button messages do; WM_MOUSEWHEEL carries screen
// coordinates.
POINT UiPointOf(LPARAM lParam)
{
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    AdjustUiPosition(&point);
    return point;
}

POINT UiCursorPoint()
{
    POINT point{};
    GetCursorPos(&point);
    // The conversion to client coordinates has to come before the mirroring, which subtracts from
    // the back buffer size.
    ScreenToClient(GetAppWindow(), &point);
    AdjustUiPosition(&point);
    return point;
}

// Gives each layer its own number as rank, so layer 0 starts at the back and the last one in
// front. This sets up the one-rank-per-layer arrangement that BringToFront then preserves.
void CInterface::InitWindowLayers()
{
    for (int layer = 0; layer < UI_LAYER_COUNT; ++layer) m_LayerRanks[layer] = layer;
    RebuildLayerLevels();
}

void CInterface::RebuildLayerLevels()
{
    // Inverts the ranks into a front-to-back list: rank 25 lands at level 0 and rank 0 at level
    // 25. It fills every slot only while no two layers share a rank, and it must run after any
    // change of ranks.
    for (int layer = 0; layer < UI_LAYER_COUNT; ++layer) m_LayerLevels[kFrontRank - m_LayerRanks[layer]] = layer;
}

// Moves one layer to the front and keeps the relative order of the others. A layer number out of
// range, or a missing game main, changes nothing.
void CInterface::BringToFront(int layer)
{
    if (!g_pGameMain || layer < 0 || layer >= UI_LAYER_COUNT) return;
    // Raising any other layer clears the typing boxes, while raising the message boxes themselves
    // leaves them alone. The voice menu's selection is handled the same way below.
    if (layer != UI_LAYER_MESSAGE_BOXES) g_pGameMain->m_MessageBoxManager.ClearTypingBoxes();
    if (layer != UI_LAYER_VOICE_MENU) g_pGameMain->m_pVoiceChatMenuWindow->Record("ClearSelection");
    if (layer == UI_LAYER_FAQ) g_pGameMain->m_pFaqWindow->Record("RefreshPrivilege");
    const int oldRank = m_LayerRanks[layer];
    // Closes the gap the layer leaves. If it had rank 20, ranks 21 to 25 become 20 to 24, and 25
    // is free for it. The layer's own rank is not greater than oldRank, so the loop skips it; for
    // a layer already in front nothing moves.
    for (int& rank : m_LayerRanks)
        if (rank > oldRank) --rank;
    m_LayerRanks[layer] = kFrontRank;
    RebuildLayerLevels();
}

// Returns the layer number that holds the front rank, or -1 if none does, which cannot happen
// while the ranks are a full permutation.
int CInterface::GetTopWindow() const
{
    for (int layer = 0; layer < UI_LAYER_COUNT; ++layer)
        if (m_LayerRanks[layer] == kFrontRank) return layer;
    return -1;
}

// A higher result is nearer the front, the reverse of the index in m_LayerLevels. An invalid layer
// number gives -1.
int CInterface::GetLayerRank(int layer) const
{
    return layer >= 0 && layer < UI_LAYER_COUNT ? m_LayerRanks[layer] : -1;
}

// The return value and handled are separate answers: handled stops the dispatch, while the return
// value is what the caller of the dispatcher receives. A key can therefore be kept from the
// windows and still be reported as not consumed.
int CInterface::HandleHotKeys(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled)
{
    handled = true;
    CGameMain& main = *m_pGameMain;
    // Letters belong to the chat line, the voice menu or a trade while one of them is active. The
    // Escape branch further down does not test this.
    const bool keyboardFree = !(main.m_pChatWindow && main.m_pChatWindow->IsInputOpen()) &&
                              !main.m_bVoiceMenuShown && !main.m_bTradeInProgress;
    if (msg == WM_KEYDOWN && GetAppGameState() != GAME_STATE_SHOP && keyboardFree)
    {
        if (lParam == kInterfaceKeyQ)
        {
            // While observing, the key stops here without reaching any window. Otherwise, after
            // the pick-up, it runs on to the end and is offered to the layers as well.
            if (InterfaceObserving()) return UI_MESSAGE_NOT_CONSUMED;
            if (g_pMyGear && g_pMyGear->m_nUnitState != kUnitStateDead && g_pScene) g_pScene->PickUpNearbyItems();
        }
        else if (lParam == kInterfaceKeyR)
        {
            // The order matters: the dump handler is called only after the account bit and Ctrl
            // have been checked. If it declines, the key goes on to the windows.
            if ((OwnAccountBits() & RACE_OPERATION) && CtrlHeld() && AppHandleDumpKey(msg, wParam, lParam))
                return UI_MESSAGE_CONSUMED;
        }
        else if (lParam == kInterfaceKeyF)
        {
            // Without the privileged bit, Ctrl makes no difference and the key toggles the full
            // interface below.
            if ((OwnAccountBits() & RACE_PRIVILEGED) && CtrlHeld())
            {
                m_bAdminCleanView = m_bAdminCleanView ? 0 : 1;
                return UI_MESSAGE_CONSUMED;
            }
            m_bFullInterface = m_bFullInterface ? 0 : 1;
            // Tested after the toggle, so the revive dialog appears when a dead player returns to
            // the full interface, not when leaving it.
            if (m_bFullInterface == 1 && g_pMyGear && g_pMyGear->m_nUnitState == kUnitStateDead)
                g_pMyGear->ShowReviveDialog();
            if (main.m_pChatWindow) main.m_pChatWindow->SetFullInterface(m_bFullInterface);
            if (m_bFullInterface == 0)
            {
                main.ChangeCursorMode(0, main.m_nLayout);
                main.OpenInventory(0, main.m_nLayout);
            }
            main.m_pOptionWindow->Record("FullInterfaceChanged");
            return UI_MESSAGE_CONSUMED;
        }
    }
    // With the interface reduced, Escape only brings it back and is consumed. With the full
    // interface shown, the condition fails and Escape goes to the windows.
    if (msg == WM_KEYDOWN && wParam == VK_ESCAPE && GetAppGameState() != GAME_STATE_SHOP && m_bFullInterface == 0)
    {
        m_bFullInterface = 1;
        return UI_MESSAGE_CONSUMED;
    }
    handled = false;
    return UI_MESSAGE_NOT_CONSUMED;
}

// Offers one message in a fixed order: hot keys, arena overlay, war information, then the layers
// from the front until one consumes it. During the tutorial nothing is dispatched outside phase 2.
int CInterface::DispatchGameMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (InterfaceTutorialRuns() && g_pTutorial->m_nPhase != 2) return UI_MESSAGE_NOT_CONSUMED;
    if (!m_pGameMain) return UI_MESSAGE_NOT_CONSUMED;
    CGameMain& main = *m_pGameMain;
    if (msg == WM_LBUTTONDOWN)
    {
        const POINT click = UiPointOf(lParam);
        const int height = static_cast<int>(GetAppBackBufferHeight());
        // The bounds are exclusive. At a height of 768 the chat line covers x 26 to 244 and y 741
        // to 761, so a click at (100, 750) keeps the input open and one at (100, 700) leaves it.
        // The click is then dispatched as usual.
        const bool onChatLine = 25 < click.x && click.x < 245 && height - 28 < click.y && click.y < height - 6;
        if (!onChatLine && main.m_pChatWindow) main.m_pChatWindow->LeaveInputLine();
    }
    // Cleared before any handler runs, so a hover value found afterwards was set during this
    // message.
    main.m_nHover = 0;

    bool handled = false;
    const int hotKey = HandleHotKeys(msg, wParam, lParam, handled);
    // Tests handled rather than the result, because a handled key may carry the "not consumed"
    // result.
    if (handled) return hotKey;

    // The arena overlay and the war information window have no rank; they come before the layers
    // even when one of those has just been raised.
    if (m_pArenaOverlay && m_pArenaOverlay->WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED)
        return UI_MESSAGE_CONSUMED;
    if (main.m_pWarInfoWindow->WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;

    for (int layer : m_LayerLevels)
        if (kLayerPasses[layer].message(*this, main, msg, wParam, lParam) == UI_MESSAGE_CONSUMED)
            return UI_MESSAGE_CONSUMED;
    return UI_MESSAGE_NOT_CONSUMED;
}

// Walks the same list as the dispatcher in the opposite direction, so the window seen on top is
// also the first to be offered a click.
void CInterface::RenderLayers(bool cleanView)
{
    if (!m_pGameMain) return;
    // Back to front: the front layer is drawn last.
    for (int level = UI_LAYER_COUNT - 1; level >= 0; --level)
    {
        const int layer = m_LayerLevels[level];
        // The test uses the layer number, not the level, so a hidden layer stays hidden even after
        // it was brought to the front.
        if (cleanView && IsHiddenInCleanView(layer)) continue;
        kLayerPasses[layer].render(*this, *m_pGameMain, cleanView);
    }
}

void CInterface::RenderWindowLayers()
{
    RenderLayers(false);
}

void CInterface::RenderWindowLayersCleanView()
{
    RenderLayers(true);
}

void CInterface::RenderGameOverlays()
{
    // The shop and the map name are drawn before the layers and so lie beneath them. This is the
    // shop's drawing; its entry in the layer table draws nothing.
    if (m_pBazaarWindow) m_pBazaarWindow->Render();
    RenderMapNameBanner();
    RenderWindowLayers();
    CGameMain* main = m_pGameMain.get();
    // The game main may be absent. Its parts are then skipped, while the arena overlay, operator
    // window, target HUD, tutorial and aim cursor still get their turn.
    if (main)
    {
        if (main->m_bLayoutMenuButtons) main->LayoutMenuButtons();
        if (!InterfaceTutorialRuns() && GetAppGameState() != GAME_STATE_SHOP && !IsArenaServer())
            main->RenderQuestProgress();
        main->RenderItemInfoWindows();
    }
    if (m_pArenaOverlay) m_pArenaOverlay->Render();
    if (main) main->RenderGaugeCaption();
    if (m_pOperatorWindow && !IsInBuilding())
    {
        m_pOperatorWindow->RenderGuide();
        m_pOperatorWindow->RenderTalk();
    }
    if (main) main->m_pWarInfoWindow->Record("RenderStatus");
    if (m_pTargetHud) m_pTargetHud->Render();
    if (InterfaceTutorialRuns()) g_pTutorial->Render();
    // Comes last so that the aim cursor lies over the windows, the HUD and the tutorial.
    RenderAimCursor();
}
