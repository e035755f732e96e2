#pragma once
// The one owner of the effect archives ("spreff.tex" textures, "effectInfo.inf" part records,
// "objectInfo.inf" condition sets) and of the device resources every effect part is drawn with:
// the prebuilt quads, 100 texture slots and the effect models. Textures and models not drawn for
// a while are released. Its Render is the effect pass of the frame: it collects the parts of
// every condition set in the world, draws the opaque ones at once, the blended depth-tested ones
// in one batch, and those without depth test last.

#include "core/SceneNode.h"
#include "platform/D3DTypes.h"
#include "platform/D3DXMath.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CConditionEffectSet;
class CEffectEntry;
class CEffectInstance;
class CEffectModelCache;
class CEffectPart;
class CGameData;
class CGameDataEntry;
class CObjectEffect;
class CParticle;
class CParticleSystem;
class CSpriteEffect;
class CTraceEffect;
class CTraceSegment;
class CXModel;
class IDirect3DDevice9;
class IDirect3DTexture9;
class IDirect3DVertexBuffer9;
struct EFFECT_OWNER;
struct EFFECT_SOURCE;
struct OBJECT_EFFECT_RECORD;

class CEffectManager;
inline CEffectManager* g_pEffectManager = nullptr;

constexpr int EFFECT_TEXTURE_SLOTS = 100;
constexpr float EFFECT_RELEASE_PERIOD = 300.0f;
// The quads: the 4x4, 4x2, 2x2 and 2x1 sprite grids cell by cell, then the full quad.
constexpr int EFFECT_QUAD_COUNT = 16 + 8 + 4 + 2 + 1;

// Slot states of the texture slots.
constexpr int32_t EFFECT_SLOT_FREE = 0;
constexpr int32_t EFFECT_SLOT_LOADED = 2;
constexpr int32_t EFFECT_SLOT_DRAWN = 3;

// A particle system that the inventory's equipment preview draws itself.
struct PREVIEW_PARTICLE
{
    int32_t nSlot;
    char szName[32]; // the system's name, zero-padded
};
static_assert(sizeof(PREVIEW_PARTICLE) == 36);

class CEffectManager : public CSceneNode
{
public:
    // Null draws with the application's device.
    explicit CEffectManager(IDirect3DDevice9* device = nullptr);
    ~CEffectManager() override;

    // Loads the three archives (a missing one stays empty).
    HRESULT InitDeviceObjects() override;
    // Builds the quads; E_FAIL at the first that cannot be made.
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    // Drops the archives, textures and models.
    HRESULT DeleteDeviceObjects() override;
    // The effect pass.
    void Render() override;

    // --- archives and resources -------------------------------------------------------------

    // Entries are found by the first 8 characters of the name, first match in name order.
    CGameDataEntry* FindEffectInfo(std::string_view name) const;
    CGameDataEntry* FindObjectInfo(std::string_view name) const;
    // Copies the part record of the kind (0 to 3) into out and returns the stored kind; -1 with
    // nothing copied when the entry is missing, too short or the kind unknown.
    int32_t GetEffectData(std::string_view name, int32_t kind, void* out, size_t outSize) const;
    // The model of the name; a name not loaded yet is queued for the next ReleaseUnused and null
    // returned.
    CXModel* GetModel(const std::string& name);
    // The loaded model of the name, without queuing.
    CXModel* FindModel(const std::string& name) const;
    // Slot 0 to 99 of the texture of that name, or -1.
    int GetSpriteTexture(const std::string& name);
    IDirect3DTexture9* GetSlotTexture(int slot) const;
    int32_t GetSlotState(int slot) const;
    // Loads the queued models and, every 300 seconds, releases what was not drawn meanwhile.
    void ReleaseUnused(float elapsed);
    // Seconds until the next release sweep.
    float GetReleaseCountdown() const { return m_fReleaseCountdown; }

    // --- the effect pass --------------------------------------------------------------------

    void CollectEffectSet(CConditionEffectSet* set, int mode, int alpha);
    void DrawEffectSet(CConditionEffectSet* set, int mode, int alpha);
    void DrawDeferredParts();
    bool IsRenderListEmpty() const { return m_RenderList.empty(); }
    void ClearRenderList() { m_RenderList.clear(); }
    // A part about to be deleted leaves the render list.
    void RemoveFromDrawList(const CEffectPart* part);
    // The first entry of the application's instances with that effect-file name (8 characters).
    CEffectEntry* FindEffectEntryByName(std::string_view name) const;
    bool IsTranslucentOwnerEffect(const CEffectInstance* instance, int32_t ownerType) const;

