// The item window's two actions that carry the game's item rules: using an item by its kind and
// function code, and moving an item onto or off the craft with the stat checks.
#include "windows/items/ItemWindow.h"

#include "core/FixedField.h"
#include "data/GameRules.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemKind.h"
#include "data/ItemStore.h"
#include "faces/WindowServices.h"
#include "platform/DebugOut.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/ItemWindows.h"
#include "faces/MissionWindows.h"
#include "faces/MessageBoxes.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "windows/items/ItemWindowHost.h"
#include "world/AttackManager.h"
#include "world/Formation.h"
#include "world/MyGear.h"
#include "world/MyGearFlight.h"
#include "world/SkillManager.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// In this lesson MoveItem equips through the item store directly and sends no request.
constexpr int kUseTutorialEquipLesson = 6;
constexpr int kUseStatCount = 6;
// Parameter kinds 1 to 6 stand for the six stats, so kind 1 is index 0 of UseStat and kind 6 is
// index 5.
constexpr int kUseFirstStatParam = 1;

// How a use request goes out.
enum USE_USE_ROUTE
{
    USE_USE_SEND = 0,    // SendMsg
    USE_USE_WRITE = 1,   // a pre-built message
    USE_USE_CHECKED = 2, // a pre-built message, not sent in the arena without its connection
};

// The own pilot's index on the field server; 0 without an own craft.
uint16_t UseOwnIndex()
{
    const CHARACTER_INFO* own = itemwin::OwnCharacter();
    return own ? own->ClientIndex : 0;
}

// The order of this table ties three things together: parameter kind minus 1, the index into
// ReqStat and the field of the block. Changing it shifts all the stat checks. The index is not
// tested, so callers must keep it between 0 and 5.
int16_t& UseStat(GEAR_STAT& stats, int index)
{
    int16_t* const fields[kUseStatCount] = {&stats.AttackPart, &stats.DefensePart, &stats.FuelPart,
                                         &stats.SoulPart,   &stats.ShieldPart,  &stats.DodgePart};
    return *fields[index];
}

// Returns a copy, so the checks below can add and subtract freely without touching the character's
// own totals. Without a character all stats are 0.
GEAR_STAT UseOwnStats()
{
    const CHARACTER_INFO* own = itemwin::OwnCharacter();
    return own ? own->TotalGearStat : GEAR_STAT{};
}

// Every stat of the block reaches the definition's requirement.
bool UseMeetsRequirements(GEAR_STAT stats, const ITEM_INFO* info)
{
    // An item without a definition sets no requirement.
    if (!info) return true;
    for (int i = 0; i < kUseStatCount; ++i)
        if (UseStat(stats, i) < info->ReqStat[i]) return false;
    return true;
}

// The item's parameters with its rare fixes applied.
const ITEM_INFO* UseParamsOf(CItem* item)
{
    if (!item) return nullptr;
    const ITEM_INFO* record = item->GetItemRecord();
    // Falls back to the plain definition when the item has no record of its own.
    return record ? record : item->GetItemTemplate();
}

// Runs over all eight parameters without filtering, because AddStatBonus and SubtractStatBonus
// ignore kinds that are not stats. A positive sign adds; any other sign subtracts.
void UseApplyParams(GEAR_STAT& stats, const ITEM_INFO* info, int sign)
{
    if (!info) return;
    for (int i = 0; i < 8; ++i)
    {
        if (sign > 0)
            CItemWindow::AddStatBonus(stats, info->ParamKind[i], info->ParamValue[i]);
        else
            CItemWindow::SubtractStatBonus(stats, info->ParamKind[i], info->ParamValue[i]);
    }
}

void UseClearOneLineTip()
{
    itemwin::SetToolTip(0, 0, nullptr);
}

// MoveItem and UnequipToInventory call this with the kind of the item that leaves its position,
// before their request goes out.
void UseCheckSkillsFor(int kind)
{
    if (g_pMyGear && g_pMyGear->GetSkillManager()) g_pMyGear->GetSkillManager()->CheckSkillsForItemKind(kind);
}

