// The use state machine of one skill, its two messages and its effects on the own craft.
#include "world/Skill.h"

#include "core/FixedField.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/ItemStore.h"
#include "data/OptionRecords.h"
#include "engine/Camera.h"
#include "engine/ItemEffectList.h"
#include "faces/Faces.h"
#include "faces/InterfaceManager.h"
#include "faces/ItemWindows.h"
#include "faces/WorldServices.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "ui/MessageList.h"
#include "world/AttackManager.h"
#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearTargeting.h"
#include "world/Scene.h"
#include "world/SkillManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// The answer waits start at 0 in Reset and are counted down by Tick, so a wait runs out once it
// falls below -2000, two seconds later.
constexpr float kAnswerWaitMs = -2000.0f;

// The skill definition's bytes that ITEM_INFO names by their item meaning.
constexpr size_t kKindOffset = 204;
constexpr size_t kTargetTypeOffset = 205;

// Skill bases as GetBase returns them. StartWork and EndWork both switch on these values, so a
// base that changes something at the start needs its undo under the same constant.
constexpr int32_t kMultiTargetSpread = 7800040;
constexpr int32_t kMultiTargetVolley = 7800070;
constexpr int32_t kStealth = 7803030;
constexpr int32_t kFreeze = 7803040;
constexpr int32_t kWeaponsOff = 7811100;
constexpr int32_t kSpeedSkill = 7812020;
constexpr int32_t kGuardSphere = 7813060;
constexpr int32_t kSiegeA = 7820050;
constexpr int32_t kSiegeB = 7821040;
constexpr int32_t kStoppedSiege = 7820060;
constexpr int32_t kGroundSpeed = 7822010;
constexpr int32_t kCloak = 7823040;
constexpr int32_t kDisplaySkill = 7833040;
constexpr int32_t kGuardEffect = 1100081;

// Parameter kinds looked up with HasParamType. Kind 174 overrides kind 123 in OnPrepareOk, and
// kind 153 makes a timed skill of group 3 end other skills through the manager.
constexpr uint8_t kFreezeParam = 123;
constexpr uint8_t kNoFreezeParam = 174;
constexpr uint8_t kBuffEndParam = 153;

constexpr uint32_t kSiegeBit = 0x1000;   // high word: bit 44
constexpr uint32_t kMobileBit = 0x2000;  // high word: bit 45
constexpr uint8_t kSiegePrimarySlot = 4;
constexpr uint8_t kSpreadSlot = 102;
constexpr uint8_t kVolleySlot = 103;
constexpr uint8_t kSiegeSecondarySlot = 104;

// Null while there is no own craft, so callers test the result before they use it.
CSkillManager* OwnSkillManager()
{
    return g_pMyGear ? g_pMyGear->m_pSkillManager.get() : nullptr;
}

bool HasEquippedClass(char kindClass)
{
    return g_pMyGear && g_pMyGear->m_pItemStore && g_pMyGear->m_pItemStore->HasItemOfKindClass(kindClass);
}

void SetFireSlot(CAttackManager* weapon, uint8_t slot)
{
    if (weapon) weapon->m_byFireMode = slot;
}

// The managed bits become exactly `keep`; the other bit is cleared at the server when set, `keep`
// set there.
void SwitchSiegeBits(CMyGear& gear, uint32_t keep, uint32_t other)
{
    // Read before the local change, because the test below needs to know whether the other bit was
    // set until now. The shift brings bits 44 and 45 down to 0x1000 and 0x2000, the form in which
    // the masks are kept.
    const uint64_t before = gear.GetBodyCondition();
    gear.ChangeBodyCondition(0, keep);
    if ((before >> 32) & other) SendChangeBodyCondition(gear.Pilot().ClientIndex(), 0, other);
    SendChangeBodyCondition(gear.Pilot().ClientIndex(), 1, keep);
}

