// The radar's maps: world-to-map conversions, the minimap cut from the terrain's map image, the
// world map overlay in its large and small states, and the quest targets shown on it.

#include "windows/hud/RadarWindow.h"

#include "data/GameData.h"
#include "data/InfoCache.h"
#include "data/QuestInfo.h"
#include "data/QuestManager.h"
#include "data/ResourcePaths.h"
#include "data/ResourceStrings.h"
#include "engine/TerrainMap.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/WarWindows.h"
#include "faces/WindowServices.h"
#include "platform/D3D9.h"
#include "platform/D3D9Constants.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/hud/GameMainInternal.h"
#include "world/Formation.h"
#include "world/MyGear.h"
#include "world/MyGearInput.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// Map pixel = (originX - X) * 512 / spanX + offsetX, (Z - originZ) * 512 / spanZ + offsetZ; each
// division as the product with the single-precision reciprocal, as the map images were drawn.
struct RADAR_MAP_RULE
{
    int map;
    // World X runs against the picture's columns: originX lands on offsetX and a smaller X moves
    // right. On map 1001, X 2791 gives column -20 and X 1755, one span less, gives 492.
    float originX, spanX, offsetX;
    // World Z runs with the rows, so the subtraction is the other way round: on map 1001, Z 1756
    // gives row -20 and Z 2798 gives 492.
    float originZ, spanZ, offsetZ;
    bool field; // the field rule knows it too
};
// Each map number must stand here once, since the lookup stops at the first match. A new city
// needs its row here, or CityMapToPixel writes nothing for it.
constexpr RADAR_MAP_RULE kRadarMapRules[] = {
    {1001, 2791.0f, 1036.0f, -20.0f, 1756.0f, 1042.0f, -20.0f, true},
    {1002, 2795.0f, 1036.0f, -20.0f, 1762.0f, 1042.0f, -20.0f, true},
    {2001, 1726.0f, 1726.0f, -20.0f, 4267.0f, 1726.0f, -20.0f, false},
    {2002, 1912.0f, 1912.0f, -20.0f, 4275.0f, 1912.0f, -20.0f, false},
    {2003, 10236.0f, 1330.0f, -10.0f, 4456.0f, 1330.0f, -20.0f, false},
    {2004, 5525.0f, 793.0f, -20.0f, 8500.0f, 782.0f, -20.0f, false},
    {2005, 2890.0f, 620.0f, -20.0f, 2376.0f, 620.0f, -20.0f, false},
    {2006, 5524.0f, 793.0f, -20.0f, 4802.0f, 782.0f, -20.0f, false},
};
// The small map of city 2005 is drawn with half the margin.
constexpr int kRadarHalfMarginCity = 2005;

const RADAR_MAP_RULE* RadarRuleOf(int map)
{
    for (const RADAR_MAP_RULE& rule : kRadarMapRules)
        if (rule.map == map) return &rule;
    return nullptr;
}

void ApplyRadarRule(const RADAR_MAP_RULE& rule, float x, float z, float offsetX, float offsetZ, float& outX,
                    float& outY)
{
    outX = (rule.originX - x) * 512.0f * (1.0f / rule.spanX) + offsetX;
    outY = (z - rule.originZ) * 512.0f * (1.0f / rule.spanZ) + offsetZ;
}

// The limits leave 30 and 40 pixels of the 512 free, twice the 15 and 20 pivot that DrawMapIcon
// uses on the large map, because a position is the icon's top-left corner and not its centre.
constexpr float kRadarMapRight = 482.0f;
constexpr float kRadarMapBottom = 472.0f;
constexpr DWORD kRadarNameColour = 0xDEDEDE;
constexpr DWORD kRadarLabelColour = 0xFFFFFF;
constexpr uint32_t kRadarPlainFill = 0x00647575; // red 0x64, green 0x75, blue 0x75
constexpr size_t kRadarMaskHeader = 18;

bool RadarInBounds(float x, float y)
{
    return x >= 0.0f && x <= kRadarMapRight && y >= 0.0f && y <= kRadarMapBottom;
}

// Without a craft the number is 0, which has no row in the table: the field rule then uses its
// general formula and the city rule writes nothing.
int RadarOwnMapNumber()
{
    return g_pMyGear ? g_pMyGear->Pilot().MapIndex() : 0;
}
} // namespace

