#pragma once
// The pilot's skills: the own skills and those other pilots use on the own craft, the lists of
// skills in use, the checks before a start with their refusal texts, the target pick of targeted
// skills, the requests that belong to no single skill, the group ends and the guard spheres.

#include "world/Skill.h"

#include <cstdint>
#include <map>
#include <span>
#include <vector>

class CUnit;

class CSkillManager
{
public:
    CSkillManager() = default;
    virtual ~CSkillManager();
    CSkillManager(const CSkillManager&) = delete;
    CSkillManager& operator=(const CSkillManager&) = delete;

    // Creation, lookup and lists.
    CSkill* AddSkill(const SKILL_RECORD& record);
    CSkill* FindSkill(int32_t number) const;
    CSkill* FindReceivedSkillObject(int32_t number) const;
    // The received object of that number, made from the record when there is none.
    CSkill* TakeReceivedSkillObject(const SKILL_RECORD& record);
    CSkill* FindUsingSkill(int32_t number) const;
    CSkill* FindUsingSkillAnyLevel(int32_t number) const;
    CSkill* FindUsingSkillByBase(int32_t number) const;
    CSkill* FindReceivedSkill(int32_t number) const;
    CSkill* FindReceivedSkillAnyLevel(int32_t number) const;
    bool IsSkillBaseInUse(int32_t base) const;
    int32_t GetSkillLevel(int32_t base) const;
    void RemoveFromSkillList(CSkill* skill, int received);
    bool RemoveUsingSkill(int32_t number);
    bool RemoveUsingSkillByBase(int32_t number);
    bool RemoveReceivedSkill(int32_t number);
    bool RemoveReceivedSkillByBase(int32_t number);
    void DeleteReceivedSkillObject(CSkill* skill);
    void AddReceivedSkill(CSkill* skill) { m_vecReceivedSkill.push_back(skill); }
    int32_t GetLastUsedSkill() const { return m_nLastUsedSkill; }
    // The number of the skill that waits for its target or its charged shot; 0 none.
    int32_t GetAwaitingSkillNumber() const { return m_pAwaitingSkill ? m_pAwaitingSkill->GetNumber() : 0; }
    void ClearUsingFlag() { m_nLastUsedSkill = 0; }
    // The pilot's own skills by number.
    const std::map<int32_t, CSkill*>& GetOwnSkills() const { return m_mapSkill; }
    const std::vector<CSkill*>& GetUsingSkills() const { return m_vecUsingSkill; }
    const std::vector<CSkill*>& GetReceivedSkills() const { return m_vecReceivedSkill; }
    // Enters a skill whose persistent reuse time still runs (the setup of an owned skill).
    void ListUsingSkill(CSkill* skill) { m_vecUsingSkill.push_back(skill); }

    // Use, targets and requests.
    void UseSkill(CSkill* skill);
    int CanUseSkill(CSkill* skill);
    int CheckTarget();
    int SelectSelfAsTarget();
    bool PickFormationMember(int x, int y);
    void CancelSkillTarget(int32_t number);
    void ClearTarget();
    void CancelAwaitingSkill();
    void SendPrepareUse(CSkill* skill);
    void SendConfirmUse(CSkill* skill, uint32_t memberNumber);
    // A formation member picked for a member-summon skill: the game main queues the confirmation.
    void QueueSummonConfirm(const CSkill& skill, uint32_t memberNumber);
    void StoreConfirmRequest(std::span<const uint8_t, 40> body);
    void SendConfirmUseAck(int refused);
    // The stored request's using and chosen character numbers (offsets 20 and 24).
    bool HasConfirmRequest() const;

    // Ending skills.
    void CancelAllSkills();
    void CancelSkillsOnDeath();
    void CancelPartySkills();
    void CancelTakeoffSkills();
    void CancelGroupSkills(int32_t keep);
    void CancelPreparedSkills();
    void CheckSkillsForItemKind(int itemKind);
    void OnDeleteItem(uint64_t uniqueNumber);
    void OnSkillError(int32_t number);
    void RemoveSkillByBase(int32_t number, int received);
    void EndUsingSkill(CSkill* skill);
    void EndSkillsByParam(uint8_t paramType);
    void OnOtherSkillUsed(uint16_t userIndex, int32_t number);
    void ClearEffectOwner(CUnit* unit, int32_t effectNumber);

    // Charged skills around each shot.
    int32_t GetPreparedSkillNumber();
    void EndPreparedSkill();

    void ReapplyPassiveSkills(int itemKind);
    void Tick();

    // Queries.
    static bool IsExclusiveSkill(int32_t number);
    CSkill* HasExclusiveConflict() const;
    static bool IsGroundOnlySkill(const CSkill* skill);
    bool IsMultiTargetSkillInUse() const;
    bool IsTargetSkillStarting(const CSkill* skill) const;
    bool IsNotStealthed() const;
    static bool IsAllowedOnEventMap(const CSkill* skill);
    static bool HasParamType(const ITEM_INFO* info, uint8_t type);
    bool HasEnergySkillParam() const;
    bool IsSkill7832031InUse() const;
    static bool CanTargetSelf(uint8_t targetType);
    CSkill* FindWaitingSummonSkill() const;
    static bool IsCancelledOnDeath(const CSkill* skill);

    // Guard spheres 0 and 1.
    void SetSphereActive(int index, int on);
    void SetSphereCentre(int index, float x, float y, float z);
    void SetSphereRadius(int index, float radius);
    float GetSphereRadius(int index) const;
    bool IsInGuardSphere(float x, float y, float z) const;

    int32_t m_bSpeedSkill = 0;
    int32_t m_nCinemaSkillBase = 0;
    int32_t m_nChargedState = 0;
    int32_t m_bSphere = 0;
    CSkill* m_pAwaitingSkill = nullptr;
    CSkill* m_pMultiTargetSkill = nullptr;
    int32_t m_bAwaitingTarget = 0;
    uint16_t m_nTargetIndex = 0;
    uint32_t m_nTargetCharacter = 0;
    uint8_t m_ConfirmRequest[40] = {};

private:
    // The end of one using-list entry: its object deleted when received-owned, the entry erased.
    void DropUsing(size_t index);
    void DropReceived(size_t index);
    void EndAsOnCancel(std::vector<CSkill*>& list, bool received, bool (*which)(const CSkill*));
    bool Refuse(const char* text, const CSkill* named = nullptr) const;

    std::map<int32_t, CSkill*> m_mapSkill;
    std::map<int32_t, CSkill*> m_mapReceivedSkill;
    std::vector<CSkill*> m_vecUsingSkill;
    std::vector<CSkill*> m_vecReceivedSkill;
    int32_t m_nLastUsedSkill = 0;
    int32_t m_nSphereMask = 0;
    float m_vSphereCentre[2][3] = {};
    float m_fSphereRadius[2] = {};
};
