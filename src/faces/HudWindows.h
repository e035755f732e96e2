#pragma once
// The in-game main window and its HUD as the lower folders reach them: the game main's own
// services (help pointer, item panel and its layout, the block count, the notices it shows) and
// the HUD windows it hands out (main HUD, quick slots, status icons, weapon HUD, hit direction,
// radar, target HUD, outpost status, centre notice, respawn notice), and the transition overlay
// the application shows between screens. What belongs to another family (missions, items, trade,
// social, city, war, character) is on that family's face. Bound while the game main exists.

#include "faces/Window.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

class CDateTime;
class CGameDataEntry;
class IMessageBoxes;

// The aim states the own craft hands the target HUD each frame.
enum TARGET_AIM_STATE
{
    TARGET_AIM_NONE = 0,        // interface busy, free cursor, landed
    TARGET_AIM_AWAY = 1,        // the cursor is away from the screen centre
    TARGET_AIM_LOCKED = 2,      // the locked target is under the cursor and in radar range
    TARGET_AIM_NO_LOCK = 3,     // a target that cannot be locked or is out of range
    TARGET_AIM_FIRING = 4,      // primary fire held on a locked target, or a lock just taken
    TARGET_AIM_FIRING_FREE = 5, // primary fire held without a target
    TARGET_AIM_BASE = 6,        // the HUD's own resting state
    TARGET_AIM_SKILL = 11,      // a skill waits for its target
};

// The item panel's layout, which the message-box manager frames, closes and drags: the left and
// right panel tops, the layout mode, the left and right position values and the left and right
// panel heights (a negative left height: the base offset).
struct ITEM_PANEL_LAYOUT
{
    int nTop = 0;
    int nRightTop = 0;
    int nLayout = 0;
    int nPos = 0;
    int nHeight = 0;
    int nRightPos = 0;
    int nRightHeight = 0;
};

class IMainHud : public IWindow
{
public:
    virtual void LayoutGauges() = 0;
    virtual void UpdateGauges() = 0;
    virtual void SetExp(float percent) = 0;
    // Empties the lines shown over the event icon (before an event notice is applied).
    virtual void ClearEventLines() = 0;
    // Ends every event bonus and empties its lines (before the events are asked for again).
    virtual void ClearEventBonuses() = 0;
    // The event areas (0 happy hour, 1 internet café, 2 victorious nation, 3 growth time): on with
    // the notice's body, which the HUD reads, or off; silent keeps the rates unannounced.
    virtual void SetEventArea(int area, int on, int silent, std::span<const uint8_t> notice) = 0;
    virtual void SetInternetCafeBonus(int on) = 0;
    // The gauges the own craft shows: a current value and its maximum each; the speed ratio takes
    // the speed between a minimum and a maximum.
    virtual void SetEnergy(float value, float maximum) = 0;
    virtual void SetShield(float value, float maximum) = 0;
    virtual void SetSp(float value, float maximum) = 0;
    virtual void SetFuel(float value, float maximum) = 0;
    virtual void SetBoosterRatio(float charge, float maximum) = 0;
    virtual void SetSpeedRatio(float speed, float minimum, float maximum) = 0;
    // A gift notice (the notice body as sent).
    virtual void AddGiftNotice(std::span<const uint8_t> notice) = 0;
    // The reduced HUD of the hidden interface, and the city's.
    virtual void RenderReduced() = 0;
    virtual void RenderCity() = 0;
    // Drops the oldest gift notice (its box was confirmed).
    virtual void RemoveFirstNotice() = 0;
};

class IQuickSlotBar : public IWindow
{
public:
    // Binds the 30 slots again to the items and skills now held.
    virtual void RebindSlots() = 0;
    // Shows the slots again from the quick-slot record.
    virtual void Refresh() = 0;
    // While one of its slots hangs at the pointer: 2 a skill, 3 an item; 0 otherwise. Drops on
    // the item windows wait meanwhile.
    virtual int GetDragKind() const { return 0; }
    // The point (interface coordinates) lies on the bar, which takes what is dropped there.
    virtual int IsInside(int, int) const { return 0; }
};

// The strip of status icons: each bit a state shown steadily or blinking.
class IStatusIconBar : public IWindow
{
public:
    virtual void SetBlink(uint32_t bits) = 0;
    virtual void SetState(uint32_t bits) = 0;
    // Clears the bits in both masks.
    virtual void ClearStates(uint32_t bits) = 0;
};

class IWeaponHud
{
public:
    virtual ~IWeaponHud() = default;
    // 1 the primary weapon's panel, 2 the secondary's.
    virtual void Refresh(int weapon) = 0;
};

// Eight arcs around the screen centre, one per 45-degree sector.
class IHitDirectionHud : public IWindow
{
public:
    // Lights arc 0..7 at full strength.
    virtual void SetHit(int arc) = 0;
    virtual void ClearArcs() = 0;
};

