#pragma once
// A multi-line text label that its owner draws at a screen point.
// Least form until the interface framework is built: it keeps its text and where it was drawn.

#include "engine/SceneNode.h"
#include "platform/Types.h"

#include <cstdint>
#include <string>

class CUITextLabel : public CSceneNode
{
public:
    CUITextLabel(CSceneNode* owner, const char* text, D3DCOLOR colour, int size, DWORD flags, int width, int, int,
                 int)
        : CSceneNode(owner), m_strText(text ? text : ""), m_dwColor(colour), m_nSize(size), m_dwFlags(flags),
          m_nWidth(width)
    {
    }
    // Draws the text with its top left at the screen point.
    void DrawAt(int x, int y)
    {
        ++m_nDraws;
        m_nLastX = x;
        m_nLastY = y;
    }

    std::string m_strText;
    D3DCOLOR m_dwColor;
    int m_nSize;
    DWORD m_dwFlags;
    int m_nWidth;
    int m_nDraws = 0;
    int m_nLastX = 0;
    int m_nLastY = 0;
};