// Fire slots and skill mode change together with the condition bits. EndSiege puts back all of
// them, so whatever is added here needs its counterpart there.
void StartSiege(CMyGear& gear)
{
    SwitchSiegeBits(gear, kSiegeBit, kMobileBit);
    gear.Flight().m_bySkillMode = 2;
    SetFireSlot(gear.m_pPrimaryAttack.get(), kSiegePrimarySlot);
    SetFireSlot(gear.m_pSecondaryAttack.get(), kSiegeSecondarySlot);
}

void EndSiege(CMyGear& gear)
{
    SwitchSiegeBits(gear, kMobileBit, kSiegeBit);
    gear.Flight().m_bySkillMode = 0;
    SetFireSlot(gear.m_pPrimaryAttack.get(), FIRE_SLOT_PRIMARY);
    SetFireSlot(gear.m_pSecondaryAttack.get(), FIRE_SLOT_SECONDARY);
}

void SetStoppedSkill(int32_t on)
{
    if (APP_CRAFT_FLAGS* flags = GetAppCraftFlags()) flags->bStoppedSkill = on;
}
} // namespace

// The format must hold exactly one %s. The name is copied into a string first because a
// string_view need not end in a zero byte, and a line longer than 159 bytes is cut off by
// snprintf.
void AddSkillLine(const char* format, std::string_view name, uint32_t colour)
{
    char line[160];
    std::snprintf(line, sizeof(line), format, std::string(name).c_str());
    AppAddMessage(line, colour, MESSAGE_TYPE_SYSTEM);
}

// For these target types SendUse takes the target from the manager, and TickState2 holds the skill
// back until one has been chosen.
bool IsSingleTargetSkillType(uint8_t targetType)
{
    return targetType == 1 || targetType == 11 || targetType == 21 || targetType == 22 || targetType == 24;
}

// The fields are read in order, so every skip matters: Kind is at offset 0, the unique number at
// 8, the item number at 16 and the words from 24 on. The output is written before the result is
// known, so a caller must look at the return value before using it.
bool ReadSkillRecord(std::span<const uint8_t> bytes, SKILL_RECORD& out)
{
    orv::ByteReader reader(bytes);
    out.Kind = reader.read<uint8_t>();
    reader.skip(7);
    out.UniqueNumber = reader.read<uint64_t>();
    out.ItemNum = reader.read<int32_t>();
    reader.skip(4); // the definition, filled from the cache
    for (int32_t& word : out.Words) word = reader.read<int32_t>();
    reader.skip(12);
    out.pInfo = g_pInfoCache ? g_pInfoCache->GetItemInfo(out.ItemNum) : nullptr;
    return reader.ok();
}

// A record without a definition gets one from the cache. The definition can still be null
// afterwards, which is why the getters below test it and fall back to 0, an empty name or the
// class that fits any item.
CSkill::CSkill(const SKILL_RECORD& record)
    : m_nItemKind(record.Kind), m_nUniqueNumber(record.UniqueNumber), m_nSkillNumber(record.ItemNum)
{
    m_pInfo = record.pInfo ? record.pInfo : (g_pInfoCache ? g_pInfoCache->GetItemInfo(record.ItemNum) : nullptr);
    std::copy(std::begin(record.Words), std::end(record.Words), m_Words);
    Reset();
}

std::string_view CSkill::GetName() const
{
    return m_pInfo ? FixedFieldText(m_pInfo->ItemName) : std::string_view();
}

uint8_t CSkill::GetKind() const
{
    return m_pInfo ? reinterpret_cast<const uint8_t*>(m_pInfo)[kKindOffset] : 0;
}

uint8_t CSkill::GetTargetType() const
{
    return m_pInfo ? reinterpret_cast<const uint8_t*>(m_pInfo)[kTargetTypeOffset] : 0;
}

// Without a definition the skill counts as fitting any class, so Tick does not finish it for a
// missing weapon.
char CSkill::GetKindClass() const
{
    return m_pInfo ? static_cast<char>(m_pInfo->ApplyKind) : SKILL_ANY_CLASS;
}

uint16_t CSkill::GetCastTime() const
{
    return m_pInfo ? m_pInfo->StartupTime : 0;
}

uint8_t CSkill::GetSPCost() const
{
    return m_pInfo ? m_pInfo->SkillPoints : 0;
}