class IRadarWindow : public IWindow
{
public:
    // Takes the craft's new radar ranges.
    virtual void RefreshRange() = 0;
};

// The outposts the field server reports, by map number, with the state each outpost message leads to
// (1 war announced, 2 war running, 3 war ended, 4 protector destroyed, 5 reset started, 6 reset
// destroyed, 7 reset succeeded).
class IOutpostStatusWindow : public IWindow
{
public:
    // Finds the outpost of the pilot's current map; 1 when the pilot is on one.
    virtual BOOL Reset() = 0;
    // A war's information: a new record, its state, and its reset by the seconds left or the period.
    virtual void OnOutpostWarInfo(uint16_t map, int state, uint8_t influence, const CDateTime& start,
                                  const CDateTime& close, int32_t resetRemaining) = 0;
    virtual void SetOutpostState(int state, uint16_t map) = 0;
    virtual void SetResetPeriod(uint16_t map, const CDateTime& start, const CDateTime& end) = 0;
    virtual void SetInfluence(uint16_t map, uint8_t influence) = 0;
    virtual void RemoveOutpost(uint16_t map) = 0;
    virtual BOOL HasOutposts() const = 0;
};

// The aim cursor and the markers of the targets.
class ITargetHud : public IWindow
{
public:
    // The aim state of this frame (TARGET_AIM_STATE); the city pilot clears it with 0.
    virtual void SetSuppressed(int state) = 0;
    // Any state but none keeps the primary aim on the current target alone.
    virtual bool IsSuppressed() const = 0;
    // 0 while the pointer steers freely; the pointer is not mirrored then.
    virtual int GetCursorMode() const = 0;
    // A window that takes the pointer for its frame drives the cursor while `on`: the aim states
    // handed meanwhile do not replace its cursor. A shape of 0 or more becomes the cursor mode.
    virtual void SetCursorOverride(int on, int shape) = 0;
    virtual bool IsCursorOverride() const = 0;
    // The four marker passes and the targets, drawn in the field.
    virtual void RenderMarkers() = 0;
    virtual void RenderTargets() = 0;
    // The aim cursor at a point of the client area.
    virtual void RenderAimCursor(int x, int y) = 0;
    // The small health gauge of a marker, for a ratio of 0 to 1, at a unit's screen point; the
    // name tags draw it for the members of the own formation.
    virtual void DrawNameGauge(int x, int y, float ratio) = 0;
};

// The notice pictures shown in the middle of the screen.
class ICenterNoticeImage : public IWindow
{
};

// The notice of the respawn point.
class IRespawnNotice : public IWindow
{
public:
    // Shows notice picture 1 or 2.
    virtual void Show(int image) = 0;
};

// The transition overlay shown between screens (start-up, closing sequence), of one kind and
// lasting a number of seconds; the application owns it.
class IFadingOverlay
{
public:
    virtual ~IFadingOverlay() = default;
    virtual HRESULT InitDeviceObjects() = 0;
    virtual HRESULT RestoreDeviceObjects() = 0;
    virtual HRESULT InvalidateDeviceObjects() = 0;
    virtual HRESULT DeleteDeviceObjects() = 0;
    virtual void TickElapsed(float elapsed) = 0;
    virtual void Render() = 0;
    // 1 when the message was consumed.
    virtual int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    virtual bool IsFinished() const = 0;
    // Ends the overlay at once.
    virtual void Finish() = 0;
    virtual int GetKind() const = 0;
};

// The in-game main window itself.
class IHudWindows : public IWindow
{
public:
    // The HUD windows it hands out; null where the window does not exist.
    virtual IMessageBoxes* MessageBoxes() = 0;
    virtual IMainHud* MainHud() = 0;
    virtual IQuickSlotBar* QuickSlotBar() = 0;
    virtual IStatusIconBar* StatusIconBar() = 0;
    virtual IWeaponHud* WeaponHud() = 0;
    virtual IHitDirectionHud* HitDirectionHud() = 0;
    virtual IRadarWindow* RadarWindow() = 0;
    virtual IOutpostStatusWindow* OutpostStatusWindow() = 0;
    virtual ITargetHud* TargetHud() = 0;
    virtual ICenterNoticeImage* CenterNotice() = 0;
    virtual IRespawnNotice* RespawnNotice() = 0;

    // Pictures of the interface archive ("interface.tex"); null without the archive or the entry.
    virtual CGameDataEntry* FindImage(std::string_view name) const = 0;

