/*
 * Shows one quest's map as a scaled picture with target marks, a name and a scrolling monster
 * list. SelectMap drives it: it rebuilds the marks and loads a record for a map not seen before,
 * which stays in m_Records until DeleteDeviceObjects. Drawing, hovering and GetMonsterNames all
 * reach that record through m_nCurrentMap, where 0 means no map. The scroll bar counts rows of
 * two, and FirstShown turns its position into a monster index. InitDeviceObjects has to come
 * before SetPosition, or the scroll bar gets no track.
 */
#include "windows/missions/MissionMapWindow.h"

#include "core/FixedField.h"
#include "data/GameData.h"
#include "data/QuestInfo.h"
#include "engine/ObjectModelMap.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "ui/ScrollBars.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/missions/MissionWindowHost.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr int kMapSlots = 8;
constexpr int kMapGrabMargin = 30;
constexpr float kMapScale = 0.25f;
constexpr size_t kMissionMapNameAt = 6;
constexpr size_t kMissionMapNameBytes = 40;

// The fonts are owned by the window and are no scene node children, so each is initialised here
// with the device directly.
std::unique_ptr<CTextureFont> MapFont(int size, DWORD flags, UINT width)
{
    auto font = std::make_unique<CTextureFont>(GetAppFontFaceName(), size, flags, 1, width, 32, 0, 0);
    font->InitDeviceObjects(GetAppDevice());
    return font;
}

// Nation monsters (attack types 10 to 29) are not listed.
bool IsListedMonster(const MONSTER_INFO& monster)
{
    return monster.Name[0] != '\0' && (monster.Carried53 < 10 || monster.Carried53 > 29);
}
} // namespace

CMissionMapWindow::CMissionMapWindow() = default;

CMissionMapWindow::~CMissionMapWindow()
{
    CMissionMapWindow::DeleteDeviceObjects();
}

void CMissionMapWindow::SetPosition(float x, float y, float width, float height)
{
    m_fX = x;
    m_fY = y;
    m_fWidth = width;
    m_fHeight = height;
    m_nHeadingX = static_cast<int>(x + 140);
    m_nHeadingY = static_cast<int>(y + 20);
    for (int i = 0; i < kMapSlots; ++i)
    {
        // Slots run left to right, then down: slot 5 is the right column of the third row, at x +
        // 325 and y + 80.
        m_nSlotX[i] = static_cast<int>(x + (i % 2 ? 325 : 140));
        m_nSlotY[i] = static_cast<int>(y + 40 + 20 * (i / 2));
    }
    // The text positions above are kept even while no scroll bar exists; its own areas need the
    // object.
    if (!m_pScrollBar) return;
    m_pScrollBar->SetTrack(x + 495, y, 11, height);
    m_pScrollBar->SetWheelArea(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + width),
                               static_cast<int>(y + height));
    m_pScrollBar->SetThumbAreaAroundThumb(kMapGrabMargin);
}

CMissionMapWindow::MAP_RECORD* CMissionMapWindow::FindRecord(uint16_t map) const
{
    for (const auto& record : m_Records)
        if (record->nMap == map) return record.get();
    return nullptr;
}