// A weapon in that equipment position holds a full magazine of what the bullet loads.
bool UseWeaponFull(const ITEM_INFO& bullet, int position)
{
    CItem* weapon = g_pItemStore ? g_pItemStore->GetItemAtPosition(position) : nullptr;
    const ITEM_INFO* info = weapon ? weapon->GetItemTemplate() : nullptr;
    if (!info) return false;
    // A bullet with this ammo type fits whatever weapon is worn; otherwise both ammo types must be
    // equal, and a mismatch counts as not full.
    constexpr uint8_t kAnyWeapon = 255;
    if (bullet.AmmoType != kAnyWeapon && bullet.AmmoType != info->AmmoType) return false;
    const IHudWindows* main = faces::Hud();
    // The size of a full magazine follows the running event bonus; without the HUD the plain
    // charge of the definition is used.
    const int magazine = main ? main->ScaleByEventBonus(info->Charging) : info->Charging;
    // Full means exactly equal: with a magazine of 100, a weapon holding 99 is not full.
    return weapon->CurrentCount == magazine;
}

} // namespace

void CItemWindow::AddStatBonus(GEAR_STAT& stats, int kind, float value)
{
    if (kind < kUseFirstStatParam || kind >= kUseFirstStatParam + kUseStatCount) return;
    int16_t& stat = UseStat(stats, kind - kUseFirstStatParam);
    stat = static_cast<int16_t>(std::trunc(stat + value));
}

void CItemWindow::SubtractStatBonus(GEAR_STAT& stats, int kind, float value)
{
    if (kind < kUseFirstStatParam || kind >= kUseFirstStatParam + kUseStatCount) return;
    int16_t& stat = UseStat(stats, kind - kUseFirstStatParam);
    stat = static_cast<int16_t>(std::trunc(stat - value));
}

// Both routes other than USE_USE_SEND end in WriteField; USE_USE_CHECKED differs only in the flag
// it passes.
void CItemWindow::SendUseItem(const CRequest& request, int how)
{
    if (how == USE_USE_SEND)
        itemwin::SendField(request);
    else
        itemwin::WriteField(request, how == USE_USE_CHECKED);
}

int CItemWindow::UseItem(uint64_t uniqueNumber)
{
    return g_pItemStore ? UseItem(g_pItemStore->FindItemByUID(uniqueNumber)) : 0;
}

// Returns 1 when the kind has a branch here, which does not mean that a request went out: a card
// without a definition also gives 1. The result is 0 for a null item, an energy item without a
// definition and a kind that cannot be used.
int CItemWindow::UseItem(CItem* item)
{
    if (!item) return 0;
    switch (item->Kind)
    {
    case ITEMKIND_ENERGY:
    {
        const ITEM_INFO* info = itemwin::ItemInfo(static_cast<int32_t>(item->ItemNum));
        if (!info)
        {
            DbgOut("item window: energy item %u has no definition; not used", item->ItemNum);
            return 0;
        }
        UseEnergy(*item, *info);
        return 1;
    }
    case ITEMKIND_CARD:
        if (const ITEM_INFO* info = itemwin::ItemInfo(static_cast<int32_t>(item->ItemNum))) UseCard(*item, *info);
        return 1;
    // These kinds are accepted without an action of their own here, so the refusal line of the
    // default branch does not appear for them.
    case ITEMKIND_ENCHANT:
    case ITEMKIND_TANK:
    case ITEMKIND_GAMBLE:
        return 1;
    case ITEMKIND_BULLET:
        Reload(*item);
        return 1;
    case ITEMKIND_INFLUENCE_BUFF:
        SendUseItem(FieldRequests::ItemUseCard(T_FC_ITEM_USE_INFLUENCE_BUFF, item->UniqueNumber),
                    USE_USE_SEND);
        return 1;
    case ITEMKIND_INFLUENCE_GAMEEVENT:
        SendUseItem(FieldRequests::ItemUseCard(T_FC_ITEM_USE_INFLUENCE_GAMEEVENT, item->UniqueNumber),
                    USE_USE_SEND);
        return 1;
    case ITEMKIND_RANDOMBOX:
        SendUseItem(FieldRequests::ItemUseCard(T_FC_ITEM_USE_RANDOMBOX, item->UniqueNumber), USE_USE_CHECKED);
        // Of all the kinds in this switch only this one also turns requests off, after its own
        // request was handed over.
        SetAppRequestEnable(false);
        return 1;
    case ITEMKIND_SKILL_SUPPORT_ITEM:
        SendUseItem(FieldRequests::ItemUseSkillSupportItem(UseOwnIndex(), item->UniqueNumber),
                    USE_USE_CHECKED);
        return 1;
    default:
    {
        const ITEM_INFO* info = item->GetItemTemplate();
        // The name goes through a std::string because the formatting below needs a terminated
        // text. Without a definition the brackets stay empty.
        const std::string name(info ? FixedFieldText(info->ItemName) : std::string_view());
        char line[128];
        std::snprintf(line, sizeof(line), "道具[%s]无法使用", name.c_str());
        itemwin::SystemLine(line, itemwin::kRefusalColour);
        return 0;
    }
    }
}