void CRadarWindow::WorldToMapPixel(int map, float x, float z, float& outX, float& outY)
{
    const RADAR_MAP_RULE* rule = RadarRuleOf(map);
    // The city maps are in the table too, but with the flag clear they take the general formula
    // here, as unknown maps do.
    if (rule && rule->field)
    {
        ApplyRadarRule(*rule, x, z, rule->offsetX, rule->offsetZ, outX, outY);
        return;
    }
    // General scale of 20 world units to a pixel, the same as a table row with origin X and spans
    // of 10240, origin Z 0 and offsets of -20. X 5120 gives 492 - 256 = 236, and Z 5120 gives 256
    // - 20 = 236.
    outX = 492.0f - 0.05f * x;
    outY = 0.05f * z - 20.0f;
}

void CRadarWindow::WorldToMapPixelQuarter(int map, float x, float z, float& outX, float& outY)
{
    WorldToMapPixel(map, x, z, outX, outY);
    // The small map is a quarter of the 512 pixels, 128 on a side, so the offsets shrink with the
    // rest: -20 becomes -5.
    outX *= 0.25f;
    outY *= 0.25f;
}

void CRadarWindow::CityMapToPixel(int map, float x, float z, float& outX, float& outY)
{
    if (const RADAR_MAP_RULE* rule = RadarRuleOf(map))
        ApplyRadarRule(*rule, x, z, rule->offsetX, rule->offsetZ, outX, outY);
}

void CRadarWindow::CityMapToPixelQuarter(int map, float x, float z, float& outX, float& outY)
{
    const RADAR_MAP_RULE* rule = RadarRuleOf(map);
    // Returns before the scaling, so that on an unknown map the caller's values are not quartered
    // either.
    if (!rule) return;
    const bool half = map == kRadarHalfMarginCity;
    // The offset is swapped before the quartering: at X 2890 on map 2005 the column is -10 * 0.25
    // = -2.5, where the table's -20 would give -5.
    ApplyRadarRule(*rule, x, z, half ? -10.0f : rule->offsetX, half ? -10.0f : rule->offsetZ, outX, outY);
    outX *= 0.25f;
    outY *= 0.25f;
}

// The city's picture only where the map has one, else the field's, for the map button's scale as
// for the drawing: the minimap takes a field picture as its source while walking too, and the
// world map reads the city picture only where the terrain has one. Scaling a missing city picture
// would leave the field one drawn at the wrong size.
CUIImage* CRadarWindow::CurrentMapImage(bool& cityRule) const
{
    const CTerrainMap* terrain = g_pTerrainMap;
    // The flag is set on every path, also when null is returned, and always belongs to the picture
    // handed back. Callers must pass it on to the point conversions, since the two pictures are
    // drawn to different rules. The picture stays the terrain's own.
    cityRule = false;
    if (!terrain) return nullptr;
    if (IsAppCityMode() && terrain->m_pMapImageC)
    {
        cityRule = true;
        return terrain->m_pMapImageC.get();
    }
    return terrain->m_pMapImage.get();
}

void CRadarWindow::UnitMapPoint(const CUnit& unit, bool cityRule, bool quarter, float& x, float& y) const
{
    // Zeroed first because the city rule leaves its out values alone on an unknown map; the unit
    // then sits at the map's corner instead of at an undefined point.
    x = y = 0.0f;
    // The rule is chosen by the player's map, not the unit's, so the unit passed in has to be on
    // the same map for its point to mean anything.
    const int map = RadarOwnMapNumber();
    if (cityRule)
        (quarter ? CityMapToPixelQuarter : CityMapToPixel)(map, unit.m_vPos.x, unit.m_vPos.z, x, y);
    else
        (quarter ? WorldToMapPixelQuarter : WorldToMapPixel)(map, unit.m_vPos.x, unit.m_vPos.z, x, y);
}

void CRadarWindow::OwnMapPoint(bool cityRule, bool quarter, float& x, float& y) const
{
    x = y = 0.0f;
    if (g_pMyGear) UnitMapPoint(*g_pMyGear, cityRule, quarter, x, y);
}

