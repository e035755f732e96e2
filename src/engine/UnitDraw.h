#pragma once
// What the model sets draw of a unit, and the type codes of the world's objects: the world fills a
// record from the unit each time it is drawn or tested, so that the engine never reads the units.

#include "platform/D3DXMath.h"

#include <cstdint>

class CXModel;
class IDirect3DVertexBuffer9;
struct MONSTER_INFO;

// The type code of every world object (CSceneNode::m_nType).
enum UNIT_TYPE : int32_t
{
    UNIT_TYPE_GAME_MASTER = 0, // another player's craft of a game master
    UNIT_TYPE_MY_GEAR = 1,
    UNIT_TYPE_OTHER_GEAR = 2,
    UNIT_TYPE_MONSTER = 3,
    UNIT_TYPE_DROP_ITEM = 4,
    UNIT_TYPE_GUIDED_SHOT_A = 5,
    UNIT_TYPE_GUIDED_SHOT_B = 6,
    UNIT_TYPE_MINE = 8,
    UNIT_TYPE_UNIT_EFFECT = 9,
    UNIT_TYPE_DUMMY = 10,
    UNIT_TYPE_FIXER = 11,
    UNIT_TYPE_SCENE_EFFECT = 12, // the scene effect objects of skills and maps
    UNIT_TYPE_GUN_SHOT = 30,
};

// A craft, a pilot on foot or any other unit with a body.
struct UNIT_DRAW
{
    int32_t nType = UNIT_TYPE_GAME_MASTER; // the unit's type code
    int32_t nModelNumber = 0;              // the craft body
    int32_t nPilotModel = 0;               // the pilot on foot
    float fAnimTime = 0.0f;
    D3DXMATRIX mWorld{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    uint8_t nAlphaMode = 0; // non-zero: drawn translucent with nAlpha
    int32_t nAlpha = 255;
    bool bPos5Attribute = false; // the item of equipment position 5 changes the texture mode
    int32_t bInSight = 1;
    int32_t nUnitState = 0;
    IDirect3DVertexBuffer9* pShadowVB = nullptr; // the unit's own shadow quad
};

// A monster, with the model the monster model map gave it.
struct MONSTER_DRAW
{
    int32_t nIndex = 0; // the client index, 10000 to 19999
    const MONSTER_INFO* pInfo = nullptr;
    CXModel* pModel = nullptr;
    int16_t nForm = 0; // 8, 9 and 10 are upright forms
    int32_t nUnitState = 0;
    int32_t bVisible = 1;
    int32_t bTranslucent = 0;
    float fMaterial[4] = {1, 1, 1, 1}; // its colour, the fade in the last
    int32_t bRedLight = 0;             // lit red from behind while hit
    D3DXVECTOR3 vLightDir{0.0f, 0.0f, 0.0f};
    float fRadius = 0.0f;
    D3DXVECTOR3 vPos{0.0f, 0.0f, 0.0f};
    float fAnimTime = 0.0f;
    D3DXMATRIX mWorld{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    IDirect3DVertexBuffer9* pShadowVB = nullptr;
};
