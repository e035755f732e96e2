// The main HUD's device objects, value setters, tick and input; its drawing is in MainHudDraw.cpp.
#include "windows/hud/MainHud.h"

#include "faces/Faces.h"
#include "faces/MessageBoxes.h"
#include "faces/SocialWindows.h"
#include "faces/WarWindows.h"
#include "interface/Interface.h"
#include "platform/Messages.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/hud/GameMain.h"
#include "windows/hud/GameMainInternal.h"
#include "windows/hud/HudInternal.h"
#include "world/MyGear.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearFlight.h"

#include <algorithm>
#include <cstdio>

namespace
{
constexpr float kMainHudBlinkPeriod = 0.5f;
// Keeps the experience text within the five characters of its %5.2f field; a full 100 would need
// six.
constexpr float kMainHudMaxExpPercent = 99.99f;
constexpr int kMainHudGiftBoxType = 114;

// A ratio of a value to its maximum; a maximum of 0 or less shows an empty gauge.
float MainHudGaugeRatio(float value, float maximum)
{
    return maximum > 0.0f ? value / maximum : 0.0f;
}

// Fills an array with numbered pictures from a printf pattern. Numbering starts at first:
// "ene%02d" begins with ene00, while the growth pictures pass 1 and begin with growth1. A missing
// entry leaves its slot empty.
template <size_t N>
void MakeMainHudFrames(const CUIWindow& window, std::array<std::unique_ptr<CUIImage>, N>& frames, const char* pattern,
                int first = 0)
{
    char name[32];
    for (size_t i = 0; i < N; ++i)
    {
        std::snprintf(name, sizeof(name), pattern, static_cast<int>(i) + first);
        frames[i] = hud::MakeImageOf(window, name);
    }
}

// The voice icon's box, bounds excluded.
bool InMainHudVoiceIcon(int x, int y)
{
    const int width = gamemain::ScreenWidth();
    return x > width - 32 && x < width - 6 && y > 156 && y < 182;
}

// Mode 0 gives an empty text, which SetToolTipText takes as no tooltip.
const char* MainHudVoiceToolTip(int mode)
{
    switch (mode)
    {
    case 1: return "1:1语音聊天";
    case 2: return "编队语音聊天";
    case 3: return "军团语音聊天";
    default: return "";
    }
}

uint8_t MainHudOwnInfluence()
{
    return g_pMyGear ? g_pMyGear->Pilot().InfluenceType() : 0;
}
} // namespace

// The own nation's recovery bonus as the war handler keeps it; the rate is written back clamped.
bool RecoveryBonusActive(float* rate)
{
    IWarWindows* war = faces::War();
    if (!war || war->Model().m_RecoveryBonus.bActive != 1) return false;
    float& kept = war->Model().m_RecoveryBonus.fRate;
    if (rate)
    {
        kept = std::clamp(kept, 0.0f, 0.25f);
        *rate = kept;
    }
    return true;
}

CMainHud::CMainHud() = default;
CMainHud::~CMainHud() = default;

