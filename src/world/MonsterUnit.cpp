/*
 * Keeps one monster of the field: its server record, motion, condition effects, name label and
 * drawing. MonsterEnter makes it from a record or refreshes the record of a known one, and the
 * constructor calls Init to load what the monster info names. Server moves pass through StartMove,
 * which leaves a goal, a step and a turn in the unit. Condition changes enter at
 * OnBodyConditionChange, which compares them with the old record before ApplyBodyCondition
 * overwrites it and picks the unit state and the effects shown. A death without explosion starts a
 * cinema path that TickSkillPath follows, after which the final pose is held. Render and
 * RenderShadow hand a fresh draw record to the shared model map.
 */
#include "world/MonsterUnit.h"

#include "faces/EngineServices.h"
#include "faces/WorldServices.h"
#include "core/VectorMath.h"
#include "data/InfoCache.h"
#include "data/ItemStore.h"
#include "engine/CinemaPath.h"
#include "engine/ConditionEffectSet.h"
#include "engine/MapObject.h"
#include "engine/MonsterModelMap.h"
#include "engine/TerrainMap.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/D3D9.h"
#include "platform/DebugOut.h"
#include "ui/TextLabel.h"
#include "world/EffectNode.h"
#include "world/MyGear.h"
#include "world/MyGearTargeting.h"
#include "world/Scene.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// The effect group Init searches for the first attack point; OnBodyConditionChange later moves
// that point to the group of the current condition.
constexpr uint64_t kAttackEffectGroup = 0x200000;
// A map object numbered the monster number + 90000000 within 10 units stands for the monster.
constexpr int32_t kLinkedObjectBase = 90000000;
constexpr float kLinkedObjectReach = 10.0f;
constexpr uint64_t kPrimaryMask = (uint64_t(0x3431) << 32) | 0xFFF017C4;

} // namespace

// Takes d as the monster's level minus the own level and walks a ladder mostly two levels wide: d
// = 7 gives 0x8383FF, d = -4 gives 0xFF8383. The map kind and then the info flags may replace that
// colour.
uint32_t GetMonsterNameColour(int d, int mapKind, uint8_t infoFlags)
{
    uint32_t colour;
    if (d >= 10)
        colour = 0x0000C8;
    else if (d >= 8)
        colour = 0x4040FF;
    else if (d >= 6)
        colour = 0x8383FF;
    else if (d >= 4)
        colour = 0xC8C8FF;
    else if (d >= -1)
        colour = 0xFFFFFF;
    else if (d >= -3)
        colour = 0xFFC8C8;
    else if (d >= -5)
        colour = 0xFF8383;
    else if (d >= -7)
        colour = 0xFF4040;
    else
        colour = 0xC80000;
    // Map kind 0 flattens the ladder to white, but the flags below are applied afterwards and can
    // still colour the name.
    if (mapKind == 0) colour = 0xFFFFFF;
    // The flags matter only for monsters at or below the own level.
    if (d > 0) return colour;
    // Flag 0x08 wins when both are set. It whitens from d = -2 down, while d = 0 and d = -1 keep
    // the colour found so far.
    if (infoFlags & 0x08)
    {
        if (d <= -2) colour = 0xFFFFFF;
    }
    else if (infoFlags & 0x20)
    {
        // A ladder with wider steps: d = -7 gives 0xFF8383 here, where the plain ladder gives
        // 0xFF4040. Even d = 0 is tinted.
        if (d >= -4)
            colour = 0xFFC8C8;
        else if (d >= -9)
            colour = 0xFF8383;
        else if (d >= -14)
            colour = 0xFF4040;
        else
            colour = 0xC80000;
    }
    return colour;
}

