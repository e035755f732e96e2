#pragma once
// Small shared steps of the item, shop and trade handlers (internal to handlers/).

#include "data/Item.h"
#include "platform/ByteReader.h"

#include <cstdint>
#include <span>
#include <string>

class CHandlerGroup;

namespace item_handlers
{
constexpr int ITEM_RECORD_SIZE = 96;
constexpr int SKILL_RECORD_SIZE = 48;
constexpr uint32_t COLOR_PERSONAL_SHOP = 0xFFB4FF;
constexpr uint32_t COLOR_ITEM_GAINED = 0x00FFFF;
constexpr uint32_t COLOR_TRADE = 0xA6B843;
// Building kinds whose windows the item handlers feed.
constexpr int BUILDING_LAB_MIX = 11;
constexpr int BUILDING_SKILL_SHOP = 14;
constexpr int BUILDING_LUCKY_MACHINE = 24;
// The effect on the own craft when a skill is learned.
constexpr int32_t SKILL_LEARNED_EFFECT = 1100078;

// The size of the record that starts the bytes: 48 for a skill, else 96.
int RecordSizeOf(uint8_t kind);
// One wire record (96 bytes, or 48 for a skill) into the store's record; false when it does not fit.
bool ReadItemRecord(orv::ByteReader& reader, ITEM_INSTANCE& record);
// `count` records of `size` bytes; a negative count or records past the body fail the reader.
std::span<const uint8_t> TakeRecords(orv::ByteReader& reader, int32_t count, size_t size);
// The count a line shows: the stack for countable kinds, else 1.
int32_t ShownCount(uint8_t kind, int32_t count);
// The item definition's name; empty while the definition is unknown.
std::string ItemName(int32_t itemNumber);
// The request-allowed word 1 and the wait mark idle.
void EnableRequests(CHandlerGroup& group);
// The item window's money item.
bool IsMoneyItem(uint64_t uniqueNumber);
// The inventory's slots made again from the store, after changes the store does not report itself
// (merged counts, renumbered places).
void RebuildInventory();
// The character information window's skill icons made again from the pilot's skills.
void RebuildSkillIcons();
} // namespace item_handlers
