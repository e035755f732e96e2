#pragma once
// Fakes of the HUD's windows and the message boxes, recording into the face record
// (support/FakeFaceRecord.h). The family hands out its fake windows; a test points a
// `...Face` member at a real window or at null to change that.

#include "core/DateTime.h"
#include "faces/HudWindows.h"
#include "faces/MessageBoxes.h"
#include "support/FakeFaceRecord.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// A forward declaration is enough because the header only stores a pointer. The source file that
// calls Find on it needs the full type and includes data/GameData.h.
class CGameData;

// Holds no list of boxes. Adding a box therefore changes nothing in the object that HasBox or
// CountBoxes could look up, and a test that needs a box to exist has to arrange those answers
// itself.
class CFakeMessageBoxes : public IMessageBoxes
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void AddMessageBox(const char* text, int type, int32_t param1, int32_t param2, int seconds,
                       uint32_t extra1, uint32_t extra2, const char* input) override;
    void AddTimedMessageBox(const char* text, int type, int seconds, const char* format, int32_t param1,
                            int32_t param2, uint32_t extra1, uint32_t extra2) override;
    void ClearChoices() override;
    void AddChoice(const char* label, int columns) override;
    int HasBox(int type) const override;
    int HasBoxWithText(int type, const char* input) const override;
    bool HasBoxes() const override;
    size_t CountBoxes() const override;
    void ForEachBox(int type, const std::function<void(CMessageBox&)>& visit) override;
    // Does nothing at all: the visitor is not called and no note is left. Code that walks the open
    // boxes sees none, whatever was added before, and a test cannot tell from the record that the
    // walk took place.
    void ForEachOpenBox(const std::function<void(CMessageBox&)>&) override {}
    void CloseBox(int type) override;
    void ConfirmTopBox(int cancel) override;
    void ClearTypingBoxes() override;
    void RenderBoxes() override;
    int OfferMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    int IsRefusingInvitations() const override;
    void SetRefusingInvitations(int on) override;
};

// The gauge setters have no getters beside them and no fields behind them, so a test learns what
// was set from the recorded calls and not from this object.
class CFakeMainHud : public IMainHud
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void LayoutGauges() override;
    void UpdateGauges() override;
    void SetExp(float percent) override;
    void ClearEventLines() override;
    void ClearEventBonuses() override;
    // The span is a view of the caller's bytes, not a copy. The bytes must stay valid during the
    // call, and anything needed afterwards has to be copied out before it returns.
    void SetEventArea(int area, int on, int silent, std::span<const uint8_t> notice) override;
    void SetInternetCafeBonus(int on) override;
    void SetEnergy(float value, float maximum) override;
    void SetShield(float value, float maximum) override;
    void SetSp(float value, float maximum) override;
    void SetFuel(float value, float maximum) override;
    void SetBoosterRatio(float charge, float maximum) override;
    void SetSpeedRatio(float speed, float minimum, float maximum) override;
    void AddGiftNotice(std::span<const uint8_t> notice) override;
    void RenderReduced() override;
    void RenderCity() override;
    void RemoveFirstNotice() override;
};

class CFakeQuickSlotBar : public IQuickSlotBar
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void RebindSlots() override;
    void Refresh() override;
    int IsInside(int x, int y) const override;
};

// The bit masks are not kept in the object. After SetState(6) and ClearStates(2) there is no field
// here holding the remaining 4; a test that cares about the result has to work it out from the two
// calls.
class CFakeStatusIconBar : public IStatusIconBar
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void SetBlink(uint32_t bits) override;
    void SetState(uint32_t bits) override;
    void ClearStates(uint32_t bits) override;
};

// Has a single method and none of the message, drawing or visibility calls that the other windows
// handed out by CFakeHudWindows have, so it cannot be treated as one more shown or hidden window.
class CFakeWeaponHud : public IWeaponHud
{
public:
    void Refresh(int weapon) override;
};

class CFakeHitDirectionHud : public IHitDirectionHud
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void SetHit(int arc) override;
    void ClearArcs() override;
};

