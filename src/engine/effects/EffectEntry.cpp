/*
 * Gives life to one entry of an effect group: it turns the entry's record into an object, sprite,
 * particle or trace part, advances that part and removes it when it has finished. m_nObjectKind
 * names the class behind m_pObject, and the casts depend on the two being changed together. Start
 * creates or resets the part and arms the delay; Tick counts the delay down, then drives the part
 * until it reports that it has stopped. Restore and Invalidate handle device resources in between,
 * and DeleteObject is the common way out.
 */
#include "engine/ConditionEffectSet.h"

#include "engine/EffectManager.h"
#include "engine/effects/EffectDetail.h"
#include "engine/effects/ObjectEffect.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/SpriteEffect.h"
#include "engine/effects/TraceEffect.h"
#include "platform/DebugOut.h"

#include <cstring>
#include <string_view>

namespace
{
// Enough for the largest part record.
union PART_RECORD
{
    // GetEffectData fills the union, and its return value tells which member was written. Only
    // that member may be read.
    OBJECT_EFFECT_RECORD object;
    SPRITE_EFFECT_RECORD sprite;
    PARTICLE_EFFECT_RECORD particle;
    TRACE_EFFECT_RECORD trace;
};
} // namespace

CEffectEntry::CEffectEntry(const EFFECT_ENTRY_RECORD& record, CConditionEffectGroup* group)
    : m_Record(record), m_pGroup(group)
{
}

CEffectEntry::~CEffectEntry()
{
    // Must come before DeleteObject, because a trace can release its device objects only while it
    // still exists.
    if (m_bActive) Invalidate();
    DeleteObject();
}

void CEffectEntry::Start()
{
    // An active entry with a part is rewound in place, without a new lookup. An entry whose
    // earlier start produced no part goes through the lookup again.
    if (m_bActive && m_pObject)
    {
        switch (m_nObjectKind)
        {
        case EFFECT_KIND_OBJECT: static_cast<CObjectEffect*>(m_pObject.get())->Reset(); break;
        case EFFECT_KIND_SPRITE: static_cast<CSpriteEffect*>(m_pObject.get())->Reset(); break;
        case EFFECT_KIND_PARTICLE: static_cast<CParticleSystem*>(m_pObject.get())->Reset(); break;
        case EFFECT_KIND_TRACE:
        {
            auto* trace = static_cast<CTraceEffect*>(m_pObject.get());
            // A trace is restarted by throwing its segments away and allocating new ones: release,
            // free, allocate, in that order.
            trace->ReleaseSegments();
            trace->FreeSegments();
            trace->AllocateSegments();
            break;
        }
        default: break;
        }
    }
    else if (g_pEffectManager)
    {
        // A view into the entry's own record, bounded by the field size in case the name has no
        // terminator.
        const std::string_view name(m_Record.szEffectName, strnlen(m_Record.szEffectName, EFFECT_NAME_SIZE));
        PART_RECORD record{};
        switch (g_pEffectManager->GetEffectData(name, m_Record.nKind, &record, sizeof(record)))
        {
        case EFFECT_KIND_OBJECT:
        {
            auto object = std::make_unique<CObjectEffect>(record.object, this);
            object->Reset();
            m_pObject = std::move(object);
            m_nObjectKind = EFFECT_KIND_OBJECT;
            break;
        }
        case EFFECT_KIND_SPRITE:
        {
            // A layout with no frames is refused before a sprite is built. The entry then has no
            // part, and the next Tick returns false.
            if (SpriteLayoutFrameCount(record.sprite.nGridCode) == 0)
            {
                DbgOut("sprite %.*s: frame layout %d outside 0..4, refused", static_cast<int>(name.size()),
                       name.data(), record.sprite.nGridCode);
                break;
            }
            auto sprite = std::make_unique<CSpriteEffect>(record.sprite, this);
            sprite->Reset();
            m_pObject = std::move(sprite);
            m_nObjectKind = EFFECT_KIND_SPRITE;
            break;
        }
        case EFFECT_KIND_PARTICLE:
        {
            auto system = std::make_unique<CParticleSystem>(record.particle, this);
            system->Reset();
            m_pObject = std::move(system);
            m_nObjectKind = EFFECT_KIND_PARTICLE;
            break;
        }
        case EFFECT_KIND_TRACE:
        {
            // When traces are not allowed or the record is unusable, the entry likewise stays
            // without a part.
            if (!AreTracesAllowed() || !CTraceEffect::IsRecordUsable(record.trace)) break;
            auto trace = std::make_unique<CTraceEffect>(record.trace, this);
            trace->AllocateSegments();
            m_pObject = std::move(trace);
            m_nObjectKind = EFFECT_KIND_TRACE;
            break;
        }
        default: break;
        }
    }
    // Runs for restarts and new parts alike, and even when no part could be made, so an active
    // entry may hold a null object.
    m_fDelayLeft = m_Record.fDelay;
    m_bActive = 1;
}

