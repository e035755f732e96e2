#pragma once
// The monster model map: it preloads the models of the monsters the map's entry of omd.tex lists,
// and draws monsters and their shadows.

#include "engine/ObjectModelMap.h"

class CMonsterModelMap : public CMapModelSet
{
public:
    // Preloads the models of the map's monsters.
    HRESULT InitDeviceObjects() override;
    // The monster's shadow quad with its own model and shadow buffer.
    void RenderShadow(CUnit* unit) override;
    virtual void RenderMonster(CMonsterUnit* monster);
};
