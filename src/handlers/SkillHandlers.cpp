// The skill answers of the field server: skills owned, used, prepared, cancelled and ended, and
// the consent a formation member's skill asks for. The skills' effects show on the units' item
// effect lists; the skill objects' own steps go to the skill manager.
#include "handlers/SkillHandlers.h"

#include "core/DateTime.h"
#include "core/FixedField.h"
#include "data/GameRules.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/OptionRecords.h"
#include "engine/Camera.h"
#include "engine/ItemEffectList.h"
#include "faces/CharacterWindows.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/FieldUnits.h"
#include "handlers/HandlerCommon.h"
#include "handlers/HandlerWindows.h"
#include "handlers/ItemHandlerHelpers.h"
#include "handlers/Reports.h"
#include "handlers/ServerHandlers.h"
#include "interface/Interface.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "world/Formation.h"
#include "world/MyGear.h"
#include "world/OtherGear.h"
#include "world/Scene.h"
#include "world/SkillManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace
{
// Applies the field server's skill answers to the own craft and to the other units of the scene. A
// handler decodes its fields, leaves on a short body, then compares a client index with the own
// pilot's to choose between the two. For the own craft the skill manager's lists of owned, using
// and received skills are worked on; for other units mostly the effect lists and toggle bits
// change. A skill's usual course is preparation, use, then cancel or invalidate, and the effect
// entry made by the first step is reused by the next. The consent pair stores or refuses a request
// and acts on a member's answer.
constexpr uint32_t kSkillLineColour = 0x00FFF6;
constexpr uint32_t kBoughtLineColour = 0x00FFFF;
// This number and the next are compared with the result of Base, so they must end in 0.
constexpr int32_t kCameraResetSkill = 7820060;
constexpr int32_t kListedEffectSkill = 7800060;
constexpr uint8_t kSkillKindGroup = 1;
constexpr uint8_t kSkillKindOthers = 2;
constexpr uint8_t kBoughtInShop = 4;
constexpr int kSkillConfirmBox = 88;
constexpr int kTeleportAcceptSeconds = 10;
// Covers a 20-byte name, the user, member and skill numbers, 4 skipped bytes and a last word: 20 +
// 3 * 4 + 4 + 4 = 40.
constexpr size_t kConfirmRequestSize = 40;
constexpr uint32_t kRealTimeReuse = 0x1;
// A skill of this parameter kind used near the own craft while it is hidden flickers its cover.
constexpr uint8_t kRevealingParamKind = 144;
// The condition of a revealed cover and of a skill's end effect.
constexpr uint64_t kRevealedCondition = 8;
constexpr uint16_t kNoRealTimeReuse = 0x80; // Race bit of the pilots whose reuse runs in play time
// The two offsets are read as raw bytes of ITEM_INFO, so a change to that record's layout must be
// followed here; the compiler will not notice.
constexpr size_t kSkillKindOffset = 204;   // within ITEM_INFO
constexpr size_t kEffectNumberOffset = 224;

int32_t Base(int32_t skill)
{
    // Integer division drops the last digit, which is the level: 7820063 / 10 * 10 = 7820060. All
    // levels of a skill thus compare equal.
    return skill / 10 * 10;
}

uint8_t SkillKind(const ITEM_INFO& info)
{
    return reinterpret_cast<const uint8_t*>(&info)[kSkillKindOffset];
}

int32_t SkillEffectNumber(const ITEM_INFO& info)
{
    int32_t number = 0;
    // Copying the bytes avoids reading an int32_t through a pointer of another type. The number
    // also loses its last digit, so the levels share one effect.
    std::memcpy(&number, reinterpret_cast<const uint8_t*>(&info) + kEffectNumberOffset, sizeof(number));
    return Base(number);
}

bool HasParam(const ITEM_INFO& info, std::initializer_list<uint8_t> kinds)
{
    return std::any_of(std::begin(info.ParamKind), std::end(info.ParamKind),
                       [&](uint8_t kind) { return std::find(kinds.begin(), kinds.end(), kind) != kinds.end(); });
}

CSkillManager* SkillManager()
{
    // Null until the own craft exists, so callers test the result.
    return g_pMyGear ? g_pMyGear->GetSkillManager() : nullptr;
}

// The skill's effect on a unit in condition `condition`: the skill's set in the unit's list takes
// the condition; else the skill's effect plays once as a free effect following the unit, which the
// end of a skill's set (an invalidate, a cancelled preparation) leaves running. Condition 8 replaces
// the one a free effect starts in; the others leave it.
void ShowSkillEffectOn(CUnit& unit, int32_t skill, uint64_t condition)
{
    if (!unit.m_pItemEffects) return;
    // The lookup takes the full skill number with its level, not its base.
    if (unit.m_pItemEffects->GetItemEffect(skill))
    {
        unit.m_pItemEffects->SetItemCondition(skill, condition);
        return;
    }
    // A skill without an item record shows nothing, as its effect number comes from that record.
    if (const ITEM_INFO* info = g_pInfoCache ? g_pInfoCache->GetItemInfo(skill) : nullptr)
        field_units::ShowEffectOn(unit, SkillEffectNumber(*info), condition == kRevealedCondition ? condition : 0);
}

// A craft of the other nation using a revealing skill near the hidden own craft: the own craft's
// cover shows the skill's effect.
void ShowRevealedNearby(const CUnit& target, const ITEM_INFO* info, int32_t skill)
{
    CMyGear* own = g_pMyGear;
    if (!own || !own->GetItemEffects() || !CSkillManager::HasParamType(info, kRevealingParamKind)) return;
    // The cast below relies on this type check; any other unit must leave here.
    if (target.m_nType != UNIT_TYPE_OTHER_GEAR && target.m_nType != UNIT_TYPE_GAME_MASTER) return;
    const auto& other = static_cast<const COtherGear&>(target);
    // Leaves if both crafts are of matching influence, or if the own craft's alpha mode is 0, when
    // there is no cover to show.
    if (IsInfluenceMatch(own->Pilot().InfluenceType(), other.m_Record.InfluenceType, 1) || own->GetAlphaMode() == 0)
        return;
    const D3DXVECTOR3 between = target.m_vPos - own->GetPosition();
    // The limit itself is outside: with a Range of 500 a craft 499 away reveals the cover, one
    // exactly 500 away does not.
    if (D3DXVec3Length(&between) < static_cast<float>(info->Range))
        ShowSkillEffectOn(*own, skill, kRevealedCondition);
}

// The three skill groups whose effect another craft carries as a toggle bit.
void SetSkillToggleBit(int on, CUnit* unit, uint16_t index, int32_t skill)
{
    struct GROUP_BIT
    {
        int32_t group;
        int bit;
    };
    static constexpr GROUP_BIT kGroupBits[] = {{7803030, 0}, {7800060, 1}, {7823060, 2}};
    if (!unit || index >= 10000) return;
    // The level is ignored: 7800063 has the base 7800060 and so switches bit 1. Skills outside the
    // three groups change no bit.
    for (const GROUP_BIT& entry : kGroupBits)
        if (entry.group == Base(skill)) unit->SetToggleBit(entry.bit, on);
}

// The skill's timed entry and parameters leave the own craft.
void ReleaseSkill(CSkill& skill)
{
    skill.RemoveTimedEntry(-1);
    skill.ReleaseParamFactors();
}

// Answers a consent request with 0, a refusal, which FieldSocketSkillConfirmUseAck reads as such
// on the other side. The 20 bytes skipped are the user's name; the numbers after it are sent back
// as they came.
void SendConfirmAnswer(const uint8_t (&request)[kConfirmRequestSize])
{
    orv::ByteReader reader(request);
    reader.skip(20);
    const auto user = reader.read<uint32_t>();
    const auto member = reader.read<uint32_t>();
    const auto skill = reader.read<uint32_t>();
    reader.skip(4);
    const auto word = reader.read<uint32_t>();
    FieldRequests::Send(g_pFieldSocketManager, FieldRequests::SkillConfirmUseAck(0, user, member, skill, word));
}
} // namespace

