#pragma once
// The mesh object of every craft, monster, map object and effect object, loaded from a model
// archive. Least form until the models are built: it loads no geometry and draws nothing; it keeps
// the settings its owner gives it.

#include "engine/SceneNode.h"
#include "platform/D3DTypes.h"
#include "platform/D3DXMath.h"

#include <cstdint>

class CGameData;
class IDirect3DTexture9;

class CXModel : public CSceneNode
{
public:
    explicit CXModel(BYTE kind = 0) : m_byKind(kind) {}

    virtual void RenderModel(DWORD, DWORD) {}
    virtual void SetAnimationTime(float) {}
    // Loads the archive's model: S_OK when it has an entry.
    HRESULT Load(CGameData* pArchive, int32_t modelNumber);

    D3DXMATRIX m_mWorld{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float m_fRadius = 0.0f;
    D3DMATERIAL9 m_Material{};
    BYTE m_byOwnMaterial = 0;
    BYTE m_byTextureCount = 0; // archive textures (entries after the .X file)
    DWORD m_dwTextureFrame = 0;
    IDirect3DTexture9* m_pOverrideTexture = nullptr; // not owned
    BYTE m_byKind;
};