void CRadarWindow::LoadAlphaMask()
{
    // Cleared before reading, so a failed load leaves a fully transparent minimap and not the mask
    // of an earlier load.
    m_AlphaMask.fill(0);
    std::string path;
    GetResourcePath(path, IDS_FOLDER_TEX, "mini.tex");
    CGameData mini;
    mini.SetFile(path.c_str(), 0, nullptr, 0, 1);
    // A short entry leaves the mask clear rather than read past its end.
    constexpr size_t kNeeded = kRadarMaskHeader + RADAR_MINIMAP_SIZE * RADAR_MINIMAP_SIZE * 4;
    if (const std::unique_ptr<CGameDataEntry> alpha = mini.ReadEntry("alpha"); alpha && alpha->GetData())
    {
        if (alpha->GetSize() >= kNeeded)
        {
            // Only the fourth byte of each 4-byte texel is kept, in the order stored. The first
            // comes from byte 18 + 3 = 21, and the first of the second row from 21 + 4 * 118 =
            // 493.
            const auto* bytes = reinterpret_cast<const uint8_t*>(alpha->GetData());
            for (int r = 0; r < RADAR_MINIMAP_SIZE; ++r)
                for (int c = 0; c < RADAR_MINIMAP_SIZE; ++c)
                    m_AlphaMask[r * RADAR_MINIMAP_SIZE + c] =
                        bytes[kRadarMaskHeader + 3 + 4 * (r * RADAR_MINIMAP_SIZE + c)];
        }
        else
            std::fprintf(stderr, "radar: mini.tex alpha entry is %u bytes, %zu needed; no mask\n",
                         static_cast<unsigned>(alpha->GetSize()), kNeeded);
    }
    // Created whether or not the mask was read. The fill and update methods lock this texture and
    // give up without it, so this has to run before them.
    if (m_pMinimapImage) m_pMinimapImage->CreateTexture(RADAR_MINIMAP_SIZE, RADAR_MINIMAP_SIZE);
}

void CRadarWindow::FillPlainMinimap()
{
    IDirect3DTexture9* texture = m_pMinimapImage ? m_pMinimapImage->GetTexture() : nullptr;
    D3DLOCKED_RECT out{};
    if (!texture || FAILED(texture->LockRect(0, &out, nullptr, 0))) return;
    for (int v = 0; v < RADAR_MINIMAP_SIZE; ++v)
    {
        // Rows are stepped by the locked pitch, because a driver may pad them beyond the 118 * 4 =
        // 472 bytes in use.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out.pBits) + v * out.Pitch);
        for (int i = 0; i < RADAR_MINIMAP_SIZE; ++i)
            row[i] = kRadarPlainFill | (static_cast<uint32_t>(m_AlphaMask[v * RADAR_MINIMAP_SIZE + i]) << 24);
    }
    texture->UnlockRect(0);
}

