#include "support/FakeHudWindows.h"

#include "data/GameData.h"
#include "data/Item.h"
#include "faces/Faces.h"
#include "support/FakeFaceRecordInternal.h"
#include "ui/UIWindow.h"

int CFakeHudWindows::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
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
    return FaceAnswer<BOOL>("IHudWindows::IsShown", {});
}

void CFakeHudWindows::SetShown(BOOL shown)
{
    NoteFaceCall("IHudWindows::SetShown", shown);
}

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

ICharacterInfoWindow* CFakeHudWindows::CharacterInfoWindow()
{
    return characterInfoWindowFace;
}

ICharacterWindow* CFakeHudWindows::CharacterWindow()
{
    return characterWindowFace;
}

CGameDataEntry* CFakeHudWindows::FindImage(std::string_view name) const
{
    if (interfaceArchive) return interfaceArchive->Find(name);
    return FaceAnswer<CGameDataEntry*>("IHudWindows::FindImage", {}, name);
}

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

void CFakeHudWindows::ClearItemToolTip()
{
    NoteFaceCall("IHudWindows::ClearItemToolTip");
}

int CFakeHudWindows::SetPickedItem(const SLOT_RECORD* record, int, int, int source)
{
    NoteFaceCall("IHudWindows::SetPickedItem", record && record->Item ? source : 0);
    return 1;
}

int CFakeHudWindows::SetItemToolTip(uint64_t uniqueNumber, int32_t itemNumber, int x, int y, int count, int compare)
{
    NoteFaceCall("IHudWindows::SetItemToolTip", uniqueNumber, itemNumber, x, y, count, compare);
    return 0;
}

void CFakeHudWindows::ShowInventoryItemToolTip(CItem* item, int x, int y, int compare)
{
    NoteFaceCall("IHudWindows::ShowInventoryItemToolTip", item != nullptr, x, y, compare);
}

void CFakeHudWindows::RefreshCompareToolTip()
{
    NoteFaceCall("IHudWindows::RefreshCompareToolTip");
}

DWORD CFakeHudWindows::GetBlinkColor(float time, int mode, float period, float fade) const
{
    return FaceAnswer<DWORD>("IHudWindows::GetBlinkColor", {}, time, mode, period, fade);
}

void CFakeHudWindows::SetGaugePosition(int x, int y, int width, int shown)
{
    NoteFaceCall("IHudWindows::SetGaugePosition", x, y, width, shown);
}

void CFakeHudWindows::RenderWaitMark(float phase)
{
    NoteFaceCall("IHudWindows::RenderWaitMark", phase);
}

void CFakeHudWindows::SetGiftTarget(const std::string& name)
{
    NoteFaceCall("IHudWindows::SetGiftTarget", name);
}

std::string CFakeHudWindows::GetGiftTarget() const
{
    return FaceAnswer<std::string>("IHudWindows::GetGiftTarget", {});
}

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

void CFakeHudWindows::CloseTradeWindow(int shown)
{
    NoteFaceCall("IHudWindows::CloseTradeWindow", shown);
}

void CFakeHudWindows::ShowItemWindowsAt(int buildingKind, int flag)
{
    NoteFaceCall("IHudWindows::ShowItemWindowsAt", buildingKind, flag);
}

void CFakeHudWindows::AskSellSelected()
{
    NoteFaceCall("IHudWindows::AskSellSelected");
}

void CFakeHudWindows::AskRetrieveSelected()
{
    NoteFaceCall("IHudWindows::AskRetrieveSelected");
}

void CFakeHudWindows::OpenInventory(int open, int layout)
{
    NoteFaceCall("IHudWindows::OpenInventory", open, layout);
}

void CFakeHudWindows::ChangeCursorMode(int mode, int layout)
{
    NoteFaceCall("IHudWindows::ChangeCursorMode", mode, layout);
}

void CFakeHudWindows::OpenSpecialItemWindow(int refresh)
{
    NoteFaceCall("IHudWindows::OpenSpecialItemWindow", refresh);
}

void CFakeHudWindows::ClearQueuedLists()
{
    NoteFaceCall("IHudWindows::ClearQueuedLists");
}

void CFakeHudWindows::ClearItemMarks()
{
    NoteFaceCall("IHudWindows::ClearItemMarks");
}

