/*
 * Builds, moves and retires small effect objects. Each constructor sets the unit type first,
 * because GetOwner and Tick choose their path by it, then tries to load an effect set and gives it
 * a condition. Tick acts on m_nState: the normal state runs the rule for the type, the taken
 * state, entered through FlyTo, runs TickTaken, and the remove state marks the object dead.
 * FinishFrame then turns the new position into the world matrix, the screen point that PlaceLabel
 * draws at, and one step of the effect set.
 */
#include "world/DropItem.h"

#include "core/VectorMath.h"
#include "data/InfoCache.h"
#include "data/ItemStore.h"
#include "data/RuleHelpers.h"
#include "engine/ConditionEffectSet.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MissionWindows.h"
#include "faces/UiServices.h"
#include "faces/WorldServices.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "ui/TextLabel.h"
#include "world/EffectNode.h"
#include "world/MyGear.h"
#include "world/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// Has the form that the field item constructor builds from a kind, so this is also the effect of
// kind 16.
constexpr const char* kDefaultItemEffect = "01200016";
constexpr const char* kNoDefaultEffectText = "EFFECT ERROR : 因Default Effect(01200016)都没有，结束程序";
constexpr int32_t kDummyEffect = 1100080;
constexpr float kDummySpacing = 7.0f;
constexpr float kPickUpDistance = 200.0f;
constexpr uint32_t kDropLabelColour = 0x00FFFF;
constexpr int kHelpPickUp = 13;
constexpr int kHelpLevelLimit = 6;
constexpr float kFixerOrbitFactor = 0.9f;

// Kinds shown with their count and picked up into a full inventory when one is owned.
bool IsCountableDropKind(uint8_t kind)
{
    static constexpr uint8_t kKinds[] = {18, 19, 20, 21, 23, 24, 27, 28, 33, 34};
    return std::find(std::begin(kKinds), std::end(kKinds), kind) != std::end(kKinds);
}

// Pads to the eight digits used in effect names, so 1100080 becomes "01100080". Sixteen bytes hold
// even the longest 32-bit value, 11 characters and the terminator.
std::string EffectName(int32_t number)
{
    char name[16];
    std::snprintf(name, sizeof(name), "%08d", number);
    return name;
}
} // namespace

CDropItem::CDropItem(const uint8_t* body, size_t length)
{
    m_nType = UNIT_TYPE_DROP_ITEM;
    D3DXMatrixIdentity(&m_matWorld);
    orv::ByteReader reader(body, length);
    int32_t count = 0;
    int16_t x = 0, y = 0, z = 0;
    // The order of the reads is the layout of the message: four 32-bit values, then three 16-bit
    // coordinates, so field items lie at whole units. A failed read leaves the object dead and
    // without an effect set.
    if (!reader.read(m_nItemKey) || !reader.read(m_nItemNum) || !reader.read(m_nOwnerCharNum) ||
        !reader.read(count) || !reader.read(x) || !reader.read(y) || !reader.read(z))
    {
        m_bAlive = 0;
        return;
    }
    m_vPos = D3DXVECTOR3(x, y, z);
    m_matWorld = WorldFromLookAt(m_vPos, m_vPos + m_vForward, m_vUp);

    const ITEM_INFO* record = g_pInfoCache ? g_pInfoCache->GetItemInfo(m_nItemNum) : nullptr;
    if (record)
    {
        m_byItemKind = record->Kind;
        char name[16];
        // Kind 18 gives "01200018". If that set does not load, m_pEffectSet stays null and the
        // default below takes its place.
        std::snprintf(name, sizeof(name), "0120%04d", record->Kind);
        SetEffect(name);
    }
    if (!m_pEffectSet) SetEffect(kDefaultItemEffect);
    if (!m_pEffectSet)
    {
        AppFatalExit(kNoDefaultEffectText);
        // Marked dead as well, so that the object does not live on without a set if AppFatalExit
        // returns.
        m_bAlive = 0;
        return;
    }
    m_pEffectSet->SetWorldMatrix(m_matWorld);
    // Must follow SetEffect: a condition reaches only a set that already exists, and SetEffect
    // does not pass on the stored one.
    SetCondition(DROP_CONDITION_LYING);

    // An item the cache does not know keeps the default effect, gets no label, and has kind 0,
    // which is not a countable kind.
    if (!record) return;
    // The length is bounded by the array because a name may fill it without a terminator.
    const std::string itemName(record->ItemName, strnlen(record->ItemName, sizeof(record->ItemName)));
    char text[96];
    if (IsCountableDropKind(record->Kind) && count > 1)
        std::snprintf(text, sizeof(text), "%s(%d个)", itemName.c_str(), count);
    else
        std::snprintf(text, sizeof(text), "%s", itemName.c_str());
    m_pLabel = new CUITextLabel(*this, text, kDropLabelColour, 9, 1024, 32, 0, 0, 0);
    m_pLabel->InitDeviceObjects();
    m_pLabel->RestoreDeviceObjects();
    AddChild(m_pLabel);
}

