// The main HUD's drawing: the field, reduced and city passes, the gauges, the speed read-out, the
// texts and notices, and the event, premium, recovery-bonus and gift elements.
#include "windows/hud/MainHud.h"

#include "faces/GameState.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/MapInfoHelpers.h"
#include "engine/TerrainMap.h"
#include "faces/WorldServices.h"
#include "net/PremiumCard.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/hud/GameMain.h"
#include "windows/hud/GameMainInternal.h"
#include "windows/hud/HudInternal.h"
#include "windows/hud/WeaponHud.h"
#include "world/AttackCountdown.h"
#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearFlight.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// COLORREF stores its bytes as 0x00BBGGRR, so red is the low byte: 0x0000A8FF below is orange (red
// 255, green 168) and 0x0000FFFF is yellow.
constexpr COLORREF kHudGaugeTextColour = 0x00DEDEDE;
constexpr COLORREF kHudPlaceTextColour = 0x00C8C8C8;
constexpr COLORREF kHudCityWarColour = 0x0000A8FF;
constexpr COLORREF kHudPkAreaColour = 0x000036FF;
constexpr COLORREF kHudEventTextColour = 0x0000FFFF;
constexpr size_t kHudMapNameOffset = 6;
constexpr size_t kHudMapNameSize = 40;

// Fixed screen positions, counted from the top left corner where the gauge panel is drawn, so they
// don't depend on the screen size. The experience text is not in the table because its place
// follows the screen size and the reduced pass leaves it out.
struct HUD_GAUGE_TEXT_PLACE
{
    MAIN_HUD_TEXT text;
    int x, y;
};
constexpr HUD_GAUGE_TEXT_PLACE kHudGaugeTextPlaces[] = {
    {HUD_TEXT_ENERGY_LABEL, 17, 80}, {HUD_TEXT_ENERGY, 21, 92},     {HUD_TEXT_ENERGY_MAX, 25, 104},
    {HUD_TEXT_SHIELD_LABEL, 112, 80}, {HUD_TEXT_SHIELD, 114, 92},   {HUD_TEXT_SHIELD_MAX, 108, 104},
    {HUD_TEXT_SP, 130, 50},           {HUD_TEXT_SP_MAX, 135, 62},   {HUD_TEXT_FUEL, 22, 3},
};

// The map record's name, bounded by its field; empty without a record.
std::string HudMapNameOf(uint16_t map)
{
    const MAP_INFO* info = g_pInfoCache ? g_pInfoCache->GetMapInfo(map) : nullptr;
    if (!info) return {};
    // The name is read straight from the record's bytes. strnlen stops at the end of the 40-byte
    // field, so a name that fills it without a terminating zero doesn't run on into the next
    // field.
    const char* field = reinterpret_cast<const char*>(info) + kHudMapNameOffset;
    return std::string(field, strnlen(field, kHudMapNameSize));
}

void HudDrawText(CTextureFont* font, int x, int y, COLORREF colour, const char* text)
{
    if (font) font->DrawText(static_cast<float>(x), static_cast<float>(y), colour, text);
}

int HudTextWidth(CTextureFont* font, const char* text)
{
    if (!font) return 0;
    SIZE size{};
    font->GetTextExtent(&size, text);
    return size.cx;
}
} // namespace

// Cuts the ratio into equal steps: with 20 frames, 0.5 gives frame 10. A full gauge would give 20,
// one past the last image, and is held at 19; the result indexes the image arrays directly, so
// this bound must stay.
int CMainHud::GaugeFrame(float ratio, int frames, bool skipFirst)
{
    // Written as a negated comparison so that a NaN ratio also draws nothing.
    if (!(ratio > 0.0f)) return -1;
    int frame = static_cast<int>(ratio * static_cast<float>(frames));
    if (frame >= frames) frame = frames - 1;
    // With 20 frames, a ratio of 0.04 falls into frame 0 and draws nothing; without skipFirst the
    // same ratio would still show the first image.
    if (skipFirst && frame <= 0) return -1;
    return frame;
}

