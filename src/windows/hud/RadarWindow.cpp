// The radar disc: heading, contacts, missile warning, its two buttons and the map key.

#include "windows/hud/RadarWindow.h"

#include "data/GameData.h"
#include "data/GameRules.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "data/ParamFactor.h"
#include "data/ResourcePaths.h"
#include "engine/SoundManager.h"
#include "engine/TerrainMap.h"
#include "data/InfoRecords.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "data/ResourceStrings.h"
#include "interface/Interface.h"
#include "ui/ImageButton.h"
#include "ui/ImageSources.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/hud/GameMain.h"
#include "windows/hud/GameMainInternal.h"
#include "world/Formation.h"
#include "world/MonsterUnit.h"
#include "world/MyGear.h"
#include "world/MyGearTargeting.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr int kRadarDiscRadius = 55;
constexpr int kRadarCentreFromRight = 79;
constexpr int kRadarCentreY = 94;
// Height differences of up to 40 units either way count as level with the pilot.
constexpr float kRadarLevelBand = 40.0f;
// On foot in a city the radar shows the streets around the pilot, whatever radar is equipped.
constexpr float kRadarCityRange = 170.0f;
constexpr int kRadarRangeParam = 183;
constexpr int32_t kRadarWarningSound = 97;
constexpr int32_t kRadarMapOpenSound = 74;
constexpr int32_t kRadarMapCloseSound = 75;
constexpr int32_t kRadarClickSound = 55;
constexpr WPARAM kRadarMapKey = 115; // F4
// The whole lParam of a first M press: repeat count 1 and scan code 0x32. Auto-repeat sets a
// further bit and no longer matches, so holding M does not keep cycling the map.
constexpr LPARAM kRadarMapKeyM = 0x320001;
constexpr int kRadarLayer = 7;

const char* const kRadarContactPrefixes[4] = {"muser", "mparty", "mmon", "iuser"};
const char* const kRadarButtonPrefixes[3] = {"mmzhide", "mmzin", "mmzout"};
const char* const kRadarMiniEntries[4] = {"minmap", "gear1", "gear2", "gear3"};

bool RadarContactState(int32_t state)
{
    return state == 0 || state == 4 || state == 5 || state == 6;
}

// A positioned sound plays at the pilot's craft and falls back to the origin when there is none.
// Without a sound manager the call does nothing.
void RadarSound(int32_t number, bool positioned)
{
    CSoundManager* sound = GetAppSoundManager();
    if (!sound) return;
    const D3DXVECTOR3 at = positioned && g_pMyGear ? g_pMyGear->GetPosition() : D3DXVECTOR3(0, 0, 0);
    sound->PlayEffectSound(number, at, positioned ? TRUE : FALSE);
}

// Null when there is no craft, no store or nothing in the radar position, so callers must check
// the result.
CItem* RadarItem()
{
    CItemStore* store = g_pMyGear ? g_pMyGear->GetItemStore() : nullptr;
    return store ? store->GetItemAtPosition(POS_RADAR) : nullptr;
}
} // namespace

// Gives the signed angle in radians between the flattened forward vector and the +z axis, or the
// -z axis when reversed. Facing +z gives 0, or pi when reversed; facing +x gives -pi/2 either way,
// as the sign comes from x alone.
float CRadarWindow::HeadingOf(const D3DXVECTOR3& forward, bool reversed)
{
    D3DXVECTOR2 flat(forward.x, forward.z);
    D3DXVec2Normalize(&flat, &flat);
    // The cap stops rounding after the normalisation from passing a value just above 1 to acos,
    // which would return NaN.
    const float angle = std::acos(std::min(1.0f, reversed ? -flat.y : flat.y));
    return flat.x > 0.0f ? -angle : angle;
}

CRadarWindow::CRadarWindow() = default;

CRadarWindow::~CRadarWindow()
{
    // Invalidate has to come before delete. Both may already have run: the first returns when
    // nothing is restored, and the second skips null pointers.
    CRadarWindow::InvalidateDeviceObjects();
    CRadarWindow::DeleteDeviceObjects();
}

