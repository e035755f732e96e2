/*
 * Emits, moves and ages the particles of one effect part. The system's Tick runs the timers for
 * emission, repeat and update; in an update it emits a burst if one is due, then steps the
 * particles, removing those whose own Tick returns false and adding trail copies. A particle may
 * carry a mesh or trace sub-effect, whose Tick can also end it. The timers live in the system's
 * copy of the record, where Reset starts them, and random values are drawn in a fixed order that
 * seeded runs depend on.
 */
#include "engine/effects/ParticleSystem.h"

#include "engine/Camera.h"
#include "engine/ConditionEffectSet.h"
#include "engine/EffectManager.h"
#include "engine/effects/EffectColor.h"
#include "engine/effects/EffectDetail.h"
#include "engine/effects/EffectRandom.h"
#include "engine/effects/ObjectEffect.h"
#include "engine/effects/TraceEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace
{
D3DXVECTOR3 Vec(const float v[3])
{
    return D3DXVECTOR3(v[0], v[1], v[2]);
}

// Three random values drawn in the order x, y, z, so that a seeded run replays.
D3DXVECTOR3 RandomVector(float ax, float bx, float ay, float by, float az, float bz)
{
    const float x = EffectRandomBetween(ax, bx);
    const float y = EffectRandomBetween(ay, by);
    const float z = EffectRandomBetween(az, bz);
    return D3DXVECTOR3(x, y, z);
}

// The translation is cleared because the vector is a direction; otherwise a velocity would gain
// the group's position.
D3DXVECTOR3 TurnByGroup(const D3DXVECTOR3& v, const D3DXMATRIX& group)
{
    D3DXMATRIX rotation = group;
    rotation._41 = rotation._42 = rotation._43 = 0.0f;
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &v, &rotation);
    return out;
}

D3DXVECTOR3 Translation(const D3DXMATRIX& m)
{
    return D3DXVECTOR3(m._41, m._42, m._43);
}

// A random index below the count; a count of 0 or less gives 0.
int32_t RandomFrame(int32_t count)
{
    return count > 0 ? EffectRand() % count : 0;
}
} // namespace

// --- particles -----------------------------------------------------------------------------

CParticle::CParticle(int32_t kind, CParticleSystem* system)
    : CEffectPart(EFFECT_KIND_PARTICLE), m_nKind(kind), m_pSystem(system)
{
}

CParticle::CParticle(const CParticle&) = default;

CParticle::~CParticle() = default;

// Builds the mesh or trace named for the current frame. Emit and the trail copies call it but
// StepFrames does not, so a particle keeps the sub-effect of the frame it began with. If the
// record cannot be fetched, the particle goes on without one.
void CParticle::CreateSubEffect()
{
    if (m_nKind == PARTICLE_KIND_PLAIN || !g_pEffectManager) return;
    // The frame index picks the sub-effect; one past the table has none.
    if (m_nFrame < 0 || m_nFrame >= EFFECT_NAME_TABLE_SIZE) return;
    const char* field = m_pSystem->m_Record.szNames[m_nFrame];
    // Bounded by the field size: a name that fills all 20 bytes would otherwise run on into the
    // next one.
    const std::string name(field, strnlen(field, EFFECT_NAME_SIZE));
    CEffectEntry* entry = m_pSystem->m_pEntry;
    if (m_nKind == PARTICLE_KIND_MESH)
    {
        OBJECT_EFFECT_RECORD record{};
        if (m_pMesh) m_pMesh->Hide();
        m_pMesh.reset();
        if (g_pEffectManager->GetEffectData(name, EFFECT_KIND_OBJECT, &record, sizeof(record)) < 0) return;
        m_pMesh = std::make_unique<CObjectEffect>(record, entry);
        m_pMesh->Reset();
        m_pMesh->Show();
    }
    // Unlike an entry's own trace, a particle's trail does not ask for graphics class 1 or 2.
    else if (m_nKind == PARTICLE_KIND_TRACE && !AreEffectsReduced())
    {
        TRACE_EFFECT_RECORD record{};
        m_pTrace.reset();
        if (g_pEffectManager->GetEffectData(name, EFFECT_KIND_TRACE, &record, sizeof(record)) < 0) return;
        if (!CTraceEffect::IsRecordUsable(record)) return;
        m_pTrace = std::make_unique<CTraceEffect>(record, entry);
        m_pTrace->AllocateSegments();
        m_pTrace->RestoreDeviceObjects();
    }
}