// Centres the digits around x 80 by moving the start 8 pixels left per digit. For 45 the digits
// start at 64; for -45 the minus sign goes to 57 and the digits to 67.
SPEED_READOUT CMainHud::SpeedReadout(int speed)
{
    SPEED_READOUT out;
    int magnitude = std::abs(speed);
    int digits = magnitude >= 1000 ? 4 : magnitude >= 100 ? 3 : magnitude >= 10 ? 2 : 1;
    // The read-out has room for three digits, so a speed of 1000 or more is shown as 999. This
    // also keeps the loop below inside anDigit.
    if (digits == 4)
    {
        speed = 999;
        magnitude = 999;
        digits = 3;
    }
    int x = 80 - 8 * digits;
    if (speed < 0)
    {
        out.nMinusX = x - 7;
        x += 3;
    }
    out.nDigitX = x;
    out.nDigits = digits;
    // Filled from the last digit to the first, since the remainder by 10 yields the lowest digit:
    // 45 stores 5 in anDigit[1], then 4 in anDigit[0].
    for (int i = digits - 1; i >= 0; --i)
    {
        out.anDigit[i] = magnitude % 10;
        magnitude /= 10;
    }
    return out;
}

// The full pass for flight. Order matters, because later images cover earlier ones: the panel and
// the experience background go down before the gauges and texts that lie on them.
void CMainHud::Render()
{
    const int width = gamemain::ScreenWidth();
    const int height = gamemain::ScreenHeight();
    if (m_pBottomBar) m_pBottomBar->SetScale(static_cast<float>(width), 39.0f);
    hud::DrawAt(m_pBottomBar.get(), 0, height - 39);
    // In the shop only the bottom bar is wanted, so it has to be drawn before this return.
    if (gamemain::GameState() == GAME_STATE_SHOP) return;
    // 324 is the 179 pixels left free for the gauge panel plus the 145 of the minimap frame at the
    // right.
    if (m_pTopBar) m_pTopBar->SetScale(static_cast<float>(width - 324), 22.0f);
    hud::DrawAt(m_pTopBar.get(), 179, 0);
    hud::DrawAt(m_pGaugePanel.get(), 0, 0);
    hud::DrawAt(m_pExpBack.get(), (width - 234) / 2, height - 51);
    RenderGauges(true);
    RenderSpeed();
    hud::DrawAt(m_pMinimapFrame.get(), width - 145, 0);
    RenderTexts(true);
    RenderCoordinates();
    // The map name goes first because the notice is placed from its left end, 110 pixels further
    // left.
    RenderAreaNotice(RenderMapName() - 110);
    RenderPremium();
    RenderEventElements();
}

// Shares the gauge, speed, text and place drawing with Render but leaves out the bottom bar, the
// experience bar with its text, and the premium and event elements.
void CMainHud::RenderReduced()
{
    const int width = gamemain::ScreenWidth();
    if (m_pTopBar) m_pTopBar->SetScale(static_cast<float>(width - 324), 22.0f);
    hud::DrawAt(m_pTopBar.get(), 179, 0);
    hud::DrawAt(m_pGaugePanel.get(), 0, 0);
    RenderGauges(false);
    RenderSpeed();
    hud::DrawAt(m_pMinimapFrame.get(), width - 145, 0);
    RenderTexts(false);
    RenderCoordinates();
    RenderAreaNotice(RenderMapName() - 110);
}

