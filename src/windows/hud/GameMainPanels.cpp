// The two side panels (inventory, trade or community on the left; character information or options
// on the right), their slide animations, the window toggles and closing everything at once.
#include "windows/hud/GameMain.h"

#include "faces/CityWindows.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/GameState.h"
#include "faces/ItemWindows.h"
#include "faces/MissionWindows.h"
#include "faces/SocialWindows.h"
#include "faces/UiServices.h"
#include "faces/WorldServices.h"
#include "interface/Interface.h"
#include "interface/MessageBoxManager.h"
#include "windows/FacedWindow.h"
#include "windows/city/CouponWindow.h"
#include "windows/city/JoystickSetupWindow.h"
#include "windows/city/SystemWindows.h"
#include "windows/hud/GameMainInternal.h"
#include "windows/character/CharacterInfoWindow.h"
#include "windows/tutorial/OperatorWindow.h"
#include "windows/hud/QuickSlotBar.h"
#include "windows/hud/RadarWindow.h"
#include "windows/hud/StatusIconBar.h"
#include "windows/items/ItemWindow.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/CommunityWindow.h"
#include "windows/social/UserInfoWindow.h"
#include "windows/trade/TradeWindow.h"
#include "world/MyGear.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearInput.h"
#include "world/MyGearPreview.h"

#include <algorithm>

using namespace gamemain;

namespace
{
// At 0.02 s a frame this is 60 pixels, so the 204 pixels between the closed and the open height
// take four frames: 71, 131, 191, 251, then 311, which is cut to 275.
constexpr float kSlideSpeed = 3000.0f; // pixels per second
constexpr int kClosedHeight = 71;
constexpr int kOpenHeight = 275;
constexpr int kInventoryLayer = 20;
constexpr int kWindowsLayer = 17;
constexpr int kJoystickLayer = 18;
// The inventory and equipment sub-windows where the inventory key opens them.
constexpr POINT kInventoryAt{0, 241};
constexpr POINT kEquipAt{429, 241};
constexpr int32_t kKeptWindowsBuilding = 9998;
// While one of these boxes is open the panels stay as they are.
constexpr int kPanelHoldingBoxes[] = {32, 76, 77};

// Both panels are centred on this height, about seven twelfths down the screen. The cast drops the
// fraction: 768 gives 447.99 and so 447.
int PanelCentre()
{
    return static_cast<int>(ScreenHeight() * 0.5833333);
}

// Pixels to move this frame, in proportion to the frame time so that a slide lasts equally long at
// any frame rate. The cast rounds down, so a frame shorter than 1/3000 s moves nothing.
int Step()
{
    return static_cast<int>(kSlideSpeed * GetAppFrameElapsedTime());
}

// Both panel toggles ask this before they touch a slide, so a box that is up keeps mode, state and
// height as they were.
bool PanelsHeld()
{
    for (int type : kPanelHoldingBoxes)
        if (HasBox(type)) return true;
    return false;
}

// Every change of the side panels outside a shop screen turns the craft's preview back to its start.
void ResetCraftPreview()
{
    if (g_pMyGear && GameState() != GAME_STATE_SHOP) g_pMyGear->Preview().ResetPreviewAngles();
}

// A window the game main owns or one it reaches through its family.
template <class Window>
void Show(const Window& window, BOOL shown)
{
    // A window that does not exist is skipped, so callers need no null check of their own.
    if (window) window->SetShown(shown);
}
} // namespace

// Blocks are counted so that several windows can hold the input at once. Each raise needs one
// ReleaseBlock, and the flag drops only with the last of them.
void CGameMain::RaiseBlock()
{
    ++m_nBlockCount;
    m_bInputBlocked = 1;
}

void CGameMain::ReleaseBlock()
{
    // The count stops at zero, so a release without a raise cannot go negative and spoil the next
    // pair. It still clears the flag, even one that OpenInventory set without counting.
    if (m_nBlockCount > 0) --m_nBlockCount;
    if (m_nBlockCount == 0) m_bInputBlocked = 0;
}

