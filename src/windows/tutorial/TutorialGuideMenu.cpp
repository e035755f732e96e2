/*
 * Lays out, draws and handles the mouse for the guide's speech balloon and its picture board. The
 * balloon's SetPage wraps the text, derives the frame's size from the line count and places the
 * page's buttons; drawing and mouse handling then work from that stored layout until the next
 * SetPage. InitDeviceObjects has to come before SetPage, since without the font the wrap only
 * estimates widths and without the buttons none can be placed. A button release is turned into a
 * call on the owning guide, or into the board's next picture. The press and release handlers
 * return 2 when a button took the mouse and 1 otherwise.
 */
#include "windows/tutorial/TutorialGuideMenu.h"

#include "core/ColorText.h"
#include "engine/SoundManager.h"
#include "platform/Messages.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "ui/ImageButton.h"
#include "ui/ImageSources.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "ui/UiPosition.h"
#include "windows/tutorial/TutorialGuide.h"

#include <cstdio>
#include <memory>

namespace
{
constexpr int kGuideClickSound = 55;
// Both the balloon's height and the spacing of the drawn lines come from this value, so the text
// keeps fitting the frame when it changes.
constexpr int kGuideLineHeight = 20;
// The four buttons' pictures: normal, pressed, pointed, disabled.
constexpr const char* kGuideButtonNames[CTutorialGuideMenu::BUTTON_COUNT][4] = {
    {"op_start3", "op_start1", "op_start0", "op_start2"},
    {"op_close3", "op_close1", "op_close0", "op_close2"},
    {"op_next3", "op_next1", "op_next0", "op_next2"},
    {"op_main3", "op_main1", "op_main0", "op_main2"},
};

void PlayGuideClick()
{
    if (CSoundManager* sound = GetAppSoundManager()) sound->PlayEffectSound(kGuideClickSound, D3DVECTOR{}, FALSE);
}

// The scale is set on every call, even at 1, because one picture can be drawn twice a frame with
// different stretches, as piece 7 is.
void DrawGuidePiece(CUIImage* piece, float x, float y, float scaleX = 1.0f, float scaleY = 1.0f)
{
    if (!piece) return;
    piece->SetScale(scaleX, scaleY);
    DrawImageAt(piece, x, y);
}

// A picture as the node's child; none for a missing entry, which the draw skips.
CUIImage* AddGuideImage(CSceneNode& node, const CGameDataEntry* entry)
{
    // The picture is owned here until AddChild takes it over; the pointer returned afterwards does
    // not own it.
    std::unique_ptr<CUIImage> image = MakeImage(entry);
    return image ? static_cast<CUIImage*>(node.AddChild(image.release())) : nullptr;
}

// A missing button counts as 0 by 0, so the layout can still be worked out around it.
SIZE GuideButtonSize(const CUIImageButton* button)
{
    SIZE size{0, 0};
    if (button)
    {
        int w = 0, h = 0;
        button->GetImgSize(w, h);
        size = {w, h};
    }
    return size;
}
} // namespace

CTutorialGuideMenu::CTutorialGuideMenu(CTutorialGuide& owner) : m_Owner(owner) {}

// The font, the buttons and the pieces go with the balloon as its children.
CTutorialGuideMenu::~CTutorialGuideMenu() = default;

HRESULT CTutorialGuideMenu::InitDeviceObjects()
{
    // The null checks here and below let the init run again without adding a second set of
    // children; the font's init and the button pictures are applied each time.
    if (!m_pFont) m_pFont = AddNewChild<CTextureFont>(GetAppFontFaceName(), 8, 4, 1, 512, 32, 0, 0);
    m_pFont->InitDeviceObjects();
    for (int b = 0; b < BUTTON_COUNT; ++b)
    {
        if (!m_pButtons[b]) m_pButtons[b] = AddNewChild<CUIImageButton>();
        const auto& names = kGuideButtonNames[b];
        m_pButtons[b]->SetOperatorImages(names[0], names[1], names[2], names[3]);
    }
    char name[32];
    for (int i = 0; i < PIECE_COUNT; ++i)
    {
        std::snprintf(name, sizeof(name), "op_bal%d", i);
        if (!m_pPieces[i]) m_pPieces[i] = AddGuideImage(*this, m_Owner.FindImage(name));
    }
    return S_OK;
}