void CMainHud::RenderCity()
{
    const int width = gamemain::ScreenWidth();
    const int height = gamemain::ScreenHeight();
    // No minimap frame is drawn in this pass, so only the 179 pixels at the left are taken off the
    // width.
    if (m_pTopBar) m_pTopBar->SetScale(static_cast<float>(width - 179), 22.0f);
    hud::DrawAt(m_pTopBar.get(), 179, 0);
    if (m_pBottomBar) m_pBottomBar->SetScale(static_cast<float>(width), 39.0f);
    hud::DrawAt(m_pBottomBar.get(), 0, height - 39);
    hud::DrawAt(m_pGaugePanel.get(), 0, 0);
    hud::DrawAt(m_pExpBack.get(), (width - 234) / 2, height - 51);
    RenderGauges(true);
    RenderSpeed();
    RenderTexts(true);
    RenderMapName();
    RenderPremium();
    // Without the own gear the influence is 0, which matches no nation's happy hour; the other
    // events still show the icon.
    if (m_Events.IsEventActive(g_pMyGear ? g_pMyGear->Pilot().InfluenceType() : 0))
    {
        m_Events.m_nEventIconY = height - 57;
        hud::DrawAt(m_pEventIcon.get(), width - 192, height - 57);
    }
    RenderEventListCity();
}

// The ratios are turned into image indices by GaugeFrame, where -1 means no image and must be
// tested before indexing. withExp is false in the reduced pass, which has no experience bar.
void CMainHud::RenderGauges(bool withExp)
{
    const int width = gamemain::ScreenWidth();
    const int height = gamemain::ScreenHeight();
    if (const int i = GaugeFrame(m_fEnergyRatio, 20, true); i >= 0) hud::DrawAt(m_pEnergy[i].get(), 15, 29);
    if (const int i = GaugeFrame(m_fShieldRatio, 20, true); i >= 0) hud::DrawAt(m_pShield[i].get(), 83, 29);
    if (const int i = GaugeFrame(m_fSpRatio, 20, true); i >= 0) hud::DrawAt(m_pSp[i].get(), 120, 22);
    // Unlike the other gauges, the booster image is dereferenced here for its scale, so an empty
    // slot has to be ruled out first.
    if (const int i = GaugeFrame(m_fBoosterRatio, 18, false); i >= 0 && m_pBooster[i])
    {
        m_pBooster[i]->SetScale(1.125f, 1.125f);
        hud::DrawAt(m_pBooster[i].get(), 9, 21);
    }
    if (const int i = GaugeFrame(m_fFuelRatio, 17, false); i >= 0) hud::DrawAt(m_pFuel[i].get(), 6, 5);
    // At a fifth of the fuel or less the outline alternates between its two images. It uses the
    // same blink flag as the energy warning below, so both flash in step.
    hud::DrawAt(m_pFuelOutline[m_fFuelRatio <= 0.2f && m_bBlinkOn ? 1 : 0].get(), 6, 5);
    if (const CGameMain* main = g_pGameMain; main && main->GetVoiceMode() != 0)
        hud::DrawAt(main->IsVoiceChatActive() ? m_pSpeakerIcon.get() : m_pVoiceIcon.get(), width - 32, 156);
    if (m_pWeaponHud)
    {
        m_pWeaponHud->RenderPrimary();
        m_pWeaponHud->RenderSecondary();
    }
    // The experience bar is one image cut to length instead of a set of frames: a ratio of 0.5
    // gives 109 of its 219 pixels.
    if (withExp && m_fExpRatio > 0.0f)
        hud::DrawCut(m_pExpBar.get(), (width - 219) / 2, height - 48, static_cast<int>(m_fExpRatio * 219.0f), 9);
    if (m_fEnergyRatio < 0.35f && m_bBlinkOn) hud::DrawAt(m_pWarning.get(), 17, 29);
}

