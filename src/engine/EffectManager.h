#pragma once
// The effect archives and the drawing of the effect parts of every world object.
// Least form until the effects are built: it draws nothing.

#include "engine/SceneNode.h"

class CEffectManager : public CSceneNode
{
public:
    // Frees the resources of effects not used lately.
    void ReleaseUnused(float) {}
};
