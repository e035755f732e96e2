/*
 * Draws the selected pilot's record and turns clicks on the buttons into calls on the owner
 * window. Creating the device objects fills the slots with child fonts and pictures, and restoring
 * computes the positions that both drawing and hit tests read. Mouse messages change the button
 * states, from which drawing picks a picture. The record is taken from the owner at each draw, so
 * no copy can go stale. Without an owner the frame is still drawn, but the buttons do nothing.
 */
#include "windows/select/SelectInfoWindow.h"

#include "faces/WorldServices.h"
#include "faces/WindowServices.h"
#include "faces/HandlerServices.h"
#include "faces/EngineServices.h"
#include "faces/GameState.h"
#include "faces/UiServices.h"
#include "engine/SoundManager.h"
#include "net/CharacterInfo.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "ui/ImageCache.h"
#include "ui/ImageSources.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/select/CharacterSelectWindow.h"
#include "windows/select/SelectWindowCommon.h"
#include "interface/Interface.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
constexpr DWORD kBonusColour = 0x0000FF;
constexpr int kStatCap = 300;
constexpr int kGaugeWidth = 126;
constexpr int kGaugeHeight = 11;

struct FONT_ARGS
{
    int pointSize;
    DWORD flags;
    int outline;
    UINT textureWidth;
};
// Level, name, eight stat fonts, three gauge fonts and the bonus font.
constexpr FONT_ARGS kFonts[CSelectInfoWindow::FONT_COUNT] = {
    {11, 5, 0, 128}, {11, 5, 0, 256}, {9, 4, 0, 128}, {9, 4, 0, 128}, {9, 4, 0, 128},
    {9, 4, 0, 128},  {9, 4, 0, 128},  {9, 4, 0, 128}, {9, 4, 0, 128}, {9, 4, 0, 128},
    {8, 4, 1, 128},  {8, 4, 1, 128},  {8, 4, 1, 128}, {9, 5, 0, 128},
};

// Button offsets from (W/2, H) and their areas.
struct INFO_BUTTON_PLACE
{
    int x, y, width, height;
};
// Entries stand in the order of the BUTTON enum, because Layout and InButton index them by button
// number. Negative y values count up from the bottom edge: on a screen 768 high, the first
// button's top is at 768 - 90 = 678.
constexpr INFO_BUTTON_PLACE kSelectInfoButtons[CSelectInfoWindow::BUTTON_COUNT] = {
    {237, -90, 54, 23}, {291, -67, 54, 23}, {173, -86, 52, 36}, {237, -67, 54, 23}, {291, -90, 54, 23},
};

void PlayClick()
{
    if (CSoundManager* sound = GetAppSoundManager())
        sound->PlayEffectSound(SELECT_SOUND_CLICK, D3DVECTOR{0, 0, 0}, FALSE);
}
} // namespace

CSelectInfoWindow::CSelectInfoWindow(CCharacterSelectWindow* owner) : m_pOwner(owner) {}

// The fonts and pictures go with the window as its children.
CSelectInfoWindow::~CSelectInfoWindow() = default;

// Can run again after a delete: a filled slot keeps its child, and only the picture data is looked
// up anew. The base call stands last so that new children already exist when it forwards the
// creation to them.
HRESULT CSelectInfoWindow::InitDeviceObjects()
{
    for (int i = 0; i < FONT_COUNT; ++i)
    {
        const FONT_ARGS& args = kFonts[i];
        if (!m_pFonts[i])
            m_pFonts[i] = AddNewChild<CTextureFont>(GetAppFontFaceName(), args.pointSize, args.flags,
                                                    args.outline, args.textureWidth, 32, 0, 0);
    }
    const auto picture = [this](CUIImage*& slot, const char* name)
    {
        if (!slot) slot = AddNewChild<CUIImage>();
        slot->SetImageData(FindImage(name));
    };
    picture(m_pBackground, "selback");
    picture(m_pTitle, "seltitle");
    for (int b = 0; b < BUTTON_COUNT; ++b)
        for (int s = 0; s < 2; ++s)
        {
            // The first digit is the button and the second the state, so selbtn21 is the pressed
            // start button. STATE_NORMAL has no picture of its own, hence two names per button.
            char name[32];
            std::snprintf(name, sizeof(name), "selbtn%d%d", b, s);
            picture(m_pButtonImages[b][s], name);
        }
    const char* const gauges[3] = {"selHP", "selSP", "selDP"};
    for (int g = 0; g < 3; ++g) picture(m_pGauges[g], gauges[g]);
    return CUIWindow::InitDeviceObjects();
}