void CSkillHandlers::FieldSocketSkillUseSkillOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto unique = reader.read<uint64_t>();
    const auto skill = reader.read<int32_t>();
    reader.skip(4);
    const auto user = reader.read<uint16_t>();
    const auto target = reader.read<uint16_t>();
    if (!reader.ok())
    {
        DbgOut("T_FC_SKILL_USE_SKILL_OK of %zu bytes dropped: too short\n", body.size());
        return;
    }
    CSkillManager* skills = SkillManager();
    // Done before the returns below, so that any complete answer clears the flag, even one for a
    // target that is not in the scene.
    if (skills) skills->ClearUsingFlag();
    if (!g_pMyGear) return;
    const ITEM_INFO* info = m_pInfoCache ? m_pInfoCache->GetItemInfo(skill) : nullptr;
    const uint16_t own = g_pMyGear->Pilot().ClientIndex();

    // On another target only effects are shown; the own craft's skill lists stay as they are.
    if (target != own)
    {
        CUnit* unit = g_pScene ? g_pScene->FindUnit(target) : nullptr;
        if (!unit) return;
        unit->ShowSkillEffect(skill);
        SetSkillToggleBit(1, unit, target, skill);
        // An entry left in the list by the preparation moves on to condition 2; without one the
        // effect plays once.
        ShowSkillEffectOn(*unit, skill, 2);
        ShowRevealedNearby(*unit, info, skill);
        return;
    }

    // Without an item record the kind is 0, which is neither group nor others, so the user alone
    // decides which lists are touched.
    const uint8_t kind = info ? SkillKind(*info) : 0;
    const bool usedByOwn = user == own;
    // A running copy of any level gives back its parameters before the new use is activated;
    // otherwise both would act on the craft together. Kind 2 enters here also when another pilot
    // used the skill, because it can replace the own one.
    if (skills && (kind == kSkillKindOthers || usedByOwn))
        if (CSkill* using_ = skills->FindUsingSkillAnyLevel(skill))
        {
            ReleaseSkill(*using_);
            if (kind == kSkillKindOthers) skills->OnOtherSkillUsed(user, skill);
        }
    if (skills && (kind == kSkillKindOthers || !usedByOwn))
        if (CSkill* received = skills->FindReceivedSkillAnyLevel(skill))
        {
            ReleaseSkill(*received);
            // The second argument picks the list: 1 for received skills, 0 for the using list, as
            // in FieldSocketSkillConfirmUseAck.
            skills->RemoveFromSkillList(received, 1);
        }

    if (usedByOwn)
    {
        // Only the view mode option 1 is affected; the camera goes to mode 0 while the stored
        // option keeps its value.
        if (Base(skill) == kCameraResetSkill && g_pSystemOption && g_pSystemOption->nViewMode == 1 && g_pCamera)
            g_pCamera->SetViewMode(0);
        CSkill* ownSkill = skills ? skills->FindSkill(skill) : nullptr;
        if (ownSkill)
        {
            ownSkill->Reset();
            // Tests the thousands digit: for 7812063, 7812063 / 1000 = 7812 and 7812 % 10 = 2, so
            // the group skills are cancelled.
            if (kind == kSkillKindGroup && skill / 1000 % 10 == 2) skills->CancelGroupSkills(skill);
        }
        // Here the exact level must be running, unlike the search above, which accepts any level.
        CSkill* using_ = skills ? skills->FindUsingSkill(skill) : nullptr;
        // A skill the manager does not run ends the handler here, without its effect on the craft,
        // as the use steps and the failure rule both say; the edge case that still shows the effect
        // contradicts them and would light a skill that never runs.
        if (!using_) return;
        // The target is set before the activation here and in the received cases below, so the
        // skill starts with its user and target known.
        using_->SetTarget(user, target);
        using_->Activate();
        // A personal-shop skill opens the shop's setup.
        if (ownSkill && m_pInterface && ownSkill->GetInfo() && ownSkill->IsShopSkill())
            m_pInterface->OpenBazaarOwnerWindow(*ownSkill->GetInfo());
    }
    else if (skills)
    {
        CSkill* received = skills->FindReceivedSkill(skill);
        if (!received)
        {
            // A received skill has no record among the owned ones, so one is built from the
            // message. Without an item record its kind is 0 and its info pointer null.
            SKILL_RECORD record;
            record.Kind = info ? info->Kind : 0;
            record.UniqueNumber = unique;
            record.ItemNum = skill;
            record.pInfo = info;
            received = skills->TakeReceivedSkillObject(record);
            received->SetTarget(user, target);
            received->Activate();
            skills->AddReceivedSkill(received);
        }
        else
        {
            received->Reset();
            received->SetTarget(user, target);
            received->Activate();
        }
    }

    if (CItemEffectList* effects = g_pMyGear->GetItemEffects())
    {
        // Three cases: a skill already in the list moves to condition 2; one of base 7800060, such
        // as 7800062, is added to the list in that condition; any other plays once as a free
        // effect.
        if (effects->GetItemEffect(skill))
            effects->SetItemCondition(skill, 2);
        else if (Base(skill) == kListedEffectSkill)
            effects->AddItemEffect(skill, 2);
        else
            ShowSkillEffectOn(*g_pMyGear, skill, 0);
    }
}