uint32_t CSkill::GetReuseTime() const
{
    return m_pInfo ? m_pInfo->ReattackTime : 0;
}

int32_t CSkill::GetActiveTime() const
{
    return m_pInfo ? static_cast<int32_t>(m_pInfo->Time) : 0;
}

bool CSkill::IsPersistent() const
{
    return m_pInfo && (m_pInfo->Flags & 0x1);
}

int32_t CSkill::GetCinemaNumber() const
{
    return m_pInfo ? static_cast<int32_t>(m_pInfo->FlightPath) : 0;
}

int32_t CSkill::GetEffectNumber() const
{
    return m_pInfo ? static_cast<int32_t>(m_pInfo->ImageNum) : 0;
}

uint16_t CSkill::GetSphereRadius() const
{
    return m_pInfo ? m_pInfo->Range : 0;
}

bool CSkill::HasParamType(uint8_t type) const
{
    return CSkillManager::HasParamType(m_pInfo, type);
}

// Clears the timers only; the definition, the target and the applied-factors flag stay. The next
// Tick in the reset state turns it into a request, unless Activate moves it on at once.
void CSkill::Reset()
{
    m_fState3Wait = m_fState1Wait = m_fReuseTime = m_fActiveTime = m_fCastTime = m_fConfirmTimeout = 0.0f;
    m_nState = SKILL_STATE_RESET;
    m_bOwnsEffect = 1;
}

void CSkill::SetTarget(uint16_t user, uint16_t target)
{
    m_nUserIndex = user;
    m_nTargetIndex = target;
}

// Only duration skills can report true. Tick keeps their reuse time at 0 once they are finished,
// so a finished one qualifies.
bool CSkill::IsReusable() const
{
    return GetKind() == SKILL_KIND_DURATION && m_fReuseTime <= 0.0f;
}

// A cost equal to the remaining points is enough: with 10 points left a cost of 10 passes and 11
// is refused. Without an own craft nothing is refused.
static bool LacksSP(const CSkill& skill)
{
    return g_pMyGear && skill.GetSPCost() > g_pMyGear->Pilot().Record().CurrentSP;
}

