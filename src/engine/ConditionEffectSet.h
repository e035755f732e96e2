#pragma once
// The visual and sound dress of one world thing: one effect group per body-condition bit, loaded
// from an entry of "objectInfo.inf". Switching the owner's 64-bit condition mask starts the groups
// of bits that come on and stops those that go off; groups whose effects run out stop by
// themselves and clear their bit. The effect manager draws the parts; nothing here draws.

#include "core/BlockPool.h"
#include "engine/effects/EffectRecords.h"
#include "platform/D3DXMath.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

class CConditionEffectGroup;
class CConditionEffectSet;
class CEffectPart;
class IDirect3DTexture9;

// Bits of the low word whose groups play to their end once set; every other bit is sustained.
constexpr uint64_t CONDITION_ONE_SHOT_BITS = 0x1000 | 0x20000 | 0x80000;
inline bool IsOneShotCondition(uint64_t key)
{
    return (key & CONDITION_ONE_SHOT_BITS) != 0 && (key & ~CONDITION_ONE_SHOT_BITS) == 0;
}

// One effect of a group: it creates, ticks and deletes one effect object of its kind.
class CEffectEntry
{
public:
    CEffectEntry(const EFFECT_ENTRY_RECORD& record, CConditionEffectGroup* group);
    ~CEffectEntry();
    CEffectEntry(const CEffectEntry&) = delete;
    CEffectEntry& operator=(const CEffectEntry&) = delete;
    // Made and freed in numbers as conditions switch: the blocks come from the pools.
    static void* operator new(size_t size) { return AllocPooledObject(size); }
    static void operator delete(void* entry, size_t size) { FreePooledObject(entry, size); }

    // Restarts a running object, or makes one from the entry's effect-info record.
    void Start();
    void Restore();
    void Invalidate();
    // Deletes the object; the entry stays, inactive.
    void Delete();
    // false when the entry has no object (any more).
    bool Tick(float elapsed);
    // A particle system stops emitting and lets its particles run out.
    void StopEmission();
    // Mesh objects move their value range to the time (a weapon's elevation frame).
    void Seek(float time);

    // The effect object: a CObjectEffect, CSpriteEffect, CParticleSystem or CTraceEffect by
    // m_nObjectKind; null before the first start and after deletion.
    CEffectPart* GetObject() const { return m_pObject.get(); }
    int32_t GetObjectKind() const { return m_nObjectKind; }
    CConditionEffectGroup* GetGroup() const { return m_pGroup; }
    // The texture set at run time that replaces the records' textures; null for none.
    void SetTextureOverride(IDirect3DTexture9* texture) { m_pTextureOverride = texture; }
    IDirect3DTexture9* GetTextureOverride() const { return m_pTextureOverride; }

    EFFECT_ENTRY_RECORD m_Record{};
    int32_t m_bActive = 0;
    float m_fDelayLeft = 0.0f;
    int32_t m_nDrawTag = 0; // 0: none; n > 0: drawn into equipment preview slot n - 1
    int32_t m_nAlpha = 255; // written by the effect pass each time it collects the set
    int32_t m_nIntensity = 0; // written by the sun into its object, sprite and particle effects

private:
    void DeleteObject();

    std::unique_ptr<CEffectPart> m_pObject;
    int32_t m_nObjectKind = -1;
    CConditionEffectGroup* m_pGroup;
    IDirect3DTexture9* m_pTextureOverride = nullptr;
};

class CConditionEffectGroup
{
public:
    CConditionEffectGroup(const CONDITION_GROUP_RECORD& record, CConditionEffectSet* owner);
    ~CConditionEffectGroup();
    CConditionEffectGroup(const CConditionEffectGroup&) = delete;
    CConditionEffectGroup& operator=(const CConditionEffectGroup&) = delete;
    // Made and freed with every effect set: the blocks come from the pools.
    static void* operator new(size_t size) { return AllocPooledObject(size); }
    static void operator delete(void* group, size_t size) { FreePooledObject(group, size); }

    void Start();
    void Restore();
    void Invalidate();
    void Delete();
    // false once nothing runs any more.
    bool Tick(float elapsed);
    bool HasLiveEffects() const;
    // Particle systems stop emitting, everything else goes at once; true when nothing is left.
    bool StopGracefully();
    void Seek(float time);
    void SetDrawTag(int32_t tag);
    // The first entry whose effect-file name equals the text.
    CEffectEntry* FindEntry(std::string_view name) const;
    // Stops, deletes and removes every entry of that effect-file name.
    void RemoveEntries(std::string_view name);