void CSkillHandlers::FieldSocketSkillCancelSkillOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    reader.skip(14);
    const auto skill = reader.read<int32_t>();
    reader.skip(4);
    const auto endItem = reader.read<int32_t>();
    if (!reader.ok())
    {
        DbgOut("T_FC_SKILL_CANCEL_SKILL_OK of %zu bytes dropped: too short\n", body.size());
        return;
    }
    // The own craft is left out: this answer changes neither its skill lists nor its effects here.
    if (g_pMyGear && index == g_pMyGear->Pilot().ClientIndex()) return;
    CUnit* unit = g_pScene ? g_pScene->FindUnit(index) : nullptr;
    if (!unit) return;
    unit->EndSkillEffect(skill);
    SetSkillToggleBit(0, unit, index, skill);

    // An end item of 0 means that no closing effect follows.
    if (!unit->m_pItemEffects || endItem == 0) return;
    // Condition 8 is the one value ShowSkillEffectOn also passes to a free effect, so the end
    // effect starts in it even without a list entry.
    ShowSkillEffectOn(*unit, endItem, 8);
}

void CSkillHandlers::FieldSocketSkillInvalidateSkill(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(8);
    const auto skill = reader.read<int32_t>();
    reader.skip(4);
    const auto index = reader.read<uint16_t>();
    if (!reader.ok())
    {
        DbgOut("T_FC_SKILL_INVALIDATE_SKILL of %zu bytes dropped: too short\n", body.size());
        return;
    }
    // For the own craft only the effect entry goes; the skill manager is not told here.
    if (g_pMyGear && index == g_pMyGear->Pilot().ClientIndex())
    {
        if (g_pMyGear->GetItemEffects()) g_pMyGear->GetItemEffects()->RemoveItemEffect(skill);
        return;
    }
    CUnit* unit = g_pScene ? g_pScene->FindUnit(index) : nullptr;
    if (!unit || !unit->m_pItemEffects) return;
    const ITEM_INFO* info = m_pInfoCache ? m_pInfoCache->GetItemInfo(skill) : nullptr;
    // The cast gives null for units that are not other crafts, which skips the bazaar part but
    // still removes the effect.
    auto* gear = dynamic_cast<COtherGear*>(unit);
    if (gear && info && HasParam(*info, {BAZAAR_SKILL_PARAM_SELL, BAZAAR_SKILL_PARAM_BUY}) &&
        gear->m_byBazaarKind != 0)
    {
        gear->RemoveBazaarSign();
        IBazaarWindow* visited = faces::Window<&IShopWindows::BazaarWindow>();
        // Closes the bazaar window only if it shows the shop of this very client. The player's own
        // shop, or a visit to someone else's, stays open.
        if (visited && !visited->IsOwnerWindow() && visited->GetVisitedClientIndex() == index)
        {
            visited->SetCloseRequested(TRUE);
            AddSystemLine(*this, "结束个人商店", kSkillLineColour);
        }
    }
    unit->m_pItemEffects->RemoveItemEffect(skill);
    // The manager is given the base effect number, the same one ShowSkillEffectOn uses to start
    // the effect.
    if (info && SkillManager()) SkillManager()->ClearEffectOwner(unit, SkillEffectNumber(*info));
}