// Adds a record for the map and returns how many monsters it lists. An unknown map returns 0 and
// adds nothing, so the next SelectMap tries again. It does not look for an existing record; the
// caller checks with FindRecord first.
int CMissionMapWindow::LoadMap(uint16_t map)
{
    const MAP_INFO* info = MissionHost().MapInfo(map);
    if (!info) return 0;
    auto record = std::make_unique<MAP_RECORD>();
    record->nMap = map;
    char path[64], name[16];
    // Archive number 12 gives the file 0012.tex and the entry name "0012" inside it.
    std::snprintf(path, sizeof(path), ".\\Res-Map\\%04d.tex", info->TerrainTextureArchive);
    std::snprintf(name, sizeof(name), "%04d", info->TerrainTextureArchive);
    CGameData pictures;
    pictures.SetFile(path, 0, nullptr, 0, 0);
    // The record holds the entry because the picture is handed a pointer into its data. Without an
    // entry pPicture stays null, which the users of the record test for.
    record->pEntry = pictures.ReadEntry(name);
    if (record->pEntry)
    {
        record->pPicture = std::make_unique<CUIImage>();
        record->pPicture->SetImageData(record->pEntry->GetData(), record->pEntry->GetSize());
    }
    CGameData objects;
    // If the object list can't be opened or read, the record is still added, with its name and
    // picture but no monsters.
    if (objects.SetFile(OBJECT_MODEL_LIST_PATH, 0, nullptr, 0, 1))
    {
        // The object list is keyed by the map number itself, not by the terrain archive number
        // used above.
        std::snprintf(name, sizeof(name), "%04d", map);
        OBJECT_MODEL_LIST list;
        if (const CGameDataEntry* entry = objects.Find(name);
            entry && ReadObjectModelList({reinterpret_cast<const uint8_t*>(entry->GetData()), entry->GetSize()}, list) ==
                         OBJECT_MODEL_LIST_RESULT::OK)
            for (const int32_t number : list.Monsters)
                if (const MONSTER_INFO* monster = MissionHost().MonsterInfo(number); monster && IsListedMonster(*monster))
                    record->Monsters.push_back(*monster);
    }
    // The name is read from byte 6 of the map's record and bounded to 40 bytes, so a name that
    // fills the field needs no terminator.
    const char* mapName = reinterpret_cast<const char*>(info) + kMissionMapNameAt;
    record->strName.assign(mapName, strnlen(mapName, kMissionMapNameBytes));
    // Counted before the move, which leaves record null.
    const int count = static_cast<int>(record->Monsters.size());
    m_Records.push_back(std::move(record));
    return count;
}

void CMissionMapWindow::BuildTargets(const CQuestInfo& quest, uint16_t map)
{
    m_Targets.clear();
    auto add = [&](const QUEST_AREA& area)
    {
        // Areas on other maps or without positive coordinates get no mark. X is mirrored and both
        // axes are doubled: X 100, Y 50 becomes (310, 100) in picture pixels.
        if (static_cast<uint16_t>(area.MapIndex) == map && area.X > 0 && area.Y > 0)
            m_Targets.push_back({quest.QUEST_INDEX, (255 - area.X) * 2, area.Y * 2});
    };
    for (const QUEST_ITEM_SOURCE& entry : quest.C_REQ_ITEM_FROM)
        add(entry.Area);
    for (const QUEST_MONSTER_REQ& entry : quest.C_REQ_MONSTER)
        add(entry.Area);
}

void CMissionMapWindow::SelectMap(const CQuestInfo* quest, uint16_t map)
{
    // Marks of the previous quest may remain in m_Targets, but Render draws marks only together
    // with a current record.
    if (!quest || map == 0)
    {
        m_nCurrentMap = 0;
        m_nRange = 0;
        if (m_pScrollBar) m_pScrollBar->SetRange(0);
        return;
    }
    BuildTargets(*quest, map);
    if (!FindRecord(map))
    {
        LoadMap(map);
        // A picture loaded now has missed the window's own restore pass, so it is restored here.
        if (MAP_RECORD* loaded = FindRecord(map); loaded && loaded->pPicture) loaded->pPicture->RestoreDeviceObjects();
    }
    m_nCurrentMap = map;
    const MAP_RECORD* record = FindRecord(map);
    // Rows of two, rounded up: five monsters make three rows. The record is null when LoadMap
    // didn't know the map.
    m_nRange = record ? static_cast<int>((record->Monsters.size() + 1) / 2) : 0;
    if (m_pScrollBar) m_pScrollBar->SetRange(m_nRange);
}

size_t CMissionMapWindow::FirstShown() const
{
    // Scrolled down by three rows, the first monster shown is number 6, counted from 0.
    return static_cast<size_t>(2 * (m_pScrollBar ? m_pScrollBar->GetPosition() : 0));
}