    void AddPreviewParticle(int32_t slot, const CParticleSystem* system);
    void DrawPreviewParticles(int32_t slot, const D3DXMATRIX* frame, const D3DXMATRIX* model, float value);
    void ClearPreviewParticles() { m_PreviewParticles.clear(); }
    const std::vector<PREVIEW_PARTICLE>& GetPreviewParticles() const { return m_PreviewParticles; }

    // --- drawing of one part ----------------------------------------------------------------

    void DrawSprite(CSpriteEffect* sprite);
    void DrawParticleSystem(CParticleSystem* system);
    int DrawBillboardParticle(CParticleSystem* system, CParticle* particle, int lastSlot);
    void DrawMeshParticle(const OBJECT_EFFECT_RECORD& record, CParticle* particle);
    int DrawPreviewParticle(CParticleSystem* system, CParticle* particle, int lastSlot, float scale,
                            const D3DXMATRIX* model, const D3DXMATRIX* frame);
    void DrawTrace(CTraceEffect* trace);
    void DrawTraceSegment(CTraceSegment* segment);
    void DrawObjectEffect(CObjectEffect* effect, int mode, int alpha);
    // The model of an entry's object effect drawn into the equipment preview at that world matrix,
    // with the effect's own material states; the caller sets view and projection.
    void DrawPreviewObject(const CEffectEntry& entry, const D3DXMATRIX& world);
    // A model of the effect folder drawn into the preview as it is (asked for, so it loads at the
    // next frame when it is not loaded yet).
    void DrawPreviewModel(const std::string& name, const D3DXMATRIX& world);

    // The parts met in the frame: particles, sprites, object effects, traces.
    int32_t m_nParticleCount = 0;
    int32_t m_nSpriteCount = 0;
    int32_t m_nObjectCount = 0;
    int32_t m_nTraceCount = 0;
    // While the pass draws another craft's main set: that craft's far flag.
    int32_t m_nFarCraft = 0;

    // The device the effects draw with: the one given, else the application's.
    IDirect3DDevice9* GetDevice() const;

private:
    // Stage 1 of the pass: the counters start again and every source's set is collected or put
    // aside for the translucent pass.
    void CollectAllEffects();
    void WalkSources(int stage);
    void WalkInstances(int stage);
    void CollectInstance(CEffectInstance* instance);
    void DrawInstance(CEffectInstance* instance);
    void DeferOrCollect(CConditionEffectSet* set, int alpha);
    void DrawDeferredPart(CEffectPart* part);
    void BindSlot(int slot);
    bool BindEntryTexture(const CEffectEntry* entry, const char* name);
    void EnableEffectLight();
    void SetBillboardParticleStates(const CParticleSystem* system);
    // A mesh particle's model; an object effect's in the field (which may hand it on to the
    // equipment preview); or an object effect's inside the preview.
    enum class ModelDraw
    {
        MeshParticle,
        Field,
        Preview
    };
    void DrawModel(CObjectEffect* effect, const OBJECT_EFFECT_RECORD& record, const CEffectEntry* entry,
                   const D3DXMATRIX& world, const D3DXVECTOR3& position, int mode, int alpha, ModelDraw purpose);

    IDirect3DDevice9* m_pDevice;
    IDirect3DVertexBuffer9* m_pQuads[EFFECT_QUAD_COUNT] = {};
    float m_fReleaseCountdown = EFFECT_RELEASE_PERIOD;
    std::unique_ptr<CGameData> m_pSpriteArchive;
    std::unique_ptr<CGameData> m_pEffectArchive;
    std::unique_ptr<CGameData> m_pConditionArchive;
    IDirect3DTexture9* m_pTextures[EFFECT_TEXTURE_SLOTS] = {};
    int32_t m_nSlotStates[EFFECT_TEXTURE_SLOTS] = {};
    std::map<std::string, int> m_TextureNames;
    std::unique_ptr<CEffectModelCache> m_pModels;
    std::vector<CEffectPart*> m_RenderList;
    D3DLIGHT9 m_EffectLight{};
    std::vector<PREVIEW_PARTICLE> m_PreviewParticles;
    std::vector<EFFECT_SOURCE> m_Sources; // scratch of the walk
};