// Adds the effect in condition 4 to the unit's list. The use answer finds that entry and changes
// its condition; FieldSocketSkillCancelPrepareOK removes it if the use never comes. An own skill
// is also told that its preparation was accepted.
void CSkillHandlers::FieldSocketSkillPrepareUseOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    reader.skip(14);
    const auto skill = reader.read<int32_t>();
    if (!reader.ok()) return;
    const bool own = g_pMyGear && index == g_pMyGear->Pilot().ClientIndex();
    if (CSkill* ownSkill = own && SkillManager() ? SkillManager()->FindSkill(skill) : nullptr) ownSkill->OnPrepareOk();
    CUnit* unit = own ? g_pMyGear : (g_pScene ? g_pScene->FindUnit(index) : nullptr);
    if (unit && unit->m_pItemEffects) unit->m_pItemEffects->AddItemEffect(skill, 4);
}

void CSkillHandlers::FieldSocketSkillCancelPrepareOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    reader.skip(14);
    const auto skill = reader.read<int32_t>();
    if (!reader.ok()) return;
    const bool own = g_pMyGear && index == g_pMyGear->Pilot().ClientIndex();
    // The own craft is taken from its global rather than searched in the scene, so its effect does
    // not depend on the scene's lookup.
    CUnit* unit = own ? g_pMyGear : (g_pScene ? g_pScene->FindUnit(index) : nullptr);
    if (unit && unit->m_pItemEffects) unit->m_pItemEffects->RemoveItemEffect(skill);
}

