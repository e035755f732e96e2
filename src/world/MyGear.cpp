// The own craft as an object: construction, device objects, drawing and destruction.

#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearCollision.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"
#include "world/MyGearPreview.h"
#include "world/MyGearRevive.h"
#include "world/MyGearRoll.h"
#include "world/MyGearTargeting.h"
#include "world/MyGearUnits.h"

#include "core/DateTime.h"
#include "core/GlobalClaim.h"
#include "core/Sha256.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "engine/Camera.h"
#include "engine/CinemaPath.h"
#include "engine/ConditionEffectSet.h"
#include "engine/ModelSet.h"
#include "engine/ViewRecord.h"
#include "faces/Faces.h"
#include "faces/ItemWindows.h"
#include "ui/TextLabel.h"
#include "world/AttackCountdown.h"
#include "world/AttackManager.h"
#include "world/EffectNode.h"
#include "world/Formation.h"
#include "world/MyGearInternal.h"
#include "world/Scene.h"
#include "world/SkillManager.h"

#include <algorithm>
#include <cstring>

namespace
{
// Builds the own craft, takes it through the device-object calls and takes it apart again. The
// constructor makes the parts for flight, landing, targeting and the like, hands each the craft,
// and claims g_pMyGear; InitDeviceObjects adds the name label, item store, skill manager and
// formation. DeleteDeviceObjects frees the nodes, skill manager and formation, so
// InitDeviceObjects must run again before they are used. Render and FireWeapon decide what is
// passed on to the shared unit code, while the gauge methods write the character record or copy it
// into the live gauges.
constexpr size_t kDateTimeSize = 7;
// Byte positions of three date fields inside CHARACTER_INFO. They are plain numbers, so a change
// to the record's layout must be repeated here.
constexpr size_t kDateTimeOffsets[] = {304, 312, 320};
constexpr DWORD kOwnNameLabelColour = 0xFFFFFF;
constexpr int kOwnNameLabelPointSize = 9;

void ClearRecordDates(CHARACTER_INFO& character)
{
    auto* bytes = reinterpret_cast<uint8_t*>(&character);
    for (size_t offset : kDateTimeOffsets) ZeroDateTime(bytes + offset);
}

// Takes the pointer by reference and nulls it, so a second call does nothing. That lets both
// DeleteDeviceObjects and the destructor use it on the same nodes.
void DeleteNode(CSceneNode*& node)
{
    if (!node) return;
    node->DeleteDeviceObjects();
    delete node;
    node = nullptr;
}
} // namespace

// The buffer must hold at least seven bytes. The time zone is set up even though the bytes written
// are plain zeros.
void ZeroDateTime(uint8_t* dateTime)
{
    CDateTime::InitTimeZone();
    std::memset(dateTime, 0, kDateTimeSize);
}

