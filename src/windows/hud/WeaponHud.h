#pragma once
// The weapon display under the gauge panel: for each of the two weapons a gauge bar and either its
// ammunition as five digits or a mark (empty, overheated, nearly empty). The main HUD draws it in
// its gauge pass; the game main ticks it, which drives the blinking of the low mark.

#include "faces/HudWindows.h"
#include "ui/UIWindow.h"

#include <array>
#include <memory>

class CGameData;
class CUIImage;

// What one weapon panel shows besides its gauge.
enum WEAPON_MARK
{
    WEAPON_MARK_NONE,
    WEAPON_MARK_EMPTY,
    WEAPON_MARK_OVERHEATED,
    WEAPON_MARK_LOW,
    WEAPON_MARK_DIGITS,
};

// A weapon as the panel reads it from the own craft.
struct WEAPON_PANEL_STATE
{
    bool bExists = false;     // an attack manager of that weapon exists
    bool bPrimaryKind = true; // the item kind is one of the primary kinds (7 or below)
    int nCount = 0;           // remaining ammunition
    bool bOverheated = false;
};

constexpr int WEAPON_GAUGE_WIDTH = 90;

class CWeaponHud : public CUIWindow, public IWeaponHud
{
public:
    CWeaponHud();
    ~CWeaponHud() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Tick() override;

    void Refresh(int weapon) override { ReloadWeaponIcon(weapon); }
    void ReloadWeaponIcon(int which);
    void RenderPrimary();
    void RenderSecondary();

    static WEAPON_MARK PrimaryMark(const WEAPON_PANEL_STATE& weapon, bool blinkOn);
    static WEAPON_MARK SecondaryMark(const WEAPON_PANEL_STATE& weapon, bool blinkOn);
    // The gauge's drawn width for a value of a full rate; a rate of 0 or less shows a full bar.
    static int GaugeWidth(float value, float rate);
    // The five digits drawn from x = 78 to 118 (most significant first); false below 1.
    static bool AmmoDigits(int count, std::array<int, 5>& digits);

    void Advance(float dt);
    bool IsBlinkOn() const { return m_bBlinkOn != 0; }
    CUIImage* GetWeaponIcon(int which) const { return which == 1 ? m_pPrimaryIcon.get() : m_pSecondaryIcon.get(); }

    int m_nLeftPartX = 0;
    int m_nRightPartX = 0;

private:
    void DrawAmmoDigits(int count, int y);
    void DrawMark(WEAPON_MARK mark, int y, int count);

    std::unique_ptr<CGameData> m_pArchive;
    std::unique_ptr<CUIImage> m_pPrimaryIcon;
    std::unique_ptr<CUIImage> m_pSecondaryIcon;
    std::unique_ptr<CUIImage> m_pGauge;
    std::array<std::unique_ptr<CUIImage>, 10> m_pDigits;
    std::unique_ptr<CUIImage> m_pOverheated;
    std::unique_ptr<CUIImage> m_pEmpty;
    std::unique_ptr<CUIImage> m_pLow;
    float m_fBlinkTime = 0.0f;
    int m_bBlinkOn = 0;
};