void CParticle::DestroySubEffect()
{
    if (m_pMesh) m_pMesh->Hide();
    m_pMesh.reset();
    m_pTrace.reset();
}

void CParticle::Move(float elapsed)
{
    const PARTICLE_EFFECT_RECORD& system = m_pSystem->m_Record;
    const bool turnsWithMotion = m_nKind == PARTICLE_KIND_MESH && !system.bFixedFacing;
    const D3DXVECTOR3 before = m_vPos;
    if (m_fOrbitAngle == 0.0f)
    {
        const D3DXVECTOR3 step = m_vAcceleration * m_fAge + m_vVelocity * elapsed;
        m_vPos += step;
        if (turnsWithMotion)
        {
            m_vFacing = step;
            m_vUp = D3DXVECTOR3(0, 1, 0);
        }
    }
    else
    {
        m_vPos += m_vAcceleration * m_fAge;
        D3DXMATRIX turn;
        // In orbit the velocity serves as the axis of the turn, and the angle and radial speed
        // apply once per step, whatever the elapsed time. Without acceleration, an offset of (2,
        // 0, 0) turned about y with a radial speed of 0.1 ends 2.1 from the origin.
        D3DXMatrixRotationAxis(&turn, &m_vVelocity, m_fOrbitAngle);
        D3DXVECTOR3 offset = m_vPos - m_vOrigin, turned, outward;
        D3DXVec3TransformCoord(&turned, &offset, &turn);
        D3DXVec3Normalize(&outward, &turned);
        m_vPos = m_vOrigin + turned + outward * m_fRadialSpeed;
        if (turnsWithMotion)
        {
            m_vFacing = m_vAcceleration * m_fAge + outward * m_fRadialSpeed;
            m_vUp = D3DXVECTOR3(0, 1, 0);
        }
    }
    m_vPos.y -= m_fGravity * m_fAge;

    const CEffectEntry* entry = m_pSystem->m_pEntry;
    if (entry && entry->m_Record.bFollowRotation && entry->GetGroup())
    {
        const D3DXMATRIX& group = entry->GetGroup()->m_mWorld;
        // Only the group's translation since the last step is passed on; its rotation was applied
        // to the velocity at emission. A group going from x = 10 to x = 12 moves the particle and
        // its orbit centre by 2, which keeps the orbit's radius. The stored matrix is replaced
        // only after the difference is taken.
        const D3DXVECTOR3 shift = Translation(group) - Translation(m_mGroup);
        m_mGroup = group;
        m_vPos += shift;
        m_vOrigin += shift;
        if (turnsWithMotion && system.nOrientation != 1) m_vFacing = m_vPos - before;
    }
}

bool CParticle::StepFrames(float elapsed)
{
    if (m_nSizeMode == 2 && m_nFrameMode == 0) return true;
    m_fFrameTimer += elapsed;
    // An interval of 0 or less stops the frame steps and the size steps alike.
    if (m_fFrameInterval > 0.0f && m_fFrameTimer > m_fFrameInterval)
    {
        if (m_nSizeMode == 1)
        {
            // A size of 1.0 with a change of -0.4 goes to 0.6, then 0.2; the third step gives -0.2
            // and ends the particle.
            m_fSize += m_fSizeChange;
            if (m_fSize < 0.0f) return false;
        }
        if (m_nFrameMode == 0)
            m_nFrame = RandomFrame(m_nFrameCount);
        else if (++m_nFrame >= m_nFrameCount)
            m_nFrame = 0;
        m_fFrameTimer = 0.0f;
    }
    return true;
}

