/*
 * Draws the gauge and the ammunition or mark of the two weapon panels, and keeps the two weapon
 * icons. RenderPrimary and RenderSecondary read the attack manager afresh on each call, draw its
 * gauge, then reduce the weapon to a WEAPON_PANEL_STATE from which a static function picks one
 * mark for DrawMark. Tick drives the blink flag that both panels share. InitDeviceObjects has to
 * come first, since it sets up the archive that the pictures and icons are taken from.
 */
#include "windows/hud/WeaponHud.h"

#include "data/ResourcePaths.h"
#include "faces/GameState.h"
#include "data/GameData.h"
#include "data/GameRules.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "data/ParamFactor.h"
#include "data/ResourceStrings.h"
#include "ui/ImageSources.h"
#include "ui/UIImage.h"
#include "windows/hud/GameMainInternal.h"
#include "windows/hud/HudInternal.h"
#include "world/AttackManager.h"
#include "world/MyGear.h"

#include <cstdio>
#include <string>

namespace
{
constexpr int kWeaponHudLastPrimaryKind = 7; // ITEMKIND_AUTOMATIC .. ITEMKIND_MASSDRIVE
constexpr int kWeaponHudPrimaryY = 178;
constexpr int kWeaponHudSecondaryY = 207;
constexpr int kWeaponHudEquipPrimary = 2;
constexpr int kWeaponHudEquipSecondary = 4;

// Without an attack manager the default state comes back, with bExists false, which both mark
// functions turn into the empty mark. A manager without an item keeps a count of 0 and so ends at
// the same mark.
WEAPON_PANEL_STATE ReadWeaponPanel(const CAttackManager* attack)
{
    WEAPON_PANEL_STATE state;
    if (!attack) return state;
    state.bExists = true;
    state.bOverheated = attack->m_bOverheated != 0;
    if (CItem* item = attack->GetItem())
    {
        const ITEM_INFO* record = item->GetItemRecord();
        state.bPrimaryKind = record ? record->Kind <= kWeaponHudLastPrimaryKind : item->Kind <= kWeaponHudLastPrimaryKind;
        state.nCount = item->CurrentCount;
    }
    return state;
}

// The rate of the weapon's record and the craft's factors; 0 without a record.
float WeaponPanelRate(const CAttackManager& attack, float (*rate)(const ITEM_INFO&, const PARAM_FACTOR&))
{
    CItem* item = attack.GetItem();
    const ITEM_INFO* record = item ? item->GetItemRecord() : nullptr;
    if (!record) return 0.0f;
    static const PARAM_FACTOR kNoFactors{};
    return rate(*record, attack.m_pFactors ? *attack.m_pFactors : kNoFactors);
}

bool WeaponPanelsHidden()
{
    return gamemain::GameState() == GAME_STATE_SHOP || gamemain::Observing();
}
} // namespace

CWeaponHud::CWeaponHud() : m_nRightPartX(gamemain::ScreenWidth() - 101) {}

// Defined here, where CGameData and CUIImage are complete types; the header only declares them,
// and unique_ptr needs the full type to delete.
CWeaponHud::~CWeaponHud() = default;

HRESULT CWeaponHud::InitDeviceObjects()
{
    std::string path;
    GetResourcePath(path, IDS_FOLDER_TEX, "weapon.tex");
    m_pArchive = std::make_unique<CGameData>();
    m_pArchive->SetFile(path.c_str(), 0, nullptr, 0, 1);
    SetGameData(m_pArchive.get());
    m_pGauge = hud::MakeImageOf(*this, "1stgage");
    char name[16];
    for (int d = 0; d < 10; ++d)
    {
        std::snprintf(name, sizeof(name), "B%d", d);
        m_pDigits[d] = hud::MakeImageOf(*this, name);
    }
    m_pOverheated = hud::MakeImageOf(*this, "weover");
    m_pEmpty = hud::MakeImageOf(*this, "weempty");
    m_pLow = hud::MakeImageOf(*this, "welow");
    return S_OK;
}

