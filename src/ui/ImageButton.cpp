/*
 * Implements a button as a small state machine: the mouse methods change m_nState, and Render
 * draws the picture that state selects. The picture pointers lie in an array indexed by state,
 * while the CWindowPictures child looks after the pictures themselves. A click needs m_bPressed
 * from OnLButtonDown and a later OnLButtonUp inside. The small button reuses all of this but cuts
 * its pictures into frames and replaces the hit test.
 */
#include "ui/ImageButton.h"

#include "faces/UiServices.h"
#include "ui/UIImage.h"

#include <string>

CUIImageButton::CUIImageButton() : m_Pictures(CWindowPictures::AddTo(*this)) {}

CUIImageButton::~CUIImageButton()
{
    DeleteImages();
}

void CUIImageButton::DeleteImages()
{
    m_Pictures.DeleteDeviceObjects();
}

int CUIImageButton::LoadImages(const char* prefix)
{
    DeleteImages();
    const std::string base = prefix ? prefix : "";
    // Pictures are numbered over, down, disabled, normal.
    constexpr char kDigitOfState[4] = {'3', '1', '0', '2'};
    for (int state = 0; state < 4; ++state)
    {
        m_Pictures.Add(m_pImages[state], FindInterfaceImage(base + kDigitOfState[state]));
        if (!m_pImages[state])
        {
            // Pictures added before the missing one are dropped too, so a failed load leaves no
            // half-filled button.
            DeleteImages();
            return 1;
        }
    }
    return 0;
}

// The index into names is the button state, so callers list them as normal, down, over, disabled.
// Unlike LoadImages, a picture that isn't found does not stop the others from loading.
int CUIImageButton::SetImagesFrom(ImageSource source, const char* const (&names)[4])
{
    DeleteImages();
    for (int state = 0; state < 4; ++state)
        if (names[state]) m_Pictures.Add(m_pImages[state], source(names[state]));
    return 0;
}

int CUIImageButton::SetImages(const char* normal, const char* down, const char* over, const char* disabled)
{
    return SetImagesFrom(FindInterfaceImage, {normal, down, over, disabled});
}

int CUIImageButton::SetOperatorImages(const char* normal, const char* down, const char* over, const char* disabled)
{
    return SetImagesFrom(FindOperatorImage, {normal, down, over, disabled});
}

int CUIImageButton::SetSelectImages(const char* normal, const char* down, const char* over, const char* disabled)
{
    return SetImagesFrom(FindSelectImage, {normal, down, over, disabled});
}

void CUIImageButton::Render()
{
    if (!m_bShow) return;
    if (m_bBlink)
    {
        // The countdown runs in seconds of frame time and steps only while the button is shown.
        m_fBlinkCountdown -= GetAppElapsedTime();
        if (m_fBlinkCountdown < 0.0f)
        {
            m_fBlinkCountdown = m_fBlinkInterval;
            // Only normal and down swap. If the button is over or disabled when the countdown runs
            // out, the blinking ends instead.
            if (m_nState == UI_BUTTON_NORMAL)
                m_nState = UI_BUTTON_DOWN;
            else if (m_nState == UI_BUTTON_DOWN)
                m_nState = UI_BUTTON_NORMAL;
            else
                m_bBlink = 0;
        }
    }
    if (CUIImage* image = CurrentImage())
    {
        image->Move(m_fX, m_fY);
        image->Render();
    }
}

// Call it after the pictures are set: without a picture for the current state the size becomes 0
// by 0.
void CUIImageButton::SetBtnPosition(float x, float y)
{
    m_fX = x;
    m_fY = y;
    int width = 0, height = 0;
    GetImgSize(width, height);
    m_fWidth = static_cast<float>(width);
    m_fHeight = static_cast<float>(height);
}

void CUIImageButton::GetImgSize(int& width, int& height) const
{
    const CUIImage* image = CurrentImage();
    width = image ? image->GetImgWidth() : 0;
    height = image ? image->GetImgHeight() : 0;
}

void CUIImageButton::SetPushed(int pushed)
{
    if (m_nState == UI_BUTTON_DISABLED) return;
    // m_bPushed stops OnMouseMove from turning the button back to normal when the mouse leaves it.
    m_bPushed = pushed;
    m_nState = pushed ? UI_BUTTON_DOWN : UI_BUTTON_NORMAL;
}