CMonsterUnit::CMonsterUnit(const MSG_FC_CHARACTER_GET_MONSTER_INFO_OK& record) : m_Record(record)
{
    m_nType = UNIT_TYPE_MONSTER;
    m_pModelMap = g_pScene ? g_pScene->m_pMonsterModelMap.get() : nullptr;
    // All three positions start equal, and the goal below joins them, so there is no pending
    // movement before the first move message.
    m_vPos = m_vServerPos = m_vLastPos = UnitVectorOf(record.Position);
    m_vForward = m_vTargetDir = Normalized(UnitVectorOf(record.Heading));
    m_vUp = D3DXVECTOR3(0, 1, 0);
    m_vGoal = m_vPos;
    m_vTurn = D3DXVECTOR3(0, 0, 0);
    // A default pose for MONSTER_MOVE_HOLD_POSE; the end of a path overwrites it.
    m_SavedPose[0] = D3DXVECTOR3(0, 30, 0);
    m_SavedPose[1] = D3DXVECTOR3(1, 0, 0);
    m_SavedPose[2] = D3DXVECTOR3(0, 1, 0);
    D3DXMatrixIdentity(&m_matScale);
    m_nGridX = m_nPrevGridX = static_cast<int32_t>(m_vPos.x * UNIT_GRID_SCALE);
    m_nGridZ = m_nPrevGridZ = static_cast<int32_t>(m_vPos.z * UNIT_GRID_SCALE);
    Init();
    SetStateFlag(UNIT_FLAG_MONSTER, 1);
    HideLinkedMapObject();
}

CMonsterUnit::~CMonsterUnit()
{
    // Runs first, while m_Record still gives the number and place by which the map object is
    // found.
    ShowLinkedMapObject();
    // std::ref makes the loop variable an alias of the member, so the reset to null reaches the
    // member and not a copy.
    for (CSceneNode*& node : {std::ref(m_pChildNode), std::ref(m_pLabelNode)})
    {
        if (!node) continue;
        node->InvalidateDeviceObjects();
        node->DeleteDeviceObjects();
        delete node;
        node = nullptr;
    }
    // The marker is only flagged as dead, not deleted here, unlike the path below, which this unit
    // owns.
    if (m_pSecondaryMarker) m_pSecondaryMarker->m_bAlive = 0;
    delete m_pSkillPath;
}

// The loaded model's radius comes first, the info's byte is the fallback, and 0 is returned with
// neither. The m_fRadius member is taken from the info alone.
float CMonsterUnit::GetRadius() const
{
    if (m_pModel) return m_pModel->m_fRadius;
    return m_pMonsterInfo ? static_cast<float>(m_pMonsterInfo->Byte52) : 0.0f;
}