class CFakeRadarWindow : public IRadarWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void RefreshRange() override;
};

// The dates are noted as their text ("2024-05-01 20:00:00").
class CFakeOutpostStatusWindow : public IOutpostStatusWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    BOOL Reset() override;
    // The dates arrive by reference, and a note made as text keeps their value at the time of the
    // call even if the caller changes the objects later.
    void OnOutpostWarInfo(uint16_t map, int state, uint8_t influence, const CDateTime& start, const CDateTime& close,
                          int32_t resetRemaining) override;
    void SetOutpostState(int state, uint16_t map) override;
    void SetResetPeriod(uint16_t map, const CDateTime& start, const CDateTime& end) override;
    void SetInfluence(uint16_t map, uint8_t influence) override;
    void RemoveOutpost(uint16_t map) override;
    // No list of maps is held in the object, so OnOutpostWarInfo and RemoveOutpost do not add to
    // or take from anything this could count.
    BOOL HasOutposts() const override;
};

// SetSuppressed and IsSuppressed, like SetCursorOverride and IsCursorOverride, look like pairs,
// but no field joins them. A test that needs the suppressed state has to prepare the answer as
// well as let the setter run.
class CFakeTargetHud : public ITargetHud
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void SetSuppressed(int state) override;
    bool IsSuppressed() const override;
    int GetCursorMode() const override;
    void SetCursorOverride(int on, int shape) override;
    bool IsCursorOverride() const override;
    void RenderMarkers() override;
    void RenderTargets() override;
    void RenderAimCursor(int x, int y) override;
    void DrawNameGauge(int x, int y, float ratio) override;
};

class CFakeCenterNoticeImage : public ICenterNoticeImage
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
};

class CFakeRespawnNotice : public IRespawnNotice
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void Show(int image) override;
};

// Not part of the family below: CFakeHudWindows has neither a member nor an accessor for it, so a
// test that needs an overlay creates its own and keeps it alive while it is in use.
class CFakeFadingOverlay : public IFadingOverlay
{
public:
    // The device calls return an HRESULT, in which zero counts as success and negative values as
    // failure. That is the reverse of the int and BOOL results elsewhere in this header, where
    // zero means no.
    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void TickElapsed(float elapsed) override;
    void Render() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool IsFinished() const override;
    void Finish() override;
    int GetKind() const override;
};