// Sets the state and runs its entry actions, which may move the skill further at once: a request
// without cast time ends up casting, and a passive skill asked to send its use ends up active.
// After the call, read m_nState rather than assume the state that was passed. The argument only
// matters for the ended state, where it goes into the cancel message.
void CSkill::SetState(int32_t state, int32_t argument)
{
    CSkillManager* manager = OwnSkillManager();
    switch (state)
    {
    case SKILL_STATE_REQUESTED:
        m_nState = SKILL_STATE_REQUESTED;
        // Without a cast time there is no prepare exchange, and the skill points are tested later,
        // just before the use is sent. With a cast time they are tested here, before the server is
        // asked.
        if (GetCastTime() == 0)
            m_nState = SKILL_STATE_CASTING, m_fCastTime = 0.0f;
        else if (LacksSP(*this))
        {
            AppAddMessage("技能点不足", SKILL_REFUSAL_COLOUR, MESSAGE_TYPE_SYSTEM);
            m_nState = SKILL_STATE_FINISHED;
        }
        else if (manager)
            manager->SendPrepareUse(this);
        m_bOwnsEffect = 1;
        break;
    case SKILL_STATE_CASTING:
        m_nState = SKILL_STATE_CASTING;
        m_fCastTime = GetCastTime();
        break;
    case SKILL_STATE_USE_SENT:
        m_nState = SKILL_STATE_USE_SENT;
        // A passive skill sends no use request; it takes effect immediately.
        if (GetKind() == SKILL_KIND_PASSIVE)
            Activate();
        else if (GetCastTime() == 0 && LacksSP(*this))
        {
            AppAddMessage("技能点不足", SKILL_REFUSAL_COLOUR, MESSAGE_TYPE_SYSTEM);
            m_nState = SKILL_STATE_FINISHED;
        }
        else
            SendUse();
        break;
    case SKILL_STATE_ACTIVE:
        m_nState = SKILL_STATE_ACTIVE;
        // Both timers start together, so the reuse time counts from the start of the effect and
        // not from its end. With 10000 ms active and 30000 ms reuse, the skill ends after 10
        // seconds and stays in the ended state for another 20.
        m_fActiveTime = static_cast<float>(GetActiveTime());
        m_fReuseTime = static_cast<float>(GetReuseTime());
        break;
    case SKILL_STATE_ENDED: {
        m_nState = SKILL_STATE_ENDED;
        if (m_bOwnsEffect == 0)
        {
            // The effect now belongs to another pilot's use of the same skill.
            m_bOwnsEffect = 1;
            // Leaves before the cancel message, the removal of the factors and EndWork, so the
            // effect that is still in use stays untouched. The flag was set again first, so the
            // next end is a full one.
            return;
        }
        SendCancel(argument);
        const uint8_t kind = GetKind();
        if (kind == SKILL_KIND_DURATION || kind == SKILL_KIND_FORMATION)
        {
            RemoveTimedEntry(GetOwnerKey());
            AddSkillLine("解除[%s]技能", GetName(), SKILL_REFUSAL_COLOUR);
        }
        if (GetBase() == kStoppedSiege && g_pSystemOption && g_pSystemOption->nViewMode == 1 && g_pCamera)
            g_pCamera->SetViewMode(1);
        // The factors go before EndWork, just as Activate applies them before StartWork, so the
        // speed recalculations in both run after the factors have changed.
        ReleaseParamFactors();
        EndWork();
        if (kind == SKILL_KIND_TIMED && GetGroup() == 2 && g_pMyGear)
        {
            g_pMyGear->Cinema().StopCinema();
            if (manager)
            {
                // Undoes what Activate recorded for a timed skill of group 2. The division and
                // multiplication clear the last digit of the effect number, so 1234567 becomes
                // 1234560, the same value the cinema was started with.
                manager->m_nCinemaSkillBase = 0;
                manager->ClearEffectOwner(g_pMyGear, GetEffectNumber() / 10 * 10);
            }
        }
        break;
    }
    case SKILL_STATE_FINISHED:
        m_nState = SKILL_STATE_FINISHED;
        m_bOwnsEffect = 1;
        break;
    default:
        break;
    }
    // Copies the state the skill ended up in, after any further move made by the cases above.
    if (GetKind() == SKILL_KIND_CHARGED && manager) manager->m_nChargedState = m_nState;
}

// Runs once per tick while the skill is casting. t is in milliseconds for the cast time, elapsed
// in seconds for the confirmation timeout, so the two must not be swapped.
void CSkill::TickState2(float t, float elapsed)
{
    CSkillManager* manager = OwnSkillManager();
    const uint16_t chosen = manager ? manager->m_nTargetIndex : 0;
    const uint32_t chosenCharacter = manager ? manager->m_nTargetCharacter : 0;
    m_fCastTime -= t;
    switch (GetKind())
    {
    case SKILL_KIND_TIMED:
        // Zero means that no confirmation is awaited. A positive timeout holds the use back even
        // when the cast time is over, and one that drops below zero finishes the skill with a
        // message.
        if (m_fConfirmTimeout != 0.0f) m_fConfirmTimeout -= elapsed;
        if (m_fConfirmTimeout < 0.0f)
        {
            AddSkillLine("时间超过[%s]已取消", GetName(), SKILL_REFUSAL_COLOUR);
            SetState(SKILL_STATE_FINISHED);
        }
        else if (m_fCastTime <= 0.0f && m_fConfirmTimeout == 0.0f)
        {
            // Without a target the skill stays in the casting state and tries again on the next
            // tick. Either an index or a character number will do.
            if (IsSingleTarget() && chosen == 0 && chosenCharacter == 0) return;
            SetState(SKILL_STATE_USE_SENT);
            // SendUse clears the choice only when the index is set. A target chosen by character
            // number alone is cleared here, so it does not carry over to the next skill.
            if (manager) manager->m_nTargetIndex = 0, manager->m_nTargetCharacter = 0;
        }
        break;
    case SKILL_KIND_DURATION:
        // A duration skill needs a target index; unlike a timed skill, it does not go ahead with a
        // character number alone.
        if (m_fCastTime <= 0.0f && !(IsSingleTarget() && chosen == 0)) SetState(SKILL_STATE_USE_SENT);
        break;
    default:
        if (m_fCastTime <= 0.0f) SetState(SKILL_STATE_USE_SENT);
        break;
    }
}

