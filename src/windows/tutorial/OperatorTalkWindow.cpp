/*
 * Slides a notice panel up from the bottom of the screen, keeps it there for a while and then has
 * its owner switch it off. A caller fills the lines and the title first and calls Open last,
 * because Open sizes the scroll bar from the lines already held. From then on Tick spends the open
 * delay, then the slide, then the display time. The images, text, scroll bar and close button all
 * take their height on screen from one shared value, m_fSlideOffset. WndProc answers 2 for input
 * it used and 1 for input it passes on.
 */
#include "windows/tutorial/OperatorTalkWindow.h"

#include "core/ColorText.h"
#include "core/GbkText.h"
#include "engine/SoundManager.h"
#include "platform/Messages.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "ui/ImageButton.h"
#include "ui/ImageSources.h"
#include "ui/ScrollBars.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "ui/UiPosition.h"
#include "windows/tutorial/OperatorWindow.h"
#include "world/MyGear.h"

#include <algorithm>

namespace
{
// Indexed by mode + 2 * nation, so the order matters: mode 1 with nation 1 gives entry 3.
constexpr const char* kTalkFaces[4] = {"opsnpcvcu1", "opsnpcvcu2", "opsnpcani1", "opsnpcani2"};
constexpr const char* kTalkBackgrounds[2] = {"opsbk1", "opsbk2"};
// Text starts at w - 194 and the scroll track at w - 20, so 173 pixels end just short of the
// track.
constexpr int kTalkWrapWidth = 173;
constexpr int kTalkLineHeight = 20;
constexpr int kTalkGrabMargin = 100;
// At 50 steps a second the 30 steps of the slide take 0.6 seconds. A single frame longer than that
// moves only one step, so a stall does not swallow the slide.
constexpr float kTalkStepsPerSecond = 50.0f, kTalkLongFrame = 0.6f, kTalkShownSeconds = 10.0f;
constexpr DWORD kTalkTextColour = 0xDEDEDE;
constexpr WPARAM kTalkEscape = 27;
constexpr int kTalkClickSound = 55;

int TalkScreenWidth()
{
    return static_cast<int>(GetAppBackBufferWidth());
}

int TalkScreenHeight()
{
    return static_cast<int>(GetAppBackBufferHeight());
}

// A missing image counts as size zero, so the layout code can work without testing first.
int TalkImageWidth(const CUIImage* image)
{
    return image ? image->GetImgWidth() : 0;
}

int TalkImageHeight(const CUIImage* image)
{
    return image ? image->GetImgHeight() : 0;
}
} // namespace

COperatorTalkWindow::COperatorTalkWindow(COperatorWindow& owner) : m_Owner(owner) {}

COperatorTalkWindow::~COperatorTalkWindow()
{
    COperatorTalkWindow::InvalidateDeviceObjects();
}

HRESULT COperatorTalkWindow::InitDeviceObjects()
{
    // Starting from nothing allows a repeated call: the scroll bar and button go too, so the tests
    // below find them null and rebuild them.
    DeleteDeviceObjects();
    for (int i = 0; i < 4; ++i) m_pFaces[i] = MakeImage(FindInterfaceImage(kTalkFaces[i]));
    for (int i = 0; i < 2; ++i) m_pBackgrounds[i] = MakeImage(FindInterfaceImage(kTalkBackgrounds[i]));
    m_pTextFont = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 4, 1, 512, 32, 0, 0);
    m_pTitleFont = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 5, 1, 512, 32, 0, 0);
    m_pTextFont->InitDeviceObjects(g_pD3DDevice);
    m_pTitleFont->InitDeviceObjects(g_pD3DDevice);
    if (!m_pScrollBar)
    {
        m_pScrollBar = std::make_unique<CStepScrollBar>();
        m_pScrollBar->Create(VISIBLE_LINES, "c_scrlb");
    }
    if (!m_pCloseButton)
    {
        m_pCloseButton = std::make_unique<CUIImageButton>();
        m_pCloseButton->SetImages("xclose", "xclose", "xclose", "xclose");
    }
    return S_OK;
}

