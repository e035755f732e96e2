#pragma once
// Model sets: each owns the models of one family keyed by model number, loads a model the first
// time somebody asks for it, and draws a unit, a pilot on foot or a shadow with the right model.
// The application owns the unit set (craft bodies) and the pilot set (pilots on foot) for the
// whole run; the scene's object and monster model maps derive from CModelSet.
//
// Drawing never loads: a model missing from the set is queued and drawn from the next frame on,
// after LoadPendingModels, so a frame stalls at most once per new model number.

#include "core/SceneNode.h"
#include "platform/D3D9Constants.h"
#include "platform/D3DXMath.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// A unit's shadow is a quad of four vertices (position, diffuse, one texture pair) in its own
// vertex buffer, drawn as a strip in world coordinates.
constexpr DWORD kShadowQuadFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr UINT kShadowQuadStride = 24;

class CXModel;
struct UNIT_DRAW;
class IDirect3DVertexBuffer9;

// What RenderAtMatrix draws: a world matrix and a model number.
#pragma pack(push, 1)
struct MODEL_PLACEMENT
{
    D3DXMATRIX mWorld;
    int32_t nModelNumber;
};
#pragma pack(pop)
static_assert(sizeof(MODEL_PLACEMENT) == 68);

class CModelSet : public CSceneNode
{
public:
    CModelSet();
    ~CModelSet() override;

    // The base holds its models without drawing them: its device steps do nothing.
    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;

    // The loaded model, or one loaded now from ".\Res-Obj\%08d.obj"; null when the archive does not
    // open (nothing is kept, so the next call tries again). A model whose file fails to parse is
    // kept empty.
    virtual CXModel* GetModel(int32_t number);
    // Releases and forgets one model; nothing when the number is not loaded.
    virtual void ReleaseModel(int32_t number);
    virtual void RenderShadow(const UNIT_DRAW& unit);
    // The pilot and unit sets load the numbers drawing asked for, in order, and empty the queue;
    // the argument is ignored. The base does nothing.
    virtual void LoadPendingModels(float elapsed);

    std::map<int32_t, std::unique_ptr<CXModel>> m_mapModels;
    std::vector<int32_t> m_PendingModels; // may repeat

protected:
    CXModel* FindLoaded(int32_t number) const;
    // The model when loaded; otherwise queues the number and gives null.
    CXModel* FindOrQueue(int32_t number);
    void LoadPending();
    // The common draw: animation time, world matrix, first texture, then RenderModel (0, mode).
    static void DrawModel(CXModel* pModel, float animTime, const D3DXMATRIX& world, DWORD mode);
    // The unit's shadow quad with the model's last texture.
    static void DrawShadowQuad(CXModel* pModel, IDirect3DVertexBuffer9* pShadowVB);
    void RestoreAll();
    void InvalidateAll();
    void DeleteAll(bool invalidateFirst);
};

class CPilotModelSet : public CModelSet
{
public:
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    using CModelSet::Render;
    // Draws the pilot walking in a city; the own craft's model (queued like the pilot's when it is
    // not loaded) tells the shops how many colours the craft has.
    void Render(const UNIT_DRAW& pilot, int32_t craftModel);
    void RenderShadow(const UNIT_DRAW& unit) override;
    void LoadPendingModels(float elapsed) override;
    virtual void RenderCityPilotShadow(const UNIT_DRAW& pilot);
    virtual void RenderAtMatrix(const MODEL_PLACEMENT& placement);
    // Only other craft (types 0 and 2) are drawn as pilots.
    virtual void RenderUnit(const UNIT_DRAW& unit);
};

class CUnitModelSet : public CModelSet
{
public:
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void RenderShadow(const UNIT_DRAW& unit) override;
    void LoadPendingModels(float elapsed) override;
    // Draws a craft of the selection carousel; modeFlag non-zero draws in texture mode 3.
    virtual void RenderAtMatrix(const MODEL_PLACEMENT& placement, int modeFlag);
    // Draws a craft by its unit type: 1 the own craft (lit by the sun, fogged as its map), 2
    // another craft, 0 a game master's craft; other types draw nothing.
    virtual void RenderUnit(const UNIT_DRAW& unit, int colourIndex);
    // Draws a craft as a window's preview: lit by its own white light from the viewer, depth-tested
    // against nothing but itself, in the colour of the index. The caller sets view and projection.
    virtual void RenderPreview(const MODEL_PLACEMENT& placement, int colourIndex);
    // The loaded model, or null after queueing the number; it never loads.
    CXModel* FindModel(int32_t number);

    // The carousel's colour index for RenderAtMatrix; nothing changes it, and the 0 it keeps draws
    // as colour 1, the carousel's own.
    int32_t m_nPreviewColourIndex = 0;
};