// Both panel toggles call this before they change mode, so no popup, quick slot drag or item on
// the pointer outlives the panel it came from.
void CGameMain::ResetPointerState()
{
    if (ICityWindow* city = faces::Window<&ICityWindows::CityWindow>()) city->CancelMessageBoxes();
    if (GetItemWindow()) GetItemWindow()->ClearPopupState();
    if (m_pQuickSlotBar) m_pQuickSlotBar->ForgetDrag();
    DropPointerItem();
}

// Works as a toggle: the mode that is already open closes the panel, another one replaces it. The
// inventory mode shows or hides the item window instead and also closes whatever left panel is
// open; it is never stored as the panel's mode here. show at 1 adds the lock and fire button
// checks for the inventory and the slide when modes are switched.
void CGameMain::OpenInventory(int show, int mode)
{
    if (show == 1 && mode == LEFT_PANEL_INVENTORY)
    {
        // The refusals come before any change, so a refused key leaves windows, block and panel
        // untouched.
        if (IsSecurityLockActive())
        {
            SystemLine("\\y正在激活安全系统。", kRefusalColour);
            return;
        }
        if (FireButtonDown()) return;
    }
    else if (g_pMyGear)
        g_pMyGear->Equipment().ClearItemVector();
    if (PanelsHeld()) return;

    m_Left.nTop = PanelCentre() - m_Left.nHeight / 2;
    if (GetItemWindow()) GetItemWindow()->RefreshInventory();
    if (m_pMessageBoxManager) m_pMessageBoxManager->m_bWidePanel = 0;
    // Read once before the branches, since each of them changes the very state that chose it.
    const bool inventoryShown = GetItemWindow() && GetItemWindow()->IsShown();
    if (mode == LEFT_PANEL_INVENTORY && !inventoryShown)
    {
        // Sets the flag without counting, so the close below may clear it only while no counted
        // block, such as the option window's, is still held.
        m_bInputBlocked = 1;
        ShowSubWindowsAt(kInventoryAt, kEquipAt);
        BringToFront(kInventoryLayer);
        PlaySound(kOpenSound);
    }
    else if (mode == LEFT_PANEL_INVENTORY)
    {
        Show(GetItemWindow(), FALSE);
        if (m_nBlockCount == 0) m_bInputBlocked = 0;
        PlaySound(kCloseSound);
    }
    else if (mode == LEFT_PANEL_TRADE)
    {
        // Beside the trade window, whose top follows the panel's centre.
        ShowSubWindowsAt({0, PanelCentre() - 127}, {426, PanelCentre() - 400});
        BringToFront(kInventoryLayer);
        PlaySound(kOpenSound);
    }
    ResetPointerState();
    // Must run while m_Left.nMode still holds the old mode; after the assignments below, the
    // comparison could no longer tell a change of panel from a close.
    if (GameState() == GAME_STATE_CITY && mode != m_Left.nMode && IsBuildingOpen()) LeaveBuilding();

    // Three cases follow: close, open from nothing, and switch. With no panel open, the inventory
    // mode matches none of them, so only the item window changes.
    const int current = m_Left.nMode;
    if (current != LEFT_PANEL_NONE && (mode == current || mode == LEFT_PANEL_INVENTORY))
    {
        // State 10 shrinks the panel. The mode is cleared now because AnimateLeftPanel reads it at
        // the end of the shrink: with none it goes on to close, with any other it grows again.
        m_Left.nState = 10;
        m_Left.nMode = LEFT_PANEL_NONE;
        m_Left.bSliding = 1;
        SetToolTipText(0, 0, nullptr);
        HideItemToolTip();
        if (m_pMessageBoxManager) m_pMessageBoxManager->m_bWidePanel = 0;
        SetLeftPanelOpen(0);
        PlaySound(kCloseSound);
    }
    else if (current == LEFT_PANEL_NONE && mode != LEFT_PANEL_NONE && mode != LEFT_PANEL_INVENTORY)
    {
        m_Left.nState = 2;
        m_Left.nMode = mode;
        m_Left.bSliding = 1;
    }
    else if (current != LEFT_PANEL_NONE && mode != current && mode != LEFT_PANEL_INVENTORY)
    {
        // The new mode counts at once. With show at 1 the panel shrinks and, as its mode is not
        // none, grows again with the new content; otherwise the content changes without a slide.
        m_Left.nMode = mode;
        if (show == 1)
        {
            m_Left.nState = 10;
            m_Left.bSliding = 1;
            SetTextInputMode(0);
            PlaySound(kOpenSound);
        }
    }
    ResetCraftPreview();
}

