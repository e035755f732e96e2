/*
 * Applies the server's item messages to the pilot's items and keeps two maps in step: one by
 * unique number, which owns the items, and one by window position, which only points at them.
 * Records enter through AddItemFromRecord, which passes skills and money to the host and places
 * new items through PutItem. An item's ItemWindowIndex is its key in the position map, so a move
 * takes the item out before changing the index, or rebuilds the map afterwards. DeleteItem and
 * PutItem release an item's position and craft weapon slot before destroying it.
 */
#include "data/ItemStore.h"

#include "core/FormatText.h"
#include "core/GlobalClaim.h"
#include "data/GameRules.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemKind.h"
#include "data/QuestInfo.h"
#include "data/QuestManager.h"
#include "net/CharacterInfo.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

CItemStore* g_pItemStore = nullptr;

namespace
{
// AddItemsFromList steps through a list by one of these two sizes and AddItemFromRecord returns
// the same ones, so both have to agree with the wire format.
constexpr int kItemRecordSize = static_cast<int>(ITEM_INSTANCE_WIRE_SIZE);
constexpr int kSkillRecordSize = 48;

bool IsSkillKind(int kind)
{
    return kind >= ITEMKIND_SKILL_ATTACK && kind <= ITEMKIND_SKILL_ATTRIBUTE;
}

// Kinds whose repeated records add to one stack.
bool IsMergedKind(int kind)
{
    return (kind >= ITEMKIND_ENERGY && kind <= ITEMKIND_ENCHANT) || kind == ITEMKIND_BULLET ||
           kind == ITEMKIND_GAMBLE || kind == ITEMKIND_PREVENTION_DELETE_ITEM ||
           kind == ITEMKIND_SKILL_SUPPORT_ITEM;
}

using orv::Format;
// Counts come from the server; a sum past the 32-bit range stays at its end.
int32_t AddCounts(int64_t a, int64_t b)
{
    // The sum is formed in 64 bits: 2000000000 + 2000000000 does not wrap, and comes back as
    // 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX));
}
} // namespace

const ITEM_INFO* GetCachedItemInfo(CItem* item)
{
    return item ? item->GetItemTemplate() : nullptr;
}

CItemStore::CItemStore(ItemStoreHost& host) : m_host(host)
{
    ClaimGlobal(g_pItemStore, this, "g_pItemStore");
}

CItemStore::~CItemStore()
{
    ReleaseGlobal(g_pItemStore, this);
}

void CItemStore::EnterPosition(CItem* item)
{
    // Overwrites whatever entry the position had. The previous item would stay owned but could no
    // longer be found by position, so PutItem moves an occupant away first.
    m_mapItemWindowPosition[item->ItemWindowIndex] = item;
}

void CItemStore::RemovePosition(CItem* item)
{
    auto found = m_mapItemWindowPosition.find(item->ItemWindowIndex);
    // Erases the entry only if it points at this very item; another item may have taken the
    // position since and has to keep it.
    if (found != m_mapItemWindowPosition.end() && found->second == item) m_mapItemWindowPosition.erase(found);
}

// A worn weapon's fire control points at its item: free the slot before the item goes.
void CItemStore::ReleaseFromCraft(const CItem& item)
{
    if (!item.Wear) return;
    for (int position : {POS_PRIMARY_WEAPON, POS_SECONDARY_WEAPON})
        if (item.ItemWindowIndex == position) m_host.ClearCraftSlot(position, true);
}

int CItemStore::FirstFreeInventoryPosition() const
{
    // Fills gaps first: with 100, 101 and 103 held the result is 102.
    int position = POS_INVENTORY_START;
    while (m_mapItemWindowPosition.count(position)) ++position;
    return position;
}

void CItemStore::AfterItemsChanged()
{
    // Renumbering comes first and also recalculates the weight, so the host is told once positions
    // and weight are up to date.
    RenumberInventory();
    m_host.OnItemsChanged();
}

