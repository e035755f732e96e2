// The countdown window and the score board of an arena match.
#include "windows/war/arena/ArenaMatchWindows.h"

#include "core/DateTime.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "net/CharacterInfo.h"
#include "windows/war/WarDrawing.h"
#include "windows/war/WarWindowBase.h"
#include "windows/war/WarWindowHost.h"

#include <algorithm>

namespace
{
// Thirty minutes. SetTime caps the clock here, which keeps the minutes to two digits.
constexpr float kArenaMatchSeconds = 1800.0f;
constexpr DWORD kArenaOpaqueWhite = 0xFFFFFFFF;

// Mode 2 fades in, mode 3 fades out over the period, as the game main's blink colours do.
DWORD ArenaFadeColour(float time, int mode)
{
    if (const IHudWindows* hud = faces::Hud()) return hud->GetBlinkColor(time, mode, 1.0f, 0.0f);
    const float t = std::clamp(time, 0.0f, 1.0f);
    const float alpha = mode == 2 ? t : 1.0f - t;
    return (static_cast<DWORD>(alpha * 255.0f) << 24) | 0x00FFFFFF;
}
} // namespace

CArenaCountdownWindow::CArenaCountdownWindow(IArenaCountdownOwner* owner)
    : m_pOwner(owner), m_pImages(AddNewChild<CWarImages>())
{
}

CArenaCountdownWindow::~CArenaCountdownWindow() = default;

HRESULT CArenaCountdownWindow::InitDeviceObjects()
{
    m_pImages->LoadRange(*this, "arecnt%d", 0, 5);
    m_pImages->LoadRange(*this, "issue%d", 1, 3);
    m_pImages->Load(*this, "bluelogo");
    m_pImages->Load(*this, "redlogo");
    return S_OK;
}

// Shows the figures 5 down to 0. Tick gives each one slightly more than a second, because it
// zeroes the timer instead of subtracting 1, so the whole run takes a little over six seconds.
void CArenaCountdownWindow::StartCountdown()
{
    m_nState = DISPLAY_COUNTDOWN;
    m_nCountdown = 5;
    m_fTimer = 0.0f;
}

// The index is one less than the outcome, and Render adds the one back: outcome 2 draws issue2,
// and a value outside 1 to 3 draws nothing. m_nState is not changed here. A startTime of 2 leaves
// three of the five seconds that Tick allows.
void CArenaCountdownWindow::SetOutcome(int outcome, float startTime)
{
    m_nOutcomeIndex = outcome - 1;
    m_fTimer = startTime;
}

// Runs the logo through phase 1 (fade in), 2 (hold), 0 (fade out) and -1 (done), about seven
// seconds in all. Without a side bit the current display carries on untouched.
void CArenaCountdownWindow::StartTeamLogo(uint8_t influence)
{
    if (influence & ARENA_SIDE_BCU) m_nLogoIndex = 0;
    else if (influence & ARENA_SIDE_ANI) m_nLogoIndex = 1;
    else return;
    m_fHoldTimer = 0.0f;
    m_nLogoPhase = 1;
    m_fPhaseTimer = 0.0f;
    // Alpha 0 keeps the logo invisible until the first Tick sets a fade colour.
    m_dwLogoColour = 0;
    m_nState = DISPLAY_LOGO;
}

void CArenaCountdownWindow::Tick()
{
    const float dt = WarHost().ElapsedTime();
    switch (m_nState)
    {
    case DISPLAY_COUNTDOWN:
        m_fTimer += dt;
        if (m_fTimer > 1.0f)
        {
            m_fTimer = 0.0f;
            if (--m_nCountdown < 0)
            {
                // Goes back to 0 so the count never rests at -1, for which there is no picture.
                m_nCountdown = 0;
                // The state is cleared before the owner is called, here and in the other two
                // endings. An owner that starts the next display from its callback would otherwise
                // have that state overwritten.
                m_nState = DISPLAY_NONE;
                if (m_pOwner) m_pOwner->OnCountdownEnd();
            }
        }
        break;
    case DISPLAY_OUTCOME:
        m_fTimer += dt;
        if (m_fTimer > 5.0f)
        {
            m_nState = DISPLAY_NONE;
            if (m_pOwner) m_pOwner->OnOutcomeEnd();
        }
        break;
    case DISPLAY_LOGO:
        if (m_nLogoPhase == 1)
        {
            m_fPhaseTimer += dt;
            if (m_fPhaseTimer > 1.0f)
            {
                m_nLogoPhase = 2;
                m_dwLogoColour = kArenaOpaqueWhite;
            }
            else
                m_dwLogoColour = ArenaFadeColour(m_fPhaseTimer, 2);
        }
        else if (m_nLogoPhase == 2)
        {
            m_fHoldTimer += dt;
            if (m_fHoldTimer > 5.0f)
            {
                m_fHoldTimer = 0.0f;
                m_nLogoPhase = 0;
                // Both fades use this timer, and the fade in left it above 1. If it were not
                // zeroed, the fade out would end on its first Tick.
                m_fPhaseTimer = 0.0f;
            }
        }
        else if (m_nLogoPhase == 0)
        {
            m_fPhaseTimer += dt;
            if (m_fPhaseTimer > 1.0f)
            {
                m_nLogoPhase = -1;
                m_nState = DISPLAY_NONE;
                if (m_pOwner) m_pOwner->OnTeamLogoEnd();
            }
            else
                m_dwLogoColour = ArenaFadeColour(m_fPhaseTimer, 3);
        }
        break;
    default:
        break;
    }
}