// Called by the constructor and again by Render and RenderShadow as long as the monster info is
// missing, so it must be able to run repeatedly on the same unit.
void CMonsterUnit::Init()
{
    m_pMonsterInfo = g_pInfoCache ? g_pInfoCache->GetMonsterInfo(m_Record.MonsterNum) : nullptr;
    const float scale = m_pMonsterInfo ? m_pMonsterInfo->Scale : 1.0f;
    D3DXMatrixScaling(&m_matScale, scale, scale, scale);
    const D3DXMATRIX place = WorldFromLookAt(m_vPos, m_vPos + m_vForward * 10.0f, m_vUp);
    // Scale comes before placement, so the monster grows around its own origin and its position is
    // not scaled.
    D3DXMatrixMultiply(&m_matWorld, &m_matScale, &place);
    for (CSceneNode*& node : {std::ref(m_pChildNode), std::ref(m_pLabelNode)})
    {
        // The old nodes go before new ones are made; otherwise each retry would leak a pair.
        delete node;
        node = new CSceneNode;
    }
    m_vPos = m_vServerPos = UnitVectorOf(m_Record.Position);
    // Without info the unit stays with unit scale and empty nodes, and the next draw tries again.
    if (!m_pMonsterInfo) return;

    char name[16];
    std::snprintf(name, sizeof(name), "%08d", static_cast<int32_t>(m_pMonsterInfo->ModelNum));
    LoadEffectSet(name);
    if (m_pEffectSet)
    {
        m_pEffectSet->m_nPrimaryMask = kPrimaryMask;
        const uint64_t condition = MakeCondition(m_Record.BodyCondition[0], m_Record.BodyCondition[1]);
        m_pEffectSet->ResetCondition(condition);
        m_vAttackPoint = m_pEffectSet->FindEffect(kAttackEffectGroup, "00000001.eff");
        // The first matching bit decides: a condition of 0x6 has both 0x2 and 0x4 set and gives
        // the normal state.
        if (condition & 0x2)
            SetUnitState(UNIT_STATE_NORMAL);
        else if (condition & 0x4)
            SetUnitState(UNIT_STATE_LANDED);
        else if (condition & 0x8)
            SetUnitState(UNIT_STATE_REMOVE);
    }
    m_fRadius = static_cast<float>(m_pMonsterInfo->Byte52);
    m_fMaxHP = static_cast<float>(m_pMonsterInfo->Value48);
    m_pModel = m_pModelMap ? m_pModelMap->GetModel(static_cast<int32_t>(m_pMonsterInfo->ModelNum)) : nullptr;

    const int ownLevel = g_pMyGear ? g_pMyGear->Pilot().Level() : 0;
    // The fallback of 3 is not 0, so without a scene the name still gets its level colour.
    const int mapKind = g_pScene ? g_pScene->m_nMapKind : 3;
    const uint32_t colour = GetMonsterNameColour(m_pMonsterInfo->Level - ownLevel, mapKind, m_pMonsterInfo->Flags);
    // The name may fill its field without a terminator. The buffer is one byte longer and zeroed,
    // so the text is terminated in any case.
    char text[sizeof(m_pMonsterInfo->Name) + 1] = {};
    std::memcpy(text, m_pMonsterInfo->Name, sizeof(m_pMonsterInfo->Name));
    auto* label = new CUITextLabel(*m_pLabelNode, text, colour, 9, 256, 32, 0, 0, 0);
    label->InitDeviceObjects();
    m_pLabelNode->AddChild(label);
    // Comes after AddChild, so the new label is restored along with its node.
    RestoreDeviceObjects();
}

HRESULT CMonsterUnit::RestoreDeviceObjects()
{
    for (CSceneNode* node : {m_pLabelNode, m_pChildNode})
        if (node) node->RestoreDeviceObjects();
    return CUnit::RestoreDeviceObjects();
}

HRESULT CMonsterUnit::InvalidateDeviceObjects()
{
    for (CSceneNode* node : {m_pLabelNode, m_pChildNode})
        if (node) node->InvalidateDeviceObjects();
    return CUnit::InvalidateDeviceObjects();
}

// Shared by OnMove and OnMoveOk, which check the length first. Reads the position at byte 4 and
// the heading at byte 10, and returns false with nothing changed when the unit's state doesn't
// allow movement.
bool CMonsterUnit::StartMove(const uint8_t* body, float snapDistance, bool turnHeading)
{
    const int state = m_nUnitState;
    if (state != 0 && state != 4 && state != 5 && state != 6) return false;
    const D3DXVECTOR3 p = ReadUnitVector(body + 4);
    m_vServerPos = p;
    m_vTargetDir = Normalized(ReadUnitVector(body + 10));
    m_vUp = D3DXVECTOR3(0, 1, 0);
    // The goal lies half the gap beyond the reported point, so the unit keeps going until the next
    // message. From x = 0 with a report of 100, the goal is 150 and the step 150.
    m_vGoal = p + (p - m_vPos) * 0.5f;
    m_vStep = m_vGoal - m_vPos;
    const bool noSnap = turnHeading && (m_Record.BodyCondition[0] & 0x10000);
    // The step is 1.5 times the gap, so a limit of 500 snaps at gaps above about 333, and 250
    // above about 167. A move from OnMoveOk also snaps once m_fKeepAlive has run out.
    if (!noSnap && (Length(m_vStep) > snapDistance || (!turnHeading && m_fKeepAlive <= 0.0f)))
    {
        m_vStep = Normalized(m_vStep);
        m_vPos = p;
        if (turnHeading) m_vForward = m_vTargetDir;
    }
    return true;
}

