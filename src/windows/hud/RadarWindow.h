#pragma once
// The radar of the in-game screen.
// Least form until the in-game interface is built: a node that counts its ticks.

#include "engine/SceneNode.h"

#include <cstdint>

class CRadarWindow : public CSceneNode
{
public:
    void Tick() override
    {
        ++m_nTicks;
        CSceneNode::Tick();
    }

    int m_nTicks = 0;
    uint8_t m_byDisplayMode = 0; // 0, 1, 2 in turn with the radar's mode key
};
