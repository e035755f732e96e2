// The quick-slot bar's slots, their record, their use by keys and queue, and its drawing; the
// mouse (drags, page buttons) is in QuickSlotBarInput.cpp.
#include "windows/hud/QuickSlotBar.h"

#include "core/FixedField.h"
#include "faces/CharacterWindows.h"
#include "faces/GameState.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemKind.h"
#include "data/ItemStore.h"
#include "data/OptionRecords.h"
#include "engine/Keyboard.h"
#include "faces/Faces.h"
#include "faces/ItemWindows.h"
#include "faces/WorldServices.h"
#include "interface/Interface.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/hud/GameMain.h"
#include "windows/hud/GameMainInternal.h"
#include "windows/hud/HudInternal.h"
#include "world/AttackManager.h"
#include "world/MyGear.h"
#include "world/MyGearInput.h"
#include "world/Skill.h"
#include "world/SkillManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// Kinds up to this one are items, which a slot finds by unique number; skills are found by item
// number instead.
constexpr uint8_t kQuickSlotLastItemKind = 39;
// This and the stop skill are compared with an item number whose last digit is set to 0, so
// 7800070 to 7800079 all match.
constexpr int32_t kQuickSlotRadarSkill = 7800070;
constexpr int32_t kQuickSlotStopSkill = 7820060;
// A skill with either value among its ParamKind entries is refused while takeoff is blocked.
constexpr uint8_t kQuickSlotTakeoffParamA = 163;
constexpr uint8_t kQuickSlotTakeoffParamB = 164;

// Kinds held as stacks: their tooltip shows a count, and a used-up stack may be replaced by
// another of the same item number.
constexpr uint8_t kQuickSlotCountableKinds[] = {18, 19, 20, 21, 23, 24, 27, 28, 33, 34};

// The saved unique numbers are one flat array while the item numbers are indexed by page and slot;
// slot 0 of page 1 is entry QUICK_SLOT_COUNT.
int QuickSlotEntry(int page, int slot)
{
    return page * QUICK_SLOT_COUNT + slot;
}

bool IsQuickSlotIndex(int page, int slot)
{
    return page >= 0 && page < QUICK_SLOT_PAGES && slot >= 0 && slot < QUICK_SLOT_COUNT;
}

const ITEM_INFO* QuickSlotItemRecord(int32_t itemNumber)
{
    return g_pInfoCache ? g_pInfoCache->GetItemInfo(itemNumber) : nullptr;
}

CItem* QuickSlotOwnedItem(uint64_t uniqueNumber)
{
    return g_pItemStore ? g_pItemStore->FindItemByUID(uniqueNumber) : nullptr;
}

CSkill* QuickSlotSkill(int32_t number)
{
    return g_pMyGear && g_pMyGear->GetSkillManager() ? g_pMyGear->GetSkillManager()->FindSkill(number) : nullptr;
}

} // namespace

CQuickSlotBar::CQuickSlotBar() = default;

void CQuickSlotBar::WriteIconName(const ITEM_INFO* record, bool roundDown, char* name, size_t size)
{
    const int image = record ? static_cast<int>(record->ImageNum) : 0;
    // Eight digits with leading zeros: image 1234567 gives "01234567", or "01234560" when rounded
    // down. A missing record gives "00000000".
    std::snprintf(name, size, "%08d", roundDown ? image / 10 * 10 : image);
}
CQuickSlotBar::~CQuickSlotBar() = default;

HRESULT CQuickSlotBar::InitDeviceObjects()
{
    m_pBackground = hud::MakeImageOf(*this, "mnQSlot");
    m_pOverlay = hud::MakeImageOf(*this, "mnQSlotN");
    m_pDisabledSkill = hud::MakeImageOf(*this, "diskill");
    char name[24];
    for (int look = 0; look < 4; ++look)
    {
        // The array index is also the number in the picture's name: look 2 of the up button is
        // "mnQup02".
        std::snprintf(name, sizeof(name), "mnQup%02d", look);
        m_pPageUp[look] = hud::MakeImageOf(*this, name);
        std::snprintf(name, sizeof(name), "mnQdn%02d", look);
        m_pPageDown[look] = hud::MakeImageOf(*this, name);
    }
    for (auto* fonts : {&m_pSlotFonts, &m_pCountFonts})
        for (auto& font : *fonts) font = hud::MakeLineFont(8, 256);
    m_pPageFont = hud::MakeLineFont(8, 256);
    return S_OK;
}

