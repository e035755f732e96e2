/*
 * Draws one marker whose look follows from an object's owner, state and flags. Update takes a new
 * state and health, SetFlags new flags; both run ChooseDisplay, which rebuilds m_Display from
 * nothing, and Render draws what m_Display, the blink bit and the frame numbers say. Tick feeds
 * the frame time and the server clock to Advance, which runs the warning, the activity animation
 * and the timer ring. The object number must be set before InitDeviceObjects, because the
 * background names are built from it.
 */
#include "windows/war/StatusGaugeWindow.h"

#include "faces/UiServices.h"
#include "ui/ImageSources.h"
#include "ui/UIImage.h"
#include "world/MyGear.h"

#include <cstdio>

namespace
{
constexpr uint16_t kGaugeAllFlags = 0xFFFF;
constexpr uint16_t kGaugeOwnerFlags = 0x100; // the owner's flags stand even for privileged accounts
constexpr uint16_t kGaugePrivilegedAccount = 0x60;
constexpr float kGaugeActivityStep = 0.15f;
constexpr float kGaugeTimerFrameShare = 0.05882353f; // 1/17: 18 frames over the duration
constexpr int kGaugeLastTimerFrame = 17;

// Without a pilot the mask is 0, which matches no owner range, so the object counts as foreign.
uint8_t OwnGaugeInfluence()
{
    return g_pMyGear ? g_pMyGear->Pilot().InfluenceType() : 0;
}
} // namespace

CStatusGaugeWindow::CStatusGaugeWindow() = default;
// The pictures go with the gauge as its children.
CStatusGaugeWindow::~CStatusGaugeWindow() = default;

HRESULT CStatusGaugeWindow::InitDeviceObjects()
{
    const auto picture = [this](CUIImage*& slot, const char* name)
    {
        // A second call keeps the child and only sets its picture again, so no duplicates pile up.
        if (!slot) slot = AddNewChild<CUIImage>();
        slot->SetImageData(FindImage(name));
        return slot->HasImageData();
    };
    char name[32];
    for (int i = 0; i < 3; ++i)
    {
        // Object number 12 gives the names 120, 121 and 122; only these three pictures can fail
        // the call.
        std::snprintf(name, sizeof(name), "%d%d", m_nObjectNumber, i);
        if (!picture(m_pBackgrounds[i], name)) return 1;
    }
    picture(m_pHealthFill, "HPbar");
    picture(m_pHealthBack, "BHP");
    picture(m_pTeleportMarks[0], "RTel");
    picture(m_pTeleportMarks[1], "STel");
    picture(m_pWarning, "attW");
    for (int i = 0; i < 11; ++i)
    {
        std::snprintf(name, sizeof(name), "mactO%d", i);
        picture(m_pActivity[i], name);
    }
    for (int i = 0; i < 18; ++i)
    {
        std::snprintf(name, sizeof(name), "coolT%d", i);
        picture(m_pTimer[i], name);
    }
    return S_OK;
}

HRESULT CStatusGaugeWindow::RestoreDeviceObjects()
{
    CUIWindow::RestoreDeviceObjects();
    Layout(m_nX, m_nY);
    return S_OK;
}

// The warning picture is not placed here because Render draws it straight at m_nX and m_nY.
void CStatusGaugeWindow::Layout(int x, int y)
{
    m_nX = x;
    m_nY = y;
    const auto place = [](CUIImage* image, int px, int py) {
        if (image) image->Move(static_cast<float>(px), static_cast<float>(py));
    };
    for (auto& image : m_pBackgrounds) place(image, x, y);
    for (auto& image : m_pTeleportMarks) place(image, x + 3, y + 4);
    place(m_pHealthBack, x + 9, y + 44);
    place(m_pHealthFill, x + 9, y + 44);
    for (auto& image : m_pActivity) place(image, x - 3, y - 3);
    for (auto& image : m_pTimer) place(image, x - 3, y - 3);
}

// With influence 0x2, owner 1500 is own and 2500 is foreign; owner 0 is foreign under any mask.
bool CStatusGaugeWindow::IsOwnObject(uint8_t influence) const
{
    return ((influence & 0x1) && m_nOwner == 3000) || ((influence & 0x2) && m_nOwner >= 1000 && m_nOwner <= 1999) ||
           ((influence & 0x4) && m_nOwner >= 2000 && m_nOwner <= 2999);
}

// The choices Update and SetFlags share; Update alone hides the timer and the activity of a
// destroyed teleport, and only it starts or stops the attack warning.
void CStatusGaugeWindow::ChooseDisplay(bool own, int state, uint16_t flags, bool fromUpdate)
{
    m_Display = {};
    if (own)
    {
        // For state 3 with flags 0xC0, Update gives background 2 without a health bar, while
        // SetFlags gives background 1 with one.
        const bool quiet = fromUpdate ? state >= 2 && state <= 4 : state == 2;
        if (quiet)
        {
            if (flags & 0x80) m_Display.nBackground = 2;
            return;
        }
        if (flags & 0x80) m_Display.nBackground = 1;
        m_Display.nHealthBar = flags & 0x40 ? 1 : 0;
        return;
    }
    if (state < 0 || state > 4 || state == 1) return; // any other state: background 0
    if (flags & 0x20) m_Display.nBackground = 1;
    switch (state)
    {
    case 2:
        if (flags & 0x4) m_Display.nTeleportMark = 1;
        break;
    case 3:
        if (flags & 0x4)
        {
            m_Display.nTeleportMark = 1;
            m_Display.bActivityShown = 1;
        }
        if (flags & 0x8) m_Display.bTimerShown = 1;
        m_Display.nHealthBar = flags & 0x10 ? 1 : 0;
        break;
    case 4:
        if (flags & 0x2) m_Display.nTeleportMark = 2;
        m_Display.nHealthBar = flags & 0x10 ? 1 : 0;
        break;
    default: break;
    }
}