void CEffectEntry::Restore()
{
    if (!m_pObject) return;
    if (m_nObjectKind == EFFECT_KIND_OBJECT) static_cast<CObjectEffect*>(m_pObject.get())->Show();
    if (m_nObjectKind == EFFECT_KIND_TRACE) static_cast<CTraceEffect*>(m_pObject.get())->RestoreDeviceObjects();
}

void CEffectEntry::Invalidate()
{
    if (m_bActive && m_pObject && m_nObjectKind == EFFECT_KIND_TRACE)
        static_cast<CTraceEffect*>(m_pObject.get())->InvalidateDeviceObjects();
}

void CEffectEntry::DeleteObject()
{
    if (!m_pObject) return;
    // The parts' own destructors leave the draw list and release particles and segments.
    if (m_nObjectKind == EFFECT_KIND_OBJECT) static_cast<CObjectEffect*>(m_pObject.get())->Hide();
    m_pObject.reset();
    // Marks the entry as having no kind, so that no later cast matches.
    m_nObjectKind = -1;
}

void CEffectEntry::Delete()
{
    if (!m_bActive) return;
    DeleteObject();
    m_bActive = 0;
}

// Returns true while the entry still counts as running, which includes waiting for its delay, and
// false once there is no part.
bool CEffectEntry::Tick(float elapsed)
{
    if (!m_pObject) return false;
    if (!m_bActive) return true;
    m_fDelayLeft -= elapsed;
    // The part gets the full elapsed time on the tick that ends the delay. With a delay of 0.5 and
    // ticks of 0.3, the first leaves 0.2, and the second brings it to -0.1 and passes 0.3 on.
    if (m_fDelayLeft > 0.0f) return true;
    int running = 0;
    switch (m_nObjectKind)
    {
    case EFFECT_KIND_OBJECT: running = static_cast<CObjectEffect*>(m_pObject.get())->Tick(elapsed); break;
    case EFFECT_KIND_SPRITE: running = static_cast<CSpriteEffect*>(m_pObject.get())->Tick(elapsed); break;
    case EFFECT_KIND_PARTICLE: running = static_cast<CParticleSystem*>(m_pObject.get())->Tick(elapsed); break;
    case EFFECT_KIND_TRACE: running = static_cast<CTraceEffect*>(m_pObject.get())->Tick(elapsed); break;
    default: break;
    }
    if (running) return true;
    DeleteObject();
    m_bActive = 0;
    return false;
}

void CEffectEntry::StopEmission()
{
    if (m_pObject && m_nObjectKind == EFFECT_KIND_PARTICLE)
        static_cast<CParticleSystem*>(m_pObject.get())->StopEmission();
}

void CEffectEntry::Seek(float time)
{
    if (m_pObject && m_nObjectKind == EFFECT_KIND_OBJECT)
        static_cast<CObjectEffect*>(m_pObject.get())->ShiftTime(time);
}