HRESULT CQuickSlotBar::RestoreDeviceObjects()
{
    // Placing the bar and restoring the pictures happens once until the next invalidate; the fonts
    // below are restored on every call.
    if (!m_bRestored)
    {
        m_nX = (gamemain::ScreenWidth() - QUICK_SLOT_BAR_WIDTH) / 2;
        m_nY = gamemain::ScreenHeight() - 34;
        for (CUIImage* image : {m_pBackground.get(), m_pOverlay.get(), m_pDisabledSkill.get()})
            if (image) image->RestoreDeviceObjects();
        for (auto* looks : {&m_pPageUp, &m_pPageDown})
            for (auto& image : *looks)
                if (image) image->RestoreDeviceObjects();
        m_bRestored = 1;
    }
    for (auto* fonts : {&m_pSlotFonts, &m_pCountFonts})
        for (auto& font : *fonts)
            if (font) font->RestoreDeviceObjects();
    if (m_pPageFont) m_pPageFont->RestoreDeviceObjects();
    return S_OK;
}

HRESULT CQuickSlotBar::InvalidateDeviceObjects()
{
    // Runs without checking m_bRestored, so DeleteDeviceObjects can call it in either state.
    // Clearing the flag at the end lets the next restore place the bar for the current screen
    // size.
    for (CUIImage* image : {m_pBackground.get(), m_pOverlay.get(), m_pDisabledSkill.get()})
        if (image) image->InvalidateDeviceObjects();
    for (auto* looks : {&m_pPageUp, &m_pPageDown})
        for (auto& image : *looks)
            if (image) image->InvalidateDeviceObjects();
    for (auto* fonts : {&m_pSlotFonts, &m_pCountFonts})
        for (auto& font : *fonts)
            if (font) font->InvalidateDeviceObjects();
    if (m_pPageFont) m_pPageFont->InvalidateDeviceObjects();
    m_bRestored = 0;
    return S_OK;
}

HRESULT CQuickSlotBar::DeleteDeviceObjects()
{
    InvalidateDeviceObjects();
    for (auto* image : {&m_pBackground, &m_pOverlay, &m_pDisabledSkill}) image->reset();
    for (auto* looks : {&m_pPageUp, &m_pPageDown})
        for (auto& image : *looks) image.reset();
    for (auto* fonts : {&m_pSlotFonts, &m_pCountFonts})
        for (auto& font : *fonts)
        {
            // The fonts release their device objects before the owning pointer drops them.
            if (font) font->DeleteDeviceObjects();
            font.reset();
        }
    if (m_pPageFont) m_pPageFont->DeleteDeviceObjects();
    m_pPageFont.reset();
    return S_OK;
}

bool CQuickSlotBar::IsCountableKind(uint8_t kind)
{
    return std::find(std::begin(kQuickSlotCountableKinds), std::end(kQuickSlotCountableKinds), kind) != std::end(kQuickSlotCountableKinds);
}

// Writes the slot into the character's record. Item number and unique number must change together,
// because RebuildSlots and RelinkSlots read both; 0 in both stands for an empty slot. The indices
// are not checked here.
void CQuickSlotBar::WriteRecord(int page, int slot, const SLOT_ITEM_REF* item)
{
    if (!g_pCharacterEnv) return;
    g_pCharacterEnv->nQuickSlotItems[page][slot] = item ? item->ItemNum : 0;
    g_pCharacterEnv->nQuickSlotUniqueNumbers[QuickSlotEntry(page, slot)] =
        item ? static_cast<int64_t>(item->UniqueNumber) : 0;
}

// Empties only the slot on screen; the character's record keeps its entry unless WriteRecord is
// called as well.
void CQuickSlotBar::ClearSlot(int page, int slot)
{
    m_Slots[page][slot] = SLOT_RECORD{};
}