int CItemStore::AddItemFromRecord(const ITEM_INSTANCE& record, int add)
{
    if (IsSkillKind(record.Kind))
    {
        m_host.AddSkillRecord(record);
        return kSkillRecordSize;
    }
    if (record.ItemNum == MONEY_ITEM_NUM)
    {
        // The first money record sets the balance unless add is given. Once its unique number is
        // kept, later records are added even with add 0: 500 followed by 200 makes 700.
        bool adds = add || m_uMoneyUniqueNumber != 0;
        m_host.SetMoney(adds ? m_host.GetMoney() + record.CurrentCount : record.CurrentCount);
        if (m_uMoneyUniqueNumber == 0) m_uMoneyUniqueNumber = record.UniqueNumber;
        return kItemRecordSize;
    }
    // Skills and money have returned above, so the high skill kinds do not end up in this test.
    if (record.Kind > ITEMKIND_SKILL_SUPPORT_ITEM)
        DbgOut("ItemStore: item %u of unknown kind %u ignored", record.ItemNum, record.Kind);
    else if (IsMergedKind(record.Kind))
    {
        // A record for a stored stack changes only its count; the item keeps its position. With 50
        // stored, a record of 30 makes 80 when add is set and 30 when it is not.
        if (CItem* stored = FindItemByUID(record.UniqueNumber))
            stored->CurrentCount =
                add ? AddCounts(record.CurrentCount, stored->CurrentCount) : record.CurrentCount;
        else
            PutItem(std::make_unique<CItem>(record));
    }
    else
    {
        auto item = std::make_unique<CItem>(record);
        // Taken before the move because the unique pointer is empty afterwards; the item itself
        // stays at the same address.
        CItem* placed = item.get();
        PutItem(std::move(item));
        if (placed->Wear)
        {
            // PutItem has already entered the item by position, which UpdateInfluenceMark needs to
            // find the badge in its slot.
            m_host.EquipOnCraft(*placed, false);
            if (placed->Kind == ITEMKIND_MARK) UpdateInfluenceMark();
        }
    }
    if (m_host.FindCompletableQuest()) m_host.ShowCenterNotice(0, 8.0f, 2.0f);
    return kItemRecordSize;
}

void CItemStore::AddItemsFromList(std::span<const uint8_t> body, int add)
{
    orv::ByteReader reader(body);
    uint32_t length = reader.read<uint32_t>();
    // Limits the list to the announced length, so bytes behind it are not read as records. A
    // length beyond the body drops the whole list before anything is applied.
    std::span<const uint8_t> records = reader.take(length);
    if (!reader.ok())
    {
        DbgOut("ItemStore: item list of %u bytes in %zu dropped", length, body.size());
        return;
    }
    orv::ByteReader list(records);
    while (list.remaining() > 0)
    {
        // The kind is the first byte of a record, so it can be looked at before the record's size
        // is known; the loop condition guarantees that one byte.
        int size = IsSkillKind(*list.current()) ? kSkillRecordSize : kItemRecordSize;
        // Zeroed for each record because a skill fills only the first 48 bytes. Records applied
        // before a truncated one stay applied.
        ITEM_INSTANCE record{};
        if (!list.readBytes(&record, size))
        {
            DbgOut("ItemStore: item list ends inside a record");
            return;
        }
        AddItemFromRecord(record, add);
    }
}

void CItemStore::PutItem(std::unique_ptr<CItem> item)
{
    // An item with the same unique number is replaced, not kept beside the new one. For countable
    // kinds the counts are added first, so 50 stored and 30 arriving leave one item of 80.
    auto old = m_mapItemUniqueNumber.find(item->UniqueNumber);
    if (old != m_mapItemUniqueNumber.end())
    {
        RemovePosition(old->second.get());
        ReleaseFromCraft(*old->second);
        if (IsCountableItemKind(item->Kind))
            item->CurrentCount = AddCounts(item->CurrentCount, old->second->CurrentCount);
        m_mapItemUniqueNumber.erase(old);
    }
    CItem* placed = item.get();
    m_mapItemUniqueNumber[placed->UniqueNumber] = std::move(item);
    // Position 99 asks for the first free inventory place. On a clash the newcomer gets the
    // position it names and the occupant moves: with 100 and 101 held, a new item for 100 sends
    // the old one to 102.
    if (placed->ItemWindowIndex == POS_FIRST_FREE_INVENTORY)
        placed->ItemWindowIndex = FirstFreeInventoryPosition();
    else if (CItem* occupant = GetItemAtPosition(placed->ItemWindowIndex))
    {
        int freePosition = FirstFreeInventoryPosition(); // the requested position still counts as held
        RemovePosition(occupant);
        occupant->ItemWindowIndex = freePosition;
        EnterPosition(occupant);
    }
    EnterPosition(placed);
    CalcEquippedWeight();
    m_host.OnItemsChanged();
}

