#pragma once
// The one mesh object of the client: every craft body, monster, map object and sky is a CXModel
// loaded from a model archive.
// Least form until the models are built: it holds what its owners set and draws and hits nothing.

#include "engine/SceneNode.h"
#include "platform/D3DXMath.h"

#include <cstdint>

class CGameData;
class IDirect3DTexture9;

// The answer of a pick.
struct XMODEL_PICK_RESULT
{
    int32_t nIndex = -1;        // -1 when nothing was hit
    float fDistance = 10000.0f; // 10000 when nothing was hit
    D3DXVECTOR3 vNormal{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 vPoint{0.0f, 0.0f, 0.0f};
};
static_assert(sizeof(XMODEL_PICK_RESULT) == 32);

class CXModel : public CSceneNode
{
public:
    explicit CXModel(BYTE kind = 0) : m_byOwnMaterial(kind) {}
    HRESULT Load(CGameData*, int32_t) { return S_OK; }
    virtual void RenderModel(DWORD, DWORD) { ++m_nRenders; }
    virtual void SetAnimationTime(float time) { m_fAnimationTime = time; }
    XMODEL_PICK_RESULT Pick(D3DXMATRIX, const D3DXVECTOR3&, float, BOOL, BOOL) { return {}; }
    XMODEL_PICK_RESULT PickScreen(float, float, BOOL) { return {}; }
    IDirect3DTexture9* GetLastTexture() const { return nullptr; }

    D3DXMATRIX m_mWorld{};
    float m_fRadius = 0.0f;
    BYTE m_byTextureNumber = 0;
    BYTE m_byOwnMaterial = 0;
    D3DMATERIAL9 m_Material{};
    float m_fAnimationTime = 0.0f;
    int m_nRenders = 0;
};