// The slot is reset before the item is copied in, so the item passed must not live in this same
// slot. Both callers pass a local copy.
void CQuickSlotBar::FillSlot(int page, int slot, const SLOT_ITEM_REF& item, const char* itemName)
{
    SLOT_RECORD& record = m_Slots[page][slot];
    record = SLOT_RECORD{};
    WriteIconName(item.pRecord, true, record.szIconName, sizeof(record.szIconName));
    std::snprintf(record.szItemName, sizeof(record.szItemName), "%s", itemName);
    record.Item = item;
}

// A null item empties the slot and its saved entry. Otherwise a drag from this bar is settled
// first, then the item is checked against its page, and only then placed and saved.
void CQuickSlotBar::SetSlot(int page, int slot, const SLOT_ITEM_REF* item)
{
    if (!IsQuickSlotIndex(page, slot)) return;
    if (!item)
    {
        ClearSlot(page, slot);
        m_DraggedItem.reset();
        WriteRecord(page, slot, nullptr);
        return;
    }
    const SLOT_ITEM_REF dropped = *item; // the item may live in a slot this step changes
    // A drag from this bar: the target's content moves to the source, so that a drop swaps.
    if (m_bDragActive)
    {
        SLOT_RECORD& source = m_Slots[m_nDragPage][m_nDragSlot];
        SLOT_RECORD& target = m_Slots[page][slot];
        // Moving first also takes the dragged item out of its source slot; otherwise a move within
        // one page would meet the item there and be refused as a duplicate. Dropped on its own
        // slot, nothing moves.
        if (&source != &target)
        {
            source = target;
            target = SLOT_RECORD{};
        }
        WriteRecord(m_nDragPage, m_nDragSlot, source.Item ? &*source.Item : nullptr);
        m_bDragActive = 0;
    }
    // An item is held at most once per page.
    for (const SLOT_RECORD& other : m_Slots[page])
        if (other.Item && other.Item->UniqueNumber == dropped.UniqueNumber) return;
    SLOT_ITEM_REF filled = dropped;
    // The record is looked up again by item number rather than taken from the caller. For an
    // unknown item the slot gets an empty name and the zero icon.
    filled.pRecord = QuickSlotItemRecord(dropped.ItemNum);
    FillSlot(page, slot, filled, filled.pRecord ? std::string(FixedFieldText(filled.pRecord->ItemName)).c_str() : "");
    m_DraggedItem.reset();
    WriteRecord(page, slot, &filled);
}

// Fills the slots from the character's record, which holds only numbers; the item names are left
// empty here.
void CQuickSlotBar::RebuildSlots()
{
    if (!g_pCharacterEnv) return;
    for (int page = 0; page < QUICK_SLOT_PAGES; ++page)
        for (int slot = 0; slot < QUICK_SLOT_COUNT; ++slot)
        {
            const int n = QuickSlotEntry(page, slot);
            const uint64_t unique = static_cast<uint64_t>(g_pCharacterEnv->nQuickSlotUniqueNumbers[n]);
            if (unique == 0) continue;
            const int32_t number = g_pCharacterEnv->nQuickSlotItems[page][slot];
            const ITEM_INFO* record = QuickSlotItemRecord(number);
            const uint8_t kind = record ? record->Kind : 0;
            SLOT_ITEM_REF item{kind, unique, number, record};
            // A skill needs only its info record, while an item must also be present in the item
            // store.
            if (record && (IsSkillKind(kind) || QuickSlotOwnedItem(unique)))
            {
                FillSlot(page, slot, item, "");
                continue;
            }
            // A used-up stack is replaced by another stack of the same item.
            CItem* other = record && IsCountableKind(kind) && g_pItemStore
                               ? g_pItemStore->FindItemByItemNumber(static_cast<uint32_t>(number))
                               : nullptr;
            if (other)
            {
                item.UniqueNumber = other->UniqueNumber;
                // Saved back so that the next rebuild finds the new stack by its unique number.
                g_pCharacterEnv->nQuickSlotUniqueNumbers[n] = static_cast<int64_t>(other->UniqueNumber);
                FillSlot(page, slot, item, "");
            }
            else
            {
                // The saved entry stays, so a later rebuild can fill the slot again once a stack
                // of a countable item is there.
                ClearSlot(page, slot);
            }
        }
}