// The parts receive *this while the craft is still being built, so their constructors must not
// rely on values set in the body below. They have to exist before the body runs, because it writes
// through Flight(), Landing() and the other accessors.
CMyGear::CMyGear()
    : m_pFlight(std::make_unique<CMyGearFlight>(*this)), m_pLanding(std::make_unique<CMyGearLanding>(*this)),
      m_pTargeting(std::make_unique<CMyGearTargeting>(*this)),
      m_pCinema(std::make_unique<CMyGearCinema>(*this)), m_pRevive(std::make_unique<CMyGearRevive>(*this)),
      m_pCollision(std::make_unique<CMyGearCollision>(*this)),
      m_pInput(std::make_unique<CMyGearInput>(*this)),
      m_pEquipment(std::make_unique<CMyGearEquipment>(*this)),
      m_pUnits(std::make_unique<CMyGearUnits>(*this)), m_pRoll(std::make_unique<CMyGearRoll>(*this)),
      m_pPreview(std::make_unique<CMyGearPreview>(*this))
{
    ClaimGlobal(g_pMyGear, this, "g_pMyGear");
    // Only the craft that holds g_pMyGear after the claim binds its special state; the destructor
    // makes the same test before it unbinds.
    if (g_pMyGear == this) BindOwnSpecialState(&m_SpecialState);
    // The source reads g_pMyGear: once the craft is gone the engine sees no own craft.
    SetViewSource(&mygear::OwnCraftViewSource());
    m_pEffectSet = nullptr;
    m_pUnitModelSet = GetAppUnitModelSet();
    m_nType = UNIT_TYPE_MY_GEAR;
    Flight().m_vGroundUp = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    SetPosition(D3DXVECTOR3(150.0f, 30.0f, 150.0f));
    // The forward vector is normalised first because the side vector is derived from it.
    m_vForward = Normalized(m_vForward);
    m_vSide = Cross(m_vUp, m_vForward);

    std::memset(&m_Pilot.Record(), 0, sizeof(m_Pilot.Record()));
    ClearRecordDates(m_Pilot.Record()); // sets the time-zone cache the record's dates are read with
    // Both nodes are made here and again in InitDeviceObjects if DeleteDeviceObjects has freed
    // them in between.
    m_pChildNode = new CSceneNode;
    m_pLabelNode = new CSceneNode;
    Flight().m_nThrottle = THROTTLE_BRAKE;
    Flight().m_nBoosterHold = -1;
    Flight().m_vPrevPos = D3DXVECTOR3(-1.0f, -1.0f, -1.0f);
    Landing().m_bObjectBelow = 1;
    Landing().m_vGroundNormal = m_vUp;
    m_bShadow = 1;
    Landing().m_fShadowHalfSize = 15.0f;

    // No engine yet: the engine values of the bare craft, then cleared again until one is worn.
    Equipment().SetEngine(nullptr, 0);
    Flight().m_fSpeed = 0.0f;
    Equipment().m_fEngineCruiseBase = Equipment().m_fEngineBoostBase = Equipment().m_fEngineMinSpeed =
        Equipment().m_fEngineGroundBase = 0.0f;
    Flight().m_fBooster = 0.0f;

    Flight().m_fBoosterDelay = 0.2f;
    Flight().m_fBoostTimer = 0.2f;
    Landing().m_fLandingRequestCooldown = 2.0f;
    Flight().m_fTurnRate = 0.5f;
    Landing().m_fTaxiStepTimer = 0.01f;
    Flight().m_fHeightOffset = 7.087f;
    Preview().ResetPreviewAngles();
    Flight().m_bBoosterUsable = Flight().m_bBoosterReady = 1;
    Flight().m_fBoosterMax = 1.0f;
    Input().m_byRecentWhisperCursor = RECENT_WHISPER_NONE;

    m_pAttackCountdown = std::make_unique<CAttackCountdown>();
    Roll().ResetRollState();
    Targeting().m_bWeaponsEnabled = 1;
    Input().LeaveFreeCursorMode();
    Equipment().m_AttachedEffectModels.clear();
}

// The parts are members and are destroyed after this body, so Cinema() and Input() can still be
// used here.
CMyGear::~CMyGear()
{
    if (m_pEffectSet)
    {
        // Device objects are released before the delete, in the same order as in
        // DeleteDeviceObjects. That method nulls the pointer, so the set is not freed twice.
        m_pEffectSet->InvalidateDeviceObjects();
        m_pEffectSet->DeleteDeviceObjects();
        delete m_pEffectSet;
        m_pEffectSet = nullptr;
    }
    Cinema().m_pWarpCinema.reset();
    Cinema().m_pLandingCinema.reset();
    m_pPrimaryAttack.reset();
    m_pSecondaryAttack.reset();
    m_pItemStore.reset();
    m_pSkillManager.reset();
    m_pFormation.reset();
    m_pAttackCountdown.reset();
    // The nodes go with the device objects; a craft deleted without them still frees them.
    DeleteNode(m_pLabelNode);
    DeleteNode(m_pChildNode);
    // Must come before ReleaseGlobal, since the test needs g_pMyGear to still name this craft.
    if (g_pMyGear == this) BindOwnSpecialState(nullptr);
    ReleaseGlobal(g_pMyGear, this);
    Input().m_bFireReleased = 0;
}

// Needs m_pLabelNode to exist. InitDeviceObjects calls it only while that node has no child, so
// repeated calls do not stack labels.
void CMyGear::CreateNameLabel()
{
    // The record's name field need not end in a terminator.
    char name[sizeof(m_Pilot.Record().CharacterName) + 1] = {};
    std::memcpy(name, m_Pilot.Record().CharacterName, sizeof(m_Pilot.Record().CharacterName));
    auto* label = new CUITextLabel(*m_pLabelNode, name, kOwnNameLabelColour, kOwnNameLabelPointSize, 0x100, 0x20,
                                   0, 0, 0);
    label->InitDeviceObjects();
    m_pLabelNode->AddChild(label);
}

