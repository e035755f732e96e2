#pragma once
// The one mesh object of the client: every craft body, monster, map object, pilot on foot, effect
// object, sky dome and cloud layer is a CXModel loaded from a model archive (one .X file and the
// texture pictures its materials name). It keeps the file's frame hierarchy with local and
// combined matrices, the meshes hung on the frames, optional keyframe animation and skinning.
//
// Owners create it, call InitDeviceObjects, then Load; before each draw or pick they set the world
// matrix and the drawing settings (texture number, own material, override texture, texture frame),
// call SetAnimationTime and then RenderModel, Pick or PickScreen.

#include "core/SceneNode.h"
#include "platform/D3DTypes.h"
#include "platform/D3DXMath.h"
#include "platform/D3DXMesh.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGameData;
class IDirect3DTexture9;

// 1 only while the scene draws the visible map objects: models cull child frames only then.
inline BOOL g_bMapObjectPass = FALSE;

#pragma pack(push, 1)
struct XMODEL_ROTATION_KEY
{
    uint32_t dwTime;
    D3DXQUATERNION qRotation; // x, y, z, w
};
struct XMODEL_SCALE_KEY
{
    uint32_t dwTime;
    D3DXVECTOR3 vScale;
};
struct XMODEL_POSITION_KEY
{
    uint32_t dwTime;
    D3DXVECTOR3 vPosition;
};
struct XMODEL_MATRIX_KEY
{
    uint32_t dwTime;
    D3DXMATRIX mMatrix;
};
#pragma pack(pop)
static_assert(sizeof(XMODEL_ROTATION_KEY) == 20 && sizeof(XMODEL_SCALE_KEY) == 16);
static_assert(sizeof(XMODEL_POSITION_KEY) == 16 && sizeof(XMODEL_MATRIX_KEY) == 68);

// One mesh object of the file.
struct XMODEL_MESH
{
    XMODEL_MESH() = default;
    ~XMODEL_MESH(); // releases the meshes, the skin and the texture references
    XMODEL_MESH(const XMODEL_MESH&) = delete;
    XMODEL_MESH& operator=(const XMODEL_MESH&) = delete;

    ID3DXMesh* pMesh = nullptr; // drawn; for a skinned mesh the CPU-skinned copy (null once released)
    std::vector<D3DMATERIAL9> Materials;
    std::vector<IDirect3DTexture9*> Textures; // one per material, null for none; each holds a reference
    DWORD dwAttributeCount = 0;               // subsets drawn
    DWORD dwMaterialCount = 0;
    float fRadius = 0.0f;
    D3DXVECTOR3 vCenter{0.0f, 0.0f, 0.0f}; // mean of the counted vertices in model space
    std::string strName;
    ID3DXMesh* pSourceMesh = nullptr;   // skinned meshes: the mesh as loaded
    ID3DXSkinInfo* pSkinInfo = nullptr; // skinned meshes only
    std::vector<D3DXATTRIBUTERANGE> AttributeTable;
    std::vector<const D3DXMATRIX*> BoneMatrixPointers; // combined matrices of the bones' frames; null for a missing frame
    std::vector<D3DXMATRIX> BoneOffsets;
    std::vector<DWORD> Adjacency;
    DWORD dwMaxFaceInfluences = 0;
};

// One frame of the hierarchy, or one animation node.
struct XMODEL_FRAME
{
    XMODEL_FRAME();
    ~XMODEL_FRAME();
    XMODEL_FRAME(const XMODEL_FRAME&) = delete;
    XMODEL_FRAME& operator=(const XMODEL_FRAME&) = delete;

    // Meshes in load order; they are drawn and searched newest first.
    std::vector<std::unique_ptr<XMODEL_MESH>> Meshes;
    D3DXMATRIX mLocal;       // the file's transform, or the sampled animation
    D3DXMATRIX mTranslation; // applied after the parent's combined matrix
    D3DXMATRIX mFileLocal;   // the file's transform as loaded
    D3DXMATRIX mCombined;    // local x parent combined x translation
    std::vector<XMODEL_POSITION_KEY> PositionKeys;
    std::vector<XMODEL_ROTATION_KEY> RotationKeys;
    std::vector<XMODEL_SCALE_KEY> ScaleKeys;
    std::vector<XMODEL_MATRIX_KEY> MatrixKeys;
    XMODEL_FRAME* pAnimatedTarget = nullptr; // the frame whose local matrix this node drives
    // Children in load order. The first stays first and each later one goes right after it, so
    // they are visited as: first, last, ..., second (see ForEachChild).
    std::vector<std::unique_ptr<XMODEL_FRAME>> Children;
    BYTE bAnimation = 0; // animation-set and animation nodes
    std::string strName;

    XMODEL_FRAME* ChildInOrder(size_t i) const
    {
        return (i == 0 ? Children[0] : Children[Children.size() - i]).get();
    }
};

// One loaded .X file.
struct XMODEL_ELEMENT
{
    XMODEL_ELEMENT();
    ~XMODEL_ELEMENT();

    std::unique_ptr<XMODEL_FRAME> pRoot; // holds the file's top-level objects
    D3DXVECTOR3 vCenter{0.0f, 0.0f, 0.0f};
    float fRadius = 1.0f;
    std::vector<XMODEL_FRAME*> AnimatedFrames; // in load order; sampled newest first
    float fCurrentTime = 0.0f;                 // in key units
};

// The longest pick, and the distance a pick that hit nothing gives.
constexpr float XMODEL_PICK_REACH = 10000.0f;

