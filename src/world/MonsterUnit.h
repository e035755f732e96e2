#pragma once
// One monster of the field.
// Least form until the units are built: what the scene's lists, grid and searches read and write.

#include "world/Unit.h"

#include <cstdint>

class CXModel;
class IDirect3DVertexBuffer9;
struct MONSTER_INFO;

class CMonsterUnit : public CUnit
{
public:
    explicit CMonsterUnit(uint16_t clientIndex) : m_nClientIndex(clientIndex) { m_nType = UNIT_TYPE_MONSTER; }
    uint16_t GetClientIndex() const override { return m_nClientIndex; }
    float GetHitPoints() const { return m_fHitPoints; }

    uint16_t m_nClientIndex = 0; // 10000 to 19999
    float m_fHitPoints = 1.0f;
    // Grid cell (position / 120) of this and the previous frame, kept by the monster itself.
    int32_t m_nGridX = 0, m_nGridZ = 0, m_nPrevGridX = 0, m_nPrevGridZ = 0;

    // What the monster model map draws and ray-tests.
    int16_t GetForm() const { return m_nForm; }
    const MONSTER_INFO* m_pMonsterInfo = nullptr;
    CXModel* m_pModel = nullptr; // the monster's own model
    int16_t m_nForm = 0;         // 8, 9 and 10 are drawn by their translucency alone
    D3DXMATRIX m_matWorld{};
    float m_fAnimTime = 0.0f;
    int32_t m_bVisible = 1;
    int32_t m_bTranslucent = 0;
    D3DMATERIAL9 m_Material{};
    int32_t m_bRedLight = 0; // drawn with a red point light
    float m_fSize = 0.0f;
    D3DXVECTOR3 m_vLightDir{0.0f, 0.0f, 0.0f};
    IDirect3DVertexBuffer9* m_pShadowVB = nullptr;
};
