// Own craft accessors, formation flight and map effects: what windows, handlers and missions read
// and ask of the own craft.

#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"
#include "world/MyGearPreview.h"
#include "world/MyGearRoll.h"

#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "data/MapInfoHelpers.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "data/RuleHelpers.h"
#include "engine/CinemaPath.h"
#include "engine/ConditionEffectSet.h"
#include "engine/EffectManager.h"
#include "engine/ModelSet.h"
#include "engine/XModel.h"
#include "net/FieldRequestsCraft.h"
#include "net/MessageTypes.h"
#include "platform/D3D9.h"
#include "faces/SelectWindow.h"
#include "world/AttackManager.h"
#include "world/Formation.h"
#include "world/MyGearInternal.h"
#include "world/OtherGear.h"
#include "world/Scene.h"
#include "world/SkillManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// In this arena state the arena's character number stands in for the pilot's, and StoreSelectSlot
// first goes back to the main server's record.
constexpr int kArenaStatePlaying = 5;
// Bounds the mount arrays as well as the slots: the preview fills a caller's array of exactly four
// matrices, so this count cannot grow alone.
constexpr int kAttachmentSlots = 4;
// A model's weapon mounts are the entries of its body group by these names.
constexpr const char* kPreviewMountEntries[kAttachmentSlots] = {"00000000.eff", "00000001.eff", "00000002.eff",
                                                                "00000003.eff"};
constexpr int kItemZone = 1;
constexpr int32_t kMapEffect = 1100082;
constexpr int32_t kMapEffectObjectKind = 12;
// The reach itself is already too far: a leader at 299.9 can be joined, one at 300.0 cannot.
constexpr float kFormationJoinReach = 300.0f;
constexpr uint32_t kQuestMentor = 0x2000;

bool IsNoFormationFlightMap(uint16_t map)
{
    return IsCityMap(map);
}

// The item number a select slot shows for the item's looks, and its effect's.
uint32_t ShapeNumber(const CItem& item)
{
    // Looks count only for kinds up to 16, 25 and 36, and a shape number of 0 means none was
    // applied. A kind 20 item shows its own number even with a shape set.
    const bool takesLooks = item.Kind <= 16 || item.Kind == 25 || item.Kind == 36;
    return takesLooks && item.ShapeItemNum != 0 ? static_cast<uint32_t>(item.ShapeItemNum) : item.ItemNum;
}
// The limit is one kind lower than for looks: a kind 16 item can show a changed shape but gives 0,
// no effect. Below that, an item without a colour item falls back to its own number.
uint32_t SlotEffectNumber(const CItem& item)
{
    if (item.Kind >= 16) return 0;
    return item.ColorItemNum != 0 ? static_cast<uint32_t>(item.ColorItemNum) : item.ItemNum;
}
} // namespace

// Works in place and hands back the same pointer, so stats must not be null. Only the upper end is
// cut: 350 becomes 300, while -5 stays -5.
GEAR_STAT* ClampGearStats(GEAR_STAT* stats)
{
    for (int16_t GEAR_STAT::*stat : {&GEAR_STAT::AttackPart, &GEAR_STAT::DefensePart, &GEAR_STAT::FuelPart,
                                     &GEAR_STAT::SoulPart, &GEAR_STAT::ShieldPart, &GEAR_STAT::DodgePart})
        stats->*stat = std::min<int16_t>(stats->*stat, 300);
    return stats;
}

CHARACTER_INFO& CMyGear::GetCharacter(CHARACTER_INFO& out) const
{
    out = m_Pilot.Record();
    return out;
}

// While the arena is being played the number comes from the arena's character. If the application
// has none yet, the pilot's own number is still returned, so the caller gets an answer either way.
uint32_t CMyGear::GetCharacterUniqueNumber() const
{
    if (GetAppArenaState() == kArenaStatePlaying)
        if (const CHARACTER_INFO* arena = GetAppArenaCharacter()) return arena->CharacterUniqueNumber;
    return m_Pilot.CharacterUniqueNumber();
}

// The parameter is a plain pointer despite its [3], so the size is taken from the member; the
// caller must supply at least that many bytes.
void CMyGearEquipment::SetTotalGearStat(const uint32_t words[3])
{
    std::memcpy(m_TotalGearStat, words, sizeof(m_TotalGearStat));
}

void CMyGearEquipment::GetTotalGearStat(uint32_t words[3]) const
{
    std::memcpy(words, m_TotalGearStat, sizeof(m_TotalGearStat));
}