HRESULT CWeaponHud::RestoreDeviceObjects()
{
    // Worked out again because the screen width may differ from the one the constructor saw; a
    // width of 800 gives 699.
    m_nRightPartX = gamemain::ScreenWidth() - 101;
    for (CUIImage* image : {m_pGauge.get(), m_pOverheated.get(), m_pEmpty.get(), m_pLow.get()})
        if (image) image->RestoreDeviceObjects();
    for (auto& digit : m_pDigits)
        if (digit) digit->RestoreDeviceObjects();
    ReloadWeaponIcon(1);
    ReloadWeaponIcon(2);
    return S_OK;
}

HRESULT CWeaponHud::InvalidateDeviceObjects()
{
    for (CUIImage* image : {m_pPrimaryIcon.get(), m_pSecondaryIcon.get(), m_pGauge.get(), m_pOverheated.get(),
                            m_pEmpty.get(), m_pLow.get()})
        if (image) image->InvalidateDeviceObjects();
    for (auto& digit : m_pDigits)
        if (digit) digit->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CWeaponHud::DeleteDeviceObjects()
{
    InvalidateDeviceObjects();
    for (auto* image : {&m_pPrimaryIcon, &m_pSecondaryIcon, &m_pGauge, &m_pOverheated, &m_pEmpty, &m_pLow})
        image->reset();
    for (auto& digit : m_pDigits) digit.reset();
    // The window lets go of the archive before the archive is destroyed, so no dangling pointer is
    // left in it.
    SetGameData(nullptr);
    m_pArchive.reset();
    return S_OK;
}

// Drops the old icon first, so an empty position, an item without a record or a picture that is
// not found leaves the panel with no icon. A which of 1 means the primary weapon, any other value
// the secondary.
void CWeaponHud::ReloadWeaponIcon(int which)
{
    std::unique_ptr<CUIImage>& icon = which == 1 ? m_pPrimaryIcon : m_pSecondaryIcon;
    if (icon) icon->InvalidateDeviceObjects();
    icon.reset();
    CItem* item = g_pItemStore ? g_pItemStore->GetItemAtPosition(which == 1 ? kWeaponHudEquipPrimary : kWeaponHudEquipSecondary)
                               : nullptr;
    const ITEM_INFO* record = item ? item->GetItemRecord() : nullptr;
    if (!record) return;
    char name[16];
    // The picture's name is the number padded to eight digits: 1234 gives 00001234.
    std::snprintf(name, sizeof(name), "%08d", static_cast<int>(record->ImageNum));
    if (CGameDataEntry* entry = FindImage(name))
    {
        icon = MakeImage(entry);
        icon->RestoreDeviceObjects();
    }
}

void CWeaponHud::Tick()
{
    Advance(hud::Elapsed());
}

// The call that flips the flag only resets the time and drops its own dt, so a phase lasts
// somewhat longer than 0.5. With steps of 0.2 the time goes 0.2, 0.4, 0.6, and the fourth call
// flips.
void CWeaponHud::Advance(float dt)
{
    if (m_fBlinkTime >= 0.5f)
    {
        m_fBlinkTime = 0.0f;
        m_bBlinkOn = !m_bBlinkOn;
    }
    else
    {
        m_fBlinkTime += dt;
    }
}

// The order of the tests is the priority: empty hides overheated, and overheated hides low. With
// 99 rounds the low mark and the digits alternate with the blink; with 100 the digits stay.
WEAPON_MARK CWeaponHud::PrimaryMark(const WEAPON_PANEL_STATE& weapon, bool blinkOn)
{
    if (!weapon.bExists) return WEAPON_MARK_EMPTY;
    if (!weapon.bPrimaryKind) return WEAPON_MARK_NONE;
    if (weapon.nCount == 0) return WEAPON_MARK_EMPTY;
    if (weapon.bOverheated) return WEAPON_MARK_OVERHEATED;
    if (weapon.nCount < 100 && blinkOn) return WEAPON_MARK_LOW;
    return WEAPON_MARK_DIGITS;
}

WEAPON_MARK CWeaponHud::SecondaryMark(const WEAPON_PANEL_STATE& weapon, bool blinkOn)
{
    if (!weapon.bExists || weapon.nCount == 0) return WEAPON_MARK_EMPTY;
    if (weapon.nCount < 10 && blinkOn) return WEAPON_MARK_LOW;
    return WEAPON_MARK_DIGITS;
}

// A weapon whose rate comes out 0 would divide by zero: it is never waiting, so its gauge is full.
// A reserve or timer past the rate would cut a source wider than the 90-pixel picture, and a
// negative one a rectangle turned inside out, so the width stays within the picture.
int CWeaponHud::GaugeWidth(float value, float rate)
{
    if (!(rate > 0.0f)) return WEAPON_GAUGE_WIDTH;
    // A value of 1 at a rate of 4 gives 22.5, which is cut to 22 pixels.
    const float width = value / rate * static_cast<float>(WEAPON_GAUGE_WIDTH);
    if (!(width > 0.0f)) return 0;
    return width >= WEAPON_GAUGE_WIDTH ? WEAPON_GAUGE_WIDTH : static_cast<int>(width);
}

// Fills the array from the last digit backwards: 1234 gives 0 1 2 3 4. A count above 99999 keeps
// its low five digits, so 123456 gives 2 3 4 5 6. Below 1 the array is left untouched.
bool CWeaponHud::AmmoDigits(int count, std::array<int, 5>& digits)
{
    if (count < 1) return false;
    for (int i = 4; i >= 0; --i)
    {
        digits[i] = count % 10;
        count /= 10;
    }
    return true;
}

void CWeaponHud::DrawAmmoDigits(int count, int y)
{
    std::array<int, 5> digits{};
    if (!AmmoDigits(count, digits)) return;
    for (int i = 0; i < 5; ++i) hud::DrawAt(m_pDigits[digits[i]].get(), 78 + 10 * i, y);
}

void CWeaponHud::DrawMark(WEAPON_MARK mark, int y, int count)
{
    switch (mark)
    {
    case WEAPON_MARK_EMPTY: hud::DrawAt(m_pEmpty.get(), 23, y); break;
    case WEAPON_MARK_OVERHEATED: hud::DrawAt(m_pOverheated.get(), 23, y); break;
    case WEAPON_MARK_LOW: hud::DrawAt(m_pLow.get(), 23, y); break;
    case WEAPON_MARK_DIGITS: DrawAmmoDigits(count, y + 10); break;
    case WEAPON_MARK_NONE: break;
    }
}

void CWeaponHud::RenderPrimary()
{
    if (WeaponPanelsHidden() || !g_pMyGear) return;
    const CAttackManager* attack = g_pMyGear->GetPrimaryAttack();
    // Without a manager no gauge is drawn, yet the mark below still comes out as empty.
    if (attack)
        hud::DrawCut(m_pGauge.get(), 60, 181, GaugeWidth(attack->m_fHeatReserve, WeaponPanelRate(*attack, CalcWeaponRate)),
                     4);
    const WEAPON_PANEL_STATE weapon = ReadWeaponPanel(attack);
    DrawMark(PrimaryMark(weapon, m_bBlinkOn != 0), kWeaponHudPrimaryY, weapon.nCount);
}

void CWeaponHud::RenderSecondary()
{
    if (WeaponPanelsHidden() || !g_pMyGear) return;
    const CAttackManager* attack = g_pMyGear->GetSecondaryAttack();
    if (attack)
    {
        // City mode shows a full bar whatever the reattack timer holds.
        const int width = hud::CityMode() ? WEAPON_GAUGE_WIDTH
                                          : GaugeWidth(attack->m_fReattackTimer, WeaponPanelRate(*attack, CalcRatePerDivisor));
        hud::DrawCut(m_pGauge.get(), 60, 210, width, 4);
    }
    const WEAPON_PANEL_STATE weapon = ReadWeaponPanel(attack);
    DrawMark(SecondaryMark(weapon, m_bBlinkOn != 0), kWeaponHudSecondaryY, weapon.nCount);
}
