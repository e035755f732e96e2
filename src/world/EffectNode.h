#pragma once
// Base of the short-lived world objects that show one effect set: shots, mines, unit effects.
// Least form until the units are built: the two unit links the scene clears.

#include "engine/SceneNode.h"
#include "world/Unit.h"

class CEffectNode : public CSceneNode
{
public:
    UNIT_LINK m_Owner;  // the unit that made the object
    UNIT_LINK m_Target; // the unit it aims at
};
