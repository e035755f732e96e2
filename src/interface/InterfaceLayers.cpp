// The in-game window layers: the stacking order of the windows that overlap, registered with the
// overlays in the window list; the dispatch of messages front to back after the hot keys, and the
// drawing back to front with the overlays.
#include "interface/Interface.h"

#include "faces/CharacterWindows.h"
#include "faces/CityWindows.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "faces/GameState.h"
#include "platform/Cursor.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/ImageCache.h"
#include "interface/InterfaceFaces.h"
#include "interface/InterfaceInternal.h"
#include "world/MyGear.h"
#include "world/MyGearRevive.h"
#include "world/Scene.h"

#include <array>
#include <functional>

namespace
{
// Ranks run from 0 at the back to this value at the front. Levels in m_LayerLevels count the other
// way, with the front layer at index 0.
constexpr int kFrontRank = UI_LAYER_COUNT - 1;
// The keys the dispatcher takes itself, by scan code and a repeat count of 1 (not held).
constexpr LPARAM kInterfaceKeyQ = 0x100001;
// The whole lParam is compared: scan code 0x13 in the third byte and a repeat count of 1. Windows
// sets bit 30 while a key is held, so the repeats of a held key do not match.
constexpr LPARAM kInterfaceKeyR = 0x130001;
constexpr LPARAM kInterfaceKeyF = 0x210001;
constexpr int kUnitStateDead = 3;
using namespace interface_faces;

int InterfaceAccountBits()
{
    // Without an own craft there are no account bits, so the privileged key combinations stay off.
    return g_pMyGear ? g_pMyGear->Pilot().Race() : 0;
}

bool CtrlHeld()
{
    // The high bit means that the key is down at this moment; the low bit, which tells of an
    // earlier press, is masked out.
    return (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
}

// The voice chat menu takes the keys and the pointer while shown.
bool VoiceMenuShown()
{
    const ISocialWindows* social = faces::Social();
    return social && social->IsVoiceMenuShown();
}

// What a layer does with a message and how it is drawn. Each skips a window that does not exist
// or whose condition does not hold.
struct LAYER_PASS
{
    // The entries are lambdas without captures, which is what lets them convert to plain function
    // pointers. The interface and the main window therefore come in as arguments on each call.
    int (*message)(CInterface&, IHudWindows&, UINT, WPARAM, LPARAM);
    void (*render)(CInterface&, IHudWindows&, bool cleanView);
};

int NoMessage(CInterface&, IHudWindows&, UINT, WPARAM, LPARAM)
{
    return UI_MESSAGE_NOT_CONSUMED;
}

void NoRender(CInterface&, IHudWindows&, bool) {}

IChatWindow* Chat()
{
    return faces::Window<&ISocialWindows::ChatWindow>();
}

// A window that takes part only while it is shown.
int PassIfShown(IWindow* window, UINT m, WPARAM w, LPARAM l)
{
    return window && window->IsShown() ? window->WndProc(m, w, l) : UI_MESSAGE_NOT_CONSUMED;
}

void RenderIfShown(IWindow* window)
{
    if (window && window->IsShown()) window->Render();
}

// The position in this table is the layer number, and RegisterWindows picks the entry by it. The
// entries must therefore stay in the order of the UI_LAYER constants, unused layers included.
const LAYER_PASS kLayerPasses[UI_LAYER_COUNT] = {
    // 0 centre notice
    {[](CInterface& ui, IHudWindows&, UINT m, WPARAM w, LPARAM l)
     { return Pass(ui.GetCenterNotice(), m, w, l); },
     [](CInterface& ui, IHudWindows&, bool) { RenderIf(ui.GetCenterNotice()); }},
    // 1 message boxes
    {[](CInterface&, IHudWindows& main, UINT m, WPARAM w, LPARAM l)
     { return Pass(main.MessageBoxes(), m, w, l); },
     [](CInterface&, IHudWindows& main, bool)
     {
         // This layer draws the boxes through RenderBoxes, while layer 17 calls Render on the same
         // object. Both layers offer it messages, so it can answer from two places in the stack.
         if (IMessageBoxes* boxes = main.MessageBoxes()) boxes->RenderBoxes();
     }},

    // 2 game main, drawn by the state's own pass
    {[](CInterface&, IHudWindows& main, UINT m, WPARAM w, LPARAM l) { return main.WndProc(m, w, l); },
     NoRender},
    // 3 system messages and whisper bars
    {[](CInterface&, IHudWindows&, UINT m, WPARAM w, LPARAM l)
     { return Chat() ? Chat()->SystemMessageProc(m, w, l) : UI_MESSAGE_NOT_CONSUMED; },
     [](CInterface&, IHudWindows&, bool cleanView)
     {
         IChatWindow* chat = Chat();
         // While the tutorial runs, the system messages are left out of the normal drawing but
         // still appear in the clean view.
         if (!chat || (InterfaceTutorialRuns() && !cleanView)) return;
         chat->RenderSystemMessageWindow();
         chat->RenderWhisperBars();
     }},
    // 4 personal shop, drawn by the overlay pass
    {[](CInterface& ui, IHudWindows&, UINT m, WPARAM w, LPARAM l)
     {
         IBazaarWindow* shop = ui.GetBazaarWindow();
         if (!shop) return UI_MESSAGE_NOT_CONSUMED;
         // The shop has the first claim on a message. What it leaves goes to the item windows, if
         // the shop allows it, because they are shown beside it and have to take clicks as well.
         if (shop->WndProc(m, w, l) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
         IItemWindows* items = faces::Items();
         return shop->PassesToItemWindows() && items ? items->PassMessageToItemWindows(m, w, l)
                                                     : UI_MESSAGE_NOT_CONSUMED;
     },
     NoRender},
    // 5 city
    {[](CInterface& ui, IHudWindows&, UINT m, WPARAM w, LPARAM l)
     { return Pass(ui.GetCityWindow(), m, w, l); },
     [](CInterface& ui, IHudWindows&, bool)
     {
         // The city window is offered messages whenever it exists, but this layer draws it only
         // inside a building.
         if (ui.IsInBuilding()) RenderIf(ui.GetCityWindow());
     }},
    // 6 mission
    {[](CInterface& ui, IHudWindows&, UINT m, WPARAM w, LPARAM l)
     {
         IMissionWindows* missions = faces::Missions();
         // The condition for messages differs from the one for drawing. Messages may pass during
         // the tutorial if the full interface is on, while drawing stops for the tutorial and for
         // an open shop.
         if (missions && (ui.IsFullInterface() == 1 || !InterfaceTutorialRuns()) && !InterfaceObserving())
             return missions->MissionWindowProc(m, w, l);
         return UI_MESSAGE_NOT_CONSUMED;
     },
     [](CInterface&, IHudWindows&, bool)
     {
         IMissionWindows* missions = faces::Missions();
         if (missions && !InterfaceTutorialRuns() && GetAppGameState() != GAME_STATE_SHOP)
             missions->RenderMissionWindow();
     }},
    // 7 radar
    {[](CInterface&, IHudWindows& main, UINT m, WPARAM w, LPARAM l)
     { return Pass(main.RadarWindow(), m, w, l); },
     [](CInterface&, IHudWindows& main, bool)
     {
         // The game state limits the drawing only; the radar window is still offered messages in
         // other states.
         const int state = GetAppGameState();
         if (state == GAME_STATE_FIELD || state == GAME_STATE_SHOP) RenderIf(main.RadarWindow());
     }},
    // 8 music player
    {[](CInterface& ui, IHudWindows&, UINT m, WPARAM w, LPARAM l)
     {
         if (ui.IsFullInterface() != 1 || InterfaceObserving()) return UI_MESSAGE_NOT_CONSUMED;
         return PassIfShown(faces::Window<&ICityWindows::MusicPlayerWindow>(), m, w, l);
     },
     [](CInterface& ui, IHudWindows&, bool)
     {
         // Drawing also stops during the tutorial, which the message pass above does not test.
         if (ui.IsFullInterface() == 1 && !InterfaceObserving() && !InterfaceTutorialRuns())
             RenderIfShown(faces::Window<&ICityWindows::MusicPlayerWindow>());
     }},
    // 9 timed items
    {NoMessage,
     [](CInterface&, IHudWindows&, bool) { RenderIf(faces::Window<&IItemWindows::TimedItemWindow>()); }},
    // 10 no window
    {NoMessage, NoRender},
    // 11 FAQ
    {[](CInterface&, IHudWindows&, UINT m, WPARAM w, LPARAM l)
     { return PassIfShown(faces::Window<&ICityWindows::FaqWindow>(), m, w, l); },
     [](CInterface&, IHudWindows&, bool) { RenderIfShown(faces::Window<&ICityWindows::FaqWindow>()); }},
    // 12 voice menu
    {[](CInterface&, IHudWindows&, UINT m, WPARAM w, LPARAM l)
     {
         if (!VoiceMenuShown()) return UI_MESSAGE_NOT_CONSUMED;
         return Pass(faces::Window<&ISocialWindows::VoiceChatMenuWindow>(), m, w, l);
     },
     [](CInterface&, IHudWindows&, bool)
     {
         if (VoiceMenuShown()) RenderIf(faces::Window<&ISocialWindows::VoiceChatMenuWindow>());
     }},
    // 13 the item hanging on the pointer
    {NoMessage,
     [](CInterface&, IHudWindows& main, bool)
     {
         if (main.HasItemAtCursor()) main.RenderItemIconAtCursor();
     }},
    // 14 no window
    {NoMessage, NoRender},
    // 15 player menu
    {[](CInterface&, IHudWindows& main, UINT m, WPARAM w, LPARAM l)
     {
         // While flight input is allowed the menu takes no messages, so the input stays with the
         // craft. A shown menu is drawn all the same.
         if (main.IsFlightInputAllowed()) return UI_MESSAGE_NOT_CONSUMED;
         return PassIfShown(faces::Window<&ISocialWindows::PlayerMenuWindow>(), m, w, l);
     },
     [](CInterface&, IHudWindows&, bool)
     { RenderIfShown(faces::Window<&ISocialWindows::PlayerMenuWindow>()); }},
    // 16 chat menu list
    {NoMessage,
     [](CInterface&, IHudWindows&, bool)
     {
         if (IChatWindow* chat = Chat(); chat && chat->IsMenuListOpen()) chat->RenderMenuList();
     }},
    // 17 message boxes and the game main's window group
    {[](CInterface&, IHudWindows& main, UINT m, WPARAM w, LPARAM l)
     {
         // A box gets the message before the window group, matching the drawing below, where the
         // boxes lie over the panels.
         if (Pass(main.MessageBoxes(), m, w, l) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
         return main.LayoutWindows(m, w, l);
     },
     [](CInterface&, IHudWindows& main, bool)
     {
         // The order matters: the boxes cover the panels, and the tooltips come last so that
         // neither hides them.
         main.RenderPanelWindows();
         RenderIf(main.MessageBoxes());
         main.RenderTooltips();
     }},
    // 18 joystick setup
    {[](CInterface&, IHudWindows&, UINT m, WPARAM w, LPARAM l)
     { return Pass(faces::Window<&ICityWindows::JoystickSetupWindow>(), m, w, l); },
     [](CInterface&, IHudWindows&, bool)
     {
         if (ICityWindows* city = faces::City()) city->RenderJoystickSetup();
     }},
    // 19 community
    {[](CInterface&, IHudWindows&, UINT m, WPARAM w, LPARAM l)
     { return Pass(faces::Window<&ISocialWindows::CommunityWindow>(), m, w, l); },
     [](CInterface&, IHudWindows&, bool)
     {
         if (ISocialWindows* social = faces::Social()) social->RenderCommunityWindow();
     }},
    // 20 item windows
    {[](CInterface&, IHudWindows&, UINT m, WPARAM w, LPARAM l)
     {
         // The consignment shop's tabs, rows and buttons lie under the inventory, which would take
         // every click on them: while it is open the city window offers each message to the shop
         // first and then to the item windows.
         if (const ICityWindows* city = faces::City(); city && city->IsBuildingOpen(CITY_BUILDING_CONSIGNMENT))
             return UI_MESSAGE_NOT_CONSUMED;
         IItemWindows* items = faces::Items();
         return items ? items->PassMessageToItemWindows(m, w, l) : UI_MESSAGE_NOT_CONSUMED;
     },
     [](CInterface&, IHudWindows&, bool)
     {
         if (IItemWindows* items = faces::Items()) items->RenderInventory();
     }},
    // 21 character information
    {[](CInterface&, IHudWindows&, UINT m, WPARAM w, LPARAM l)
     { return Pass(faces::Window<&ICharacterWindows::CharacterInfoWindow>(), m, w, l); },
     [](CInterface&, IHudWindows&, bool)
     {
         if (ICharacterWindows* character = faces::Character()) character->RenderCharacterInfo();
     }},
    // 22 voice options of the chat window
    {[](CInterface&, IHudWindows&, UINT m, WPARAM w, LPARAM l)
     { return Chat() ? Chat()->VoiceOptionsProc(m, w, l) : UI_MESSAGE_NOT_CONSUMED; },
     [](CInterface&, IHudWindows&, bool)
     {
         if (IChatWindow* chat = Chat()) chat->RenderVoiceOptions();
     }},
    // 23 macro panel of the chat window
    {[](CInterface&, IHudWindows&, UINT m, WPARAM w, LPARAM l)
     { return Chat() ? Chat()->MacroPanelProc(m, w, l) : UI_MESSAGE_NOT_CONSUMED; },
     [](CInterface&, IHudWindows&, bool)
     {
         // The voice options and the macro panel are parts of the chat window with a layer of
         // their own, so each can be raised without moving the system messages on layer 3.
         if (IChatWindow* chat = Chat()) chat->RenderMacroPanel();
     }},
    // 24 war declaration
    {[](CInterface&, IHudWindows&, UINT m, WPARAM w, LPARAM l)
     { return Pass(faces::Window<&IWarWindows::WarDeclarationWindow>(), m, w, l); },
     [](CInterface&, IHudWindows&, bool) { RenderIf(faces::Window<&IWarWindows::WarDeclarationWindow>()); }},
    // 25 ranking
    {[](CInterface&, IHudWindows&, UINT m, WPARAM w, LPARAM l)
     { return Pass(faces::Window<&ISocialWindows::RankingWindow>(), m, w, l); },
     [](CInterface&, IHudWindows&, bool)
     {
         if (ISocialWindows* social = faces::Social()) social->RenderRankingWindow();
     }},
};

// The city draws its own pass, which has no layers: of them it keeps the game main's panel windows,
// so that the keys and menu buttons that open them on a city map show them and they take clicks.
constexpr bool IsCityPanelLayer(int layer)
{
    return layer == UI_LAYER_COMMUNITY || layer == UI_LAYER_INVENTORY || layer == UI_LAYER_CHARACTER_INFO;
}

// The clean view leaves out the notice, the mission, the radar and the music player.
constexpr bool IsHiddenInCleanView(int layer)
{
    return layer == UI_LAYER_CENTER_NOTICE || layer == UI_LAYER_MISSION || layer == UI_LAYER_RADAR ||
           layer == UI_LAYER_MUSIC_PLAYER;
}
} // namespace

void CInterface::InitWindowLayers()
{
    // At the start the rank equals the layer number, so layers with higher numbers lie in front.
    // The level table must be built from the ranks before the first dispatch or drawing.
    for (int layer = 0; layer < UI_LAYER_COUNT; ++layer) m_LayerRanks[layer] = layer;
    RebuildLayerLevels();
}

void CInterface::RegisterWindows()
{
    // The layers are registered by number, not by stacking order; the order comes from
    // m_LayerLevels at each dispatch and drawing. Bringing a layer to the front therefore needs no
    // new registration.
    for (int layer = 0; layer < UI_LAYER_COUNT; ++layer)
        m_WindowList.Add({this, WINDOW_PASS_LAYER, layer,
                          [this, layer](UINT m, WPARAM w, LPARAM l)
                          {
                              // The main window is fetched on each call instead of being captured,
                              // because it may not exist at that time; the layer then does
                              // nothing.
                              IHudWindows* main = faces::Hud();
                              return main ? kLayerPasses[layer].message(*this, *main, m, w, l)
                                          : UI_MESSAGE_NOT_CONSUMED;
                          },
                          [this, layer](bool cleanView)
                          {
                              if (IHudWindows* main = faces::Hud())
                                  kLayerPasses[layer].render(*this, *main, cleanView);
                          }});

    // Over the layers, back to front.
    int place = 0;
    const auto overlay = [this, &place](std::function<void()> draw) {
        // Overlays have no message handler, and the running place number fixes their order. The
        // reference to that counter is used only inside this method, while the stored function
        // keeps its own copy of the draw call.
        m_WindowList.Add({this, WINDOW_PASS_OVERLAY, place++, nullptr, [draw](bool) { draw(); }});
    };
    // The shop comes first and so lies beneath the map name and the layers. Layer 4 draws nothing
    // itself and relies on this overlay.
    overlay([this] { RenderIf(GetBazaarWindow()); });
    overlay([this] { RenderMapNameBanner(); });
    // The whole stack of layers is a single overlay here, so what is registered above lies behind
    // all the layers and what follows lies over them.
    overlay([this] { RenderWindowLayers(); });
    overlay(
        [this]
        {
            IHudWindows* main = faces::Hud();
            if (!main) return;
            if (main->WantsMenuButtonLayout()) main->LayoutMenuButtons();
            // The quest progress is left out during the tutorial, in a shop and on an arena
            // server. The item information comes after it, so it is drawn on top.
            if (IMissionWindows* missions = faces::Missions(); missions && !InterfaceTutorialRuns() &&
                                                               GetAppGameState() != GAME_STATE_SHOP &&
                                                               !IsArenaServer())
                missions->RenderQuestProgress();
            if (IItemWindows* items = faces::Items()) items->RenderItemInfoWindows();
        });
    overlay([this] { RenderIf(GetArenaOverlay()); });
    overlay(
        []
        {
            if (IHudWindows* main = faces::Hud()) main->RenderGaugeCaption();
        });
    overlay(
        [this]
        {
            if (IOperatorWindow* announcer = GetOperatorWindow(); announcer && !IsInBuilding())
            {
                announcer->RenderGuide();
                announcer->RenderTalk();
            }
        });
    overlay(
        []
        {
            if (faces::Hud())
                if (IWarInfoWindow* war = faces::Window<&IWarWindows::WarInfoWindow>()) war->RenderOptions();
        });
    overlay([this] { RenderIf(GetTargetHud()); });
    overlay(
        []
        {
            // The tutorial is dereferenced without a null test, so InterfaceTutorialRuns may be
            // true only while the tutorial object exists.
            if (InterfaceTutorialRuns()) Tutorial()->Render();
        });
    overlay([this] { RenderAimCursor(); });
    overlay(
        []
        {
            // The picked item is registered last, so it is drawn over the layers and the other
            // overlays, the aim cursor included.
            if (faces::Hud())
                if (IItemWindows* items = faces::Items()) items->RenderPickedItem();
        });
}

void CInterface::RebuildLayerLevels()
{
    // This turns the ranks into a list from front to back. With four layers ranked 0, 1, 3, 2 the
    // levels become 2, 3, 1, 0. The ranks must all differ, or one level would be written twice and
    // another would keep a stale layer.
    for (int layer = 0; layer < UI_LAYER_COUNT; ++layer) m_LayerLevels[kFrontRank - m_LayerRanks[layer]] = layer;
}

void CInterface::BringToFront(int layer)
{
    IHudWindows* main = faces::Hud();
    if (!main || layer < 0 || layer >= UI_LAYER_COUNT) return;
    // Raising another layer takes the typing away from the message boxes, so that keys no longer
    // go to a box behind it. The voice menu loses its selection in the same way.
    if (IMessageBoxes* boxes = main->MessageBoxes(); boxes && layer != UI_LAYER_MESSAGE_BOXES)
        boxes->ClearTypingBoxes();
    if (IVoiceChatMenuWindow* menu = faces::Window<&ISocialWindows::VoiceChatMenuWindow>();
        menu && layer != UI_LAYER_VOICE_MENU)
        menu->ClearSelection();
    if (IFaqWindow* faq = faces::Window<&ICityWindows::FaqWindow>(); faq && layer == UI_LAYER_FAQ)
        faq->RefreshPrivilege();
    const int oldRank = m_LayerRanks[layer];
    // Only the layers in front of the old place move back by one, which keeps the ranks distinct.
    // With ranks 0, 1, 2, 3, raising layer 1 gives 0, 3, 1, 2. Raising the front layer changes
    // nothing.
    for (int& rank : m_LayerRanks)
        if (rank > oldRank) --rank;
    m_LayerRanks[layer] = kFrontRank;
    RebuildLayerLevels();
}

int CInterface::GetTopWindow() const
{
    for (int layer = 0; layer < UI_LAYER_COUNT; ++layer)
        if (m_LayerRanks[layer] == kFrontRank) return layer;
    // This is not reached while the ranks are a full set, because one layer then holds the front
    // rank.
    return -1;
}

int CInterface::GetLayerRank(int layer) const
{
    return layer >= 0 && layer < UI_LAYER_COUNT ? m_LayerRanks[layer] : -1;
}

int CInterface::HandleHotKeys(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled)
{
    // The flag starts as true, so each early return below ends the dispatch. It is set back to
    // false only at the end, when no hot key has claimed the message.
    handled = true;
    // The main window is dereferenced without a test; DispatchGameMessage has checked it before
    // calling.
    IHudWindows& main = *faces::Hud();
    IChatWindow* chat = Chat();
    // While the chat line is open, the voice menu is shown or a trade is in progress, the letters
    // belong to those windows and must not act as hot keys.
    const bool keyboardFree = !(chat && chat->IsInputOpen()) && !VoiceMenuShown() &&
                              !(faces::Shops() && faces::Shops()->IsTradeInProgress());
    if (msg == WM_KEYDOWN && GetAppGameState() != GAME_STATE_SHOP && keyboardFree)
    {
        if (lParam == kInterfaceKeyQ)
        {
            // An observer's Q ends the dispatch although the result is "not consumed", since the
            // flag is still true. For others the pick-up runs and the key then goes on to the
            // layers.
            if (InterfaceObserving()) return UI_MESSAGE_NOT_CONSUMED;
            if (g_pMyGear && g_pMyGear->IsDeadState() != 1 && g_pScene) g_pScene->PickUpNearbyItems();
        }
        else if (lParam == kInterfaceKeyR)
        {
            // R without Ctrl, or without the account bit, is not claimed here and travels on to
            // the windows.
            if ((InterfaceAccountBits() & RACE_OPERATION) && CtrlHeld())
            {
                AppHandleDumpKey(msg, wParam, lParam);
                return UI_MESSAGE_CONSUMED;
            }
        }
        else if (lParam == kInterfaceKeyF)
        {
            // Ctrl+F switches the clean view for privileged accounts only. For others F switches
            // the full interface whether Ctrl is held or not.
            if ((InterfaceAccountBits() & RACE_PRIVILEGED) && CtrlHeld())
            {
                m_bAdminCleanView = m_bAdminCleanView ? 0 : 1;
                return UI_MESSAGE_CONSUMED;
            }
            m_bFullInterface = m_bFullInterface ? 0 : 1;
            // If the craft is dead when the full interface comes back, the revive dialog is shown
            // at that point, so that the player has a way to go on.
            if (m_bFullInterface == 1 && g_pMyGear && g_pMyGear->GetUnitState() == kUnitStateDead)
                g_pMyGear->Revive().ShowReviveDialog();
            if (chat) chat->SetFullInterface(m_bFullInterface);
            // When the full interface goes off, the cursor mode and the inventory are reset before
            // the main window is told of the change.
            if (m_bFullInterface == 0)
            {
                main.ChangeCursorMode(0, main.GetLayout());
                main.OpenInventory(0, main.GetLayout());
            }
            main.OnFullInterfaceChanged(m_bFullInterface);
            return UI_MESSAGE_CONSUMED;
        }
    }
    // Escape brings the full interface back if it is off. The test stands outside the keyboardFree
    // condition, so it works with the chat line open too, and the key is consumed so that it does
    // not also reach a window.
    if (msg == WM_KEYDOWN && wParam == VK_ESCAPE && GetAppGameState() != GAME_STATE_SHOP && m_bFullInterface == 0)
    {
        m_bFullInterface = 1;
        return UI_MESSAGE_CONSUMED;
    }
    handled = false;
    return UI_MESSAGE_NOT_CONSUMED;
}

int CInterface::DispatchGameMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // During the tutorial the windows get messages in phase 2 only; in its other phases nothing
    // below runs, the hot keys included.
    if (InterfaceTutorialRuns() && Tutorial()->GetPhase() != 2) return UI_MESSAGE_NOT_CONSUMED;
    IHudWindows* hud = faces::Hud();
    if (!hud) return UI_MESSAGE_NOT_CONSUMED;
    IHudWindows& main = *hud;
    if (msg == WM_LBUTTONDOWN)
    {
        const POINT click = UiPointOf(lParam);
        const int height = static_cast<int>(GetAppBackBufferHeight());
        // The bounds are exclusive. On a screen 768 high the chat line covers x from 26 to 244 and
        // y from 741 to 761; a left click elsewhere leaves the input line.
        const bool onChatLine = 25 < click.x && click.x < 245 && height - 28 < click.y && click.y < height - 6;
        if (IChatWindow* chat = Chat(); chat && !onChatLine) chat->LeaveInputLine();
    }
    // The hover state is cleared before a window sees the message, so one that the pointer has
    // left does not keep it.
    main.ClearHover();

    bool handled = false;
    const int hotKey = HandleHotKeys(msg, wParam, lParam, handled);
    if (handled) return hotKey;

    // The arena overlay and then the war information come before the layers, whatever the stacking
    // order, so BringToFront cannot put a layer ahead of them.
    if (Pass(GetArenaOverlay(), msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    if (IWarInfoWindow* war = faces::Window<&IWarWindows::WarInfoWindow>();
        war && war->OnMessage(msg, wParam, lParam) == UI_MESSAGE_CONSUMED)
        return UI_MESSAGE_CONSUMED;

    // The loop runs from the front, and the first layer to consume the message ends it. It walks
    // the member itself, so a layer that calls BringToFront without consuming the message changes
    // which layers are offered it next.
    for (int layer : m_LayerLevels)
        if (m_WindowList.OfferLayer(layer, msg, wParam, lParam) == UI_MESSAGE_CONSUMED)
            return UI_MESSAGE_CONSUMED;
    return UI_MESSAGE_NOT_CONSUMED;
}

void CInterface::RenderLayers(bool cleanView)
{
    IHudWindows* main = faces::Hud();
    if (!main) return;
    // Back to front: the front layer is drawn last.
    for (int level = UI_LAYER_COUNT - 1; level >= 0; --level)
    {
        const int layer = m_LayerLevels[level];
        // The hidden layers are skipped here, before their draw call. The flag is still passed on,
        // because the system messages decide by it during the tutorial.
        if (cleanView && IsHiddenInCleanView(layer)) continue;
        m_WindowList.DrawLayer(layer, cleanView);
    }
}

int CInterface::DispatchCityWindows(UINT msg, WPARAM wParam, LPARAM lParam)
{
    IHudWindows* main = faces::Hud();
    if (!main) return UI_MESSAGE_NOT_CONSUMED;
    const bool inBuilding = IsInBuilding();
    IMessageBoxes* boxes = main->MessageBoxes();
    for (int layer : m_LayerLevels)
    {
        // The boxes answer in the buildings too (the warehouse asks with them); the city draws no
        // item panel frame, so only the boxes themselves take part.
        if (layer == UI_LAYER_MESSAGE_BOXES && boxes)
        {
            // The boxes are asked directly through OfferMessage instead of through their layer,
            // but at the place that their rank gives them. A panel in front of them therefore
            // answers first.
            if (boxes->OfferMessage(msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
        }
        else if (!inBuilding && IsCityPanelLayer(layer) &&
                 m_WindowList.OfferLayer(layer, msg, wParam, lParam) == UI_MESSAGE_CONSUMED)
            return UI_MESSAGE_CONSUMED;
    }
    return UI_MESSAGE_NOT_CONSUMED;
}

void CInterface::RenderCityWindows()
{
    IHudWindows* main = faces::Hud();
    if (!main) return;
    if (IsInBuilding())
    {
        // A building's screen stands in for the panels, but the option window shows whenever it is
        // open: F9 opens it in a building too, and an unseen window would take the next F9.
        if (IOptionWindow* options = faces::Window<&ICityWindows::OptionWindow>(); options && options->IsShown())
            options->Render();
        return;
    }
    // The panel group is drawn first, then the city's layers from back to front, and the tooltips
    // last. Drawing the tooltips earlier would let a panel cover them.
    main->RenderPanelWindows();
    for (int level = UI_LAYER_COUNT - 1; level >= 0; --level)
        if (const int layer = m_LayerLevels[level]; IsCityPanelLayer(layer))
            m_WindowList.DrawLayer(layer, false);
    main->RenderTooltips();
    // The city has no overlay pass: the one-line tooltip comes with its windows.
    main->RenderGaugeCaption();
}

void CInterface::RenderWindowLayers()
{
    // RegisterWindows enters this method as one of the overlays, so RenderGameOverlays reaches the
    // layers through it; calling both in one frame would draw the layers twice.
    RenderLayers(false);
}

void CInterface::RenderWindowLayersCleanView()
{
    // The clean view draws the layers alone, without the overlays, so the shop, the map name and
    // the aim cursor do not appear through this call.
    RenderLayers(true);
}

void CInterface::RenderGameOverlays()
{
    m_WindowList.Draw(WINDOW_PASS_OVERLAY);
}
