// Formation steering, taxi steps and aim points of the own craft.
// Least form until these are built: a taxi step lands on its target at once and a turn on the
// spot ends at once (the turns at the map's edge last while they are selected); the placement
// step draws the shadow and clears the frame's proximity counts; formation steering, the aim
// points, the weapon reports and the bits' local moves do nothing.

#include "world/MyGear.h"

#include "app/AppServices.h"
#include "core/ByteReader.h"
#include "engine/ConditionEffectSet.h"
#include "engine/Scene.h"
#include "engine/SoundManager.h"
#include "world/AttackManager.h"
#include "world/MyGearInternal.h"
#include "world/OtherGear.h"

#include <cmath>

using namespace mygear;

namespace
{
constexpr int32_t kReloadSound = 9; // the secondary weapon refilled
constexpr float kTaxiStepKind = 1.0f, kTurnLeftKind = 2.0f, kTurnRightKind = 3.0f;

float TileCentre(float coordinate)
{
    return static_cast<float>(TileIndexOf(coordinate)) * 40.0f + 20.0f;
}
} // namespace

void CMyGear::UpdateFormationSteering() {}

void CMyGear::UpdateTaxiStep(float)
{
    if (m_fTurnKind == kTaxiStepKind)
    {
        m_vPos = m_vTaxiTarget;
        SnapToTileCentre();
    }
    if (m_fTurnKind == kTaxiStepKind || m_fTurnKind == kTurnLeftKind || m_fTurnKind == kTurnRightKind)
    {
        m_fTurnKind = 0.0f;
        m_fTaxiProgress = 0.0f;
        m_bTaxiRunning = 0;
    }
    if (g_fBattleCooldown <= 5.0f) g_fBattleCooldown = 5.0f;
}

void CMyGear::SnapToTileCentre()
{
    m_vPos.x = TileCentre(m_vPos.x);
    m_vPos.z = TileCentre(m_vPos.z);
    D3DXVECTOR3 ahead = m_vPos + m_vForward * 40.0f;
    ahead.x = TileCentre(ahead.x);
    ahead.z = TileCentre(ahead.z);
    m_vForward = Unit(ahead - m_vPos);
}

int CMyGear::IsTaxiTargetTaken() const
{
    if (!g_pScene) return 0;
    for (const auto& [index, gear] : g_pScene->m_OtherGears)
        if (gear && Length(gear->m_vPos - m_vTaxiTarget) <= 5.0f) return 1;
    return 0;
}

void CMyGear::TestTaxiCollision(float) {}

void CMyGear::UpdateForwardAimPoint() {}

void CMyGear::UpdateRadarAimPoint() {}

void CMyGear::SendWeaponVelocity() {}

void CMyGear::OnPrimaryBulletsReloaded(const uint8_t* body, size_t length)
{
    if (m_pPrimaryAttack) m_pPrimaryAttack->OnBulletReloaded(body, length);
}

void CMyGear::OnSecondaryBulletsReloaded(const uint8_t* body, size_t length)
{
    if (!m_pSecondaryAttack) return;
    if (CSoundManager* sounds = GetAppSoundManager()) sounds->PlayEffectSound(kReloadSound, m_vPos, TRUE);
    m_pSecondaryAttack->OnBulletReloaded(body, length);
}

void CMyGear::UpdatePlacement(float elapsed)
{
    UpdateShadow();
    m_nTouchingMonsters = 0;
    m_byProximity[0] = m_byProximity[1] = m_byProximity[2] = 0;
    if (!m_pEffectSet) return;
    m_pEffectSet->SetWorldMatrix(m_matWorld);
    m_pEffectSet->Tick(elapsed);
}

void CMyGear::MoveBitLocally(CMonsterUnit&) {}
