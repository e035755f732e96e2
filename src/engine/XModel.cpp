// The model object's life cycle, its frame matrices and child culling, and texture swaps.
#include "engine/XModel.h"

#include "faces/UiServices.h"
#include "engine/Camera.h"
#include "engine/Frustum.h"
#include "engine/MapScene.h"
#include "platform/D3D9.h"

namespace
{
D3DXMATRIX Identity()
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

// Takes the pointer by reference so that the slot itself is cleared and cannot be released twice.
void ReleaseTexture(IDirect3DTexture9*& texture)
{
    if (texture) texture->Release();
    texture = nullptr;
}
} // namespace

XMODEL_MESH::~XMODEL_MESH()
{
    for (IDirect3DTexture9*& texture : Textures) ReleaseTexture(texture);
    if (pMesh) pMesh->Release();
    if (pSourceMesh) pSourceMesh->Release();
    if (pSkinInfo) pSkinInfo->Release();
}

XMODEL_FRAME::XMODEL_FRAME()
    : mLocal(Identity()), mTranslation(Identity()), mFileLocal(Identity()), mCombined(Identity())
{
}

XMODEL_FRAME::~XMODEL_FRAME() = default;

XMODEL_ELEMENT::XMODEL_ELEMENT() : pRoot(std::make_unique<XMODEL_FRAME>()) {}

XMODEL_ELEMENT::~XMODEL_ELEMENT() = default;

CXModel::CXModel(BYTE kind) : m_byOwnMaterial(kind)
{
    m_Material = D3DMATERIAL9{{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 0}, {0, 0, 0, 0}, 1.0f};
}

CXModel::~CXModel()
{
    // Owners call DeleteDeviceObjects first; whatever is left is released here all the same.
    DeleteDeviceObjects();
}

HRESULT CXModel::InitDeviceObjects()
{
    m_pd3dDevice = g_pD3DDevice;
    return CSceneNode::InitDeviceObjects();
}

HRESULT CXModel::InvalidateDeviceObjects()
{
    // Only the skinned copies live in the default pool; they come back at the next draw.
    for (const auto& element : m_Elements)
    {
        // An explicit stack replaces recursion; the visiting order does not matter, as each mesh
        // is handled on its own.
        std::vector<XMODEL_FRAME*> stack{element->pRoot.get()};
        while (!stack.empty())
        {
            XMODEL_FRAME* frame = stack.back();
            stack.pop_back();
            for (const auto& mesh : frame->Meshes)
                if (mesh->pSkinInfo && mesh->pMesh)
                {
                    // pSourceMesh and pSkinInfo stay, and from them DrawSkinnedMesh clones a new
                    // copy once pMesh is null. A mesh without a skin keeps its pMesh.
                    mesh->pMesh->Release();
                    mesh->pMesh = nullptr;
                }
            for (const auto& child : frame->Children) stack.push_back(child.get());
        }
    }
    return CSceneNode::InvalidateDeviceObjects();
}

HRESULT CXModel::DeleteDeviceObjects()
{
    // This destroys the frames and meshes, so the raw pointers into them are cleared below.
    m_Elements.clear();
    m_fFixedPoseReach = -1.0f;
    m_pCurrentElement = nullptr;
    m_pRootFrame = nullptr;
    m_BoneMatrices.clear();
    m_dwMaxBones = 0;
    // Releases whatever texture a loaded slot holds at this moment. A texture lent through
    // SwapTexture must therefore be swapped back first, or the lender's reference is released here
    // and the original is lost.
    for (size_t k = 0; k < m_ArchiveTextures.size(); ++k)
        if (k < m_TextureLoadFlags.size() && m_TextureLoadFlags[k]) ReleaseTexture(m_ArchiveTextures[k]);
    m_ArchiveTextures.clear();
    m_TextureLoadFlags.clear();
    m_ArchiveEntries.clear();
    m_byTextureCount = 0;
    // Only forgotten, not released, because the model does not own it.
    m_pOverrideTexture = nullptr;
    return CSceneNode::DeleteDeviceObjects();
}

IDirect3DTexture9* CXModel::SwapTexture(IDirect3DTexture9* pTexture, BYTE index)
{
    if (m_ArchiveTextures.empty()) return nullptr;
    // If slots 0 and 1 are loaded, index 5 becomes 0. Swapping back with the same index reaches
    // the same slot, since a swap leaves the load flags alone.
    if (index >= m_TextureLoadFlags.size() || !m_TextureLoadFlags[index]) index = 0;
    if (index >= m_ArchiveTextures.size()) return nullptr;
    IDirect3DTexture9* previous = m_ArchiveTextures[index];
    m_ArchiveTextures[index] = pTexture;
    return previous;
}

