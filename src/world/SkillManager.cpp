// The skill manager: the lists, the start checks and their texts, the manager's own requests,
// the group ends, the charged skills around each shot and the guard spheres.
#include "world/SkillManager.h"

#include "data/GameRules.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "engine/EffectInstance.h"
#include "engine/ItemEffectList.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/GameState.h"
#include "faces/HudWindows.h"
#include "faces/ItemWindows.h"
#include "faces/UiServices.h"
#include "faces/WorldServices.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "world/CityPilot.h"
#include "world/Formation.h"
#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"
#include "world/MyGearTargeting.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

namespace
{
// The base tables hold skill numbers with the level digit set to zero, so they are compared with
// GetBase() or with number / 10 * 10. Skill 7820053, for example, is level 3 of base 7820050. An
// entry with a non-zero last digit would never match.
constexpr int32_t kExclusiveBases[] = {7820050, 7821040, 7820060, 7800040, 7800070, 7822010};
constexpr int32_t kGroundOnlyBases[] = {7820050, 7822010, 7822030, 7821040};
constexpr int32_t kTakeoffCancelBases[] = {7820050, 7821040, 7822010, 7822030, 7823040};
constexpr int32_t kInventoryClosingBases[] = {7820050, 7821040, 7820060};
constexpr int32_t kAirOnlyBase = 7820060;
constexpr int32_t kMultiTargetBases[] = {7800040, 7800070};
constexpr int32_t kStealthBase = 7803030;
constexpr int32_t kCloakBase = 7823040;
constexpr uint16_t kShopOnlyMaps[] = {1001, 1002, 2001, 2002, 2003, 2004, 2005, 2006};
constexpr int32_t kLongDurationMs = 60000;
constexpr uint16_t kFirstEventMapKind = 8000;
constexpr uint16_t kLastEventMapKind = 8999;

constexpr uint8_t kParamGroundOnly[] = {173, 172};
constexpr uint8_t kParamMultiTarget[] = {39, 66};
constexpr uint8_t kParamSummon = 149;
constexpr uint8_t kParamEnergy = 175;
// Passed to EndSkillsByParam this value works as a selector: the skills it ends are found by
// kCloakBase, not by their parameters. The same number also stands in kParamGroundOnly, where it
// is compared with the skill's own parameter kinds.
constexpr uint8_t kParamCloakEnd = 172;
constexpr uint8_t kParamBuffEnd = 153;
constexpr float kPickLimit = 50.0f;
constexpr uint32_t kConfirmAnswerSeconds = 12;

template <size_t N>
bool In(const int32_t (&set)[N], int32_t value)
{
    return std::find(std::begin(set), std::end(set), value) != std::end(set);
}

bool HasAnyParam(const CSkill& skill, std::initializer_list<uint8_t> types)
{
    return std::any_of(types.begin(), types.end(), [&](uint8_t type) { return skill.HasParamType(type); });
}

bool IsSummonSkill(const CSkill& skill)
{
    return skill.HasParamType(kParamSummon);
}

bool IsMultiTargetSkill(const CSkill& skill)
{
    // A skill counts as multi-target by its base or by either parameter kind, so a skill outside
    // the base table still qualifies through its definition.
    return In(kMultiTargetBases, skill.GetBase()) || HasAnyParam(skill, {kParamMultiTarget[0], kParamMultiTarget[1]});
}

CFormation* Formation()
{
    return g_pMyGear ? g_pMyGear->m_pFormation.get() : nullptr;
}

// The own character number: the key of the entries of the own skills in use.
int32_t OwnKey()
{
    // Without the own craft the key is -1, which RemoveTimedEntry takes as "remove the entry
    // whoever owns it".
    return g_pMyGear ? static_cast<int32_t>(g_pMyGear->Pilot().CharacterUniqueNumber()) : -1;
}

void UpdateConditionFlags(const CSkill& skill)
{
    // The same cast-time condition decides in UseSkill whether a skill gets a timed entry, so
    // skills without a cast time skip both steps.
    if (skill.GetCastTime() > 0 && g_pMyGear && g_pMyGear->m_pItemEffects) g_pMyGear->m_pItemEffects->UpdateConditionFlags();
}

// The unit's projected point is on the back buffer.
bool OnScreen(const CUnit& unit)
{
    // Zero is inside and the back buffer's width and height are outside: at a width of 1024, x may
    // run from 0 to 1023.
    return unit.m_nScreenX >= 0 && unit.m_nScreenY >= 0 && unit.m_nScreenX < static_cast<int>(GetAppBackBufferWidth()) &&
           unit.m_nScreenY < static_cast<int>(GetAppBackBufferHeight());
}

float ScreenDistance(const CUnit& unit, int x, int y)
{
    return std::hypot(static_cast<float>(unit.m_nScreenX - x), static_cast<float>(unit.m_nScreenY - y));
}

void SendSkillRequest(uint16_t type, const CSkill& skill)
{
    FieldRequests::Send(g_pFieldSocketManager, FieldRequests::SkillRequest(type, skill.GetUniqueNumber(), skill.GetNumber()));
}
} // namespace

// The two maps own the skill objects. The using and received lists, the awaiting pointer and the
// multi-target pointer only refer to them, so nothing is deleted through those.
CSkillManager::~CSkillManager()
{
    for (auto& [number, skill] : m_mapSkill) delete skill;
    for (auto& [number, skill] : m_mapReceivedSkill) delete skill;
}

// Creation, lookup and lists.
CSkill* CSkillManager::AddSkill(const SKILL_RECORD& record)
{
    // A number already known returns the existing object and the new record is ignored. A new
    // passive skill goes into use at once when its class is open to any item or one equipped item
    // fits it. The map entry must be made before that, because UseSkill refuses an object that
    // FindSkill does not return.
    if (CSkill* known = FindSkill(record.ItemNum)) return known;
    auto* skill = new CSkill(record);
    m_mapSkill[record.ItemNum] = skill;
    if (skill->GetKind() != SKILL_KIND_PASSIVE) return skill;
    bool usable = skill->GetKindClass() == SKILL_ANY_CLASS;
    CItemStore* store = g_pMyGear ? g_pMyGear->m_pItemStore.get() : nullptr;
    for (int position = 0; !usable && store && position < EQUIP_POSITION_COUNT; ++position)
        if (const CItem* item = store->GetItemAtPosition(position))
            usable = IsItemKindInClass(skill->GetKindClass(), item->Kind);
    if (usable) UseSkill(skill);
    return skill;
}