void CMonsterUnit::OnMove(const uint8_t* body, size_t length)
{
    if (!body || length < MONSTER_MOVE_SIZE) return;
    // Renewed even when the move is then ignored, since the message still shows the server knows
    // the monster.
    m_fKeepAlive = 5.0f;
    // While a path or a held pose controls the unit, server moves must not pull it away.
    if (m_nMoveMode != MONSTER_MOVE_SERVER) return;
    std::memcpy(&m_nTargetIndex, body + 2, 2);
    // Form 8 is put straight on the reported place and heading, with no step left to glide along.
    if (m_Record.MonsterForm == 8)
    {
        m_vServerPos = m_vGoal = m_vPos = ReadUnitVector(body + 4);
        m_vTargetDir = m_vForward = Normalized(ReadUnitVector(body + 10));
        m_vUp = D3DXVECTOR3(0, 1, 0);
        m_vStep = D3DXVECTOR3(0, 0, 0);
        return;
    }
    if (!StartMove(body, 500.0f, true)) return;
    if (m_nUnitState == UNIT_STATE_LANDED)
    {
        const D3DXVECTOR3 n = GetGroundNormal(m_vPos);
        // The double cross product drops the part of the heading along the ground normal. With n =
        // (0, 1, 0), a heading of (0.6, -0.8, 0) becomes (0.6, 0, 0) and then (1, 0, 0).
        m_vTargetDir = Normalized(Cross(Cross(n, m_vTargetDir), n));
        m_vUp = n;
    }
    // Taken last, so it includes both a snapped heading and the correction to the ground.
    m_vTurn = m_vTargetDir - m_vForward;
}

void CMonsterUnit::OnMoveOk(const uint8_t* body, size_t length)
{
    if (!body || length < MONSTER_MOVE_SIZE) return;
    if (StartMove(body, 250.0f, false)) m_vTurn = m_vTargetDir - m_vForward;
    // Set after StartMove, which reads the old value to decide whether to snap; setting it earlier
    // would disable that test.
    m_fKeepAlive = 5.0f;
}

D3DXVECTOR3 CMonsterUnit::GetGroundNormal(const D3DXVECTOR3& point) const
{
    const D3DXVECTOR3 up(0, 1, 0);
    const CTerrainMap* terrain = g_pScene ? g_pScene->m_pTerrain.get() : nullptr;
    if (!terrain) return up;
    // The factor makes tiles 40 units wide, so x = 100 falls in tile 2. The cast cuts towards zero
    // and would put x = -10 in tile 0, hence the check for negative coordinates below.
    const int tx = static_cast<int>(point.x * 0.025f), tz = static_cast<int>(point.z * 0.025f);
    // Outside the map there is no ground to follow: the plain up vector.
    if (point.x < 0.0f || point.z < 0.0f || tx >= terrain->GetWidth() || tz >= terrain->GetDepth()) return up;
    // Tiles are stored column by column along z. A tile whose WaterFlag is 1 counts as level.
    if (terrain->m_pTiles && terrain->m_pTiles[tx * terrain->GetDepth() + tz].WaterFlag == 1) return up;
    float height = 0.0f;
    D3DVECTOR normal = up;
    if (!terrain->HitGround(point.x, point.y, point.z, &height, &normal)) return up;
    return Normalized(normal);
}