// The message boxes keep a copy of the left panel's open flag only. The panel steps would set a
// right-panel flag there too, but the boxes' own layout knows just the item panel and the shop, so
// the right panel's flag stays with its slide.
void CGameMain::SetLeftPanelOpen(int open)
{
    m_Left.bOpen = open;
    if (m_pMessageBoxManager) m_pMessageBoxManager->m_bPanelShown = open;
}

// Copies both slides into the one member at each call, so a reference kept from earlier shows the
// values of the latest call, not the current slide. nLayout follows the left panel's mode alone.
ITEM_PANEL_LAYOUT& CGameMain::PanelLayout()
{
    m_PanelLayout.nTop = m_Left.nTop;
    m_PanelLayout.nRightTop = m_Right.nTop;
    m_PanelLayout.nLayout = m_Left.nMode;
    m_PanelLayout.nHeight = m_Left.nHeight;
    m_PanelLayout.nRightHeight = m_Right.nHeight;
    return m_PanelLayout;
}

// Passing the open mode back to OpenInventory is what closes it. None is excluded because it would
// match a closed panel and still reset the pointer and refresh the inventory.
void CGameMain::CloseByKind(int kind)
{
    if (kind != LEFT_PANEL_NONE && m_Left.nMode == kind) OpenInventory(0, kind);
}

void CGameMain::ShowSubWindowsAt(POINT inventory, POINT equip)
{
    // Both pointers lead to this call's own parameters and are good only until it returns.
    if (GetItemWindow()) GetItemWindow()->ShowItemWindows(&inventory, &equip, 1, 0);
}

// The right side's counterpart of OpenInventory, with the same close, open and switch cases.
// Opening raises one block and closing releases it; a switch does neither, so an open panel holds
// exactly one.
void CGameMain::ShowRightPanel(int show, int mode)
{
    // Flipped ahead of the hold check, so the character window answers even while a box keeps the
    // panel itself still.
    if (show == 1 && mode == RIGHT_PANEL_CHARACTER && GetCharacterInfoWindow())
        GetCharacterInfoWindow()->SetShown(GetCharacterInfoWindow()->IsShown() ? FALSE : TRUE);
    if (PanelsHeld()) return;
    ResetPointerState();
    if (GameState() == GAME_STATE_CITY && mode != m_Right.nMode && IsBuildingOpen()) LeaveBuilding();

    const int current = m_Right.nMode;
    if (current == RIGHT_PANEL_NONE && mode != RIGHT_PANEL_NONE)
    {
        RaiseBlock();
        m_Right.nState = 6;
        m_Right.nMode = mode;
        m_Right.bSliding = 1;
    }
    else if (current != RIGHT_PANEL_NONE && mode != current)
    {
        m_Right.nMode = mode;
        if (show == 1)
        {
            m_Right.nState = 14;
            m_Right.bSliding = 1;
            SetTextInputMode(0);
            PlaySound(kCloseSound);
        }
    }
    else if (current != RIGHT_PANEL_NONE)
    {
        ReleaseBlock();
        m_Right.nState = 14;
        m_Right.nMode = RIGHT_PANEL_NONE;
        m_Right.bSliding = 1;
        SetToolTipText(0, 0, nullptr);
        HideItemToolTip();
        PlaySound(kCloseSound);
    }
    // In the shop this overrides the state chosen above: the left mode becomes the shop and the
    // right panel starts by shrinking, whichever case ran.
    if (GameState() == GAME_STATE_SHOP)
    {
        m_Left.nMode = LEFT_PANEL_SHOP;
        m_Right.nState = 14;
        m_Right.bSliding = 1;
        SetToolTipText(0, 0, nullptr);
        HideItemToolTip();
        if (m_pMessageBoxManager) m_pMessageBoxManager->m_bWidePanel = 0;
    }
    ResetCraftPreview();
}

