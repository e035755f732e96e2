#pragma once
// Parameter blocks: items, enchantments, rare fixes and skills change abilities through numbered
// parameter kinds, and the changes add up here, one slot per kind at a fixed place.

#include <cstddef>
#include <cstdint>

struct ITEM_INFO;

// 328 bytes, exchanged with the field server and copied whole into items. The slots have mixed
// widths (float, int32, int16, uint16), so the block is kept as its bytes and reached by kind.
struct PARAM_FACTOR
{
    uint8_t Bytes[328];
};
static_assert(sizeof(PARAM_FACTOR) == 328);

// Kinds 166 and 169 have no slot: whatever the block, they set the own craft's two special-state
// words (the first to 1 when added and -1 when subtracted, the second to 1 and 0).
struct OWN_SPECIAL_STATE
{
    int32_t first = 0;
    int32_t second = 0;
};
// The own craft binds its words while it exists; without them the two kinds do nothing.
void BindOwnSpecialState(OWN_SPECIAL_STATE* state);

void AddDesParam(PARAM_FACTOR& block, int kind, float value);
void SubtractDesParam(PARAM_FACTOR& block, int kind, float value);
// The slot of the kind; 0 for kinds without a readable slot.
long double GetDesParamValue(const PARAM_FACTOR& block, int kind);
void ClearParamFactor(PARAM_FACTOR& block);
void AddParamFactor(PARAM_FACTOR& block, const PARAM_FACTOR& other);
void SubtractParamFactor(PARAM_FACTOR& block, const PARAM_FACTOR& other);
// Adds the slots of kinds 1 to 15 (offsets 0 to 60, without the one at 56).
void AddRareParams(PARAM_FACTOR& block, const PARAM_FACTOR& other);
// Changes a copy of an item definition by the block.
void ApplyParamFactorToItem(ITEM_INFO& item, const PARAM_FACTOR& block);