// Stores the hit points, never below 0, and derives the damage effects from their share of the
// maximum. 300 of 1000 is 0.3 and gives 0x6000, so 0x2000 and 0x4000 go on while 0x8000 and 0x800
// go off.
void CMonsterUnit::SetCurrentHP(int32_t hp)
{
    m_Record.CurrentHP = std::max(hp, 0);
    // A maximum of 0 or less gives no ratio, so the effects are left as they are.
    if (!m_pMonsterInfo || m_pMonsterInfo->Value48 <= 0) return;
    const float ratio = static_cast<float>(m_Record.CurrentHP) / static_cast<float>(m_pMonsterInfo->Value48);
    uint32_t mask;
    if (ratio < 0.25f)
        mask = 0xE000;
    else if (ratio < 0.35f)
        mask = 0x6000;
    else if (ratio < 0.4f)
        mask = 0x2000;
    else
        mask = ConditionLow(GetBodyCondition()) & ~0xE000u;
    // Bits missing from the mask are switched off too, so healing removes damage effects. From 0.4
    // up, 0x800 keeps its present value, because the mask is then built from the current
    // condition.
    for (uint32_t bit : {0x2000u, 0x4000u, 0x8000u, 0x800u}) SetConditionEffect(bit, 0, (mask & bit) != 0);
}

void CMonsterUnit::ReleaseSecondaryMarker()
{
    if (m_pSecondaryMarker)
    {
        m_pSecondaryMarker->m_bAlive = 0;
        m_pSecondaryMarker = nullptr;
        AppAddMessage("2型目标解除", 0xFFB4FF, 10);
    }
    // The targeting is cleared even when there was no marker; the chat message appears only when
    // there was one.
    if (g_pMyGear && g_pMyGear->Targeting().m_SecondaryTarget.Is(this))
        g_pMyGear->Targeting().m_SecondaryTarget.Clear();
}

void CMonsterUnit::OnBodyConditionChange(uint32_t low, uint32_t high)
{
    const uint64_t before = MakeCondition(m_Record.BodyCondition[0], m_Record.BodyCondition[1]);
    // Only the change from alive to dead counts, so a repeated message doesn't drop the targets
    // again.
    const bool dies = (low & BODYCON_DEAD) && !(ConditionLow(before) & BODYCON_DEAD);
    const bool dissolves = (high & 0x1) && !(ConditionHigh(before) & 0x1);
    if (dies || dissolves)
    {
        if (g_pMyGear && g_pMyGear->Targeting().m_SecondaryTarget.Is(this))
            g_pMyGear->Targeting().m_SecondaryTarget.Clear();
        ForgetAsTarget(this, false);
    }
    if (m_pEffectSet)
    {
        // The top twelve bits must equal one listed bit exactly. 0xA00000, which is 0x200000 and
        // 0x800000 together, matches none and the attack point stays.
        const uint32_t top = low & 0xFFF00000;
        for (uint32_t bit : {0x200000u, 0x800000u, 0x2000000u, 0x8000000u, 0x20000000u, 0x80000000u})
            if (top == bit) m_vAttackPoint = m_pEffectSet->FindEffect(MakeCondition(bit, 0), "00000001.eff");
        UpdateWeaponPoints();
    }
    // Must come last: it overwrites the record from which the old condition was read.
    ApplyBodyCondition(low, high);
}

void CMonsterUnit::ApplyToSet(uint64_t condition)
{
    if (!m_pEffectSet) return;
    const int form = m_Record.MonsterForm;
    if (form >= 8 && form <= 10)
        m_pEffectSet->SetCondition(condition);
    else
        m_pEffectSet->SetConditionRestart(condition);
}

// Stores and shows the condition as given, without the unit state changes and bit removals of
// ApplyBodyCondition.
void CMonsterUnit::ShowExactly(uint32_t low, uint32_t high)
{
    m_Record.BodyCondition[0] = low;
    m_Record.BodyCondition[1] = high;
    ApplyToSet(MakeCondition(low, high));
}

