/*
 * Holds the effect groups of one object, each under a 64-bit key, and runs those whose condition
 * bits are set. LoadFromData fills the groups; the condition setters then start and stop them by
 * comparing masks, and Tick advances the active ones and drops those that have ended. The mask in
 * m_nCondition and the keys in m_ActiveKeys are separate because a set bit may have no group and a
 * removed group may still be fading. World matrices belong in place before a group starts, since
 * Start plays its sound at the group's position.
 */
#include "engine/ConditionEffectSet.h"

#include "core/FixedField.h"
#include "data/GameData.h"
#include "engine/EffectManager.h"
#include "engine/effects/EffectPart.h"
#include "faces/EngineServices.h"
#include "platform/ByteReader.h"

#include <cstring>

namespace
{
// The engine sounds that other players' craft do without.
constexpr const char* kEngineSoundEntries[] = {"06400125.eff", "06400126.eff", "06400127.eff"};
} // namespace

// --- group -----------------------------------------------------------------------------------

CConditionEffectGroup::CConditionEffectGroup(const CONDITION_GROUP_RECORD& record, CConditionEffectSet* owner)
    : m_Record(record), m_pOwner(owner)
{
}

CConditionEffectGroup::~CConditionEffectGroup() = default;

void CConditionEffectGroup::AddEntry(const EFFECT_ENTRY_RECORD& record)
{
    m_Entries.push_back(std::make_unique<CEffectEntry>(record, this));
}

void CConditionEffectGroup::Start()
{
    // The value begins at 0 even when the range lies higher; the first animated Tick lifts it to
    // fRangeStart.
    m_fValue = 0.0f;
    for (auto& entry : m_Entries) entry->Start();
    m_bEmitting = 1;
    const std::string_view sound = FixedFieldText(m_Record.szSound, sizeof(m_Record.szSound));
    // The sound call takes a C string, so the view is copied into a std::string, which adds the
    // terminator.
    if (!sound.empty() && m_pOwner && m_pOwner->m_bSoundEnabled)
        AppPlaySoundByName(std::string(sound).c_str(), m_mWorld._41, m_mWorld._42, m_mWorld._43, true);
}

void CConditionEffectGroup::Restore()
{
    for (auto& entry : m_Entries) entry->Restore();
}

void CConditionEffectGroup::Invalidate()
{
    for (auto& entry : m_Entries) entry->Invalidate();
}

void CConditionEffectGroup::Delete()
{
    for (auto& entry : m_Entries) entry->Delete();
}

bool CConditionEffectGroup::HasLiveEffects() const
{
    for (const auto& entry : m_Entries)
        if (entry->GetObject()) return true;
    return false;
}

bool CConditionEffectGroup::Tick(float elapsed)
{
    // Both ends at 0 mean there is no range: m_fValue is then left alone and cannot keep the group
    // alive.
    const bool ranged = m_Record.fRangeStart != 0.0f || m_Record.fRangeEnd != 0.0f;
    if (m_Record.bAnimate && ranged)
    {
        m_fValue += elapsed * m_Record.fRate;
        // With a range of 2 to 10, a value still below 2 is set to 2. A step to 10.4 gives 10 with
        // bHold set, or 2 and a new round without it; the extra 0.4 is dropped.
        if (m_fValue < m_Record.fRangeStart)
            m_fValue = m_Record.fRangeStart;
        else if (m_fValue > m_Record.fRangeEnd)
            m_fValue = m_Record.bHold ? m_Record.fRangeEnd : m_Record.fRangeStart;
    }
    for (auto& entry : m_Entries) entry->Tick(elapsed);
    // The entries have already moved, so one that ended in this step no longer counts. A held
    // animation keeps the group going without live effects until its value reaches the range end.
    return HasLiveEffects() || (ranged && m_Record.bHold && m_fValue < m_Record.fRangeEnd);
}

// Particle entries only stop emitting and keep their object so that the particles in flight can
// fade; other kinds are released at once. The result is false as long as a particle object is
// left, so a caller must keep ticking the group instead of deleting it.
bool CConditionEffectGroup::StopGracefully()
{
    bool nothingLeft = true;
    for (auto& entry : m_Entries)
    {
        if (!entry->GetObject()) continue;
        if (entry->GetObjectKind() == EFFECT_KIND_PARTICLE)
        {
            entry->StopEmission();
            nothingLeft = false;
            m_bEmitting = 0;
        }
        else
        {
            entry->Invalidate();
            entry->Delete();
        }
    }
    return nothingLeft;
}

void CConditionEffectGroup::Seek(float time)
{
    m_fValue = 0.0f;
    for (auto& entry : m_Entries) entry->Seek(time);
}

