#pragma once
// The item messages the test server's answers share: a pilot's item found by its unique number,
// and the store messages that insert, delete or recount an item on the client (their store or
// trade forms), with the reason byte the client routes them by.

#include "testserver/WarehouseAnswers.h"

#include <cstdint>
#include <vector>

// Reasons of the store messages the answers send.
constexpr uint8_t STORE_REASON_NONE = 0;
constexpr uint8_t STORE_REASON_LAB_MIX = 2;
constexpr uint8_t STORE_REASON_LAB_ENCHANT = 11;

// The kinds sold, traded and placed by count.
bool IsCountableKind(uint8_t kind);
SAMPLE_ITEM* FindSampleItem(std::vector<SAMPLE_ITEM>& items, uint64_t uniqueNumber);
// The item whose unique number has these low 32 bits (the consignment messages carry only those).
SAMPLE_ITEM* FindSampleItemByLow(std::vector<SAMPLE_ITEM>& items, uint32_t low);
// The money stack among the pilot's items, or null.
SAMPLE_ITEM* FindMoney(std::vector<SAMPLE_ITEM>& items);
// The inventory place of an item the pilot is given: the one after those the client's inventory
// shows (100 up, the money not among them), where the client puts it without leaving a gap.
int32_t NextInventoryPosition(const std::vector<SAMPLE_ITEM>& items);

void AppendItemInsert(std::vector<uint8_t>& packet, uint16_t type, const SAMPLE_ITEM& item, uint8_t reason);
void AppendItemDelete(std::vector<uint8_t>& packet, uint16_t type, uint64_t uniqueNumber, uint8_t reason);
void AppendItemCount(std::vector<uint8_t>& packet, uint16_t type, uint64_t uniqueNumber, int32_t count, uint8_t reason);
// Takes `count` off the item (the whole item when it is not countable) and tells the client: a
// new count, or a delete when nothing is left. The item leaves `items` at 0.
void TakeSampleItem(std::vector<SAMPLE_ITEM>& items, uint64_t uniqueNumber, int32_t count, uint16_t countType,
                    uint16_t deleteType, uint8_t reason, std::vector<uint8_t>& packet);
