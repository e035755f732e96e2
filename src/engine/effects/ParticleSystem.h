#pragma once
// Effect kind 2: particles emitted in bursts from an emitter shape at the entry, moved by
// acceleration, velocity, gravity or an orbit, fading their colour and stepping their frames and
// spin; each may carry a mesh-object or trace sub-effect, or leave a chain of trailing copies.
// Only the update is here; the effect manager draws the particles.

#include "engine/effects/EffectPart.h"
#include "engine/effects/EffectRecords.h"
#include "platform/D3DXMath.h"

#include <memory>
#include <utility>
#include <vector>

class CEffectEntry;
class CObjectEffect;
class CParticleSystem;
class CTraceEffect;

// Bursts larger than this are clamped: a record cannot make a frame emit without bound.
constexpr int32_t PARTICLE_MAX_BURST = 1000;

enum PARTICLE_KIND : int32_t
{
    PARTICLE_KIND_MESH = 0,
    PARTICLE_KIND_PLAIN = 1,
    PARTICLE_KIND_TRACE = 2,
};

// An owned sub-effect that a copy of its particle does not share: the copy starts without one.
template <class T> class CSubEffect : public std::unique_ptr<T>
{
public:
    CSubEffect() = default;
    CSubEffect(const CSubEffect&) noexcept : std::unique_ptr<T>() {}
    CSubEffect& operator=(const CSubEffect&) noexcept
    {
        this->reset();
        return *this;
    }
    CSubEffect& operator=(std::unique_ptr<T> effect) noexcept
    {
        std::unique_ptr<T>::operator=(std::move(effect));
        return *this;
    }
};

class CParticle : public CEffectPart
{
public:
    CParticle(int32_t kind, CParticleSystem* system);
    ~CParticle() override;
    // A trailing copy has every field but the sub-effects, which it makes for itself.
    CParticle(const CParticle&);
    CParticle& operator=(const CParticle&) = delete;

    // false once the particle has died.
    bool Tick(float elapsed);
    void CreateSubEffect();
    void DestroySubEffect();

    int32_t m_nKind;
    float m_fSize = 0.0f;
    float m_fLifeLeft = 0.0f;
    float m_fAge = 0.0f;
    float m_fColor[4] = {};
    float m_fColorChange[4] = {};
    D3DXVECTOR3 m_vPos{0, 0, 0};
    D3DXVECTOR3 m_vAcceleration{0, 0, 0};
    D3DXVECTOR3 m_vVelocity{0, 0, 0}; // the orbit axis in orbit mode
    float m_fRadialSpeed = 0.0f;
    float m_fOrbitAngle = 0.0f;
    float m_fFrameInterval = 0.0f;
    int32_t m_nFrameMode = 0;
    int32_t m_nFrame = 0; // also the texture index
    float m_fSizeChange = 0.0f;
    float m_fBaseSize = 0.0f;
    float m_fSizeRange[2] = {};
    int32_t m_nSizeMode = 0;
    float m_fFrameTimer = 0.0f;
    int32_t m_nFrameCount = 0;
    float m_fGravity = 0.0f;
    int32_t m_nTrailLeft = 0;
    float m_fColorDelay = 0.0f;
    float m_fSpinAngle = 0.0f;
    float m_fSpinTimer = 0.0f;
    D3DXVECTOR3 m_vFacing{0, 0, 1}; // the look direction of mesh particles
    D3DXVECTOR3 m_vUp{0, 1, 0};
    D3DXVECTOR3 m_vOrigin{0, 0, 0};
    D3DXMATRIX m_mGroup{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    CParticleSystem* m_pSystem;
    CSubEffect<CObjectEffect> m_pMesh;
    CSubEffect<CTraceEffect> m_pTrace;

private:
    void Move(float elapsed);
    // false when the frame step killed the particle (its size fell below 0).
    bool StepFrames(float elapsed);
};

class CParticleSystem : public CEffectPart
{
public:
    CParticleSystem(const PARTICLE_EFFECT_RECORD& record, CEffectEntry* entry);
    ~CParticleSystem() override;

    void Reset();
    // 0 once finished: nothing emitting, nothing left.
    int Tick(float elapsed);
    void ClearParticles();
    void StopEmission() { m_Record.fEmitTimeLeft = 0.0f; }

    PARTICLE_EFFECT_RECORD m_Record;
    std::vector<std::unique_ptr<CParticle>> m_Particles; // in emission order
    CEffectEntry* m_pEntry;
    float m_fFarthest = 0.0f;

private:
    void Emit(int32_t index);
    void StepParticles(float elapsed);
};
