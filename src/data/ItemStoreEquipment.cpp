// The craft's equipment, influence marks, the tutorial loan and what the store sends.
#include "core/Sha256.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemKind.h"
#include "data/ItemStore.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"

#include <cstring>

namespace
{

// One loan outfit: the unit kinds it is for, and its items in the order of kLoanPositions.
struct LOAN_SET
{
    uint16_t UnitKindMask;
    uint32_t Items[5]; // positions 5, 0, 6, 4, 2
};
// Runs parallel to LOAN_SET::Items, so the two orders can only be changed together: the first item
// goes to slot 5, the last to slot 2.
constexpr int kLoanPositions[5] = {POS_DEFENSE, POS_RADAR, POS_SUPPORT, POS_SECONDARY_WEAPON,
                                   POS_PRIMARY_WEAPON};
// Tested in this order on the pilot's unit kind.
constexpr LOAN_SET kLoanSets[] = {
    {UNITKIND_AGEAR_MASK, {8012100, 7011500, 7002590, 7900440, 7000050}},
    {UNITKIND_BGEAR_MASK, {8010100, 7000970, 7001230, 7900000, 7001950}},
    {UNITKIND_MGEAR_MASK, {8011100, 7000970, 7002570, 7900000, 7001950}},
    {UNITKIND_IGEAR_MASK, {8013100, 7000970, 7002580, 7900000, 7001950}},
};

// The slot a radar, accessory or badge is worn in.
int SlotOfKind(int kind)
{
    switch (kind)
    {
    case ITEMKIND_RADAR:
        return POS_RADAR;
    case ITEMKIND_ACCESSORY_UNLIMITED:
        return POS_ACCESSORY_UNLIMITED;
    case ITEMKIND_ACCESSORY_TIMELIMIT:
        return POS_ACCESSORY_TIMELIMIT;
    case ITEMKIND_MARK:
        return POS_MARK;
    default:
        // Weapons and defense items also end here; UpdateEquipment clears their slots by finding
        // the positions empty.
        return -1;
    }
}
} // namespace

void CItemStore::UpdateEquipment(CItem* item, bool quiet)
{
    // Goes by the position map, so callers must have entered or removed the item already. This
    // part also runs when item is null.
    for (int position : {POS_PRIMARY_WEAPON, POS_SECONDARY_WEAPON, POS_DEFENSE})
        if (!IsPositionOccupied(position)) m_host.ClearCraftSlot(position, quiet);
    if (item && item->Wear)
    {
        m_host.EquipOnCraft(*item, quiet);
        if (item->Kind == ITEMKIND_DEFENSE) CheckArmorModelChecksum(true, item->Kind, item->ItemNum);
    }
    else if (int slot = item ? SlotOfKind(item->Kind) : -1; slot >= 0)
        m_host.ClearCraftSlot(slot, quiet);
    if (!quiet) m_host.RefreshEquipCacheInShop();
}

void CItemStore::EquipWeapon(uint64_t uniqueNumber)
{
    CItem* item = FindItemByUID(uniqueNumber);
    if (!item) return;
    // Kind 7 gives slot 2, kind 8 gives slot 4.
    int slot = item->Kind < 8 ? POS_PRIMARY_WEAPON : POS_SECONDARY_WEAPON;
    // Taken out before the slot is tested, so a weapon already in that slot does not block itself.
    RemovePosition(item);
    // A held slot sends the weapon to the inventory, where it is not worn.
    bool free = !IsPositionOccupied(slot);
    item->ItemWindowIndex = free ? slot : FirstFreeInventoryPosition();
    item->Wear = free ? 1 : 0;
    EnterPosition(item);
    UpdateEquipment(item, false);
    m_host.OnItemsChanged();
    if (item->ItemWindowIndex > POS_INVENTORY_START) m_host.RefreshItemWindowScroll();
}