void CSkill::Tick(float elapsed)
{
    // The skill's times are in milliseconds, while elapsed comes in seconds.
    const float t = elapsed * 1000.0f;
    const uint8_t kind = GetKind();
    switch (m_nState)
    {
    case SKILL_STATE_RESET:
        SetState(SKILL_STATE_REQUESTED);
        break;
    case SKILL_STATE_REQUESTED:
        m_fState1Wait -= t;
        // No answer to the prepare request within two seconds gives the skill up.
        if (m_fState1Wait < kAnswerWaitMs) SetState(SKILL_STATE_FINISHED);
        break;
    case SKILL_STATE_CASTING:
        TickState2(t, elapsed);
        break;
    case SKILL_STATE_USE_SENT:
        // Only timed and duration skills move on by themselves when no answer comes; the other
        // kinds stay in this state until something else changes it.
        if (kind != SKILL_KIND_TIMED && kind != SKILL_KIND_DURATION) break;
        m_fState3Wait -= t;
        if (m_fState3Wait < kAnswerWaitMs) SetState(SKILL_STATE_ACTIVE);
        break;
    case SKILL_STATE_ACTIVE:
        if (kind == SKILL_KIND_TIMED)
        {
            m_fReuseTime -= t;
            // A timed skill is active for a single tick. Group 2 is the exception: it stays active
            // until it is ended from outside Tick, since its cinema is stopped by that end.
            if (GetGroup() != 2) SetState(SKILL_STATE_ENDED);
        }
        else if (kind == SKILL_KIND_DURATION)
        {
            m_fActiveTime -= t;
            m_fReuseTime -= t;
            if (m_fActiveTime <= 0.0f) SetState(SKILL_STATE_ENDED);
        }
        else if (kind == SKILL_KIND_CHARGED)
            m_fReuseTime -= t;
        break;
    case SKILL_STATE_ENDED:
        // An ended passive skill stays ended, as it has no reuse time to wait for.
        if (kind == SKILL_KIND_PASSIVE) break;
        m_fReuseTime -= t;
        if (m_fReuseTime <= 0.0f) SetState(SKILL_STATE_FINISHED);
        break;
    case SKILL_STATE_FINISHED:
        if (kind == SKILL_KIND_DURATION) m_fReuseTime = 0.0f;
        break;
    default:
        break;
    }
    // The weapon the skill needs was taken off while its use request waits.
    if (m_nState == SKILL_STATE_USE_SENT && kind != SKILL_KIND_PASSIVE && GetKindClass() != SKILL_ANY_CLASS &&
        !HasEquippedClass(GetKindClass()))
        SetState(SKILL_STATE_FINISHED);
}

void CSkill::Activate()
{
    // An ended or finished skill is not brought back to life, for instance by an answer that
    // arrives late.
    if (m_nState == SKILL_STATE_ENDED || m_nState == SKILL_STATE_FINISHED) return;
    // Must come before the active state is set: Reset zeroes the active and reuse times that
    // SetState then fills in.
    Reset();
    SetState(SKILL_STATE_ACTIVE);
    ApplyParamFactors();
    const uint8_t kind = GetKind();
    if (kind != SKILL_KIND_PASSIVE)
    {
        AddTimedEntry();
        AddSkillLine("使用[%s]技能", GetName(), SKILL_START_COLOUR);
    }
    // Comes after SetState because the guard sphere's effect takes its duration from the active
    // time filled in there.
    StartWork();
    CSkillManager* manager = OwnSkillManager();
    if (kind != SKILL_KIND_TIMED) return;
    if (GetGroup() == 2 && g_pMyGear)
    {
        if (g_pMyGear->Cinema().StartSkillCinema(GetEffectNumber() / 10 * 10))
            g_pMyGear->Cinema().StartLandingCinema(GetCinemaNumber());
        if (manager) manager->m_nCinemaSkillBase = GetBase();
    }
    else if (GetGroup() == 3 && HasParamType(kBuffEndParam) && manager)
        manager->EndSkillsByParam(kBuffEndParam);
}