// Returns 0 only for a slot outside 0 to 3. A pair already held also gives 1 but is not added
// twice, while the same model in another slot gets a record of its own.
int CMyGearEquipment::AddAttachedEffectModel(int slot, const void* model)
{
    if (slot < 0 || slot >= kAttachmentSlots) return 0;
    const bool held = std::any_of(m_AttachedEffectModels.begin(), m_AttachedEffectModels.end(),
                                  [&](const ATTACHED_EFFECT_MODEL& r) { return r.pModel == model && r.nSlot == slot; });
    if (!held) m_AttachedEffectModels.push_back({model, slot});
    return 1;
}

void CMyGearEquipment::ClearItemVector()
{
    m_AttachedEffectModels.clear();
}

// The result points into the container, so do not keep it across a later add or clear. An index
// out of range gives null.
const ATTACHED_EFFECT_MODEL* CMyGearEquipment::GetAttachedEffectModel(int index) const
{
    if (index < 0 || index >= GetAttachedEffectModelCount()) return nullptr;
    return &m_AttachedEffectModels[static_cast<size_t>(index)];
}

// Goes from the record to its model, and from the model's file name to the effect manager's entry;
// a gap at any step gives null. The record holds an untyped pointer, so whatever was added must
// really have been a CXModel pointer for the cast to hold.
CEffectEntry* CMyGearEquipment::FindAttachedEffect(int index) const
{
    const ATTACHED_EFFECT_MODEL* record = GetAttachedEffectModel(index);
    const auto* model = record ? static_cast<const CXModel*>(record->pModel) : nullptr;
    CEffectEntry* entry = model && g_pEffectManager ? g_pEffectManager->FindEffectEntryByName(model->GetFileName()) : nullptr;
    // An entry whose part is gone no longer draws the model.
    return entry && entry->GetObject() ? entry : nullptr;
}

// A slot out of range gives the identity, so the caller always gets a usable matrix.
void CMyGearEquipment::GetAttachmentMatrix(D3DXMATRIX& out, int slot) const
{
    if (slot >= 0 && slot < kAttachmentSlots)
        out = m_Gear.m_matMount[slot];
    else
        D3DXMatrixIdentity(&out);
}

// The record is cleared first, so without a formation byShape stays 0. JoinFormationFlight relies
// on this to stop before it uses the formation.
FORMATION_FLIGHT_POSITION& CMyGearFlight::GetFormationPosition(FORMATION_FLIGHT_POSITION& out) const
{
    out = {};
    if (m_Gear.m_pFormation) m_Gear.m_pFormation->GetFlightPositionRecord(out);
    return out;
}

// Checks the place, the own state and then the leader, and only after that asks for a position.
// Outside the field, in the two event cinemas or on a city map it returns without a message.
void CMyGearFlight::JoinFormationFlight()
{
    if (GetAppGameState() != GAME_STATE_FIELD) return;
    if (m_Gear.Cinema().m_nEventCinema == 1000002 || m_Gear.Cinema().m_nEventCinema == 1000003 ||
        IsNoFormationFlightMap(m_Gear.Pilot().MapIndex()))
        return;
    FORMATION_FLIGHT_POSITION position;
    GetFormationPosition(position);
    // The gear bits that keep a craft on the ground out are the A-gear's nibble 0x0F00: steering
    // mode 0 is the A-gear's ground drive, which no other gear kind has.
    if (position.byShape == 0 || position.byInPosition || position.nState != 2 ||
        m_Gear.m_nUnitState != UNIT_STATE_NORMAL || m_bySkillMode == 2 ||
        (m_Gear.IsAGear() && m_Gear.Landing().m_nSteeringMode == 0))
    {
        // The order decides which message wins when several reasons apply. In the third branch the
        // state is the right one, so the refusal comes from the unit state, the skill mode or the
        // A-gear's ground drive.
        if (position.byShape == 0)
            mygear::AddSystemLine("编队飞行选择错误");
        else if (position.byInPosition)
            mygear::AddSystemLine("编队飞行位置错误");
        else if (position.nState == 2)
            mygear::AddSystemLine("不能编队飞行");
        else
            mygear::AddSystemLine("目前不是编队队员.请确认");
        return;
    }
    // The formation needs no null test here, because a missing one left byShape at 0 and returned
    // above. A leader without a craft on this client is not matched, and the join then ends
    // silently.
    const FORMATION_MEMBER* leader = nullptr;
    for (const FORMATION_MEMBER& member : m_Gear.m_pFormation->GetMembers())
        if (member.pGear && member.UniqueNumber == m_Gear.m_pFormation->GetLeaderNumber())
        {
            leader = &member;
            break;
        }
    if (!leader) return;
    if (leader->pGear->m_nUnitState != UNIT_STATE_NORMAL)
        mygear::AddSystemLine("编队队长不能参加编队飞行");
    else if (Length(leader->pGear->m_vPos - m_Gear.m_vPos) >= kFormationJoinReach)
        mygear::AddSystemLine("离编队长距离太远");
    else
    {
        // Once the request is made, the craft is readied at once: suspended controls and the free
        // cursor are released, the throttle goes to cruise, windows close and the smoothed cursor
        // returns to zero, so no old steering carries over.
        m_Gear.m_pFormation->RequestFlightPosition();
        m_Gear.Input().m_bControlSuspended = m_Gear.Input().m_bControlSuspended2 =
            m_Gear.Input().m_bControlSuspended3 = m_Gear.Input().m_bFreeCursor = 0;
        mygear::CraftFlags().bFreeCursor = 0;
        m_nThrottle = THROTTLE_CRUISE;
        if (IHudWindows* main = mygear::GameMain()) main->CloseAllWindows();
        m_ptSmoothedCursor = {0, 0};
    }
}

