#pragma once
// The drop-down lists that the option window and the select screen's graphics option window share:
// which field of the system options each list edits, its entries, and how an entry index and a
// stored value translate.

#include <cstdint>

class CDropDownList;
struct SYSTEM_OPTION;

enum OPTION_LIST
{
    OPTION_LIST_VIEW_RANGE = 0,
    OPTION_LIST_UNIT_DETAIL,
    OPTION_LIST_UNIT_EFFECT,
    OPTION_LIST_DETAIL,
    OPTION_LIST_BRIGHTNESS,
    OPTION_LIST_FILTER,
    OPTION_LIST_GLOW,
    OPTION_LIST_VIEW_MODE,
    OPTION_LIST_EFFECT_VOLUME,
    OPTION_LIST_COUNT
};

// The first seven lists are the graphics ones.
constexpr int OPTION_GRAPHICS_LIST_COUNT = OPTION_LIST_VIEW_MODE;

// The stored value of an entry; an index the list does not hold is stored unchanged.
int32_t OptionListValue(int list, int index);
// The entry showing a value; a value no entry stands for is used as the index.
int OptionListIndex(int list, int32_t value);
// The field of the record that the list edits.
int32_t& OptionListField(SYSTEM_OPTION& option, int list);
void FillOptionList(CDropDownList& dropDown, int list);
// The low-detail switch: on zeroes the six detail levels.
void ZeroDetailLevels(SYSTEM_OPTION& option);
// The detail presets of the application's graphics class; false for a class without one.
bool ApplyDetailPreset(SYSTEM_OPTION& option, int graphicsClass);