HRESULT COperatorTalkWindow::RestoreDeviceObjects()
{
    for (auto& face : m_pFaces)
        if (face) face->RestoreDeviceObjects();
    for (auto& background : m_pBackgrounds)
        if (background) background->RestoreDeviceObjects();
    // Set before Face() is used below, since Face() picks its entry by m_nNation. Without gear the
    // first pair of faces is used.
    m_nNation = g_pMyGear && (g_pMyGear->Pilot().InfluenceType() & 0x04) ? 1 : 0;
    // Offset zero belongs with the full-height rectangles set next; the button and scroll bar are
    // then placed from it.
    m_fSlideOffset = 0.0f;
    if (CUIImage* background = Background())
        background->SetRect(0, 0, TalkImageWidth(background), TalkImageHeight(background));
    if (CUIImage* face = Face()) face->SetRect(0, 0, TalkImageWidth(face), TalkImageHeight(face));
    if (m_pTextFont) m_pTextFont->RestoreDeviceObjects();
    if (m_pTitleFont) m_pTitleFont->RestoreDeviceObjects();
    if (m_pScrollBar) m_pScrollBar->RestoreDeviceObjects();
    if (m_pCloseButton) m_pCloseButton->RestoreDeviceObjects();
    PlaceCloseButton();
    LayoutScrollBar(-1);
    return S_OK;
}

HRESULT COperatorTalkWindow::InvalidateDeviceObjects()
{
    for (auto& face : m_pFaces)
        if (face) face->InvalidateDeviceObjects();
    for (auto& background : m_pBackgrounds)
        if (background) background->InvalidateDeviceObjects();
    if (m_pTextFont) m_pTextFont->InvalidateDeviceObjects();
    if (m_pTitleFont) m_pTitleFont->InvalidateDeviceObjects();
    if (m_pScrollBar) m_pScrollBar->InvalidateDeviceObjects();
    if (m_pCloseButton) m_pCloseButton->InvalidateDeviceObjects();
    return S_OK;
}

// Afterwards the panel may still be opened, ticked and drawn, because each use tests its pointer
// for null.
HRESULT COperatorTalkWindow::DeleteDeviceObjects()
{
    COperatorTalkWindow::InvalidateDeviceObjects();
    for (auto& face : m_pFaces) face.reset();
    for (auto& background : m_pBackgrounds) background.reset();
    if (m_pTextFont) m_pTextFont->DeleteDeviceObjects();
    if (m_pTitleFont) m_pTitleFont->DeleteDeviceObjects();
    m_pTextFont.reset();
    m_pTitleFont.reset();
    if (m_pScrollBar) m_pScrollBar->DeleteDeviceObjects();
    m_pScrollBar.reset();
    if (m_pCloseButton) m_pCloseButton->DeleteDeviceObjects();
    m_pCloseButton.reset();
    return S_OK;
}

void COperatorTalkWindow::SetText(const char* text)
{
    CTextureFont* font = m_pTextFont.get();
    WrapColoredText(text ? text : "", kTalkWrapWidth, m_Lines,
                    [font](std::string_view piece)
                    {
                        // Without a font a byte counts as 6 pixels, so 28 bytes fit in a row of
                        // 173.
                        if (!font) return static_cast<int>(piece.size()) * 6;
                        SIZE size{};
                        // A string_view need not end in a zero, hence the copy for a call that
                        // takes a C string.
                        font->GetTextExtent(&size, std::string(piece).c_str());
                        return static_cast<int>(size.cx);
                    },
                    0);
}

void COperatorTalkWindow::SetTitle(const char* text)
{
    CopyGbkText(m_szTitle, sizeof(m_szTitle), text ? text : "");
}

void COperatorTalkWindow::Open(int mode)
{
    // m_nMode indexes m_pBackgrounds and m_pFaces, so no other value may be stored in it.
    if (mode != 0 && mode != 1) return;
    m_nMode = mode;
    m_nNation = g_pMyGear && (g_pMyGear->Pilot().InfluenceType() & 0x04) ? 1 : 0;
    m_fDisplayTime = kTalkShownSeconds;
    if (m_pScrollBar) m_pScrollBar->SetRange(static_cast<int>(m_Lines.size()));
    m_bOpening = 1;
    m_nSlideStep = 0;
    // A negative time forces exactly one step and clears the saved fraction, so the panel starts
    // at step 1 instead of keeping its last height.
    Animate(-1.0f);
}

int COperatorTalkWindow::GetScrollPosition() const
{
    return m_pScrollBar ? m_pScrollBar->GetPosition() : 0;
}