void CItemStore::CheckArmorModelChecksum(bool worn, int kind, uint32_t itemNumber)
{
    if (!worn || kind != ITEMKIND_DEFENSE) return;
    std::string path = m_host.GetCraftModelFile();
    if (path.empty()) return;
    // A SHA-256 digest is 32 bytes long.
    uint8_t digest[32];
    uint32_t size = 0;
    if (!GetFileSha256(digest, &size, path.c_str()))
    {
        m_host.OnCraftModelUnreadable(path);
        return;
    }
    // Cuts at the last separator of either style, so only the bare file name is sent, along with
    // size and digest.
    size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    FieldRequests::Send(g_pFieldSocketManager, FieldRequests::InfoCheckResObjChecksum(itemNumber, name, size, digest));
}

uint32_t CItemStore::GetInfluenceMarkItemNumber(uint8_t influence) const
{
    int wars = m_host.GetWarCount();
    // A negative war count means no mark at all; a positive one gives a mark whatever the flags
    // and the event say.
    if (wars < 0) return 0;
    auto eitherNation = [influence] { return (influence & 0x02) ? INFLUENCE_MARK_BCU : INFLUENCE_MARK_ANI; };
    if (wars > 0) return eitherNation();
    // With no war, both the flags and a running event are needed. Flags 255 admit either nation;
    // otherwise the flag bit has to match the pilot's own, so flags 0x02 with influence 0x04 give
    // 0.
    if (!m_byInfluenceMarkFlags || !m_nInfluenceEvent) return 0;
    if (m_byInfluenceMarkFlags == 255) return eitherNation();
    if ((m_byInfluenceMarkFlags & 0x02) && (influence & 0x02)) return INFLUENCE_MARK_BCU;
    if ((m_byInfluenceMarkFlags & 0x04) && (influence & 0x04)) return INFLUENCE_MARK_ANI;
    return 0;
}

void CItemStore::UpdateInfluenceMark()
{
    if (m_host.GetWarCount() <= 0 && !m_byInfluenceMarkFlags) return;
    uint32_t mark = GetInfluenceMarkItemNumber(OwnInfluence());
    // The old mark comes off before the badge's number is saved below; otherwise the mark's number
    // would be remembered as the badge's own.
    RemoveInfluenceMark();
    if (!mark) return;
    CItem* badge = GetItemAtPosition(POS_MARK);
    if (!badge) return;
    m_uBadgeUniqueNumber = badge->UniqueNumber;
    m_uBadgePrevItemNum = badge->ItemNum;
    m_uBadgeMarkItemNum = mark;
    badge->SetItemNumber(mark);
    UpdateEquipment(badge, false);
}

void CItemStore::RemoveInfluenceMark()
{
    if (!m_uBadgeUniqueNumber) return;
    // The badge may have been deleted meanwhile; the remembered numbers are cleared in either
    // case.
    if (CItem* badge = FindItemByUID(m_uBadgeUniqueNumber))
    {
        badge->SetItemNumber(m_uBadgePrevItemNum);
        UpdateEquipment(badge, false);
    }
    m_uBadgeUniqueNumber = 0;
    m_uBadgePrevItemNum = 0;
    m_uBadgeMarkItemNum = 0;
}

