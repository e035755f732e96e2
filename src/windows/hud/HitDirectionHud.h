#pragma once
// The hit-direction display: eight arcs around the screen centre, one per 45-degree sector.
// Least form until its window is built: it records the arcs it was asked to light.

#include "ui/RecordedWindow.h"

#include <vector>

class CHitDirectionHud : public CRecordedWindow
{
public:
    // Lights arc 0..7 at full strength.
    void SetHit(int arc) { m_LitArcs.push_back(arc); }
    std::vector<int> m_LitArcs;
};
