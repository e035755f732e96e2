#pragma once
// The 3D carousel of pilots behind the select and creation screens.
// Least form until the select screen is built: it counts its arrangements.

#include "engine/SceneNode.h"

#include <cstdint>

class CSelectScene : public CSceneNode
{
public:
    // Lays the ring out again for the current mode, keeping camera, angles and index.
    void ArrangeSlotsForState() { ++m_nArrangements; }
    // Resets camera, angles and index and lays the ring out for mode 3 (select) or 4 (create).
    void ArrangeSlots(int mode)
    {
        m_nMode = mode;
        m_nIndex = 0;
        ++m_nArrangements;
    }
    void SelectSlot(int index) { m_nIndex = index; }

    int m_nArrangements = 0;
    int m_nMode = 3;
    int m_nIndex = 0;             // the slot in front
    uint8_t m_bEffectsAttached = 0; // cleared to attach the carousel's effects again
};