std::vector<std::string> CMissionMapWindow::GetMonsterNames() const
{
    std::vector<std::string> names;
    if (const MAP_RECORD* record = m_nCurrentMap ? FindRecord(m_nCurrentMap) : nullptr)
        for (const MONSTER_INFO& monster : record->Monsters)
            names.emplace_back(monster.Name, strnlen(monster.Name, sizeof(monster.Name)));
    return names;
}

int CMissionMapWindow::OnLButtonDown(int x, int y)
{
    if (!m_pScrollBar || !m_pScrollBar->HitThumb(x, y)) return 0;
    // The owner flag marks a thumb drag in progress. OnMouseMove drags only while it is set, and a
    // release or leaving the thumb area clears it.
    m_pScrollBar->SetOwnerFlag(1);
    return 1;
}

// The release point is ignored, so a drag ends wherever the button comes up. The result is 1 only
// if a drag was going on.
int CMissionMapWindow::OnLButtonUp(int, int)
{
    if (!m_pScrollBar || !m_pScrollBar->GetOwnerFlag()) return 0;
    m_pScrollBar->SetOwnerFlag(0);
    return 1;
}

int CMissionMapWindow::OnMouseMove(int x, int y)
{
    if (m_pScrollBar && m_pScrollBar->GetOwnerFlag())
    {
        if (!m_pScrollBar->IsInThumbArea(x, y))
        {
            m_pScrollBar->SetOwnerFlag(0);
            return 0;
        }
        m_pScrollBar->DragThumb(x, y);
        return 1;
    }
    // Cleared before the slots are tested, so the tip goes away when the cursor leaves a monster.
    MissionHost().SetToolTip(x, y, nullptr);
    const MAP_RECORD* record = m_nCurrentMap ? FindRecord(m_nCurrentMap) : nullptr;
    if (!record) return 0;
    for (int i = 0; i < kMapSlots; ++i)
    {
        // The hit area is 160 by 13 with its edges included. Columns lie 185 apart and rows 20
        // apart, so no two slots overlap.
        if (x < m_nSlotX[i] || x > m_nSlotX[i] + 160 || y < m_nSlotY[i] || y > m_nSlotY[i] + 13) continue;
        const size_t shown = FirstShown() + static_cast<size_t>(i);
        // An empty slot after the last monster has no tip.
        if (shown >= record->Monsters.size()) return 0;
        const uint8_t attack = record->Monsters[shown].Carried53;
        // Types 0 and 3 get the text for monsters that attack first, the others the opposite text.
        MissionHost().SetToolTip(x, y, attack == 0 || attack == 3 ? "\\y先攻" : "\\y非先攻");
        return 1;
    }
    return 0;
}

int CMissionMapWindow::OnWheel(int x, int y, WPARAM wParam, LPARAM)
{
    if (!m_pScrollBar || !m_pScrollBar->IsInWheelArea(x, y)) return 0;
    // The wheel delta is signed; without the cast to short a downward turn would arrive as a large
    // positive number.
    m_pScrollBar->OnWheel(static_cast<short>(HIWORD(wParam)));
    return 1;
}

HRESULT CMissionMapWindow::InitDeviceObjects()
{
    m_pNameFont = MapFont(12, 5, 1024);
    m_pHeadingFont = MapFont(9, 4, 256);
    for (auto& font : m_pMonsterFonts)
        font = MapFont(9, 4, 256);
    m_pBullet = std::make_unique<CUIImage>();
    m_pBullet->SetImageData(MissionHost().FindImage("misradn"));
    m_pTarget = std::make_unique<CUIImage>();
    m_pTarget->SetImageData(MissionHost().FindImage("qtarget"));
    m_pScrollBar = std::make_unique<CStepScrollBar>();
    m_pScrollBar->Create(4, "c_scrlb");
    return S_OK;
}