// Cuts a square of the map picture around the player and resamples it to 118 by 118 texels, taking
// colour from the map and alpha from the mask. The cut is not turned here; RenderMinimap turns the
// finished picture.
void CRadarWindow::UpdateMinimapTexture()
{
    bool cityRule = false;
    CUIImage* map = CurrentMapImage(cityRule);
    IDirect3DTexture9* source = map ? map->GetTexture() : nullptr;
    const CTerrainMap* terrain = g_pTerrainMap;
    // Written as a negated comparison so that a NaN range also ends in the plain fill, along with
    // zero and negative ones.
    if (!(m_fRadarRange > 0.0f) || !terrain || !terrain->m_bHasMapImages || !m_bMinimapSourceValid || !map)
    {
        FillPlainMinimap();
        return;
    }
    IDirect3DTexture9* texture = m_pMinimapImage ? m_pMinimapImage->GetTexture() : nullptr;
    D3DSURFACE_DESC desc{};
    // Only the 4-byte texels the map images are made of can be read by index.
    if (!texture || !source || FAILED(source->GetLevelDesc(0, &desc)) ||
        (desc.Format != D3DFMT_A8R8G8B8 && desc.Format != D3DFMT_X8R8G8B8))
        return;
    const float range = cityRule ? 1100.0f : m_fRadarRange;
    // Half the side of the cut in map pixels, at 20 world units to a pixel. In the city 1100 gives
    // 55, so 110 map pixels spread over 118 texels, a step of about 0.93; a field range of 2000
    // gives 100 and a step of about 1.69.
    const int c = static_cast<int>(range * 0.05f);
    const float step = static_cast<float>(2 * c) * (1.0f / RADAR_MINIMAP_SIZE);
    float mx = 0.0f, my = 0.0f;
    OwnMapPoint(cityRule, false, mx, my);
    // The +20 takes back the -20 of the general rule, which places an icon's corner and not the
    // point itself. With X 5120 the column is 236, so a half side of 100 gives a left edge of 156
    // and a cut centred on 256, the middle of the picture.
    const int left = static_cast<int>(mx - static_cast<float>(c) + 20.0f);
    const int top = static_cast<int>(my - static_cast<float>(c) + 20.0f);
    D3DLOCKED_RECT out{}, in{};
    if (FAILED(texture->LockRect(0, &out, nullptr, 0))) return;
    if (FAILED(source->LockRect(0, &in, nullptr, D3DLOCK_READONLY)))
    {
        // The target is already locked at this point and must be released before leaving, or later
        // locks and draws of it would fail.
        texture->UnlockRect(0);
        return;
    }
    // Bounds come from the real texture size, capped at the 512 pixels the conversions are made
    // for, so a smaller picture is not read past its end.
    const int width = static_cast<int>(std::min<UINT>(desc.Width, 512));
    const int height = static_cast<int>(std::min<UINT>(desc.Height, 512));
    for (int v = 0; v < RADAR_MINIMAP_SIZE; ++v)
    {
        auto* row = static_cast<uint8_t*>(out.pBits) + v * out.Pitch;
        const int mapRow = top + static_cast<int>(static_cast<float>(v) * step);
        for (int i = 0; i < RADAR_MINIMAP_SIZE; ++i)
        {
            // Truncation picks a single source texel without blending; with a step below 1 some
            // columns are taken twice.
            const int mapColumn = left + static_cast<int>(static_cast<float>(i) * step);
            uint8_t* texel = row + 4 * i;
            // Near the map's edge the cut reaches outside the picture. Those texels become black,
            // and the test must come before the copy, which would otherwise read outside the
            // locked memory.
            if (mapRow >= 0 && mapRow < height && mapColumn >= 0 && mapColumn < width)
                std::memcpy(texel, static_cast<const uint8_t*>(in.pBits) + mapRow * in.Pitch + 4 * mapColumn, 3);
            else
                std::memset(texel, 0, 3);
            // The copy moved only the three colour bytes. Alpha comes from the mask for texels
            // outside the map too, which keeps the minimap's outline the same everywhere.
            texel[3] = m_AlphaMask[v * RADAR_MINIMAP_SIZE + i];
        }
    }
    source->UnlockRect(0);
    texture->UnlockRect(0);
}

void CRadarWindow::RenderMinimap()
{
    if (!m_pMinimapImage) return;
    // Takes the reversed heading, so the map turns under a fixed craft; with no craft the stored
    // angle is used.
    const float angle = g_pMyGear ? HeadingOf(g_pMyGear->GetForward(), true) : m_fMapAngle;
    m_pMinimapImage->Move(static_cast<float>(gamemain::ScreenWidth() - 129), 44.0f);
    // Half of 118 on both axes, so the turn is about the picture's centre, where the player is.
    m_pMinimapImage->Rotate(59.0f, 59.0f, angle);
    m_pMinimapImage->Render();
}

void CRadarWindow::DrawMapIcon(CUIImage* icon, float x, float y, float angle, bool large)
{
    // A null icon is a normal case: RenderWatchedMatch passes one for craft of neither side.
    if (!icon) return;
    icon->Move(x, y);
    // The pivot is measured from the icon's top-left corner, and x and y place that corner.
    icon->Rotate(large ? 15.0f : 3.0f, large ? 20.0f : 5.0f, angle);
    icon->Render();
}