// One frame of the left slide; the result becomes bSliding, so 0 ends it. Opening runs through
// states 2, 9, 8 and rests in 11; closing through 10, 1, 0 and rests in 3; a switch goes 10, 9, 8,
// 11. The weapon display leaves the screen before the panel grows and returns only after it has
// shrunk.
int CGameMain::AnimateLeftPanel()
{
    PANEL_SLIDE& panel = m_Left;
    switch (panel.nState)
    {
    case 2:
        m_nWeaponHudLeftX -= Step();
        // Clamped once past the edge: with steps of 60 it goes 0, -60, then -120, which becomes
        // -100, and the next frame starts to grow the panel.
        if (m_nWeaponHudLeftX < -100)
        {
            m_nWeaponHudLeftX = -100;
            SetLeftPanelOpen(1);
            PlaySound(kOpenSound);
            panel.nState = 9;
        }
        return 1;
    case 9:
        SetLeftPanelOpen(1);
        panel.nHeight += Step();
        if (panel.nHeight > kOpenHeight)
        {
            panel.nHeight = kOpenHeight;
            panel.nState = 8;
        }
        return 1;
    case 8:
        panel.nHeight = kOpenHeight;
        panel.nState = 11;
        return 0;
    case 10:
        panel.nHeight -= Step();
        if (panel.nHeight < kClosedHeight)
        {
            // The mode left by OpenInventory decides here between growing again for a switch and
            // closing for good.
            if (panel.nMode != LEFT_PANEL_NONE)
            {
                SetLeftPanelOpen(1);
                m_nWeaponHudLeftX = -100;
                panel.nState = 9;
            }
            else
            {
                SetLeftPanelOpen(0);
                panel.nHeight = kClosedHeight;
                panel.nState = 1;
            }
        }
        return 1;
    case 1:
        m_nWeaponHudLeftX += Step();
        if (m_nWeaponHudLeftX > 0)
        {
            m_nWeaponHudLeftX = 0;
            panel.nState = 0;
        }
        return 1;
    case 0:
        m_nWeaponHudLeftX = 0;
        panel.nHeight = kClosedHeight;
        SetLeftPanelOpen(0);
        panel.bSliding = 0;
        panel.nState = 3;
        return 0;
    // The rest states 3 and 11 land here too and would report sliding forever, so whoever sets
    // bSliding must also set a state that starts a slide.
    default:
        return 1;
    }
}

// Mirrors the left slide with its own state numbers: opening 6, 13, 12, resting in 15; closing 14,
// 5, 4, resting in 7; a switch 14, 13, 12, 15. The weapon display moves out to the screen width,
// read anew each frame.
int CGameMain::AnimateRightPanel()
{
    PANEL_SLIDE& panel = m_Right;
    const int width = ScreenWidth();
    switch (panel.nState)
    {
    case 6:
        m_nWeaponHudRightX += Step();
        if (m_nWeaponHudRightX > width)
        {
            m_nWeaponHudRightX = width;
            panel.bOpen = 1;
            PlaySound(kOpenSound);
            panel.nState = 13;
        }
        return 1;
    case 13:
        panel.bOpen = 1;
        panel.nHeight += Step();
        if (panel.nHeight > kOpenHeight)
        {
            panel.nHeight = kOpenHeight;
            panel.nState = 12;
        }
        return 1;
    case 12:
        panel.nHeight = kOpenHeight;
        panel.nState = 15;
        return 0;
    case 14:
        panel.nHeight -= Step();
        if (panel.nHeight < kClosedHeight)
        {
            if (panel.nMode != RIGHT_PANEL_NONE)
            {
                panel.bOpen = 1;
                m_nWeaponHudRightX = width;
                panel.nState = 13;
            }
            else
            {
                panel.bOpen = 0;
                panel.nHeight = kClosedHeight;
                panel.nState = 5;
            }
        }
        return 1;
    case 5:
        m_nWeaponHudRightX -= Step();
        // The way back ends at width - 25, and state 4 then sets the resting place: on a width of
        // 1024 that is 999, then 923.
        if (m_nWeaponHudRightX < width - 25)
        {
            m_nWeaponHudRightX = width - 25;
            panel.nState = 4;
        }
        return 1;
    case 4:
        m_nWeaponHudRightX = width - 101;
        panel.nHeight = kClosedHeight;
        panel.bOpen = 0;
        panel.bSliding = 0;
        panel.nState = 7;
        return 0;
    default:
        return 1;
    }
}

