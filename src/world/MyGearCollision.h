#pragma once
// Collisions with the terrain, the map objects and the monsters near the craft.

#include "world/MyGear.h"

class CMyGearCollision
{
public:
    explicit CMyGearCollision(CMyGear& gear) : m_Gear(gear) {}
    CMyGearCollision(const CMyGearCollision&) = delete;
    CMyGearCollision& operator=(const CMyGearCollision&) = delete;

    // Collisions (MyGearCollision.cpp).
    void CollideTerrain();
    void CollideObjects(float elapsed);
    int CollideSweep(float elapsed, D3DXVECTOR3 current, D3DXVECTOR3 previous);

    // Collisions.
    float m_fCollisionCooldown = 0.0f;
    D3DXVECTOR3 m_vCollisionPoint{0.0f, 0.0f, 0.0f}; // where the craft last touched a monster
    BYTE m_nTouchingMonsters = 0;                    // the near-monster count of this frame
    BYTE m_byProximity[3] = {};                      // the other per-frame proximity bytes

private:
    CMyGear& m_Gear;

    void BounceOffSurface(const D3DXVECTOR3& normal, float s, float elapsed, const D3DXVECTOR3& from);
    void Spark(const D3DXVECTOR3& point) const;
    void ReportCollision(int kind, float cooldown);
    void LeaveFormationAfterCollision();
    float SpeedAfterHit() const;
};