void CMainHud::RenderSpeed()
{
    int speed = 0;
    // Shows the speed relative to the reference speed, so flying slower than it gives a negative
    // number. In the city the read-out stays at 0, except on a restricted map.
    if ((!hud::CityMode() || gamemain::RestrictedMap()) && g_pMyGear)
        speed = static_cast<int>(g_pMyGear->Flight().GetSpeed() - g_pMyGear->Flight().GetReferenceSpeed());
    const SPEED_READOUT readout = SpeedReadout(speed);
    if (readout.nMinusX >= 0) hud::DrawAt(m_pMinus.get(), readout.nMinusX, 90);
    CUIImage* digits = m_pSpeedDigits.get();
    if (!digits) return;
    for (int i = 0; i < readout.nDigits; ++i)
    {
        const int d = readout.anDigit[i];
        // All digits share one image with 19-pixel cells, so the source rectangle must be set
        // before each draw; digit 7 is cut from x 133 to 152. The digits advance by only 16
        // pixels, so neighbouring cells overlap by 3.
        digits->SetRect(19 * d, 0, 19 * d + 19, 17);
        DrawImageAt(digits, static_cast<float>(readout.nDigitX + 16 * i), 90.0f);
    }
}

void CMainHud::RenderTexts(bool withExp)
{
    for (const HUD_GAUGE_TEXT_PLACE& place : kHudGaugeTextPlaces)
        HudDrawText(m_pTextFonts[place.text].get(), place.x, place.y, kHudGaugeTextColour, m_szTexts[place.text]);
    if (withExp)
        HudDrawText(m_pTextFonts[HUD_TEXT_EXP].get(), gamemain::ScreenWidth() / 2 - 35, gamemain::ScreenHeight() - 52,
                     kHudGaugeTextColour, m_szTexts[HUD_TEXT_EXP]);
}

// World units are divided by 40 for display, so 1000 is shown as 25. The Y shown is the world's z;
// the world's y is the height, counted from the water level when a terrain map is loaded.
void CMainHud::RenderCoordinates()
{
    if (!g_pMyGear) return;
    const D3DXVECTOR3& position = g_pMyGear->GetPosition();
    float height = position.y - (g_pTerrainMap ? g_pTerrainMap->GetWaterLevel() : 0.0f);
    const int map = g_pMyGear->Pilot().MapIndex();
    // Maps 6000 to 6999 have their height raised by 800 units, which adds 20 to the H shown.
    if (map >= 6000 && map <= 6999) height += 800.0f;
    char text[64];
    std::snprintf(text, sizeof(text), "X:%3d Y:%3d H:%2d", static_cast<int>(position.x * 0.025f),
                  static_cast<int>(position.z * 0.025f), static_cast<int>(height * 0.025f));
    HudDrawText(m_pCoordFont.get(), gamemain::ScreenWidth() - 110, 20, kHudPlaceTextColour, text);
}

// Places the name by its byte count at 6 pixels a byte, without measuring the font: 8 bytes on a
// 1024-pixel screen start at 946. The channel number is appended after this and not counted.
// Without gear or a map record nothing is drawn and the screen width is returned, so the caller
// still gets a usable x.
int CMainHud::RenderMapName()
{
    const int width = gamemain::ScreenWidth();
    if (!g_pMyGear || !g_pInfoCache || !g_pInfoCache->HasMapInfo(g_pMyGear->Pilot().MapIndex())) return width;
    const std::string name = HudMapNameOf(g_pMyGear->Pilot().MapIndex());
    const int x = width - 30 - 6 * static_cast<int>(name.size());
    char text[96];
    std::snprintf(text, sizeof(text), "%s(%d)", name.c_str(), g_pMyGear->Pilot().ChannelIndex());
    HudDrawText(m_pMapNameFont.get(), x, 4, kHudPlaceTextColour, text);
    return x;
}

// At most one notice is shown: the city war wins over the PK area, and near a special object
// neither appears.
void CMainHud::RenderAreaNotice(int x)
{
    if (!g_pMyGear || g_pMyGear->Cinema().IsNearSpecialObject()) return;
    if (g_pMyGear->GetAttackCountdown() && g_pMyGear->GetAttackCountdown()->m_bFreeAttack)
        HudDrawText(m_pAreaFont.get(), x, 4, kHudCityWarColour, "正在进行城市占领战");
    else if (GetMapInfoFlag(g_pMyGear->Pilot().MapIndex()) != 0)
        HudDrawText(m_pAreaFont.get(), x + 20, 4, kHudPkAreaColour, "可以PK的地区");
}