// The per-frame step: it answers the tutorial's help request, places both panels, then advances
// the slides that run.
void CGameMain::AnimatePanels()
{
    if (ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>(); tutorial && tutorial->GetHelpWindowRequest() == 1)
    {
        ShowHelpWindow(1);
        // Cleared once served, or the help window would be opened again every frame.
        tutorial->ClearHelpWindowRequest();
    }
    const int height = ScreenHeight();
    const auto place = [&](PANEL_SLIDE& panel, int lowest)
    {
        // A closed panel stays centred but not above 36 and not below its own limit from the
        // bottom; an open one sits at the interface's base offset. For a height of 768 and a
        // closed panel: 447 - 35 = 412.
        const int top = std::max(PanelCentre() - panel.nHeight / 2, 36);
        panel.nTop = panel.bOpen ? GetUiBaseOffset() : std::min(top, height - lowest);
    };
    place(m_Left, 223);
    place(m_Right, 107);
    const int state = GameState();
    // An open building freezes the slides where they are. bSliding stays set, so they go on from
    // the same state once it closes.
    if ((state == GAME_STATE_CITY || state == GAME_STATE_SHOP) && IsBuildingOpen()) return;
    if (m_Left.bSliding) m_Left.bSliding = AnimateLeftPanel();
    if (m_Right.bSliding) m_Right.bSliding = AnimateRightPanel();
    if (state != GAME_STATE_CITY && state != GAME_STATE_SHOP && m_pRadarWindow) m_pRadarWindow->Tick();
}

// The left panel's content is drawn only at rest, never during a slide.
void CGameMain::RenderPanelWindows()
{
    if (!m_Left.bSliding)
    {
        if (m_Left.nMode == LEFT_PANEL_TRADE && GetTradeWindow()) GetTradeWindow()->Render();
        if (IItemWindows* items = faces::Items();
            items && (m_Left.nMode == LEFT_PANEL_INVENTORY || m_Left.nMode == LEFT_PANEL_TRADE))
            items->RenderInventory();
        if (ISocialWindows* social = faces::Social(); social && m_Left.nMode == LEFT_PANEL_COMMUNITY)
            social->RenderCommunityWindow();
    }
    const bool optionShown = GetOptionWindow() && GetOptionWindow()->IsShown();
    // The option window can be up as the right panel or on its own; one condition covers both, so
    // it is drawn once even when both hold.
    if (GetOptionWindow() && ((!m_Right.bSliding && m_Right.nMode == RIGHT_PANEL_OPTION) || optionShown))
        GetOptionWindow()->Render();
}

void CGameMain::ToggleOptionWindow()
{
    if (!GetOptionWindow()) return;
    if (!GetOptionWindow()->IsShown())
    {
        GetOptionWindow()->SetShown(TRUE);
        RaiseBlock();
        BringToFront(kWindowsLayer);
        PlaySound(kOpenSound);
        return;
    }
    GetOptionWindow()->SetShown(FALSE);
    // The close would keep the block while a hold word of the status icon bar is set, but the bar
    // keeps no such word and nothing sets one: the block the open raised always goes with it.
    ReleaseBlock();
    PlaySound(kCloseSound);
}

void CGameMain::OnFullInterfaceChanged(int full)
{
    // The option window keeps the interface-hidden switch, which is the hidden form of the full
    // interface the hot key just changed.
    if (GetOptionWindow()) GetOptionWindow()->SetInterfaceHideOption(full ? 0 : 1);
}