void CSkillHandlers::FieldSocketSkillSetupSkillOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto setupKind = reader.read<uint8_t>();
    reader.skip(7);
    const std::span<const uint8_t> record = reader.take(48);
    if (!reader.ok())
    {
        DbgOut("T_FC_SKILL_SETUP_SKILL_OK of %zu bytes dropped: too short\n", body.size());
        return;
    }
    // The 48 bytes are read twice: here for the skill number and last use, and by ReadSkillRecord
    // for the record the manager receives.
    orv::ByteReader fields(record);
    fields.skip(16);
    const auto skill = fields.read<int32_t>();
    fields.skip(16);
    const auto lastUse = fields.read<CDateTime>();
    const ITEM_INFO* info = m_pInfoCache ? m_pInfoCache->GetItemInfo(skill) : nullptr;

    SKILL_RECORD owned;
    ReadSkillRecord(record, owned);
    // The skill is added before the icons are drawn, so that they include it.
    CSkill* added = SkillManager() ? SkillManager()->AddSkill(owned) : nullptr;
    if (ICharacterInfoWindow* characterInfo = faces::Window<&ICharacterWindows::CharacterInfoWindow>())
        characterInfo->ShowSkillIcons();
    // Restores the rest of a reuse time that went on by the clock. Pilots with the race bit 0x80
    // are left out.
    if (info && (info->Flags & kRealTimeReuse) && g_pMyGear && !(g_pMyGear->Pilot().Race() & kNoRealTimeReuse))
    {
        CDateTime now;
        GetServerTime(now);
        tm calendar{};
        const int64_t elapsedMs = (now.ToTm(calendar) - lastUse.ToTm(calendar)) * 1000;
        // For example a ReattackTime of 60000 and a last use 20 seconds ago give 20000 ms elapsed,
        // so 40000 ms remain. Once the full time has passed nothing is listed and the skill is
        // ready.
        if (static_cast<int64_t>(info->ReattackTime) > elapsedMs && added)
        {
            // Only the reuse time runs on: the skill is ended without its end work.
            added->SetOwnsEffect(1);
            SkillManager()->ListUsingSkill(added);
            added->m_nState = SKILL_STATE_ENDED;
            added->m_fReuseTime = static_cast<float>(info->ReattackTime - elapsedMs);
        }
    }
    // The steps below belong to a purchase; any other setup kind ends here without a line, an
    // effect or a change to the request permission.
    if (setupKind != kBoughtInShop) return;
    field_units::ShowLearnedSkillEffect(m_App.IsCityMode());
    if (ISkillShopWindow* shop = handler_windows::HasBuildingWindow(item_handlers::BUILDING_SKILL_SHOP)
                                     ? faces::Window<&IShopWindows::SkillShopWindow>()
                                     : nullptr)
        shop->BuildSkillList();
    char line[96];
    const std::string name = info ? std::string(FixedFieldText(info->ItemName)) : std::string();
    // The level is the skill number's last digit, as the skill manager and the skill windows count
    // it, rather than the item record's level byte the handler's rule names: the bought line and
    // the LV the windows show cannot then disagree.
    std::snprintf(line, sizeof(line), "%s等级%d技能已购买", name.c_str(), skill % 10);
    AddSystemLine(*this, line, kBoughtLineColour);
    item_handlers::EnableRequests(*this);
}