// Can be called repeatedly: each object is made only when it is missing. The label takes the name
// that is in the record at that moment, and later calls leave an existing label as it is.
HRESULT CMyGear::InitDeviceObjects()
{
    if (!m_pChildNode) m_pChildNode = new CSceneNode;
    if (!m_pLabelNode) m_pLabelNode = new CSceneNode;
    if (!m_pLabelNode->m_pChild) CreateNameLabel();
    // The store works through the application's host; without an application there is none.
    if (!m_pItemStore)
        if (ItemStoreHost* host = GetAppItemStoreHost()) m_pItemStore = std::make_unique<CItemStore>(*host);
    if (!m_pSkillManager) m_pSkillManager = std::make_unique<CSkillManager>();
    if (!m_pFormation) m_pFormation = std::make_unique<CFormation>();
    return 0;
}

// The two nodes are handled here before the base class gets its turn; either may be null after
// DeleteDeviceObjects.
HRESULT CMyGear::RestoreDeviceObjects()
{
    if (m_pLabelNode) m_pLabelNode->RestoreDeviceObjects();
    if (m_pChildNode) m_pChildNode->RestoreDeviceObjects();
    return CUnit::RestoreDeviceObjects();
}

HRESULT CMyGear::InvalidateDeviceObjects()
{
    if (m_pLabelNode) m_pLabelNode->InvalidateDeviceObjects();
    if (m_pChildNode) m_pChildNode->InvalidateDeviceObjects();
    return CUnit::InvalidateDeviceObjects();
}

// The item store and the attack managers are kept, unlike the skill manager and formation, which
// InitDeviceObjects makes anew.
HRESULT CMyGear::DeleteDeviceObjects()
{
    DeleteNode(m_pLabelNode);
    DeleteNode(m_pChildNode);
    if (m_pEffectSet)
    {
        m_pEffectSet->InvalidateDeviceObjects();
        m_pEffectSet->DeleteDeviceObjects();
        delete m_pEffectSet;
        m_pEffectSet = nullptr;
    }
    m_pSkillManager.reset();
    m_pFormation.reset();
    RemoveAllEquipEffects();
    RemoveItemEffect();
    Equipment().m_AttachedEffectModels.clear();
    return 0;
}

void CMyGear::Render()
{
    if (Input().IsHidden() || !m_pUnitModelSet) return;
    const int viewMode = g_pCamera ? g_pCamera->m_nViewMode : 0;
    const bool orbiting = g_pCamera && g_pCamera->m_bMouseLook;
    // In view mode 0 the craft is drawn unless the skill mode is 2; in skill mode 2 it appears
    // only while the camera orbits or the rear view is on. The landing cinema and the city show it
    // in any view. Without a camera the view mode counts as 0.
    const bool shown = (viewMode == 0 && Flight().m_bySkillMode != 2) ||
                       (Flight().m_bySkillMode == 2 && (orbiting || Input().m_bRearView)) ||
                       Cinema().m_bLandingCinema == 1 || GetAppGameState() == GAME_STATE_CITY;
    // What is drawn is always the current own craft.
    if (shown && g_pMyGear) m_pUnitModelSet->RenderUnit(g_pMyGear->GetDrawRecord(), m_nPaintColour);
}

// The effect is hung under the scene's weapon objects rather than kept by the craft. Without a
// scene or that node nothing is created.
void CMyGear::CreatePointEffect(float x, float y, float z)
{
    if (g_pScene && g_pScene->m_pWeaponObjects)
        g_pScene->m_pWeaponObjects->AddChild(new CUnitEffect(this, UNIT_POINT_EFFECT, x, y, z));
}