// The answer of a pick, returned by value.
struct XMODEL_PICK_RESULT
{
    int32_t nIndex = -1;        // always -1
    float fDistance = XMODEL_PICK_REACH; // when nothing was hit
    D3DXVECTOR3 vNormal{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 vPoint{0.0f, 0.0f, 0.0f}; // PickScreen only
};
static_assert(sizeof(XMODEL_PICK_RESULT) == 32);

struct XMODEL_LAST_HIT
{
    DWORD dwFace = 0;
    float fU = 0.0f;
    float fV = 0.0f;
    float fDistance = 0.0f;
};

// An archive entry as Load saw it; the data is valid only during Load.
struct XMODEL_ARCHIVE_ENTRY
{
    std::string strName;
    const char* pData = nullptr;
    uint32_t nSize = 0;
};

class CXModel : public CSceneNode
{
public:
    // kind: non-zero draws every subset with the own material and never culls child frames (the
    // effect manager's models); 0 for every other owner.
    explicit CXModel(BYTE kind = 0);
    ~CXModel() override;

    // Keeps the application's device; must run before Load.
    HRESULT InitDeviceObjects() override;
    // Releases the skinned copies; the next draw makes them again.
    HRESULT InvalidateDeviceObjects() override;
    // Releases everything loaded; the model may be loaded again afterwards.
    HRESULT DeleteDeviceObjects() override;
    // Draws the model at its world matrix. secondStage non-zero binds an archive texture to stage
    // 1; textureMode 1 and 2 draw with the texture frame (1 also resets the textured-subset count).
    virtual void RenderModel(DWORD secondStage, DWORD textureMode);
    // Sets every element's time (time x 160 key units) and samples its animation.
    virtual void SetAnimationTime(float time);

    // Loads the archive's .X file (its first entry by name) and its textures (the further
    // entries) as the current element. modelNumber is a craft body's model number, which selects
    // the textures loaded, or 0 for every other owner.
    HRESULT Load(CGameData* pArchive, int32_t modelNumber);

    // Puts a texture in archive texture slot index (slot 0 when that slot is not loaded) and
    // returns the one it replaces; no reference changes hands, so the caller swaps back.
    IDirect3DTexture9* SwapTexture(IDirect3DTexture9* pTexture, BYTE index);
    // The archive texture of the highest index (the shadow picture of units); null without one.
    IDirect3DTexture9* GetLastTexture() const;
    // The archive's path after the effect folder; empty for other archives.
    const char* GetFileName() const { return m_szFileName; }

    // Nearest hit of a ray given as a view matrix looking along it (D3DXMatrixLookAtLH from its
    // origin). A child frame with meshes is searched only when its first mesh's sphere comes
    // within range of point. updateFirst recomputes the frame matrices first; wantNormal asks for
    // the face normal. Leaves the device's world transform at the last frame searched.
    XMODEL_PICK_RESULT Pick(D3DXMATRIX rayMatrix, const D3DXVECTOR3& point, float range, BOOL updateFirst,
                            BOOL wantNormal);
    // The same for the view ray through a back-buffer pixel; always gives the normal and the point.
    XMODEL_PICK_RESULT PickScreen(float x, float y, BOOL updateFirst);
    // False only when a pick along the ray from origin along direction (world space) surely hits
    // nothing with the model at world: the model keeps its loaded pose (no animation, no skin) and
    // the ray passes outside the sphere about the model's origin that holds every vertex. Callers
    // test it before posing and picking a model, which costs far more.
    bool MayHitRay(const D3DXMATRIX& world, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction) const;

    XMODEL_ELEMENT* m_pCurrentElement = nullptr;
    XMODEL_FRAME* m_pRootFrame = nullptr;
    IDirect3DDevice9* m_pd3dDevice = nullptr;
    std::vector<D3DXMATRIX> m_BoneMatrices; // scratch, one per bone of the largest skin
    DWORD m_dwMaxBones = 0;
    D3DXMATRIX m_mWorld{}; // set by the owner before every draw or pick
    std::vector<XMODEL_ARCHIVE_ENTRY> m_ArchiveEntries;
    float m_fRadius = 0.0f;
    D3DXVECTOR3 m_vCenter{0.0f, 0.0f, 0.0f};
    BYTE m_byTextureNumber = 0; // 0 none; n: archive texture n-1 for subsets without their own
    std::vector<std::unique_ptr<XMODEL_ELEMENT>> m_Elements; // newest first
    D3DMATERIAL9 m_Material;
    BYTE m_byOwnMaterial = 0;
    BYTE m_byTextureCount = 0; // archive textures (entries after the .X file)
    DWORD m_dwSecondStage = 0;
    IDirect3DTexture9* m_pOverrideTexture = nullptr; // not owned
    XMODEL_LAST_HIT m_LastHit;
    int32_t m_nTexturedSubsets = 0;
    DWORD m_dwTextureFrame = 0; // 1-based archive texture of texture modes 1 and 2
    CGameData* m_pArchive = nullptr;
    std::vector<IDirect3DTexture9*> m_ArchiveTextures;
    std::vector<DWORD> m_TextureLoadFlags; // one per archive entry; flag k: archive texture k is loaded
    char m_szFileName[256] = {};
    // The effect manager's word for its models: 2 loaded, 3 drawn by an effect since; 0 elsewhere.
    int32_t m_nUseState = 0;

private:
    friend class CXModelLoader;
    friend class CXModelPainter;
    friend class CXModelPicker;

    void UnloadElement();
    void UpdateFrameMatrices(XMODEL_FRAME* pFrame, const D3DXMATRIX& parent);
    bool IsChildVisible(const XMODEL_FRAME* pChild) const;
    void FillBoneMatrices(const XMODEL_MESH& mesh);
    void UpdateFixedPoseReach();

    // The farthest vertex from the model's origin when the pose never changes; -1 otherwise.
    float m_fFixedPoseReach = -1.0f;
};
