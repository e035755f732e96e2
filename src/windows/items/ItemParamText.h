#pragma once
// The texts of item parameters: one table gives every parameter kind its label and value format,
// and turns a (kind, value) pair into the part shown after "功能 : " in the item information, with
// the enchantment bonus of the shown item when it has one; plus the fixed lines that follow from
// item flags.

#include <cstddef>
#include <cstdint>

struct ITEM_INFO;
struct PARAM_FACTOR;

constexpr size_t PARAMETER_TEXT_SIZE = 128;
constexpr size_t ITEM_INFO_LINE_SIZE = 140;

// The text of one pair, or an empty text; `enchant` is the shown item's enchant block (null for a
// definition or an item without enchantments). Returns the text's length.
size_t GetParameterString(char (&out)[PARAMETER_TEXT_SIZE], uint8_t kind, float value, const PARAM_FACTOR* enchant);

// "功能 : \g%s/%s" of the pairs whose kind is not 0 (kind 0 pairs leave no text), written bounded
// into the 140-byte line; an empty line without any text.
void FormatFunctionLine(char (&line)[ITEM_INFO_LINE_SIZE], uint8_t kindA, float valueA, uint8_t kindB, float valueB,
                        const PARAM_FACTOR* enchant);

// "交易与否 : %s" from the flags of the shown instance's definition; a definition view can always be
// traded.
void FormatTradeFlagsLine(char (&line)[ITEM_INFO_LINE_SIZE], const ITEM_INFO* instanceDefinition);
