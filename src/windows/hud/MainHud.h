#pragma once
// The frame of the flight screen: the top bar with the energy, shield, SP, booster and fuel
// gauges and the speed read-out, the bottom bar with the experience bar, the minimap frame, the
// position, map-name and area notices, the voice icon and the low-gauge warnings; it also draws
// the weapon gauges and carries the event-bonus, premium, recovery-bonus and gift elements.

#include "faces/HudWindows.h"
#include "windows/FacedWindow.h"
#include "windows/hud/MainHudEvents.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CTextureFont;
class CUIImage;
class CWeaponHud;

// The gauge texts, each drawn with a font of its own so that only a changed text is drawn again.
enum MAIN_HUD_TEXT
{
    HUD_TEXT_ENERGY,
    HUD_TEXT_SHIELD,
    HUD_TEXT_SP,
    HUD_TEXT_FUEL,
    HUD_TEXT_EXP,
    HUD_TEXT_ENERGY_LABEL,
    HUD_TEXT_SHIELD_LABEL,
    HUD_TEXT_ENERGY_MAX,
    HUD_TEXT_SHIELD_MAX,
    HUD_TEXT_SP_MAX,
    HUD_TEXT_COUNT
};

// The own nation's recovery bonus applies; its rate (clamped to 0 .. 0.25 and kept so) in rate.
bool RecoveryBonusActive(float* rate);

// The pieces of the speed read-out: a minus sign (or none) and up to three digits.
struct SPEED_READOUT
{
    int nMinusX = -1; // -1: no minus sign
    int nDigitX = 0;  // x of the first digit; each next one 16 pixels on
    int nDigits = 0;
    int anDigit[3] = {};
};

class CMainHud : public CFacedWindow<IMainHud>
{
public:
    CMainHud();
    ~CMainHud() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // The weapon HUD whose gauges the gauge pass draws; the game main's.
    void SetWeaponHud(CWeaponHud* weapons) { m_pWeaponHud = weapons; }

    void LayoutGauges() override;
    void UpdateGauges() override;
    void SetExp(float percent) override;
    void SetEnergy(float value, float maximum) override;
    void SetShield(float value, float maximum) override;
    void SetSp(float value, float maximum) override { SetSpGauge(value, maximum); }
    void SetSpGauge(float value, float maximum);
    void SetFuel(float value, float maximum) override { SetFuelGauge(value, maximum); }
    void SetFuelGauge(float value, float maximum);
    void SetBoosterRatio(float charge, float maximum) override;
    void SetSpeedRatio(float speed, float minimum, float maximum) override;
    void RenderReduced() override;
    void RenderCity() override;
    int TrackMouse(UINT msg, WPARAM wParam, LPARAM lParam);

    // The event bonuses, premium time and gifts.
    void ClearEventLines() override { m_Events.m_vecEventLines.clear(); }
    void ClearEventBonuses() override { m_Events.ClearEventBonuses(); }
    void SetEventArea(int area, int on, int silent, std::span<const uint8_t> notice) override;
    void SetInternetCafeBonus(int on) override { m_Events.m_bCafeEventIcon = on; }
    void AddGiftNotice(std::span<const uint8_t> notice) override;
    void RemoveFirstNotice() override { RemoveFirstGift(); }
    void OpenGift();
    void RemoveFirstGift();
    MAIN_HUD_EVENTS& Events() { return m_Events; }
    const MAIN_HUD_EVENTS& Events() const { return m_Events; }

    // The frame of a gauge of `frames` frames for a ratio; -1 draws none. With skipFirst frame 0
    // is never drawn (energy, shield, SP).
    static int GaugeFrame(float ratio, int frames, bool skipFirst);
    static SPEED_READOUT SpeedReadout(int speed);

    float GetRatio(int gauge) const;
    const char* GetText(MAIN_HUD_TEXT text) const { return m_szTexts[text]; }
    // The last text drawn with the tooltip font (for tests): the premium time or the recovery rate.
    const char* GetToolTipText() const;
    bool IsBlinkOn() const { return m_bBlinkOn != 0; }
    void Advance(float dt);

    float m_fEnergyRatio = 0.0f;
    float m_fShieldRatio = 0.0f;
    float m_fBoosterRatio = 0.0f;
    float m_fSpRatio = 0.0f;
    float m_fFuelRatio = 0.0f;
    float m_fSpeedRatio = 0.0f;
    float m_fExpRatio = 0.0f;

private:
    void RenderGauges(bool withExp);
    void RenderSpeed();
    void RenderTexts(bool withExp);
    void RenderCoordinates();
    // The map name at the top right; returns the x the area notice starts from.
    int RenderMapName();
    void RenderAreaNotice(int x);
    void RenderEventElements();
    void RenderEventList();
    void RenderEventListCity();
    void RenderRecoveryBonus();
    void RenderGiftBox();
    void RenderPremium();
    // The premium icon's position (it moves in the city and above the café icon).
    POINT PremiumIconPosition() const;
    void SetText(MAIN_HUD_TEXT text, const char* value);
    std::vector<std::unique_ptr<CUIImage>*> AllImageSlots();
    std::vector<CUIImage*> AllImages();
    std::vector<std::unique_ptr<CTextureFont>*> AllFontSlots();
    std::vector<CTextureFont*> AllFonts();

    int m_bRestored = 0;
    float m_fBlinkTime = 0.0f;
    int m_bBlinkOn = 0;
    std::unique_ptr<CUIImage> m_pTopBar, m_pBottomBar, m_pMinimapFrame, m_pGaugePanel;
    std::unique_ptr<CUIImage> m_pExpBack, m_pExpBar;
    std::array<std::unique_ptr<CUIImage>, 20> m_pEnergy, m_pShield, m_pSp;
    std::array<std::unique_ptr<CUIImage>, 18> m_pBooster;
    std::array<std::unique_ptr<CUIImage>, 17> m_pFuel;
    std::array<std::unique_ptr<CUIImage>, 2> m_pFuelOutline;
    std::unique_ptr<CUIImage> m_pSpeedDigits, m_pMinus, m_pWarning;
    std::unique_ptr<CUIImage> m_pPremiumIcon, m_pEventIcon, m_pCafeIcon;
    std::array<std::unique_ptr<CUIImage>, 5> m_pGrowth;
    std::array<std::unique_ptr<CUIImage>, 2> m_pGift;
    std::unique_ptr<CUIImage> m_pVoiceIcon, m_pSpeakerIcon;
    std::array<std::unique_ptr<CTextureFont>, HUD_TEXT_COUNT> m_pTextFonts;
    char m_szTexts[HUD_TEXT_COUNT][32] = {};
    std::unique_ptr<CTextureFont> m_pCoordFont, m_pMapNameFont, m_pAreaFont, m_pEventFont, m_pToolTipFont;
    CWeaponHud* m_pWeaponHud = nullptr;
    MAIN_HUD_EVENTS m_Events;
};