// Ignores the two item records passed in and looks them up from the attack manager that the slot
// selects. Slots 1 to 100 use the primary weapon and 101 to 200 the secondary; slot 0, a higher
// slot or a manager without an item fires nothing.
void CMyGear::FireWeapon(WEAPON_FIRE_STATE& state, int newRequest, const ITEM_INFO*, const ITEM_INFO*)
{
    const uint8_t slot = state.GetFireSlot();
    CAttackManager* attack = nullptr;
    WEAPON_FIRE_STATE* fire = nullptr;
    if (slot >= 1 && slot <= 100)
        attack = m_pPrimaryAttack.get(), fire = &m_PrimaryFire;
    else if (slot >= 101 && slot <= 200)
        attack = m_pSecondaryAttack.get(), fire = &m_SecondaryFire;
    if (!attack || !attack->GetItem()) return;
    CItem* item = attack->GetItem();
    const ITEM_INFO* weapon = item->GetItemRecord();
    // The second record comes from the item's ColorItemNum and is null when there is no info
    // cache.
    const ITEM_INFO* second =
        g_pInfoCache ? g_pInfoCache->GetItemInfo(static_cast<int32_t>(item->ColorItemNum)) : nullptr;
    // Passes the craft's own fire state, not the one handed in, which serves only to name the
    // slot.
    CUnit::FireWeapon(*fire, newRequest, weapon, second);
}

int CMyGear::IsFreeAttackMode() const
{
    return m_pAttackCountdown && m_pAttackCountdown->m_bFreeAttack ? 1 : 0;
}

int CMyGear::IsShopSkillRunning() const
{
    if (!m_pSkillManager) return 0;
    const std::vector<CSkill*>& running = m_pSkillManager->GetUsingSkills();
    // Stops at the first match; no running skills gives 0.
    return std::any_of(running.begin(), running.end(), [](const CSkill* skill) { return skill->IsShopSkill(); }) ? 1 : 0;
}

// The order of the tests decides: the B mask wins over everything, and a kind above 0x0FFF gives
// 30 before the M and A masks are looked at. A kind matching no test shares 0 with the B mask.
int CMyGear::GetGearTypeOffset()
{
    const uint16_t kind = m_Pilot.UnitKind();
    if (kind & UNITKIND_BGEAR_MASK) return 0;
    if (kind > 0x0FFF) return 30;
    if (kind & UNITKIND_MGEAR_MASK) return 10;
    if (kind & UNITKIND_AGEAR_MASK) return 20;
    return 0;
}

// Moves only m_vPos; the flight part's m_vPrevPos keeps its old value.
void CMyGear::SetPosition(const D3DXVECTOR3& position)
{
    m_vPos = position;
}

// A one-way copy from the record to the live gauges. A later change to the record, such as the one
// by ApplyObservedGauges, reaches them only when this is called again.
void CMyGear::TakeGaugesFromRecord()
{
    const CHARACTER_INFO& own = m_Pilot.Record();
    m_fCurrentHP = own.CurrentHP;
    m_fCurrentDP = own.CurrentDP;
    m_fCurrentSP = own.CurrentSP;
    m_fCurrentEP = own.CurrentEP;
}

void CMyGearInput::ApplyObservedGauges(const OBSERVED_GAUGES& gauges)
{
    // The four maximum values are taken over unchanged; only the current values below have a
    // floor.
    m_Gear.Pilot().Record().HP = gauges.HP;
    m_Gear.Pilot().Record().DP = gauges.DP;
    m_Gear.Pilot().Record().SP = gauges.SP;
    m_Gear.Pilot().Record().EP = gauges.EP;
    // An observed gauge never shows empty.
    m_Gear.Pilot().Record().CurrentHP = gauges.CurrentHP < 1.0f ? 1.0f : gauges.CurrentHP;
    // A value of 0.4 or 0 is stored as 1, and 1 or more stays as it is. SP follows the same rule
    // in whole numbers.
    m_Gear.Pilot().Record().CurrentDP = gauges.CurrentDP < 1.0f ? 1.0f : gauges.CurrentDP;
    m_Gear.Pilot().Record().CurrentSP = gauges.CurrentSP < 1 ? int16_t(1) : gauges.CurrentSP;
    m_Gear.Pilot().Record().CurrentEP = gauges.CurrentEP < 1.0f ? 1.0f : gauges.CurrentEP;
}

void CMyGearPreview::ShowItemWindowPreviewAt(int x, int y)
{
    // Does nothing when no item windows are available.
    if (IItemWindows* items = faces::Items()) items->ShowItemPreviewAt(x, y);
}

// The digest buffer must hold 32 bytes, the length of a SHA-256 result. The return value of
// GetFileSha256 is passed on untouched.
int CMyGear::ComputeFileDigest(uint8_t digest[32], uint32_t& size, const char* fileName)
{
    return GetFileSha256(digest, &size, fileName);
}