    const std::vector<std::unique_ptr<CEffectEntry>>& GetEntries() const { return m_Entries; }
    CConditionEffectSet* GetOwner() const { return m_pOwner; }
    void AddEntry(const EFFECT_ENTRY_RECORD& record);

    CONDITION_GROUP_RECORD m_Record{};
    float m_fValue = 0.0f;
    D3DXMATRIX m_mWorld{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int32_t m_bEmitting = 1;

private:
    std::vector<std::unique_ptr<CEffectEntry>> m_Entries;
    CConditionEffectSet* m_pOwner;
};

class CConditionEffectSet
{
public:
    CConditionEffectSet();
    ~CConditionEffectSet();
    CConditionEffectSet(const CConditionEffectSet&) = delete;
    CConditionEffectSet& operator=(const CConditionEffectSet&) = delete;

    // Loads the set from the objectInfo.inf entry of the name ("%08d"); 0 without an effect
    // manager or entry.
    int Load(const char* name);
    // The same from an entry's bytes; groups and entries that do not fit are dropped.
    int LoadFromData(const uint8_t* data, size_t size);

    HRESULT InitDeviceObjects();
    HRESULT RestoreDeviceObjects();
    HRESULT InvalidateDeviceObjects();
    HRESULT DeleteDeviceObjects();

    // 1 when a bit that goes on has a group to start (the change shows), else 0.
    int SetCondition(uint64_t mask);
    void ResetCondition(uint64_t mask);
    void SetConditionRestart(uint64_t mask);
    void AddCondition(uint64_t key);
    void RemoveCondition(uint64_t key);
    int Tick(float elapsed);

    void SetWorldMatrix(const D3DXMATRIX& world);
    void SetGroupMatrix(uint64_t key, const D3DXMATRIX& world);
    void SeekTime(float time);
    bool IsAnyGroupRunning() const;
    bool IsGroupRunning(uint64_t key) const;
    CConditionEffectGroup* GetGroup(uint64_t key) const;
    // The position of the first entry of the key's group with that effect-file name; 0 when none.
    D3DXVECTOR3 FindEffect(uint64_t key, std::string_view name) const;
    // The entry's facing as a world matrix (its look-at inverted); the identity when none.
    D3DXMATRIX GetEffectMatrix(uint64_t key, std::string_view name) const;
    void SetListener(int32_t tag);
    // Stores the sound flag and removes the three engine-sound entries from every group.
    void SetSoundEnabled(int32_t enabled);

    uint64_t GetCondition() const { return m_nCondition; }
    const std::set<uint64_t>& GetActiveKeys() const { return m_ActiveKeys; }
    const std::map<uint64_t, std::unique_ptr<CConditionEffectGroup>>& GetGroups() const { return m_Groups; }
    CConditionEffectGroup* GetPrimaryGroup() const { return m_pPrimaryGroup; }
    // Play time and length (the end of its value range) of the primary group; 0 without one.
    float GetPrimaryTime() const { return m_pPrimaryGroup ? m_pPrimaryGroup->m_fValue : 0.0f; }
    float GetPrimaryLength() const { return m_pPrimaryGroup ? m_pPrimaryGroup->m_Record.fRangeEnd : 0.0f; }

    OBJECTINFO_HEADER m_Header{};
    int32_t m_bSoundEnabled = 1;
    uint64_t m_nPrimaryMask = 0; // written by owners: the group started for such a bit is primary

private:
    void StartGroupOf(uint64_t key);
    // Keeps the bits of the old mask that go off but must play on (step shared by two switches).
    uint64_t StopClearedBits(uint64_t oldMask, uint64_t newMask);
    void UpdatePrimaryGroup(uint64_t key);

    std::map<uint64_t, std::unique_ptr<CConditionEffectGroup>> m_Groups;
    uint64_t m_nCondition = 0;
    std::set<uint64_t> m_ActiveKeys;
    CConditionEffectGroup* m_pPrimaryGroup = nullptr;
};

// The block sizes of the pools the application registers before its loop, 1024 blocks each.
inline constexpr uint32_t EFFECT_POOL_BLOCK_SIZES[] = {sizeof(CConditionEffectGroup), sizeof(CEffectEntry)};
inline constexpr uint32_t EFFECT_POOL_BLOCKS = 1024;