// Hands over the owning pointer itself, so a step can also reset it, as DeleteDeviceObjects does.
// Images that failed to load may be null, so each step has to check. The clock button and the
// fonts are not covered and are handled separately by the callers.
template <typename Step>
void CRadarWindow::ForEachImage(Step step)
{
    for (auto* image : {&m_pDisc, &m_pDiscSight, &m_pDiscAxis, &m_pLockMark, &m_pWarning, &m_pMapFrame,
                        &m_pQuestMarkerImage, &m_pMinimapImage})
        step(*image);
    for (auto& row : m_pContactIcons)
        for (auto& image : row) step(image);
    for (auto& row : m_pMapButtonLooks)
        for (auto& image : row) step(image);
    for (auto& image : m_pGearIcons) step(image);
}

HRESULT CRadarWindow::InitDeviceObjects()
{
    m_pDisc = MakeImage(FindImage("mmback"));
    m_pDiscSight = MakeImage(FindImage("mmsite"));
    m_pDiscAxis = MakeImage(FindImage("mmaxis"));
    char name[32];
    for (int kind = 0; kind < 4; ++kind)
        for (int height = 0; height < 3; ++height)
        {
            // The height index is 0 to 2 but the names count from 1, so kind 2 gives "mmon1" to
            // "mmon3". PlaceContact's heightClass also counts from 1, which is why the drawing
            // code subtracts one.
            std::snprintf(name, sizeof(name), "%s%d", kRadarContactPrefixes[kind], height + 1);
            m_pContactIcons[kind][height] = MakeImage(FindImage(name));
        }
    for (int button = 0; button < 3; ++button)
        for (int look = 0; look < 4; ++look)
        {
            // The first index follows m_byMapState and the second m_nButtonLook, so the order of
            // the prefixes must match the map states.
            std::snprintf(name, sizeof(name), "%s%02d", kRadarButtonPrefixes[button], look);
            m_pMapButtonLooks[button][look] = MakeImage(FindImage(name));
        }
    m_pClockButton = std::make_unique<CUIImageButton>();
    m_pClockButton->SetGameData(GetGameData());
    m_pClockButton->SetImages("mmhide03", "mmhide01", "mmhide00", "mmhide02");
    m_pLockMark = MakeImage(FindImage("mlockon"));
    m_pWarning = MakeImage(FindImage("mwarning"));
    m_pQuestMarkerImage = MakeImage(FindImage("qtarget"));
    for (auto* font : {&m_pNameFont, &m_pLabelFont})
    {
        *font = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 4, 1, 256, 32, 0, 0);
        (*font)->InitDeviceObjects(GetAppDevice());
    }
    std::string path;
    GetResourcePath(path, IDS_FOLDER_TEX, "mini.tex");
    CGameData mini;
    mini.SetFile(path.c_str(), 0, nullptr, 0, 1);
    for (int i = 0; i < 4; ++i)
    {
        // Kept in a member because the images are made from these entries; DeleteDeviceObjects
        // releases the images first and the entries after them.
        m_pMiniEntries[i] = mini.ReadEntry(kRadarMiniEntries[i]);
        if (!m_pMiniEntries[i]) continue;
        // Entry 0 is the map frame, and entries 1 to 3 become gear icons 0 to 2. An entry that
        // could not be read leaves its image null.
        std::unique_ptr<CUIImage>& image = i == 0 ? m_pMapFrame : m_pGearIcons[i - 1];
        image = MakeImage(m_pMiniEntries[i].get());
    }
    m_pMinimapImage = std::make_unique<CUIImage>();
    return S_OK;
}