void CRadarWindow::RenderMapOverlay()
{
    bool cityRule = false;
    CUIImage* map = CurrentMapImage(cityRule);
    const CTerrainMap* terrain = g_pTerrainMap;
    if (!map || !terrain || !terrain->m_bHasMapImages) return;
    CMyGear* own = g_pMyGear;
    // Any state other than large is laid out as the small map, closed included, so the caller has
    // to decide whether to draw at all.
    const bool large = m_byMapState == MAP_LARGE;
    // Centres the 512-pixel map: a screen 1024 wide gives 256 for the large map and 854 for the
    // small one.
    const float originX = large ? static_cast<float>(gamemain::ScreenWidth() / 2 - 256)
                                : static_cast<float>(gamemain::ScreenWidth() - 170);
    const float originY = large ? static_cast<float>(gamemain::ScreenHeight() / 2 - 256) : 183.0f;
    float mx = 0.0f, my = 0.0f;
    OwnMapPoint(cityRule, !large, mx, my);
    // The map goes first because everything after it is drawn on top.
    DrawImageAt(map, originX, originY);
    if (large)
    {
        DrawImageAt(m_pMapFrame.get(), originX - 10.0f, originY - 16.5f);
        // While watching an arena match the watched craft replace the player, team, formation and
        // quest marks, hence the early return.
        if (own && own->Input().IsArenaWatching())
        {
            RenderWatchedMatch();
            return;
        }
    }
    DrawMapIcon(m_pGearIcons[0].get(), originX + mx, originY + my, m_fHeadingAngle, large);
    if (!large && m_pQuestMarkerImage)
    {
        // Marker positions are in 512-pixel units, so they are quartered, and an eighth of the
        // image size is half of its quartered size. With X 300 and a 32-pixel image the offset is
        // 75 - 4 = 71.
        const int w = m_pQuestMarkerImage->GetImgWidth(), h = m_pQuestMarkerImage->GetImgHeight();
        for (const auto& marker : m_QuestMarkers)
            DrawImageAt(m_pQuestMarkerImage.get(), originX + static_cast<float>(marker->X / 4 - w / 8),
                        183.0f + static_cast<float>(marker->Y / 4 - h / 8));
    }
    if (own && g_pScene && gamemain::IsArenaServer())
        if (const IArenaOverlay* arena = faces::Window<&IWarWindows::ArenaOverlay>())
            for (uint16_t index : arena->GetTeamClientIndexes())
            {
                // The player is skipped, having been drawn already, and so is a team member the
                // scene does not currently hold.
                const CUnit* mate = index != own->GetClientIndex() ? g_pScene->FindUnit(index) : nullptr;
                if (!mate) continue;
                float x = 0.0f, y = 0.0f;
                UnitMapPoint(*mate, cityRule, !large, x, y);
                if (RadarInBounds(x, y))
                    DrawMapIcon(m_pGearIcons[2].get(), originX + x, originY + y, HeadingOf(mate->m_vForward, false), large);
            }
    if (own && own->GetFormation())
        for (const FORMATION_MEMBER& member : own->GetFormation()->GetMembers())
        {
            // A member can be listed without a craft object, and then there is no position to
            // draw.
            if (!member.pGear) continue;
            float x = 0.0f, y = 0.0f;
            UnitMapPoint(*member.pGear, cityRule, !large, x, y);
            if (!RadarInBounds(x, y)) continue;
            DrawMapIcon(m_pGearIcons[1].get(), originX + x, originY + y, HeadingOf(member.pGear->m_vForward, false), large);
            if (!large || !m_pNameFont) continue;
            // One byte longer than the record's field and zeroed, so the name is terminated even
            // when it fills the field.
            char name[sizeof(member.pGear->m_Record.CharacterName) + 1] = {};
            std::memcpy(name, member.pGear->m_Record.CharacterName, sizeof(member.pGear->m_Record.CharacterName));
            // Cut to whole pixels, unlike the icon, so the text is not placed between pixels.
            m_pNameFont->DrawText(static_cast<float>(static_cast<int>(originX + x)),
                                  static_cast<float>(static_cast<int>(originY + y)), kRadarNameColour,
                                  GetAppDisplayName(name).c_str());
        }
    if (!large || !m_pQuestMarkerImage) return;
    const int w = m_pQuestMarkerImage->GetImgWidth(), h = m_pQuestMarkerImage->GetImgHeight();
    for (const auto& marker : m_QuestMarkers)
    {
        if (m_pLabelFont)
        {
            SIZE extent{};
            m_pLabelFont->GetTextExtent(&extent, marker->Label);
            // The label is centred on the target's column and starts at its row; the picture,
            // centred on the same point, is drawn afterwards and covers the overlap. A label 80
            // wide at X 300 starts at 260.
            m_pLabelFont->DrawText(originX + static_cast<float>(marker->X - extent.cx / 2),
                                   originY + static_cast<float>(marker->Y), kRadarLabelColour, marker->Label);
        }
        DrawImageAt(m_pQuestMarkerImage.get(), originX + static_cast<float>(marker->X - w / 2),
                    originY + static_cast<float>(marker->Y - h / 2));
    }
}

