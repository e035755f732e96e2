#pragma once
// Effect kind 1: a textured quad facing the camera that steps through the cells of a frame sheet.

#include "engine/effects/EffectPart.h"
#include "engine/effects/EffectRecords.h"

class CEffectEntry;

// Frames of the sheet layouts 0 to 4 (2x2, 4x2, 4x4, 2x1, one cell); 0 for any other layout.
int32_t SpriteLayoutFrameCount(int32_t layout);

class CSpriteEffect : public CEffectPart
{
public:
    CSpriteEffect(const SPRITE_EFFECT_RECORD& record, CEffectEntry* entry);

    void Reset();
    // 0 once the colour rule has finished the sprite.
    int Tick(float elapsed);

    SPRITE_EFFECT_RECORD m_Record;
    int32_t m_nFrame = 0;
    float m_fUpdateCountdown = 0.0f;
    float m_fFrameTimer = 0.0f;
    float m_fSpinAngle = 0.0f; // the rotation about the view direction
    float m_fSpinTimer = 0.0f;
    CEffectEntry* m_pEntry;
};
