/*
 * Shows loudspeaker messages one at a time as text scrolling through a banner that fades in and
 * out. AddMessage puts a message straight on an idle banner and queues it on a busy one; Advance
 * runs the fades, scroll and icon; Render draws, and calls NextMessage once the text has left the
 * lane. Render therefore changes state, and without it a scrolled-out message is not replaced.
 * m_nState is 1 while fading in, 2 while scrolling, 0 while fading out and -1 when idle, and
 * m_bActive decides whether a new message waits.
 */
#include "windows/social/LoudspeakerTicker.h"

#include "core/ColorText.h"
#include "core/GbkText.h"
#include "faces/EngineServices.h"
#include "faces/InterfaceManager.h"
#include "faces/UiServices.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/social/SocialImages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// One step of 5 pixels per 0.05 seconds gives at most 100 pixels a second.
constexpr float kSpeakerStepSeconds = 0.05f;
constexpr int kSpeakerStepPixels = 5;
constexpr float kSpeakerHoldSeconds = 3.0f;
constexpr float kSpeakerIconSeconds = 0.5f;
constexpr float kSpeakerFadeSeconds = 1.0f;
constexpr DWORD kSpeakerOpaque = 0xFFFFFFFF;
constexpr DWORD kSpeakerWhite = 0xFFFFFF;
constexpr DWORD kSpeakerColoured = 0xFFA8;
constexpr int kSpeakerShortestPiece = 30;

// White with the alpha of a fade `progress` seconds into its second, up or down.
DWORD SpeakerFadeColour(float progress, bool up)
{
    // The clamp keeps alpha within one byte for the shift. At 0.25 seconds, fading up gives 63
    // (0x3FFFFFFF) and fading down 191 (0xBFFFFFFF).
    const float t = std::clamp(progress / kSpeakerFadeSeconds, 0.0f, 1.0f);
    const float alpha = (up ? t : 1.0f - t) * 255.0f;
    return (static_cast<DWORD>(alpha) << 24) | 0x00FFFFFF;
}
} // namespace

CSpeakerTickerWindow::CSpeakerTickerWindow(std::function<int()> speakerOption)
    : m_SpeakerOption(std::move(speakerOption))
{
}

// The pictures and the font go with the ticker as its children.
CSpeakerTickerWindow::~CSpeakerTickerWindow() = default;

void CSpeakerTickerWindow::AddMessage(const char* text, int system, int colour)
{
    if (!text) return;
    if (!system)
    {
        // The callback given at construction comes first, then the interface manager; with
        // neither, player messages are let through. System messages skip this switch.
        const int on = m_SpeakerOption ? m_SpeakerOption()
                       : faces::InterfaceManager() ? faces::InterfaceManager()->GetSpeakerOption()
                                                   : 1;
        if (!on) return;
    }
    if (!m_bActive)
    {
        // Marks the ticker active, so that a further message is queued instead of replacing this
        // one.
        SetState(1);
        ResetScroll();
        PutOnBanner(text, system, colour);
        return;
    }
    SPEAKER_RECORD record{};
    CopyGbkText(record.szText, sizeof(record.szText), text);
    record.nSystem = system;
    record.nColour = colour;
    (system ? m_SystemQueue : m_PlayerQueue).push_back(record);
}

void CSpeakerTickerWindow::ClearPlayerQueue()
{
    // A player message already on the banner is not touched and scrolls to its end.
    m_PlayerQueue.clear();
}

void CSpeakerTickerWindow::PutOnBanner(const char* text, int system, int colour)
{
    CopyGbkText(m_szText, sizeof(m_szText), text);
    m_nIconFrame = 0;
    m_bSystem = system;
    m_bColour = colour;
}

int CSpeakerTickerWindow::SetState(int state)
{
    const int old = m_nState;
    m_nState = state;
    if (state == 1)
    {
        m_bActive = 1;
        // The fade restarts only from idle. Between two messages the state goes from 2 to 1 with
        // the finished progress kept, so the next Advance returns to 2 at once and the banner
        // stays opaque.
        if (old == -1)
        {
            m_fFadeProgress = 0.0f;
            m_dwBannerColour = 0;
        }
    }
    else if (state == 0)
    {
        // Only a banner fully shown fades out; from another state it is switched off at once.
        if (old == 2)
        {
            m_fFadeProgress = 0.0f;
            m_dwBannerColour = kSpeakerOpaque;
        }
        else
        {
            m_bActive = 0;
        }
    }
    return state - 1;
}