// A dummy hangs in the scene tree under its owner, and GetOwner reads that parent. The type is
// therefore set before SetDummyOffsets, which asks for the owner.
CDropItem::CDropItem(CUnit* owner, int32_t itemNumber, int32_t itemKey) : CSceneNode(owner)
{
    m_nType = UNIT_TYPE_DUMMY;
    m_nItemKey = itemKey;
    m_nItemNum = itemNumber;
    D3DXMatrixIdentity(&m_matWorld);
    if (!owner)
    {
        m_bAlive = 0;
        return;
    }
    SetDummyOffsets(owner->GetDummyCount(), kDummySpacing);
    // The offset is in the owner's own space, so its matrix carries it into the world. Tick
    // repeats this each frame to keep the dummy with the owner.
    D3DXVec3TransformCoord(&m_vPos, &m_vOffset, &owner->m_matWorld);
    m_vForward = owner->m_vForward;
    m_vUp = owner->m_vUp;
    if (g_pInfoCache) g_pInfoCache->GetItemInfo(itemNumber); // asks for it when unknown
    SetEffect(EffectName(kDummyEffect).c_str());
    SetCondition(DROP_CONDITION_LYING);
}

// Without a given position the object starts at the owner's translation, the fourth row of its
// matrix. The owner is kept as a link and not as a parent, so it can be looked up again later.
CDropItem::CDropItem(CUnit* owner, float timeMs, int32_t effectNumber, int32_t unitType,
                     const D3DXVECTOR3& forward, const D3DXVECTOR3& up, const D3DXVECTOR3* position)
{
    m_nType = unitType;
    D3DXMatrixIdentity(&m_matWorld);
    m_OwnerLink.Set(owner);
    if (!owner)
    {
        m_bAlive = 0;
        return;
    }
    if (position)
        m_vPos = *position;
    else
        m_vPos = D3DXVECTOR3(owner->m_matWorld._41, owner->m_matWorld._42, owner->m_matWorld._43);
    m_vForward = forward;
    m_vUp = up;
    // A time of 0 or less sets the flag that stops Tick from counting m_fTimeLeftMs down.
    if (timeMs > 0.0f)
        m_fTimeLeftMs = timeMs;
    else
        m_bNoTimeLimit = 1;
    SetEffect(EffectName(effectNumber).c_str());
    SetCondition(DROP_CONDITION_LYING);
}

CDropItem::CDropItem(CUnit* owner, CUnit* placing, const uint8_t* body, size_t length)
{
    m_nType = UNIT_TYPE_FIXER;
    D3DXMatrixIdentity(&m_matWorld);
    m_OwnerLink.Set(owner);
    orv::ByteReader reader(body, length);
    if (!reader.skip(4) || !reader.read(m_nItemKey) || !reader.read(m_nItemNum))
    {
        m_bAlive = 0;
        return;
    }
    // Each component is a whole number from -15 to 14. Only the direction matters, since the next
    // step brings the offset to a length of 15, which TickFixer later measures as the orbit
    // radius.
    const D3DXVECTOR3 direction(static_cast<float>(std::rand() % 30 - 15), static_cast<float>(std::rand() % 30 - 15),
                                static_cast<float>(std::rand() % 30 - 15));
    m_vOffset = Normalized(direction) * 15.0f;
    // The placing unit decides where the fixer starts, but the owner decides which way it faces,
    // and each stands in when the other is missing.
    if (placing)
        m_vPos = placing->m_vPos;
    else if (owner)
        m_vPos = owner->m_vPos + m_vOffset;
    if (owner)
        m_vForward = Normalized(owner->m_vForward);
    else if (placing)
        m_vForward = placing->m_vForward;
    const ITEM_INFO* record = g_pInfoCache ? g_pInfoCache->GetItemInfo(m_nItemNum) : nullptr;
    if (record) SetEffect(EffectName(static_cast<int32_t>(record->ImageNum)).c_str());
    SetCondition(DROP_CONDITION_FLYING);
}

