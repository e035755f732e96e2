#pragma once
// The shot objects a weapon fire makes: straight gun shots, guided shots of two kinds that decide
// their own hits and report them, and object shots shown at a target or around the firing unit.

#include "net/ShotReport.h"
#include "world/EffectNode.h"
#include "world/Unit.h"

#include <cstdint>

class CCinemaPath;
class CDropItem;
struct ITEM_INFO;


constexpr int32_t SHOT_FLYING = 0;
constexpr int32_t SHOT_HIT = 7;
constexpr int32_t SHOT_FADING = 8;
// The condition a shot and its weapon item show on a hit.
constexpr uint32_t SHOT_CONDITION_HIT = 0x80000;

// The base of the guided shots: what they were fired with and the two hit reports they send.
class CShotHitTester : public CEffectNode
{
public:
    void SendBattleAttackFind(uint16_t targetIndex, uint32_t dummyKey, uint16_t attackerIndex, uint32_t itemNumber);
    void SendBattleAttackEvasion(uint16_t targetIndex, uint32_t dummyKey, uint16_t attackerIndex,
                                 uint32_t itemNumber);
    // The evasion rule: false (and the target dropped) while the craft, or the own craft the
    // shot chases, is within the first 2 s of a roll.
    bool CanStillTrack(const CUnit* craft);

    int32_t m_nSpare = 0;
    int32_t m_bEvaded = 0; // set by the evasion answer of the server

    // Shared by both guided kinds.
    D3DXVECTOR3 m_vPrevPos{0, 0, 0};
    float m_fFlightTime = 0.0f;
    float m_fTargetDistance = 0.0f;
    int32_t m_bArmed = 0;
    uint8_t m_nSide = 0;
    D3DXVECTOR3 m_vLaunchOffset{0, 0, 0};
    uint32_t m_nSkillNumber = 0;
    uint16_t m_nOwnerIndex = 0;
    uint16_t m_nShotNumber = 0; // names the shot in the server's replies
    float m_fWeaponSpeed = 0.0f;
    uint16_t m_nTargetIndex = 0;
    uint32_t m_nDummyKey = 0;
    int32_t m_nIncomingMark = -1; // own client index while counted as incoming on the own craft
    CCinemaPath* m_pPath = nullptr; // owned
    float m_fSpreadRadius = 0.0f;
    const ITEM_INFO* m_pAppearance = nullptr;

protected:
    CShotHitTester(CUnit* owner, const ITEM_INFO* weapon, const WEAPON_FIRE_STATE& state, const ITEM_INFO* appearance);
    ~CShotHitTester() override;
    void TakeIncomingMark();
    void ReleaseIncomingMark();
    // Loads the shot's effect, falling back to the default one; false when the shot cannot fly.
    bool LoadShotEffect();
    // Loads the flight path by name; a path the archive lacks ends the program (false).
    bool LoadPath(uint32_t nameNumber);
    void PlacePath(const D3DXVECTOR3& direction);
    // Moves to the path's current point; the look point it gives (position + direction at the end).
    D3DXVECTOR3 FollowPath(bool ended);
    void FinishFrame(const D3DXVECTOR3& look, float dt);
    bool IsHitTestedHere() const;
    void DropTarget();
    // The range the plain shot may fly (monster weapons three times).
    float PlainRange() const;
    // The aim point from the dummy or the living target; false with neither.
    bool FollowTarget(const CDropItem* dummy);
    // The shield flash or scatter of a hit on the target.
    void PlaceHitOnTarget(bool scatter);
    // A skill shot that struck: the flash, the hit condition on the shot and on the owner's skill
    // item, then the fade.
    void ShowSkillHit();
    // The ray along the direction strikes a map object within x, or (with the special flag, or
    // always) the ground ahead; the object hit point in out when an object was struck.
    bool HitsObstacle(float x, bool alwaysTerrain, D3DXVECTOR3* objectPoint) const;
    uint32_t WeaponNumber() const;
    // A monster's model radius, or the unit radius.
    static float RadiusOf(const CUnit& unit);
    // The pick distance of the shot's ray against a monster's mesh, 10000 without a hit.
    float PickMonster(const CUnit& monster) const;
    // The nearest other craft (closer than 1000, state flags set) within its radius plus reach.
    CUnit* NearestCraft(float reach, bool needLive) const;
    // The nearest monster (closer than 1000) within its radius plus reach; with the pick test, a
    // large model only when the mesh pick lies within the explosion radius.
    CUnit* NearestMonster(float reach, bool nationRule, bool largeNeedsPick) const;
    // The chased unit is no longer in the scene: the shot lets it go and tests nothing this frame.
    bool TargetLeftScene(const CUnit* target);
    // Reports the hit on the unit (or on nothing) and goes off.
    void ReportHit(const CUnit* unit);
};

// The straight shot of guns and beams: a visual whose damage the server decides.
class CGunShot : public CEffectNode
{
public:
    CGunShot(CUnit* owner, const ITEM_INFO* weapon, const WEAPON_FIRE_STATE& state, const ITEM_INFO* appearance);
    void Tick() override;

    uint32_t m_nSkillNumber = 0;
    float m_fFlightLength = 0.0f;
    uint8_t m_nSide = 0;
    uint32_t m_nEffectNumber = 0;
    int32_t m_bAimed = 0;
    D3DXVECTOR3 m_vOwnerTrack{0, 0, 0};
    D3DXMATRIX m_matFrozen{}; // the impact's look-at; all zero until the shot strikes

private:
    void TestObstacles(const D3DXVECTOR3& travelled, float step);
    void Impact(const D3DXVECTOR3& point);
    void ShowHit();
};

// Which arc of the hit-direction display a hit from the shooter lights: -1 for none (a shot from
// in front of the camera), else 0 to 7 clockwise from the back.
int HitDirectionArc(const D3DXVECTOR3& toShooter, const D3DXVECTOR3& cameraView, const D3DXVECTOR3& cameraUp,
                    const D3DXVECTOR3& cameraRight);

// Missiles and the like: A (unit type 5) chases from the craft's forward; B (unit type 6) aims at
// the reported point.
class CGuidedShotA : public CShotHitTester
{
public:
    CGuidedShotA(CUnit* owner, const ITEM_INFO* weapon, const WEAPON_FIRE_STATE& state, const ITEM_INFO* appearance);
    void Tick() override;
    virtual void TickSkillShot(float dt);
    // Launch geometry, effect and path from the firing unit.
    void Setup(const CUnit* owner);
    void UpdateMove(const CDropItem* dummy, float step);
    void TestSkillShotHit(float step);
    void DropCloakedTarget();
};

class CGuidedShotB : public CShotHitTester
{
public:
    CGuidedShotB(CUnit* owner, const ITEM_INFO* weapon, const WEAPON_FIRE_STATE& state, const ITEM_INFO* appearance);
    void Tick() override;
    virtual void TickPlainShot(float dt);
    virtual void TickSkillShot(float dt);
    // Launch geometry, effect and path from the firing unit.
    void Setup(const CUnit* owner);
    void UpdateMove(const CDropItem* dummy, float step);
    void TestSkillShotHit(float step);
};

// An effect shown at the target, or around the firing unit with hits on the craft nearby.
class CObjectShot : public CEffectNode
{
public:
    CObjectShot(CUnit* owner, CUnit* target, uint32_t low, uint32_t high, uint32_t itemNumber,
                const ITEM_INFO* appearance);
    void Tick() override;
    // A hit object on the unit, added to the scene's weapon objects.
    void SpawnHit(CUnit* target);

    const ITEM_INFO* m_pAppearance = nullptr;
};
