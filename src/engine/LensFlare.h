#pragma once
// The lens flare's textures and quad.
// Least form until the sun and weather are built: a node with no device objects.

#include "engine/SceneNode.h"

class CLensFlare : public CSceneNode
{
};
