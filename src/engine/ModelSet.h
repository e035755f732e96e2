#pragma once
// The sets of loaded craft and pilot models, shared by every unit that shows one.
// Least forms until the model sets are built: they hold no model.

#include "engine/SceneNode.h"

class CUnitModelSet : public CSceneNode
{
public:
    void Advance(float) {}
    // Draws a craft with its model, animation and matrix (least form: counts).
    void RenderUnit(CSceneNode*, int) { ++m_nUnitRenders; }
    int m_nUnitRenders = 0;
};

class CPilotModelSet : public CSceneNode
{
public:
    void Advance(float) {}
    // Draws the pilot of another craft on foot (least form: counts).
    void RenderUnit(CSceneNode*) { ++m_nUnitRenders; }
    int m_nUnitRenders = 0;
};