// Loads the pictures and fonts from scratch. They cannot be drawn from the device until
// RestoreDeviceObjects has run over them.
HRESULT CMainHud::InitDeviceObjects()
{
    m_pTopBar = hud::MakeImageOf(*this, "mnupbkpx");
    m_pBottomBar = hud::MakeImageOf(*this, "mndnbkpx");
    m_pMinimapFrame = hud::MakeImageOf(*this, "mnMinibk");
    m_pGaugePanel = hud::MakeImageOf(*this, "MainGB");
    m_pExpBack = hud::MakeImageOf(*this, "expbac");
    m_pExpBar = hud::MakeImageOf(*this, "expbar");
    MakeMainHudFrames(*this, m_pEnergy, "ene%02d");
    MakeMainHudFrames(*this, m_pShield, "she%02d");
    MakeMainHudFrames(*this, m_pSp, "skil%02d");
    MakeMainHudFrames(*this, m_pBooster, "Bost%02d");
    MakeMainHudFrames(*this, m_pFuel, "fue%02d");
    MakeMainHudFrames(*this, m_pFuelOutline, "fuelG%02d");
    m_pSpeedDigits = hud::MakeImageOf(*this, "speedm");
    m_pMinus = hud::MakeImageOf(*this, "sMin");
    m_pWarning = hud::MakeImageOf(*this, "warn");
    m_pPremiumIcon = hud::MakeImageOf(*this, "capri");
    m_pEventIcon = hud::MakeImageOf(*this, "ehapp_h");
    m_pCafeIcon = hud::MakeImageOf(*this, "epchapp");
    MakeMainHudFrames(*this, m_pGrowth, "growth%d", 1);
    MakeMainHudFrames(*this, m_pGift, "gift%02d");
    // Unlike its neighbours, the voice icon is kept if it is already there; DeleteDeviceObjects
    // empties the slot, so the next create loads it again.
    if (!m_pVoiceIcon) m_pVoiceIcon = hud::MakeImageOf(*this, "voiceicon");
    m_pSpeakerIcon = hud::MakeImageOf(*this, "spkicon");
    for (auto& font : m_pTextFonts) font = hud::MakeLineFont(8, 256);
    m_pCoordFont = hud::MakeLineFont(8, 256);
    m_pMapNameFont = hud::MakeLineFont(9, 512);
    m_pAreaFont = hud::MakeLineFont(9, 512);
    m_pEventFont = hud::MakeLineFont(9, 512);
    m_pToolTipFont = hud::MakeLineFont(9, 512);
    // These two labels are fixed, so they are written once here; the gauge setters write only the
    // numbers beside them.
    SetText(HUD_TEXT_ENERGY_LABEL, "能量");
    SetText(HUD_TEXT_SHIELD_LABEL, "护盾");
    return S_OK;
}

// The flag makes a second call harmless until the next invalidate. Pictures missing from the
// archive are null in the list and are skipped.
HRESULT CMainHud::RestoreDeviceObjects()
{
    if (m_bRestored) return S_OK;
    for (CUIImage* image : AllImages())
        if (image) image->RestoreDeviceObjects();
    for (CTextureFont* font : AllFonts())
        if (font) font->RestoreDeviceObjects();
    m_bRestored = 1;
    return S_OK;
}

HRESULT CMainHud::InvalidateDeviceObjects()
{
    if (!m_bRestored) return S_OK;
    for (CUIImage* image : AllImages())
        if (image) image->InvalidateDeviceObjects();
    for (CTextureFont* font : AllFonts())
        if (font) font->InvalidateDeviceObjects();
    m_bRestored = 0;
    return S_OK;
}

HRESULT CMainHud::DeleteDeviceObjects()
{
    // Must come before the slots are emptied, while the pictures and fonts can still be reached.
    // It also drops m_bRestored, so that objects made later are restored again.
    InvalidateDeviceObjects();
    for (std::unique_ptr<CUIImage>* image : AllImageSlots()) image->reset();
    for (std::unique_ptr<CTextureFont>* font : AllFontSlots())
    {
        if (*font) (*font)->DeleteDeviceObjects();
        font->reset();
    }
    return S_OK;
}

// The one list that restore, invalidate and delete walk for the pictures. A new picture member
// must be added here, or those three steps pass it by. Arrays share a loop only where their types
// match, as the length is part of the type.
std::vector<std::unique_ptr<CUIImage>*> CMainHud::AllImageSlots()
{
    std::vector<std::unique_ptr<CUIImage>*> slots = {
        &m_pTopBar,     &m_pBottomBar, &m_pMinimapFrame, &m_pGaugePanel, &m_pExpBack,  &m_pExpBar,
        &m_pSpeedDigits, &m_pMinus,    &m_pWarning,      &m_pPremiumIcon, &m_pEventIcon, &m_pCafeIcon,
        &m_pVoiceIcon,  &m_pSpeakerIcon};
    for (auto* frames : {&m_pEnergy, &m_pShield, &m_pSp})
        for (auto& frame : *frames) slots.push_back(&frame);
    for (auto& frame : m_pBooster) slots.push_back(&frame);
    for (auto& frame : m_pFuel) slots.push_back(&frame);
    for (auto* frames : {&m_pFuelOutline, &m_pGift})
        for (auto& frame : *frames) slots.push_back(&frame);
    for (auto& frame : m_pGrowth) slots.push_back(&frame);
    return slots;
}

// Built anew on each call from the slots, and may hold nulls; the pointers are not owned and end
// with the next delete.
std::vector<CUIImage*> CMainHud::AllImages()
{
    std::vector<CUIImage*> images;
    for (std::unique_ptr<CUIImage>* slot : AllImageSlots()) images.push_back(slot->get());
    return images;
}