// The first parameter kind of the definition decides the path. The stat reset only opens a
// question; the two return items first settle the formation flight; the remaining codes go
// straight to the request.
void CItemWindow::UseEnergy(CItem& item, const ITEM_INFO& info)
{
    constexpr uint8_t kReturnToCity = 90;
    constexpr uint8_t kReturnToBase = 98;
    constexpr uint8_t kStatReset = 102;
    constexpr int kStatResetBox = 80;
    const uint8_t code = info.ParamKind[0];
    if (code == kReturnToCity || code == kReturnToBase)
    {
        if (g_pMyGear && g_pMyGear->GetFormation())
        {
            // Role 1 suspends the flight formation, while the other roles just leave it. Either
            // way this happens before the use request is sent.
            if (g_pMyGear->GetFormation()->GetOwnRole() == 1)
                g_pMyGear->GetFormation()->SuspendFlightFormation(0);
            else
                g_pMyGear->Flight().LeaveFormationFlight();
        }
    }
    else if (code == kStatReset)
    {
        // A second use while the question is open does nothing, so the open box keeps its choices
        // and its item.
        if (itemwin::HasBox(kStatResetBox)) return;
        IMessageBoxes* boxes = itemwin::Boxes();
        if (!boxes) return;
        // The choices must be emptied before the six new ones are added, or those of an earlier
        // question could remain in the list.
        boxes->ClearChoices();
        for (const char* stat : {"攻击", "防御", "燃料", "精神", "回避", "护盾"}) boxes->AddChoice(stat, 2);
        // The box receives the item's unique number, and the return below keeps the request from
        // going out before a stat is chosen.
        itemwin::OpenItemBox("请选择需要初始化的属性点", kStatResetBox, 0, 0, item.UniqueNumber);
        return;
    }
    SendUseItem(FieldRequests::ItemUseEnergy(UseOwnIndex(), item.UniqueNumber, 0), USE_USE_SEND);
    UseClearOneLineTip();
}