// Starts the cast and, for skills with the freeze kind, takes control of the craft away for its
// duration. EndWork gives control back under the freeze base.
void CSkill::OnPrepareOk()
{
    SetState(SKILL_STATE_CASTING);
    if (HasParamType(kNoFreezeParam) || !HasParamType(kFreezeParam) || !g_pMyGear) return;
    g_pMyGear->Input().m_bControlSuspended = 1;
    g_pMyGear->Input().m_bStopped = 1;
    g_pMyGear->Input().m_bControlSuspended3 = 1;
    g_pMyGear->Flight().m_bCanMove = 0; // W does not start the craft again while the skill holds it
    // Only holds until Activate, which resets the timers and starts the reuse time anew.
    m_fReuseTime = static_cast<float>(GetReuseTime());
}

// Sends the use of a running or expired skill again without passing through the ended state, so
// neither EndWork nor the end message runs. The factors are released first so that the next
// Activate can apply them again.
void CSkill::Restart()
{
    ReleaseParamFactors();
    if (m_nState == SKILL_STATE_ACTIVE)
    {
        RemoveTimedEntry(GetOwnerKey());
        SendCancel(0);
    }
    // Depends on the numeric order of the state constants; renumbering them changes which states
    // can restart.
    if (m_nState >= SKILL_STATE_ACTIVE) SetState(SKILL_STATE_USE_SENT);
}

// The entry is identified by skill number and owner key, so it must be removed with the same key
// it was added with.
void CSkill::AddTimedEntry() const
{
    if (ITimedItemWindow* timed = faces::Window<&IItemWindows::TimedItemWindow>())
        timed->AddEntry(m_nSkillNumber, GetOwnerKey());
}

void CSkill::RemoveTimedEntry(int32_t key) const
{
    if (ITimedItemWindow* timed = faces::Window<&IItemWindows::TimedItemWindow>())
        timed->RemoveEntry(m_nSkillNumber, key);
}

// The flag keeps apply and release in pairs: a second apply does not add the factors twice, and a
// release does nothing for a skill that Tick made active after the wait, without applying them.
void CSkill::ApplyParamFactors()
{
    if (!m_bParamsApplied) ChangeParamFactors(true);
}

void CSkill::ReleaseParamFactors()
{
    if (m_bParamsApplied) ChangeParamFactors(false);
}

void CSkill::ChangeParamFactors(bool apply)
{
    // Returns before the flag changes, so an attempt without a definition or a craft does not
    // count as applied or released.
    if (!m_pInfo || !g_pMyGear) return;
    bool rangeTwo = false, rangeFour = false;
    for (int i = 0; i < 8; ++i)
    {
        const uint8_t type = m_pInfo->ParamKind[i];
        if (apply)
            g_pMyGear->Equipment().ApplyParamFactor(g_pMyGear->m_ParamFactor, type, m_pInfo->ParamValue[i]);
        else
            g_pMyGear->Equipment().ReleaseParamFactor(g_pMyGear->m_ParamFactor, type, m_pInfo->ParamValue[i]);
        // Any of the eight slots can set a range, but only one message goes out, and range 2 wins.
        // With kinds 32 and 44 in one skill both flags are set and only range 2 is sent.
        rangeTwo |= type == 31 || type == 44 || type == 45;
        rangeFour |= type == 32 || type == 69 || type == 70;
    }
    // The craft's changed values go to the pilots within the range the parameter kinds reach.
    if (rangeTwo)
        g_pMyGear->Equipment().SendParamFactorInRange(2);
    else if (rangeFour)
        g_pMyGear->Equipment().SendParamFactorInRange(4);
    m_bParamsApplied = apply ? 1 : 0;
}