// The record keeps the bits as received, while the effect set may get an altered version. The
// branches are tried in order, so bit 0x2 beats landing, and landing beats a new death.
void CMonsterUnit::ApplyBodyCondition(uint32_t low, uint32_t high)
{
    m_Record.BodyCondition[0] = low;
    m_Record.BodyCondition[1] = high;
    if (!m_pEffectSet) return;
    const uint32_t h = high & ~0x73401u;
    // Read before anything is applied. The record no longer holds the old condition at this point,
    // so changes are judged against what the effect set shows.
    const uint64_t shown = m_pEffectSet->GetCondition();
    if (low & 0x2)
    {
        SetUnitState(UNIT_STATE_NORMAL);
        low &= ~0x2u;
        // The shown 0x200 has just ended, so 0x400 takes its place. With 0x200 shown and a new low
        // part of 0x2, the set gets 0x400.
        if ((ConditionLow(shown) & 0x200) && !(low & 0x200))
        {
            low = (low & ~0x113DEu) | 0x400;
            high = h;
        }
    }
    else if (low & BODYCON_LANDED)
        SetUnitState(UNIT_STATE_LANDED);
    else if ((low & BODYCON_DEAD) && !(ConditionLow(shown) & BODYCON_DEAD))
    {
        ForgetAsTarget(this, true);
        if (low & BODYCON_EXPLOSION)
        {
            // An exploding monster returns here and gets no death path.
            ApplyToSet(MakeCondition((low & ~0x107DEu) | BODYCON_EXPLOSION, h));
            SetUnitState(UNIT_STATE_EXPLODING);
            return;
        }
        ApplyToSet(MakeCondition((low & ~0x107DEu) | 0x9000, h));
        SetUnitState(UNIT_STATE_DYING);
        // The death path starts upright and level.
        m_matWorld._21 = 0, m_matWorld._22 = 1, m_matWorld._23 = 0;
        m_matWorld._32 = 0;
        // StartSkillPath takes its placement from m_matWorld, so the matrix has to be levelled
        // before this call.
        StartSkillPath(MONSTER_DEATH_PATH);
        return;
    }
    else if ((high & 0x1) && !(ConditionHigh(shown) & 0x1))
    {
        ApplyToSet(MakeCondition(low & ~0x117DEu, h | 0x1));
        SetUnitState(UNIT_STATE_DISSOLVING);
        return;
    }
    ApplyToSet(MakeCondition(low, high));
}

// Replaces any running path with the one of that number, padded to eight digits as its name, or
// with 99999999 if it can't be created. If both fail, or there is no scene, the unit is left
// without a path.
void CMonsterUnit::StartSkillPath(int32_t number)
{
    char name[16];
    std::snprintf(name, sizeof(name), "%08d", number);
    delete m_pSkillPath;
    m_pSkillPath = nullptr;
    if (!g_pScene) return;
    m_pSkillPath = g_pScene->CreateCinemaPath(name, number);
    if (!m_pSkillPath) m_pSkillPath = g_pScene->CreateCinemaPath("99999999", 99999999);
    if (!m_pSkillPath) return;
    CINEMA_POINT placement{};
    placement.vPosition = D3DXVECTOR3(m_matWorld._41, m_matWorld._42, m_matWorld._43);
    // The direction is the negated third row, normalized because Init builds the matrix with the
    // monster's scale in it.
    placement.vDirection = Normalized(D3DXVECTOR3(-m_matWorld._31, -m_matWorld._32, -m_matWorld._33));
    placement.vUp = D3DXVECTOR3(m_matWorld._21, m_matWorld._22, m_matWorld._23);
    placement.fSpeed = 100.0f;
    placement.fTurnFactor = 1.0f;
    // Placed as stored, as the own craft's cinema places its paths: only a shot from a craft's
    // mirrored weapon point flies its path mirrored, and a monster's path has no side.
    m_pSkillPath->Transform(placement, 1);
}

void CMonsterUnit::SendSkillEnd(const D3DXVECTOR3& position, const D3DXVECTOR3& forward) const
{
    FieldRequests::Send(g_pFieldSocketManager, FieldRequests::MonsterSkillEndSkill(m_Record.ClientIndex, position, forward));
}