// Renews the saved unique numbers from the item numbers, then rebuilds the slots from them. The
// item store is asked before the skills; a number found in neither keeps its old unique number,
// and RebuildSlots decides what becomes of it.
void CQuickSlotBar::RelinkSlots()
{
    if (!g_pCharacterEnv) return;
    for (int page = 0; page < QUICK_SLOT_PAGES; ++page)
        for (int slot = 0; slot < QUICK_SLOT_COUNT; ++slot)
        {
            const int32_t number = g_pCharacterEnv->nQuickSlotItems[page][slot];
            if (number == 0) continue;
            int64_t& unique = g_pCharacterEnv->nQuickSlotUniqueNumbers[QuickSlotEntry(page, slot)];
            if (const CItem* item = g_pItemStore ? g_pItemStore->FindItemByItemNumber(number) : nullptr)
                unique = static_cast<int64_t>(item->UniqueNumber);
            else if (const CSkill* skill = QuickSlotSkill(number))
                unique = static_cast<int64_t>(skill->GetUniqueNumber());
        }
    RebuildSlots();
}

int CQuickSlotBar::IsInside(int x, int y) const
{
    // The comparisons are strict, so a point exactly on the border is outside: with m_nY at 700,
    // rows 701 to 729 count.
    return y > m_nY && y < m_nY + 30 && x > m_nX && x < m_nX + QUICK_SLOT_BAR_WIDTH ? 1 : 0;
}

void CQuickSlotBar::NextPage()
{
    // The last page leads back to page 0. The dragged slot and the pick are dropped because they
    // belong to the page being left.
    m_nPage = m_nPage >= QUICK_SLOT_PAGES - 1 ? 0 : m_nPage + 1;
    m_nDraggedSlot = -1;
    ClearPick();
    m_nPageDownLook = 1;
}

float CQuickSlotBar::StartItemTimer(const int32_t* itemNumber)
{
    if (!itemNumber || !g_pItemStore) return 0.0f;
    CItem* item = g_pItemStore->FindItemByItemNumber(static_cast<uint32_t>(*itemNumber));
    if (!item) return 0.0f;
    item->StartReuseTimer();
    // A tick of 0 seconds reads the timer just started without advancing it. The result is 0 when
    // there is no number, store or item.
    return static_cast<float>(item->TickReuseTimer(0.0f));
}

// Decides whether the slot's content still exists for the character. Kinds above 39 that are not
// skills are refused.
bool CQuickSlotBar::IsSlotValid(const SLOT_ITEM_REF& item) const
{
    if (item.Kind <= kQuickSlotLastItemKind) return QuickSlotOwnedItem(item.UniqueNumber) != nullptr;
    if (IsSkillKind(item.Kind)) return QuickSlotSkill(item.ItemNum) != nullptr;
    return false;
}

bool CQuickSlotBar::IsSkillUsable(const SLOT_ITEM_REF& item) const
{
    const CSkill* skill = QuickSlotSkill(item.ItemNum);
    const ITEM_INFO* record = skill ? skill->GetInfo() : nullptr;
    // An unknown skill or one without a record counts as usable here; whether the character has it
    // is the matter of IsSlotValid.
    if (!record) return true;
    const uint8_t useType = record->Carried204[0];
    const uint8_t alwaysUsable = record->Carried204[1];
    if (alwaysUsable) return true;
    const bool needsItem = record->ApplyKind != ITEMKIND_ALL_ITEM;
    const bool hasItem = g_pItemStore && g_pItemStore->HasItemOfKindClass(skill->GetKindClass());
    // Unusable takes three things together: the skill applies to a particular item kind, no item
    // of its kind class is held, and its use type is not 0.
    return !(needsItem && !hasItem && useType != 0);
}

bool CQuickSlotBar::CanUseSlots() const
{
    // Without gear the dead state is not tested, so that check does not block.
    return !gamemain::IsBuildingOpen() && !gamemain::TradeInProgress() && !gamemain::TextInputOn() &&
           !(g_pMyGear && g_pMyGear->IsDeadState());
}

