#pragma once
// The sets of loaded craft and pilot models, shared by every unit that shows one.
// Least forms until the model sets are built: they hold no model.

#include "engine/SceneNode.h"

class CUnitModelSet : public CSceneNode
{
public:
    void Advance(float) {}
};

class CPilotModelSet : public CSceneNode
{
public:
    void Advance(float) {}
};