// Device objects are released in the reverse order of SetEffect before the set is deleted. The
// label is not touched here because AddChild has handed it to the scene tree.
CDropItem::~CDropItem()
{
    if (m_pEffectSet)
    {
        m_pEffectSet->InvalidateDeviceObjects();
        m_pEffectSet->DeleteDeviceObjects();
        delete m_pEffectSet;
    }
}

CUnit* CDropItem::GetOwner() const
{
    if (m_nType == UNIT_TYPE_DUMMY) return static_cast<CUnit*>(m_pParent);
    return m_OwnerLink.Get();
}

// The old set is gone before the new one is loaded, so a failed load leaves m_pEffectSet null.
// Callers test for that, and must call SetCondition again after a change of set.
void CDropItem::SetEffect(const char* name)
{
    if (m_pEffectSet)
    {
        m_pEffectSet->InvalidateDeviceObjects();
        m_pEffectSet->DeleteDeviceObjects();
        delete m_pEffectSet;
        m_pEffectSet = nullptr;
    }
    auto* set = new CConditionEffectSet;
    if (!set->Load(name))
    {
        delete set;
        return;
    }
    set->InitDeviceObjects();
    set->RestoreDeviceObjects();
    m_pEffectSet = set;
}

void CDropItem::SetCondition(uint32_t low)
{
    m_nCondition = low;
    if (m_pEffectSet) m_pEffectSet->SetCondition(low);
}

// Centres the row on the owner, counting the new dummy, which must not be in m_Dummies yet. With a
// spacing of 7 and no dummies the new one sits at 0; with one, they sit at -3.5 and 3.5; with two,
// at -7, 0 and 7. Existing dummies are moved too, last in the list first, and the new one takes
// the right end.
void CDropItem::SetDummyOffsets(int count, float spacing)
{
    const float first = count % 2 ? spacing * 0.5f - spacing * static_cast<float>((count + 1) / 2)
                                  : -spacing * static_cast<float>(count / 2);
    float x = first;
    const CUnit* owner = GetOwner();
    if (owner)
        for (auto it = owner->m_Dummies.rbegin(); it != owner->m_Dummies.rend(); ++it, x += spacing)
            (*it)->m_vOffset = D3DXVECTOR3(x, -3.75f, 17.52f);
    m_vOffset = D3DXVECTOR3(x, -3.75f, 17.52f);
}

void CDropItem::SendGetItem()
{
    // Holds back the next automatic request for one second, as TickDroppedItem asks again only
    // once this has run down.
    m_fRetryTime = 1.0f;
    const uint16_t own = g_pMyGear ? g_pMyGear->Pilot().ClientIndex() : 0;
    FieldRequests::Write(g_pFieldSocketManager, FieldRequests::ItemGetItem(own, m_nItemKey));
}

void CDropItem::PlaceLabel()
{
    if (m_pLabel && m_bOnScreen) m_pLabel->Render(m_nScreenX, m_nScreenY);
}

