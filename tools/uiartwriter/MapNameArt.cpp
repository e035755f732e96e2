// The map-name banner's pictures: a plate with each sample map's name, and the labels the banner
// lays over the plate.
#include "uiartwriter/UiArt.h"

#include "uiartwriter/Canvas.h"
#include "uiartwriter/Caption.h"

#include <cstdio>

namespace uiart
{
namespace
{
constexpr CAPTION_STYLE kMapNameCaption{0xF0F0F0, 14, true, true};

// A label is as wide as the plate and reaches below it, where its words stand, since the banner
// draws both pictures at one place.
constexpr int kMapLabelHeight = MAP_NAME_PLATE_HEIGHT + 18;
struct MAP_LABEL
{
    const char* key;
    const char* words; // none: the label shows nothing
    uint32_t rgb;
};
const MAP_LABEL kMapLabels[] = {{"5555", "正在进行城市占领战", 0xFFA800}, {"1111", "可以PK的地区", 0xFF3600}, {"9999", nullptr, 0}};
} // namespace

std::vector<orvpack::ArchiveEntry> BuildMapNameArt()
{
    std::vector<orvpack::ArchiveEntry> entries;
    for (const MAP_NAME_PLATE& plate : MAP_NAME_PLATES)
    {
        Canvas canvas(MAP_NAME_PLATE_WIDTH, MAP_NAME_PLATE_HEIGHT);
        canvas.Fill(plate.rgb);
        canvas.Bevel(Scale(plate.rgb, 160), Scale(plate.rgb, 50));
        DrawCaptionCentred(canvas, 0, 0, MAP_NAME_PLATE_WIDTH, MAP_NAME_PLATE_HEIGHT, plate.name, kMapNameCaption);
        char key[8];
        std::snprintf(key, sizeof(key), "%04d", plate.map);
        entries.push_back({key, canvas.Png()});
    }
    for (const MAP_LABEL& label : kMapLabels)
    {
        Canvas canvas(MAP_NAME_PLATE_WIDTH, kMapLabelHeight);
        if (label.words)
            DrawCaption(canvas, MAP_NAME_PLATE_WIDTH / 2, MAP_NAME_PLATE_HEIGHT + 2, label.words,
                        {label.rgb, CAPTION_POINTS, true, true}, Align::Centre);
        entries.push_back({label.key, canvas.Png()});
    }
    return entries;
}

} // namespace uiart