// Layout runs here and not in each draw, so texts and buttons take up a new screen size only with
// the restore that follows an invalidate.
HRESULT CSelectInfoWindow::RestoreDeviceObjects()
{
    if (m_bRestored) return S_OK;
    CUIWindow::RestoreDeviceObjects();
    Layout();
    m_bRestored = 1;
    return S_OK;
}

HRESULT CSelectInfoWindow::InvalidateDeviceObjects()
{
    if (!m_bRestored) return S_OK;
    CUIWindow::InvalidateDeviceObjects();
    m_bRestored = 0;
    return S_OK;
}

void CSelectInfoWindow::Layout()
{
    const int w2 = SelectScreenHalfWidth(), h = SelectScreenHeight();
    m_nFontX[FONT_LEVEL] = w2 - 190;
    m_nFontY[FONT_LEVEL] = h - 122;
    m_nFontX[FONT_NAME] = w2 - 157;
    m_nFontY[FONT_NAME] = h - 122;
    // Stats fill two columns, 88 pixels apart, and four rows, 18 pixels apart. Index 3 gives
    // column 1 and row 1, which is (w2 - 77, h - 83).
    for (int i = 0; i < 8; ++i)
    {
        m_nFontX[FONT_STAT0 + i] = w2 - 165 + 88 * (i % 2);
        m_nFontY[FONT_STAT0 + i] = h - 101 + 18 * (i / 2);
    }
    for (int g = 0; g < 3; ++g)
    {
        m_nFontX[FONT_GAUGE0 + g] = w2 + 12;
        m_nFontY[FONT_GAUGE0 + g] = h - 92 + 21 * g;
    }
    for (int b = 0; b < BUTTON_COUNT; ++b)
    {
        m_fButtonX[b] = static_cast<float>(w2 + kSelectInfoButtons[b].x);
        m_fButtonY[b] = static_cast<float>(h + kSelectInfoButtons[b].y);
    }
}

const char* CSelectInfoWindow::GetFontText(int font) const
{
    return font >= 0 && font < FONT_COUNT && m_pFonts[font] ? m_pFonts[font]->GetText() : "";
}

void CSelectInfoWindow::Render()
{
    const int w2 = SelectScreenHalfWidth(), h = SelectScreenHeight();
    DrawImageAt(m_pTitle, w2 - 147, 0);
    DrawImageAt(m_pBackground, w2 - 375, h - 148);
    // The test also protects the lookup: STATE_NORMAL is 2, one past the end of the two pictures
    // held per button.
    for (int b = 0; b < BUTTON_COUNT; ++b)
        if (m_nButtonStates[b] != STATE_NORMAL)
            DrawImageAt(m_pButtonImages[b][m_nButtonStates[b]], static_cast<int>(m_fButtonX[b]),
                        static_cast<int>(m_fButtonY[b]));
    if (!m_pOwner) return;
    // A unique number of zero marks a slot without a loaded record, so only the frame and buttons
    // are drawn for it.
    const CHARACTER_INFO& record = m_pOwner->GetSelectedRecord();
    if (record.CharacterUniqueNumber != 0) RenderRecord(record);
}