void CDropItem::TickDroppedItem(float dt)
{
    // Counts down until just below zero and stops there. It starts at 0, so the first request goes
    // out in the first frame within reach.
    if (m_fRetryTime >= 0.0f) m_fRetryTime -= dt;
    if (!g_pMyGear) return;
    const CHARACTER_INFO& own = g_pMyGear->Pilot().Record();
    const float d = Distance(m_vPos, g_pMyGear->m_vPos);
    const ITutorial* lessons = faces::Window<&IMissionWindows::Tutorial>();
    const bool tutorial = lessons && lessons->IsRunning();
    // Distance is ignored during the tutorial and for items that belong to the own character, so
    // these are requested from anywhere.
    if (d < kPickUpDistance || tutorial || static_cast<uint32_t>(m_nOwnerCharNum) == own.CharacterUniqueNumber)
    {
        if (IHudWindows* main = faces::Hud(); main && own.Level < kHelpLevelLimit)
            main->ShowHelpPointer(kHelpPickUp, static_cast<int>(GetAppBackBufferWidth() / 2) - 220, 130);
        const int capacity = GetTableIndex(GetAppPremiumCardWord() != 0, GetCappedLevelByte(own, 0));
        const size_t held = g_pItemStore ? g_pItemStore->GetItemCount() : 0;
        // One place is held back: with a capacity of 50 the inventory counts as full at 49 items.
        // The signed cast matters when capacity is 0, since -1 compared as unsigned would be huge
        // and never reached.
        const bool full = static_cast<int64_t>(held) >= capacity - 1;
        // A countable item that is already owned can be picked up even when the inventory is full.
        const bool stacks = IsCountableDropKind(m_byItemKind) && g_pItemStore &&
                            g_pItemStore->FindItemByItemNumber(static_cast<uint32_t>(m_nItemNum));
        if (!full || stacks)
        {
            if (m_fRetryTime <= 0.0f) SendGetItem();
        }
        else if (g_pScene)
            g_pScene->ShowInventoryFullOnce();
        // Items within reach never get to the distance check below, so an item of the own
        // character is not dropped from view however far away it is.
        return;
    }
    const MAP_INFO* map = g_pInfoCache ? g_pInfoCache->GetMapInfo(own.MapIndex) : nullptr;
    const float mapDistance = map ? static_cast<float>(map->Value72) : 0.0f;
    // With a Value72 of 1000, items more than 1100 away are removed.
    if (d > mapDistance + 100.0f) m_bAlive = 0;
}

void CDropItem::TickFixer(float dt, CUnit* owner)
{
    // With no owner the fixer flies straight on at three times its speed, 150 units a second at
    // the default 50, and dies once it is more than 500 from the own craft.
    if (!owner)
    {
        m_vPos += m_vForward * (3.0f * m_fSpeed * dt);
        if (g_pMyGear && Distance(m_vPos, g_pMyGear->m_vPos) > 500.0f) m_bAlive = 0;
        return;
    }
    const float radius = D3DXVec3Length(&m_vOffset);
    // Once attached, the fixer circles whatever the distance, so a fast owner cannot shake it off.
    if (m_bAttached || Distance(owner->m_vPos, m_vPos) <= radius)
    {
        D3DXMATRIX turn;
        // Half a turn per second, whatever the frame rate.
        const float angle = D3DX_PI * dt;
        if (m_nOrbitAxis == 0)
            D3DXMatrixRotationX(&turn, angle);
        else if (m_nOrbitAxis == 1)
            D3DXMatrixRotationY(&turn, angle);
        else
            D3DXMatrixRotationZ(&turn, angle);
        D3DXVECTOR3 turned;
        D3DXVec3TransformCoord(&turned, &m_vOffset, &turn);
        m_vOffset = turned;
        // The factor is applied to the position and not to m_vOffset. Scaling the offset itself
        // would shrink the orbit every frame; this way a radius of 15 is always flown at 13.5.
        m_vPos = owner->m_vPos + m_vOffset * kFixerOrbitFactor;
        return;
    }
    // Covers a share of the remaining gap, so the approach slows as it closes: at speed 50 and a
    // frame of 0.02 seconds, half the gap.
    m_vPos += (owner->m_vPos - m_vPos) * (0.5f * m_fSpeed * dt);
    if (Distance(owner->m_vPos, m_vPos) < radius)
    {
        SetCondition(DROP_CONDITION_LYING);
        m_bAttached = 1;
        // The axis is drawn once, on arrival, and kept for the rest of the orbit.
        m_nOrbitAxis = std::rand() % 3;
    }
}