// Lets the path drive the pose until it ends, then reports the end to the server and freezes the
// unit there. Later calls only write the saved pose back.
void CMonsterUnit::TickSkillPath()
{
    if (m_nMoveMode == MONSTER_MOVE_HOLD_POSE)
    {
        m_vPos = m_SavedPose[0];
        m_vForward = m_SavedPose[1];
        m_vUp = m_SavedPose[2];
        return;
    }
    if (!m_pSkillPath) return;
    const int ended = m_pSkillPath->Tick(GetAppFrameElapsedTime());
    CINEMA_POINT point;
    point = m_pSkillPath->GetCurrentPoint();
    m_vPos = point.vPosition;
    m_vForward = point.vDirection;
    m_vUp = point.vUp;
    float ground = 0.0f;
    if (g_pMyGear)
        ground = g_pMyGear->TestGroundAt(m_vPos.x, m_vPos.y, m_vPos.z) && g_pScene && g_pScene->m_pTerrain
                     ? g_pScene->m_pTerrain->GetWaterLevel()
                     : g_pMyGear->GetGroundHeight(m_vPos.x, m_vPos.y, m_vPos.z);
    // Keeps the unit at least 30 above the surface: with a ground height of 50, a path point at y
    // = 60 is raised to 80. Without an own craft the surface counts as 0.
    if (m_vPos.y < ground + 30.0f) m_vPos.y = ground + 30.0f;
    if (!ended) return;
    m_fRoll = 0.0f;
    m_nMoveMode = MONSTER_MOVE_HOLD_POSE;
    SendSkillEnd(m_vPos, m_vForward);
    // Saved after the height correction, so the held pose is the same one just sent to the server.
    m_SavedPose[0] = m_vPos;
    m_SavedPose[1] = m_vForward;
    m_SavedPose[2] = m_vUp;
    delete m_pSkillPath;
    m_pSkillPath = nullptr;
}

// Searches around the record's position and not m_vPos, so the unit's own movement doesn't affect
// the result. Monster 1234 looks for object number 90001234.
CMapObject* CMonsterUnit::FindLinkedMapObject() const
{
    const CTerrainMap* terrain = g_pScene ? g_pScene->m_pTerrain.get() : nullptr;
    if (!terrain) return nullptr;
    const D3DXVECTOR3 at(m_Record.Position[0], m_Record.Position[1], m_Record.Position[2]);
    const int32_t number = m_Record.MonsterNum + kLinkedObjectBase;
    TERRAIN_BLOCK_RANGE range{};
    // The range covers the blocks around the point, and the exact distance is then tested for each
    // object.
    terrain->GetBlockRange(at.x, at.z, kLinkedObjectReach, range);
    for (int bx = range.MinX; bx <= range.MaxX; ++bx)
        for (int bz = range.MinZ; bz <= range.MaxZ; ++bz)
        {
            const CSceneNode* block = terrain->GetBlock(bx, bz);
            for (CSceneNode* node = block ? block->m_pChild : nullptr; node; node = node->m_pNext)
            {
                auto* object = static_cast<CMapObject*>(node);
                if (object->m_nObjectNumber != number || !object->m_pObjectInfo) continue;
                const D3DXVECTOR3 d = object->m_vPos - at;
                if (D3DXVec3Length(&d) <= kLinkedObjectReach) return object;
            }
        }
    return nullptr;
}

void CMonsterUnit::HideLinkedMapObject()
{
    CMapObject* object = FindLinkedMapObject();
    // A found object also proves that g_pScene exists, so it can be used below without a check.
    if (!object) return;
    object->m_bShown = 0;
    // Only the candidates let it go here: the frame's rebuild of the near and visible lists leaves
    // every hidden object out.
    std::erase(g_pScene->m_Candidates, object);
}

void CMonsterUnit::ShowLinkedMapObject()
{
    CMapObject* object = FindLinkedMapObject();
    // An object already shown is left alone, which keeps it from being added to the lists twice.
    if (!object || object->m_bShown) return;
    object->m_bShown = 1;
    for (std::vector<CMapObject*>* list : {&g_pScene->m_Candidates, &g_pScene->m_NearObjects, &g_pScene->m_VisibleObjects})
        list->push_back(object);
}

