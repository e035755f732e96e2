// Input of the in-game screen: the child windows in their priority order, registered in the
// window list, the menu bar with the FAQ and coupon buttons, and the hot keys with the filter that
// refuses them where they must not act.
#include "windows/hud/GameMain.h"

#include "data/GameRules.h"
#include "data/InfoRecords.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/GameState.h"
#include "faces/ItemWindows.h"
#include "faces/MissionWindows.h"
#include "faces/ShopWindows.h"
#include "faces/SocialWindows.h"
#include "faces/WarWindows.h"
#include "faces/WorldServices.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/ImageButton.h"
#include "interface/Interface.h"
#include "interface/MessageBoxManager.h"
#include "interface/WindowList.h"
#include "windows/WindowOrder.h"
#include "ui/TooltipBox.h"
#include "ui/KeyDigits.h"
#include "windows/FacedWindow.h"
#include "windows/account/SecondaryPasswordManager.h"
#include "windows/city/CouponWindow.h"
#include "windows/city/JoystickSetupWindow.h"
#include "windows/city/SystemWindows.h"
#include "windows/character/CharacterInfoWindow.h"
#include "windows/hud/GameMainInternal.h"
#include "windows/hud/MainHud.h"
#include "windows/tutorial/OperatorWindow.h"
#include "windows/hud/OutpostStatusWindow.h"
#include "windows/hud/QuickSlotBar.h"
#include "windows/hud/StatusIconBar.h"
#include "windows/items/ItemWindow.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/CommunityWindow.h"
#include "windows/social/PlayerMenu.h"
#include "windows/social/UserInfoWindow.h"
#include "windows/trade/TradeWindow.h"
#include "world/Formation.h"
#include "world/MyGear.h"
#include "world/MyGearFlight.h"
#include "world/MonsterUnit.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <string>

using namespace gamemain;

