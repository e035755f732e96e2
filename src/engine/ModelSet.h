#pragma once
// The sets of loaded craft and pilot models, shared by every unit that shows one.
// Least forms until the model sets are built: they hold no model.

#include "engine/SceneNode.h"

class CUnitModelSet : public CSceneNode
{
public:
    void Advance(float) {}
    // Draws a craft with its paint colour (here: counted).
    virtual void RenderUnit(CSceneNode*, int colourIndex)
    {
        ++m_nUnitRenders;
        m_nLastColourIndex = colourIndex;
    }
    int m_nUnitRenders = 0;
    int m_nLastColourIndex = 0;
};

class CPilotModelSet : public CSceneNode
{
public:
    void Advance(float) {}
};