// Does for the fonts what AllImageSlots does for the pictures: a font left out would not be
// restored, invalidated or deleted with the rest.
std::vector<std::unique_ptr<CTextureFont>*> CMainHud::AllFontSlots()
{
    std::vector<std::unique_ptr<CTextureFont>*> slots = {&m_pCoordFont, &m_pMapNameFont, &m_pAreaFont, &m_pEventFont,
                                                         &m_pToolTipFont};
    for (auto& font : m_pTextFonts) slots.push_back(&font);
    return slots;
}

std::vector<CTextureFont*> CMainHud::AllFonts()
{
    std::vector<CTextureFont*> fonts;
    for (std::unique_ptr<CTextureFont>* slot : AllFontSlots()) fonts.push_back(slot->get());
    return fonts;
}

const char* CMainHud::GetToolTipText() const
{
    return m_pToolTipFont ? m_pToolTipFont->GetText() : "";
}

// A text longer than its slot is cut, not overrun. The value must not be null, and text must be a
// valid index, since neither is checked.
void CMainHud::SetText(MAIN_HUD_TEXT text, const char* value)
{
    std::snprintf(m_szTexts[text], sizeof(m_szTexts[text]), "%s", value);
}

// Copies the own craft's state into the gauges: the points and fuel come from the pilot's record,
// the booster and speed from the flight and equipment. Without an own craft the last values stay.
// Experience is not touched; SetExp brings it.
void CMainHud::UpdateGauges()
{
    if (!g_pMyGear) return;
    const CMyGear& gear = *g_pMyGear;
    const CHARACTER_INFO& own = gear.Pilot().Record();
    SetEnergy(own.CurrentHP, own.HP);
    SetShield(own.CurrentDP, own.DP);
    SetBoosterRatio(gear.Flight().GetBooster(), gear.Flight().GetBoosterMax());
    SetSpGauge(own.CurrentSP, own.SP);
    SetFuelGauge(own.CurrentEP, own.EP);
    SetSpeedRatio(gear.Flight().GetSpeed(), gear.Equipment().GetMinSpeed(), gear.Equipment().GetBoostSpeed());
}

void CMainHud::SetEnergy(float value, float maximum)
{
    // A value above its maximum is cut before both the text and the ratio are made: 1200 of 1000
    // shows "1000" and "/1000" with a ratio of 1. There is no lower limit, and the shield, SP and
    // fuel setters work the same way.
    value = std::min(value, maximum);
    char text[32];
    std::snprintf(text, sizeof(text), "%4d", static_cast<int>(value));
    SetText(HUD_TEXT_ENERGY, text);
    std::snprintf(text, sizeof(text), "/%d", static_cast<int>(maximum));
    SetText(HUD_TEXT_ENERGY_MAX, text);
    m_fEnergyRatio = MainHudGaugeRatio(value, maximum);
}

void CMainHud::SetShield(float value, float maximum)
{
    value = std::min(value, maximum);
    char text[32];
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(value));
    SetText(HUD_TEXT_SHIELD, text);
    std::snprintf(text, sizeof(text), "/%d", static_cast<int>(maximum));
    SetText(HUD_TEXT_SHIELD_MAX, text);
    m_fShieldRatio = MainHudGaugeRatio(value, maximum);
}

void CMainHud::SetSpGauge(float value, float maximum)
{
    value = std::min(value, maximum);
    char text[32];
    // Here the slash ends the value's text, while energy and shield put it at the start of the
    // maximum's. The two texts are drawn as separate slots, so moving the slash means changing
    // both.
    std::snprintf(text, sizeof(text), "%4d/", static_cast<int>(value));
    SetText(HUD_TEXT_SP, text);
    std::snprintf(text, sizeof(text), "%4d", static_cast<int>(maximum));
    SetText(HUD_TEXT_SP_MAX, text);
    m_fSpRatio = MainHudGaugeRatio(value, maximum);
}

void CMainHud::SetFuelGauge(float value, float maximum)
{
    value = std::min(value, maximum);
    char text[32];
    std::snprintf(text, sizeof(text), "%d/%d", static_cast<int>(value), static_cast<int>(maximum));
    SetText(HUD_TEXT_FUEL, text);
    m_fFuelRatio = MainHudGaugeRatio(value, maximum);
}

// The charge is not cut to its maximum as the other gauge values are, so the ratio passes 1 if the
// caller hands in more.
void CMainHud::SetBoosterRatio(float charge, float maximum)
{
    m_fBoosterRatio = MainHudGaugeRatio(charge, maximum);
}

