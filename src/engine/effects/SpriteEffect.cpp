/*
 * Steps a sprite's sheet cell, colour and spin angle over time, with Reset putting the counters
 * back to their start. The cells run through once and hold on the last one, and only the colour
 * step can finish the sprite. Start angle and spin settings are read through the owning entry, so
 * a sprite without one does not spin.
 */
#include "engine/effects/SpriteEffect.h"

#include "engine/ConditionEffectSet.h"
#include "engine/effects/EffectColor.h"
#include "engine/effects/EffectRandom.h"

int32_t SpriteLayoutFrameCount(int32_t layout)
{
    static constexpr int32_t kFrames[] = {4, 8, 16, 2, 1};
    return layout >= 0 && layout < 5 ? kFrames[layout] : 0;
}

CSpriteEffect::CSpriteEffect(const SPRITE_EFFECT_RECORD& record, CEffectEntry* entry)
    : CEffectPart(EFFECT_KIND_SPRITE), m_Record(record), m_pEntry(entry)
{
    m_fDistance = record.fSize;
}

void CSpriteEffect::Reset()
{
    m_nFrame = 0;
    m_fUpdateCountdown = 0.0f;
    m_fFrameTimer = 0.0f;
    m_fSpinAngle = 0.0f;
    m_fSpinTimer = 0.0f;
    if (m_pEntry)
    {
        const float* bounds = m_pEntry->m_Record.fStartAngle;
        if (bounds[0] != 0.0f || bounds[1] != 0.0f) m_fSpinAngle = EffectRandomBetween(bounds[0], bounds[1]);
    }
}

int CSpriteEffect::Tick(float elapsed)
{
    m_fUpdateCountdown -= elapsed;
    // Every full pass leaves the countdown at 0, so a positive step gets through and a zero step
    // returns here.
    if (m_fUpdateCountdown >= 0.0f) return 1;
    m_fFrameTimer += elapsed;
    if (m_fFrameTimer > m_Record.fFrameInterval)
    {
        // Layout 3 has 2 cells, so the frame stops at 1; an unknown layout gives -1 and the frame
        // stays at 0.
        const int32_t last = SpriteLayoutFrameCount(m_Record.nGridCode) - 1;
        if (m_nFrame < last) ++m_nFrame;
        m_fFrameTimer = 0.0f;
    }
    const bool running = StepEffectColor(m_Record.fColor, m_Record.fColorChange, m_Record.fColorDelay,
                                         m_Record.nReboundCount, elapsed, true);
    if (m_pEntry && m_pEntry->m_Record.fSpinStep > 0.0f && m_pEntry->m_Record.fSpinInterval > 0.0f)
        StepEffectSpin(m_fSpinAngle, m_fSpinTimer, m_pEntry->m_Record.fSpinStep, m_pEntry->m_Record.fSpinInterval,
                       elapsed);
    m_fUpdateCountdown = 0.0f;
    return running ? 1 : 0;
}