void CSkillHandlers::FieldSocketSkillConfirmUse(MessageBody body)
{
    orv::ByteReader reader(body);
    uint8_t request[kConfirmRequestSize];
    const std::span<const uint8_t> bytes = reader.take(kConfirmRequestSize);
    if (!reader.ok())
    {
        DbgOut("T_FC_SKILL_CONFIRM_USE of %zu bytes dropped: too short\n", body.size());
        return;
    }
    // The copy gives the fixed size of 40 that both StoreConfirmRequest and SendConfirmAnswer ask
    // for.
    std::copy(bytes.begin(), bytes.end(), request);
    CSkillManager* skills = SkillManager();
    const bool shopOpen = m_pInterface && m_pInterface->GetBazaarWindow();
    IMessageBoxes* boxes = handler_windows::GameBoxes();
    // The request is refused at once if it cannot be asked or kept, if a personal shop window is
    // open, or if an earlier request still waits. Only one request is held at a time.
    if (!skills || !boxes || shopOpen || skills->HasConfirmRequest())
    {
        SendConfirmAnswer(request);
        return;
    }
    // Stored before the box opens, so the request is already held while the player decides.
    skills->StoreConfirmRequest(std::span<const uint8_t, kConfirmRequestSize>(request));
    char user[20] = {};
    orv::ByteReader name(bytes);
    // The name is the first 20 bytes of the request; it goes through GetDisplayName, so the box
    // shows the name that method gives.
    m_Handlers.ArenaSwitch().GetDisplayName(user, name.readFixedString(20).c_str());
    char text[96];
    std::snprintf(text, sizeof(text), "%s使用了传送.接受吗?", user);
    boxes->AddTimedMessageBox(text, kSkillConfirmBox, kTeleportAcceptSeconds, BOX_COUNTDOWN_FORMAT);
}

// Prints a member's answer, then lets the own skill go on or takes it back. An answer other than 0
// is consent.
void CSkillHandlers::FieldSocketSkillConfirmUseAck(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto answer = reader.read<uint32_t>();
    reader.skip(4);
    const auto member = reader.read<uint32_t>();
    const auto skill = reader.read<int32_t>();
    if (!reader.ok()) return;
    std::string memberName;
    // Outside a formation, or for a member not found in it, the name stays empty and the line is
    // still printed.
    if (g_pMyGear && g_pMyGear->GetFormation())
        if (const FORMATION_MEMBER* found = g_pMyGear->GetFormation()->FindMember(member))
            memberName = FixedFieldText(found->Record.CharacterName);
    const ITEM_INFO* info = m_pInfoCache ? m_pInfoCache->GetItemInfo(skill) : nullptr;
    // Without an item record the handler ends here, before the answer reaches the skill manager.
    if (!info) return;
    char line[128];
    std::snprintf(line, sizeof(line), answer ? "%s同意[%s]技能" : "%s拒绝[%s]技能", memberName.c_str(),
                  std::string(FixedFieldText(info->ItemName)).c_str());
    AddSystemLine(*this, line, kSkillLineColour);
    CSkillManager* skills = SkillManager();
    if (!skills) return;
    if (answer)
    {
        skills->ClearTarget();
        // With consent given there is nothing left to wait for, so the timeout is set to 0.
        if (CSkill* ownSkill = skills->FindSkill(skill)) ownSkill->m_fConfirmTimeout = 0.0f;
        return;
    }
    if (CSkill* using_ = skills->FindUsingSkill(skill))
    {
        // On refusal the timed entry and parameters leave the craft first, while the skill is
        // still listed; then it is taken off the using list, list 0.
        ReleaseSkill(*using_);
        skills->RemoveFromSkillList(using_, 0);
    }
}