HRESULT CRadarWindow::RestoreDeviceObjects()
{
    // Makes a second call harmless, and pairs with the same test in InvalidateDeviceObjects.
    if (m_bRestored) return S_OK;
    ForEachImage([](std::unique_ptr<CUIImage>& image) {
        if (image) image->RestoreDeviceObjects();
    });
    if (m_pClockButton)
    {
        m_pClockButton->RestoreDeviceObjects();
        // The position is worked out only here, so a new screen width reaches the clock button
        // through an invalidate and restore. Render works out the other positions from the width
        // on each frame.
        m_pClockButton->SetBtnPosition(static_cast<float>(gamemain::ScreenWidth() - 52), 38.0f);
    }
    for (auto* font : {m_pNameFont.get(), m_pLabelFont.get()})
        if (font) font->RestoreDeviceObjects();
    LoadAlphaMask();
    m_bRestored = 1;
    return S_OK;
}

HRESULT CRadarWindow::InvalidateDeviceObjects()
{
    if (!m_bRestored) return S_OK;
    ForEachImage([](std::unique_ptr<CUIImage>& image) {
        if (image) image->InvalidateDeviceObjects();
    });
    if (m_pClockButton) m_pClockButton->InvalidateDeviceObjects();
    for (auto* font : {m_pNameFont.get(), m_pLabelFont.get()})
        if (font) font->InvalidateDeviceObjects();
    m_bRestored = 0;
    return S_OK;
}

HRESULT CRadarWindow::DeleteDeviceObjects()
{
    // The images go before the entries they were made from, which are released further down.
    ForEachImage([](std::unique_ptr<CUIImage>& image) {
        if (!image) return;
        image->DeleteDeviceObjects();
        image.reset();
    });
    if (m_pClockButton)
    {
        m_pClockButton->DeleteDeviceObjects();
        m_pClockButton.reset();
    }
    for (auto* font : {&m_pNameFont, &m_pLabelFont})
        if (*font)
        {
            (*font)->DeleteDeviceObjects();
            font->reset();
        }
    for (auto& entry : m_pMiniEntries) entry.reset();
    m_QuestMarkers.clear();
    return S_OK;
}

void CRadarWindow::Tick()
{
    const CMyGear* own = g_pMyGear;
    // Without a craft the last angles and matrix stay as they were.
    if (own)
    {
        m_fHeadingAngle = HeadingOf(own->GetForward(), false);
        D3DXMatrixRotationY(&m_matHeading, m_fHeadingAngle);
        // The reversed angle turns the disc picture in Render, while m_matHeading turns the
        // contacts in PlaceContact.
        m_fMapAngle = HeadingOf(own->GetForward(), true);
    }
    if (m_byMapState != MAP_CLOSED) BuildQuestMarkers();
    const CTerrainMap* terrain = g_pTerrainMap;
    const bool field = terrain && terrain->m_pMapImage;
    const bool city = terrain && terrain->m_pMapImageC;
    // In city mode either map image will do; elsewhere only the field image counts.
    m_bMinimapSourceValid = IsAppCityMode() ? (city || field) : field;
    UpdateMinimapTexture();
}

// Recomputed on each Render, so a change of radar shows at once. Without a radar the range is 0,
// and PlaceContact then rejects every unit.
void CRadarWindow::UpdateRadarRange()
{
    CItem* radar = RadarItem();
    const ITEM_INFO* record = radar ? radar->GetItemRecord() : nullptr;
    if (!record)
    {
        m_fRadarRange = 0.0f;
        return;
    }
    m_fRadarRange = static_cast<float>(record->Range);
    const PARAM_FACTOR* block = radar->GetTotalBlock();
    const float bonus = block ? static_cast<float>(GetDesParamValue(*block, kRadarRangeParam)) : 0.0f;
    // Only a positive bonus counts: a range of 500 with a bonus of 120 gives 620, and a negative
    // one changes nothing.
    if (bonus > 0.0f) m_fRadarRange += bonus;
}

float CRadarWindow::ShownRange() const
{
    const CTerrainMap* terrain = g_pTerrainMap;
    // The fixed range needs the city map image as well as city mode; without the image the
    // equipped radar's range applies.
    return IsAppCityMode() && terrain && terrain->m_pMapImageC ? kRadarCityRange : m_fRadarRange;
}

