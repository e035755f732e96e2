/*
 * Translates between the entries of the option drop-downs and the numbers kept in SYSTEM_OPTION.
 * FillOptionList fixes the order of the entries, and OptionListValue and OptionListIndex are
 * written against that order, so a change to one has to be carried into the other two.
 * OptionListField ties a list number to its record field; ZeroDetailLevels writes through it,
 * while ApplyDetailPreset fills four of the same fields from a table.
 */
#include "windows/OptionLists.h"

#include "data/OptionRecords.h"
#include "ui/DropDownList.h"

#include <cstdio>
#include <iterator>

namespace
{
// The position in this table is the entry index: entry 3 stores -2500. The ten steps match the ten
// entries, 0 to 9, that FillOptionList adds for the effect volume.
constexpr int32_t kOptionVolumeSteps[] = {-10000, -3500, -3000, -2500, -2000, -1500, -1000, -600, -300, 0};
constexpr const char* kOptionUnused = "不使用";
constexpr const char* kOptionViewModes[2] = {"第1人称", "第3人称"};

struct OPTION_DETAIL_PRESET
{
    int32_t viewRange, detail, unitEffect, unitDetail;
};
// Rows follow the member order of the struct, not that of the OPTION_LIST numbers: row 1 is view
// range 4, detail 7, unit effect 0, unit detail 4.
constexpr OPTION_DETAIL_PRESET kOptionDetailPresets[3] = {{0, 0, 0, 0}, {4, 7, 0, 4}, {9, 9, 0, 9}};
} // namespace

int32_t OptionListValue(int list, int index)
{
    switch (list)
    {
    case OPTION_LIST_BRIGHTNESS:
        // The entries count down, so index 0 gives 5 and index 9 gives -4.
        return index >= 0 && index <= 9 ? 5 - index : index;
    case OPTION_LIST_VIEW_MODE:
        // The swap is its own inverse, so OptionListIndex uses the same mapping.
        return index == 0 ? 1 : index == 1 ? 0 : index;
    case OPTION_LIST_EFFECT_VOLUME:
        return index >= 0 && index < static_cast<int>(std::size(kOptionVolumeSteps)) ? kOptionVolumeSteps[index] : index;
    default:
        return index;
    }
}

int OptionListIndex(int list, int32_t value)
{
    switch (list)
    {
    case OPTION_LIST_BRIGHTNESS:
        return value >= -4 && value <= 5 ? 5 - value : value;
    case OPTION_LIST_VIEW_MODE:
        return value == 1 ? 0 : value == 0 ? 1 : value;
    case OPTION_LIST_EFFECT_VOLUME:
        for (size_t i = 0; i < std::size(kOptionVolumeSteps); ++i)
            if (kOptionVolumeSteps[i] == value) return static_cast<int>(i);
        // A volume outside the table, such as -700, comes back as -700 and matches no entry.
        return value;
    default:
        return value;
    }
}

int32_t& OptionListField(SYSTEM_OPTION& option, int list)
{
    switch (list)
    {
    case OPTION_LIST_VIEW_RANGE:
        return option.nViewDistance;
    case OPTION_LIST_UNIT_DETAIL:
        return option.nUnitDetailRange;
    case OPTION_LIST_UNIT_EFFECT:
        return option.nShadow;
    case OPTION_LIST_DETAIL:
        return option.nDetailLevel;
    case OPTION_LIST_BRIGHTNESS:
        return option.nBrightness;
    // List and field names cross here: the filter list edits nGlowLevel, the glow list nBlurLevel.
    case OPTION_LIST_FILTER:
        return option.nGlowLevel;
    case OPTION_LIST_GLOW:
        return option.nBlurLevel;
    case OPTION_LIST_VIEW_MODE:
        return option.nViewMode;
    default:
        // Serves the effect volume and also any number not listed above, as some field must be
        // returned.
        return option.nEffectVolume;
    }
}

void FillOptionList(CDropDownList& dropDown, int list)
{
    dropDown.ClearItems();
    char text[16];
    switch (list)
    {
    case OPTION_LIST_BRIGHTNESS:
        for (int value = 5; value >= -4; --value)
        {
            std::snprintf(text, sizeof(text), "%d", value);
            dropDown.AddItem(text);
        }
        return;
    case OPTION_LIST_FILTER:
    case OPTION_LIST_GLOW:
        dropDown.AddItem(kOptionUnused);
        for (int value = 1; value <= 9; ++value)
        {
            std::snprintf(text, sizeof(text), "%d", value);
            dropDown.AddItem(text);
        }
        return;
    case OPTION_LIST_VIEW_MODE:
        for (const char* mode : kOptionViewModes)
            dropDown.AddItem(mode);
        return;
    default:
        // For the effect volume these are step numbers, not the stored values.
        for (int value = 0; value <= 9; ++value)
        {
            std::snprintf(text, sizeof(text), "%d", value);
            dropDown.AddItem(text);
        }
        return;
    }
}

void ZeroDetailLevels(SYSTEM_OPTION& option)
{
    for (int list : {OPTION_LIST_VIEW_RANGE, OPTION_LIST_DETAIL, OPTION_LIST_UNIT_EFFECT, OPTION_LIST_UNIT_DETAIL,
                     OPTION_LIST_FILTER, OPTION_LIST_GLOW})
        OptionListField(option, list) = 0;
}

bool ApplyDetailPreset(SYSTEM_OPTION& option, int graphicsClass)
{
    // Checked before anything is written, so a false result leaves the record as it was.
    if (graphicsClass < 0 || graphicsClass > 2) return false;
    const OPTION_DETAIL_PRESET& preset = kOptionDetailPresets[graphicsClass];
    option.nViewDistance = preset.viewRange;
    option.nDetailLevel = preset.detail;
    option.nShadow = preset.unitEffect;
    option.nUnitDetailRange = preset.unitDetail;
    return true;
}