void CSpeakerTickerWindow::ResetScroll()
{
    // Starts the text at the lane's right end; a negative hold timer means that no hold is
    // running.
    m_nScrollOffset = LANE_WIDTH;
    m_fStepTimer = kSpeakerStepSeconds;
    m_fHoldTimer = -1.0f;
    m_fIconTimer = kSpeakerIconSeconds;
}

void CSpeakerTickerWindow::NextMessage()
{
    if (m_SystemQueue.empty() && m_PlayerQueue.empty())
    {
        m_szText[0] = '\0';
        SetState(0);
        return;
    }
    SetState(1);
    ResetScroll();
    // Waiting system messages go before player messages, whichever came first; within a queue the
    // order of arrival holds.
    std::deque<SPEAKER_RECORD>& queue = m_SystemQueue.empty() ? m_PlayerQueue : m_SystemQueue;
    // A copy, not a reference, because pop_front destroys the element before its text is used.
    const SPEAKER_RECORD record = queue.front();
    queue.pop_front();
    PutOnBanner(record.szText, record.nSystem, record.nColour);
}

void CSpeakerTickerWindow::Tick()
{
    Advance(GetAppElapsedTime());
}

void CSpeakerTickerWindow::Advance(float seconds)
{
    if (!m_bActive) return;
    switch (m_nState)
    {
    case 1:
        m_fFadeProgress += seconds;
        if (m_fFadeProgress > kSpeakerFadeSeconds)
        {
            m_nState = 2;
            m_dwBannerColour = kSpeakerOpaque;
        }
        else
        {
            m_dwBannerColour = SpeakerFadeColour(m_fFadeProgress, true);
        }
        return;
    case 0:
        // A message queued during the fade-out is taken up at once instead of waiting for the
        // banner to vanish.
        if (!m_SystemQueue.empty() || !m_PlayerQueue.empty())
        {
            m_nState = 2;
            m_dwBannerColour = kSpeakerOpaque;
            NextMessage();
            return;
        }
        m_fFadeProgress += seconds;
        if (m_fFadeProgress > kSpeakerFadeSeconds)
        {
            m_nState = -1;
            m_dwBannerColour = 0;
            m_bActive = 0;
        }
        else
        {
            m_dwBannerColour = SpeakerFadeColour(m_fFadeProgress, false);
        }
        return;
    case 2:
        // The hold runs out before the step timer moves again, so the text stands still for about
        // three seconds and then scrolls on out.
        if (m_fHoldTimer >= 0.0f)
        {
            m_fHoldTimer -= seconds;
        }
        else if (m_fStepTimer >= 0.0f)
        {
            m_fStepTimer -= seconds;
            if (m_fStepTimer < 0.0f)
            {
                // The timer restarts at its full value and a call makes at most one step, so a
                // long frame slows the text rather than making it jump.
                m_fStepTimer = kSpeakerStepSeconds;
                const int before = m_nScrollOffset;
                m_nScrollOffset -= kSpeakerStepPixels;
                // This crossing happens once per message: from the clamped 0 the next step starts
                // with before at 0 and goes to -5, so the hold is not started again.
                if (before > 0 && m_nScrollOffset <= 0)
                {
                    // A player's message stops at the lane's start; system messages go on.
                    m_nScrollOffset = 0;
                    if (!m_bSystem) m_fHoldTimer = kSpeakerHoldSeconds;
                }
            }
        }
        if (m_bSystem)
        {
            m_fIconTimer -= seconds;
            if (m_fIconTimer < 0.0f)
            {
                m_fIconTimer = kSpeakerIconSeconds;
                m_nIconFrame = !m_nIconFrame;
            }
        }
        else
        {
            m_nIconFrame = 0;
        }
        return;
    default: return;
    }
}

int CSpeakerTickerWindow::MeasureText(std::string_view text)
{
    // Without a font a byte counts as 7 pixels, so "hello" measures 35.
    if (!m_pFont) return static_cast<int>(text.size()) * 7;
    SIZE size{};
    // The copy supplies the terminating zero, which a view of part of a text lacks.
    m_pFont->GetTextExtent(&size, std::string(text).c_str());
    return static_cast<int>(size.cx);
}

HRESULT CSpeakerTickerWindow::InitDeviceObjects()
{
    // Dropping the old children first lets init run repeatedly without adding a second picture set
    // and font.
    DeleteDeviceObjects();
    m_pImages = AddNewChild<CSocialImages>(*this);
    // Made without the show-the-end clipping: nothing gives the ticker's font a visible width, and
    // with a width of 0 a clipping font draws nothing at all. The lane's own cut (Render) keeps the
    // text inside its 455 pixels.
    m_pFont = AddNewChild<CTextureFont>(GetAppFontFaceName(), 12, 4, 0, 1024, 32, 0, 0);
    return CUIWindow::InitDeviceObjects();
}