CSkill* CSkillManager::FindSkill(int32_t number) const
{
    const auto found = m_mapSkill.find(number);
    return found == m_mapSkill.end() ? nullptr : found->second;
}

CSkill* CSkillManager::FindReceivedSkillObject(int32_t number) const
{
    const auto found = m_mapReceivedSkill.find(number);
    return found == m_mapReceivedSkill.end() ? nullptr : found->second;
}

CSkill* CSkillManager::TakeReceivedSkillObject(const SKILL_RECORD& record)
{
    // The reference is to the map slot itself: operator[] creates a null slot for a new number and
    // the assignment below fills it. The map keeps ownership, so callers must not delete the
    // result.
    CSkill*& skill = m_mapReceivedSkill[record.ItemNum];
    if (!skill) skill = new CSkill(record);
    return skill;
}

CSkill* CSkillManager::FindUsingSkill(int32_t number) const
{
    for (CSkill* skill : m_vecUsingSkill)
        if (skill->GetNumber() == number) return skill;
    return nullptr;
}

CSkill* CSkillManager::FindUsingSkillAnyLevel(int32_t number) const
{
    // Unlike FindUsingSkillByBase, this passes over skills that are ended or finished but still
    // listed. The argument may carry any level digit, as it is cut off before the comparison.
    for (CSkill* skill : m_vecUsingSkill)
        if (skill->GetBase() == number / 10 * 10 && skill->m_nState < SKILL_STATE_ENDED) return skill;
    return nullptr;
}

CSkill* CSkillManager::FindUsingSkillByBase(int32_t number) const
{
    for (CSkill* skill : m_vecUsingSkill)
        if (skill->GetBase() == number / 10 * 10) return skill;
    return nullptr;
}

CSkill* CSkillManager::FindReceivedSkill(int32_t number) const
{
    for (CSkill* skill : m_vecReceivedSkill)
        if (skill->GetNumber() == number) return skill;
    return nullptr;
}

CSkill* CSkillManager::FindReceivedSkillAnyLevel(int32_t number) const
{
    for (CSkill* skill : m_vecReceivedSkill)
        if (skill->GetBase() == number / 10 * 10) return skill;
    return nullptr;
}

bool CSkillManager::IsSkillBaseInUse(int32_t base) const
{
    return FindUsingSkillByBase(base) != nullptr;
}

int32_t CSkillManager::GetSkillLevel(int32_t base) const
{
    // Returns the level of the first owned skill met with that base, and 0 when the pilot has
    // none.
    for (const auto& [number, skill] : m_mapSkill)
        if (skill->GetBase() == base / 10 * 10) return skill->GetLevel();
    return 0;
}

void CSkillManager::DeleteReceivedSkillObject(CSkill* skill)
{
    // Only objects found in the received map are deleted. For one of the pilot's own skills the
    // search finds nothing and the object lives on in m_mapSkill, which is why DropUsing can call
    // this for any entry. Both shared pointers are cleared before the delete so that neither
    // dangles.
    for (auto it = m_mapReceivedSkill.begin(); it != m_mapReceivedSkill.end(); ++it)
        if (it->second == skill)
        {
            if (m_pAwaitingSkill == skill) m_pAwaitingSkill = nullptr;
            if (m_pMultiTargetSkill == skill) m_pMultiTargetSkill = nullptr;
            delete skill;
            m_mapReceivedSkill.erase(it);
            return;
        }
}

void CSkillManager::DropUsing(size_t index)
{
    // The pointer is read before the erase, because afterwards the index names the next entry. A
    // received skill's object may be gone when this returns, so callers must finish with the skill
    // first and must not advance their index.
    CSkill* skill = m_vecUsingSkill[index];
    m_vecUsingSkill.erase(m_vecUsingSkill.begin() + static_cast<std::ptrdiff_t>(index));
    DeleteReceivedSkillObject(skill);
}

void CSkillManager::DropReceived(size_t index)
{
    CSkill* skill = m_vecReceivedSkill[index];
    m_vecReceivedSkill.erase(m_vecReceivedSkill.begin() + static_cast<std::ptrdiff_t>(index));
    DeleteReceivedSkillObject(skill);
}

void CSkillManager::RemoveFromSkillList(CSkill* skill, int received)
{
    if (!skill) return;
    std::vector<CSkill*>& list = received ? m_vecReceivedSkill : m_vecUsingSkill;
    // The match is by number, not by pointer, so the entry dropped can be another object than the
    // one passed in. The number is copied first, as the drop may delete the skill.
    const int32_t number = skill->GetNumber();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->GetNumber() == number) return received ? DropReceived(i) : DropUsing(i);
}

