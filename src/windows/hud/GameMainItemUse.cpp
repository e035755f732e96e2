// The game main's item services: the queue of delayed item uses, the dragged quick slot's icon at
// the pointer, and the trade window's state.
#include "windows/hud/GameMain.h"

#include "core/FixedField.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "faces/Faces.h"
#include "faces/CityWindows.h"
#include "faces/ItemWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/WindowServices.h"
#include "faces/ShopWindows.h"
#include "platform/Clock.h"
#include "ui/UiPosition.h"
#include "windows/hud/GameMainInternal.h"
#include "windows/hud/QuickSlotBar.h"
#include "windows/items/ItemWindows.h"
#include "world/MyGear.h"
#include "world/Skill.h"
#include "world/SkillManager.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
std::string ItemUseName(CItem& item)
{
    const ITEM_INFO* record = item.GetItemRecord();
    return record ? std::string(FixedFieldText(record->ItemName)) : std::string();
}

int UseThroughItemWindow(uint64_t uniqueNumber)
{
    IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>();
    return items ? items->UseItem(uniqueNumber) : 0;
}
} // namespace

int CGameMain::QueueItemUse(CItem& item)
{
    for (const ITEM_USE_ENTRY& entry : m_ItemUseQueue)
        if (entry.uniqueNumber == item.UniqueNumber)
        {
            gamemain::SystemLine("\\y正在使用。\\y", gamemain::kInfoColour);
            return 0;
        }
    if (gamemain::OnCityMap())
    {
        UseThroughItemWindow(item.UniqueNumber);
    }
    else
    {
        const ITEM_INFO* record = item.GetItemRecord();
        m_ItemUseQueue.push_back({item.UniqueNumber, timeGetTime(), record ? DWORD{record->StartupTime} : 0u});
    }
    char line[128];
    std::snprintf(line, sizeof(line), "\\y%s即将使用道具\\y", ItemUseName(item).c_str());
    gamemain::SystemLine(line, gamemain::kInfoColour);
    return 1;
}

void CGameMain::ProcessItemUseQueue()
{
    const DWORD now = timeGetTime();
    for (auto entry = m_ItemUseQueue.begin(); entry != m_ItemUseQueue.end();)
    {
        if (now - entry->startTime < entry->delay)
        {
            ++entry;
            continue;
        }
        // The item may have been sold, dropped or used up while it waited.
        if (CItem* item = g_pItemStore ? g_pItemStore->FindItemByUID(entry->uniqueNumber) : nullptr)
        {
            const std::string name = ItemUseName(*item);
            UseThroughItemWindow(entry->uniqueNumber);
            char line[128];
            std::snprintf(line, sizeof(line), "\\y%s使用道具。\\y", name.c_str());
            gamemain::SystemLine(line, gamemain::kInfoColour);
        }
        entry = m_ItemUseQueue.erase(entry);
    }
}

int CGameMain::QueueSkillConfirm(int32_t skillNumber, uint32_t memberNumber, uint32_t castTime)
{
    for (const SKILL_CONFIRM_ENTRY& entry : m_SkillConfirmQueue)
        if (entry.skillNumber == skillNumber)
        {
            gamemain::SystemLine("\\y正在使用。\\y", gamemain::kInfoColour);
            return 0;
        }
    m_SkillConfirmQueue.push_back({skillNumber, memberNumber, timeGetTime(), castTime});
    return 1;
}

void CGameMain::ProcessSkillConfirmQueue()
{
    const DWORD now = timeGetTime();
    for (auto entry = m_SkillConfirmQueue.begin(); entry != m_SkillConfirmQueue.end(); ++entry)
    {
        if (now - entry->startTime < entry->delay) continue;
        // The skill may have been cancelled or have ended while the confirmation waited.
        CSkillManager* skills = g_pMyGear ? g_pMyGear->GetSkillManager() : nullptr;
        if (CSkill* skill = skills ? skills->FindWaitingSummonSkill() : nullptr;
            skill && skill->GetNumber() == entry->skillNumber)
            skills->SendConfirmUse(skill, entry->memberNumber);
        m_SkillConfirmQueue.erase(entry);
        return;
    }
}

BOOL CGameMain::IsTradeInProgress() const
{
    const ITradeWindow* trade = faces::Window<&IShopWindows::TradeWindow>();
    return trade && trade->IsTrading() ? TRUE : FALSE;
}

void CGameMain::CloseTradeWindow(int shown)
{
    if (ITradeWindow* trade = faces::Window<&IShopWindows::TradeWindow>()) trade->SetShown(shown);
}

int CGameMain::IsTradeWindowOpen() const
{
    const ITradeWindow* trade = faces::Window<&IShopWindows::TradeWindow>();
    return trade && trade->IsShown() ? 1 : 0;
}

void CGameMain::RenderPickedItem()
{
    // The quick-slot bar draws its own dragged slot at the same place.
    const CItemWindows* holder = CItemWindows::Bound();
    const SLOT_RECORD* picked = holder ? holder->GetPickedItem() : nullptr;
    if (!picked || !picked->szIconName[0] || m_bCursorIconShown) return;
    IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>();
    if (!items) return;
    const POINT pointer = UiCursorPoint();
    const POINT grab = holder->GetPickedGrabOffset();
    items->DrawItemIconByName(picked->szIconName, pointer.x - grab.x, pointer.y - grab.y, 1.0f);
}

void CGameMain::RenderItemIconAtCursor()
{
    IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>();
    if (!m_pQuickSlotBar || !items) return;
    const char* icon = m_pQuickSlotBar->GetDraggedIconName();
    if (icon[0]) items->DrawItemIconByName(icon, m_nCursorIconX, m_nCursorIconY, 1.0f);
}