void CItemStore::DeleteItem(uint64_t uniqueNumber)
{
    auto found = m_mapItemUniqueNumber.find(uniqueNumber);
    if (found == m_mapItemUniqueNumber.end()) return;
    // Both releases read the item, so they have to come before the erase, which destroys it.
    RemovePosition(found->second.get());
    ReleaseFromCraft(*found->second);
    m_mapItemUniqueNumber.erase(found);
    AfterItemsChanged();
}

void CItemStore::SetItemCount(uint64_t uniqueNumber, int32_t count)
{
    CItem* item = FindItemByUID(uniqueNumber);
    if (!item) return;
    item->CurrentCount = count;
    if (IsCountableItemKind(item->Kind) && count == 0)
    {
        // Destroys the item and reports the change itself, so item must not be used after this
        // call.
        DeleteItem(uniqueNumber);
        return;
    }
    AfterItemsChanged();
    // Renumbering changes only positions from 100 on, so the index still names the weapon slot
    // here.
    if (item->ItemWindowIndex == POS_PRIMARY_WEAPON || item->ItemWindowIndex == POS_SECONDARY_WEAPON)
        m_host.RefreshCraftWeapon(item->ItemWindowIndex);
}

int CItemStore::PutEnchant(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    auto uniqueNumber = reader.read<uint64_t>();
    reader.skip(4);
    auto enchantNumber = reader.read<int32_t>();
    // A body that is too short and an unknown unique number end the same way: nothing changes and
    // 0 is returned.
    CItem* item = reader.ok() ? FindItemByUID(uniqueNumber) : nullptr;
    if (!item) return 0;
    item->AddEnchant(enchantNumber);
    CalcEquippedWeight();
    if (item->Wear && item->Kind == ITEMKIND_SUPPORT)
        m_host.RefreshCraftEngine();
    else if (item->Wear && item->Kind == ITEMKIND_RADAR)
        m_host.EquipOnCraft(*item, true);
    return 1;
}

int CItemStore::UpdateRareFix(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    auto uniqueNumber = reader.read<uint64_t>();
    auto prefix = reader.read<int32_t>();
    auto suffix = reader.read<int32_t>();
    CItem* item = reader.ok() ? FindItemByUID(uniqueNumber) : nullptr;
    if (!item) return 0;
    item->SetPrefixSuffix(prefix, suffix);
    return 1;
}

void CItemStore::OnChangeWindowPositionOK(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    auto movedNumber = reader.read<uint64_t>();
    auto newPosition = reader.read<int32_t>();
    auto movedWorn = reader.read<uint8_t>();
    reader.skip(3);
    auto otherNumber = reader.read<uint64_t>();
    auto otherPosition = reader.read<int32_t>();
    auto otherWorn = reader.read<uint8_t>();
    if (!reader.ok())
    {
        DbgOut("ItemStore: window position reply of %zu bytes dropped", body.size());
        return;
    }
    CItem* moved = FindItemByUID(movedNumber);
    if (!moved) return;
    bool markApplies = GetInfluenceMarkItemNumber(OwnInfluence()) != 0;
    // Gives the badge its own item number back before anything enters or leaves the mark slot, so
    // it does not carry the mark's number into the inventory.
    if (markApplies && (newPosition == POS_MARK || moved->ItemWindowIndex == POS_MARK)) RemoveInfluenceMark();

    // Both items leave the map before the target is tested. To swap 100 and 2, the moved item
    // frees 100, the other one goes from 2 to 100, and 2 is then free for the moved item.
    RemovePosition(moved);
    if (CItem* other = otherNumber ? FindItemByUID(otherNumber) : nullptr)
    {
        RemovePosition(other);
        other->ItemWindowIndex = otherPosition;
        other->Wear = otherWorn;
        EnterPosition(other);
    }
    // If a third item still holds the target, the moved one goes to the first free inventory place
    // instead of hiding it.
    moved->ItemWindowIndex = IsPositionOccupied(newPosition) ? FirstFreeInventoryPosition() : newPosition;
    moved->Wear = movedWorn;
    EnterPosition(moved);
    UpdateEquipment(moved, false);
    m_host.SetRequestEnable(1);

    // Has to follow EnterPosition, since the badge is looked up by its position.
    if (newPosition == POS_MARK && markApplies) UpdateInfluenceMark();
    AfterItemsChanged();
    if (newPosition > POS_INVENTORY_START) m_host.RefreshItemWindowScroll();
    // Uses the weight that AfterItemsChanged has just recalculated.
    CheckCargoWeight();
}