int CStatusGaugeWindow::Update(int state, float health)
{
    const int previous = m_nState;
    const bool own = IsOwnObject(OwnGaugeInfluence());
    ChooseDisplay(own, state, m_nFlags, true);
    // Compared before m_fHealth is overwritten below. The field starts at 10, so a first report of
    // 8 already counts as a loss.
    const bool lostHealth = m_fHealth > health;
    if (own)
    {
        if (!(state >= 2 && state <= 4) && lostHealth) StartWarning();
    }
    else if (state == 2)
    {
        m_bBlinkOn = 0;
        m_fWarningTime = -1.0f;
    }
    else if (state == 3 || state == 4)
    {
        if (lostHealth) StartWarning();
        // Only entering state 3 restarts the timer; repeated reports of 3 leave it running. The
        // zero makes Advance read the server clock anew.
        if (state == 3 && previous != 3)
        {
            m_fTimerElapsed = 0.0f;
            m_fActivityTime = 0.0f;
            m_nTimerFrame = 0;
        }
    }
    m_nState = state;
    m_fHealth = health;
    return previous;
}

void CStatusGaugeWindow::SetFlags(uint16_t flags)
{
    const uint16_t account = g_pMyGear ? g_pMyGear->Pilot().Race() : 0;
    // The widened flags are also the ones stored, so later Update calls choose by them too.
    if (!(flags & kGaugeOwnerFlags) && (account & kGaugePrivilegedAccount)) flags = kGaugeAllFlags;
    ChooseDisplay(IsOwnObject(OwnGaugeInfluence()), m_nState, flags, false);
    m_nFlags = flags;
}

void CStatusGaugeWindow::SetCooldown(const CDateTime& start, const CDateTime& end)
{
    m_TimerStart = start;
    // Zero tells Advance to work out the elapsed time from the new start.
    m_fTimerElapsed = 0.0f;
    m_fTimerDuration = static_cast<float>(end.DiffSeconds(start));
}

void CStatusGaugeWindow::Tick()
{
    CDateTime now;
    GetServerTime(now);
    Advance(GetAppElapsedTime(), now);
}

void CStatusGaugeWindow::Advance(float dt, const CDateTime& serverTime)
{
    // The warning counts down from 10 past zero, the blink turning over after each half second;
    // the next step after that forces the blink off.
    if (m_fWarningTime >= 0.0f)
    {
        m_fWarningTime -= dt;
        m_fBlinkTime += dt;
        if (m_fBlinkTime > 0.5f)
        {
            m_fBlinkTime = 0.0f;
            m_bBlinkOn = !m_bBlinkOn;
        }
    }
    else
    {
        m_bBlinkOn = 0;
    }
    if (m_nState != 3) return;
    m_fActivityTime += dt;
    if (m_fActivityTime > kGaugeActivityStep)
    {
        m_fActivityTime = 0.0f;
        m_nActivityFrame = m_nActivityFrame >= 10 ? 0 : m_nActivityFrame + 1;
    }
    // Exactly zero means not yet measured: the server clock gives the first value and frame times
    // are added from then on.
    if (m_fTimerElapsed != 0.0f)
        m_fTimerElapsed += dt;
    else
        m_fTimerElapsed = static_cast<float>(serverTime.DiffSeconds(m_TimerStart));
    // A timer without a duration has ended as it began: its full ring, where dividing by its length
    // would divide by zero. A server clock behind the start shows the first frame, not one before
    // the pictures; one past the end stays on the last.
    const float frameSeconds = m_fTimerDuration * kGaugeTimerFrameShare;
    // A 34-second timer has frames of about 2 seconds: 9 seconds give 4.5, so picture 4, and 40
    // seconds give 20, held at 17.
    const float frame = frameSeconds > 0.0f ? m_fTimerElapsed / frameSeconds : kGaugeLastTimerFrame;
    m_nTimerFrame = frame >= kGaugeLastTimerFrame ? kGaugeLastTimerFrame : frame > 0.0f ? static_cast<int>(frame) : 0;
}

void CStatusGaugeWindow::Render()
{
    CUIImage* background = m_pBackgrounds[m_Display.nBackground];
    if (!background) return;
    background->Render();
    if (m_Display.nTeleportMark == 1 || m_Display.nTeleportMark == 2)
        if (CUIImage* mark = m_pTeleportMarks[m_Display.nTeleportMark - 1]) mark->Render();
    if (m_Display.nHealthBar == 1 || m_Display.nHealthBar == 2)
    {
        if (m_pHealthBack) m_pHealthBack->Render();
        if (m_Display.nHealthBar == 1 && m_pHealthFill)
        {
            // Health 10 is the full bar, so 7 draws the fill at 0.7 of its width.
            m_pHealthFill->SetScale(m_fHealth * 0.1f, 1.0f);
            m_pHealthFill->Render();
        }
    }
    if (m_bBlinkOn) DrawImageAt(m_pWarning, static_cast<float>(m_nX), static_cast<float>(m_nY));
    if (m_Display.bTimerShown && m_pTimer[m_nTimerFrame]) m_pTimer[m_nTimerFrame]->Render();
    if (m_Display.bActivityShown && m_pActivity[m_nActivityFrame]) m_pActivity[m_nActivityFrame]->Render();
}
