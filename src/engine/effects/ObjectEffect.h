#pragma once
// Effect kind 0: a small model of the effect manager, animated by a value (the model's animation
// time), by frames, or both, with a fading colour and a spin. Also the sub-effect of mesh
// particles.

#include "engine/effects/EffectPart.h"
#include "engine/effects/EffectRecords.h"

class CEffectEntry;

class CObjectEffect : public CEffectPart
{
public:
    CObjectEffect(const OBJECT_EFFECT_RECORD& record, CEffectEntry* entry);

    void Reset();
    // Asks for the model (queued when not loaded yet) and shows the effect.
    void Show();
    void Hide() { m_bVisible = 0; }
    // 0 once the colour rule has finished the effect.
    int Tick(float elapsed);
    // Moves the value range to start at the time, keeping its width and the value's place in it.
    void ShiftTime(float time);

    OBJECT_EFFECT_RECORD m_Record;
    int32_t m_nFrame = 0;
    int32_t m_nFrameCount = -1; // unknown until the model is loaded
    float m_fUpdateCountdown = 0.0f;
    float m_fFrameTimer = 0.0f;
    float m_fValue = 0.0f; // the model's animation time
    int32_t m_bVisible = 0;
    float m_fSpinAngle = 0.0f; // the extra billboard angle
    float m_fSpinTimer = 0.0f;
    float m_fStartAngle[2] = {};
    CEffectEntry* m_pEntry;
};
