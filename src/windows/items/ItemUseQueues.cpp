// The queues of delayed item uses and member-summon confirmations, and the timed-item window's
// ground-target marker.
#include "windows/items/ItemWindows.h"

#include "core/FixedField.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "platform/Clock.h"
#include "platform/D3DXMath.h"
#include "windows/items/ItemWindow.h"
#include "windows/items/ItemWindowHost.h"
#include "windows/items/TimedItemWindow.h"
#include "windows/WindowHost.h"
#include "world/MyGear.h"
#include "world/Skill.h"
#include "world/SkillManager.h"

#include <cstdio>
#include <string>

namespace
{
constexpr DWORD kItemUseColour = 0x00FFFF;

std::string ItemUseName(CItem& item)
{
    const ITEM_INFO* record = item.GetItemRecord();
    return record ? std::string(FixedFieldText(record->ItemName)) : std::string();
}
} // namespace

int CItemWindows::QueueItemUse(CItem& item)
{
    if (!m_pItemWindow) return 0;
    for (const ITEM_USE_ENTRY& entry : m_ItemUseQueue)
        if (entry.uniqueNumber == item.UniqueNumber)
        {
            itemwin::SystemLine("\\y正在使用。\\y", kItemUseColour);
            return 0;
        }
    // Nothing waits on a city map.
    if (windowhost::OwnCraftOnCityMap())
    {
        m_pItemWindow->UseItem(item.UniqueNumber);
    }
    else
    {
        const ITEM_INFO* record = item.GetItemRecord();
        m_ItemUseQueue.push_back(
            {item.UniqueNumber, timeGetTime(), record ? DWORD{record->StartupTime} : 0u});
    }
    char line[128];
    std::snprintf(line, sizeof(line), "\\y%s即将使用道具\\y", ItemUseName(item).c_str());
    itemwin::SystemLine(line, kItemUseColour);
    return 1;
}

void CItemWindows::ProcessItemUseQueue()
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
            if (m_pItemWindow) m_pItemWindow->UseItem(entry->uniqueNumber);
            char line[128];
            std::snprintf(line, sizeof(line), "\\y%s使用道具。\\y", name.c_str());
            itemwin::SystemLine(line, kItemUseColour);
        }
        entry = m_ItemUseQueue.erase(entry);
    }
}

// The game screen's timed actions: a member-summon skill's confirmation, queued when a formation
// member is picked and sent once the skill's cast time has passed, the first due one per frame. No
// other timed action is ever queued. Both queues run every frame, whether or not the character
// window is shown, so that nothing waits past its delay.
int CItemWindows::QueueSkillConfirm(int32_t skillNumber, uint32_t memberNumber, uint32_t castTime)
{
    if (!m_pItemWindow) return 0;
    for (const SKILL_CONFIRM_ENTRY& entry : m_SkillConfirmQueue)
        if (entry.skillNumber == skillNumber)
        {
            itemwin::SystemLine("\\y正在使用。\\y", kItemUseColour);
            return 0;
        }
    m_SkillConfirmQueue.push_back({skillNumber, memberNumber, timeGetTime(), castTime});
    return 1;
}

void CItemWindows::ProcessSkillConfirmQueue()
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

void CItemWindows::ClearQueuedLists()
{
    m_ItemUseQueue.clear();
    m_SkillConfirmQueue.clear();
}

void CItemWindows::TickItemUseQueues()
{
    ProcessItemUseQueue();
    ProcessSkillConfirmQueue();
}

void CItemWindows::PlaceTargetMarker(float x, float y, float z, bool along)
{
    if (!m_pTimedItemWindow) return;
    const D3DXVECTOR3 point{x, y, z};
    if (along)
        m_pTimedItemWindow->SetMarkerFacing(point);
    else
        m_pTimedItemWindow->SetMarkerFlat(point);
}