// The offset pushes the top down by the hidden rows, so the lower edge of the drawn part stays at
// h - 187 plus the background height.
POINT COperatorTalkWindow::Corner() const
{
    return {TalkScreenWidth() - 342, TalkScreenHeight() - 187 + static_cast<int>(m_fSlideOffset)};
}

void COperatorTalkWindow::Animate(float elapsed)
{
    int steps = 1;
    if (elapsed < 0.0f || elapsed > kTalkLongFrame)
        m_fStepFraction = 0.0f;
    else
    {
        steps = static_cast<int>(elapsed * kTalkStepsPerSecond);
        // Short frames give less than a step each, so their time is summed: at 0.008 seconds a
        // frame the sum makes 0.4, 0.8, then 1.2 steps, and the panel moves on the third frame.
        if (steps == 0)
        {
            m_fStepFraction += elapsed;
            steps = static_cast<int>(m_fStepFraction * kTalkStepsPerSecond);
            if (steps > 0) m_fStepFraction = 0.0f;
        }
    }
    const int next = m_nSlideStep + steps;
    if (next < 0) return;
    m_nSlideStep = next;
    if (m_nSlideStep > SLIDE_STEPS - 1)
    {
        // The last step shows the whole height; clearing m_bOpening lets Tick start on the display
        // time.
        m_nSlideStep = SLIDE_STEPS;
        m_bOpening = 0;
    }
    CUIImage* background = Background();
    const int bkHeight = TalkImageHeight(background);
    // With a background 180 pixels high, step 10 shows about 60 rows and leaves an offset of about
    // 120.
    const int visible = static_cast<int>(static_cast<float>(m_nSlideStep) * (1.0f / SLIDE_STEPS) *
                                         static_cast<float>(bkHeight));
    if (background) background->SetRect(0, 0, TalkImageWidth(background), visible);
    if (CUIImage* face = Face()) face->SetRect(0, 0, TalkImageWidth(face), std::min(visible, TalkImageHeight(face)));
    m_fSlideOffset = static_cast<float>(bkHeight - visible);
    // The track begins 19 pixels below the panel's top, so this is the part of it in view. Both
    // layout calls read m_fSlideOffset and must follow its update.
    LayoutScrollBar(visible - 19);
    PlaceCloseButton();
}

void COperatorTalkWindow::PlaceCloseButton()
{
    if (!m_pCloseButton) return;
    const int w = TalkScreenWidth(), h = TalkScreenHeight();
    // 18 pixels in from the panel's right edge and 3 below its top.
    m_pCloseButton->SetBtnPosition(static_cast<float>(static_cast<int>(w - 360 + TalkImageWidth(Background()))),
                                   static_cast<float>(static_cast<int>(h - 187 + m_fSlideOffset + 3)));
}

void COperatorTalkWindow::LayoutScrollBar(int thumbClip)
{
    if (!m_pScrollBar) return;
    const int w = TalkScreenWidth(), h = TalkScreenHeight();
    const int y0 = static_cast<int>(static_cast<float>(h - 187) + m_fSlideOffset);
    const int y1 = static_cast<int>(static_cast<float>(h - 168) + m_fSlideOffset);
    const CUIImage* background = Background();
    m_pScrollBar->SetWheelArea(w - 342, y0, w - 342 + TalkImageWidth(background), y0 + TalkImageHeight(background));
    // The shorter track of mode 1 leaves the lower part of the panel to the title.
    m_pScrollBar->SetTrack(static_cast<float>(w - 20), static_cast<float>(y1), 11.0f, m_nMode == 1 ? 43.0f : 76.0f);
    m_pScrollBar->SetThumbAreaAroundThumb(kTalkGrabMargin);
    // A negative clip draws the whole thumb.
    m_pScrollBar->SetThumbLength(thumbClip < 0 ? 1 << 16 : thumbClip);
}

void COperatorTalkWindow::Tick()
{
    const float elapsed = GetAppElapsedTime();
    if (m_fOpenDelay > 0.0f)
    {
        // The frame that uses up the delay also returns here, so the slide starts on the next one.
        m_fOpenDelay -= elapsed;
        return;
    }
    m_fOpenDelay = 0.0f;
    if (m_bOpening)
    {
        Animate(elapsed);
        return;
    }
    m_fDisplayTime -= elapsed;
    // This clears the owner's talk bit, which ends ticking and drawing; the panel object itself
    // stays.
    if (m_fDisplayTime < 0.0f) m_Owner.SetEnabled(0);
}

