#pragma once
// The object model map: it preloads the models of the map's objects (listed in
// ".\Res-Map\omd.tex"), draws map objects and answers the ray tests against them. The base of
// both model maps of a map (the other is the monster model map) lives here too.

#include "engine/ModelSet.h"
#include "engine/XModel.h"
#include "platform/D3DXMath.h"

#include <cstdint>
#include <span>
#include <vector>

class CMapObject;
struct MONSTER_DRAW;

// The answer of every model ray test: hit index (-1 for none), distance (10000 for none), hit data.
using PICK_RESULT = XMODEL_PICK_RESULT;

constexpr const char* OBJECT_MODEL_LIST_PATH = ".\\Res-Map\\omd.tex";

// One map's entry of the object list: the map-object numbers, then the monster numbers.
struct OBJECT_MODEL_LIST
{
    std::vector<int32_t> Objects;
    std::vector<int32_t> Monsters;
};

enum class OBJECT_MODEL_LIST_RESULT
{
    OK,
    TRUNCATED, // shorter than its counts say
    BAD_COUNT, // a negative count
};

// Reads an entry of omd.tex; nothing is read past the bytes given.
OBJECT_MODEL_LIST_RESULT ReadObjectModelList(std::span<const uint8_t> entry, OBJECT_MODEL_LIST& out);

// The current map's entry of omd.tex: S_OK, or E_FAIL when the archive or the entry is missing
// (then models load on first use). A damaged entry also stores the resource fatal message.
HRESULT LoadObjectModelList(OBJECT_MODEL_LIST& out);

// The place a picking result was found in, with the object hit.
struct PICK_OBJECT_RESULT
{
    PICK_RESULT Pick;
    CMapObject* Object = nullptr;
};

// The device steps both maps share: every model restored, invalidated, or deleted and forgotten.
class CMapModelSet : public CModelSet
{
public:
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
};

class CObjectModelMap : public CMapModelSet
{
public:
    // Preloads the models of the map's objects.
    HRESULT InitDeviceObjects() override;
    // Draws one map object with its model.
    virtual void RenderMapObject(CMapObject* object);

    // Ray tests (ObjectModelMapRays.cpp). A ray is a left-handed look-at matrix from its origin
    // along its direction, given with the origin; each returns the nearest hit (the earlier
    // object on a tie).
    PICK_RESULT IntersectRay(const D3DXMATRIX& ray, const D3DXVECTOR3& origin);
    PICK_RESULT IntersectRayNonGround(const D3DXMATRIX& ray, const D3DXVECTOR3& origin);
    PICK_RESULT IntersectRayInRadius(const D3DXMATRIX& ray, const D3DXVECTOR3& origin);
    PICK_RESULT IntersectRayWithMargin(const D3DXMATRIX& ray, const D3DXVECTOR3& origin, float margin);
    PICK_RESULT IntersectRayAll(const D3DXMATRIX& ray, const D3DXVECTOR3& origin);
    // Among the candidates, else among the event twins that are not the given monster's (its
    // model number; -1 for none).
    PICK_RESULT IntersectRayNearest(const D3DXMATRIX& ray, const D3DXVECTOR3& origin, float margin,
                                    int32_t monsterModel);
    // The units' form of it: the distance to the nearest hit of the ray from the point along the
    // direction, with that length as the margin; 10000 when nothing is hit.
    float IntersectRayNearest(const D3DXVECTOR3& from, const D3DXVECTOR3& direction, float length);
    // Six rays from the own craft, each reaching its own length; the hit index is the ray's number.
    PICK_RESULT CollideBox(const D3DXMATRIX (&rays)[6], const float (&lengths)[6]);
    // The same rays against the monsters the world hands in, in their order: the first one hit
    // gives its radius and index.
    PICK_RESULT CollideMonsters(const D3DXMATRIX (&rays)[6], const float (&lengths)[6],
                                const std::vector<MONSTER_DRAW>& monsters, float& outRadius, int& outIndex);
    PICK_RESULT PickScreenPoint(float x, float y);
    PICK_OBJECT_RESULT PickScreenObject(float x, float y);
    // The event object within the radius that a ray along the own craft's forward axis, or its
    // reverse, hits closer than 30.
    CMapObject* FindEventObjectAhead(float radius);
    CMapObject* FindEventObjectOfKind(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, const D3DXVECTOR3& up,
                                      float distance, int kind);
    // The building (event kind 9, kind 11) whose projected point is nearest to the screen point,
    // within 100 pixels.
    CMapObject* FindBuildingAtScreen(int x, int y);
};