IDirect3DTexture9* CXModel::GetLastTexture() const
{
    // Guards the subtraction below: with a count of 0 there is no last slot, and a count of 3
    // needs at least three slots to read slot 2.
    if (m_byTextureCount == 0 || m_ArchiveTextures.size() < m_byTextureCount) return nullptr;
    return m_ArchiveTextures[m_byTextureCount - 1];
}

void CXModel::UnloadElement()
{
    for (auto it = m_Elements.begin(); it != m_Elements.end(); ++it)
        if (it->get() == m_pCurrentElement)
        {
            // Erasing destroys the element and invalidates the iterator, so the loop must end
            // here. Older elements stay in the list, but none of them becomes current.
            m_Elements.erase(it);
            break;
        }
    m_pCurrentElement = nullptr;
    m_pRootFrame = nullptr;
}

// Only during the map-object pass, only for a child with a mesh, and never for own-material models:
// the child's first mesh sphere must be in the frustum and within the view range of the camera.
bool CXModel::IsChildVisible(const XMODEL_FRAME* pChild) const
{
    if (!g_bMapObjectPass || pChild->Meshes.empty() || m_byOwnMaterial) return true;
    const XMODEL_MESH& mesh = *pChild->Meshes.back();
    D3DXVECTOR3 centre;
    // Only the model's world matrix is used, not the frame's own. UpdateFrameMatrices and
    // DrawFrameTree thus get the same answer for a child within one RenderModel call, and a child
    // whose matrices were not updated is not drawn with old ones.
    D3DXVec3TransformCoord(&centre, &mesh.vCenter, &m_mWorld);
    if (g_pFrustum && !g_pFrustum->IsInside(centre.x, centre.y, centre.z, mesh.fRadius)) return false;
    if (g_pCamera && g_pMapScene)
    {
        const D3DXVECTOR3 offset = centre - g_pCamera->m_vEye;
        // Measures to the near side of the sphere: at distance 1050 with radius 100 the result is
        // 950, so a view range of 1000 keeps the child.
        if (D3DXVec3Length(&offset) - mesh.fRadius > g_pMapScene->m_fViewRange) return false;
    }
    return true;
}

void CXModel::UpdateFrameMatrices(XMODEL_FRAME* pFrame, const D3DXMATRIX& parent)
{
    // With row vectors the left matrix acts first: a vertex passes through mLocal, then the
    // parent, then mTranslation. The root's parent is the world matrix, so mTranslation acts after
    // the world placement, and the children inherit it through mCombined.
    D3DXMatrixMultiply(&pFrame->mCombined, &pFrame->mLocal, &parent);
    D3DXMatrixMultiply(&pFrame->mCombined, &pFrame->mCombined, &pFrame->mTranslation);
    for (size_t i = 0; i < pFrame->Children.size(); ++i)
    {
        XMODEL_FRAME* child = pFrame->ChildInOrder(i);
        // A culled child takes its whole subtree with it; the matrices below it keep their earlier
        // values.
        if (IsChildVisible(child)) UpdateFrameMatrices(child, pFrame->mCombined);
    }
}

void CXModel::FillBoneMatrices(const XMODEL_MESH& mesh)
{
    // The scratch array only grows: a 30-bone mesh after a 50-bone one leaves 20 old entries at
    // the end.
    if (m_BoneMatrices.size() < mesh.BoneOffsets.size()) m_BoneMatrices.resize(mesh.BoneOffsets.size());
    for (size_t i = 0; i < mesh.BoneOffsets.size(); ++i)
    {
        // A bone whose frame is missing is skipped: it leaves its vertices where they were loaded.
        const D3DXMATRIX* bone = i < mesh.BoneMatrixPointers.size() ? mesh.BoneMatrixPointers[i] : nullptr;
        // The offset acts first, then the bone frame's combined matrix. That one already contains
        // the model's world matrix, so skinned vertices come out in world space, and
        // UpdateFrameMatrices must have run before.
        if (bone)
            D3DXMatrixMultiply(&m_BoneMatrices[i], &mesh.BoneOffsets[i], bone);
        else
            D3DXMatrixIdentity(&m_BoneMatrices[i]);
    }
}