POINT CMainHud::PremiumIconPosition() const
{
    const int width = gamemain::ScreenWidth();
    const int height = gamemain::ScreenHeight();
    POINT point{width - 64, height - 82};
    // In the city, unless the map is restricted, the icon sits 32 pixels higher.
    if (hud::CityMode() && !gamemain::RestrictedMap()) point.y = height - 114;
    // The café icon is drawn at the normal place of this icon, so while it is on this one moves up
    // by its own height.
    if (m_Events.m_bCafeEventIcon && m_pPremiumIcon) point.y -= m_pPremiumIcon->GetImgHeight();
    return point;
}

// The premium icon while a premium card is active; over it, the time the card has left.
void CMainHud::RenderPremium()
{
    const PREMIUM_CARD_INFO* card = GetAppPremiumCard();
    if (!card || card->Active != 1) return;
    const POINT point = PremiumIconPosition();
    hud::DrawAt(m_pPremiumIcon.get(), point.x, point.y);
    if (!m_Events.m_bPremiumHover || !m_pToolTipFont) return;
    CDateTime now;
    GetServerTime(now);
    const std::string text = PremiumTimeText(card->ExpireTime.DiffSeconds(now));
    SIZE size{};
    m_pToolTipFont->GetTextExtent(&size, text.c_str());
    // The text's lower right corner touches the icon's upper left corner, so the text grows to the
    // left and stays clear of the right screen edge.
    const int x = point.x - static_cast<int>(size.cx), y = point.y - static_cast<int>(size.cy);
    if (CGameMain* main = g_pGameMain)
        main->SetGaugePosition(x, y + static_cast<int>(0.1f * static_cast<float>(size.cy)), static_cast<int>(size.cx), 1);
    HudDrawText(m_pToolTipFont.get(), x, y, kHudEventTextColour, text.c_str());
}

void CMainHud::RenderEventElements()
{
    const int width = gamemain::ScreenWidth();
    const int height = gamemain::ScreenHeight();
    const uint8_t influence = g_pMyGear ? g_pMyGear->Pilot().InfluenceType() : 0;
    if (m_Events.IsEventActive(influence))
    {
        m_Events.m_nEventIconY = height - 57;
        hud::DrawAt(m_pEventIcon.get(), width - 192, height - 57);
        if (m_Events.m_bEventListHover) RenderEventList();
    }
    if (m_Events.m_bCafeEventIcon)
    {
        m_Events.m_nCafeIconY = height - 82;
        hud::DrawAt(m_pCafeIcon.get(), width - 64, height - 82);
    }
    RenderRecoveryBonus();
    RenderGiftBox();
}

// The lines stack upwards from the event icon, with the first line lowest. All rows share the
// width of the widest line, so that width must be known before the first row is placed.
void CMainHud::RenderEventList()
{
    const int width = gamemain::ScreenWidth();
    const int height = gamemain::ScreenHeight();
    int boxWidth = 0;
    for (const std::string& line : m_Events.m_vecEventLines)
        boxWidth = WidenEventListBox(boxWidth, HudTextWidth(m_pEventFont.get(), line.c_str()));
    int x = width - 192 + 10;
    // Keeps the box on the screen: on a 1024-pixel screen a box 250 wide would run from 842 to
    // 1092, so it starts at 774 instead.
    if (x + boxWidth > width) x = width - boxWidth;
    CGameMain* main = g_pGameMain;
    for (size_t i = 0; i < m_Events.m_vecEventLines.size(); ++i)
    {
        const int row = static_cast<int>(i);
        if (main) main->SetGaugePosition(x, height - 57 - 20 * (row + 1), boxWidth, 1);
        HudDrawText(m_pEventFont.get(), x, height - 57 - 20 * row - 22, kHudEventTextColour,
                     m_Events.m_vecEventLines[i].c_str());
    }
}

