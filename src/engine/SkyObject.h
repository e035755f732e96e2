#pragma once
// The sky dome and clouds of the current map, cross-faded between day and night.
// Least form until the sky is built: it counts its draws.

#include "engine/SceneNode.h"

class CSkyObject : public CSceneNode
{
public:
    // Draws sky and clouds around the camera; the caller checks the map's sky drawing flag.
    void RenderSky() { ++m_nSkyRenders; }

    int m_nSkyRenders = 0;
};