void CSelectInfoWindow::RenderRecord(const CHARACTER_INFO& record)
{
    const int w2 = SelectScreenHalfWidth(), h = SelectScreenHeight();
    if (m_pOwner->m_pFaceCache)
        DrawImageAt(m_pOwner->m_pFaceCache->GetImage(record.PilotFace), w2 - 347, h - 122);

    char text[64];
    std::snprintf(text, sizeof(text), "%d", record.Level);
    if (m_pFonts[FONT_LEVEL])
        m_pFonts[FONT_LEVEL]->DrawText(static_cast<float>(m_nFontX[FONT_LEVEL]),
                                       static_cast<float>(m_nFontY[FONT_LEVEL]), SELECT_TEXT_COLOUR, text);
    // One byte longer than the record's field and zeroed, so a name that fills the whole field
    // still ends in a terminator. The guild name below is copied in the same way.
    char name[sizeof(record.CharacterName) + 1] = {};
    std::memcpy(name, record.CharacterName, sizeof(record.CharacterName));
    if (m_pFonts[FONT_NAME])
        m_pFonts[FONT_NAME]->DrawText(static_cast<float>(m_nFontX[FONT_NAME]),
                                      static_cast<float>(m_nFontY[FONT_NAME]), SELECT_TEXT_COLOUR, name);
    if (record.GuildUniqueNumber != 0 && m_pFonts[FONT_STAT0])
    {
        char guild[sizeof(record.GuildName) + 1] = {};
        std::memcpy(guild, record.GuildName, sizeof(record.GuildName));
        m_pFonts[FONT_STAT0]->DrawText(static_cast<float>(m_nFontX[FONT_STAT0] - 18),
                                       static_cast<float>(m_nFontY[FONT_STAT0]), SELECT_TEXT_COLOUR, guild);
    }

    const GEAR_STAT& stats = record.TotalGearStat;
    // The order must match SELECT_STAT_FONTS, which gives the font for each entry as an offset
    // from FONT_STAT0.
    const int values[6] = {stats.AttackPart, stats.DefensePart, stats.FuelPart,
                           stats.SoulPart,   stats.ShieldPart,  stats.DodgePart};
    for (int k = 0; k < 6; ++k) RenderStat(SELECT_STAT_FONTS[k], values[k]);

    // Only the text is rounded; the gauge gets the exact value. With 99.6 of 100 the text reads
    // 100/100 while the bar stops at 125 of its 126 pixels.
    std::snprintf(text, sizeof(text), "%.0f/%d", record.CurrentHP, record.HP);
    RenderGauge(0, record.CurrentHP, record.HP, text);
    std::snprintf(text, sizeof(text), "%d/%d", record.CurrentSP, record.SP);
    RenderGauge(1, static_cast<float>(record.CurrentSP), record.SP, text);
    std::snprintf(text, sizeof(text), "%.0f/%d", record.CurrentDP, record.DP);
    RenderGauge(2, record.CurrentDP, record.DP, text);
}

// The number passed is an offset from FONT_STAT0, not a font index. A value of 350 is drawn as 300
// in the stat font followed by (+50) in the bonus font; negative values take the plain path.
void CSelectInfoWindow::RenderStat(int font, int value)
{
    CTextureFont* statFont = m_pFonts[FONT_STAT0 + font];
    if (!statFont) return;
    const float x = static_cast<float>(m_nFontX[FONT_STAT0 + font]);
    const float y = static_cast<float>(m_nFontY[FONT_STAT0 + font]);
    char text[32];
    if (value < kStatCap)
    {
        std::snprintf(text, sizeof(text), "%d", value);
        statFont->DrawText(x, y, SELECT_TEXT_COLOUR, text);
        return;
    }
    // The capped part stands out; what lies above the cap follows in red.
    std::snprintf(text, sizeof(text), "\\e%d", kStatCap);
    if (value == kStatCap)
    {
        statFont->DrawText(x, y, SELECT_TEXT_COLOUR, text);
        return;
    }
    // Moving the capped part 30 pixels left makes room for the bonus, which starts 22 pixels after
    // it. Layout sets no place for FONT_BONUS, so its position comes from the stat it belongs to.
    statFont->DrawText(x - 30.0f, y, SELECT_TEXT_COLOUR, text);
    std::snprintf(text, sizeof(text), "(+%d)", value - kStatCap);
    if (m_pFonts[FONT_BONUS]) m_pFonts[FONT_BONUS]->DrawText(x - 8.0f, y, kBonusColour, text);
}

void CSelectInfoWindow::RenderGauge(int gauge, float current, int maximum, const char* text)
{
    const int w2 = SelectScreenHalfWidth(), h = SelectScreenHeight();
    if (CUIImage* image = m_pGauges[gauge])
    {
        // An empty maximum shows an empty gauge rather than dividing by zero. The share is held to
        // 0..1: the current value may pass the record's maximum, and SP goes below 0 when spent;
        // neither may stretch the picture past its 126 pixels or give it a negative width.
        const float share = maximum > 0 ? current / static_cast<float>(maximum) : 0.0f;
        // Truncation keeps the bar short of full until the share reaches 1: 50 of 200 gives 0.25 *
        // 126 = 31.5, so 31 pixels.
        const int filled = static_cast<int>(std::trunc(std::fmax(0.0f, std::fmin(share, 1.0f)) * kGaugeWidth));
        image->SetRect(0, 0, filled, kGaugeHeight);
        DrawImageAt(image, w2 + 12, h - 90 + 21 * gauge);
    }
    if (CTextureFont* font = m_pFonts[FONT_GAUGE0 + gauge])
        font->DrawText(static_cast<float>(m_nFontX[FONT_GAUGE0 + gauge]),
                       static_cast<float>(m_nFontY[FONT_GAUGE0 + gauge]), SELECT_TEXT_COLOUR, text);
}

