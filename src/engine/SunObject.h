#pragma once
// The sun with its flare.
// Least form until the sun and weather are built: a node that draws nothing.

#include "engine/SceneNode.h"

class CSunObject : public CSceneNode
{
public:
    // The lens flare towards the sun, unless something hides it.
    void RenderFlare() {}
};