// Sends the use request with the target that fits the target type: the pilot for type 0, the
// manager's choice for single-target types, and 0 for the rest. Nothing is sent for a skill that
// is not among the pilot's own.
void CSkill::SendUse()
{
    CSkillManager* manager = OwnSkillManager();
    CSkill* own = manager ? manager->FindSkill(m_nSkillNumber) : nullptr;
    if (!own || !g_pMyGear) return;
    const uint16_t user = g_pMyGear->Pilot().ClientIndex();
    uint16_t target = 0;
    uint32_t targetCharacter = 0;
    const uint8_t targetType = GetTargetType();
    if (targetType == 0)
    {
        target = user;
        targetCharacter = g_pMyGear->Pilot().CharacterUniqueNumber();
    }
    else if (IsSingleTargetSkillType(targetType))
    {
        target = manager->m_nTargetIndex;
        targetCharacter = manager->m_nTargetCharacter;
    }
    // Kept because StartWork compares user and target to decide whether the guard effect is shown.
    SetTarget(user, target);
    FieldRequests::Send(g_pFieldSocketManager,
                        FieldRequests::SkillUseSkill(own->GetUniqueNumber(), m_nSkillNumber, user, target, targetCharacter));
    // Skills without a cast time are paid for here, and SetState has just checked that the points
    // suffice. Those with a cast time are not charged in this method.
    if (GetCastTime() == 0)
        g_pMyGear->Pilot().Record().CurrentSP = static_cast<int16_t>(g_pMyGear->Pilot().Record().CurrentSP - GetSPCost());
    else if (GetKind() == SKILL_KIND_CHARGED)
    {
        manager->m_pAwaitingSkill = this;
        // The three words that follow the report in the fire state, a burst running, its reload and
        // its side: the burst starts afresh for the shot that will carry the skill.
        WEAPON_FIRE_STATE& fire = g_pMyGear->m_PrimaryFire;
        fire.bFiring = 0;
        fire.fReload = 0.0f;
        fire.nSide = 0;
    }
    // The choice is used up by this request; left in place, it would become the target of the next
    // single-target skill.
    if (manager->m_nTargetIndex != 0) manager->m_nTargetIndex = 0, manager->m_nTargetCharacter = 0;
}

void CSkill::SendCancel(int32_t argument)
{
    const uint8_t kind = GetKind();
    // The server is told about the end of duration, formation and charged skills and of timed
    // skills of group 2. The others return here, before the shop check as well.
    if (!(kind == SKILL_KIND_DURATION || kind == SKILL_KIND_FORMATION || kind == SKILL_KIND_CHARGED ||
          (kind == SKILL_KIND_TIMED && GetGroup() == 2)))
        return;
    FieldRequests::Write(g_pFieldSocketManager, FieldRequests::SkillCancelSkill(m_nUniqueNumber, m_nSkillNumber, argument));
    IInterfaceManager* ui = faces::InterfaceManager();
    if (IsShopSkill() && ui) ui->ClosePersonalShop();
}