void CConditionEffectGroup::SetDrawTag(int32_t tag)
{
    for (auto& entry : m_Entries) entry->m_nDrawTag = tag;
}

CEffectEntry* CConditionEffectGroup::FindEntry(std::string_view name) const
{
    for (const auto& entry : m_Entries)
        if (FixedFieldText(entry->m_Record.szEffectName, EFFECT_NAME_SIZE) == name) return entry.get();
    return nullptr;
}

void CConditionEffectGroup::RemoveEntries(std::string_view name)
{
    for (auto it = m_Entries.begin(); it != m_Entries.end();)
    {
        if (FixedFieldText((*it)->m_Record.szEffectName, EFFECT_NAME_SIZE) != name)
        {
            ++it;
            continue;
        }
        (*it)->Invalidate();
        (*it)->Delete();
        // erase returns the next entry, so the iterator is not advanced here. The count is lowered
        // to stay in step with the vector.
        it = m_Entries.erase(it);
        --m_Record.nEntryCount;
    }
}

// --- set -------------------------------------------------------------------------------------

CConditionEffectSet::CConditionEffectSet() = default;

CConditionEffectSet::~CConditionEffectSet()
{
    // This raw pointer leads into m_Groups, so it is dropped before the groups are destroyed.
    m_pPrimaryGroup = nullptr;
    m_Groups.clear();
    m_ActiveKeys.clear();
}

int CConditionEffectSet::Load(const char* name)
{
    if (!g_pEffectManager || !name) return 0;
    const CGameDataEntry* entry = g_pEffectManager->FindObjectInfo(name);
    if (!entry || !entry->GetData()) return 0;
    return LoadFromData(reinterpret_cast<const uint8_t*>(entry->GetData()), entry->GetSize());
}

// Returns 0 only when the header cannot be read; data that ends early still gives 1 with what was
// read so far. Groups already in the set are not cleared and keep their keys against newly read
// ones.
int CConditionEffectSet::LoadFromData(const uint8_t* data, size_t size)
{
    orv::ByteReader reader(data, size);
    if (!reader.read(m_Header)) return 0;
    for (int32_t g = 0; g < m_Header.nGroupCount; ++g)
    {
        CONDITION_GROUP_RECORD groupRecord;
        if (!reader.read(groupRecord)) break; // the entry ends before its groups do
        auto group = std::make_unique<CConditionEffectGroup>(groupRecord, this);
        for (int32_t e = 0; e < groupRecord.nEntryCount; ++e)
        {
            EFFECT_ENTRY_RECORD entryRecord;
            if (!reader.read(entryRecord)) break;
            group->AddEntry(entryRecord);
        }
        // The record may announce more entries than the data holds: 5 announced and 3 read leaves
        // 3 here. This must come before the group is moved into the map.
        group->m_Record.nEntryCount = static_cast<int32_t>(group->GetEntries().size());
        // A repeated key: the earlier group keeps it, the later one is read past.
        m_Groups.try_emplace(groupRecord.nKey, std::move(group));
    }
    return 1;
}

HRESULT CConditionEffectSet::InitDeviceObjects()
{
    // One-shot groups are left out here and in RestoreDeviceObjects, so recreating the device does
    // not play them again. Invalidate and Delete cover them too, because their resources must go
    // as well.
    for (uint64_t key : m_ActiveKeys)
        if (CConditionEffectGroup* group = GetGroup(key); group && !IsOneShotCondition(key)) group->Start();
    return S_OK;
}

HRESULT CConditionEffectSet::RestoreDeviceObjects()
{
    for (uint64_t key : m_ActiveKeys)
        if (CConditionEffectGroup* group = GetGroup(key); group && !IsOneShotCondition(key)) group->Restore();
    return S_OK;
}

HRESULT CConditionEffectSet::InvalidateDeviceObjects()
{
    for (uint64_t key : m_ActiveKeys)
        if (CConditionEffectGroup* group = GetGroup(key)) group->Invalidate();
    return S_OK;
}

HRESULT CConditionEffectSet::DeleteDeviceObjects()
{
    for (uint64_t key : m_ActiveKeys)
        if (CConditionEffectGroup* group = GetGroup(key)) group->Delete();
    return S_OK;
}

CConditionEffectGroup* CConditionEffectSet::GetGroup(uint64_t key) const
{
    auto it = m_Groups.find(key);
    return it == m_Groups.end() ? nullptr : it->second.get();
}

// A main bit without a group leaves the earlier main group in place. When called for rising bits,
// the highest main bit that has a group wins.
void CConditionEffectSet::UpdatePrimaryGroup(uint64_t key)
{
    if (key & m_nPrimaryMask)
        if (CConditionEffectGroup* group = GetGroup(key)) m_pPrimaryGroup = group;
}