bool CParticle::Tick(float elapsed)
{
    m_fLifeLeft -= elapsed;
    m_fAge += elapsed;
    if (m_fLifeLeft < 0.0f) return false;
    Move(elapsed);
    if (!StepFrames(elapsed)) return false;

    // Mesh and trace particles return from this switch, so the colour and spin steps below are
    // reached by plain ones only. A particle without its sub-effect stays until its lifetime or
    // its size ends it.
    switch (m_nKind)
    {
    case PARTICLE_KIND_MESH:
        if (!m_pMesh) return true;
        m_fDistance = m_pMesh->m_fDistance;
        return m_pMesh->Tick(elapsed) != 0;
    case PARTICLE_KIND_TRACE:
        if (!m_pTrace) return true;
        m_fDistance = m_pTrace->m_fDistance;
        return m_pTrace->Tick(elapsed) != 0;
    default:
        break;
    }
    if (!StepEffectColor(m_fColor, m_fColorChange, m_fColorDelay, m_pSystem->m_Record.nReboundCount, elapsed,
                         false))
        return false;
    const CEffectEntry* entry = m_pSystem->m_pEntry;
    if (entry && entry->m_Record.fSpinStep > 0.0f && entry->m_Record.fSpinInterval > 0.0f)
        StepEffectSpin(m_fSpinAngle, m_fSpinTimer, entry->m_Record.fSpinStep, entry->m_Record.fSpinInterval, elapsed);
    m_fDistance = D3DXVec3Length(&m_vPos);
    return true;
}

// --- the system ----------------------------------------------------------------------------

CParticleSystem::CParticleSystem(const PARTICLE_EFFECT_RECORD& record, CEffectEntry* entry)
    : CEffectPart(EFFECT_KIND_PARTICLE), m_Record(record), m_pEntry(entry)
{
    // Bounds the emission loop in Tick; a negative count becomes 0 and emits nothing.
    m_Record.nPerBurst = std::clamp(m_Record.nPerBurst, 0, PARTICLE_MAX_BURST);
}

CParticleSystem::~CParticleSystem()
{
    ClearParticles();
}

void CParticleSystem::ClearParticles()
{
    for (auto& particle : m_Particles) particle->DestroySubEffect();
    m_Particles.clear();
}

void CParticleSystem::Reset()
{
    // From 0 the countdown drops below 0 at the first update with time elapsed, so the first burst
    // comes at once rather than after an interval.
    m_Record.fBurstCountdown = 0.0f;
    m_Record.fEmitTimeLeft = m_Record.fEmitDuration;
    m_Record.fUpdateCountdown = 0.0f;
    if (m_Record.nShape == 0 && m_Record.bSquare)
        for (int i = 0; i < 3; ++i) m_Record.vEmitPoint[i] = EffectRandomBetween(m_Record.vEmitPoint[i], m_Record.vShape[i]);
    if (AreEffectsReduced())
    {
        m_Record.nPerBurst = 1;
        m_Record.nTrailCount = 0;
    }
}