void CItemStore::UpdateOpenWindowItemCount(uint64_t uniqueNumber)
{
    constexpr int kWindowKind = 24;
    const CItem* held = m_host.GetBuildingWindowItem(kWindowKind);
    CItem* stored = FindItemByUID(uniqueNumber);
    if (!held || !stored || held->UniqueNumber != uniqueNumber || !IsCountableItemKind(held->Kind)) return;
    // With 50 stored and 20 in the window, the stored count becomes 30. If nothing would be left,
    // the window's item is removed and the stored count is not touched.
    if (int64_t{stored->CurrentCount} - held->CurrentCount < 1)
        m_host.RemoveBuildingWindowItem(kWindowKind);
    else
        stored->CurrentCount = AddCounts(stored->CurrentCount, -int64_t{held->CurrentCount});
}

void CItemStore::RefreshItemsOfInfo(uint32_t itemNumber)
{
    for (auto& [number, item] : m_mapItemUniqueNumber)
        if (item->ItemNum == itemNumber) item->SetItemNumber(itemNumber);
    CalcEquippedWeight();
}

void CItemStore::ShowItemChangeMessage(uint32_t itemNumber, int32_t oldCount, int32_t newCount)
{
    if (m_host.IsTutorialRunning()) return;
    // Taken in 64 bits, because two 32-bit counts can lie further apart than 32 bits can express.
    int64_t difference = int64_t{newCount} - oldCount;
    if (itemNumber == MONEY_ITEM_NUM)
    {
        if (difference > 0)
            m_host.AddSystemMessage(Format("%lldSPI已添加", static_cast<long long>(difference)),
                                    COLOR_ITEM_STORE_MESSAGE, 10);
        if (difference < 0)
            m_host.AddSystemMessage(Format("%lldSPI已减少", static_cast<long long>(-difference)),
                                    COLOR_ITEM_STORE_MESSAGE, 10);
        return;
    }
    const ITEM_INFO* info =
        g_pInfoCache ? g_pInfoCache->GetItemInfo(static_cast<int32_t>(itemNumber)) : nullptr;
    if (!info) return;
    // The length is bounded by the array, so a name that fills it without a terminating zero is
    // not read past its end.
    std::string name(info->ItemName, strnlen(info->ItemName, sizeof(info->ItemName)));
    // A count of zero is reported as a removal whatever the old count was; a drop to any other
    // count prints nothing.
    if (newCount == 0)
        m_host.AddSystemMessage(Format("道具%s已删除", name.c_str()), COLOR_ITEM_STORE_MESSAGE, 10);
    else if (difference > 0)
    {
        m_host.AddSystemMessage(
            Format("道具%s,%lld个已添加", name.c_str(), static_cast<long long>(difference)),
            COLOR_ITEM_STORE_MESSAGE, 10);
        ShowQuestItemProgress(itemNumber, name, newCount);
    }
}

void CItemStore::ShowQuestItemProgress(uint32_t itemNumber, const std::string& name, int32_t newCount)
{
    if (!g_pQuestManager) return;
    for (const CQuestInfo* quest : g_pQuestManager->GetProgressQuests())
    {
        if (quest->C_REQ_ITEM.empty()) continue;
        // Starts true and is cleared by the first shortfall; the loop still runs on so that the
        // progress line of the changed item is printed.
        bool allHeld = true;
        for (const QUEST_ITEM_COUNT& required : quest->C_REQ_ITEM)
        {
            bool isThisItem = static_cast<uint32_t>(required.ItemNum) == itemNumber;
            if (isThisItem)
                m_host.AddSystemMessage(
                    Format("道具%s,(%d/%d)个已添加", name.c_str(), newCount, required.Count),
                    COLOR_QUEST_ITEM_MESSAGE, ITEM_STORE_MESSAGE_KIND);
            // The changed item may not be stored with its new count yet.
            int32_t held =
                isThisItem ? newCount : GetItemCountOfNumber(static_cast<uint32_t>(required.ItemNum));
            if (held < required.Count) allHeld = false;
        }
        // The first quest with all its items held ends the search through the return below, so
        // quests after it print no progress line.
        if (!allHeld) continue;
        if (m_host.FindCompletableQuest())
        {
            if (quest->IsFlagSet())
                g_pQuestManager->RequestQuestSuccessCheck(quest->QUEST_INDEX, 0);
            else
                m_host.ShowCenterNotice(0, 8.0f, 2.0f);
        }
        return;
    }
}