HRESULT CSpeakerTickerWindow::RestoreDeviceObjects()
{
    CUIWindow::RestoreDeviceObjects();
    const int width = static_cast<int>(GetAppBackBufferWidth());
    const int background = m_pImages ? m_pImages->Width("sp_bk") : 0;
    // Centres the banner: a 600-pixel background on a 1024-pixel screen starts at 212. One wider
    // than the screen starts at 0.
    m_nX = std::max(0, ((width > 0 ? width : 1024) - background) / 2);
    m_nY = 81;
    return S_OK;
}

HRESULT CSpeakerTickerWindow::DeleteDeviceObjects()
{
    if (m_pImages) RemoveChild(m_pImages);
    m_pImages = nullptr;
    if (m_pFont) RemoveChild(m_pFont);
    m_pFont = nullptr;
    return S_OK;
}

void CSpeakerTickerWindow::Render()
{
    if (!m_bActive || !m_pImages) return;
    const char* background = m_bSystem ? "sp_gmbk" : "sp_bk";
    char icon[24];
    if (m_bSystem)
        std::snprintf(icon, sizeof(icon), "sp_gmicon%d", m_nIconFrame);
    else
        std::snprintf(icon, sizeof(icon), "sp_icon%d", m_nIconFrame + 1);
    for (const char* name : {background, static_cast<const char*>(icon)})
        if (CUIImage* image = m_pImages->Get(name)) image->SetColor(m_dwBannerColour);
    m_pImages->Draw(background, static_cast<float>(m_nX), static_cast<float>(m_nY));
    m_pImages->Draw(icon, static_cast<float>(m_nX + 2), static_cast<float>(m_nY + 2));
    // During the fades the banner and icon are drawn without text.
    if (m_nState != 2 || !m_pFont) return;
    const DWORD colour = m_bColour ? kSpeakerColoured : kSpeakerWhite;
    const auto measure = [this](std::string_view text) { return MeasureText(text); };
    const int width = MeasureText(m_szText);
    const float textY = static_cast<float>(m_nY + 9);
    if (m_nScrollOffset >= 0)
    {
        std::string shown = m_szText;
        // The text would run over the lane's right end, so only its first wrapped piece is drawn.
        // In the 455-pixel lane, a 400-pixel text at offset 200 has room for 255.
        if (width + m_nScrollOffset > LANE_WIDTH)
        {
            const int room = LANE_WIDTH - m_nScrollOffset;
            // A strip of 30 pixels or less shows no text, so a long message first appears at
            // offset 420, with room for 35.
            if (room <= kSpeakerShortestPiece) return;
            std::vector<std::string> pieces;
            WrapColoredText(m_szText, room, pieces, measure, 0);
            shown = pieces.empty() ? std::string() : pieces.front();
        }
        m_pFont->DrawText(static_cast<float>(m_nX + 55 + m_nScrollOffset), textY, colour, shown.c_str());
        return;
    }
    // A 400-pixel text is gone at offset -400, where the sum reaches 0.
    if (width + m_nScrollOffset < 1)
    {
        // The text has left the lane.
        NextMessage();
        return;
    }
    // Cut the part scrolled past the lane's left edge, carrying an open colour escape over.
    const std::string_view text(m_szText);
    size_t cut = 0;
    char colourEscape = 0;
    // Whole characters are dropped until they cover the hidden width: with 6-pixel letters and an
    // offset of -20, four letters go (24 pixels), and the rest is drawn from the lane's start.
    while (cut < text.size() && MeasureText(text.substr(0, cut)) < -m_nScrollOffset)
    {
        if (text[cut] == '\\' && cut + 1 < text.size())
        {
            // Meeting the same escape again closes the colour, while a different one replaces it.
            colourEscape = colourEscape == text[cut + 1] ? 0 : text[cut + 1];
            cut += 2;
            continue;
        }
        // Stepping by whole characters keeps a two-byte character from being split, and its second
        // byte, which in GBK can equal a backslash, from being read as an escape.
        cut += GbkCharSize(text, cut);
    }
    std::string rest = colourEscape ? std::string("\\") + colourEscape : std::string();
    rest += text.substr(cut);
    std::vector<std::string> pieces;
    WrapColoredText(rest, LANE_WIDTH, pieces, measure, 0);
    if (!pieces.empty()) m_pFont->DrawText(static_cast<float>(m_nX + 55), textY, colour, pieces.front().c_str());
}