void CGameMain::ToggleCommunityWindow()
{
    if (GetCommunityWindow()) GetCommunityWindow()->SetShown(GetCommunityWindow()->IsShown() ? FALSE : TRUE);
}

void CGameMain::ShowCouponWindow(int show)
{
    // Centred anew at each showing, so a changed back buffer size is followed. Hiding leaves the
    // position alone.
    if (GetCouponWindow() && show)
        GetCouponWindow()->SetPosition((static_cast<int>(GetAppBackBufferWidth()) - COUPON_WINDOW_WIDTH) / 2,
                                     (static_cast<int>(GetAppBackBufferHeight()) - COUPON_WINDOW_HEIGHT) / 2);
    Show(GetCouponWindow(), show ? TRUE : FALSE);
}

void CGameMain::ShowJoystickSetup(int show)
{
    if (!GetJoystickSetupWindow()) return;
    if (!show)
    {
        GetJoystickSetupWindow()->ShowWindow(0);
        return;
    }
    BringToFront(kJoystickLayer);
    // The offsets are taken from the middle of the back buffer: 1024 by 768 gives 85 and 171.
    GetJoystickSetupWindow()->ShowWindow(1, static_cast<int>(GetAppBackBufferWidth()) / 2 - 427,
                                       static_cast<int>(GetAppBackBufferHeight()) / 2 - 213);
}

// An A-gear's joystick leaves the pointer to the windows it works in.
bool CGameMain::HoldsJoystickCursor() const
{
    // Generic because the getters return different window types; a missing window counts as not
    // shown.
    const auto shown = [](const auto& window) { return window && window->IsShown(); };
    return shown(GetCommunityWindow()) || shown(GetCharacterInfoWindow()) || shown(GetItemWindow()) ||
           shown(GetOptionWindow()) || IsBuildingOpen();
}

void CGameMain::CloseAllWindows()
{
    // Taken before the panel calls below, which can show or hide the item window; ShowItemWindows
    // further down needs the state from before.
    const bool inventoryShown = GetItemWindow() && GetItemWindow()->IsShown();
    // Each panel gets its own current mode, which both toggles take as a close. With no panel open
    // the mode is none and no slide starts outside the shop.
    ShowRightPanel(0, m_Right.nMode);
    OpenInventory(0, m_Left.nMode);
    if (m_bHelpImagesShown) ToggleHelpImages();
    Show(GetUserInfoWindow(), FALSE);
    if (GetChatWindow()) GetChatWindow()->CloseMenuList();
    m_bPlayerMenuOpen = 0;
    HideItemInfoWindows();
    if (g_pMyGear) g_pMyGear->Input().SetFreeCursor(0);
    if (m_pStatusIconBar) m_pStatusIconBar->ClearStates(0x40000);
    Show(GetCouponWindow(), FALSE);
    // A tutorial just left keeps the mission master it offers open.
    const ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>();
    if (!tutorial || tutorial->GetJustEnded() == 0) ShowMissionMasterWindow(0, 0);
    // The building 9998 keeps its item and character windows through everything closing.
    const ICityWindow* city = faces::Window<&ICityWindows::CityWindow>();
    // Without a city window there is no such building, so the windows close as usual.
    if (!city || city->GetCurrentBuildingNumber() != kKeptWindowsBuilding)
    {
        if (GetItemWindow()) GetItemWindow()->ShowItemWindows(nullptr, nullptr, inventoryShown ? 1 : 0, 0);
        Show(GetCharacterInfoWindow(), FALSE);
    }
    if (GetItemWindow())
    {
        ITEM_POPUP_POSITIONS positions;
        // Read first and written back whole, so that only the inventory and field equipment
        // positions return to their defaults and the other popups keep theirs.
        GetItemWindow()->GetPopupPositions(positions);
        positions.InventoryX = kInventoryAt.x;
        positions.InventoryY = kInventoryAt.y;
        positions.FieldEquipX = kEquipAt.x;
        positions.FieldEquipY = kEquipAt.y;
        GetItemWindow()->SetPopupPositions(positions);
    }
    m_bFaqShown = 0;
    Show(GetFaqWindow(), FALSE);
    AppClipCursorToWindow();
}