void CItemStore::BeginTutorialLoan()
{
    // A second call would overwrite the saved items with the loaned ones.
    if (m_nTutorialLoan) return;
    m_nTutorialLoan = 1;
    // Moving the maps keeps the items at their addresses, so the saved position pointers stay
    // valid. The clears below are needed because a moved-from map has no guaranteed content.
    m_mapSavedWindowPosition = std::move(m_mapItemWindowPosition);
    m_mapSavedUniqueNumber = std::move(m_mapItemUniqueNumber);
    m_mapItemWindowPosition.clear();
    m_mapItemUniqueNumber.clear();

    const CHARACTER_INFO* own = m_host.GetOwnCharacter();
    // Without a character the kind is 0, which matches no set, and the pilot gets no loaned items.
    uint16_t unitKind = own ? own->UnitKind : 0;
    for (const LOAN_SET& set : kLoanSets)
    {
        if (!(unitKind & set.UnitKindMask)) continue;
        for (int i = 0; i < 5; ++i)
        {
            const ITEM_INFO* info =
                g_pInfoCache ? g_pInfoCache->GetItemInfo(static_cast<int32_t>(set.Items[i])) : nullptr;
            ITEM_INSTANCE record{};
            record.Kind = info ? info->Kind : 0;
            // The slot number serves as the unique number. The five slots differ, and the pilot's
            // own items are out of the map, so nothing collides.
            record.UniqueNumber = static_cast<uint64_t>(kLoanPositions[i]);
            record.ItemNum = set.Items[i];
            record.Wear = 1;
            // Kinds below 16 get 200 and the rest 1. An item without a definition has kind 0 and
            // so gets 200 as well.
            record.CurrentCount = record.Kind < 16 ? 200 : 1;
            record.ItemWindowIndex = kLoanPositions[i];
            auto item = std::make_unique<CItem>(record);
            CItem* placed = item.get();
            m_mapItemUniqueNumber[placed->UniqueNumber] = std::move(item);
            EnterPosition(placed);
            UpdateEquipment(placed, false);
        }
        // Only the first matching set is lent, even if the unit kind matches several masks.
        break;
    }
    AfterItemsChanged();
}

void CItemStore::EndTutorialLoan()
{
    if (!m_nTutorialLoan) return;
    m_nTutorialLoan = 0;
    // The craft's weapons fire the loaned items: they let go while those items still live.
    for (auto& [number, item] : m_mapItemUniqueNumber) ReleaseFromCraft(*item);
    m_mapItemWindowPosition = std::move(m_mapSavedWindowPosition);
    // This assignment destroys the loaned items, after the position map has stopped pointing at
    // them.
    m_mapItemUniqueNumber = std::move(m_mapSavedUniqueNumber);
    m_mapSavedWindowPosition.clear();
    m_mapSavedUniqueNumber.clear();
    for (int position = POS_RADAR; position <= POS_ACCESSORY_TIMELIMIT; ++position)
        if (CItem* item = GetItemAtPosition(position)) UpdateEquipment(item, false);
    // The loop above only visits held slots. This call makes sure that empty weapon and defense
    // slots are cleared even if the pilot wears nothing.
    UpdateEquipment(nullptr, false);
    m_host.ReplayTutorialMessages();
    CalcEquippedWeight();
    m_host.OnItemsChanged();
}

void CItemStore::UnequipToInventory(int position)
{
    CItem* item = GetItemAtPosition(position);
    if (!item) return;
    RemovePosition(item);
    item->ItemWindowIndex = FirstFreeInventoryPosition();
    // Cleared before UpdateEquipment, which would otherwise put the item back on the craft.
    item->Wear = 0;
    EnterPosition(item);
    UpdateEquipment(item, false);
}

std::vector<std::vector<uint8_t>> CItemStore::BuildWindowItemLists() const
{
    std::vector<FieldRequests::WINDOW_ITEM_ENTRY> entries;
    // The map is sorted by position, so the entries come out in that order.
    for (auto [position, item] : m_mapItemWindowPosition)
        entries.push_back({item->UniqueNumber, item->Kind, item->Wear, static_cast<int32_t>(position)});
    return FieldRequests::ItemUpdateWindowItemLists(entries);
}

void CItemStore::SendWindowItemList() const
{
    // Without a socket manager nothing is built or sent.
    if (!g_pFieldSocketManager) return;
    for (std::vector<uint8_t>& body : BuildWindowItemLists())
        FieldRequests::Send(g_pFieldSocketManager, FieldRequests::ItemUpdateWindowItemList(std::move(body)));
}