static bool EraseSkill(std::vector<CSkill*>& list, const std::function<bool(const CSkill*)>& match)
{
    // Takes out the first match only and deletes no object, unlike DropUsing and DropReceived. The
    // four Remove functions built on it therefore leave states, timed entries and object lifetime
    // to their callers.
    const auto found = std::find_if(list.begin(), list.end(), match);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

bool CSkillManager::RemoveUsingSkill(int32_t number)
{
    return EraseSkill(m_vecUsingSkill, [&](const CSkill* s) { return s->GetNumber() == number; });
}

bool CSkillManager::RemoveUsingSkillByBase(int32_t number)
{
    return EraseSkill(m_vecUsingSkill, [&](const CSkill* s) { return s->GetBase() == number / 10 * 10; });
}

bool CSkillManager::RemoveReceivedSkill(int32_t number)
{
    return EraseSkill(m_vecReceivedSkill, [&](const CSkill* s) { return s->GetNumber() == number; });
}

bool CSkillManager::RemoveReceivedSkillByBase(int32_t number)
{
    return EraseSkill(m_vecReceivedSkill, [&](const CSkill* s) { return s->GetBase() == number / 10 * 10; });
}

// Use.
void CSkillManager::UseSkill(CSkill* skill)
{
    // Starts a skill or restarts one already listed. The order is: blocks that give no text, the
    // restart of a listed skill, the checks of CanUseSkill, and then the entry into
    // m_vecUsingSkill, from where Tick drives it.
    CMyGear* gear = g_pMyGear;
    if (!skill || !gear) return;
    const uint8_t kind = skill->GetKind();
    if (kind != SKILL_KIND_PASSIVE && GetAppGameState() == GAME_STATE_CITY) return;
    if (gear->Cinema().m_nEventCinema == 1000002 || gear->Cinema().m_nEventCinema == 1000003) return;
    if (kind != SKILL_KIND_PASSIVE)
    {
        for (CSkill* using_ : m_vecUsingSkill)
        {
            // An entry counts as the same skill only when the user is the own pilot, because the
            // using list can also be searched by number alone. Whichever branch follows, the
            // function returns here, so a listed skill goes through Restart without passing
            // CanUseSkill.
            if (using_->GetNumber() != skill->GetNumber() || using_->m_nUserIndex != gear->Pilot().ClientIndex())
                continue;
            if (using_->IsReusable())
            {
                using_->Restart();
                if (gear->m_nAlphaMode != 0) EndSkillsByParam(kParamCloakEnd);
            }
            else
                AddSkillLine("使用技能的间隔时间", {});
            return;
        }
    }
    // CanUseSkill shows its own refusal texts and may change the formation, so it is called once,
    // when the use is really wanted.
    if (CanUseSkill(skill) != 0) return;
    if (gear->m_nAlphaMode != 0) EndSkillsByParam(kParamCloakEnd);
    // The object must be the one m_mapSkill holds and its number must not be listed yet. Passive
    // skills skip the loop above, so this test is what keeps ReapplyPassiveSkills from listing
    // them twice.
    if (FindSkill(skill->GetNumber()) != skill || FindUsingSkill(skill->GetNumber())) return;
    m_nLastUsedSkill = skill->GetNumber();
    // The object is kept between uses, so the leftovers of the last one are cleared before it
    // enters the list.
    skill->Reset();
    if (skill->GetCastTime() > 0) skill->AddTimedEntry();
    skill->SetOwnsEffect(1);
    m_vecUsingSkill.push_back(skill);
    if (kind != SKILL_KIND_PASSIVE) AddSkillLine("使用技能", {}, SKILL_START_COLOUR);
    if (gear->IsAGear() && In(kInventoryClosingBases, skill->GetBase()))
        if (IHudWindows* main = faces::Hud())
        {
            main->ChangeCursorMode(0, main->GetCursorMode());
            main->OpenInventory(0, main->GetLayout());
        }
    // A single-target skill is listed now but has no target yet. The awaiting pointer and flag
    // hand it to CheckTarget or SelectSelfAsTarget, which either settle a target or cancel the
    // skill.
    if (skill->IsSingleTarget())
    {
        m_pAwaitingSkill = skill;
        m_bAwaitingTarget = 1;
    }
}

bool CSkillManager::Refuse(const char* text, const CSkill* named) const
{
    // The result is always true, so "return Refuse(...)" in CanUseSkill yields 1, its value for a
    // refusal. A null text refuses silently, and without a named skill the name is empty.
    if (text) AddSkillLine(text, named ? named->GetName() : std::string_view());
    return true;
}

// Returns 0 when the skill may start and non-zero when it may not. It is not a pure query: on the
// way it can cancel a flight position, suspend the flight formation or leave the formation.
// Passive skills come through here too, so a new check must allow for them.
int CSkillManager::CanUseSkill(CSkill* skill)
{
    CMyGear* gear = g_pMyGear;
    if (!skill || !gear) return 1;
    CFormation* formation = Formation();
    APP_CRAFT_FLAGS* flags = GetAppCraftFlags();
    const uint8_t kind = skill->GetKind();
    const int32_t group = skill->GetGroup();
    // The group is the thousands digit of the number: 7822010 / 1000 = 7822, and 7822 % 10 = 2. A
    // timed skill of group 2 is the kind that CancelGroupSkills and the cinema check in Tick also
    // look for.
    const bool groupToggle = kind == SKILL_KIND_TIMED && group == 2;
    const bool inAir = gear->Landing().m_nSteeringMode == 1;
    const bool shopSkill = skill->IsShopSkill();
    const bool shopMap = flags && flags->bPersonalShopMap;

    const uint16_t map = gear->Pilot().MapIndex();
    // On these maps any skill other than a shop skill is turned away without a text, passive ones
    // included.
    if (std::find(std::begin(kShopOnlyMaps), std::end(kShopOnlyMaps), map) != std::end(kShopOnlyMaps) && !shopSkill)
        return 1;
    // A group toggle needs the craft in its normal state and free to move, and an A gear must also
    // be in the air.
    if (groupToggle && (gear->m_nUnitState != UNIT_STATE_NORMAL || gear->Input().m_bControlSuspended == 1 ||
                        gear->Flight().IsHeld() == 1 || gear->Input().m_bStopped == 1 ||
                        (gear->IsAGear() && !inAir)))
        return Refuse("技能无法使用");
    if (group == 2 && gear->Cinema().m_bCinema) return Refuse("技能无法使用");
    // The weapon check applies to target type 0 only. A missing item store counts as having no
    // fitting item, so the skill is refused then as well.
    if (skill->GetTargetType() == 0 && kind != SKILL_KIND_PASSIVE && skill->GetKindClass() != SKILL_ANY_CLASS &&
        !(gear->m_pItemStore && gear->m_pItemStore->HasItemOfKindClass(skill->GetKindClass())))
        return Refuse("技能适用的武器没有安装");
    if (inAir && IsGroundOnlySkill(skill)) return Refuse("只能在地面上使用的技能");
    const bool airOnly = skill->GetBase() == kAirOnlyBase;
    if (!inAir && airOnly) return Refuse("只能在空中使用的技能");
    if (airOnly && (gear->Input().m_bControlSuspended == 1 || (flags && flags->bStoppedSkill)))
        return Refuse("停止状态无法使用[%s]技能", skill);
    const uint8_t targetType = skill->GetTargetType();
    if ((targetType == 2 || targetType == 4) && (!formation || formation->GetMembers().empty()))
        return Refuse("编队时使用的技能");
    // The text names the skill already in use, not the one being started.
    if (IsExclusiveSkill(skill->GetNumber()))
        if (const CSkill* found = HasExclusiveConflict()) return Refuse("不能和[%s]技能同时使用", found);
    if (skill->IsSingleTarget())
    {
        // Only one single-target skill may be on its way at a time, since there is a single
        // awaiting pointer. Once the other reaches SKILL_STATE_ACTIVE it no longer blocks. Charged
        // states 1 to 4 block as well, because the charged skill uses that same pointer.
        for (const CSkill* other : m_vecUsingSkill)
            if (other->IsSingleTarget() && other->m_nState < SKILL_STATE_ACTIVE) return Refuse("发动其他目标型技能");
        if (m_nChargedState >= 1 && m_nChargedState <= 4) return Refuse("群体技能和单体技能不能重复使用");
    }
    if (skill->GetSPCost() > gear->Pilot().Record().CurrentSP) return Refuse("技能点不足");
    // This step acts instead of refusing. A craft flying in formation gives up its position and
    // its member links; otherwise a pilot with role 1 suspends the flight formation if it is
    // active.
    if (groupToggle && formation && formation->Exists())
    {
        if (formation->IsInFormation())
        {
            gear->SendGearMessage(T_IC_PARTY_CANCEL_FLIGHT_POSITION, 0, 0);
            formation->ClearMemberLinks();
        }
        else if (formation->GetOwnRole() == 1 && formation->IsFlightActive())
            formation->SuspendFlightFormation(0);
    }
    if (IsMultiTargetSkill(*skill) && IsMultiTargetSkillInUse())
        return Refuse("多目标攻击和地面轰炸不可以同时使用");
    if (!shopMap && shopSkill) return Refuse("这里不可以开设商店");
    // Opening a shop while in a formation is not refused: on the tile tested here the pilot leaves
    // the formation first and the checks go on.
    if (shopMap && shopSkill && formation && formation->GetOwnRole() != 0)
    {
        if (g_pCityPilot && g_pCityPilot->m_bOnTile23)
        {
            formation->SendLeave();
            AddSkillLine("已从编队退出", {});
        }
    }
    if (IsSummonSkill(*skill) && !IsAllowedOnEventMap(skill)) return Refuse("活动地图无法使用%s技能", skill);
    // The test asks whether any level of the stealth skill is listed, whatever its state, so it
    // blocks other skills until that entry has left the list.
    if (!IsNotStealthed()) return Refuse("[隐形]使用技能时不能发动技能");
    if (gear->m_nUnitState == UNIT_STATE_DYING || gear->m_nUnitState == UNIT_STATE_DEAD) return Refuse("技能无法使用");
    return 0;
}

// Target picking.
int CSkillManager::CheckTarget()
{
    // Returns 1 when the pick settled a target or a summon request and 0 when it did not. The
    // order is the own craft, then the formation, then the nearest other craft. The awaiting flag
    // is cleared at once, so each click answers the prompt once.
    CMyGear* gear = g_pMyGear;
    if (!gear) return 0;
    const int x = gear->Targeting().m_ptCursor.x, y = gear->Targeting().m_ptCursor.y;
    m_bAwaitingTarget = 0;
    CSkill* waiting = m_pAwaitingSkill;
    // The own craft wins whenever the cursor is less than 50 pixels from it, even if another craft
    // is nearer. The refusal text is written before the cancel, which may delete the waiting
    // skill.
    if (waiting && OnScreen(*gear) && ScreenDistance(*gear, x, y) < kPickLimit)
    {
        if (!CanTargetSelf(waiting->GetTargetType()))
        {
            AddSkillLine("[%s]技能无法给自己使用", waiting->GetName());
            CancelSkillTarget(waiting->GetNumber());
            return 0;
        }
        m_nTargetIndex = gear->Pilot().ClientIndex();
        return 1;
    }
    CFormation* formation = Formation();
    if (formation && !formation->GetMembers().empty() && PickFormationMember(x, y)) return 1;

    COtherGear* nearest = nullptr;
    // Starting at the limit makes one comparison do two jobs: a craft must be closer than 50
    // pixels and closer than the best so far. With craft at 40 and 25 pixels the second is taken;
    // one at exactly 50 is not.
    float best = kPickLimit;
    if (g_pScene)
        for (const auto& [index, other] : g_pScene->m_OtherGears)
        {
            // A craft with alpha 0 cannot be picked, even with the cursor right on it.
            if (!OnScreen(*other) || other->m_nAlpha == 0) continue;
            const float distance = ScreenDistance(*other, x, y);
            if (distance < best) best = distance, nearest = other;
        }
    if (!nearest)
    {
        AddSkillLine("没有抓到目标,技能取消", {});
        if (waiting)
            CancelSkillTarget(waiting->GetNumber());
        else
            ClearTarget();
        return 0;
    }
    if (!waiting) return 0;
    const uint8_t type = waiting->GetTargetType();
    const uint32_t character = nearest->m_Record.CharacterUniqueNumber;
    // Enemies only: of the other nation, or the duel, formation-battle or guild-war opponent.
    const bool duelOpponent = gear->TestStateFlag(UNIT_FLAG_DUEL) && nearest->TestStateFlag(UNIT_FLAG_DUEL);
    const bool formationOpponent =
        gear->TestStateFlag(UNIT_FLAG_FORMATION) && formation && formation->IsBattleOpponent(character);
    const bool guildOpponent = gear->TestStateFlag(UNIT_FLAG_GUILD_WAR) && nearest->TestStateFlag(UNIT_FLAG_GUILD_WAR);
    // Type 24 is refused on a craft whose influence matches the own one, unless one of the three
    // opponent tests holds. Each of those needs the matching flag on the own craft, so a flag on
    // the other craft alone does not open it to attack.
    if (type == 24 && IsInfluenceMatch(gear->Pilot().InfluenceType(), nearest->m_Record.InfluenceType, 1) &&
        !duelOpponent && !formationOpponent && !guildOpponent)
    {
        AddSkillLine("[%s]技能不能使用在自己势力", waiting->GetName());
        CancelSkillTarget(waiting->GetNumber());
        return 0;
    }
    // A craft picked in the scene never satisfies these two types. Their targets come from the
    // formation rows in PickFormationMember or, for type 21, from the own craft, which
    // CanTargetSelf allows for 21 but not for 22.
    if (type == 21 || type == 22)
    {
        AddSkillLine("[%s]技能只能给编队队员使用的", waiting->GetName());
        CancelSkillTarget(waiting->GetNumber());
        return 0;
    }
    // A summon sends its request by character number and leaves m_nTargetIndex alone; other skills
    // keep the client index as their target.
    if (CSkill* summon = FindWaitingSummonSkill())
        SendConfirmUse(summon, character);
    else
        m_nTargetIndex = nearest->GetClientIndex();
    return 1;
}

bool CSkillManager::PickFormationMember(int x, int y)
{
    CFormation* formation = Formation();
    if (!formation) return false;
    CSkill* summon = FindWaitingSummonSkill();
    int row = 0;
    for (const FORMATION_MEMBER& member : formation->GetMembers())
    {
        // Each row is 34 pixels high with its edges left out: row 0 takes y from 251 to 283 and
        // row 1 from 285 to 317. A click at y = 300 thus means the second member, and y = 284
        // means nobody. These figures must match where the rows are drawn.
        const bool inRow = x >= 1 && x <= 129 && y > 250 + 34 * row && y < 284 + 34 * row;
        // Counted before any "continue", so a member who cannot be chosen still takes up a row and
        // the later ones keep their places.
        ++row;
        const bool near = member.nState == MEMBER_LEADER_NEAR || member.nState == MEMBER_NEAR;
        if (inRow)
        {
            // A summon accepts a member from the row whether near or not. Other skills need the
            // member near, and a far one ends in false after the remaining rows fail to match.
            if (summon)
            {
                QueueSummonConfirm(*summon, member.UniqueNumber);
                return true;
            }
            if (!near) continue;
            // The target is named by character number here, so the client index is cleared to keep
            // an earlier pick from standing beside it.
            m_nTargetIndex = 0;
            m_nTargetCharacter = member.UniqueNumber;
            return true;
        }
        // Picking the member's craft itself works for a summon only, and the first member within
        // the limit is taken, not the nearest.
        if (summon && near && member.pGear && OnScreen(*member.pGear) &&
            ScreenDistance(*member.pGear, x, y) < kPickLimit)
        {
            QueueSummonConfirm(*summon, member.UniqueNumber);
            return true;
        }
    }
    return false;
}

int CSkillManager::SelectSelfAsTarget()
{
    m_bAwaitingTarget = 0;
    CSkill* waiting = m_pAwaitingSkill;
    if (!waiting || !g_pMyGear) return 0;
    if (CanTargetSelf(waiting->GetTargetType()))
    {
        m_nTargetIndex = g_pMyGear->Pilot().ClientIndex();
        return 1;
    }
    AddSkillLine("[%s]技能无法给自己使用", waiting->GetName());
    CancelSkillTarget(waiting->GetNumber());
    return 0;
}

void CSkillManager::CancelSkillTarget(int32_t number)
{
    // The state and timed entry are dealt with before DropUsing, which may delete the object. The
    // loop must stop after the drop, and the target is cleared even when the number was not in the
    // list.
    for (size_t i = 0; i < m_vecUsingSkill.size(); ++i)
        if (m_vecUsingSkill[i]->GetNumber() == number)
        {
            m_vecUsingSkill[i]->SetState(SKILL_STATE_FINISHED);
            m_vecUsingSkill[i]->RemoveTimedEntry(-1);
            if (m_pAwaitingSkill == m_vecUsingSkill[i]) m_pAwaitingSkill = nullptr;
            DropUsing(i);
            break;
        }
    ClearTarget();
}

void CSkillManager::ClearTarget()
{
    m_nTargetIndex = 0;
    m_nTargetCharacter = 0;
    m_bAwaitingTarget = 0;
}

void CSkillManager::CancelAwaitingSkill()
{
    if (m_pAwaitingSkill) CancelSkillTarget(m_pAwaitingSkill->GetNumber());
}

void CSkillManager::SendPrepareUse(CSkill* skill)
{
    if (!skill) return;
    SendSkillRequest(T_FC_SKILL_PREPARE_USE, *skill);
    // The cost is taken from the local SP at once, without waiting for an answer: 100 SP and a
    // cost of 30 leave 70. CanUseSkill has checked the SP when the skill was started, but it is
    // not checked again here.
    if (g_pMyGear)
        g_pMyGear->Pilot().Record().CurrentSP = static_cast<int16_t>(g_pMyGear->Pilot().Record().CurrentSP - skill->GetSPCost());
    AddSkillLine("发动[%s]技能", skill->GetName(), SKILL_START_COLOUR);
}

void CSkillManager::QueueSummonConfirm(const CSkill& skill, uint32_t memberNumber)
{
    // The item family sends it once the skill's cast time has passed; a second pick waits its turn.
    if (IItemWindows* items = faces::Items())
        items->QueueSkillConfirm(skill.GetNumber(), memberNumber, skill.GetCastTime());
}

void CSkillManager::SendConfirmUse(CSkill* skill, uint32_t memberNumber)
{
    if (!skill || !g_pMyGear) return;
    FieldRequests::Send(g_pFieldSocketManager,
                        FieldRequests::SkillConfirmUse(g_pMyGear->Pilot().Record(), memberNumber, skill->GetNumber()));
    // Starts the 12-second wait for the other pilot's answer; the field counts in seconds, unlike
    // the skill's other timers, and 0 means none is pending.
    skill->m_fConfirmTimeout = static_cast<float>(kConfirmAnswerSeconds);
}

void CSkillManager::StoreConfirmRequest(std::span<const uint8_t, 40> body)
{
    std::copy(body.begin(), body.end(), m_ConfirmRequest);
}

bool CSkillManager::HasConfirmRequest() const
{
    // Two words at byte offsets 20 and 24 tell whether a request is stored. SendConfirmUseAck
    // zeroes the buffer, so a request that has been answered no longer counts.
    uint32_t numbers[2];
    std::memcpy(numbers, m_ConfirmRequest + 20, sizeof(numbers));
    return numbers[0] != 0 || numbers[1] != 0;
}

void CSkillManager::SendConfirmUseAck(int refused)
{
    uint32_t words[4];
    // The answer returns bytes 20 to 31 as three words and bytes 36 to 39 as the fourth; bytes 32
    // to 35 are not sent back. Copying with memcpy avoids reading words from a byte buffer at
    // offsets that may not be aligned.
    std::memcpy(&words[0], m_ConfirmRequest + 20, 12);
    std::memcpy(&words[3], m_ConfirmRequest + 36, 4);
    FieldRequests::Send(g_pFieldSocketManager,
                        FieldRequests::SkillConfirmUseAck(refused ? 0u : 1u, words[0], words[1], words[2], words[3]));
    std::memset(m_ConfirmRequest, 0, sizeof(m_ConfirmRequest));
}

// Ending skills.
void CSkillManager::EndAsOnCancel(std::vector<CSkill*>& list, bool received, bool (*which)(const CSkill*))
{
    // The index moves on only when an entry stays, because a drop shifts the next one into its
    // place. Passive skills are never touched. Received skills are always dropped; own ones stay
    // listed as ended when persistent.
    for (size_t i = 0; i < list.size();)
    {
        CSkill* skill = list[i];
        if (skill->GetKind() == SKILL_KIND_PASSIVE || !which(skill))
        {
            ++i;
            continue;
        }
        if (received)
        {
            skill->SetState(SKILL_STATE_ENDED);
            skill->RemoveTimedEntry(-1);
            DropReceived(i);
            continue;
        }
        // A skill that has already ended is not ended a second time, so the work tied to that
        // state change is not repeated.
        if (skill->m_nState != SKILL_STATE_ENDED) skill->SetState(SKILL_STATE_ENDED);
        UpdateConditionFlags(*skill);
        if (skill->IsPersistent())
        {
            ++i;
            continue;
        }
        // The object stays in m_mapSkill after the drop, so its timers are put back to a full
        // active time and no reuse wait.
        skill->m_fActiveTime = static_cast<float>(skill->GetActiveTime());
        skill->m_fReuseTime = 0.0f;
        skill->RemoveTimedEntry(-1);
        DropUsing(i);
    }
}

void CSkillManager::CancelAllSkills()
{
    auto any = [](const CSkill*) { return true; };
    EndAsOnCancel(m_vecUsingSkill, false, any);
    EndAsOnCancel(m_vecReceivedSkill, true, any);
}

void CSkillManager::CancelSkillsOnDeath()
{
    EndAsOnCancel(m_vecUsingSkill, false, &IsCancelledOnDeath);
    EndAsOnCancel(m_vecReceivedSkill, true, &IsCancelledOnDeath);
}

void CSkillManager::CancelPartySkills()
{
    for (size_t i = 0; i < m_vecUsingSkill.size();)
    {
        if (m_vecUsingSkill[i]->GetKind() != SKILL_KIND_FORMATION)
        {
            ++i;
            continue;
        }
        m_vecUsingSkill[i]->SetState(SKILL_STATE_ENDED);
        m_vecUsingSkill[i]->RemoveTimedEntry(-1);
        DropUsing(i);
    }
}

void CSkillManager::CancelTakeoffSkills()
{
    for (size_t i = 0; i < m_vecUsingSkill.size();)
    {
        CSkill* skill = m_vecUsingSkill[i];
        if (!In(kTakeoffCancelBases, skill->GetBase()))
        {
            ++i;
            continue;
        }
        // The entry is erased without deleting the object, unlike in the other cancel loops, and
        // EndUsingSkill finds the skill by number, so it must run while the entry is still listed.
        EndUsingSkill(skill);
        skill->RemoveTimedEntry(-1);
        m_vecUsingSkill.erase(m_vecUsingSkill.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CSkillManager::CancelGroupSkills(int32_t keep)
{
    // Works on a copy of the list, so state changes cannot upset the loop. The skill numbered keep
    // is left alone, and the ended ones stay listed here.
    for (CSkill* skill : std::vector<CSkill*>(m_vecUsingSkill))
    {
        if (skill->GetKind() != SKILL_KIND_TIMED || skill->GetGroup() != 2 || skill->GetNumber() == keep) continue;
        skill->SetState(SKILL_STATE_ENDED);
        skill->RemoveTimedEntry(-1);
        if (g_pMyGear) g_pMyGear->Cinema().StopCinema();
        m_nCinemaSkillBase = 0;
        ClearEffectOwner(g_pMyGear, skill->GetEffectNumber() / 10 * 10);
    }
}

void CSkillManager::CancelPreparedSkills()
{
    for (size_t i = 0; i < m_vecUsingSkill.size();)
    {
        CSkill* skill = m_vecUsingSkill[i];
        if (skill->GetKind() != SKILL_KIND_CHARGED)
        {
            ++i;
            continue;
        }
        // The cancel request is built from the skill's numbers, so it goes out before the drop.
        // The charged state is left to the caller.
        SendSkillRequest(T_FC_SKILL_CANCEL_PREPARE, *skill);
        AddSkillLine("取消[%s]技能发动", skill->GetName());
        skill->SetState(SKILL_STATE_ENDED);
        skill->RemoveTimedEntry(-1);
        if (m_pAwaitingSkill == skill) m_pAwaitingSkill = nullptr;
        DropUsing(i);
    }
}

void CSkillManager::CheckSkillsForItemKind(int itemKind)
{
    for (size_t i = 0; i < m_vecUsingSkill.size();)
    {
        CSkill* skill = m_vecUsingSkill[i];
        const char kindClass = skill->GetKindClass();
        // Ends the skills that depend on this kind of item. Those open to any item and the
        // persistent ones stay.
        if (kindClass == SKILL_ANY_CLASS || !IsItemKindInClass(kindClass, itemKind) || skill->IsPersistent())
        {
            ++i;
            continue;
        }
        skill->SetState(SKILL_STATE_ENDED);
        if (g_pMyGear && g_pMyGear->m_pItemEffects) g_pMyGear->m_pItemEffects->RemoveItemEffect(skill->GetNumber());
        skill->m_fReuseTime = 0.0f;
        skill->RemoveTimedEntry(-1);
        DropUsing(i);
    }
}

void CSkillManager::OnDeleteItem(uint64_t uniqueNumber)
{
    for (auto it = m_mapSkill.begin(); it != m_mapSkill.end(); ++it)
    {
        CSkill* skill = it->second;
        if (skill->GetUniqueNumber() != uniqueNumber) continue;
        // The skill is ended while it is still listed, then every reference to it is cleared, and
        // only then is it deleted. The return directly after the erase matters, since the iterator
        // is no longer valid.
        EndUsingSkill(skill);
        RemoveSkillByBase(skill->GetNumber(), 1);
        // Nothing may keep the deleted object.
        std::erase(m_vecUsingSkill, skill);
        if (m_pAwaitingSkill == skill) m_pAwaitingSkill = nullptr;
        if (m_pMultiTargetSkill == skill) m_pMultiTargetSkill = nullptr;
        delete skill;
        m_mapSkill.erase(it);
        return;
    }
}

void CSkillManager::OnSkillError(int32_t number)
{
    CSkill* skill = FindUsingSkill(number);
    if (!skill) return;
    // With active time left the skill was already running, so the error only puts it back to
    // active. The field is set directly instead of through SetState, so no state change work runs.
    // Otherwise the entry is removed, and the object too if it was a received one.
    if (skill->m_fActiveTime > 0.0f)
    {
        skill->m_nState = SKILL_STATE_ACTIVE;
        return;
    }
    UpdateConditionFlags(*skill);
    skill->RemoveTimedEntry(OwnKey());
    RemoveUsingSkill(number);
    DeleteReceivedSkillObject(skill);
}

void CSkillManager::RemoveSkillByBase(int32_t number, int received)
{
    // Removes the entries at any level of the base without changing the skill's state, so a caller
    // who wants it ended must do that first, as OnDeleteItem does.
    if (CSkill* skill = FindUsingSkillByBase(number))
    {
        UpdateConditionFlags(*skill);
        skill->RemoveTimedEntry(OwnKey());
        RemoveUsingSkillByBase(number);
    }
    if (!received) return;
    if (CSkill* skill = FindReceivedSkillAnyLevel(number)) skill->RemoveTimedEntry(-1);
    RemoveReceivedSkillByBase(number);
}

void CSkillManager::EndUsingSkill(CSkill* skill)
{
    if (!skill) return;
    // The state is set on the listed object with the same number, which need not be the object
    // passed in.
    if (CSkill* using_ = FindUsingSkill(skill->GetNumber())) using_->SetState(SKILL_STATE_ENDED);
}

void CSkillManager::EndSkillsByParam(uint8_t paramType)
{
    if (paramType == kParamCloakEnd)
    {
        for (CSkill* skill : std::vector<CSkill*>(m_vecUsingSkill))
            if (skill->GetBase() == kCloakBase) skill->SetState(SKILL_STATE_ENDED);
        return;
    }
    if (paramType != kParamBuffEnd) return;
    for (CSkill* skill : std::vector<CSkill*>(m_vecUsingSkill))
    {
        if (skill->m_nState > SKILL_STATE_ACTIVE) continue;
        // A skill still requested or casting is first taken to active, so that its end is always
        // reached from the active state. Persistent and single-target skills then stop at ended;
        // the rest go on to finished and Tick removes them.
        skill->SetState(SKILL_STATE_ACTIVE);
        if (g_pMyGear && g_pMyGear->m_pItemEffects) g_pMyGear->m_pItemEffects->RemoveItemEffect(skill->GetNumber());
        skill->SetState(SKILL_STATE_ENDED);
        if (!skill->IsPersistent() && !skill->IsSingleTarget()) skill->SetState(SKILL_STATE_FINISHED);
    }
    for (CSkill* skill : m_vecReceivedSkill)
    {
        if (skill->m_nState != SKILL_STATE_ACTIVE) continue;
        UpdateConditionFlags(*skill);
        skill->SetState(SKILL_STATE_ENDED);
        skill->SetState(SKILL_STATE_FINISHED);
    }
}

void CSkillManager::OnOtherSkillUsed(uint16_t userIndex, int32_t number)
{
    if (g_pMyGear && userIndex == g_pMyGear->Pilot().ClientIndex()) return;
    // When another pilot uses the same skill at the same or a higher level, the own one gives up
    // its effect. For 7820053, an own level 2 or 3 gives it up and an own level 4 keeps it.
    for (CSkill* skill : m_vecUsingSkill)
        if (skill->GetBase() == number / 10 * 10 && skill->GetLevel() <= number % 10) skill->SetOwnsEffect(0);
}

void CSkillManager::ClearEffectOwner(CUnit* unit, int32_t effectNumber)
{
    CSceneNode* list = GetAppWorldEffectNode();
    if (!unit || !list) return;
    for (CSceneNode* node = list->m_pChild; node; node = node->m_pNext)
    {
        if (node->m_nType != UNIT_TYPE_EFFECT_INSTANCE || node->m_pParent != unit) continue;
        if (static_cast<CEffectInstance*>(node)->GetEffectNumber() != effectNumber) continue;
        // The effect stays in the world's list and is only detached from the unit. The first match
        // ends the search, so one call frees one effect.
        node->m_pParent = nullptr;
        return;
    }
}

// Charged skills.
int32_t CSkillManager::GetPreparedSkillNumber()
{
    // This is more than a getter. In states 1 to 3 the skill is not ready, so asking for it
    // cancels it; only state 4 gives a number. State 4 without an awaiting skill falls back to 0.
    switch (m_nChargedState)
    {
    case 0:
        return 0;
    case 1:
    case 2:
    case 3:
        CancelPreparedSkills();
        return 0;
    case 4:
        if (m_pAwaitingSkill) return m_pAwaitingSkill->GetNumber();
        m_nChargedState = 0;
        return 0;
    default:
        m_pAwaitingSkill = nullptr;
        return 0;
    }
}

void CSkillManager::EndPreparedSkill()
{
    switch (m_nChargedState)
    {
    case 0:
        return;
    case 1:
    case 2:
    case 3:
        CancelPreparedSkills();
        m_nChargedState = 0;
        return;
    case 4:
        // The state is reset here only when there is no skill to end; with one, m_nChargedState
        // stays at 4 when this returns unless SetState changes it.
        if (m_pAwaitingSkill)
            m_pAwaitingSkill->SetState(SKILL_STATE_ENDED);
        else
            m_nChargedState = 0;
        return;
    case 6:
        m_nChargedState = 0;
        m_pAwaitingSkill = nullptr;
        return;
    default:
        m_pAwaitingSkill = nullptr;
        return;
    }
}

void CSkillManager::ReapplyPassiveSkills(int itemKind)
{
    // Passing SKILL_ANY_CLASS as the item kind goes over all passive skills. Those already in use
    // pass through harmlessly, because UseSkill does not list a number twice.
    for (const auto& [number, skill] : m_mapSkill)
        if (skill->GetKind() == SKILL_KIND_PASSIVE &&
            (itemKind == SKILL_ANY_CLASS || IsItemKindInClass(skill->GetKindClass(), itemKind)))
            UseSkill(skill);
}

void CSkillManager::Tick()
{
    const float elapsed = GetAppFrameElapsedTime();
    // When the cinema of a group skill is over, the skill that started it is ended here.
    // FindUsingSkillAnyLevel skips skills already ended, so this does not repeat each frame.
    if (m_nCinemaSkillBase != 0 && g_pMyGear && !g_pMyGear->Cinema().m_bCinema)
        if (CSkill* skill = FindUsingSkillAnyLevel(m_nCinemaSkillBase))
            if (skill->GetKind() == SKILL_KIND_TIMED && skill->GetGroup() == 2) skill->SetState(SKILL_STATE_ENDED);
    for (size_t i = 0; i < m_vecUsingSkill.size();)
    {
        CSkill* skill = m_vecUsingSkill[i];
        // A finished skill is removed at the start of its turn, so one that finishes during its
        // own Tick stays listed until the next frame. All use of the pointer comes before
        // DropUsing, which may delete it.
        if (skill->m_nState == SKILL_STATE_FINISHED)
        {
            skill->m_fReuseTime = 0.0f;
            skill->RemoveTimedEntry(OwnKey());
            // A charged skill stays in the awaiting pointer after it finishes;
            // GetPreparedSkillNumber and EndPreparedSkill clear it according to the charged state.
            if (m_pAwaitingSkill == skill && skill->GetKind() != SKILL_KIND_CHARGED) m_pAwaitingSkill = nullptr;
            if (m_pMultiTargetSkill == skill) m_pMultiTargetSkill = nullptr;
            DropUsing(i);
            continue;
        }
        skill->Tick(elapsed);
        ++i;
    }
    for (size_t i = 0; i < m_vecReceivedSkill.size();)
    {
        CSkill* skill = m_vecReceivedSkill[i];
        if (skill->m_nState == SKILL_STATE_FINISHED)
        {
            skill->RemoveTimedEntry(-1);
            DropReceived(i);
            continue;
        }
        skill->Tick(elapsed);
        ++i;
    }
}

// Queries.
bool CSkillManager::IsExclusiveSkill(int32_t number)
{
    return In(kExclusiveBases, number / 10 * 10);
}

CSkill* CSkillManager::HasExclusiveConflict() const
{
    for (CSkill* skill : m_vecUsingSkill)
        if (IsExclusiveSkill(skill->GetNumber()) || (skill->GetGroup() == 2 && skill->m_nState <= SKILL_STATE_ACTIVE))
            return skill;
    return nullptr;
}

bool CSkillManager::IsGroundOnlySkill(const CSkill* skill)
{
    return skill && (In(kGroundOnlyBases, skill->GetBase()) || skill->HasParamType(kParamGroundOnly[0]) ||
                     skill->HasParamType(kParamGroundOnly[1]));
}

bool CSkillManager::IsMultiTargetSkillInUse() const
{
    return std::any_of(m_vecUsingSkill.begin(), m_vecUsingSkill.end(), [](const CSkill* s) { return IsMultiTargetSkill(*s); });
}

bool CSkillManager::IsTargetSkillStarting(const CSkill* skill) const
{
    return skill && skill->IsSingleTarget() && skill->m_nState < SKILL_STATE_ACTIVE;
}

bool CSkillManager::IsNotStealthed() const
{
    return !IsSkillBaseInUse(kStealthBase);
}

bool CSkillManager::IsAllowedOnEventMap(const CSkill*)
{
    const MAP_INFO* map = g_pInfoCache && g_pMyGear ? g_pInfoCache->GetMapInfo(g_pMyGear->Pilot().MapIndex()) : nullptr;
    // The map's kind is the word at offset 46 of its record; 8000..8999 are the event maps.
    const uint16_t kind = map ? map->ReviveMapNum : 0;
    // Both ends of the range count as event maps. A map whose record cannot be found has kind 0
    // and therefore allows the skill.
    return kind < kFirstEventMapKind || kind > kLastEventMapKind;
}

bool CSkillManager::HasParamType(const ITEM_INFO* info, uint8_t type)
{
    return info && std::find(std::begin(info->ParamKind), std::end(info->ParamKind), type) != std::end(info->ParamKind);
}

bool CSkillManager::HasEnergySkillParam() const
{
    return std::any_of(m_vecUsingSkill.begin(), m_vecUsingSkill.end(),
                       [](const CSkill* s) { return s->HasParamType(kParamEnergy); });
}

bool CSkillManager::IsSkill7832031InUse() const
{
    return FindUsingSkill(7832031) != nullptr;
}

bool CSkillManager::CanTargetSelf(uint8_t targetType)
{
    // Of the single-target types 1, 11, 21, 22 and 24, this leaves 1 and 21 usable on the own
    // craft.
    return !(targetType == 4 || targetType == 5 || targetType == 11 || targetType == 22 || targetType == 24);
}

CSkill* CSkillManager::FindWaitingSummonSkill() const
{
    for (CSkill* skill : m_vecUsingSkill)
        if (IsSummonSkill(*skill) && skill->m_nState == SKILL_STATE_CASTING) return skill;
    return nullptr;
}

bool CSkillManager::IsCancelledOnDeath(const CSkill* skill)
{
    // A duration skill with at least 60000 ms of active time outlives death; one with 59999 ms is
    // cancelled. The definition's full time counts, not the time left.
    return skill->GetKind() != SKILL_KIND_PASSIVE &&
           !(skill->GetKind() == SKILL_KIND_DURATION && skill->GetActiveTime() >= kLongDurationMs);
}

// Guard spheres.
void CSkillManager::SetSphereActive(int index, int on)
{
    if (index != 0 && index != 1) return;
    // Each sphere has one bit: with both on the mask is 3, and switching sphere 0 off leaves 2.
    // m_bSphere follows the whole mask, so it stays set while either sphere is on.
    m_nSphereMask = on ? (m_nSphereMask | (1 << index)) : (m_nSphereMask & ~(1 << index));
    m_bSphere = m_nSphereMask != 0;
}

void CSkillManager::SetSphereCentre(int index, float x, float y, float z)
{
    if (index != 0 && index != 1) return;
    m_vSphereCentre[index][0] = x;
    m_vSphereCentre[index][1] = y;
    m_vSphereCentre[index][2] = z;
}

void CSkillManager::SetSphereRadius(int index, float radius)
{
    if (index == 0 || index == 1) m_fSphereRadius[index] = radius;
}

float CSkillManager::GetSphereRadius(int index) const
{
    return index == 0 || index == 1 ? m_fSphereRadius[index] : 0.0f;
}

bool CSkillManager::IsInGuardSphere(float x, float y, float z) const
{
    if (!m_bSphere) return false;
    for (int i = 0; i < 2; ++i)
    {
        // A sphere switched off plays no part.
        if (!(m_nSphereMask & (1 << i))) continue;
        const float dx = x - m_vSphereCentre[i][0], dy = y - m_vSphereCentre[i][1], dz = z - m_vSphereCentre[i][2];
        // A point exactly on the surface counts as inside, and being in one active sphere is
        // enough.
        if (std::sqrt(dx * dx + dy * dy + dz * dz) <= m_fSphereRadius[i]) return true;
    }
    return false;
}