void CParticleSystem::Emit(int32_t index)
{
    auto particle = std::make_unique<CParticle>(m_Record.nParticleKind, this);
    CParticle& p = *particle;
    p.m_fLifeLeft = m_Record.fLifetime;
    p.m_fSize = m_Record.fFixedSize;
    std::memcpy(p.m_fColor, m_Record.fStartColor, sizeof(p.m_fColor));
    std::memcpy(p.m_fColorChange, m_Record.fColorChange, sizeof(p.m_fColorChange));
    p.m_fSizeChange = m_Record.fSizeChange;

    const D3DXVECTOR3 point = Vec(m_Record.vEmitPoint);
    const float r = m_Record.fShapeRadius;
    switch (m_Record.nShape)
    {
    case 1:
        if (m_Record.bSquare)
        {
            // Drawn in separate statements because C++ does not fix the order in which function
            // arguments are evaluated; x has to come before z for a seeded run to repeat.
            const float x = EffectRandomBetween(r, -r);
            const float z = EffectRandomBetween(r, -r);
            p.m_vPos = D3DXVECTOR3(x + point.x, point.y, z + point.z);
        }
        else
        {
            // A zero vector gives no axis to turn about, so the ring falls back to the vertical
            // one.
            if (m_Record.vShape[0] == 0.0f && m_Record.vShape[1] == 0.0f && m_Record.vShape[2] == 0.0f)
                m_Record.vShape[1] = 1.0f;
            const D3DXVECTOR3 axis = Vec(m_Record.vShape), spoke(r, 0, 0);
            D3DXMATRIX turn;
            // The index spreads a burst round the ring: with a step of 0.5, particles 0, 1 and 2
            // sit at 0, 0.5 and 1 radian. Each burst starts again from index 0 and so uses the
            // same places.
            D3DXMatrixRotationAxis(&turn, &axis, static_cast<float>(index) * m_Record.fRingAngleStep);
            D3DXVec3TransformCoord(&p.m_vPos, &spoke, &turn);
            p.m_vPos += point;
        }
        break;
    case 2:
        p.m_vPos = point + RandomVector(r, -r, r, -r, r, -r);
        break;
    case 3:
        p.m_vPos = RandomVector(point.x, m_Record.vShape[0], point.y, m_Record.vShape[1], point.z, m_Record.vShape[2]);
        break;
    default:
        p.m_vPos = point;
        break;
    }

    const CConditionEffectGroup* group = m_pEntry ? m_pEntry->GetGroup() : nullptr;
    D3DXVECTOR3 origin(0, 0, 0);
    if (m_pEntry && group)
    {
        const D3DXVECTOR3 position = Vec(m_pEntry->m_Record.vPosition);
        D3DXVec3TransformCoord(&origin, &position, &group->m_mWorld);
    }
    // The shape's offset is added unturned, so a rotated group moves the centre of a ring but does
    // not tilt the ring.
    p.m_vPos += origin;
    p.m_vOrigin = origin;

    p.m_vAcceleration = Vec(m_Record.vAcceleration);
    const float j = m_Record.fVelocityJitter;
    // Each axis gets its own offset. A jitter of 1 gives 200 steps, from -1 to 0.99; a positive
    // jitter below 0.5 spans less than 1, so each axis gets the lower bound and no random number
    // is used up.
    p.m_vVelocity = Vec(m_Record.vBaseVelocity) + RandomVector(j, -j, j, -j, j, -j);
    if (m_pEntry && m_pEntry->m_Record.bFollowRotation && group)
    {
        p.m_vAcceleration = TurnByGroup(p.m_vAcceleration, group->m_mWorld);
        p.m_vVelocity = TurnByGroup(p.m_vVelocity, group->m_mWorld);
        // Move measures the group's first shift from this matrix, so it has to be the one the
        // particle was placed with.
        p.m_mGroup = group->m_mWorld;
    }

    p.m_fRadialSpeed = m_Record.fRadialSpeed;
    p.m_fGravity = m_Record.fGravity;
    p.m_fOrbitAngle = m_Record.fOrbitAngle;
    p.m_nFrameCount = m_Record.nFrameCount;
    p.m_fFrameInterval = m_Record.fFrameInterval;
    p.m_nFrameMode = m_Record.nFrameMode;
    p.m_nSizeMode = m_Record.nSizeMode;
    p.m_nFrame = m_Record.nFrameMode == 1 ? 0 : RandomFrame(m_Record.nFrameCount);
    p.m_fSizeRange[0] = m_Record.fSizeRange[0];
    p.m_fSizeRange[1] = m_Record.fSizeRange[1];
    if (m_Record.nSizeMode == 0)
        p.m_fSize = p.m_fBaseSize = EffectRandomBetween(m_Record.fSizeRange[0], m_Record.fSizeRange[1]);
    else
        p.m_fBaseSize = m_Record.fFixedSize;
    p.m_nTrailLeft = m_Record.nTrailCount;
    p.m_fColorDelay = m_Record.fColorDelay;
    if (m_pEntry && m_pEntry->m_Record.fSpinStep > 0.0f)
        p.m_fSpinAngle = EffectRandomBetween(m_pEntry->m_Record.fStartAngle[0], m_pEntry->m_Record.fStartAngle[1]);

    const D3DXVECTOR3 entryUp = m_pEntry ? Vec(m_pEntry->m_Record.vUp) : D3DXVECTOR3(0, 1, 0);
    switch (m_Record.nOrientation)
    {
    case 0:
        p.m_vFacing = p.m_vPos + p.m_vAcceleration + p.m_vVelocity;
        p.m_vUp = D3DXVECTOR3(0, 1, 0);
        break;
    case 1:
        p.m_vFacing = m_pEntry ? Vec(m_pEntry->m_Record.vTarget) : D3DXVECTOR3(0, 0, 1);
        p.m_vUp = entryUp;
        break;
    case 2:
    {
        const D3DXVECTOR3 random = RandomVector(1, -1, 1, -1, 1, -1);
        D3DXVec3Normalize(&p.m_vFacing, &random);
        p.m_vUp = entryUp;
        break;
    }
    case 3:
        p.m_vFacing = (g_pCamera ? g_pCamera->m_D3DCamera.GetViewDir() : D3DXVECTOR3(0, 0, 1)) + p.m_vPos;
        p.m_vUp = entryUp;
        break;
    default:
        break;
    }
    // Comes after the frame is chosen, because the frame index picks the sub-effect.
    p.CreateSubEffect();
    m_Particles.push_back(std::move(particle));
}