// The cancel message goes out before the member links are cleared, while the formation is still
// intact. Out of formation nothing is sent or shown.
void CMyGearFlight::EndFormationFlight()
{
    if (!m_Gear.m_pFormation || !m_Gear.m_pFormation->IsInFormation()) return;
    m_Gear.SendGearMessage(T_IC_PARTY_CANCEL_FLIGHT_POSITION, 0, 0);
    m_Gear.m_pFormation->ClearMemberLinks();
    mygear::AddSystemLine("已离开编队飞行");
}

// EndFormationFlight does not report whether it ended anything, so the test is repeated here.
// Without it the pitch and yaw rates of a craft flying alone would be zeroed too.
void CMyGearFlight::LeaveFormationFlight()
{
    if (!m_Gear.m_pFormation || !m_Gear.m_pFormation->IsInFormation()) return;
    EndFormationFlight();
    m_fPitchRate = m_fYawRate = 0.0f;
}

// Switching off only deactivates the item zone sphere. Switching on also sets its radius, shows
// the effect at the own unit, centres the sphere there and sends the request; if the scene does
// not hold the own unit, it stops after the radius.
void CMyGear::StartMapEffect(int on, float remainingMs, float radius)
{
    if (m_pSkillManager) m_pSkillManager->SetSphereActive(kItemZone, on);
    if (!on) return;
    if (m_pSkillManager) m_pSkillManager->SetSphereRadius(kItemZone, radius);
    CUnit* own = g_pScene ? g_pScene->FindUnit(m_Pilot.ClientIndex()) : nullptr;
    if (!own) return;
    const D3DXVECTOR3 forward(0.0f, 0.0f, 1.0f), up(0.0f, 1.0f, 0.0f);
    ShowMapEffect({own, own->m_vPos, forward, up, remainingMs, kMapEffect});
    if (m_pSkillManager) m_pSkillManager->SetSphereCentre(kItemZone, own->m_vPos.x, own->m_vPos.y, own->m_vPos.z);
    // Up goes before forward here, the reverse of the effect record above; both are the same type,
    // so a swap would still compile. The time loses its fraction: 1500.7 ms is sent as 1500.
    mygear::WriteRequest(
        FieldRequests::CharacterShowMapEffect(kMapEffect, up, forward, m_vPos, static_cast<int32_t>(remainingMs)));
}

void CMyGear::ShowMapEffect(const MAP_EFFECT& effect)
{
    if (!g_pScene) return;
    g_pScene->AddEffectObject(effect.pUnit, effect.fRemainingMs, effect.EffectNumber, kMapEffectObjectKind,
                              effect.vForward, effect.vUp, &effect.vPos);
}

