/*
 * Holds the steps that item handlers share: cutting records of two sizes out of a message body,
 * looking up what a text line shows, allowing requests again and refreshing windows. Record
 * reading takes its size from the kind byte, and the window helpers do nothing while their window
 * is absent.
 */
#include "handlers/ItemHandlerHelpers.h"

#include "core/FixedField.h"
#include "data/GameRules.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/ItemKind.h"
#include "faces/CharacterWindows.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/ItemWindows.h"
#include "handlers/HandlerGroup.h"
#include "handlers/ServerHandlers.h"
#include "net/RequestLock.h"

#include <cstring>

namespace item_handlers
{
int RecordSizeOf(uint8_t kind)
{
    // This is a range test, so the skill kinds must stay consecutive in the enumeration. Any other
    // kind, even an unknown one, counts as 96 bytes.
    return kind >= ITEMKIND_SKILL_ATTACK && kind <= ITEMKIND_SKILL_ATTRIBUTE ? SKILL_RECORD_SIZE : ITEM_RECORD_SIZE;
}

bool ReadItemRecord(orv::ByteReader& reader, ITEM_INSTANCE& record)
{
    // Clearing first matters for skills: they fill 48 bytes, and the rest must not keep data of an
    // earlier record.
    record = {};
    if (reader.remaining() < 1) return false;
    // The kind is the record's first byte. It is only peeked at here, so the copy still includes
    // it.
    return reader.readBytes(&record, static_cast<size_t>(RecordSizeOf(*reader.current())));
}

std::span<const uint8_t> TakeRecords(orv::ByteReader& reader, int32_t count, size_t size)
{
    // The sign is tested before the cast, because -1 as a size_t would become a huge count.
    if (count < 0 || !reader.needRecords(static_cast<size_t>(count), size))
    {
        reader.fail();
        return {};
    }
    return reader.take(static_cast<size_t>(count) * size);
}

int32_t ShownCount(uint8_t kind, int32_t count)
{
    return IsCountableItemKind(kind) ? count : 1;
}

std::string ItemName(int32_t itemNumber)
{
    const ITEM_INFO* info = g_pInfoCache ? g_pInfoCache->GetItemInfo(itemNumber) : nullptr;
    return info ? std::string(FixedFieldText(info->ItemName)) : std::string();
}

void EnableRequests(CHandlerGroup& group)
{
    group.Handlers().Requests().SetRequestEnable(TRUE);
    group.Handlers().Requests().SetWaitMarkPhase(CRequestLock::WAIT_MARK_IDLE);
}

bool IsMoneyItem(uint64_t uniqueNumber)
{
    const IItemWindows* items = faces::Items();
    // Zero is excluded so that an item without a number never passes for the money item.
    return uniqueNumber != 0 && items && uniqueNumber == items->GetMoneyUniqueNumber();
}
void RebuildInventory()
{
    if (IItemWindow* items = faces::Hud() ? faces::Window<&IItemWindows::ItemWindow>() : nullptr)
        items->RebuildInventory();
}

void RebuildSkillIcons()
{
    if (ICharacterInfoWindow* info = faces::Window<&ICharacterWindows::CharacterInfoWindow>()) info->ShowSkillIcons();
}
} // namespace item_handlers