void CFakeHudWindows::RefreshEquipCache()
{
    NoteFaceCall("IHudWindows::RefreshEquipCache");
}

void CFakeHudWindows::RadarPassThrough()
{
    NoteFaceCall("IHudWindows::RadarPassThrough");
}

void CFakeHudWindows::ShowItemPreviewAt(int x, int y)
{
    NoteFaceCall("IHudWindows::ShowItemPreviewAt", x, y);
}

int CFakeHudWindows::IsEquipCacheValid() const
{
    return FaceAnswer<int>("IHudWindows::IsEquipCacheValid", {});
}

int32_t CFakeHudWindows::GetEquipItemNumber(int position) const
{
    return FaceAnswer<int32_t>("IHudWindows::GetEquipItemNumber", {}, position);
}

void CFakeHudWindows::InvalidateEquipCache()
{
    NoteFaceCall("IHudWindows::InvalidateEquipCache");
}

int32_t CFakeHudWindows::PreviewCashItem(uint32_t itemNumber, int32_t value)
{
    NoteFaceCall("IHudWindows::PreviewCashItem", itemNumber, value);
    return value;
}

void CFakeHudWindows::ClearPreviewItems(int position)
{
    NoteFaceCall("IHudWindows::ClearPreviewItems", position);
}

void CFakeHudWindows::PlaceTargetMarker(float x, float y, float z, bool along)
{
    NoteFaceCall("IHudWindows::PlaceTargetMarker", x, y, z, along);
}

void CFakeHudWindows::OnItemUseTimer(int32_t skillNumber)
{
    NoteFaceCall("IHudWindows::OnItemUseTimer", skillNumber);
}

int CFakeHudWindows::QueueSkillConfirm(int32_t skillNumber, uint32_t memberNumber, uint32_t castTime)
{
    NoteFaceCall("IHudWindows::QueueSkillConfirm", skillNumber, memberNumber, castTime);
    return 1;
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

void CFakeHudWindows::RaiseBlock()
{
    NoteFaceCall("IHudWindows::RaiseBlock");
}

int CFakeHudWindows::SetToolTipText(int x, int y, const char* text)
{
    NoteFaceCall("IHudWindows::SetToolTipText", x, y, text ? text : "");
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

int CFakeHudWindows::IsTradeWindowOpen() const
{
    return FaceAnswer<int>("IHudWindows::IsTradeWindowOpen", {});
}

BOOL CFakeHudWindows::IsTradeInProgress() const
{
    return FaceAnswer<BOOL>("IHudWindows::IsTradeInProgress", {});
}

BOOL CFakeHudWindows::IsTradeLayout() const
{
    return FaceAnswer<BOOL>("IHudWindows::IsTradeLayout", {});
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

int CFakeHudWindows::LayoutWindows(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IHudWindows::LayoutWindows", msg, wParam, lParam);
    return FaceAnswer<int>("IHudWindows::LayoutWindows", {}, msg, wParam, lParam);
}

int CFakeHudWindows::PassMessageToItemWindows(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IHudWindows::PassMessageToItemWindows", msg, wParam, lParam);
    return FaceAnswer<int>("IHudWindows::PassMessageToItemWindows", {}, msg, wParam, lParam);
}

void CFakeHudWindows::RenderInventory()
{
    NoteFaceCall("IHudWindows::RenderInventory");
}

void CFakeHudWindows::RenderCharacterInfo()
{
    NoteFaceCall("IHudWindows::RenderCharacterInfo");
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

void CFakeHudWindows::RenderPickedItem()
{
    NoteFaceCall("IHudWindows::RenderPickedItem");
}

void CFakeHudWindows::RenderItemInfoWindows()
{
    NoteFaceCall("IHudWindows::RenderItemInfoWindows");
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

void CFakeHudWindows::TickItemUseQueues()
{
    NoteFaceCall("IHudWindows::TickItemUseQueues");
}

void CFakeHudWindows::TickLayout()
{
    NoteFaceCall("IHudWindows::TickLayout");
}

void CFakeHudWindows::OnFullInterfaceChanged()
{
    NoteFaceCall("IHudWindows::OnFullInterfaceChanged");
}