// Simpler than RenderEventList: the width is estimated at 6.5 pixels per byte of the longest line,
// so 30 bytes give 195, and the box always starts at the icon's x.
void CMainHud::RenderEventListCity()
{
    if (!m_Events.m_bEventListHover) return;
    const int width = gamemain::ScreenWidth();
    const int height = gamemain::ScreenHeight();
    size_t longest = 0;
    for (const std::string& line : m_Events.m_vecEventLines) longest = std::max(longest, line.size());
    CGameMain* main = g_pGameMain;
    for (size_t i = 0; i < m_Events.m_vecEventLines.size(); ++i)
    {
        const int y = height - 57 - 20 * (static_cast<int>(i) + 1);
        if (main) main->SetGaugePosition(width - 192, y, static_cast<int>(6.5 * static_cast<double>(longest)), 1);
        HudDrawText(m_pEventFont.get(), width - 192, y, kHudEventTextColour, m_Events.m_vecEventLines[i].c_str());
    }
}

// The same rate picks the icon and fills the text; RecoveryBonusLevel returns 0 to 4, matching the
// five growth images. The percentage is cut to a whole number.
void CMainHud::RenderRecoveryBonus()
{
    float rate = 0.0f;
    if (!RecoveryBonusActive(&rate)) return;
    const int width = gamemain::ScreenWidth();
    const int height = gamemain::ScreenHeight();
    hud::DrawAt(m_pGrowth[RecoveryBonusLevel(rate)].get(), width - 105, height - 83);
    if (!m_Events.m_bRecoveryHover) return;
    char text[64];
    std::snprintf(text, sizeof(text), "Hp, 护盾, SP, 恢复率上升 : +%d%%", static_cast<int>(rate * 100.0f));
    const int boxWidth = HudTextWidth(m_pToolTipFont.get(), text) + 10;
    // Starts 88 pixels from the right edge, or further left when the text would not fit: a box 200
    // wide on a 1024-pixel screen starts at 824.
    const int x = width - 88 + boxWidth > width ? width - boxWidth : width - 88;
    if (CGameMain* main = g_pGameMain) main->SetGaugePosition(x, height - 96, boxWidth, 1);
    HudDrawText(m_pToolTipFont.get(), x, height - 98, kHudEventTextColour, text);
}

// Frame 1 for 0.8 s, then frame 0 for 0.6 s.
void CMainHud::RenderGiftBox()
{
    // The first image gives the size of the box for both frames, so it must exist even while the
    // other frame is shown.
    if (m_Events.m_vecGifts.empty() || !m_pGift[0]) return;
    const int width = gamemain::ScreenWidth();
    const int height = gamemain::ScreenHeight();
    const int boxWidth = m_pGift[0]->GetImgWidth();
    const int boxHeight = m_pGift[0]->GetImgHeight();
    // Left, top, width and height of the gift box as drawn, written to the event state on each
    // pass.
    int* box = m_Events.m_nGiftBox;
    box[0] = width - 70;
    box[1] = height - 89 - boxHeight;
    box[2] = boxWidth;
    box[3] = boxHeight;
    m_Events.m_fGiftBlinkTime += hud::Elapsed();
    // Counts tenths of a second in a cycle of 14: steps 0 to 7 show image 1 and steps 8 to 13
    // image 0. At 1.5 s the count is 15, which wraps to step 1. The time advances only while gifts
    // are drawn, and AddGift sets it back to 0.
    const int k = static_cast<int>(m_Events.m_fGiftBlinkTime * 10.0f) % 14;
    hud::DrawAt(m_pGift[k > 7 ? 0 : 1].get(), box[0], box[1]);
}