// The first parameter kind selects the card's action. Cards that need a name, a text or a
// confirmation open a box carrying their unique number and send nothing yet; the others send their
// request at once.
void CItemWindow::UseCard(CItem& item, const ITEM_INFO& info)
{
    const uint8_t code = info.ParamKind[0];
    const bool hasBoxes = itemwin::Boxes() != nullptr;
    const uint64_t unique = item.UniqueNumber;
    switch (code)
    {
    case 99: itemwin::OpenItemBox("请输入要禁言的角色名称。", 131, 0, 0, unique); return;
    case 110:
        SendUseItem(FieldRequests::ItemUseSummonCard(T_FC_ITEM_USE_CARDITEM_GUILDSUMMON, item.UniqueNumber),
                    USE_USE_SEND);
        return;
    case 111:
        if (hasBoxes) itemwin::OpenItemBox("请输入要召唤的战机名称", 75, 0, 0, unique);
        return;
    case 112:
        SendUseItem(FieldRequests::ItemUseSummonCard(T_FC_ITEM_USE_CARDITEM_RESTORE, item.UniqueNumber),
                    USE_USE_SEND);
        return;
    case 113:
        // Tested before the blocking window is set, so no block is raised when there is no box to
        // open.
        if (!hasBoxes) return;
        itemwin::SetBlockingWindow();
        itemwin::OpenItemBox("请输入要复活的战机名称", 74, 0, 0, unique);
        return;
    case 114:
        if (hasBoxes)
            SendUseItem(FieldRequests::ItemUseCard(T_FC_ITEM_USE_CARDITEM_GUILD, item.UniqueNumber),
                        USE_USE_SEND);
        return;
    case 115:
        SendUseItem(FieldRequests::ItemUseCard(T_FC_ITEM_USE_CARDITEM_MONSTERSUMMON, item.UniqueNumber),
                    USE_USE_SEND);
        return;
    case 116: itemwin::OpenItemBox("请输入新角色名称(\\r变更时会退出\\r)", 82, 0, 0, unique); return;
    case 118:
        // The face window opens in city mode only; elsewhere the player gets a line and the card
        // stays unused.
        if (itemwin::CityMode())
        {
            if (IFaceChangeWindow* face = faces::Window<&IItemWindows::FaceChangeWindow>()) face->Open(1, unique);
        }
        else
            itemwin::SystemLine("相关道具只能在角色状态使用。", itemwin::kWaitColour);
        return;
    case 165:
    {
        char text[128];
        std::snprintf(text, sizeof(text), "%s 转换为经验值吗？", std::string(FixedFieldText(info.ItemName)).c_str());
        itemwin::OpenItemBox(text, 96, 0, 0, unique);
        return;
    }
    case 177: AskCardMessage(&item); return;
    default:
        // A code without a case of its own goes out as a plain item use, by the same route as
        // Reload.
        SendUseItem(FieldRequests::ItemUseItem(UseOwnIndex(), item.UniqueNumber), USE_USE_WRITE);
        UseClearOneLineTip();
        return;
    }
}

// The item is passed on by its unique number, so the open box does not depend on this pointer
// staying valid.
void CItemWindow::AskCardMessage(CItem* item)
{
    if (!item) return;
    itemwin::SetBlockingWindow();
    itemwin::OpenItemBox("请输入信息.                ", 107, 0, 0, item->UniqueNumber);
}

// Needs at least one weapon on the craft. Each full weapon gets its own line, but the request is
// held back only when both positions are full.
void CItemWindow::Reload(CItem& item)
{
    if (!g_pMyGear || (!g_pMyGear->GetPrimaryAttack() && !g_pMyGear->GetSecondaryAttack()))
    {
        itemwin::SystemLine("没有安装的武器", itemwin::kWaitColour);
        return;
    }
    const ITEM_INFO* bullet = item.GetItemTemplate();
    const bool lightFull = bullet && UseWeaponFull(*bullet, POS_PRIMARY_WEAPON);
    if (lightFull) itemwin::SystemLine("子弹已装入", itemwin::kWaitColour);
    const bool heavyFull = bullet && UseWeaponFull(*bullet, POS_SECONDARY_WEAPON);
    if (heavyFull) itemwin::SystemLine("导弹已装入", itemwin::kWaitColour);
    if (lightFull && heavyFull) return;
    SendUseItem(FieldRequests::ItemUseItem(UseOwnIndex(), item.UniqueNumber), USE_USE_WRITE);
    UseClearOneLineTip();
}

// Answers whether the worn support item would still be allowed after this item is gone. Returns 1
// when there is no support item to protect.
int CItemWindow::CanUnequip(CItem* item, int position) const
{
    // The support item is the one whose requirements are checked, so taking it off cannot break
    // them.
    if (position == POS_SUPPORT) return 1;
    GEAR_STAT stats = UseOwnStats();
    // With an own stat of 50, an item giving 10 and a support item requiring 45, the result is 40
    // and the answer is no.
    UseApplyParams(stats, UseParamsOf(item), -1);
    CItem* support = g_pItemStore ? g_pItemStore->GetItemAtPosition(POS_SUPPORT) : nullptr;
    if (!support) return 1;
    return UseMeetsRequirements(stats, support->GetItemTemplate()) ? 1 : 0;
}

// Computes the stats as they would be after the swap: new item added, old one subtracted. With 50,
// a new bonus of 3 and an old one of 10 the stat is 43, which fails a requirement of 45.
int CItemWindow::CanSwapEquip(CItem* item, CItem* target, int position) const
{
    GEAR_STAT stats = UseOwnStats();
    UseApplyParams(stats, UseParamsOf(item), +1);
    UseApplyParams(stats, UseParamsOf(target), -1);
    // When the support position itself is swapped, the new item must meet its own requirements; in
    // other positions the worn support item is the one checked.
    CItem* checked = position == POS_SUPPORT ? item : (g_pItemStore ? g_pItemStore->GetItemAtPosition(POS_SUPPORT) : nullptr);
    if (!checked) return 1;
    return UseMeetsRequirements(stats, checked->GetItemTemplate()) ? 1 : 0;
}

