/*
 * Animates one model effect: a value runs through a range, frames step on a timer, and shared step
 * functions drive the colour and the billboard spin. Reset puts the counters at their start, Show
 * asks for the model and marks the effect visible, and Tick advances it until the colour rule
 * reports the end. ShiftTime rewrites the range in the effect's own copy of the record.
 */
#include "engine/effects/ObjectEffect.h"

#include "engine/ConditionEffectSet.h"
#include "engine/EffectManager.h"
#include "engine/effects/EffectColor.h"
#include "engine/effects/EffectModelCache.h"
#include "engine/effects/EffectRandom.h"

#include <cstring>
#include <string>

namespace
{
std::string ModelName(const OBJECT_EFFECT_RECORD& record)
{
    return std::string(record.szModelName, strnlen(record.szModelName, sizeof(record.szModelName)));
}
} // namespace

CObjectEffect::CObjectEffect(const OBJECT_EFFECT_RECORD& record, CEffectEntry* entry)
    : CEffectPart(EFFECT_KIND_OBJECT), m_Record(record), m_pEntry(entry)
{
}

void CObjectEffect::Reset()
{
    m_fValue = m_Record.fRangeStart;
    m_nFrame = 0;
    m_nFrameCount = -1;
    m_fUpdateCountdown = 0.0f;
    m_fFrameTimer = 0.0f;
    m_fSpinAngle = 0.0f;
    m_fSpinTimer = 0.0f;
    if (m_pEntry)
    {
        const float* bounds = m_pEntry->m_Record.fStartAngle;
        if (bounds[0] != 0.0f || bounds[1] != 0.0f)
            for (float& angle : m_fStartAngle) angle = EffectRandomBetween(bounds[0], bounds[1]);
    }
}

void CObjectEffect::Show()
{
    const std::string name = ModelName(m_Record);
    if (!name.empty() && g_pEffectManager)
        if (CXModel* model = g_pEffectManager->GetModel(name)) m_nFrameCount = GetEffectModelFrameCount(*model);
    m_bVisible = 1;
}

int CObjectEffect::Tick(float elapsed)
{
    m_fUpdateCountdown -= elapsed;
    const std::string name = ModelName(m_Record);
    CXModel* model = g_pEffectManager && !name.empty() ? g_pEffectManager->FindModel(name) : nullptr;
    bool finished = false;
    if (m_fUpdateCountdown < 0.0f)
    {
        const int32_t mode = m_Record.nAnimationMode;
        const bool frames = mode == 1 || mode == 2;
        // A count of -1 means that Show did not get the model, so the count is tried again in each
        // update until the model is found.
        if (frames && m_nFrameCount == -1 && model) m_nFrameCount = GetEffectModelFrameCount(*model);
        if (mode == 0 || mode == 2)
        {
            m_fValue += elapsed * m_Record.fValueRate;
            const float start = m_Record.fRangeStart, end = m_Record.fRangeEnd;
            // A range of (0, 0) lets the value run without limit. In a range of 10 to 20, a value
            // of 20.5 becomes 20 with the hold flag and 10 without it; the overshoot is not
            // carried over.
            if (start != 0.0f || end != 0.0f)
            {
                if (m_fValue < start)
                    m_fValue = start;
                else if (m_fValue > end)
                    m_fValue = m_Record.bHold ? end : start;
            }
        }
        if (frames)
        {
            m_fFrameTimer += elapsed;
            if (m_fFrameTimer > m_Record.fFrameInterval)
            {
                ++m_nFrame;
                if (m_nFrame >= m_nFrameCount)
                    m_nFrame = m_Record.bFrameLoop ? 0 : m_nFrameCount - 1;
                m_fFrameTimer = 0.0f;
            }
        }
        // While the frame count is still -1, the branch without looping sets the frame to -1 - 1 =
        // -2; this brings it back to 0.
        if (m_nFrame < 1) m_nFrame = 0;
        finished = !StepEffectColor(m_Record.fColor, m_Record.fColorChange, m_Record.fColorDelay,
                                    m_Record.nReboundCount, elapsed, true);
        if (m_pEntry && m_pEntry->m_Record.bBillboard && m_pEntry->m_Record.fSpinInterval > 0.0f)
            StepEffectSpin(m_fSpinAngle, m_fSpinTimer, m_pEntry->m_Record.fSpinStep, m_pEntry->m_Record.fSpinInterval,
                           elapsed);
        m_fUpdateCountdown = 0.0f;
    }
    if (model) m_fDistance = GetEffectModelRadius(*model);
    return finished ? 0 : 1;
}

void CObjectEffect::ShiftTime(float time)
{
    const float width = m_Record.fRangeEnd - m_Record.fRangeStart;
    // Needs the old range start, so it comes before the start is overwritten. A range of 10 to 30
    // with the value at 15, shifted to 100, becomes 100 to 120 with the value at 105.
    m_fValue = time + (m_fValue - m_Record.fRangeStart);
    m_Record.fRangeEnd = time + width;
    m_Record.fRangeStart = time;
}