bool CRadarWindow::PlaceContact(const D3DXVECTOR3& own, const D3DXVECTOR3& unit, float shownRange,
                                CONTACT& out) const
{
    const D3DXVECTOR3 between = own - unit;
    const float distance = D3DXVec3Length(&between);
    // Rejects a unit exactly at the range, and every unit when the range is 0, so the division
    // below never has a zero divisor. On false, out is not filled in.
    if (!(distance < shownRange)) return false;
    // 2 is above, 3 below and 1 level. With the pilot at height 100, a unit at 150 gives 2, one at
    // 130 gives 1 and one at 50 gives 3.
    out.heightClass = unit.y - kRadarLevelBand > own.y ? 2 : own.y > unit.y + kRadarLevelBand ? 3 : 1;
    D3DXVECTOR2 flat(own.x - unit.x, own.z - unit.z);
    D3DXVec2Normalize(&flat, &flat);
    // The distance includes height but the direction is flat, so a height difference pushes the
    // contact outwards. A unit 250 away at a range of 1000 lands 13.75 pixels from the centre.
    const float pixels = distance / shownRange * kRadarDiscRadius;
    const D3DXVECTOR3 offset(flat.x * pixels, 0.0f, flat.y * pixels);
    D3DXVECTOR3 turned;
    D3DXVec3TransformCoord(&turned, &offset, &m_matHeading);
    // The offset points from the unit to the pilot, so x is subtracted to put units on the right
    // to the right. Screen y grows downwards, so z is added: facing +z, a unit straight ahead has
    // a negative z and appears above the centre.
    out.x = static_cast<int>(static_cast<float>(gamemain::ScreenWidth() - kRadarCentreFromRight) - turned.x);
    out.y = static_cast<int>(turned.z + kRadarCentreY);
    return true;
}

namespace
{
void DrawRadarLockMark(CUIImage* mark, const CRadarWindow::CONTACT& contact)
{
    // Moves the mark three pixels up for a contact above and three down for one below; the
    // contact's own icon is not shifted.
    const int shift = contact.heightClass == 2 ? -3 : contact.heightClass == 3 ? 3 : 0;
    DrawImageAt(mark, static_cast<float>(contact.x), static_cast<float>(contact.y + shift));
}
} // namespace

void CRadarWindow::RenderRadarMonsters()
{
    const CMyGear* own = g_pMyGear;
    if (!own || !g_pScene) return;
    const float range = ShownRange();
    const CUnit* locked = own->Targeting().GetPrimaryTarget().Get();
    for (const auto& [index, monster] : g_pScene->m_Monsters)
    {
        CONTACT contact;
        if (!RadarContactState(monster->m_nUnitState) || !PlaceContact(own->GetPosition(), monster->m_vPos, range, contact))
            continue;
        DrawImageAt(m_pContactIcons[2][contact.heightClass - 1].get(), static_cast<float>(contact.x),
                    static_cast<float>(contact.y));
        // Drawn after the icon so that it lies on top. Monsters are marked by the primary target,
        // other craft by the hovered unit.
        if (locked == monster) DrawRadarLockMark(m_pLockMark.get(), contact);
    }
}

