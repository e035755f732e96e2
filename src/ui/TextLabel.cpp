/*
 * Lays a short text out once, when the label is made, and draws the stored lines on each render.
 * The constructor measures with a temporary font, keeps the lines with their widest width and line
 * height, then makes one child font per line so that each line has a texture of its own. Both
 * render calls end in DrawLines, which works from those stored sizes. Once the fonts are freed, by
 * a device delete or by a timed label running out, DrawLines returns at once, since only the
 * constructor makes them.
 */
#include "ui/TextLabel.h"

#include "faces/UiServices.h"
#include "core/ColorText.h"
#include "core/GbkText.h"
#include "ui/TextureFont.h"
#include "faces/Faces.h"
#include "faces/SocialWindows.h"

namespace
{
constexpr int kLineGap = 2;
constexpr int kFrameMargin = 4;
} // namespace

CUITextLabel::CUITextLabel(const CSceneNode& node, const char* text, DWORD colour, int pointSize,
                           UINT textureWidth, UINT textureHeight, int wrapWidth, int framed, DWORD fontFlags)
    : CSceneNode(node.m_pParent),
      m_dwColour(colour),
      m_bFramed(framed),
      m_nPointSize(pointSize),
      m_nTextureWidth(textureWidth),
      m_nTextureHeight(textureHeight),
      m_dwFontFlags(fontFlags + 4)
{
    m_nType = node.m_nType;
    CopyGbkText(m_szText, sizeof(m_szText), text ? text : "");
    std::unique_ptr<CTextureFont> measure = MakeFont();
    auto width = [&](std::string_view line)
    {
        SIZE size{};
        return static_cast<int>(measure->GetTextExtent(&size, std::string(line).c_str())->cx);
    };
    if (wrapWidth > 0)
    {
        m_bMultiLine = 1;
        WrapColoredText(m_szText, wrapWidth, m_Lines, width, 0);
        for (const std::string& line : m_Lines)
        {
            SIZE size{};
            measure->GetTextExtent(&size, line.c_str());
            // The line height comes from the widest line, and from the last one when several are
            // equally wide.
            if (size.cx >= m_nWidestWidth)
            {
                m_nWidestWidth = size.cx;
                m_nLineHeight = size.cy;
            }
        }
    }
    else
    {
        SIZE size{};
        measure->GetTextExtent(&size, m_szText);
        m_nWidestWidth = size.cx;
        m_nLineHeight = size.cy;
        m_Lines.emplace_back(m_szText);
    }
    for (size_t i = 0; i < m_Lines.size(); ++i)
    {
        m_Fonts.push_back(static_cast<CTextureFont*>(AddChild(MakeFont().release())));
        m_Fonts.back()->SetTextRect(0.0f, 0.0f, 1.0f, 1.0f);
    }
}

// The fonts go with the label as its children.
CUITextLabel::~CUITextLabel() = default;

std::unique_ptr<CTextureFont> CUITextLabel::MakeFont() const
{
    auto font = std::make_unique<CTextureFont>(GetAppFontFaceName(), m_nPointSize, m_dwFontFlags, 1, m_nTextureWidth,
                                               m_nTextureHeight, 0, 0);
    font->InitDeviceObjects(g_pD3DDevice);
    return font;
}

void CUITextLabel::FreeFonts()
{
    for (CTextureFont* font : m_Fonts) RemoveChild(font);
    // DrawLines takes an empty list as its sign to draw nothing, so the list is emptied together
    // with the children.
    m_Fonts.clear();
}

HRESULT CUITextLabel::DeleteDeviceObjects()
{
    FreeFonts();
    return S_OK;
}

void CUITextLabel::Tick()
{
    if (m_dwColour != TEXT_LABEL_TIMED_COLOUR) return;
    m_fLife -= GetAppElapsedTime();
    if (m_fLife > 0.0f) return;
    FreeFonts();
    m_bAlive = 0;
    m_bFramed = 0;
}

void CUITextLabel::DrawLines(int x, int y, DWORD singleLineColour)
{
    if (m_Fonts.empty()) return;
    const int lines = static_cast<int>(m_Lines.size());
    if (m_bFramed)
    {
        m_nFrameWidth = m_nWidestWidth + kFrameMargin;
        m_nFrameHeight = lines * (m_nLineHeight + kLineGap) + kFrameMargin;
        // A framed label takes (x, y) as the middle of its lower edge: the text moves left by half
        // its width and up by the height of its lines.
        x -= m_nWidestWidth / 2;
        y -= lines * m_nLineHeight;
        if (IChatBalloonWindow* balloons =
                faces::Hud() ? faces::Window<&ISocialWindows::ChatBalloonWindow>() : nullptr)
            balloons->DrawFrame(x - kFrameMargin, y - kFrameMargin, m_nFrameWidth, m_nFrameHeight);
    }
    if (!m_bMultiLine)
    {
        m_Fonts[0]->DrawText(static_cast<float>(x), static_cast<float>(y), singleLineColour, m_Lines[0].c_str());
        return;
    }
    // With a line height of 12 the lines start at y - 2, y + 12 and y + 26.
    for (int i = 0; i < lines && i < static_cast<int>(m_Fonts.size()); ++i)
        m_Fonts[i]->DrawText(static_cast<float>(x), static_cast<float>(y - kLineGap + i * (m_nLineHeight + kLineGap)),
                             m_dwColour, m_Lines[i].c_str());
}

void CUITextLabel::Render(int x, int y)
{
    DrawLines(x, y, m_dwColour);
}

void CUITextLabel::RenderColored(int x, int y, DWORD colour)
{
    DrawLines(x, y, colour);
}