// Tries to put the item at the pointer into an equipment position. The refusals come first, so
// nothing is sent or changed unless they all pass. Outside the tutorial lesson the move is only
// requested here; the slots are not altered.
void CItemWindow::MoveItem(int position)
{
    constexpr int kDyeShop = 17;
    if (itemwin::PendingItemCount() > 0) return;
    if (itemwin::OpenBuildingKind() == kDyeShop)
    {
        itemwin::SystemLine("染料商店商店无法使用商店", itemwin::kRefusalColour);
        return;
    }
    if (itemwin::IsPersonalShopOpen())
    {
        itemwin::SystemLine("无法交换个人商店的道具", itemwin::kRefusalColour);
        return;
    }
    CItem* item = m_Picked.Source ? m_Picked.Slot.pItem : nullptr;
    if (!item || item->ItemWindowIndex == position || !IsEquipmentPosition(position)) return;
    const ITEM_INFO* info = item->GetItemTemplate();
    // The definition names the one position the item may go to; a drop on another position is
    // ignored without a line.
    if (!info || info->Carried88[0] != position) return;
    CItem* target = nullptr;
    // A free position skips the stat check. A filled slot whose item the store no longer has at
    // that position is refused like a failed check.
    if (GetEquipSlot(position))
    {
        target = g_pItemStore ? g_pItemStore->GetItemAtPosition(position) : nullptr;
        if (!target || !CanSwapEquip(item, target, position))
        {
            itemwin::SystemLine("因属性点限制不能解除相关道具", itemwin::kRefusalColour);
            return;
        }
    }
    const IMissionWindows* missions = faces::Missions();
    const ITutorial* tutorial = missions ? const_cast<IMissionWindows*>(missions)->Tutorial() : nullptr;
    if (tutorial && tutorial->IsRunning() && tutorial->GetLesson() == kUseTutorialEquipLesson)
    {
        if (g_pItemStore) g_pItemStore->EquipWeapon(item->UniqueNumber);
        return;
    }
    if (g_pItemStore) g_pItemStore->ArmCargoWarning(true);
    const CHARACTER_INFO* own = itemwin::OwnCharacter();
    const ITEM_SLOT* occupied = GetEquipSlot(position);
    // The request names both items, with 0 for the second when the position is free, and the
    // positions they move from and to.
    const CRequest request = FieldRequests::ItemChangeWindowPosition(
        own ? own->CharacterUniqueNumber : 0, item->UniqueNumber, item->ItemWindowIndex,
        occupied && occupied->pItem ? occupied->pItem->UniqueNumber : 0, position);
    if (target) UseCheckSkillsFor(target->Kind);
    itemwin::WriteField(request, false);
}

// True means that the request was handed over, not that the item has already moved.
bool CItemWindow::UnequipToInventory(CItem* item)
{
    if (!item) return false;
    // The item's current window index is taken as the position it is worn at, so the item must
    // still be equipped when this is called.
    if (!CanUnequip(item, item->ItemWindowIndex))
    {
        itemwin::SystemLine("因属性点限制不能解除相关道具", itemwin::kRefusalColour);
        return false;
    }
    UseCheckSkillsFor(item->Kind);
    const CHARACTER_INFO* own = itemwin::OwnCharacter();
    // The target is counted from the inventory start by the number of stored items: with 12 items
    // it is POS_INVENTORY_START + 12. The 0 in the request says that no item is exchanged.
    const int32_t firstFree =
        POS_INVENTORY_START + (g_pItemStore ? static_cast<int32_t>(g_pItemStore->GetItemCount()) : 0);
    itemwin::WriteField(FieldRequests::ItemChangeWindowPosition(own ? own->CharacterUniqueNumber : 0,
                                                                item->UniqueNumber, item->ItemWindowIndex, 0,
                                                                firstFree),
                        false);
    return true;
}