HRESULT CMissionMapWindow::RestoreDeviceObjects()
{
    for (auto& record : m_Records)
        if (record->pPicture) record->pPicture->RestoreDeviceObjects();
    for (CTextureFont* font : {m_pNameFont.get(), m_pHeadingFont.get()})
        if (font) font->RestoreDeviceObjects();
    for (auto& font : m_pMonsterFonts)
        if (font) font->RestoreDeviceObjects();
    if (m_pBullet) m_pBullet->RestoreDeviceObjects();
    if (m_pTarget) m_pTarget->RestoreDeviceObjects();
    if (m_pScrollBar) m_pScrollBar->RestoreDeviceObjects();
    return S_OK;
}

HRESULT CMissionMapWindow::InvalidateDeviceObjects()
{
    for (auto& record : m_Records)
        if (record->pPicture) record->pPicture->InvalidateDeviceObjects();
    for (CTextureFont* font : {m_pNameFont.get(), m_pHeadingFont.get()})
        if (font) font->InvalidateDeviceObjects();
    for (auto& font : m_pMonsterFonts)
        if (font) font->InvalidateDeviceObjects();
    if (m_pBullet) m_pBullet->InvalidateDeviceObjects();
    if (m_pTarget) m_pTarget->InvalidateDeviceObjects();
    if (m_pScrollBar) m_pScrollBar->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CMissionMapWindow::DeleteDeviceObjects()
{
    // Invalidated while the objects still exist. The records go too, so m_nCurrentMap returns to 0
    // and maps are loaded again when next selected.
    InvalidateDeviceObjects();
    m_Records.clear();
    m_nCurrentMap = 0;
    m_pNameFont.reset();
    m_pHeadingFont.reset();
    for (auto& font : m_pMonsterFonts)
        font.reset();
    m_pBullet.reset();
    m_pTarget.reset();
    m_pScrollBar.reset();
    return S_OK;
}

void CMissionMapWindow::Render()
{
    if (MAP_RECORD* record = m_nCurrentMap ? FindRecord(m_nCurrentMap) : nullptr)
    {
        if (record->pPicture)
        {
            record->pPicture->SetScale(kMapScale, kMapScale);
            DrawImageAt(record->pPicture.get(), m_fX, m_fY);
        }
        if (m_pTarget)
        {
            m_pTarget->SetScale(kMapScale, kMapScale);
            const int w = m_pTarget->GetImgWidth(), h = m_pTarget->GetImgHeight();
            // Marks are in full-size pixels, so they are divided by 4 to match the picture scale.
            // An eighth of the mark's size is half of its scaled size, which centres it: a
            // 32-pixel mark is drawn 8 wide and moved 4 to the left.
            for (const TARGET_MARK& mark : m_Targets)
                DrawImageAt(m_pTarget.get(), static_cast<float>(mark.nX / 4 - w / 8) + m_fX,
                            static_cast<float>(mark.nY / 4 - h / 8) + m_fY);
        }
        const size_t first = FirstShown();
        for (int i = 0; i < kMapSlots && first + i < record->Monsters.size(); ++i)
        {
            const MONSTER_INFO& monster = record->Monsters[first + i];
            DrawImageAt(m_pBullet.get(), static_cast<float>(m_nSlotX[i]), static_cast<float>(m_nSlotY[i]));
            char text[80];
            // The name is copied into a string because %s needs a terminator; text past 79 bytes
            // is cut.
            std::snprintf(text, sizeof(text), "%s(Lv%d)", std::string(FixedFieldText(monster.Name)).c_str(), monster.Level);
            if (m_pMonsterFonts[i])
                m_pMonsterFonts[i]->DrawText(static_cast<float>(m_nSlotX[i] + 10), static_cast<float>(m_nSlotY[i] - 3),
                                             0xFFFFFF, text);
        }
        if (m_pNameFont) m_pNameFont->DrawText(m_fX + 140, m_fY, 0x00A8FF, record->strName.c_str());
    }
    // The heading and the scroll bar are drawn even when no map is selected.
    if (m_pHeadingFont)
        m_pHeadingFont->DrawText(static_cast<float>(m_nHeadingX), static_cast<float>(m_nHeadingY), 0xFFFFFF, "\\g出没怪物");
    if (m_pScrollBar) m_pScrollBar->Render();
}