namespace
{
// Letter keys by their key-down lParam (scan code, repeat count 1).
constexpr LPARAM kKeyI = 0x00170001;
// These constants are compared with the whole lParam, so only the first press of a key matches.
// Windows sets bit 30 on auto-repeat: holding P sends 0x40190001 after the first 0x00190001, and
// that equals none of them. The scan code names a key position, not a letter of the current
// layout.
constexpr LPARAM kKeyP = 0x00190001;
constexpr LPARAM kKeyV = 0x002F0001;
constexpr LPARAM kKeyZ = 0x002C0001;
constexpr int kFaqLayer = 11;
constexpr int kPlayerMenuLayer = 15;

constexpr const char* kArenaMissionRefusal = "阿雷纳正在进行中,无法开始任务.";
constexpr const char* kRestrictedMapRefusal = "目前地图无法使用";

// Why a hot key is refused (FilterHotKey).
enum HOTKEY_REFUSAL : unsigned
{
    // One bit per reason, so a row of kHotKeyFilters can combine several. FilterHotKey stops at
    // the first reason that applies.
    REFUSE_IN_TUTORIAL = 1u << 0,
    REFUSE_WHILE_STEERING = 1u << 1,
    REFUSE_WITH_VOICE_MENU = 1u << 2,
    // The map restriction, with the refusal line.
    REFUSE_ON_RESTRICTED_MAP = 1u << 3,
    // The restriction without a line (P).
    REFUSE_ON_RESTRICTED_MAP_SILENTLY = 1u << 4,
};

// A row matches in one of two ways: a nonzero key is compared with the virtual key and lParam is
// ignored, while key 0 compares the whole lParam. Function keys therefore match on auto-repeat
// too, letters only on the first press.
struct HOTKEY_FILTER
{
    int key;       // virtual key, or 0 for a letter matched by lParam
    LPARAM lParam; // the letter's lParam
    unsigned refusals;
};

// A key without a row is not refused by this table, as with F11 and Shift. Esc is decided in
// FilterHotKey before the table is read, and F10 has its own checks in OnSysKeyDown. Keep one row
// per key, because the search ends at the first match.
constexpr HOTKEY_FILTER kHotKeyFilters[] = {
    {VK_F1, 0, REFUSE_IN_TUTORIAL},
    {VK_F2, 0, REFUSE_IN_TUTORIAL},
    {VK_F3, 0, REFUSE_IN_TUTORIAL | REFUSE_ON_RESTRICTED_MAP},
    {VK_F5, 0, REFUSE_IN_TUTORIAL | REFUSE_WHILE_STEERING},
    {VK_F6, 0, REFUSE_IN_TUTORIAL | REFUSE_WHILE_STEERING},
    {VK_F7, 0, REFUSE_IN_TUTORIAL | REFUSE_WHILE_STEERING},
    {VK_F8, 0, REFUSE_IN_TUTORIAL | REFUSE_WHILE_STEERING | REFUSE_ON_RESTRICTED_MAP},
    {VK_F9, 0, REFUSE_IN_TUTORIAL | REFUSE_WHILE_STEERING},
    {0, kKeyI, REFUSE_IN_TUTORIAL | REFUSE_WHILE_STEERING | REFUSE_WITH_VOICE_MENU},
    {0, kKeyV, REFUSE_IN_TUTORIAL | REFUSE_WHILE_STEERING | REFUSE_WITH_VOICE_MENU},
    {0, kKeyP,
     REFUSE_IN_TUTORIAL | REFUSE_WHILE_STEERING | REFUSE_WITH_VOICE_MENU | REFUSE_ON_RESTRICTED_MAP_SILENTLY},
};

// The hot keys and what they do; `panel` keys act only while the own craft does not observe and
// the interface manager's key flag is set.
struct HOTKEY_ACTION
{
    int key;
    bool panel;
    // A plain function pointer, so a lambda in the table can capture nothing and reaches the game
    // main through its parameter.
    void (*act)(CGameMain&);
};

// Outside the field the key does nothing and shows no line.
void AskDuelName(CGameMain& main)
{
    if (GameState() != GAME_STATE_FIELD) return;
    main.RaiseBlock();
    AskName("请输入1:1战斗的战机名称", 42);
}

// Makes no check of its own: the F8 filter row, the gates in OnHotKey and the panel flag have
// already been passed when it runs.
void AskTradeName(CGameMain& main)
{
    main.RaiseBlock();
    AskName("输入要交易的战机", 17);
}

// F2 is the one key that OnHotKey still runs while the fire button is down.
void JoinFormationFlight(CGameMain&)
{
    if (g_pMyGear) g_pMyGear->Flight().JoinFormationFlight();
}

void CallGuide(CGameMain&)
{
    // The mask is 0x180, so either bit is enough. Without an own craft OwnAccountBits gives 0 and
    // nothing is sent.
    if (OwnAccountBits() & (0x80 | 0x100)) SendGuideCall("/提出向导");
}

const HOTKEY_ACTION kHotKeyActions[] = {
    {VK_F1, false, [](CGameMain& main) { main.ToggleHelpImages(); }},
    {VK_F2, false, JoinFormationFlight},
    {VK_F3, false, AskDuelName},
    {VK_F5, true,
     [](CGameMain& main)
     {
         // Looks at the mode the panel has before OpenInventory is called, so the order of the two
         // lines matters.
         if (main.GetLeftPanel().nMode == LEFT_PANEL_INVENTORY) HideItemToolTip();
         main.OpenInventory(1, LEFT_PANEL_INVENTORY);
     }},
    {VK_F6, true,
     [](CGameMain& main)
     {
         if (main.GetLeftPanel().nMode == LEFT_PANEL_INVENTORY) HideItemToolTip();
         main.ShowRightPanel(1, RIGHT_PANEL_CHARACTER);
     }},
    {VK_F7, true, [](CGameMain& main) { main.ToggleCommunityWindow(); }},
    {VK_F8, true, AskTradeName},
    {VK_F9, true, [](CGameMain& main) { main.ToggleOptionWindow(); }},
    {VK_F11, false, CallGuide},
};

// A missing window counts as one that did not want the message, so callers can pass a getter's
// result without a test. A hidden window is still offered the message here.
template <class Window>
int Offer(Window* window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return window ? window->WndProc(msg, wParam, lParam) : UI_MESSAGE_NOT_CONSUMED;
}

template <class Window>
int OfferIfShown(Window* window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return window && window->IsShown() ? window->WndProc(msg, wParam, lParam) : UI_MESSAGE_NOT_CONSUMED;
}

// The menu bar's y band: strictly between H - 22 and H - 4.
bool InMenuBand(int y, int height)
{
    // With a height of 768 the rows 747 to 763 count, while 746 and 764 lie outside.
    return y > height - 22 && y < height - 4;
}
} // namespace

// Gives 0 to 4 from left to right, or -1 for no button. The bar starts at width - 251 and each
// slot is 50 wide, with 47 that react and a gap of 3. With a width of 1024 the bar starts at 773:
// x = 830 gives offset 57, which is button 1, and x = 822 gives offset 49, which falls in the gap.
// RenderMenuBar places the images by the same numbers, so change both together.
int CGameMain::MenuButtonAt(int x, int y, int width, int height)
{
    if (!InMenuBand(y, height)) return -1;
    // Unsigned, so that points left of the bar give no button.
    const unsigned offset = static_cast<unsigned>(x - width + 251);
    // One pixel left of the bar the offset wraps to 4294967295, and the quotient is far above the
    // five slots.
    const unsigned button = offset / 50;
    if (button >= 5 || offset % 50 >= 47) return -1;
    return static_cast<int>(button);
}