bool CSelectInfoWindow::InButton(int button, int x, int y) const
{
    return PointInRect(x, y, static_cast<int>(m_fButtonX[button]), static_cast<int>(m_fButtonY[button]),
                       kSelectInfoButtons[button].width, kSelectInfoButtons[button].height) != 0;
}

// A click needs press and release on the same button without leaving it: moving off sets the state
// to normal, and coming back gives only STATE_OVER, which a release ignores. Presses and moves are
// reported as not consumed, even over a button.
int CSelectInfoWindow::WndProc(UINT msg, WPARAM, LPARAM lParam)
{
    if (msg != WM_MOUSEMOVE && msg != WM_LBUTTONDOWN && msg != WM_LBUTTONUP) return UI_MESSAGE_NOT_CONSUMED;
    const POINT point = UiPointOf(lParam);
    bool overSomething = false;
    for (int b = 0; b < BUTTON_COUNT; ++b)
    {
        const bool inside = InButton(b, point.x, point.y);
        switch (msg)
        {
        case WM_MOUSEMOVE:
            if (inside)
            {
                // Small movements during a press must not turn it back into a hover, or the
                // release would not count.
                if (m_nButtonStates[b] != STATE_PRESSED) m_nButtonStates[b] = STATE_OVER;
                overSomething = true;
            }
            else
                m_nButtonStates[b] = STATE_NORMAL;
            break;
        case WM_LBUTTONDOWN:
            m_nButtonStates[b] = inside ? STATE_PRESSED : STATE_NORMAL;
            if (inside) PlayClick();
            break;
        default: // WM_LBUTTONUP
            if (inside && m_nButtonStates[b] == STATE_PRESSED)
            {
                // The state is set before the call because OnButton may change it again, as
                // BUTTON_NEW does. Returning at once leaves the remaining buttons as they were.
                m_nButtonStates[b] = STATE_OVER;
                return OnButton(b);
            }
            m_nButtonStates[b] = STATE_NORMAL;
            break;
        }
    }
    if (msg == WM_MOUSEMOVE && m_pOwner) m_pOwner->m_nCursorIndex = overSomething ? 1 : 0;
    return UI_MESSAGE_NOT_CONSUMED;
}

int CSelectInfoWindow::OnButton(int button)
{
    if (!m_pOwner) return UI_MESSAGE_CONSUMED;
    switch (button)
    {
    case BUTTON_NEW:
        if (m_pOwner->CountOccupiedSlots() >= SELECT_SLOT_COUNT) break;
        // The release left this button in STATE_OVER; without the reset it would still be drawn as
        // hovered until the next mouse message.
        m_nButtonStates[BUTTON_NEW] = STATE_NORMAL;
        m_pOwner->m_pSelectScene->ArrangeSlots(SELECT_SCENE_MODE_CREATE);
        m_pOwner->m_pSelectScene->m_bEffectsAttached = 0;
        AppResetTargetMarks();
        ChangeAppGameState(GAME_STATE_CREATE);
        m_pOwner->ResetGuideFade();
        break;
    case BUTTON_QUIT:
        // Posted, not sent: closing the window deletes the interface, and with it this panel and
        // the select window, while they are still handling the press.
        PostMessage(GetAppWindow(), WM_CLOSE, 0, 0);
        break;
    case BUTTON_START:
        m_pOwner->StartGame();
        break;
    case BUTTON_OPTIONS:
        m_pOwner->OpenGraphicsOptions();
        break;
    case BUTTON_DELETE:
        // The delete window opens only if the secondary password is both enabled and set. Without
        // a login handler the plain question is asked.
        if (const IAccountLogin* login = faces::Handlers<IAccountLogin>();
            login && login->IsSecondaryPasswordEnabled() == 1 && login->HasSecondaryPassword() == 1)
            m_pOwner->OpenDeleteWindow();
        else
            m_pOwner->AskDeleteCharacter();
        break;
    default:
        break;
    }
    return UI_MESSAGE_CONSUMED;
}