void CRadarWindow::RenderWatchedMatch()
{
    const CMyGear* own = g_pMyGear;
    if (!own || !g_pScene) return;
    bool cityRule = false;
    // Called only for the flag; the picture itself has been drawn by RenderMapOverlay, whose large
    // origin the next two lines must match.
    CurrentMapImage(cityRule);
    const float originX = static_cast<float>(gamemain::ScreenWidth() / 2 - 256);
    const float originY = static_cast<float>(gamemain::ScreenHeight() / 2 - 256);
    const uint16_t ownIndex = own->GetClientIndex();
    for (const auto& [index, craft] : g_pScene->m_OtherGears)
    {
        // A craft still in the list but no longer found by the scene is left out, as is the
        // player's own.
        if (craft->GetClientIndex() == ownIndex || !g_pScene->FindUnit(craft->GetClientIndex())) continue;
        float x = 0.0f, y = 0.0f;
        UnitMapPoint(*craft, cityRule, false, x, y);
        if (!RadarInBounds(x, y)) continue;
        const uint8_t influence = craft->m_Record.InfluenceType;
        // Bit 2 is tested before bit 4, so a craft with both gets the first icon. With neither it
        // has none and stays hidden, unless it is the observed craft, whose icon overrides the
        // choice.
        CUIImage* icon = (influence & 2) ? m_pGearIcons[0].get() : (influence & 4) ? m_pGearIcons[2].get() : nullptr;
        if (craft->GetClientIndex() == own->Input().GetObservedIndex()) icon = m_pGearIcons[1].get();
        DrawMapIcon(icon, originX + x, originY + y, HeadingOf(craft->m_vForward, false), true);
    }
}

void CRadarWindow::BuildQuestMarkers()
{
    // Cleared before the checks, so markers of an earlier map or quest do not survive when there
    // is nothing to build from.
    m_QuestMarkers.clear();
    if (!g_pQuestManager || !g_pMyGear) return;
    const int map = RadarOwnMapNumber();
    auto add = [&](const CQuestInfo& quest, const QUEST_AREA& area, int32_t monsterNumber) {
        // An area with a zero or negative coordinate counts as not set.
        if (area.MapIndex != map || area.X <= 0 || area.Y <= 0) return;
        auto marker = std::make_unique<QUEST_MAP_MARKER>();
        marker->QuestIndex = quest.QUEST_INDEX;
        // Areas lie on a 256-step grid, doubled to 512 pixels and mirrored in X only, as in the
        // world conversions. Area (100, 100) becomes (310, 200).
        marker->X = (255 - area.X) * 2;
        marker->Y = area.Y * 2;
        const MONSTER_INFO* monster = g_pInfoCache ? g_pInfoCache->GetMonsterInfo(monsterNumber) : nullptr;
        // The length is limited to the name field, which need not be terminated, and snprintf cuts
        // the label to 63 characters. An unknown monster leaves it empty.
        if (monster)
            std::snprintf(marker->Label, sizeof(marker->Label), "%.*s",
                          static_cast<int>(strnlen(monster->Name, sizeof(monster->Name))), monster->Name);
        m_QuestMarkers.push_back(std::move(marker));
    };
    for (const auto& [number, progress] : g_pQuestManager->GetCharacterQuests())
    {
        // Only quests in state 1 are marked. Requirements sharing an area each add their own
        // marker; they are not merged.
        if (progress.QuestState != 1) continue;
        const CQuestInfo* quest = g_pQuestManager->FindQuestInfo(progress.QuestIndex);
        if (!quest) continue;
        for (const QUEST_MONSTER_REQ& record : quest->C_REQ_MONSTER) add(*quest, record.Area, record.MonsterNum);
        // An item gathered from pilots names no monster: its area is marked without a label.
        for (const QUEST_ITEM_SOURCE& record : quest->C_REQ_ITEM_FROM) add(*quest, record.Area, record.MonsterNum);
    }
}