void CMonsterUnit::Render()
{
    // No info yet, so this frame goes to another attempt at Init and nothing is drawn.
    if (!m_pMonsterInfo)
    {
        Init();
        return;
    }
    if (!m_pModelMap) return;
    IDirect3DDevice9* device = GetAppDevice();
    if (device && g_pScene)
    {
        device->SetLight(0, &g_pScene->m_Lights[0]);
        // The craft's light shines on monsters only with a front item, and on special maps only
        // in light mode.
        const bool frontItem = g_pItemStore && g_pItemStore->GetItemAtPosition(0);
        const bool special = g_pMyGear && IsMapSpecialFlagSet(g_pMyGear->Pilot().MapIndex());
        const bool both = frontItem && !(g_pScene->m_bLightMode != 1 && special);
        device->LightEnable(0, TRUE);
        if (both) device->SetLight(1, &g_pScene->m_Lights[1]);
        device->LightEnable(1, both ? TRUE : FALSE);
        device->SetRenderState(D3DRS_LIGHTING, 1);
    }
    m_pModelMap->RenderMonster(GetDrawRecord());
    if (device)
    {
        // The second light is switched off again so that it doesn't fall on whatever is drawn
        // next.
        device->LightEnable(1, FALSE);
        device->SetRenderState(D3DRS_LIGHTING, 1);
    }
}

void CMonsterUnit::RenderShadow()
{
    if (!m_pMonsterInfo)
    {
        Init();
        return;
    }
    if (m_pModelMap) m_pModelMap->RenderShadow(GetDrawRecord());
}

// Copies the current state, so the model map needs no access to the unit. The info, model and
// shadow buffer are passed as plain pointers and still belong to their owners.
MONSTER_DRAW CMonsterUnit::GetDrawRecord() const
{
    MONSTER_DRAW draw;
    draw.nIndex = GetClientIndex();
    draw.pInfo = m_pMonsterInfo;
    draw.pModel = m_pModel;
    draw.nForm = m_Record.MonsterForm;
    draw.nUnitState = m_nUnitState;
    draw.bVisible = m_bVisible;
    draw.bTranslucent = m_bTranslucent;
    std::copy(std::begin(m_Material), std::end(m_Material), draw.fMaterial);
    draw.bRedLight = m_bRedLight;
    draw.vLightDir = m_vLightDir;
    draw.fRadius = m_fRadius;
    draw.vPos = m_vPos;
    draw.fAnimTime = m_fAnimTime;
    draw.mWorld = m_matWorld;
    draw.pShadowVB = m_pShadowVB;
    return draw;
}

// Returns the monster the scene holds under the record's client index, new or known, or null if
// the record is refused.
CMonsterUnit* MonsterEnter(const uint8_t* record, size_t length)
{
    if (!record || length < sizeof(MSG_FC_CHARACTER_GET_MONSTER_INFO_OK) || !g_pScene)
    {
        DbgOut("monster record of %zu bytes is too short\n", length);
        return nullptr;
    }
    MSG_FC_CHARACTER_GET_MONSTER_INFO_OK received;
    // Copied into a local struct because the incoming bytes need not be aligned for it.
    std::memcpy(&received, record, sizeof(received));
    // Monsters have the indices 10000 to 19999; anything else would mix other units into the
    // monster map.
    if (received.ClientIndex < 10000 || received.ClientIndex >= 20000)
    {
        DbgOut("monster record with client index %u ignored\n", received.ClientIndex);
        return nullptr;
    }
    auto found = g_pScene->m_Monsters.find(received.ClientIndex);
    if (found != g_pScene->m_Monsters.end())
    {
        // A known monster gets just the new record: Init isn't run again, and its position and
        // grid place stay as they are.
        found->second->m_Record = received;
        return found->second;
    }
    auto* monster = new CMonsterUnit(received);
    g_pScene->AddUnitToGrid(monster);
    g_pScene->m_Monsters[received.ClientIndex] = monster;
    return monster;
}