// The key becomes active even without a group, which is why the loops over m_ActiveKeys test
// GetGroup for null. Start comes before Restore, as the entries go through the device stages in
// that order.
void CConditionEffectSet::StartGroupOf(uint64_t key)
{
    m_ActiveKeys.insert(key);
    if (CConditionEffectGroup* group = GetGroup(key))
    {
        group->Start();
        group->Restore();
    }
}

// Returns the mask to store: the new bits plus old ones whose groups still have to run out. With
// old 0b0101 and new 0b0100, the result is 0b0101 while the particles of bit 0 fade, and 0b0100 if
// nothing is left to fade.
uint64_t CConditionEffectSet::StopClearedBits(uint64_t oldMask, uint64_t newMask)
{
    uint64_t kept = newMask;
    for (int bit = 0; bit < 64; ++bit)
    {
        const uint64_t key = uint64_t{1} << bit;
        if (!(oldMask & key) || (newMask & key)) continue;
        CConditionEffectGroup* group = GetGroup(key);
        if (!group) continue;
        if (IsOneShotCondition(key))
            kept |= key; // plays on; Tick clears the bit when the group ends
        else if (!group->HasLiveEffects() || group->StopGracefully())
        {
            // erase reports whether the key was active, so a group that was not active is not
            // released here.
            if (m_ActiveKeys.erase(key))
            {
                group->Invalidate();
                group->Delete();
            }
        }
        else
            kept |= key; // particles still fading
    }
    return kept;
}

// Starts only the bits that are new in the mask; bits set before and after play on untouched.
// Returns 1 if at least one new bit has a group.
int CConditionEffectSet::SetCondition(uint64_t mask)
{
    m_pPrimaryGroup = nullptr;
    const uint64_t old = m_nCondition;
    const uint64_t kept = StopClearedBits(old, mask);
    bool newPrimary = false;
    int started = 0;
    for (int bit = 0; bit < 64; ++bit)
    {
        const uint64_t key = uint64_t{1} << bit;
        if (!(mask & key) || (old & key)) continue;
        StartGroupOf(key);
        if (GetGroup(key)) started = 1;
        if (!(key & m_nPrimaryMask)) continue;
        // A new main-animation bit decides even without a group: the old animation is over.
        newPrimary = true;
        if (CConditionEffectGroup* group = GetGroup(key)) m_pPrimaryGroup = group;
    }
    // Without a new main bit, the lowest one that stayed set and has a group leads. The test uses
    // mask and not kept, so a group that is merely fading out cannot become the main one.
    if (!newPrimary)
        for (int bit = 0; bit < 64; ++bit)
        {
            const uint64_t key = uint64_t{1} << bit;
            if ((mask & old & key & m_nPrimaryMask) && GetGroup(key))
            {
                m_pPrimaryGroup = GetGroup(key);
                break;
            }
        }
    m_nCondition = kept;
    return started;
}

void CConditionEffectSet::ResetCondition(uint64_t mask)
{
    m_nCondition = mask;
    m_ActiveKeys.clear();
    m_pPrimaryGroup = nullptr;
    for (int bit = 0; bit < 64; ++bit)
    {
        const uint64_t key = uint64_t{1} << bit;
        if (!(mask & key)) continue;
        // Inserted here as well because one-shot bits and bits without a group never reach
        // StartGroupOf. A one-shot group with nothing live is ended by the next Tick, unless a
        // held range is still climbing.
        m_ActiveKeys.insert(key);
        if (GetGroup(key) && !IsOneShotCondition(key))
        {
            StartGroupOf(key);
            UpdatePrimaryGroup(key);
        }
    }
}

// Unlike SetCondition, this starts each bit of the stored mask again, including those that were
// already running.
void CConditionEffectSet::SetConditionRestart(uint64_t mask)
{
    m_nCondition = StopClearedBits(m_nCondition, mask);
    m_ActiveKeys.clear();
    for (int bit = 0; bit < 64; ++bit)
    {
        const uint64_t key = uint64_t{1} << bit;
        if (!(m_nCondition & key)) continue;
        StartGroupOf(key);
        UpdatePrimaryGroup(key);
    }
}

void CConditionEffectSet::AddCondition(uint64_t key)
{
    // The bit is recorded before the group is looked up, so the mask reports it even when there is
    // nothing to start.
    m_nCondition |= key;
    CConditionEffectGroup* group = GetGroup(key);
    if (!group || group->GetEntries().empty()) return;
    StartGroupOf(key);
    UpdatePrimaryGroup(key);
}