// Owns its fake windows by value, so they are created and destroyed with it and need no clean-up.
// A pointer taken from an accessor must not outlive this object unless the test has put a window
// of its own there.
class CFakeHudWindows : public IHudWindows
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    IMessageBoxes* MessageBoxes() override;
    IMainHud* MainHud() override;
    IQuickSlotBar* QuickSlotBar() override;
    IStatusIconBar* StatusIconBar() override;
    IWeaponHud* WeaponHud() override;
    IHitDirectionHud* HitDirectionHud() override;
    IRadarWindow* RadarWindow() override;
    IOutpostStatusWindow* OutpostStatusWindow() override;
    ITargetHud* TargetHud() override;
    ICenterNoticeImage* CenterNotice() override;
    IRespawnNotice* RespawnNotice() override;
    // Const although it may search the archive: the method only reads the interfaceArchive
    // pointer, and constness does not extend to what that points at.
    CGameDataEntry* FindImage(std::string_view name) const override;
    int ShowPrivilegedNotice(const char* text, DWORD colour, int kind) override;
    void ShowCharacterMessage(const char* text, DWORD colour, int type) override;
    void BlinkFaqButton(int on) override;
    void ShowHelpPointer(int help, int x, int y) override;
    void ShowHelpWindow(int mode) override;
    void ShowCenterNotice(int image, int flag, float seconds, float fade) override;
    int GetCenterNoticeImage() const override;
    void NotifyBonusStat(int points) override;
    void ShowCouponButton() override;
    void HideCouponButton() override;
    DWORD GetBlinkColor(float time, int mode, float period, float fade) const override;
    void SetGaugePosition(int x, int y, int width, int shown) override;
    void RenderWaitMark(float phase) override;
    void DrawSmallText(int x, int y, const char* text) override;
    int ScaleByEventBonus(int value) const override;
    void CloseAllWindows() override;
    void CloseByKind(int kind) override;
    void OpenInventory(int open, int layout) override;
    void ChangeCursorMode(int mode, int layout) override;
    void RadarPassThrough() override;
    void NextQuickSlotPage() override;
    int32_t GetQuickSlotItem(int row, int slot) const override;
    void SetBuildingKind(int kind) override;
    int IsBlockingWindow() const override;
    void SetBlockingWindow(int on) override;
    void ReleaseBlock() override;
    void RaiseBlock() override;
    int SetToolTipText(int x, int y, const char* text) override;
    void ResetBlockCount() override;
    int GetBlockCount() const override;
    int GetShopDialogState() const override;
    bool HoldsJoystickCursor() const override;
    int GetVerticalOffset() const override;
    int IsAltPick() const override;
    bool IsFlightInputAllowed() const override;
    int GetLayout() const override;
    int GetCursorMode() const override;
    // Returns a plain reference, so it cannot express that there is no layout; m_PanelLayoutValue
    // exists to give it something to refer to.
    ITEM_PANEL_LAYOUT& PanelLayout() override;
    BOOL HasItemAtCursor() const override;
    BOOL WantsMenuButtonLayout() const override;
    void ClearHover() override;
    int LayoutWindows(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void RenderPanelWindows() override;
    void RenderTooltips() override;
    void RenderItemIconAtCursor() override;
    void LayoutMenuButtons() override;
    void RenderGaugeCaption() override;
    void RenderObserverView() override;
    void TickLayout() override;
    void OnFullInterfaceChanged(int full) override;
    // Each window comes as a pair: the fake itself and the pointer the accessor returns. Tests can
    // still reach the fake by its own name after the pointer has been changed, and setting the
    // pointer back to its address restores the default.
    CFakeMessageBoxes messageBoxes;
    // The address lies inside this very object, so it fits only this instance. A pointer copied
    // into another instance would still lead to the windows of the first one.
    IMessageBoxes* messageBoxesFace = &messageBoxes;
    CFakeMainHud mainHud;
    IMainHud* mainHudFace = &mainHud;
    CFakeQuickSlotBar quickSlotBar;
    IQuickSlotBar* quickSlotBarFace = &quickSlotBar;
    CFakeStatusIconBar statusIconBar;
    IStatusIconBar* statusIconBarFace = &statusIconBar;
    CFakeWeaponHud weaponHud;
    IWeaponHud* weaponHudFace = &weaponHud;
    CFakeHitDirectionHud hitDirectionHud;
    IHitDirectionHud* hitDirectionHudFace = &hitDirectionHud;
    CFakeRadarWindow radarWindow;
    IRadarWindow* radarWindowFace = &radarWindow;
    CFakeOutpostStatusWindow outpostStatusWindow;
    IOutpostStatusWindow* outpostStatusWindowFace = &outpostStatusWindow;
    CFakeTargetHud targetHud;
    // Held as the interface type and not as CFakeTargetHud, which is what allows a real window to
    // be put here. The test keeps ownership of such a window, since nothing in this class deletes
    // it.
    ITargetHud* targetHudFace = &targetHud;
    CFakeCenterNoticeImage centerNotice;
    ICenterNoticeImage* centerNoticeFace = &centerNotice;
    CFakeRespawnNotice respawnNotice;
    IRespawnNotice* respawnNoticeFace = &respawnNotice;
    // Stripping the reference from the accessor's return type gives the plain layout type, so the
    // member matches what PanelLayout returns. The braces value-initialise it, so a test that
    // fills in nothing reads defined values and not leftover memory.
    std::remove_cvref_t<ITEM_PANEL_LAYOUT&> m_PanelLayoutValue{};
    // The interface archive the pictures are found in, when a test hands it.
    CGameData* interfaceArchive = nullptr;
};
