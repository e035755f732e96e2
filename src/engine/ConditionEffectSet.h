#pragma once
// The effect groups of one world object, started and stopped by its condition bits.
// Least form until the effects are built: it keeps the 64-bit condition mask as the real set
// would after each operation (the one-shot and fading rules aside), records the operations in
// order for tests, and answers entry lookups from a table the caller fills. Load succeeds unless
// the name is listed in MissingEntries().

#include "platform/D3DXMath.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// One group of the set; the least form keeps none of its own.
class CConditionEffectGroup
{
};

class CConditionEffectSet
{
public:
    virtual ~CConditionEffectSet() = default;

    // 1 when the objectInfo entry of the name exists.
    int Load(const char* name)
    {
        m_strName = name ? name : "";
        return MissingEntries().count(m_strName) ? 0 : 1;
    }
    HRESULT InitDeviceObjects() { return 0; }
    HRESULT RestoreDeviceObjects() { return 0; }
    HRESULT InvalidateDeviceObjects() { return 0; }
    HRESULT DeleteDeviceObjects() { return 0; }

    enum CALL : uint8_t
    {
        CALL_SET,
        CALL_RESET,
        CALL_RESTART,
        CALL_ADD,
        CALL_REMOVE,
    };
    void SetCondition(uint64_t mask) { Record(CALL_SET, mask), m_nCondition = mask; }
    void ResetCondition(uint64_t mask) { Record(CALL_RESET, mask), m_nCondition = mask; }
    void SetConditionRestart(uint64_t mask) { Record(CALL_RESTART, mask), m_nCondition = mask; }
    void AddCondition(uint64_t key) { Record(CALL_ADD, key), m_nCondition |= key; }
    // Only an active key goes off.
    void RemoveCondition(uint64_t key)
    {
        if ((m_nCondition & key) == 0) return;
        Record(CALL_REMOVE, key);
        m_nCondition &= ~key;
    }
    uint64_t GetCondition() const { return m_nCondition; }

    int Tick(float elapsed)
    {
        ++m_nTicks;
        m_fPrimaryTime += elapsed;
        return 1;
    }
    void SetWorldMatrix(const D3DXMATRIX& matrix) { m_matWorld = matrix; }
    void SetGroupMatrix(uint64_t, const D3DXMATRIX&) {}
    void SetListener(int tag) { m_nListener = tag; }
    void SetSoundEnabled(int on) { m_bSound = on; }
    bool IsAnyGroupRunning() const { return m_bRunning; }
    // The groups the set has, and those still playing, as a test lists them.
    CConditionEffectGroup* GetGroup(uint64_t key) const
    {
        auto found = m_Groups.find(key);
        return found == m_Groups.end() ? nullptr : const_cast<CConditionEffectGroup*>(&found->second);
    }
    bool IsGroupRunning(uint64_t key) const { return m_RunningGroups.count(key) != 0; }
    std::map<uint64_t, CConditionEffectGroup> m_Groups;
    std::set<uint64_t> m_RunningGroups;

    // The position of the first entry of the key's group with that effect-file name; zeros when
    // there is none.
    D3DXVECTOR3 FindEffect(uint64_t key, const char* name) const
    {
        auto found = m_EntryPositions.find({key, name});
        return found == m_EntryPositions.end() ? D3DXVECTOR3(0.0f, 0.0f, 0.0f) : found->second;
    }
    // The entry's placement: here a translation to its position; identity without the entry.
    D3DXMATRIX GetEffectMatrix(uint64_t key, const char* name) const
    {
        D3DXMATRIX m;
        D3DXMatrixIdentity(&m);
        auto found = m_EntryPositions.find({key, name});
        if (found != m_EntryPositions.end())
            D3DXMatrixTranslation(&m, found->second.x, found->second.y, found->second.z);
        return m;
    }

    // The primary group: the main animation of the owner. Play time and length in seconds.
    uint64_t m_nPrimaryMask = 0;
    float GetPrimaryTime() const { return m_fPrimaryTime; }
    float GetPrimaryLength() const { return m_fPrimaryLength; }

    // Entry names whose Load fails, for tests.
    static std::set<std::string>& MissingEntries()
    {
        static std::set<std::string> names;
        return names;
    }

    std::string m_strName;
    uint64_t m_nCondition = 0;
    std::vector<std::pair<CALL, uint64_t>> m_Calls;
    std::map<std::pair<uint64_t, std::string>, D3DXVECTOR3> m_EntryPositions;
    D3DXMATRIX m_matWorld{};
    float m_fPrimaryTime = 0.0f;
    float m_fPrimaryLength = 0.0f;
    bool m_bRunning = true;
    int m_bSound = 1;
    int m_nListener = 0;
    int m_nTicks = 0;

private:
    void Record(CALL call, uint64_t value) { m_Calls.emplace_back(call, value); }
};