// The anchor fixes the text's right and bottom edges, so longer texts grow upwards. With the
// anchor at (700, 500), a width of 300 and three lines, the text starts at (400, 440) and the
// balloon measures 320 by 100.
void CTutorialGuideMenu::SetPage(int anchorX, int anchorY, int tailOffset, const char* text, int width, int page)
{
    m_nTailOffset = tailOffset;
    m_Lines.clear();
    CTextureFont* font = m_pFont;
    WrapColoredText(text ? text : "", width, m_Lines,
                    [font](std::string_view piece)
                    {
                        // Without a font each byte counts as 6 pixels, so the text is still broken
                        // into lines.
                        if (!font) return static_cast<int>(piece.size()) * 6;
                        SIZE size{};
                        // The piece is copied because a string_view need not end in a null
                        // character, which the font's C string needs.
                        font->GetTextExtent(&size, std::string(piece).c_str());
                        return static_cast<int>(size.cx);
                    },
                    0);
    m_fX = static_cast<float>(anchorX - width);
    const int lines = static_cast<int>(m_Lines.size());
    m_fY = static_cast<float>(anchorY - kGuideLineHeight * lines);
    m_nWidth = width + 20;
    m_nHeight = kGuideLineHeight * lines + 40;

    // All buttons are hidden first, so none of the previous page's stay on view; the switch then
    // shows this page's.
    for (auto& button : m_pButtons)
        if (button) button->ShowWindow(0);
    // The corner is worked out with the size of the button placed there; the lesson-menu button of
    // pages 2 and 3 takes the next button's size.
    const auto corner = [this](int sizedBy)
    {
        // Leaves 8 pixels to the right and 16 below, measured from the text origin. With the text
        // at (400, 440), a 320 by 100 balloon and a 60 by 20 button, the corner is (652, 504).
        const SIZE size = GuideButtonSize(Button(sizedBy));
        return POINT{static_cast<int>(m_fX + static_cast<float>(m_nWidth - size.cx - 8)),
                     static_cast<int>(m_fY + static_cast<float>(m_nHeight - size.cy - 16))};
    };
    const auto place = [this](int button, POINT at)
    {
        if (CUIImageButton* shown = Button(button))
        {
            shown->ShowWindow(1);
            shown->SetBtnPosition(static_cast<float>(at.x), static_cast<float>(at.y));
        }
    };
    switch (page)
    {
    case 1:
        place(BUTTON_START, corner(BUTTON_START));
        break;
    case 2:
    case 3:
    {
        const POINT at = corner(BUTTON_NEXT);
        place(BUTTON_LESSON_MENU, at);
        // The next button is moved left by the lesson-menu button's width plus 8: with a width of
        // 60, from x 652 to 584.
        place(BUTTON_NEXT, {at.x - GuideButtonSize(Button(BUTTON_LESSON_MENU)).cx - 8, at.y});
        break;
    }
    case 4:
    case 5:
        place(BUTTON_NEXT, corner(BUTTON_NEXT));
        break;
    case 6:
    case 7:
        place(BUTTON_CLOSE, corner(BUTTON_CLOSE));
        break;
    case 8:
        place(BUTTON_LESSON_MENU, corner(BUTTON_LESSON_MENU));
        break;
    default:
        break;
    }
}

// The index is not range-checked, so callers must pass a BUTTON value below BUTTON_COUNT.
bool CTutorialGuideMenu::IsButtonShown(int button) const
{
    return Button(button) && Button(button)->IsShow();
}

POINT CTutorialGuideMenu::GetButtonPosition(int button) const
{
    const CUIImageButton* shown = Button(button);
    return shown ? POINT{static_cast<int>(shown->m_fX), static_cast<int>(shown->m_fY)} : POINT{0, 0};
}