void CDropItem::TickTaken(float dt)
{
    if (m_nType == UNIT_TYPE_DUMMY || m_nType == UNIT_TYPE_SCENE_EFFECT)
    {
        SetCondition(DROP_CONDITION_VANISHING);
        m_nState = DROP_ITEM_REMOVE;
        return;
    }
    if (m_nType != UNIT_TYPE_DROP_ITEM) return;
    CUnit* taker = m_Taker.Get();
    // With the taker gone there is nothing to fly to, so the item is removed without the vanishing
    // effect.
    if (!taker)
    {
        m_nState = DROP_ITEM_REMOVE;
        return;
    }
    // Speeds up from 50 to about 300 in a little over two seconds, so that the item can catch a
    // moving craft.
    if (m_fSpeed < 300.0f) m_fSpeed += 120.0f * dt;
    const float before = Distance(taker->m_vPos, m_vPos);
    m_vPos += Normalized(taker->m_vPos - m_vPos) * (m_fSpeed * dt);
    const float after = Distance(taker->m_vPos, m_vPos);
    // A growing distance means that the step went past the taker or that the taker is outrunning
    // the item. Ending here keeps it from swinging back and forth.
    if (after < 10.0f || after > before)
    {
        SetCondition(DROP_CONDITION_VANISHING);
        // The object dies in the next Tick, so the vanishing condition still gets its effect ticks
        // in this frame and the next.
        m_nState = DROP_ITEM_REMOVE;
    }
}

void CDropItem::Tick()
{
    const float dt = GetAppFrameElapsedTime();
    if (!m_bNoTimeLimit) m_fTimeLeftMs -= dt * 1000.0f;
    if (m_nState == DROP_ITEM_NORMAL)
    {
        // Field items have no owner unit, only the character number used in TickDroppedItem.
        CUnit* owner = m_nType == UNIT_TYPE_DROP_ITEM ? nullptr : GetOwner();
        switch (m_nType)
        {
        case UNIT_TYPE_DROP_ITEM:
            TickDroppedItem(dt);
            break;
        case UNIT_TYPE_DUMMY:
            if (!owner)
            {
                m_bAlive = 0;
                return;
            }
            D3DXVec3TransformCoord(&m_vPos, &m_vOffset, &owner->m_matWorld);
            m_vForward = owner->m_vForward;
            m_vUp = owner->m_vUp;
            break;
        case UNIT_TYPE_SCENE_EFFECT:
            if (!owner)
            {
                m_bAlive = 0;
                return;
            }
            break;
        case UNIT_TYPE_FIXER:
            TickFixer(dt, owner);
            break;
        default:
            break;
        }
    }
    else if (m_nState == DROP_ITEM_TAKEN)
        TickTaken(dt);
    else if (m_nState == DROP_ITEM_REMOVE)
        m_bAlive = 0;
    // Runs after the movement so that the matrix, screen point and effect all use this frame's
    // position. The early returns above skip it, as those objects are already dead.
    FinishFrame(dt);
    CSceneNode::Tick();
}

void CDropItem::FinishFrame(float dt)
{
    m_matWorld = WorldFromLookAt(m_vPos, m_vPos + m_vForward, m_vUp);
    AppWorldToScreen(m_vPos.x, m_vPos.y, m_vPos.z, m_nScreenX, m_nScreenY, m_nScreenDepth);
    const float width = static_cast<float>(GetAppBackBufferWidth());
    const float height = static_cast<float>(GetAppBackBufferHeight());
    const float m = m_fScreenMargin;
    // The margin keeps the label while its point is just outside the screen: with a width of 1024
    // and a margin of 5, x may run from -4 to 1028.
    m_bOnScreen = -m < m_nScreenX && m_nScreenX < width + m && -m < m_nScreenY && m_nScreenY < height + m &&
                  m_nScreenDepth > -m;
    if (!m_pEffectSet) return;
    m_pEffectSet->SetWorldMatrix(m_matWorld);
    m_pEffectSet->Tick(dt);
}