void COperatorTalkWindow::Render()
{
    const POINT corner = Corner();
    if (CUIImage* background = Background())
        DrawImageAt(background, static_cast<float>(corner.x), static_cast<float>(corner.y));
    if (CUIImage* face = Face()) DrawImageAt(face, static_cast<float>(corner.x), static_cast<float>(corner.y));
    const int w = TalkScreenWidth(), h = TalkScreenHeight();
    const int bkHeight = TalkImageHeight(Background());
    // Lines stop 20 pixels above the panel's lower edge, or 60 in mode 1 to spare the title.
    // During the slide this holds back the first line until more than 36 rows are in view, or 76
    // in mode 1.
    const int limit = h + bkHeight - (m_nMode == 1 ? 247 : 207);
    // The scroll position is the index of the first line drawn.
    const size_t first = static_cast<size_t>(std::max(0, GetScrollPosition()));
    if (m_pTextFont)
        for (size_t k = 0; first + k < m_Lines.size(); ++k)
        {
            const int y = static_cast<int>(static_cast<float>(h - 171) + m_fSlideOffset + 20.0f * static_cast<float>(k));
            if (y >= limit) break;
            m_pTextFont->DrawText(static_cast<float>(w - 194), static_cast<float>(y), kTalkTextColour,
                                  m_Lines[first + k].c_str());
        }
    if (m_nMode == 1 && m_pTitleFont)
    {
        const int y = static_cast<int>(static_cast<float>(h - 75) + m_fSlideOffset);
        // By the same rule the title appears once more than 132 rows are in view.
        if (y < h + bkHeight - 207)
            m_pTitleFont->DrawText(static_cast<float>(w - 194), static_cast<float>(y), kTalkTextColour, m_szTitle);
    }
    if (m_pScrollBar) m_pScrollBar->Render();
    if (m_pCloseButton) m_pCloseButton->Render();
}

int COperatorTalkWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_KEYDOWN:
        if (wParam != kTalkEscape) return 1;
        m_Owner.SetEnabled(0);
        return 2;
    case WM_MOUSEWHEEL:
    {
        // A wheel message carries screen coordinates in lParam, unlike the button messages, so the
        // cursor is asked for instead.
        const POINT p = UiCursorPoint();
        if (!m_pScrollBar || !m_pScrollBar->IsInWheelArea(p.x, p.y)) return 1;
        // The high word is signed; without the cast a backward turn would arrive as a large
        // positive number.
        m_pScrollBar->OnWheel(static_cast<short>(HIWORD(wParam)));
        return 2;
    }
    case WM_LBUTTONDOWN:
    {
        const POINT p = UiPointOf(lParam);
        // The owner flag marks a drag. It lasts until the button is released or the cursor leaves
        // the grab area.
        if (m_pScrollBar && m_pScrollBar->HitThumb(p.x, p.y))
        {
            m_pScrollBar->SetOwnerFlag(1);
            return 2;
        }
        return m_pCloseButton && m_pCloseButton->OnLButtonDown(p.x, p.y) ? 2 : 1;
    }
    case WM_MOUSEMOVE:
    {
        const POINT p = UiPointOf(lParam);
        if (m_pScrollBar && m_pScrollBar->GetOwnerFlag())
        {
            if (m_pScrollBar->IsInThumbArea(p.x, p.y))
            {
                m_pScrollBar->DragThumb(p.x, p.y);
                return 2;
            }
            m_pScrollBar->SetOwnerFlag(0);
            return 1;
        }
        if (m_pCloseButton) m_pCloseButton->OnMouseMove(p.x, p.y);
        return 1;
    }
    case WM_LBUTTONUP:
    {
        // Ending a drag uses up the release, so letting go over the close button does not close
        // the panel.
        if (m_pScrollBar && m_pScrollBar->GetOwnerFlag())
        {
            m_pScrollBar->SetOwnerFlag(0);
            return 2;
        }
        const POINT p = UiPointOf(lParam);
        if (!m_pCloseButton || !m_pCloseButton->OnLButtonUp(p.x, p.y)) return 1;
        m_Owner.SetEnabled(0);
        if (CSoundManager* sound = GetAppSoundManager()) sound->PlayEffectSound(kTalkClickSound, D3DVECTOR{}, FALSE);
        return 2;
    }
    default:
        return 1;
    }
}
