#pragma once
// The monster model map: it preloads the models of the monsters the map's entry of omd.tex lists,
// and draws monsters and their shadows.

#include "engine/ObjectModelMap.h"

struct MONSTER_DRAW;

class CMonsterModelMap : public CMapModelSet
{
public:
    // Preloads the models of the map's monsters.
    HRESULT InitDeviceObjects() override;
    using CMapModelSet::RenderShadow;
    // The monster's shadow quad with its own model and shadow buffer.
    virtual void RenderShadow(const MONSTER_DRAW& monster);
    virtual void RenderMonster(const MONSTER_DRAW& monster);
};