int CGameMain::ScanCodeToDigit(LPARAM lParam)
{
    return DigitOfKeyMessage(lParam);
}

// The registered windows are asked first, and only what they leave reaches the hot keys, then the
// letter keys, then F10 and the end of a drag.
int CGameMain::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    const int state = GameState();
    // A window offered the message may offer another to the game main again: the outer walk
    // keeps its own decisions.
    const INPUT_WALK outer = m_InputWalk;
    // The steps from RegisterInputOrder read these values, so the whole walk works with one view
    // of the game even if a window changes the state on the way. In the city state without a city
    // window, city is false and the steps take their field branches.
    m_InputWalk = {state, IsFlightInputAllowed(),
                   state == GAME_STATE_CITY && faces::Window<&ICityWindows::CityWindow>() != nullptr};
    const int taken = m_pWindowList ? m_pWindowList->Offer(WINDOW_PASS_GAME_MAIN_INPUT, msg, wParam, lParam)
                                    : UI_MESSAGE_NOT_CONSUMED;
    // Restored before any return, or an outer walk would go on with the values of the inner one.
    m_InputWalk = outer;
    if (taken == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;

    if (msg == WM_KEYDOWN)
    {
        // This call is also the filter for I, V and P: a refused letter comes back as consumed and
        // never gets to HandleLetterKey.
        if (OnHotKey(static_cast<int>(wParam), lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
        // In the city letters act even for an observer, elsewhere they do not. The key flag must
        // be exactly 1 here, while the panel hot keys accept any nonzero value.
        const bool lettersAct =
            !TextInputOn() && !TutorialLessonRuns() && KeyFlag() == 1 && (state == GAME_STATE_CITY || !Observing());
        if (lettersAct) HandleLetterKey(lParam);
        return UI_MESSAGE_NOT_CONSUMED;
    }
    // Windows reports F10 as a system key, so it never comes through the WM_KEYDOWN branch above.
    if (msg == WM_SYSKEYDOWN && OnSysKeyDown(static_cast<int>(wParam), lParam) == UI_MESSAGE_CONSUMED)
        return UI_MESSAGE_CONSUMED;
    // A drop nobody took: the tips shown along the drag go with it.
    if (msg == WM_LBUTTONUP && PointerHoldsItem())
    {
        SetToolTipText(0, 0, nullptr);
        HideItemToolTip();
    }
    return UI_MESSAGE_NOT_CONSUMED;
}

// Adds one step for each input place. The steps read m_InputWalk when a message arrives, not at
// registration, so they rely on WndProc having filled it. They also hold this object's pointer and
// must not run after it is gone.
void CGameMain::RegisterInputOrder(CWindowList& list)
{
    const auto offer = [&list, this](int place, std::function<int(UINT, WPARAM, LPARAM)> take) {
        list.Add({this, WINDOW_PASS_GAME_MAIN_INPUT, place, std::move(take)});
    };
    constexpr int kNot = UI_MESSAGE_NOT_CONSUMED;
    offer(INPUT_MENU_BAR,
          [this](UINT m, WPARAM w, LPARAM l) { return KeyFlag() ? MenuBarMouseProc(m, w, l) : kNot; });
    // The help window's tips sit over the world: a flying pilot's clicks go past them.
    offer(INPUT_HELP,
          [this](UINT m, WPARAM w, LPARAM l)
          {
              IHelpWindow* help = faces::Window<&IShopWindows::HelpWindow>();
              return help && HelpWindowOn() && !m_InputWalk.flightInput ? help->WndProc(m, w, l) : kNot;
          });

    // The city's screen and the field's share the rest, each with its own windows.
    offer(INPUT_MAIN_HUD,
          [this](UINT m, WPARAM w, LPARAM l)
          {
              if (m_InputWalk.city)
              {
                  // The city has no HUD gauges to click; only the hover of its event list and premium icon.
                  if (m_pMainHud) m_pMainHud->TrackMouse(m, w, l);
                  // The hover is only watched, so the message goes on down the walk.
                  return kNot;
              }
              return !Observing() && KeyFlag() && !m_InputWalk.flightInput ? Offer(m_pMainHud.get(), m, w, l)
                                                                           : kNot;
          });
    offer(INPUT_TOOLTIP_BOX,
          [this](UINT m, WPARAM w, LPARAM l) { return Offer(m_pToolTipBox.get(), m, w, l); });
    // The side panels get input only in the city and only while no building is open.
    offer(INPUT_PANELS, [this](UINT m, WPARAM w, LPARAM l)
          { return m_InputWalk.city && !IsBuildingOpen() ? PanelWndProc(m, w, l) : kNot; });
    offer(INPUT_QUICK_SLOTS,
          [this](UINT m, WPARAM w, LPARAM l)
          {
              const bool shown = m_InputWalk.city || m_InputWalk.state == GAME_STATE_FIELD;
              return shown ? Offer(m_pQuickSlotBar.get(), m, w, l) : kNot;
          });
    // In the shops Z speaks to the formation in position, or to the formation's voice call that its
    // page joins, as Z does for a pilot on foot.
    offer(INPUT_FORMATION_CALL,
          [this](UINT m, WPARAM, LPARAM l)
          {
              if (m_InputWalk.city || m != WM_KEYDOWN || m_InputWalk.state != GAME_STATE_SHOP || l != kKeyZ ||
                  !g_pMyGear)
                  return kNot;
              FORMATION_FLIGHT_POSITION position;
              g_pMyGear->Flight().GetFormationPosition(position);
              const CFormation* formation = g_pMyGear->GetFormation();
              // Either condition is enough, so a pilot in position needs no voice call. When both
              // fail the key goes on to the next steps.
              if (position.byInPosition != 1 && !(formation && formation->m_bVoiceCall == 1)) return kNot;
              if (ISocialWindows* social = faces::Social()) social->OnChatHotKey();
              return UI_MESSAGE_CONSUMED;
          });
    // Hot keys do not run in the shops, but the comparison follows Shift there too.
    offer(INPUT_COMPARE,
          [this](UINT m, WPARAM w, LPARAM)
          {
              if (!m_InputWalk.city && m == WM_KEYDOWN && m_InputWalk.state == GAME_STATE_SHOP &&
                  w == VK_SHIFT)
                  if (IItemWindows* items = faces::Items()) items->RefreshCompareToolTip();
              return kNot;
          });
}

// Has no checks of its own: WndProc calls it only after OnHotKey and the letter conditions have
// let the key through.
void CGameMain::HandleLetterKey(LPARAM lParam)
{
    switch (lParam)
    {
    case kKeyI:
        OpenInventory(1, LEFT_PANEL_INVENTORY);
        break;
    case kKeyP:
        // Closing is tested first, so P can close the window even where the arena rule below would
        // refuse to open it.
        if (IsMissionMasterShown())
            ShowMissionMasterWindow(0, 1);
        else if (GameState() != GAME_STATE_CITY && IsArenaServer())
            SystemLine(kArenaMissionRefusal, kInfoColour);
        else
        {
            BringToFront(UI_LAYER_MISSION);
            ShowMissionMasterWindow(1, 1);
        }
        break;
    case kKeyV:
        ShowRightPanel(1, RIGHT_PANEL_CHARACTER);
        if (m_bBonusStatNotice) ClearBonusStatNotice();
        break;
    default:
        break;
    }
}

// Returns 1 for a refused key and 0 for one that may go on; any check value other than 1 switches
// the filter off. The reasons are tested in a fixed order with the map's refusal line last, so
// that line appears only when nothing else refuses the key.
int CGameMain::FilterHotKey(int key, LPARAM lParam, int check) const
{
    if (check != 1) return 0;
    const bool tutorial = TutorialLessonRuns();
    const bool steering = Steering();
    if (key == VK_ESCAPE)
    {
        // Esc would first cancel a pending move sequence of the own craft and be taken by it; no
        // step of the game starts such a sequence (the craft keeps none), so there is none to cancel.
        return (!tutorial && steering) || SiegeLocked() ? 1 : 0;
    }
    for (const HOTKEY_FILTER& filter : kHotKeyFilters)
    {
        if (filter.key ? filter.key != key : filter.lParam != lParam) continue;
        const unsigned r = filter.refusals;
        if ((r & REFUSE_IN_TUTORIAL) && tutorial) return 1;
        if ((r & REFUSE_WHILE_STEERING) && steering) return 1;
        if ((r & REFUSE_WITH_VOICE_MENU) && m_bVoiceMenuShown) return 1;
        if ((r & REFUSE_ON_RESTRICTED_MAP_SILENTLY) && RestrictedMap()) return 1;
        if ((r & REFUSE_ON_RESTRICTED_MAP) && RestrictedMap())
        {
            SystemLine(kRestrictedMapRefusal, kRefusalColour);
            return 1;
        }
        // The matching row found no reason to refuse, so the rest of the table is not read.
        return 0;
    }
    return 0;
}

// Passes the key through its gates in order: the filter, the states that take no hot key at all,
// the fire button, then the action. The first two report the key as consumed, which also keeps
// WndProc from treating it as a letter, so text being typed opens no windows.
int CGameMain::OnHotKey(int key, LPARAM lParam)
{
    if (FilterHotKey(key, lParam, 1)) return UI_MESSAGE_CONSUMED;
    // The screen of a building the server put the pilot in takes no hot key, as its menu bar takes
    // no press: F9 and the rest open nothing over the building until the pilot has left it.
    if (TextInputOn() || GameState() == GAME_STATE_SHOP || m_Left.nMode == LEFT_PANEL_TRADE ||
        TradeInProgress())
        return UI_MESSAGE_CONSUMED;
    // Not consumed, unlike the refusals above: with the fire button down a letter key can still
    // act in WndProc.
    if (FireButtonDown() && key != VK_F2) return UI_MESSAGE_NOT_CONSUMED;
    return RunHotKey(key);
}

// Every path returns not consumed, even after an action has run, so the message stays available to
// the caller.
int CGameMain::RunHotKey(int key)
{
    if (key == VK_SHIFT)
    {
        if (IItemWindows* items = faces::Items()) items->RefreshCompareToolTip();
        return UI_MESSAGE_NOT_CONSUMED;
    }
    if (key == VK_ESCAPE)
    {
        RunEscapeChain();
        return UI_MESSAGE_NOT_CONSUMED;
    }
    for (const HOTKEY_ACTION& action : kHotKeyActions)
    {
        if (action.key != key) continue;
        // A panel key that may not act now is dropped without a line or a sound.
        if (!action.panel || (!Observing() && KeyFlag())) action.act(*this);
        break;
    }
    return UI_MESSAGE_NOT_CONSUMED;
}

// Closes one thing, or one group, per press. With the user info and community windows both shown
// and nothing else open, the first Esc hides the user info window and the second the community
// window; a third then toggles the options. The order of the branches is therefore the order in
// which the player sees windows close.
void CGameMain::RunEscapeChain()
{
    if (Observing() || TutorialLessonRuns()) return;
    HideItemToolTip();
    if (GameState() == GAME_STATE_CITY && IsBuildingOpen()) return;
    // The mission master goes alone: the return leaves the side panels and the clean-up at the end
    // for a later press.
    if (IsMissionMasterShown())
    {
        ShowMissionMasterWindow(0, 1);
        return;
    }
    const IMissionWindows* missions = faces::Missions();
    const bool missionHelpShown = missions && missions->IsMissionHelpOpen();
    // The side panels and the help images share one branch, so a single Esc closes them together.
    if (m_Left.nMode != LEFT_PANEL_NONE || m_Right.nMode != RIGHT_PANEL_NONE || m_bHelpImagesShown || missionHelpShown)
    {
        OpenInventory(0, m_Left.nMode);
        ShowRightPanel(0, m_Right.nMode);
        // Tested first because the call is a toggle and would otherwise bring hidden images up.
        if (m_bHelpImagesShown) ToggleHelpImages();
        if (GetCharacterInfoWindow() && GetCharacterInfoWindow()->IsShown())
        {
            GetCharacterInfoWindow()->SetShown(FALSE);
            PlaySound(kCloseSound);
        }
    }
    else if (GetUserInfoWindow() && GetUserInfoWindow()->IsShown())
        GetUserInfoWindow()->SetShown(FALSE);
    else if (GetChatWindow() && GetChatWindow()->IsMenuListOpen())
        GetChatWindow()->CloseMenuList();
    else if (m_bPlayerMenuOpen)
        m_bPlayerMenuOpen = 0;
    else if (GetSecondaryPasswordManager() && GetSecondaryPasswordManager()->IsAnyWindowVisible())
        GetSecondaryPasswordManager()->ResetWindows();
    else if (GetCommunityWindow() && GetCommunityWindow()->IsShown())
        GetCommunityWindow()->SetShown(FALSE);
    else if (GetItemWindow() && GetItemWindow()->IsShown())
    {
        GetItemWindow()->SetShown(FALSE);
        // An item it lent the pointer would hang there with no window to take it back.
        DropPointerItem();
        // The input block is lifted only when no counted block remains.
        if (m_nBlockCount == 0) m_bInputBlocked = 0;
        PlaySound(kCloseSound);
    }
    else if (GetCharacterInfoWindow() && GetCharacterInfoWindow()->IsShown())
    {
        GetCharacterInfoWindow()->SetShown(FALSE);
        PlaySound(kCloseSound);
    }
    else if (!IsBuildingOpen())
        ToggleOptionWindow();
    // Runs after whichever branch was taken, but not after the early returns above.
    HideItemInfoWindows();
    if (m_pStatusIconBar) m_pStatusIconBar->ClearStates(0x40000);
}

// Repeats the gates of OnHotKey, because F10 never passes through that method. A change to the
// states that refuse hot keys has to be made in both places. The fire button does not hold F10
// back.
int CGameMain::OnSysKeyDown(int key, LPARAM)
{
    if (key != VK_F10) return UI_MESSAGE_NOT_CONSUMED;
    if (TutorialLessonRuns() || Steering()) return UI_MESSAGE_CONSUMED;
    if (TextInputOn() || GameState() == GAME_STATE_SHOP || m_Left.nMode == LEFT_PANEL_TRADE ||
        TradeInProgress())
        return UI_MESSAGE_CONSUMED;
    if (!Observing() && KeyFlag()) OnSecurityHotKey();
    return UI_MESSAGE_NOT_CONSUMED;
}

// Runs on the release, and only for a button that was also pressed. The numbers are those of
// MenuButtonAt, counted from the left.
void CGameMain::OnMenuButton(int button)
{
    switch (button)
    {
    case 0:
        if (m_Left.nMode == LEFT_PANEL_INVENTORY) HideItemToolTip();
        OpenInventory(1, LEFT_PANEL_INVENTORY);
        break;
    case 1:
        // The button opens the character window on its first page, whatever page it was left on.
        if (m_Right.nMode != RIGHT_PANEL_CHARACTER && GetCharacterInfoWindow()) GetCharacterInfoWindow()->SetPage(0);
        ShowRightPanel(1, RIGHT_PANEL_CHARACTER);
        break;
    case 3:
        ShowRightPanel(1, RIGHT_PANEL_CHARACTER);
        break;
    case 2:
        ToggleCommunityWindow();
        break;
    case 4:
        ToggleOptionWindow();
        break;
    default:
        break;
    }
}

// The button states index the images that RenderMenuBar draws: 3 at rest, 0 under the pointer, 1
// pressed. Moves only change states, a press arms a button, and the release runs it.
int CGameMain::MenuBarMouseProc(UINT msg, WPARAM, LPARAM lParam)
{
    // Set afresh on every message that comes here, so the release handler sees Alt as it was for
    // that same release.
    m_bAltPick = AltHeld() && (!windowhost::OwnCraftOnCityMap() || OwnUnitState() == 5) ? 1 : 0;
    // The bar gives way while the pointer steers the craft, unless the player is idle.
    const bool usable = !IsFlightInputAllowed() || PlayerIdle();
    const POINT point = UiPointOf(lParam);
    switch (msg)
    {
    case WM_MOUSEMOVE:
    {
        const int button = usable ? MenuButtonAt(point.x, point.y, ScreenWidth(), ScreenHeight()) : -1;
        for (int k = 0; k < 5; ++k)
            if (k != button) m_nMenuButtonState[k] = 3;
        // A pressed button keeps its state while the pointer stays on it. Leaving it sets 3 in the
        // loop above, and coming back gives 0, so dragging off a button cancels the press.
        if (button >= 0 && m_nMenuButtonState[button] != 1) m_nMenuButtonState[button] = 0;
        if (m_pFaqButton) m_pFaqButton->OnMouseMove(point.x, point.y);
        if (m_pCouponButton) m_pCouponButton->OnMouseMove(point.x, point.y);
        return UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONDOWN:
        if (Observing()) return UI_MESSAGE_NOT_CONSUMED;
        return OnMenuBarLButtonDown(point, usable);
    case WM_LBUTTONUP:
        if (Observing()) return UI_MESSAGE_NOT_CONSUMED;
        return OnMenuBarLButtonUp(point);
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

int CGameMain::OnMenuBarLButtonDown(POINT point, bool usable)
{
    // An unusable bar has no buttons, but the FAQ and coupon buttons still take their presses.
    const int button = usable ? MenuButtonAt(point.x, point.y, ScreenWidth(), ScreenHeight()) : -1;
    if (button >= 0)
    {
        // A refused press is still consumed, so it does not fall through the bar to something
        // else.
        if (Steering() || GameState() == GAME_STATE_SHOP || TradeInProgress()) return UI_MESSAGE_CONSUMED;
        if (button == 3 && IsArenaServer())
        {
            SystemLine(kArenaMissionRefusal, kInfoColour);
            return UI_MESSAGE_CONSUMED;
        }
        // Clears the other buttons first, so at most one is pressed at a time.
        m_nMenuButtonState.fill(3);
        m_nMenuButtonState[button] = 1;
        // The mission button acts on the press.
        if (button == 3)
        {
            // Back at rest at once, so the release finds no pressed button and does not act a
            // second time.
            m_nMenuButtonState[button] = 3;
            if (IMissionWindows* missions = faces::Missions()) missions->ToggleMissionMaster();
        }
        return UI_MESSAGE_CONSUMED;
    }
    const bool faq = m_pFaqButton && m_pFaqButton->OnLButtonDown(point.x, point.y);
    // Asked even when the FAQ button took the press, since both results are worked out before they
    // are combined.
    const bool coupon = m_pCouponButton && m_pCouponButton->OnLButtonDown(point.x, point.y);
    return faq || coupon ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
}

// Goes through the FAQ button, the coupon button, the menu bar, the open player menu and last the
// Alt pick. Only the FAQ button and a pressed menu button end the chain early.
int CGameMain::OnMenuBarLButtonUp(POINT point)
{
    if (m_pFaqButton && m_pFaqButton->OnLButtonUp(point.x, point.y))
    {
        // Only opening can be refused; an FAQ that is already shown can be closed in any state.
        const bool refused = !m_bFaqShown && (TutorialLessonRuns() || Steering() || m_bVoiceMenuShown ||
                                              TextInputOn() || GameState() == GAME_STATE_SHOP ||
                                              m_Left.nMode == LEFT_PANEL_TRADE || TradeInProgress());
        if (!refused)
        {
            m_bFaqShown = m_bFaqShown ? 0 : 1;
            if (GetFaqWindow()) GetFaqWindow()->SetShown(m_bFaqShown);
            BringToFront(kFaqLayer);
        }
        PlaySound(kClickSound);
        return UI_MESSAGE_CONSUMED;
    }
    if (m_pCouponButton && m_pCouponButton->OnLButtonUp(point.x, point.y) && (CraftStopped() || IsAppCityMode()))
        ShowCouponWindow(1);
    const int button = MenuButtonAt(point.x, point.y, ScreenWidth(), ScreenHeight());
    const bool usable = !IsFlightInputAllowed() || PlayerIdle();
    if (button >= 0 && usable && GameState() != GAME_STATE_SHOP)
    {
        // Read before the action and before the fill below overwrites it. A press on one button
        // released over another finds no 1 here and runs nothing.
        const bool pressed = m_nMenuButtonState[button] == 1;
        if (pressed) OnMenuButton(button);
        m_nMenuButtonState.fill(3);
        // The pointer is still over this button, so it goes to the hover image, not to rest.
        m_nMenuButtonState[button] = 0;
        if (pressed) return UI_MESSAGE_CONSUMED;
    }
    if (m_bPlayerMenuOpen && !(GetPlayerMenuWindow() && GetPlayerMenuWindow()->InsideList(point.x, point.y)))
        m_bPlayerMenuOpen = 0;
    if (!m_bAltPick) return UI_MESSAGE_NOT_CONSUMED;
    // A monster within reach wins over a pilot, even if the pilot is nearer to the point.
    if (const CMonsterUnit* monster = NearestMonsterOnScreen(point))
        OnAltClickMonster(*monster);
    else if (const COtherGear* craft = NearestPilotOnScreen(point); craft && CanPickCharacter(*craft))
    {
        const char* name = craft->m_Record.CharacterName;
        // The name may fill its array without a terminating zero, so it is copied by bounded
        // length. The temporary string lives only until the call returns.
        OpenPlayerMenu(craft->m_Record.ClientIndex, std::string(name, strnlen(name, sizeof(craft->m_Record.CharacterName))).c_str(),
                       point.x, point.y);
    }
    return UI_MESSAGE_NOT_CONSUMED;
}

namespace
{
constexpr long kPickRadius = 50;

// The monster drawn in front of the camera nearest to the point on screen, within the pick radius.
const CMonsterUnit* NearestOnScreen(const std::map<int32_t, CMonsterUnit*>& units, POINT point)
{
    const CMonsterUnit* nearest = nullptr;
    // Distances are compared as squares, which needs no root. An offset of 30 and 40 gives 2500
    // and is just outside, while 30 and 39 gives 2421 and counts. At equal distance the unit met
    // first in the map stays chosen.
    long best = kPickRadius * kPickRadius;
    for (const auto& [index, unit] : units)
    {
        if (!unit || unit->m_nScreenZ <= 0) continue;
        const long dx = unit->m_nScreenX - point.x, dy = unit->m_nScreenY - point.y;
        if (dx * dx + dy * dy >= best) continue;
        best = dx * dx + dy * dy;
        nearest = unit;
    }
    return nearest;
}

} // namespace

const CMonsterUnit* CGameMain::NearestMonsterOnScreen(POINT point) const
{
    return g_pScene ? NearestOnScreen(g_pScene->m_Monsters, point) : nullptr;
}

// Sends one of two requests: the outpost reset for a guard, or the event teleport for another
// clickable monster. A monster without info or without the clickable flag gets neither, nor does
// anything go out without a field connection.
void CGameMain::OnAltClickMonster(const CMonsterUnit& monster)
{
    const MONSTER_INFO* info = monster.m_pMonsterInfo;
    if (!info || !(info->Flags & MONSTER_FLAG_CLICKABLE) || !g_pFieldSocketManager) return;
    const uint16_t index = monster.m_Record.ClientIndex;
    const uint8_t kind = info->Carried53;
    if (kind == MONSTER_KIND_OUTPOST_GUARD_A || kind == MONSTER_KIND_OUTPOST_GUARD_B)
    {
        const bool outpostListed = m_pOutpostStatusWindow && m_pOutpostStatusWindow->HasOutposts();
        const bool guildMaster = GetCommunityWindow() && GetCommunityWindow()->m_GuildWindow.GetOwnRank() == 1;
        if (outpostListed && guildMaster) FieldRequests::Send(g_pFieldSocketManager, FieldRequests::OutpostResetStart(index));
        // Returns even when the reset was not allowed, so a guard never leads to the teleport
        // request.
        return;
    }
    const IWarWindows* war = faces::War();
    if (!war || !war->IsWarInfoVisible() || !(OwnAccountBits() & RACE_LEADERSHIP)) return;
    FieldRequests::Send(g_pFieldSocketManager,
                        FieldRequests::EventClickTeleport(g_pMyGear ? g_pMyGear->Pilot().MapIndex() : uint16_t{0}, index));
}

const COtherGear* CGameMain::NearestPilotOnScreen(POINT point) const
{
    return g_pScene ? g_pScene->FindNearestOtherGear(point) : nullptr;
}

// The first failing test decides what the player is told. An influence mismatch refuses without a
// line, the other two explain themselves.
bool CGameMain::CanPickCharacter(const COtherGear& craft) const
{
    const APP_CRAFT_FLAGS* flags = GetAppCraftFlags();
    // Both sides are reduced to true or false before the comparison, so different nonzero values
    // still agree. The test applies only in city mode.
    if (IsAppCityMode() && flags && (craft.m_Record.OnFoot != 0) != (flags->bWalking != 0))
    {
        SystemLine("不同的角色状态无法选择", 0x00FFF6);
        return false;
    }
    if (g_pMyGear && !IsInfluenceMatch(g_pMyGear->Pilot().InfluenceType(), craft.m_Record.InfluenceType, 1))
        return false;
    if (craft.m_byBazaarKind != 0)
    {
        SystemLine("对方使用个人商店时无法选择", 0x00FFF6);
        return false;
    }
    return true;
}

// A panel that is still sliding takes no input, and a resting left panel passes messages only to
// the windows of its current mode. The left side is asked before the right.
int CGameMain::PanelWndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_Left.bSliding)
    {
        switch (m_Left.nMode)
        {
        case LEFT_PANEL_INVENTORY:
            if (Offer(GetItemWindow(), msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
            break;
        case LEFT_PANEL_TRADE:
            // The trade window first: a release over its grid is the drop of the item the inventory lent.
            if (Offer(GetTradeWindow(), msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
            if (Offer(GetItemWindow(), msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
            break;
        case LEFT_PANEL_COMMUNITY:
            if (Offer(GetCommunityWindow(), msg, wParam, lParam) == UI_MESSAGE_CONSUMED)
                return UI_MESSAGE_CONSUMED;
            break;
        default:
            break;
        }
    }
    if (!m_Right.bSliding && m_Right.nMode == RIGHT_PANEL_OPTION &&
        Offer(GetOptionWindow(), msg, wParam, lParam) == UI_MESSAGE_CONSUMED)
        return UI_MESSAGE_CONSUMED;
    return OfferIfShown(GetOptionWindow(), msg, wParam, lParam);
}

void CGameMain::OpenPlayerMenu(uint16_t clientIndex, const char* name, int x, int y)
{
    // A target the menu does not accept also closes a menu that was open for someone else.
    if (!GetPlayerMenuWindow() || !GetPlayerMenuWindow()->SetTarget(clientIndex, name))
    {
        m_bPlayerMenuOpen = 0;
        return;
    }
    BringToFront(kPlayerMenuLayer);
    m_bPlayerMenuOpen = 1;
    GetPlayerMenuWindow()->Place(x, y);
    // The rows are built last, once the target and the place are set.
    GetPlayerMenuWindow()->BuildRows();
}