void CArenaCountdownWindow::Render()
{
    const float w = static_cast<float>(WarScreenWidth()), h = static_cast<float>(WarScreenHeight());
    auto centred = [&](const std::string& name) {
        m_pImages->Draw(name, w / 2 - m_pImages->Width(name) / 2, h / 2 - m_pImages->Height(name) / 2);
    };
    // The bounds match the pictures loaded in InitDeviceObjects, arecnt0 to arecnt5; the outcome
    // test below does the same for issue1 to issue3.
    if (m_nState == DISPLAY_COUNTDOWN && m_nCountdown >= 0 && m_nCountdown <= 5)
        centred(WarFormat("arecnt%d", m_nCountdown));
    else if (m_nState == DISPLAY_OUTCOME && m_nOutcomeIndex >= 0 && m_nOutcomeIndex <= 2)
        centred(WarFormat("issue%d", m_nOutcomeIndex + 1));
    else if (m_nState == DISPLAY_LOGO)
    {
        const char* logo = m_nLogoIndex == 0 ? "bluelogo" : "redlogo";
        m_pImages->DrawTinted(logo, w / 2 - m_pImages->Width(logo) / 2, 0, m_dwLogoColour);
    }
}

CArenaScoreBoard::CArenaScoreBoard() : m_pImages(AddNewChild<CWarImages>())
{
    CDateTime::InitTimeZone();
}

CArenaScoreBoard::~CArenaScoreBoard() = default;

HRESULT CArenaScoreBoard::InitDeviceObjects()
{
    m_pImages->LoadRange(*this, "atarbg%d", 0, 1);
    for (const char* digits : {"pointb%d", "pointa%d", "timer%d", "rtimer%d"}) m_pImages->LoadRange(*this, digits, 0, 9);
    m_pImages->Load(*this, "logob");
    m_pImages->Load(*this, "logoa");
    return S_OK;
}

// Keeps only the low byte, so a score lies between 0 and 255 and fits the three digit places of
// DrawScore. A value of 256 would show as 0.
void CArenaScoreBoard::SetScores(int scoreB, int scoreA)
{
    m_nScoreB = scoreB & 0xFF;
    m_nScoreA = scoreA & 0xFF;
}

// Only the upper end is limited here; a negative time is brought to 0 by the next Tick.
void CArenaScoreBoard::SetTime(float seconds)
{
    m_fRemaining = std::min(seconds, kArenaMatchSeconds);
}

void CArenaScoreBoard::Tick()
{
    m_fRemaining -= WarHost().ElapsedTime();
    // Written as a negated test so that a NaN, which fails every comparison, also becomes 0.
    if (!(m_fRemaining > 0.0f)) m_fRemaining = 0.0f;
    // The minutes must come first, since the seconds are what remains: 125.5 gives 2 and then 5.
    m_nMinutes = static_cast<uint8_t>(static_cast<int>(m_fRemaining * 0.016666668f));
    const float seconds = m_fRemaining - m_nMinutes * 60.0f;
    // The factor is slightly above 1/60, so just under a full minute the product can round up to
    // the next one. The remainder is then a hair below zero, and the test turns it into 0 before
    // the cast to an unsigned byte.
    m_nSeconds = static_cast<uint8_t>(seconds < 0.0f ? 0 : static_cast<int>(seconds));
}

// Each digit has a fixed place 18 apart, and leading zeros are left out. A score of 7 draws only
// at x + 36, while 105 draws all three, since its zero in the middle must show.
void CArenaScoreBoard::DrawScore(int score, const char* digits, float x) const
{
    const int hundreds = std::min(score / 100, 9), tens = score / 10 % 10, units = score % 10;
    if (score >= 100) m_pImages->Draw(WarFormat(digits, hundreds), x, 67);
    if (tens != 0 || score >= 100) m_pImages->Draw(WarFormat(digits, tens), x + 18, 67);
    m_pImages->Draw(WarFormat(digits, units), x + 36, 67);
}

void CArenaScoreBoard::Render()
{
    const float w = static_cast<float>(WarScreenWidth());
    m_pImages->Draw("atarbg0", w - 294, 22);
    // The pilot's own side is always on the left.
    const bool ani = (OwnInfluence() & ARENA_SIDE_ANI) != 0;
    m_pImages->Draw("logob", ani ? w - 212 : w - 279, 47);
    m_pImages->Draw("logoa", ani ? w - 279 : w - 212, 47);
    // The clock changes to the rtimer digits at exactly 60 seconds, not just below.
    const char* timeDigits = m_fRemaining > 60.0f ? "timer%d" : "rtimer%d";
    // Limited to 9 because a two-digit number here would name a picture outside the ten loaded.
    m_pImages->Draw(WarFormat(timeDigits, std::min(m_nMinutes / 10, 9)), w - 240, 29);
    m_pImages->Draw(WarFormat(timeDigits, m_nMinutes % 10), w - 231, 29);
    m_pImages->Draw(WarFormat(timeDigits, m_nSeconds / 10), w - 218, 29);
    m_pImages->Draw(WarFormat(timeDigits, m_nSeconds % 10), w - 209, 29);
    // Score and digit set are swapped together, so each side keeps its own digits whichever place
    // it is drawn in.
    DrawScore(ani ? m_nScoreA : m_nScoreB, ani ? "pointa%d" : "pointb%d", w - 287);
    DrawScore(ani ? m_nScoreB : m_nScoreA, ani ? "pointb%d" : "pointa%d", w - 212);
}
