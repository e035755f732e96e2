#pragma once
// The ground of the current map with its water, objects and events.
// Least form until the terrain is built: it counts its draws.

#include "engine/SceneNode.h"

class CTerrainMap : public CSceneNode
{
public:
    // Sets and enables the sun light, then draws the ground.
    void Render() override { ++m_nRenders; }

    int m_nRenders = 0;
};