void CRadarWindow::RenderRadarCraft()
{
    CMyGear* own = g_pMyGear;
    if (!own || !g_pScene) return;
    const float range = ShownRange();
    const int width = gamemain::ScreenWidth();
    const uint8_t influence = own->Pilot().InfluenceType();
    const CUnit* aimed = own->Targeting().GetHoveredUnit().Get();
    for (const auto& [index, craft] : g_pScene->m_OtherGears)
    {
        CONTACT contact;
        if (craft->m_bMoveReceived != 1 || !PlaceContact(own->GetPosition(), craft->m_vPos, range, contact)) continue;
        const uint8_t theirs = craft->m_Record.InfluenceType;
        const bool friendly = IsInfluenceMatch(influence, theirs, 1);
        // A craft with zero alpha is left off the radar unless it is friendly and has no state
        // flags set.
        if (craft->m_nAlpha == 0 && !(friendly && craft->m_nStateFlags == 0)) continue;
        // Keeps craft icons within a fixed box: on a screen 1024 wide, x stays from 909 to 997.
        // Monsters are not clamped. This must come before the drawing so that the lock mark uses
        // the same position.
        contact.x = std::clamp(contact.x, width - 115, width - 27);
        contact.y = std::clamp(contact.y, 34, 149);
        const bool member = own->GetFormation() && own->GetFormation()->FindMemberByClientIndex(craft->GetClientIndex());
        // Indexes kRadarContactPrefixes. Formation membership is tested first, so it wins over
        // plain friendliness.
        const int kind = member ? 1 : friendly ? 0 : 3;
        DrawImageAt(m_pContactIcons[kind][contact.heightClass - 1].get(), static_cast<float>(contact.x),
                    static_cast<float>(contact.y));
        if (aimed == craft) DrawRadarLockMark(m_pLockMark.get(), contact);
    }
}

void CRadarWindow::RenderMissileWarning()
{
    const CMyGear* own = g_pMyGear;
    CSoundManager* sound = GetAppSoundManager();
    if (!own || own->Targeting().IsShotIncoming() == 0 || own->Targeting().IsMissileImmune() != 0)
    {
        // Reached on each drawn frame without a threat, which is what ends the sound after the
        // last incoming shot. The blink clock is not reset, so the next warning carries on from
        // the phase where this one stopped.
        if (sound) sound->StopSound(kRadarWarningSound);
        return;
    }
    // The sign blinks: about 0.5 seconds shown, then about 0.2 seconds hidden, with the clock
    // restarted at each switch.
    if (m_bWarningShown)
    {
        DrawImageAt(m_pWarning.get(), static_cast<float>(gamemain::ScreenWidth() - 126), 48.0f);
        if (m_fWarningClock > 0.5f)
        {
            m_fWarningClock = 0.0f;
            m_bWarningShown = 0;
        }
    }
    else if (m_fWarningClock > 0.2f)
    {
        m_fWarningClock = 0.0f;
        m_bWarningShown = 1;
    }
    m_fWarningClock += GetAppElapsedTime();
    RadarSound(kRadarWarningSound, true);
}

void CRadarWindow::Render()
{
    if (gamemain::GameState() == GAME_STATE_SHOP) return;
    // Must run before the contacts are drawn, as ShownRange reads its result.
    UpdateRadarRange();
    const float width = static_cast<float>(gamemain::ScreenWidth());
    if (m_pClockButton) m_pClockButton->Render();
    // The limit and the mask keep both indices within the three buttons and four looks that were
    // loaded.
    const int button = std::min<int>(m_byMapState, 2);
    DrawImageAt(m_pMapButtonLooks[button][m_nButtonLook & 3].get(), width - 33.0f, 50.0f);
    RenderMinimap();
    if (m_pDisc)
    {
        m_pDisc->Move(width - 140.0f, 34.0f);
        // Turns the disc about the point 69, 69 in its own picture by the angle Tick prepared.
        m_pDisc->Rotate(69.0f, 69.0f, m_fMapAngle);
        m_pDisc->Render();
    }
    DrawImageAt(m_pDiscSight.get(), width - 98.0f, 48.0f);
    DrawImageAt(m_pDiscAxis.get(), width - 75.0f, 98.0f);
    if (m_byMapState != MAP_CLOSED) RenderMapOverlay();
    // The disc, the buttons and the map work without a radar; contacts and the missile warning
    // need one.
    if (!RadarItem()) return;
    RenderRadarMonsters();
    RenderRadarCraft();
    RenderMissileWarning();
}

void CRadarWindow::CycleMapState()
{
    // Steps through three states and wraps round. The scale is applied straight away so that the
    // next drawing already has the new size.
    m_byMapState = static_cast<uint8_t>((m_byMapState + 1) % 3);
    ApplyMapScale();
}