    // Lines and notices.
    // A line only privileged pilots see (account type 0x180): 1 when it was shown, else 0.
    virtual int ShowPrivilegedNotice(const char* text, DWORD colour, int kind) = 0;
    // A line of the character's own messages.
    virtual void ShowCharacterMessage(const char* text, DWORD colour, int type) = 0;
    // The FAQ button blinks with a period of 1 second (0 stops it).
    virtual void BlinkFaqButton(int on) = 0;
    // Points the help window at a screen position; the help window in a mode.
    virtual void ShowHelpPointer(int help, int x, int y) = 0;
    virtual void ShowHelpWindow(int mode) = 0;
    // The attention flag of menu button 0 or 1 at the bottom right, beside which help points.
    virtual int IsHelpAttentionSet(int) const { return 0; }
    // The centre notice picture (0 to 3) with a flag and its show and fade seconds.
    virtual void ShowCenterNotice(int image, int flag, float seconds, float fade) = 0;
    // The picture the centre notice shows; -1 while it shows none.
    virtual int GetCenterNoticeImage() const = 0;
    virtual void NotifyBonusStat(int points) = 0;
    virtual void ShowCouponButton() = 0;
    virtual void HideCouponButton() = 0;
    // The colour of a blinking caption at a time of its period.
    virtual DWORD GetBlinkColor(float time, int mode, float period, float fade) const = 0;
    // Places the background strip of one input-method candidate line.
    virtual void SetGaugePosition(int x, int y, int width, int shown) = 0;
    // The pulsing mark of a request awaiting its answer; nothing while the phase is negative.
    virtual void RenderWaitMark(float phase) = 0;
    // A text in the tooltip's small font and its grey.
    virtual void DrawSmallText(int x, int y, const char* text) = 0;

    // A weapon's magazine as the account's premium card doubles it.
    virtual int ScaleByEventBonus(int value) const = 0;


    // Windows of the game main.
    // Closes the in-game window set (inventory, character, tooltip, pop-ups, trade state).
    virtual void CloseAllWindows() = 0;
    // Closes the window set the left panel shows when it is of that kind (2: trade with inventory).
    virtual void CloseByKind(int kind) = 0;
    virtual void OpenInventory(int open, int layout) = 0;
    virtual void ChangeCursorMode(int mode, int layout) = 0;
    // The radar shows the field or the city map by the application's city mode.
    virtual void RadarPassThrough() = 0;
    virtual void NextQuickSlotPage() = 0;
    // The quick-slot bar's item number at a row and slot; 0 for an empty slot.
    virtual int32_t GetQuickSlotItem(int row, int slot) const = 0;
    // The kind of the building being entered or left.
    virtual void SetBuildingKind(int kind) = 0;

    // The state the interface and the own craft read.
    // A window holds the mouse (the block flag, set while blocking boxes are open).
    virtual int IsBlockingWindow() const = 0;
    virtual void SetBlockingWindow(int on) = 0;
    // The windows counted as blocking the game main (the trade-partner box): one closed, when the
    // count reaches 0 the block flag goes; and the count back at 0 for a new map.
    virtual void ReleaseBlock() = 0;
    // Counts one more blocking window up (the item sub-windows count themselves).
    virtual void RaiseBlock() = 0;
    // The one-line tooltip at the point; null text clears it.
    virtual int SetToolTipText(int x, int y, const char* text) = 0;
    virtual void ResetBlockCount() = 0;
    virtual int GetBlockCount() const = 0;
    // 2 while a personal-shop dialog is open.
    virtual int GetShopDialogState() const = 0;
    // A window the joystick's cursor leaves alone for an A-gear is open.
    virtual bool HoldsJoystickCursor() const = 0;
    // How far the in-game interface is shifted up, in pixels.
    virtual int GetVerticalOffset() const = 0;
    // 1 while Alt is held: the cursor is free and primary weapons hold fire.
    virtual int IsAltPick() const = 0;
    // The pointer steers the craft: the field state with no side panel, box, player menu or
    // city in the way, while the mouse flight option is on.
    virtual bool IsFlightInputAllowed() const = 0;
    virtual int GetLayout() const = 0;
    virtual int GetCursorMode() const = 0;
    virtual ITEM_PANEL_LAYOUT& PanelLayout() = 0;

    // The interface's passes over the game main's windows.
    virtual BOOL HasItemAtCursor() const = 0;
    virtual BOOL WantsMenuButtonLayout() const = 0;
    // The hover word of the message being handled starts at 0.
    virtual void ClearHover() = 0;
    // The handler of the inventory, trade, community and option windows as a group.
    virtual int LayoutWindows(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    // The side panels' windows and the option window, as their panel modes show them.
    virtual void RenderPanelWindows() = 0;
    // F1's help pictures, in the window layers.
    virtual void RenderTooltips() = 0;
    virtual void RenderItemIconAtCursor() = 0;
    virtual void LayoutMenuButtons() = 0;
    // The one-line tooltip on its frame.
    virtual void RenderGaugeCaption() = 0;
    virtual void RenderObserverView() = 0;
    virtual void TickLayout() = 0;
    // The full interface was switched on (1) or off (0) by its hot key.
    virtual void OnFullInterfaceChanged(int full) = 0;
};