void CUIImageButton::SetState(int state)
{
    // CurrentImage indexes the array with m_nState unchecked, so a state outside 0 to 3 must not
    // get in.
    if (state >= 0 && state < 4 && m_pImages[state]) m_nState = state;
}

void CUIImageButton::SetBlink(int on, float interval)
{
    m_bBlink = on;
    m_fBlinkInterval = interval;
    m_fBlinkCountdown = interval;
}

int CUIImageButton::IsInside(int x, int y)
{
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // Both edges count: with m_fX 10 and m_fWidth 20, x from 10 to 30 is inside.
    return fx >= m_fX && fx <= m_fX + m_fWidth && fy >= m_fY && fy <= m_fY + m_fHeight ? 1 : 0;
}

int CUIImageButton::OnMouseMove(int x, int y)
{
    if (!m_bShow || m_nState == UI_BUTTON_DISABLED) return 0;
    if (IsInside(x, y))
    {
        // A down picture stays down under the mouse, whether from a press, SetPushed or blinking.
        if (m_nState != UI_BUTTON_DOWN) m_nState = UI_BUTTON_OVER;
        return 1;
    }
    // m_bPressed survives leaving the button. Press, move out (normal), move back in (over) and
    // release still makes a click, because OnLButtonUp accepts the over state as well.
    if (!m_bPushed && !m_bBlink) m_nState = UI_BUTTON_NORMAL;
    return 0;
}

int CUIImageButton::OnLButtonDown(int x, int y)
{
    if (!m_bShow) return 0;
    if (!IsInside(x, y))
    {
        m_bPressed = 0;
        return 0;
    }
    if (m_nState == UI_BUTTON_DISABLED) return 1; // swallowed
    m_bPressed = 1;
    m_bBlink = 0;
    m_nState = UI_BUTTON_DOWN;
    return 1;
}

int CUIImageButton::OnLButtonUp(int x, int y)
{
    if (!m_bShow) return 0;
    const int wasPressed = m_bPressed;
    // Cleared before the state is checked, so a release anywhere ends the press while the button
    // is shown.
    m_bPressed = 0;
    if (m_nState != UI_BUTTON_DOWN && m_nState != UI_BUTTON_OVER) return 0;
    if (!m_bBlink) m_nState = UI_BUTTON_NORMAL;
    return IsInside(x, y) && wasPressed ? 1 : 0;
}

// The frame count divides the picture width and the frame number, so it is kept at 1 or more.
CUISmallButton::CUISmallButton(int frameCount, DWORD frameIntervalMs)
    : m_nFrameCount(frameCount > 0 ? frameCount : 1), m_dwFrameInterval(frameIntervalMs)
{
}

void CUISmallButton::Render()
{
    const DWORD frameStart = GetAppLastFrameTime();
    if (m_dwLastFrameChange + m_dwFrameInterval <= frameStart)
    {
        // One call moves at most one frame on, however late it comes: with an interval of 100 and
        // a last change at 1000, a call at 1250 steps once and counts on from 1250.
        m_dwLastFrameChange = frameStart;
        m_nFrame = (m_nFrame + 1) % m_nFrameCount;
    }
    // The rectangle is set on the pictures of every state, so a change of state goes on at the
    // same frame. In a strip 120 wide with 4 frames, frame 2 covers 60 to 90.
    for (auto& image : m_pImages)
    {
        if (!image) continue;
        const int frameWidth = image->GetImgWidth() / m_nFrameCount;
        image->SetRect(m_nFrame * frameWidth, 0, (m_nFrame + 1) * frameWidth, image->GetImgHeight());
    }
    CUIImageButton::Render();
}

int CUISmallButton::IsInside(int x, int y)
{
    // Measures one frame of the normal picture, whatever the current state, and leaves m_fWidth
    // and m_fHeight aside.
    const CUIImage* normal = m_pImages[UI_BUTTON_NORMAL];
    if (normal == nullptr) return 0;
    const int x0 = static_cast<int>(m_fX), y0 = static_cast<int>(m_fY);
    return x >= x0 && x <= x0 + normal->GetImgWidth() / m_nFrameCount && y >= y0 &&
                   y <= y0 + normal->GetImgHeight()
               ? 1
               : 0;
}
