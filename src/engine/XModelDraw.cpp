// Drawing a model: frame matrices from the owner's world matrix, then every visible frame's
// meshes with the texture and material rules the owners steer through the model's settings.
#include "engine/XModel.h"

#include "faces/EngineServices.h"
#include "engine/GlowEffect.h"
#include "platform/D3D9.h"

// The drawing steps, with access to the model's fields.
class CXModelPainter
{
public:
    // Dereferences the device at once, so the caller must have checked it for null, as RenderModel
    // does.
    CXModelPainter(CXModel& model, DWORD textureMode) : m_Model(model), m_Device(*model.m_pd3dDevice), m_dwMode(textureMode)
    {
    }

    // Draws the frame's own meshes, then descends into its children. The first failure ends the
    // whole walk and is handed up to RenderModel.
    HRESULT DrawFrameTree(XMODEL_FRAME* frame)
    {
        if (!frame->Meshes.empty())
        {
            HRESULT hr = m_Device.SetTransform(D3DTS_WORLD, &frame->mCombined);
            for (auto it = frame->Meshes.rbegin(); SUCCEEDED(hr) && it != frame->Meshes.rend(); ++it)
                hr = (*it)->pSkinInfo ? DrawSkinnedMesh(**it) : DrawMesh(**it);
            if (FAILED(hr)) return hr;
        }
        for (size_t i = 0; i < frame->Children.size(); ++i)
        {
            XMODEL_FRAME* child = frame->ChildInOrder(i);
            // The same test as in UpdateFrameMatrices, so the children drawn are those whose
            // combined matrices were just computed.
            if (!m_Model.IsChildVisible(child)) continue;
            const HRESULT hr = DrawFrameTree(child);
            if (FAILED(hr)) return hr;
        }
        return S_OK;
    }

private:
    // An archive texture slot; a number outside the model's slots binds nothing.
    IDirect3DTexture9* ArchiveTexture(size_t k) const
    {
        // Both the count and the vector's size must admit k; null then unbinds the stage.
        return k < m_Model.m_byTextureCount && k < m_Model.m_ArchiveTextures.size() ? m_Model.m_ArchiveTextures[k] : nullptr;
    }
    bool IsLoaded(size_t k) const { return k < m_Model.m_TextureLoadFlags.size() && m_Model.m_TextureLoadFlags[k]; }

    const D3DMATERIAL9& MaterialOf(const XMODEL_MESH& mesh, size_t i) const
    {
        // The model's material also serves subsets beyond the mesh's own list. The result is a
        // reference, valid only while the model and mesh live.
        if (m_Model.m_byOwnMaterial || i >= mesh.Materials.size()) return m_Model.m_Material;
        return mesh.Materials[i];
    }

    // Subsets without a texture of their own take archive texture n-1 for texture number n.
    void BindDefaultTexture(IDirect3DTexture9* own)
    {
        // With no own texture and texture number 0 nothing is bound, and stage 0 keeps what it
        // had.
        if (own)
            m_Device.SetTexture(0, own);
        else if (m_Model.m_byTextureNumber >= 1)
            m_Device.SetTexture(0, ArchiveTexture(m_Model.m_byTextureNumber - 1u));
    }

    HRESULT DrawMesh(XMODEL_MESH& mesh)
    {
        // No mesh to draw counts as success, so the rest of the tree is still drawn.
        if (!mesh.pMesh) return S_OK;
        for (DWORD i = 0; i < mesh.dwAttributeCount; ++i)
        {
            m_Device.SetMaterial(&MaterialOf(mesh, i));
            IDirect3DTexture9* own = i < mesh.Textures.size() ? mesh.Textures[i] : nullptr;
            // The override goes before every other rule: it also skips the texture frame, the
            // subset count and the second stage.
            if (m_Model.m_pOverrideTexture)
                m_Device.SetTexture(0, m_Model.m_pOverrideTexture);
            else
            {
                if (m_dwMode == 1 || m_dwMode == 2)
                {
                    // With 4 archive textures, frames 1 to 3 stay as they are, while 0 and
                    // anything from 4 up become 1. The corrected number is stored in the model and
                    // so lasts beyond this draw.
                    if (m_Model.m_dwTextureFrame >= m_Model.m_byTextureCount) m_Model.m_dwTextureFrame = 0;
                    if (m_Model.m_dwTextureFrame == 0) m_Model.m_dwTextureFrame = 1;
                    // In these modes a subset without its own texture is neither rebound nor
                    // counted.
                    if (own)
                    {
                        // The frame number is 1-based: frame 3 means slot 2, or slot 0 when slot 2
                        // is not loaded.
                        size_t k = m_Model.m_dwTextureFrame - 1;
                        if (!IsLoaded(k)) k = 0;
                        m_Device.SetTexture(0, ArchiveTexture(k));
                        ++m_Model.m_nTexturedSubsets;
                    }
                }
                else
                    BindDefaultTexture(own);
                // Stage 1 takes slot 1 when that is loaded, otherwise slot 0.
                if (m_Model.m_dwSecondStage) m_Device.SetTexture(1, ArchiveTexture(IsLoaded(1) ? 1 : 0));
            }
            const HRESULT hr = DrawSubset(mesh, i);
            if (FAILED(hr)) return hr;
        }
        return S_OK;
    }

