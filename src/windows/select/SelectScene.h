#pragma once
// The 3D carousel of pilots behind the select and creation screens.
// Least form until the select screen is built: it counts its arrangements.

#include "engine/SceneNode.h"

class CSelectScene : public CSceneNode
{
public:
    // Lays the ring out again for the current mode, keeping camera, angles and index.
    void ArrangeSlotsForState() { ++m_nArrangements; }

    int m_nArrangements = 0;
};