void CParticleSystem::StepParticles(float elapsed)
{
    m_fFarthest = 0.0f;
    std::vector<std::unique_ptr<CParticle>> trails;
    size_t kept = 0;
    for (size_t i = 0; i < m_Particles.size(); ++i)
    {
        std::unique_ptr<CParticle> particle = std::move(m_Particles[i]);
        std::unique_ptr<CParticle> copy;
        // Copied before the tick, so that the copy keeps the former position and colour for the
        // trail.
        if (m_Record.nTrailCount > 0) copy = std::make_unique<CParticle>(*particle);
        m_fFarthest = std::max(m_fFarthest, particle->m_fDistance);
        if (!particle->Tick(elapsed))
        {
            particle->DestroySubEffect();
            continue; // deleted with its copy
        }
        if (copy && particle->m_nTrailLeft >= 1)
        {
            // Only the newest copy extends the trail. With a count of 3, the first copy is left
            // with 2, its own copy with 1 and the next with 0, so one emitted particle leaves at
            // most three copies.
            particle->m_nTrailLeft = 0;
            --copy->m_nTrailLeft;
            bool clear = true;
            for (float& channel : copy->m_fColor)
            {
                // Each copy loses 0.03 in all four channels, so 0.50 becomes 0.47. Once they all
                // convert to byte 0 the copy is discarded, and the trail ends there because the
                // particle's own count is already 0.
                channel = std::max(channel - 0.03f, 0.0f);
                clear = clear && EffectColorByte(channel) == 0;
            }
            if (!clear)
            {
                D3DXVECTOR3 toward = particle->m_vPos - copy->m_vPos;
                D3DXVec3Normalize(&toward, &toward);
                // Puts the copy ahead of the particle along its last motion, by a tenth of the
                // copy's size: 0.2 for a size of 2.
                copy->m_vPos = particle->m_vPos + toward * (0.1f * copy->m_fSize);
                copy->CreateSubEffect();
                // Held apart until the loop is done, so that a new copy is not ticked in the step
                // that made it and the list does not grow while it is walked.
                trails.push_back(std::move(copy));
            }
        }
        // The kept index never passes i, so this slot was already emptied by a move; the survivors
        // keep their order.
        m_Particles[kept++] = std::move(particle);
    }
    m_Particles.resize(kept);
    for (auto& trail : trails) m_Particles.push_back(std::move(trail));
}

int CParticleSystem::Tick(float elapsed)
{
    if (!m_Record.bRepeat)
    {
        if (m_Record.fEmitTimeLeft < 0.0f && m_Particles.empty()) return 0;
        m_Record.fEmitTimeLeft -= elapsed;
    }
    else if (m_Record.fRepeatPeriod > 0.0f)
    {
        // The repeat countdown runs only when the emission time is spent and the last particle has
        // gone, so the pause is measured from the end of a run and not from its start.
        if (m_Record.fEmitTimeLeft >= 0.0f || !m_Particles.empty())
            m_Record.fEmitTimeLeft -= elapsed;
        else
        {
            m_Record.fRepeatCountdown -= elapsed;
            if (m_Record.fRepeatCountdown > 0.0f) return 1;
            m_Record.fRepeatCountdown = m_Record.fRepeatPeriod;
            m_Record.fEmitTimeLeft = m_Record.fEmitDuration - elapsed;
        }
    }

    m_Record.fUpdateCountdown -= elapsed;
    // Bursts and particle steps wait for this countdown, while the emission and repeat times above
    // go on between updates.
    if (m_Record.fUpdateCountdown >= 0.0f) return 1;

    if (m_Record.fEmitTimeLeft > 0.0f)
    {
        m_Record.fBurstCountdown -= elapsed;
        if (m_Record.fBurstCountdown < 0.0f)
        {
            for (int32_t i = 0; i < m_Record.nPerBurst; ++i) Emit(i);
            // Set anew rather than added to, so a long tick gives one burst and not several.
            m_Record.fBurstCountdown = m_Record.fBurstInterval;
        }
    }
    else if (m_Particles.empty())
        return 0;

    // Particles emitted just above are already in the list and get their first tick here.
    StepParticles(elapsed);
    m_Record.fUpdateCountdown = m_Record.fUpdateInterval;
    return 1;
}