    HRESULT DrawSubset(XMODEL_MESH& mesh, DWORD i)
    {
        CGlowEffect* glow = GetAppGlowEffect();
        // A mesh effect takes over the draw, and A goes before B when both are present. The
        // matrices are read back from the device, so the effect gets the world transform set for
        // this frame.
        if (glow && (glow->HasMeshEffectA() || glow->HasMeshEffectB()))
        {
            D3DXMATRIX world, view, projection;
            m_Device.GetTransform(D3DTS_WORLD, &world);
            m_Device.GetTransform(D3DTS_VIEW, &view);
            m_Device.GetTransform(D3DTS_PROJECTION, &projection);
            if (glow->HasMeshEffectA()) return glow->DrawMeshSubsetA(world, view, projection, mesh, i, m_dwMode);
            return glow->DrawMeshSubsetB(world, view, projection, mesh, i, m_dwMode);
        }
        return mesh.pMesh->DrawSubset(i);
    }

    // CPU skinning into the drawable copy, which is drawn in world space.
    HRESULT DrawSkinnedMesh(XMODEL_MESH& mesh)
    {
        // Reads the bones' combined matrices, so it depends on UpdateFrameMatrices having run for
        // this element.
        m_Model.FillBoneMatrices(mesh);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        // The bone matrices already carry the world placement; leaving the frame's matrix set
        // would apply it twice.
        m_Device.SetTransform(D3DTS_WORLD, &identity);
        if (!mesh.pMesh)
        {
            // Made at the first draw, and again after InvalidateDeviceObjects has released it.
            // Keeping the source's vertex format lets the skinning write vertices of the same
            // layout.
            const HRESULT hr = mesh.pSourceMesh->CloneMeshFVF(D3DXMESH_DYNAMIC, mesh.pSourceMesh->GetFVF(), &m_Device, &mesh.pMesh);
            if (FAILED(hr)) return hr;
        }
        void* source = nullptr;
        void* target = nullptr;
        // The source is only read, so each draw skins from the loaded pose and errors do not build
        // up from frame to frame.
        HRESULT hr = mesh.pSourceMesh->LockVertexBuffer(D3DLOCK_READONLY, &source);
        if (FAILED(hr)) return hr;
        hr = mesh.pMesh->LockVertexBuffer(0, &target);
        if (SUCCEEDED(hr))
        {
            hr = mesh.pSkinInfo->UpdateSkinnedMesh(m_Model.m_BoneMatrices.data(), nullptr, source, target);
            mesh.pMesh->UnlockVertexBuffer();
        }
        // Reached whether or not the second lock succeeded, so the source is not left locked; the
        // failure is returned only afterwards.
        mesh.pSourceMesh->UnlockVertexBuffer();
        if (FAILED(hr)) return hr;
        for (DWORD i = 0; i < mesh.AttributeTable.size(); ++i)
        {
            m_Device.SetMaterial(&MaterialOf(mesh, i));
            const DWORD id = mesh.AttributeTable[i].AttribId;
            // The texture is looked up by the attribute id in the table row, not by the row
            // number.
            BindDefaultTexture(id < mesh.Textures.size() ? mesh.Textures[id] : nullptr);
            hr = mesh.pMesh->DrawSubset(i);
            if (FAILED(hr)) return hr;
        }
        return S_OK;
    }

    CXModel& m_Model;
    IDirect3DDevice9& m_Device;
    DWORD m_dwMode;
};

void CXModel::RenderModel(DWORD secondStage, DWORD textureMode)
{
    // Only mode 1 starts the count anew; a following mode 2 draw adds to it.
    if (textureMode == 1) m_nTexturedSubsets = 0;
    m_dwSecondStage = secondStage;
    if (!m_pd3dDevice) return;
    CXModelPainter painter(*this, textureMode);
    for (const auto& element : m_Elements)
    {
        // Done for each draw, because the owner may have changed the world matrix and
        // SetAnimationTime the local ones since the last.
        UpdateFrameMatrices(element->pRoot.get(), m_mWorld);
        // A failure also leaves the remaining elements undrawn, and the caller is not told.
        if (FAILED(painter.DrawFrameTree(element->pRoot.get()))) return;
    }
}
