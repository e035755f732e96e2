#pragma once
// A free-standing effect in the world: a node that owns the effect set of one 8-digit effect
// number and places it every tick: at a point, following an owner unit or the camera, following
// a matrix kept by someone else, or falling to the ground. It ends itself when its set has
// nothing left to show, unless its owner still holds it. Instances are the children of the
// application's world-effect node; the effect manager draws their sets.

#include "core/SceneNode.h"
#include "platform/D3DXMath.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CConditionEffectSet;
class CD3DCamera;
struct EFFECT_OWNER;

inline constexpr int32_t UNIT_TYPE_EFFECT_INSTANCE = 100;

// Effect numbers with placement rules of their own.
constexpr int32_t EFFECT_ABSOLUTE_HEIGHT = 1100002;
constexpr int32_t EFFECT_ON_GROUND = 1100003;
constexpr int32_t EFFECT_UNMOVED_MATRIX = 1100013;
constexpr int32_t EFFECT_CAMERA_TILTED = 1100019;
constexpr int32_t EFFECT_CAMERA_TILTED_STILL = 1100039; // never ends by itself
constexpr int32_t EFFECT_FALLING = 1100040;
constexpr int32_t EFFECT_TARGET_MARKER = 1100070;
constexpr int32_t EFFECT_AIM_BEAM = 1100072;
constexpr int32_t EFFECT_MOUNT_BEAM = 1100084;

class CEffectInstance : public CSceneNode
{
public:
    // Following an owner unit (null: standing at (x, y, z)); with an owner x and z are offsets
    // along its side and forward vectors. The tag goes to the set when the owner is the own craft.
    CEffectInstance(CSceneNode* owner, int32_t effectNumber, float x = 0.0f, float y = 0.0f, float z = 0.0f,
                    int32_t tag = 0);
    // Following the camera at offsets along its forward, side and up vectors.
    CEffectInstance(const CD3DCamera* attached, int32_t effectNumber, float forward, float side, float up);
    // At a point, moving along the direction (the falling effect uses the speed).
    CEffectInstance(int32_t effectNumber, float x, float y, float z, float fallSpeed, float dirX, float dirY,
                    float dirZ);
    CEffectInstance(int32_t effectNumber, float x, float y, float z);
    // Following a matrix owned by someone else (rows: side, up, forward, translation); no
    // condition is applied, the creator sets its own.
    CEffectInstance(const D3DXMATRIX* followed, int32_t effectNumber);
    ~CEffectInstance() override;

    // Replaces the set with one loaded for the name; the instance has none when that fails.
    void SetEffect(const char* name);
    void SetPlacement(const D3DXVECTOR3& position, const D3DXVECTOR3& direction, const D3DXVECTOR3& up);
    void SetBodyCondition(uint64_t mask);
    void SetBodyConditionRestart(uint64_t mask);
    void Tick() override;
    // Whether the owner still holds the instance in one of its effect holders.
    bool IsHeldByOwner();

    // The effect number was found: the instance has a set.
    bool IsValid() const { return m_pEffectSet != nullptr; }
    CConditionEffectSet* GetEffectSet() const { return m_pEffectSet.get(); }
    int32_t GetEffectNumber() const { return m_nEffectNumber; }
    const D3DXMATRIX& GetWorldMatrix() const { return m_mWorld; }
    const D3DXVECTOR3& GetPosition() const { return m_vPos; }

    int32_t m_nFrozen = 0; // non-zero skips the placement (a landed falling effect sets 7)
    uint64_t m_nCondition = 2;
    int32_t m_bEnabled = 1;
    int32_t m_nMountSelector = 1; // of the mount beam: 1 or 2
    // The owner's slot that keeps this effect, cleared when the effect ends so it never dangles.
    CEffectInstance** m_ppHolder = nullptr;

private:
    void Init(int32_t effectNumber, bool applyCondition);
    void RebuildMatrix();
    void Place(float elapsed);
    void PlaceTargetMarker(const EFFECT_OWNER& owner);
    void PlaceFromCamera();
    void PlaceByCameraAndCourse(const EFFECT_OWNER& owner);
    void PlaceMountBeam(const EFFECT_OWNER& owner);
    void PlaceWeapon(const EFFECT_OWNER& owner);
    void PlaceBeside(const EFFECT_OWNER& owner);
    void PlaceFromMatrix();
    void Fall(float elapsed);
    void DropOntoGround();
    bool IsOwnedBy(const EFFECT_OWNER& owner, int holder) const;

    const CD3DCamera* m_pAttached = nullptr;
    std::unique_ptr<CConditionEffectSet> m_pEffectSet;
    D3DXVECTOR3 m_vPos{0, 0, 0};
    D3DXVECTOR3 m_vDir{0, 0, 1};
    D3DXVECTOR3 m_vUp{0, 1, 0};
    D3DXVECTOR3 m_vOffset{0, 0, 0};
    D3DXMATRIX m_mWorld{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int32_t m_nEffectNumber = 0;
    float m_fForwardOffset = 0.0f, m_fSideOffset = 0.0f, m_fUpOffset = 0.0f;
    float m_fFallSpeed = 0.0f;
    const D3DXMATRIX* m_pFollowed = nullptr;
};