void CConditionEffectSet::RemoveCondition(uint64_t key)
{
    // A bit that started nothing (no group, or an empty one) still leaves the mask: the mask is the
    // body condition the unit reports, and a bit its owner removed must not stay in it.
    if (!m_ActiveKeys.count(key))
    {
        m_nCondition &= ~key;
        return;
    }
    m_nCondition &= ~key;
    if (key & m_nPrimaryMask) m_pPrimaryGroup = nullptr;
    m_ActiveKeys.erase(key);
    CConditionEffectGroup* group = GetGroup(key);
    if (!group) return;
    // For a one-shot group the first test decides alone, so StopGracefully is not called and it
    // plays to its end. The bit has already left the mask; only the active key keeps the group
    // ticking.
    if (IsOneShotCondition(key) || (group->HasLiveEffects() && !group->StopGracefully()))
        m_ActiveKeys.insert(key); // runs out by itself
    else
    {
        group->Invalidate();
        group->Delete();
    }
}

int CConditionEffectSet::Tick(float elapsed)
{
    for (auto it = m_ActiveKeys.begin(); it != m_ActiveKeys.end();)
    {
        // The key is copied because the iterator's element is gone after the erase, while the bit
        // still has to be cleared.
        const uint64_t key = *it;
        CConditionEffectGroup* group = GetGroup(key);
        if (group && !group->Tick(elapsed))
        {
            group->Invalidate();
            group->Delete();
            // An ended main group stays the main one: a held animation keeps its last pose.
            it = m_ActiveKeys.erase(it);
            m_nCondition &= ~key;
        }
        else
            ++it;
    }
    return 1;
}

// Reaches idle groups too, so one that starts later is already in the right place. It also
// overwrites a matrix given by SetGroupMatrix, which therefore has to be called afterwards.
void CConditionEffectSet::SetWorldMatrix(const D3DXMATRIX& world)
{
    for (auto& [key, group] : m_Groups) group->m_mWorld = world;
}

void CConditionEffectSet::SetGroupMatrix(uint64_t key, const D3DXMATRIX& world)
{
    if (CConditionEffectGroup* group = GetGroup(key)) group->m_mWorld = world;
}

void CConditionEffectSet::SeekTime(float time)
{
    for (uint64_t key : m_ActiveKeys)
        if (CConditionEffectGroup* group = GetGroup(key); group && !IsOneShotCondition(key)) group->Seek(time);
}

bool CConditionEffectSet::IsAnyGroupRunning() const
{
    for (uint64_t key : m_ActiveKeys)
        if (const CConditionEffectGroup* group = GetGroup(key); group && group->HasLiveEffects()) return true;
    return false;
}

bool CConditionEffectSet::IsGroupRunning(uint64_t key) const
{
    const CConditionEffectGroup* group = GetGroup(key);
    return group && group->HasLiveEffects();
}

// The position is the one in the record, not moved by the group's world matrix. A missing group or
// entry gives the zero vector, which looks the same as an effect at the origin.
D3DXVECTOR3 CConditionEffectSet::FindEffect(uint64_t key, std::string_view name) const
{
    const CConditionEffectGroup* group = GetGroup(key);
    const CEffectEntry* entry = group ? group->FindEntry(name) : nullptr;
    return entry ? D3DXVECTOR3(entry->m_Record.vPosition) : D3DXVECTOR3(0, 0, 0);
}

D3DXMATRIX CConditionEffectSet::GetEffectMatrix(uint64_t key, std::string_view name) const
{
    D3DXMATRIX out;
    D3DXMatrixIdentity(&out);
    const CConditionEffectGroup* group = GetGroup(key);
    const CEffectEntry* entry = group ? group->FindEntry(name) : nullptr;
    if (!entry) return out;
    const D3DXVECTOR3 eye(entry->m_Record.vPosition), at(entry->m_Record.vTarget), up(0, 1, 0);
    D3DXMATRIX look;
    // The inverse of a view matrix places an object at the eye with its negative z axis towards
    // the target. An eye at (0,0,5) looking at the origin gives a plain shift by (0,0,5).
    D3DXMatrixLookAtRH(&look, &eye, &at, &up);
    D3DXMatrixInverse(&out, nullptr, &look);
    return out;
}

// Reaches only the groups loaded so far, so it has to follow the load.
void CConditionEffectSet::SetListener(int32_t tag)
{
    for (auto& [key, group] : m_Groups) group->SetDrawTag(tag);
}

void CConditionEffectSet::SetSoundEnabled(int32_t enabled)
{
    m_bSoundEnabled = enabled;
    for (auto& [key, group] : m_Groups)
        for (const char* name : kEngineSoundEntries) group->RemoveEntries(name);
}