// An empty text means that the record, or for an item the owned item, was not found; UseSlot
// relies on this to drop an item. A stack of 12 reads as the name followed by "(12 个)".
std::string CQuickSlotBar::SlotToolTip(const SLOT_ITEM_REF& item) const
{
    if (IsSkillKind(item.Kind))
    {
        const ITEM_INFO* record = QuickSlotItemRecord(item.ItemNum);
        return record ? std::string(FixedFieldText(record->ItemName)) : "";
    }
    CItem* owned = QuickSlotOwnedItem(item.UniqueNumber);
    const ITEM_INFO* record = owned ? owned->GetItemTemplate() : nullptr;
    if (!record) return {};
    const std::string name(FixedFieldText(record->ItemName));
    if (!IsCountableKind(item.Kind)) return name;
    char text[96];
    std::snprintf(text, sizeof(text), "%s (%d 个)", name.c_str(), owned->CurrentCount);
    return text;
}

// Returns 0 when a check refuses the use. Items and skills part ways after the common checks: an
// item goes to the item window or the use queue, a skill to the character window.
int CQuickSlotBar::UseSlot(int page, int slot)
{
    if (!IsQuickSlotIndex(page, slot) || gamemain::Observing() || !CanAppSendRequest() || !CanUseSlots()) return 0;
    SLOT_RECORD& record = m_Slots[page][slot];
    if (!record.Item || !IsSlotValid(*record.Item)) return 0;
    // A copy, because SetSlot below empties the record that the reference points into.
    const SLOT_ITEM_REF item = *record.Item;
    if (item.Kind <= kQuickSlotLastItemKind)
    {
        if (g_pInterface && g_pInterface->GetBazaarWindow()) return 0;
        if (SlotToolTip(item).empty())
        {
            SetSlot(page, slot, nullptr);
            return 0;
        }
        // An item with a use delay waits in the game main's use queue.
        int used = 0;
        CItem* owned = QuickSlotOwnedItem(item.UniqueNumber);
        const ITEM_INFO* info = owned ? owned->GetItemRecord() : nullptr;
        // No startup time means use at once through the item window; any other value goes to the
        // queue. When neither path is open, used stays 0, yet the lockout below still starts.
        if (info && info->StartupTime == 0)
        {
            if (IItemWindow* window = faces::Window<&IItemWindows::ItemWindow>())
                used = window->UseItem(item.UniqueNumber);
        }
        else if (IItemWindows* items = faces::Items(); info && items)
        {
            used = items->QueueItemUse(*owned);
        }
        m_fUseLockout = QUICK_SLOT_LOCKOUT;
        return used;
    }
    if (!IsSkillKind(item.Kind) || gamemain::TextInputOn()) return 0;
    // Drops the last digit, so 7820063 is handled as the stop skill 7820060.
    const int32_t base = item.ItemNum / 10 * 10;
    // The skill that stops the craft is not used twice, and leaves the stop command first.
    if (base == kQuickSlotStopSkill && g_pMyGear)
    {
        // The lock state is tested before the command mode is touched, so a refused use leaves the
        // stop command as it was.
        if (g_pMyGear->Input().GetSkillLockState()) return 0;
        if (g_pMyGear->Input().IsCommandMode()) g_pMyGear->Input().SetCommandMode(0);
    }
    // A radar skill without a radar is answered with a line in place of a use, and the lockout
    // starts here too.
    if (base == kQuickSlotRadarSkill && !GetOwnRadar())
    {
        gamemain::SystemLine("没有安装雷达", gamemain::kNoticeColour);
        m_fUseLockout = QUICK_SLOT_LOCKOUT;
        return 0;
    }
    // Looked up by the full item number, not the rounded one, so the takeoff check reads this very
    // skill's own parameters.
    if (const ITEM_INFO* info = QuickSlotItemRecord(item.ItemNum))
    {
        const bool takeoffSkill = std::any_of(std::begin(info->ParamKind), std::end(info->ParamKind),
                                              [](uint8_t kind) { return kind == kQuickSlotTakeoffParamA || kind == kQuickSlotTakeoffParamB; });
        if (takeoffSkill && g_pInterface && g_pInterface->IsTakeoffBlocked())
        {
            m_fUseLockout = QUICK_SLOT_LOCKOUT;
            return 0;
        }
    }
    if (ICharacterInfoWindow* character = faces::Window<&ICharacterWindows::CharacterInfoWindow>())
        character->UseSkill(item.ItemNum);
    // The character window's outcome is not passed on: 1 says only that no check above refused the
    // skill.
    m_fUseLockout = QUICK_SLOT_LOCKOUT;
    return 1;
}