// Builds a fresh summary from the pilot's record and the equipped items and puts it into the
// selected slot. In the arena the main server's record replaces the pilot's first, so the arena
// character's values do not end up in the slot.
void CMyGear::StoreSelectSlot()
{
    if (GetAppArenaState() == kArenaStatePlaying)
        if (const CHARACTER_INFO* main = GetAppMainServerCharacter()) m_Pilot.Replace(*main);
    // Zeroed at the start, so an empty equipment position leaves its numbers at 0.
    CHARACTER_SUMMARY slot{};
    std::memcpy(slot.CharacterName, m_Pilot.Record().CharacterName, sizeof(slot.CharacterName));
    slot.CharacterUniqueNumber = m_Pilot.CharacterUniqueNumber();
    slot.Race = m_Pilot.Race();
    slot.UnitKind = m_Pilot.UnitKind();
    slot.PilotFace = m_Pilot.Record().PilotFace;
    slot.PilotKind = m_Pilot.Record().PilotKind;
    // From here on fields are written by byte offset. The last one starts at 100 and ends at 104,
    // so the layout of CHARACTER_SUMMARY must not shift or shrink below that.
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&slot);
    std::memcpy(bytes + 32, &m_Pilot.Record().AddedInventoryCount, 4);
    auto put = [bytes](size_t offset, uint32_t value) { std::memcpy(bytes + offset, &value, sizeof(value)); };
    auto item = [](int position) { return g_pItemStore ? g_pItemStore->GetItemAtPosition(position) : nullptr; };
    const struct
    {
        int position;
        size_t number, shape, effect; // 0: not shown
    } shown[] = {{1, 40, 0, 0}, {2, 44, 88, 96}, {4, 52, 92, 100}, {5, 56, 84, 0}, {6, 60, 0, 0}};
    // For example, a kind 5 item 7001 in position 2 with shape 7100 and no colour item writes 7001
    // at offset 44, 7100 at 88 and 7001 at 96.
    for (const auto& entry : shown)
        if (const CItem* equipped = item(entry.position))
        {
            put(entry.number, equipped->ItemNum);
            if (entry.shape) put(entry.shape, ShapeNumber(*equipped));
            if (entry.effect) put(entry.effect, SlotEffectNumber(*equipped));
        }
    if (ISelectWindow* select = faces::SelectWindow()) select->SetSlot(select->GetSelectedSlot(), slot);
}

void CMyGear::SetCharacterOptionFlags(uint32_t flags)
{
    // The XOR leaves the bits that changed. Going from 0x2000 to 0x2001 changes only 0x0001, so
    // the general message appears; going from 0 to 0x2000 reports the mentor registration.
    if ((flags ^ m_Pilot.Record().InfoOption) & kQuestMentor)
    {
        mygear::AddSystemLine(flags & kQuestMentor ? "\\y已登记任务导师\\y" : "\\y已解除任务导师等级。\\y");
        // Stored before the refresh, so that a window reading the record during it finds the new
        // flags.
        m_Pilot.Record().InfoOption = flags;
        if (IMissionWindow* missions = faces::Window<&IMissionWindows::MissionWindow>())
            missions->RefreshMissionMaster();
    }
    else
        mygear::AddSystemLine("\\y选项已更改");
    m_Pilot.Record().InfoOption = flags;
}

// Despite the name no timer is touched: the landing flag is cleared and the application's other
// requests are dropped.
void CMyGear::ResetStateTimers()
{
    Landing().m_bLandingActive = 0;
    AppClearOtherRequests();
}

// Sets the world transform and render states and leaves them on the device; nothing is restored
// here, so later drawing must set what it needs.
void CMyGearPreview::PrepareShopPreview()
{
    IDirect3DDevice9* device = GetAppDevice();
    if (!device) return;
    const int width = static_cast<int>(GetAppBackBufferWidth());
    const float height = static_cast<float>(GetAppBackBufferHeight());
    const int shift = mygear::GameMain() ? mygear::GameMain()->GetVerticalOffset() : 0;
    D3DXMATRIX world;
    // Moves the origin left by half the width and up by half the rounded height, less the window
    // shift. At 1024 by 768 with no shift this is (-512, 384).
    D3DXMatrixTranslation(&world, static_cast<float>(-(width / 2)),
                          static_cast<float>(static_cast<int>(height * 0.5f + 0.5f) - shift), 0.0f);
    device->SetTransform(D3DTS_WORLD, &world);
    device->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}

