#pragma once
// A piece of text drawn at a screen position: the names over craft, monsters and dropped items.
// Least form until the label is built: it keeps its text (bounded), colour and place.

#include "engine/SceneNode.h"
#include "platform/Types.h"

#include <cstring>

class CUITextLabel : public CSceneNode
{
public:
    CUITextLabel(CSceneNode* node, const char* text, DWORD colour, int pointSize, int width, int height,
                 int wrapWidth = 0, int framed = 0, int fontFlags = 0)
        : CSceneNode(node ? node->m_pParent : nullptr), m_dwColour(colour), m_nPointSize(pointSize),
          m_nTextureWidth(width), m_nTextureHeight(height)
    {
        (void)wrapWidth, (void)framed, (void)fontFlags;
        if (text) std::strncpy(m_szText, text, sizeof(m_szText) - 1);
    }
    void SetPosition(int x, int y)
    {
        m_nX = x;
        m_nY = y;
    }

    char m_szText[124] = {};
    DWORD m_dwColour;
    int m_nPointSize;
    int m_nTextureWidth;
    int m_nTextureHeight;
    int m_nX = 0;
    int m_nY = 0;
};