void CItemStore::RebuildPositionMap()
{
    m_mapItemWindowPosition.clear();
    for (auto& [number, item] : m_mapItemUniqueNumber) EnterPosition(item.get());
}

void CItemStore::RenumberInventory()
{
    int next = POS_INVENTORY_START;
    // Closes gaps while keeping the order: 100, 103 and 107 become 100, 101 and 102. Only the
    // items' indices change during the loop, not the map's keys, so the iteration stays valid; the
    // rebuild then brings the keys in line.
    for (auto [position, item] : m_mapItemWindowPosition)
        if (position >= POS_INVENTORY_START) item->ItemWindowIndex = next++;
    RebuildPositionMap();
    CalcEquippedWeight();
}

void CItemStore::CalcEquippedWeight()
{
    float weight = 0;
    for (auto [position, item] : m_mapItemWindowPosition)
    {
        // Only items in slots 0 to 8 weigh; the inventory adds nothing, and neither does an item
        // without a definition.
        if (!IsEquipmentPosition(position)) continue;
        if (const ITEM_INFO* info = item->GetItemTemplate())
            weight += CalcItemWeight(*info, item->CurrentCount, item->GetWeightBonus());
    }
    m_fEquippedWeight = weight;
}

void CItemStore::CheckCargoWeight()
{
    const CHARACTER_INFO* own = m_host.GetOwnCharacter();
    if (!m_host.HasSystemMessageList() || !own) return;
    float ratio = m_fEquippedWeight / static_cast<float>(CalcFuelSeconds(own->TotalGearStat));
    // Reduces the load to a step so that small changes within it count as no change: 0.72 and 0.78
    // both give 0.71. Exactly 0.8 still belongs to the 0.71 step, and below 0.7 the ratio stands
    // for itself.
    float level = ratio >= 0.9f ? 0.9f : ratio > 0.8f ? 0.81f : ratio >= 0.7f ? 0.71f : ratio;
    // The exact comparison works because the steps are the same float constants each time.
    if (level == m_fLastCargoLevel) return;
    m_fLastCargoLevel = level;
    if (!m_bCargoWarningArmed) return;
    // One arming covers one change of level, even a change to below 0.7 that prints no message.
    m_bCargoWarningArmed = false;
    if (level == 0.9f)
    {
        m_host.AddSystemMessage("战机的运载量超过90%", COLOR_ITEM_STORE_MESSAGE, ITEM_STORE_MESSAGE_KIND);
        m_host.AddSystemMessage("只能使用最低速度飞行，燃料消耗增加", COLOR_ITEM_STORE_MESSAGE,
                                ITEM_STORE_MESSAGE_KIND);
    }
    else if (level == 0.81f)
    {
        m_host.AddSystemMessage("战机的运载量超过80%", COLOR_ITEM_STORE_MESSAGE, ITEM_STORE_MESSAGE_KIND);
        m_host.AddSystemMessage("无法使用推进器,燃料消耗增加", COLOR_ITEM_STORE_MESSAGE,
                                ITEM_STORE_MESSAGE_KIND);
    }
    else if (level == 0.71f)
        m_host.AddSystemMessage("战机的运载量超过70%,燃料消耗增加", COLOR_ITEM_STORE_MESSAGE,
                                ITEM_STORE_MESSAGE_KIND);
}

uint8_t CItemStore::OwnInfluence() const
{
    const CHARACTER_INFO* own = m_host.GetOwnCharacter();
    // Without a character the result is 0, which has neither of the nation bits 0x02 and 0x04.
    return own ? own->InfluenceType : 0;
}