// Fills all four mounts whatever it returns; the result says only whether the body group has the
// unit kind's engine effect. In city mode the matrices come from an effect set loaded for the
// previewed model, elsewhere from the craft's current mounts.
bool CMyGearPreview::GetPreviewFittings(int32_t look, D3DXMATRIX (&mounts)[4])
{
    const CConditionEffectSet* set = m_Gear.m_pEffectSet;
    if (IsAppCityMode())
    {
        const int32_t number =
            look ? m_Gear.CalcModelNumber(m_Gear.m_nDetail, look, m_Gear.Pilot().UnitKind(), 0)
                 : m_Gear.m_nModelNumber;
        if (number != m_nPreviewEffectSetNumber)
        {
            // Remembered before loading, so a set that fails to load is not tried again on each
            // call, only once the model number changes. Until then the mounts are identity
            // matrices.
            m_nPreviewEffectSetNumber = number;
            char name[16];
            std::snprintf(name, sizeof(name), "%08d", number);
            auto loaded = std::make_unique<CConditionEffectSet>();
            m_pPreviewEffectSet = loaded->Load(name) ? std::move(loaded) : nullptr;
        }
        set = m_pPreviewEffectSet.get();
        for (int i = 0; i < kAttachmentSlots; ++i)
        {
            if (set)
                mounts[i] = set->GetEffectMatrix(BODYCON_SET_BODY, kPreviewMountEntries[i]);
            else
                D3DXMatrixIdentity(&mounts[i]);
        }
    }
    else
        for (int i = 0; i < kAttachmentSlots; ++i) mounts[i] = m_Gear.m_matMount[i];
    const int32_t engine = GetUnitEngineEffectNumber(m_Gear.Pilot().UnitKind());
    const CConditionEffectGroup* body = set ? set->GetGroup(BODYCON_SET_BODY) : nullptr;
    if (!engine || !body) return false;
    char entry[16];
    // Just one zero is put in front, with no padding: 1234567 becomes 01234567.eff, while a
    // shorter number gives a shorter name.
    std::snprintf(entry, sizeof(entry), "0%d.eff", engine);
    return body->FindEntry(entry) != nullptr;
}

// A look of 0 draws the craft's present model. The preview colour applies only when trying on and
// when it is not 0; otherwise the craft's own paint is used.
void CMyGearPreview::RenderPreviewModel(const D3DXMATRIX& world, int32_t look, bool tryOn)
{
    if (!m_Gear.m_pUnitModelSet) return;
    MODEL_PLACEMENT placement{};
    placement.mWorld = world;
    placement.nModelNumber =
        look ? m_Gear.CalcModelNumber(m_Gear.m_nDetail, look, m_Gear.Pilot().UnitKind(), 0)
             : m_Gear.m_nModelNumber;
    m_Gear.m_pUnitModelSet->RenderPreview(placement, tryOn && m_nPreviewColour ? m_nPreviewColour
                                                                               : m_Gear.m_nPaintColour);
}

void CMyGear::SetShownGauge(int gauge, float value)
{
    // Skill points come before energy points here, unlike the order in which the fields are
    // declared. The gauge is used directly as the index and must be 0 to 3.
    float* const shown[4] = {&m_fCurrentHP, &m_fCurrentDP, &m_fCurrentSP, &m_fCurrentEP};
    *shown[gauge] = value;
}

// As with the four setters below, the object held before is destroyed here, so raw pointers taken
// earlier from the getter must not be used afterwards. An empty pointer simply leaves the craft
// without one.
void CMyGear::SetPrimaryAttack(std::unique_ptr<CAttackManager> attack)
{
    m_pPrimaryAttack = std::move(attack);
}

void CMyGear::SetSecondaryAttack(std::unique_ptr<CAttackManager> attack)
{
    m_pSecondaryAttack = std::move(attack);
}

void CMyGear::SetSkillManager(std::unique_ptr<CSkillManager> skills)
{
    m_pSkillManager = std::move(skills);
}

void CMyGear::SetFormation(std::unique_ptr<CFormation> formation)
{
    m_pFormation = std::move(formation);
}

void CMyGear::SetItemStore(std::unique_ptr<CItemStore> store)
{
    m_pItemStore = std::move(store);
}

void CMyGearCinema::DropWarpCinema()
{
    m_pWarpCinema.reset();
}

// The record passed is the one removed. It is matched by address, so another with equal contents
// stays, and the caller's pointer is dead after the call.
void CMyGearEquipment::ForgetWeaponReload(const WEAPON_RELOAD* kept)
{
    std::erase_if(m_WeaponReloads, [kept](const WEAPON_RELOAD& reload) { return &reload == kept; });
}

// This and the next three reach the flags through the craft, which must therefore already hold its
// roll part.
int CMyGearRoll::IsRollActive() const
{
    return m_Gear.Roll().m_bRolling;
}

int32_t CMyGearRoll::IsRollingLeft() const
{
    return m_Gear.Roll().m_bRollLeft;
}

void CMyGearRoll::SetRolling(int32_t value)
{
    m_Gear.Roll().m_bRolling = value;
}

void CMyGearRoll::SetRollingLeft(int32_t value)
{
    m_Gear.Roll().m_bRollLeft = value;
}

// Keeps a reference to the craft, which must outlive this part.
CMyGearPreview::CMyGearPreview(CMyGear& gear) : m_Gear(gear) {}
// Defined here because destroying the owned preview effect set needs its complete type, which this
// source includes.
CMyGearPreview::~CMyGearPreview() = default;