// Takes a percentage, not a fraction: 45.5 at level 10 gives "Lv.10  45.50%" and a ratio of 0.455.
// 100 is held at 99.99. The level is read at this moment, so a level change shows with the next
// call.
void CMainHud::SetExp(float percent)
{
    percent = std::clamp(percent, 0.0f, kMainHudMaxExpPercent);
    char text[32];
    std::snprintf(text, sizeof(text), "Lv.%d  %5.2f%%", hud::OwnLevel(), static_cast<double>(percent));
    SetText(HUD_TEXT_EXP, text);
    m_fExpRatio = percent * 0.01f;
}

void CMainHud::SetSpeedRatio(float speed, float minimum, float maximum)
{
    // The gauge's zero point is speed 0, unless the craft can go below it. With limits -50 and
    // 150, standing still gives 50 / 200 = 0.25; with limits 30 and 150 the floor stays 0, and
    // speed 30 also gives 0.25 only at a maximum of 120. An empty span gives 0, and the result is
    // not clamped.
    const float floor = minimum <= 0.0f ? minimum : 0.0f;
    const float span = maximum - floor;
    m_fSpeedRatio = span != 0.0f ? (speed - floor) / span : 0.0f;
}

// The icons hang from the right edge: at a width of 1024 they start at 832 and 960. The places are
// stored, so this has to run again when the width changes.
void CMainHud::LayoutGauges()
{
    m_Events.m_nEventIconX = gamemain::ScreenWidth() - 192;
    m_Events.m_nCafeIconX = gamemain::ScreenWidth() - 64;
}

float CMainHud::GetRatio(int gauge) const
{
    // The order of this list is the meaning of the gauge number: 0 energy, 1 shield, 2 SP, 3
    // booster, 4 fuel, 5 experience. Another number gives 0; the speed ratio is not among them.
    const float ratios[] = {m_fEnergyRatio, m_fShieldRatio, m_fSpRatio, m_fBoosterRatio, m_fFuelRatio, m_fExpRatio};
    return gauge >= 0 && gauge < static_cast<int>(std::size(ratios)) ? ratios[gauge] : 0.0f;
}

// Speed is read again on each tick; the other gauges move only when their setters are called.
void CMainHud::Tick()
{
    if (g_pMyGear)
        SetSpeedRatio(g_pMyGear->Flight().GetSpeed(), g_pMyGear->Equipment().GetMinSpeed(),
                      g_pMyGear->Equipment().GetBoostSpeed());
    Advance(hud::Elapsed());
}

void CMainHud::Advance(float dt)
{
    m_fBlinkTime += dt;
    if (m_fBlinkTime > kMainHudBlinkPeriod)
    {
        m_bBlinkOn = !m_bBlinkOn;
        // Subtracting the period keeps the remainder, so the blink does not drift: 0.48 + 0.05 =
        // 0.53 flips the state and leaves 0.03. One call flips at most once, and a long frame is
        // caught up over the following calls.
        m_fBlinkTime -= kMainHudBlinkPeriod;
    }
}

// Passes the notice to the handler of its area. The handlers take silent before on, the reverse of
// the order here. Only the happy hour also needs the own influence; an unknown area is ignored.
void CMainHud::SetEventArea(int area, int on, int silent, std::span<const uint8_t> notice)
{
    switch (area)
    {
    case HUD_EVENT_HAPPY_HOUR: m_Events.SetHappyHourEvent(silent, on, notice, MainHudOwnInfluence()); break;
    case HUD_EVENT_CAFE: m_Events.SetCafeEvent(silent, on, notice); break;
    case HUD_EVENT_NATION: m_Events.SetNationEvent(silent, on, notice); break;
    case HUD_EVENT_GROWTH: m_Events.SetGrowthEvent(silent, on, notice); break;
    default: break;
    }
}

// The event handler writes the system line of the gift itself.
void CMainHud::AddGiftNotice(std::span<const uint8_t> notice)
{
    m_Events.AddGift(notice);
}