void CRadarWindow::ApplyMapScale()
{
    bool cityRule = false;
    CUIImage* map = CurrentMapImage(cityRule);
    if (!map || m_byMapState == MAP_CLOSED) return;
    const float scale = m_byMapState == MAP_LARGE ? 1.0f : 0.25f;
    map->SetScale(scale, scale);
    // The gear icons and the quest marker take the map's scale, 1 when large and 0.25 otherwise,
    // so that they stay in proportion to it.
    for (CUIImage* image : {m_pGearIcons[0].get(), m_pGearIcons[1].get(), m_pGearIcons[2].get(),
                            m_pQuestMarkerImage.get()})
        if (image) image->SetScale(scale, scale);
}

void CRadarWindow::OnClockButton()
{
    if (g_pGameMain) g_pGameMain->ToggleServerClock();
}

int CRadarWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_KEYDOWN)
    {
        if (gamemain::TutorialLessonRuns()) return UI_MESSAGE_NOT_CONSUMED;
        // F4 is matched by key code and M by its full lParam. Neither acts while text is being
        // typed, so an M in a chat line does not open the map.
        if ((wParam == kRadarMapKey || lParam == kRadarMapKeyM) && !gamemain::TextInputOn() &&
            gamemain::GameState() != GAME_STATE_SHOP)
        {
            CycleMapState();
            if (m_byMapState != MAP_CLOSED)
            {
                // Rebuilt at once, so the map does not open with markers left from its last
                // showing. Later updates come from Tick while the map is open.
                m_QuestMarkers.clear();
                gamemain::BringToFront(kRadarLayer);
                BuildQuestMarkers();
                RadarSound(kRadarMapOpenSound, false);
            }
            else
                RadarSound(kRadarMapCloseSound, false);
            return UI_MESSAGE_NOT_CONSUMED;
        }
        // Escape closes only the large map, and only then is the key consumed. The scale needs no
        // update, since ApplyMapScale skips a closed map.
        if (wParam == VK_ESCAPE && m_byMapState == MAP_LARGE)
        {
            m_byMapState = MAP_CLOSED;
            RadarSound(kRadarMapCloseSound, false);
            return UI_MESSAGE_CONSUMED;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    }
    if (msg != WM_MOUSEMOVE && msg != WM_LBUTTONDOWN && msg != WM_LBUTTONUP) return UI_MESSAGE_NOT_CONSUMED;
    // The casts through int16_t keep the sign: 65535 becomes -1 for a pointer left of or above the
    // window.
    POINT point{static_cast<LONG>(static_cast<int16_t>(LOWORD(lParam))),
                static_cast<LONG>(static_cast<int16_t>(HIWORD(lParam)))};
    AdjustUiPosition(&point);
    const int x = point.x, y = point.y;
    const bool inside = PointInRect(x, y, gamemain::ScreenWidth() - 33, 50, 33, 11) != 0;
    switch (msg)
    {
    case WM_MOUSEMOVE:
        if (m_pClockButton) m_pClockButton->OnMouseMove(x, y);
        m_nButtonLook = inside ? 0 : 3;
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
        if (m_pClockButton && m_pClockButton->OnLButtonDown(x, y)) return UI_MESSAGE_CONSUMED;
        m_nButtonLook = inside ? 1 : 3;
        return inside ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    default:
        if (m_pClockButton && m_pClockButton->OnLButtonUp(x, y))
        {
            OnClockButton();
            RadarSound(kRadarClickSound, false);
            return UI_MESSAGE_CONSUMED;
        }
        if (inside)
        {
            // Look 1 doubles as the note that the press began on this button, so a release that
            // follows a press elsewhere does not change the map.
            if (m_nButtonLook == 1) CycleMapState();
            m_nButtonLook = 0;
        }
        else
            m_nButtonLook = 3;
        return UI_MESSAGE_NOT_CONSUMED;
    }
}