void CTutorialGuideMenu::Render()
{
    // The frame starts 10 pixels left of and above the text, which gives the text its margin.
    const float x0 = static_cast<float>(static_cast<int>(m_fX - 10.0f));
    const float y0 = static_cast<float>(static_cast<int>(m_fY - 10.0f));
    const float c = static_cast<float>(m_nWidth), d = static_cast<float>(m_nHeight),
                e = static_cast<float>(m_nTailOffset);
    // If the tail picture is missing its width counts as 0, and the two bottom runs below then
    // meet without a gap.
    const float tail = m_pPieces[9] ? static_cast<float>(m_pPieces[9]->GetImgWidth()) : 0.0f;
    // Pieces 0 to 2 form the top, 3 to 5 the middle, 6 to 8 the bottom, and 9 is the tail. The
    // stretch factors are lengths in pixels, which supposes stretched pieces that are one pixel
    // long in that direction.
    DrawGuidePiece(m_pPieces[0], x0, y0);
    DrawGuidePiece(m_pPieces[1], x0 + 8, y0, c - 8, 1);
    DrawGuidePiece(m_pPieces[2], x0 + c, y0);
    DrawGuidePiece(m_pPieces[3], x0, y0 + 6, 1, d - 12);
    DrawGuidePiece(m_pPieces[4], x0 + 8, y0 + 6, c - 8, d - 12);
    DrawGuidePiece(m_pPieces[5], x0 + c, y0 + 6, 1, d - 12);
    DrawGuidePiece(m_pPieces[6], x0, y0 + d - 6);
    // The bottom edge is split around the tail. With c 320, e 200 and a 30 pixel tail, the left
    // run covers 8 to 208, the tail 208 to 238 and the right run the remaining 82, ending at 320
    // where the corner piece begins.
    DrawGuidePiece(m_pPieces[7], x0 + 8, y0 + d - 6, e, 1);
    DrawGuidePiece(m_pPieces[9], x0 + e + 8, y0 + d - 6);
    DrawGuidePiece(m_pPieces[7], x0 + tail + e + 8, y0 + d - 6, c - tail - e - 8, 1);
    DrawGuidePiece(m_pPieces[8], x0 + c, y0 + d - 6);
    if (m_pFont)
        for (size_t i = 0; i < m_Lines.size(); ++i)
            m_pFont->DrawText(m_fX, m_fY + static_cast<float>(kGuideLineHeight * static_cast<int>(i)), 0xFFFFFF,
                              m_Lines[i].c_str());
    for (auto& button : m_pButtons)
        if (button && button->IsShow()) button->Render();
}

int CTutorialGuideMenu::OnLButtonDown(LPARAM lParam)
{
    const POINT p = UiPointOf(lParam);
    int inside = 0;
    // The loop does not stop at the first taker, so each button sees the press; the release
    // handler does stop.
    for (auto& button : m_pButtons)
        if (button && button->OnLButtonDown(p.x, p.y)) inside = 1;
    return inside ? 2 : 1;
}

int CTutorialGuideMenu::OnMouseMove()
{
    const POINT p = UiCursorPoint();
    for (auto& button : m_pButtons)
        if (button) button->OnMouseMove(p.x, p.y);
    return 1;
}

int CTutorialGuideMenu::OnLButtonUp(LPARAM lParam)
{
    const POINT p = UiPointOf(lParam);
    for (int b = 0; b < BUTTON_COUNT; ++b)
    {
        if (!m_pButtons[b] || !m_pButtons[b]->OnLButtonUp(p.x, p.y)) continue;
        switch (b)
        {
        case BUTTON_START:
            m_Owner.OnStartClicked();
            break;
        case BUTTON_CLOSE:
            m_Owner.OnCloseClicked();
            break;
        case BUTTON_NEXT:
            m_Owner.OnNextClicked();
            break;
        default:
            m_Owner.OnLessonMenuClicked();
            break;
        }
        PlayGuideClick();
        // Leaving the loop here limits one release to one action.
        return 2;
    }
    return 1;
}

