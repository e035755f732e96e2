#pragma once
// A piece of text drawn at a screen point with fonts of its own, optionally wrapped and framed as
// a chat balloon: names over craft, monsters, objects and dropped items, and chat balloons. A
// label in the colour 0xFEFEFE ends itself 5 seconds after it was made.

#include "core/SceneNode.h"
#include "platform/Types.h"

#include <memory>
#include <string>
#include <vector>

class CTextureFont;

constexpr DWORD TEXT_LABEL_TIMED_COLOUR = 0xFEFEFE;
constexpr int TEXT_LABEL_TEXT_SIZE = 124;

class CUITextLabel : public CSceneNode
{
public:
    // Takes the node's owner and type. wrapWidth 0 keeps the text on one line.
    CUITextLabel(const CSceneNode& node, const char* text, DWORD colour, int pointSize, UINT textureWidth,
                 UINT textureHeight, int wrapWidth, int framed, DWORD fontFlags);
    ~CUITextLabel() override;

    // The fonts are children, made with the label; the scene node's forwarding creates, restores
    // and invalidates them. A delete frees them: the label draws nothing after it.
    HRESULT DeleteDeviceObjects() override;
    // Counts down the life of a timed label.
    void Tick() override;
    using CSceneNode::Render;
    // (x, y): the anchor of the first line.
    void Render(int x, int y);
    // A single-line label in another colour; the lines of a wrapped one keep the label's colour.
    void RenderColored(int x, int y, DWORD colour);

    const char* GetText() const { return m_szText; }
    DWORD GetColour() const { return m_dwColour; }
    const std::vector<std::string>& GetLines() const { return m_Lines; }
    int GetWidestWidth() const { return m_nWidestWidth; }
    int GetLineHeight() const { return m_nLineHeight; }
    float GetRemainingLife() const { return m_fLife; }

private:
    std::unique_ptr<CTextureFont> MakeFont() const;
    void DrawLines(int x, int y, DWORD singleLineColour);
    void FreeFonts();

    char m_szText[TEXT_LABEL_TEXT_SIZE] = {};
    std::vector<CTextureFont*> m_Fonts; // one a shown line, each a child
    float m_fLife = 5.0f;
    DWORD m_dwColour;
    std::vector<std::string> m_Lines;
    int m_bMultiLine = 0;
    int m_bFramed;
    int m_nPointSize;
    UINT m_nTextureWidth;
    UINT m_nTextureHeight;
    int m_nWidestWidth = 0;
    int m_nLineHeight = 0;
    int m_nFrameWidth = 0;
    int m_nFrameHeight = 0;
    DWORD m_dwFontFlags;
};