// Asks about the oldest gift in the list and leaves it there; RemoveFirstGift takes it out.
// Without a gift or message boxes nothing happens.
void CMainHud::OpenGift()
{
    if (m_Events.m_vecGifts.empty()) return;
    IHudWindows* main = faces::Hud();
    IMessageBoxes* boxes = main ? main->MessageBoxes() : nullptr;
    if (!boxes) return;
    const GIFT_NOTICE& gift = m_Events.m_vecGifts.front();
    // The notice number is wider than one box parameter, so it travels as two halves, low first:
    // 0x100000005 goes as 5 and 1. Whoever reads the box must join them in that order.
    boxes->AddMessageBox(gift.szText, kMainHudGiftBoxType, 0, 0, 0, static_cast<uint32_t>(gift.nNoticeNumber),
                         static_cast<uint32_t>(gift.nNoticeNumber >> 32));
}

void CMainHud::RemoveFirstGift()
{
    m_Events.RemoveFirstGift();
}

// Keeps the hover flags up to date on mouse moves and never consumes the message. With no event
// active, this is where the event list's flag is cleared, as WndProc sets it only during one.
int CMainHud::TrackMouse(UINT msg, WPARAM, LPARAM lParam)
{
    if (msg != WM_MOUSEMOVE) return UI_MESSAGE_NOT_CONSUMED;
    const POINT point = UiPointOf(lParam);
    const int width = gamemain::ScreenWidth();
    const int height = gamemain::ScreenHeight();
    m_Events.m_bEventListHover = m_Events.IsEventActive(MainHudOwnInfluence()) && point.x > width - 242 &&
                                 point.x < width - 122 && point.y > height - 99 && point.y < height - 87;
    const POINT premium = PremiumIconPosition();
    // A missing icon has size 0, and the half-open test below then matches no point.
    const int iconWidth = m_pPremiumIcon ? m_pPremiumIcon->GetImgWidth() : 0;
    const int iconHeight = m_pPremiumIcon ? m_pPremiumIcon->GetImgHeight() : 0;
    m_Events.m_bPremiumHover = point.x >= premium.x && point.x < premium.x + iconWidth && point.y >= premium.y &&
                               point.y < premium.y + iconHeight;
    return UI_MESSAGE_NOT_CONSUMED;
}

int CMainHud::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    TrackMouse(msg, wParam, lParam);
    CGameMain* main = g_pGameMain;
    const int width = gamemain::ScreenWidth();
    const int height = gamemain::ScreenHeight();
    if (msg == WM_LBUTTONDOWN)
    {
        const POINT point = UiPointOf(lParam);
        // The box holds left, top, width and height, and its edges do not count as hits.
        const int* box = m_Events.m_nGiftBox;
        if (!m_Events.m_vecGifts.empty() && point.x > box[0] && point.x < box[0] + box[2] && point.y > box[1] &&
            point.y < box[1] + box[3])
        {
            OpenGift();
            return UI_MESSAGE_CONSUMED;
        }
        // The icon can be clicked only while a voice mode is set. The click is consumed even if
        // there is no chat window to open the options in.
        if (main && main->GetVoiceMode() != 0 && InMainHudVoiceIcon(point.x, point.y))
        {
            if (IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>()) chat->ShowVoiceOptions(1);
            return UI_MESSAGE_CONSUMED;
        }
    }
    else if (msg == WM_MOUSEMOVE)
    {
        const POINT point = UiPointOf(lParam);
        if (main)
        {
            // A move outside the icon clears the game main's one tooltip line, so a text set there
            // before this call is lost.
            if (InMainHudVoiceIcon(point.x, point.y))
                main->SetToolTipText(point.x, point.y, MainHudVoiceToolTip(main->GetVoiceMode()));
            else
                main->SetToolTipText(0, 0, nullptr);
        }
        if (m_Events.IsEventActive(MainHudOwnInfluence()))
            m_Events.m_bEventListHover = point.x > width - 192 && point.x < width - 72 && point.y > height - 54 &&
                                         point.y < height - 42;
        if (RecoveryBonusActive(nullptr))
        {
            // In city mode on an unrestricted map the icon sits 32 pixels higher. At a height of
            // 768 its top is 653, otherwise 685, and the hover area runs 20 pixels down from
            // there.
            const int top = hud::CityMode() && !gamemain::RestrictedMap() ? height - 115 : height - 83;
            m_Events.m_bRecoveryHover = point.x > width - 88 && point.x < width - 44 && point.y > top &&
                                        point.y < top + 20;
        }
    }
    // Moves are passed on even when they hit something here, so other windows can follow the mouse
    // too.
    return UI_MESSAGE_NOT_CONSUMED;
}
