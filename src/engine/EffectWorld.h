#pragma once
// What the effects ask of the world's units and lists, handed in by the world (the scene and the
// units) in the way the item store gets its host: a query for one owner unit and a walk over the
// effect sets of the frame. Until the world installs them, and for a unit the world no longer
// holds, owned instances stand still; without a walk only the application's instances are drawn.

#include "platform/D3DXMath.h"

#include <cstdint>
#include <vector>

class CConditionEffectSet;
class CEffectInstance;
class CSceneNode;

// The owner's effect holders: the instances it keeps for its weapons and equipment.
enum EFFECT_HOLDER : int32_t
{
    EFFECT_HOLDER_PRIMARY_WEAPON,   // follows mount 1
    EFFECT_HOLDER_MOUNT2,           // follows mount 2
    EFFECT_HOLDER_SECONDARY_WEAPON, // follows mount 3
    EFFECT_HOLDER_MOUNT4,           // follows mount 4
    EFFECT_HOLDER_AUXILIARY_WEAPON,
    EFFECT_HOLDER_SPECIAL_WEAPON,
    EFFECT_HOLDER_POSITION0,
    EFFECT_HOLDER_POSITION6, // the engine
    EFFECT_HOLDER_POSITION7,
    EFFECT_HOLDER_COMPANION,
    EFFECT_HOLDER_COUNT
};

constexpr int32_t EFFECT_OWNER_OWN_CRAFT = 1;
constexpr int32_t EFFECT_OWNER_OTHER_CRAFT = 2;
constexpr int EFFECT_CHARACTER_HOLDER_COUNT = 3;
constexpr int EFFECT_OWNER_EQUIP_POSITIONS = 11;

// One owner unit as the instances and the effect pass see it this frame.
struct EFFECT_OWNER
{
    int32_t nUnitType = 0; // 1 own craft, 2 other craft, others as the units number them
    D3DXVECTOR3 vPos{0, 0, 0};
    D3DXVECTOR3 vForward{0, 0, 1};
    D3DXVECTOR3 vSide{1, 0, 0};
    D3DXVECTOR3 vUp{0, 1, 0};
    D3DXVECTOR3 vAim{0, 0, 1};      // the aim direction
    D3DXVECTOR3 vAimPoint{0, 0, 0}; // where the aim meets the world
    D3DXVECTOR3 vCourse{0, 0, 1};
    D3DXMATRIX mWorld{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The four mounts, relative to the world matrix.
    D3DXMATRIX mMount[4] = {mWorld, mWorld, mWorld, mWorld};
    uint16_t nGearKind = 0;   // the unit-kind nibbles; 0xF00 is the ground gear
    int32_t nSteering = 1;    // the own craft's steering byte
    int32_t nCursorX = 0;     // the own craft's cursor, client pixels
    bool bHasTarget = false;  // the own craft's current target
    D3DXVECTOR3 vTarget{0, 0, 0};
    bool bPos5Attribute = false;
    // Where the owner keeps each holder, so that an ending weapon effect can clear its own;
    // null where the owner has no such holder.
    CEffectInstance** ppHolders[EFFECT_HOLDER_COUNT] = {};
    // The holders of character mode (another craft's pilot shown on foot).
    CEffectInstance* pCharacterHolders[EFFECT_CHARACTER_HOLDER_COUNT] = {};
    // Another craft's equipped item numbers by equipment position (0 for none).
    int32_t nEquipItems[EFFECT_OWNER_EQUIP_POSITIONS] = {};

    // What the effect pass reads.
    int32_t nAlpha = 255; // 255 opaque
    bool bShown = true;
    bool bCharacterMode = false;
    int32_t nUnitState = 1;
    bool bConcealed = false; // concealed from the own craft: other nation, second flag set
    int32_t nFar = 0;        // 1 when the craft is more than 200 units from the own craft

    CEffectInstance* GetHolder(EFFECT_HOLDER holder) const { return ppHolders[holder] ? *ppHolders[holder] : nullptr; }
};

// Fills the facts of the unit; false when the world does not know it.
using EffectOwnerQuery = bool (*)(const CSceneNode* unit, EFFECT_OWNER& out);
void SetEffectOwnerQuery(EffectOwnerQuery query);
bool QueryEffectOwner(const CSceneNode* unit, EFFECT_OWNER& out);

// The world's effect sets, in the pass's walking order, with the world's own choice of what is in
// view already made (distance, the tutorial's gates, character mode, the shown flags, the weapon
// filter, the weather). The pass applies the stage and translucency rules by source.
enum EFFECT_SOURCE_KIND : uint8_t
{
    EFFECT_SOURCE_MAP_OBJECT,
    EFFECT_SOURCE_EVENT_OBJECT,
    EFFECT_SOURCE_CITY_PILOT,
    EFFECT_SOURCE_OWN_MAIN,          // stage 1 only in the outside view, deferred by the alpha
    EFFECT_SOURCE_OWN_ITEM,
    EFFECT_SOURCE_OWN_ATTACHED,
    EFFECT_SOURCE_SCENE_EFFECT,      // stage 1 only
    EFFECT_SOURCE_OTHER_CRAFT_MAIN,  // deferred by the alpha; the far flag while drawn opaque
    EFFECT_SOURCE_OTHER_CRAFT_PART,  // item and attached sets, deferred by the alpha
    EFFECT_SOURCE_MONSTER,
    EFFECT_SOURCE_WEAPON,
    EFFECT_SOURCE_DROP_ITEM,         // stage 2: its holder draws after it
    EFFECT_SOURCE_SUN,
};

struct EFFECT_SOURCE
{
    CConditionEffectSet* pSet = nullptr;
    EFFECT_SOURCE_KIND nKind = EFFECT_SOURCE_MAP_OBJECT;
    int32_t nAlpha = 255;
    int32_t nFar = 0;
    CSceneNode* pDrawAfter = nullptr; // drawn after the set in stage 2
};

// Appends the sources of a stage (1 or 2).
using EffectSourceWalker = void (*)(int stage, std::vector<EFFECT_SOURCE>& out);
void SetEffectSourceWalker(EffectSourceWalker walker);
void WalkEffectSources(int stage, std::vector<EFFECT_SOURCE>& out);

// Whether a sphere lies in the scene's view volume; every sphere does while there is none.
bool IsEffectSphereVisible(const D3DXVECTOR3& centre, float radius);

// The inventory's equipment preview, as the in-game windows report it; none until they install it.
class CXModel;
struct EFFECT_PREVIEW_SERVICES
{
    bool (*IsEquipmentPreviewShown)() = nullptr;
    // The placement of preview slots above 4; null draws at the identity.
    const D3DXMATRIX* (*GetPreviewMatrix)() = nullptr;
    // Slots 1 to 4 hand their model to the own craft, which draws it in the preview itself.
    void (*AddAttachedEffectModel)(CXModel* model, int position) = nullptr;
};
void SetEffectPreviewServices(const EFFECT_PREVIEW_SERVICES& services);
const EFFECT_PREVIEW_SERVICES& GetEffectPreviewServices();
bool IsEquipmentPreviewShown();