// Applies the changes tied to single skill bases, beyond the parameter factors. EndWork has to
// reverse them, so add or change cases in both.
void CSkill::StartWork()
{
    CMyGear* gear = g_pMyGear;
    CSkillManager* manager = OwnSkillManager();
    if (!gear) return;
    switch (GetBase())
    {
    case kMultiTargetSpread:
        gear->Flight().m_bySkillMode = 1;
        SetFireSlot(gear->m_pSecondaryAttack.get(), kSpreadSlot);
        if (manager) manager->m_pMultiTargetSkill = this;
        break;
    case kMultiTargetVolley:
        gear->Flight().m_bySkillMode = 3;
        SetFireSlot(gear->m_pSecondaryAttack.get(), kVolleySlot);
        if (manager) manager->m_pMultiTargetSkill = this;
        break;
    case kStealth:
        gear->SetAlpha(1, 135);
        // Drops the lock, the lock index and the target lists of both weapons, so no target picked
        // earlier remains while weapons are disabled.
        gear->Targeting().Unlock();
        gear->m_nLockOnIndex = 0;
        for (CAttackManager* weapon : {gear->m_pPrimaryAttack.get(), gear->m_pSecondaryAttack.get()})
            if (weapon) weapon->m_Targets.clear();
        gear->Targeting().m_bWeaponsEnabled = 0;
        break;
    case kWeaponsOff:
        gear->Targeting().m_bWeaponsEnabled = 0;
        break;
    case kSpeedSkill:
        if (manager) manager->m_bSpeedSkill = 1;
        gear->Equipment().RecalcSpeed();
        break;
    case kGuardSphere: {
        if (!manager) break;
        manager->SetSphereActive(0, 1);
        manager->SetSphereRadius(0, GetSphereRadius());
        CUnit* user = g_pScene ? g_pScene->FindUnit(m_nUserIndex) : nullptr;
        if (!user) break;
        // The effect appears only when the pilot who used the skill is also its target; the
        // sphere's centre is set in either case.
        if (m_nUserIndex == m_nTargetIndex)
            g_pScene->AddEffectObject(user, m_fActiveTime, kGuardEffect, 12, D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(0, 1, 0),
                                      nullptr);
        manager->SetSphereCentre(0, user->m_vPos.x, user->m_vPos.y, user->m_vPos.z);
        break;
    }
    case kSiegeA:
    case kSiegeB:
        StartSiege(*gear);
        break;
    case kStoppedSiege:
        SetStoppedSkill(1);
        StartSiege(*gear);
        break;
    case kGroundSpeed:
        gear->Equipment().RecalcSpeed();
        break;
    case kCloak:
        gear->SetAlpha(2, 135);
        break;
    case kDisplaySkill:
        gear->m_bDisplaySkillOn = 1;
        break;
    default:
        break;
    }
}

void CSkill::EndWork()
{
    CMyGear* gear = g_pMyGear;
    CSkillManager* manager = OwnSkillManager();
    if (!gear) return;
    switch (GetBase())
    {
    // Both multi-target skills share one undo, since each changed only the skill mode and the
    // secondary weapon's slot on the craft.
    case kMultiTargetSpread:
    case kMultiTargetVolley:
        gear->Flight().m_bySkillMode = 0;
        SetFireSlot(gear->m_pSecondaryAttack.get(), FIRE_SLOT_SECONDARY);
        break;
    case kStealth:
        gear->SetAlpha(0, 255);
        gear->Targeting().m_bWeaponsEnabled = 1;
        break;
    // Has no case in StartWork: the hold was set in OnPrepareOk, when the cast began.
    case kFreeze:
        // The craft gets its steering back and accelerates out of the stop by itself.
        gear->Input().m_bControlSuspended = 0;
        gear->Input().m_bStopped = 1;
        gear->Input().m_bControlSuspended3 = 0;
        gear->Flight().m_bCanMove = 1;
        gear->Input().m_bControlSuspended2 = 1;
        break;
    case kWeaponsOff:
        gear->Targeting().m_bWeaponsEnabled = 1;
        break;
    case kDisplaySkill:
        gear->m_bDisplaySkillOn = 0;
        break;
    case kSpeedSkill:
        if (manager) manager->m_bSpeedSkill = 0;
        gear->Equipment().RecalcSpeed();
        break;
    // Only switches the sphere off; radius and centre keep their values until the next start sets
    // them.
    case kGuardSphere:
        if (manager) manager->SetSphereActive(0, 0);
        break;
    case kSiegeA:
    case kSiegeB:
        EndSiege(*gear);
        break;
    // Besides the siege undo, the craft returns to its normal unit state and the stopped flag set
    // at the start is cleared.
    case kStoppedSiege:
        gear->SetUnitState(UNIT_STATE_NORMAL);
        SetStoppedSkill(0);
        EndSiege(*gear);
        break;
    case kGroundSpeed:
        gear->Equipment().RecalcSpeed();
        break;
    case kCloak:
        gear->SetAlpha(0, 255);
        break;
    default:
        break;
    }
}
