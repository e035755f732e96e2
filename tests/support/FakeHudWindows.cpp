/*
 * Stands in for the HUD's window family so that code under test can run without real windows.
 * Calls that change or draw something are written down through NoteFaceCall, and questions go to
 * FaceAnswer with a default, so no window logic runs here. The accessors return the header's face
 * pointers, which lets a caller walk from the family to whichever window object the test has put
 * there. A setter does not feed its matching getter; the panel layout is the exception, a real
 * member handed out by reference.
 */
#include "support/FakeHudWindows.h"

#include "data/GameData.h"
#include "data/Item.h"
#include "faces/Faces.h"
#include "support/FakeFaceRecordInternal.h"
#include "ui/UIWindow.h"

// The message is not passed on to the member windows. It is noted first and then answered, with
// UI_MESSAGE_NOT_CONSUMED as the default, so a test that wants the HUD to take a message has to
// supply another answer.
int CFakeHudWindows::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The string names the interface method, not the fake class. It is plain text that the
    // compiler does not check, so renaming a method means changing the string here and wherever a
    // test spells it.
    NoteFaceCall("IHudWindows::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IHudWindows::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeHudWindows::Render()
{
    NoteFaceCall("IHudWindows::Render");
}

void CFakeHudWindows::Tick()
{
    NoteFaceCall("IHudWindows::Tick");
}

BOOL CFakeHudWindows::IsShown() const
{
    // An empty brace list has no type of its own, so the template argument has to be spelled out.
    // Here it makes the default a BOOL of 0, which is FALSE, even after SetShown(TRUE), because
    // SetShown only leaves a note.
    return FaceAnswer<BOOL>("IHudWindows::IsShown", {});
}

void CFakeHudWindows::SetShown(BOOL shown)
{
    NoteFaceCall("IHudWindows::SetShown", shown);
}

// Like the accessors below, this reads its face pointer afresh on each call and notes nothing. A
// test can therefore swap the pointer between two calls, and the caller gets null if the test set
// null. Ownership stays where it was.
IMessageBoxes* CFakeHudWindows::MessageBoxes()
{
    return messageBoxesFace;
}

IMainHud* CFakeHudWindows::MainHud()
{
    return mainHudFace;
}

IQuickSlotBar* CFakeHudWindows::QuickSlotBar()
{
    return quickSlotBarFace;
}

IStatusIconBar* CFakeHudWindows::StatusIconBar()
{
    return statusIconBarFace;
}

IWeaponHud* CFakeHudWindows::WeaponHud()
{
    return weaponHudFace;
}

IHitDirectionHud* CFakeHudWindows::HitDirectionHud()
{
    return hitDirectionHudFace;
}

IRadarWindow* CFakeHudWindows::RadarWindow()
{
    return radarWindowFace;
}

IOutpostStatusWindow* CFakeHudWindows::OutpostStatusWindow()
{
    return outpostStatusWindowFace;
}

ITargetHud* CFakeHudWindows::TargetHud()
{
    return targetHudFace;
}

ICenterNoticeImage* CFakeHudWindows::CenterNotice()
{
    return centerNoticeFace;
}

IRespawnNotice* CFakeHudWindows::RespawnNotice()
{
    return respawnNoticeFace;
}

// With an archive set, its result is final: a name it does not find is not tried again through
// FaceAnswer. Prepared answers for this method count only while interfaceArchive is null.
CGameDataEntry* CFakeHudWindows::FindImage(std::string_view name) const
{
    if (interfaceArchive) return interfaceArchive->Find(name);
    return FaceAnswer<CGameDataEntry*>("IHudWindows::FindImage", {}, name);
}

// Both a command and a question, so it notes the call and then asks for the result. The two
// argument lists must stay the same, or the note and the answer would describe different calls.
int CFakeHudWindows::ShowPrivilegedNotice(const char* text, DWORD colour, int kind)
{
    NoteFaceCall("IHudWindows::ShowPrivilegedNotice", text, colour, kind);
    return FaceAnswer<int>("IHudWindows::ShowPrivilegedNotice", {}, text, colour, kind);
}

void CFakeHudWindows::ShowCharacterMessage(const char* text, DWORD colour, int type)
{
    NoteFaceCall("IHudWindows::ShowCharacterMessage", text, colour, type);
}

void CFakeHudWindows::BlinkFaqButton(int on)
{
    NoteFaceCall("IHudWindows::BlinkFaqButton", on);
}

void CFakeHudWindows::ShowHelpPointer(int help, int x, int y)
{
    NoteFaceCall("IHudWindows::ShowHelpPointer", help, x, y);
}

void CFakeHudWindows::ShowHelpWindow(int mode)
{
    NoteFaceCall("IHudWindows::ShowHelpWindow", mode);
}

void CFakeHudWindows::ShowCenterNotice(int image, int flag, float seconds, float fade)
{
    NoteFaceCall("IHudWindows::ShowCenterNotice", image, flag, seconds, fade);
}

// ShowCenterNotice stores no image, so after ShowCenterNotice(5, ...) this still asks with a
// default of 0.
int CFakeHudWindows::GetCenterNoticeImage() const
{
    return FaceAnswer<int>("IHudWindows::GetCenterNoticeImage", {});
}

void CFakeHudWindows::NotifyBonusStat(int points)
{
    NoteFaceCall("IHudWindows::NotifyBonusStat", points);
}

void CFakeHudWindows::ShowCouponButton()
{
    NoteFaceCall("IHudWindows::ShowCouponButton");
}

void CFakeHudWindows::HideCouponButton()
{
    NoteFaceCall("IHudWindows::HideCouponButton");
}

DWORD CFakeHudWindows::GetBlinkColor(float time, int mode, float period, float fade) const
{
    return FaceAnswer<DWORD>("IHudWindows::GetBlinkColor", {}, time, mode, period, fade);
}

void CFakeHudWindows::SetGaugePosition(int x, int y, int width, int shown)
{
    NoteFaceCall("IHudWindows::SetGaugePosition", x, y, width, shown);
}

void CFakeHudWindows::DrawSmallText(int x, int y, const char* text)
{
    NoteFaceCall("IHudWindows::DrawSmallText", x, y, text);
}

void CFakeHudWindows::RenderWaitMark(float phase)
{
    NoteFaceCall("IHudWindows::RenderWaitMark", phase);
}

// The first value after the name is the default and the second is the call's own argument. For 50
// the default is 50, so the amount comes back unscaled unless a test answers otherwise.
int CFakeHudWindows::ScaleByEventBonus(int value) const
{
    return FaceAnswer<int>("IHudWindows::ScaleByEventBonus", value, value);
}

void CFakeHudWindows::CloseAllWindows()
{
    NoteFaceCall("IHudWindows::CloseAllWindows");
}

void CFakeHudWindows::CloseByKind(int kind)
{
    NoteFaceCall("IHudWindows::CloseByKind", kind);
}

void CFakeHudWindows::OpenInventory(int open, int layout)
{
    NoteFaceCall("IHudWindows::OpenInventory", open, layout);
}

void CFakeHudWindows::ChangeCursorMode(int mode, int layout)
{
    NoteFaceCall("IHudWindows::ChangeCursorMode", mode, layout);
}

void CFakeHudWindows::RadarPassThrough()
{
    NoteFaceCall("IHudWindows::RadarPassThrough");
}

void CFakeHudWindows::NextQuickSlotPage()
{
    NoteFaceCall("IHudWindows::NextQuickSlotPage");
}

int32_t CFakeHudWindows::GetQuickSlotItem(int row, int slot) const
{
    return FaceAnswer<int32_t>("IHudWindows::GetQuickSlotItem", {}, row, slot);
}

void CFakeHudWindows::SetBuildingKind(int kind)
{
    NoteFaceCall("IHudWindows::SetBuildingKind", kind);
}

int CFakeHudWindows::IsBlockingWindow() const
{
    return FaceAnswer<int>("IHudWindows::IsBlockingWindow", {});
}

void CFakeHudWindows::SetBlockingWindow(int on)
{
    NoteFaceCall("IHudWindows::SetBlockingWindow", on);
}

void CFakeHudWindows::ReleaseBlock()
{
    NoteFaceCall("IHudWindows::ReleaseBlock");
}

// No counter stands behind the block calls. Two calls to RaiseBlock leave two notes, and
// GetBlockCount still asks with a default of 0.
void CFakeHudWindows::RaiseBlock()
{
    NoteFaceCall("IHudWindows::RaiseBlock");
}

int CFakeHudWindows::SetToolTipText(int x, int y, const char* text)
{
    // Null text is replaced before noting, so a null and an empty tooltip leave the same note.
    NoteFaceCall("IHudWindows::SetToolTipText", x, y, text ? text : "");
    // The result is fixed at 1 and does not go through FaceAnswer, so a prepared answer has no
    // effect on it.
    return 1;
}

void CFakeHudWindows::ResetBlockCount()
{
    NoteFaceCall("IHudWindows::ResetBlockCount");
}

int CFakeHudWindows::GetBlockCount() const
{
    return FaceAnswer<int>("IHudWindows::GetBlockCount", 0);
}

int CFakeHudWindows::GetShopDialogState() const
{
    return FaceAnswer<int>("IHudWindows::GetShopDialogState", {});
}

bool CFakeHudWindows::HoldsJoystickCursor() const
{
    return FaceAnswer<bool>("IHudWindows::HoldsJoystickCursor", {});
}

int CFakeHudWindows::GetVerticalOffset() const
{
    return FaceAnswer<int>("IHudWindows::GetVerticalOffset", {});
}

int CFakeHudWindows::IsAltPick() const
{
    return FaceAnswer<int>("IHudWindows::IsAltPick", {});
}

// The default is false, so code that waits for this permission stays idle until a test answers
// true.
bool CFakeHudWindows::IsFlightInputAllowed() const
{
    return FaceAnswer<bool>("IHudWindows::IsFlightInputAllowed", {});
}

int CFakeHudWindows::GetLayout() const
{
    return FaceAnswer<int>("IHudWindows::GetLayout", {});
}

int CFakeHudWindows::GetCursorMode() const
{
    return FaceAnswer<int>("IHudWindows::GetCursorMode", {});
}

ITEM_PANEL_LAYOUT& CFakeHudWindows::PanelLayout()
{
    NoteFaceCall("IHudWindows::PanelLayout");
    // The caller gets the member itself, not a copy. What it writes is still there on the next
    // call, and the reference is valid only as long as this fake lives.
    return m_PanelLayoutValue;
}

BOOL CFakeHudWindows::HasItemAtCursor() const
{
    return FaceAnswer<BOOL>("IHudWindows::HasItemAtCursor", {});
}

BOOL CFakeHudWindows::WantsMenuButtonLayout() const
{
    return FaceAnswer<BOOL>("IHudWindows::WantsMenuButtonLayout", {});
}

void CFakeHudWindows::ClearHover()
{
    NoteFaceCall("IHudWindows::ClearHover");
}

// Noted and answered in the same way as WndProc, but the default is 0 instead of
// UI_MESSAGE_NOT_CONSUMED.
int CFakeHudWindows::LayoutWindows(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IHudWindows::LayoutWindows", msg, wParam, lParam);
    return FaceAnswer<int>("IHudWindows::LayoutWindows", {}, msg, wParam, lParam);
}

void CFakeHudWindows::RenderPanelWindows()
{
    NoteFaceCall("IHudWindows::RenderPanelWindows");
}

void CFakeHudWindows::RenderTooltips()
{
    NoteFaceCall("IHudWindows::RenderTooltips");
}

void CFakeHudWindows::RenderItemIconAtCursor()
{
    NoteFaceCall("IHudWindows::RenderItemIconAtCursor");
}

void CFakeHudWindows::LayoutMenuButtons()
{
    NoteFaceCall("IHudWindows::LayoutMenuButtons");
}

void CFakeHudWindows::RenderGaugeCaption()
{
    NoteFaceCall("IHudWindows::RenderGaugeCaption");
}

void CFakeHudWindows::RenderObserverView()
{
    NoteFaceCall("IHudWindows::RenderObserverView");
}

void CFakeHudWindows::TickLayout()
{
    NoteFaceCall("IHudWindows::TickLayout");
}

void CFakeHudWindows::OnFullInterfaceChanged(int full)
{
    NoteFaceCall("IHudWindows::OnFullInterfaceChanged", full);
}