CTutorialGuideBoard::CTutorialGuideBoard(CTutorialGuide& owner) : m_Owner(owner) {}

// The pictures and the button go with the board as its children.
CTutorialGuideBoard::~CTutorialGuideBoard() = default;

HRESULT CTutorialGuideBoard::InitDeviceObjects()
{
    DeleteDeviceObjects();
    if (!m_pBoard) m_pBoard = AddGuideImage(*this, m_Owner.FindImage("op_bbk"));
    if (!m_pNextButton) m_pNextButton = AddNewChild<CUIImageButton>();
    m_pNextButton->SetOperatorImages("op_bnext3", "op_bnext1", "op_bnext0", "op_bnext2");
    char name[32];
    for (int i = 0; i < PICTURE_COUNT; ++i)
    {
        std::snprintf(name, sizeof(name), "op_b_ex%d", i + 1);
        if (!m_pPictures[i]) m_pPictures[i] = AddGuideImage(*this, m_Owner.FindImage(name));
    }
    return S_OK;
}

HRESULT CTutorialGuideBoard::RestoreDeviceObjects()
{
    // The children are restored first, because the centring below reads the board picture's size.
    CSceneNode::RestoreDeviceObjects();
    const int w = static_cast<int>(GetAppBackBufferWidth()), h = static_cast<int>(GetAppBackBufferHeight());
    const int bw = m_pBoard ? m_pBoard->GetImgWidth() : 0, bh = m_pBoard ? m_pBoard->GetImgHeight() : 0;
    // On a 1024 by 768 screen an 800 by 600 board goes to (112, 84), and its button to (686, 617).
    // A board larger than the screen starts at 0 instead of a negative position.
    m_fX = w > bw ? static_cast<float>((w - bw) / 2) : 0.0f;
    m_fY = h > bh ? static_cast<float>((h - bh) / 2) : 0.0f;
    if (m_pNextButton) m_pNextButton->SetBtnPosition(m_fX + 574.0f, m_fY + 533.0f);
    return S_OK;
}

void CTutorialGuideBoard::Render()
{
    if (m_pBoard) DrawImageAt(m_pBoard, m_fX, m_fY);
    if (m_pNextButton) m_pNextButton->Render();
    // Drawn last and at the board's own origin, so the picture lies over the board and the button.
    // The index stays within 0 to 2 because NextPicture wraps it.
    if (CUIImage* picture = m_pPictures[m_nPicture]) DrawImageAt(picture, m_fX, m_fY);
}

int CTutorialGuideBoard::OnLButtonDown(LPARAM lParam)
{
    const POINT p = UiPointOf(lParam);
    return m_pNextButton && m_pNextButton->OnLButtonDown(p.x, p.y) ? 2 : 1;
}

int CTutorialGuideBoard::OnMouseMove()
{
    const POINT p = UiCursorPoint();
    if (m_pNextButton) m_pNextButton->OnMouseMove(p.x, p.y);
    return 1;
}

int CTutorialGuideBoard::OnLButtonUp(LPARAM lParam)
{
    const POINT p = UiPointOf(lParam);
    if (!m_pNextButton || !m_pNextButton->OnLButtonUp(p.x, p.y)) return 1;
    NextPicture();
    PlayGuideClick();
    return 2;
}

void CTutorialGuideBoard::NextPicture()
{
    char voice[32];
    // The voice is chosen before the index moves on: pictures 0, 1 and 2 queue op_map_free4, 5 and
    // 6.
    std::snprintf(voice, sizeof(voice), "op_map_free%d", m_nPicture + 4);
    m_Owner.QueueVoice(voice);
    if (++m_nPicture < PICTURE_COUNT) return;
    // Back to the first picture, so the board starts from the beginning when it is shown again.
    m_nPicture = 0;
    m_Owner.ShowFaqHint();
}
