#pragma once
// The radar of the in-game screen.
// Least form until the in-game interface is built: a node that counts its ticks.

#include "engine/SceneNode.h"

class CRadarWindow : public CSceneNode
{
public:
    void Tick() override
    {
        ++m_nTicks;
        CSceneNode::Tick();
    }

    int m_nTicks = 0;
    // Takes the craft's new radar ranges (least form: counts).
    void RefreshRange() { ++m_nRangeRefreshes; }
    int m_nRangeRefreshes = 0;
};
