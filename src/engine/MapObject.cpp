/*
 * Builds one map object from its terrain record and keeps it drawable. The constructor resolves
 * static info, model, world matrix, shadow footprint, effect set and label in that order, since
 * later steps use the results of earlier ones. Each Tick refreshes the animation time, label point
 * and camera distance, which RenderLabel then reads, while Render hands the object to the model
 * map. The condition mask is kept here and passed on to the effect set whenever it changes.
 */
#include "engine/MapObject.h"

#include "faces/EngineServices.h"
#include "core/VectorMath.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/OptionRecords.h"
#include "engine/Camera.h"
#include "engine/ConditionEffectSet.h"
#include "engine/MapScene.h"
#include "engine/ObjectModelMap.h"
#include "engine/TerrainMap.h"
#include "engine/XModel.h"
#include "platform/D3D9.h"
#include "faces/InterfaceManager.h"
#include "ui/TextLabel.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
constexpr float kAnimationRate = 20.0f;
constexpr float kAnimationWrap = 10000.0f;
constexpr D3DCOLOR kNameLabelColour = 0xFF00;
constexpr int kNameLabelSize = 9;
constexpr DWORD kNameLabelFlags = 0x200;
constexpr int kNameLabelWidth = 32;
constexpr DWORD kObjectNoticeColour = 0xFFF6;
constexpr int kObjectNoticeKind = 10;
constexpr uint64_t kFourGroupPrimary = 0x5C, kTwoGroupPrimary = 12, kOtherPrimary = 4;

bool IsEventTwinNumber(int32_t number)
{
    // Integer division makes every number from 90,000,000 to 179,999,999 a twin.
    return number / MAP_OBJECT_TWIN_BASE == 1;
}

// Lowers a point straight down onto the two triangles of the tile under it; points off the
// terrain stay.
void LowerOntoTerrain(D3DXVECTOR3& point)
{
    const CTerrainMap* terrain = g_pTerrainMap;
    if (!terrain || !terrain->m_pVertices) return;
    const float fx = std::trunc(point.x * 0.025f), fz = std::trunc(point.z * 0.025f);
    // The range is tested on the floats, before the casts, so huge or NaN coordinates never reach
    // an integer conversion. A tile is 40 units wide: x = 100 gives tile 2.
    if (!(fx >= 0.0f && fx < terrain->GetWidth() && fz >= 0.0f && fz < terrain->GetDepth())) return;
    const int tx = static_cast<int>(fx), tz = static_cast<int>(fz), depth = terrain->GetDepth();
    // Vertices lie in runs of depth + 1 along z, one run for each x. With a depth of 10, corner
    // (2, 3) is vertex 2 * 11 + 3 = 25.
    const auto v = [&](int a, int b) -> const D3DVECTOR& { return terrain->m_pVertices[a * (depth + 1) + b].Position; };
    const D3DVECTOR down{0.0f, -1.0f, 0.0f};
    const D3DVECTOR* triangles[2][3] = {{&v(tx, tz), &v(tx, tz + 1), &v(tx + 1, tz)},
                                        {&v(tx, tz + 1), &v(tx + 1, tz), &v(tx + 1, tz + 1)}};
    for (const auto& t : triangles)
    {
        float distance = 0.0f;
        if (!CTerrainMap::IntersectTriangle(point, down, *t[0], *t[1], *t[2], &distance)) continue;
        // The direction has length one, so the distance along it is the drop in height.
        point.y -= distance;
        return;
    }
}
} // namespace

uint64_t MapObjectConditionMask(int32_t bit)
{
    // Shifting a 64-bit value by 64 or more is undefined in C++, hence the test. Bit 3 gives 8; 70
    // gives 0, and so does -1, which the mask turns into 255.
    const int shift = bit & 255;
    return shift < 64 ? uint64_t{1} << shift : 0;
}

// The early returns leave m_nState at 0; only an object built to the end gets 1.
CMapObject::CMapObject(const MAP_OBJECT_RECORD& record)
{
    m_nRecordWord4 = record.Word4;
    m_pModelMap = g_pMapScene ? g_pMapScene->m_pObjectModelMap.get() : nullptr;
    m_vPos = D3DXVECTOR3(record.Position.x, record.Position.y, record.Position.z);
    m_vFacing = D3DXVECTOR3(record.Facing.x, record.Facing.y, record.Facing.z);
    m_vUp = Normalized(D3DXVECTOR3(record.Up.x, record.Up.y, record.Up.z));
    m_nObjectNumber = record.ObjectNum;
    m_pObjectInfo = g_pInfoCache ? g_pInfoCache->GetMapObjectInfo(record.ObjectNum) : nullptr;
    // A twin without static data is discarded by the terrain: nothing more is built.
    if (!m_pObjectInfo && IsEventTwinNumber(m_nObjectNumber)) return;

    m_nLinkedMonster = record.LinkedMonsterNum;
    m_byRecord48 = record.Byte48;
    m_nRecord52 = record.Word52;
    m_nEventFlag = record.EventFlag;
    m_byEventKind = record.EventKind;
    m_nEventIndex = record.EventIndex;
    m_nRecord68 = record.Word68;
    m_nRecord70 = record.Word70;
    m_nCondition = MapObjectConditionMask(record.ConditionBit);
    // One byte less than the array is copied into a zeroed field, so the name stays terminated
    // even when the record fills all its bytes.
    std::memcpy(m_szName, record.Name, sizeof(m_szName) - 1);

    if (m_pModelMap) m_pModel = m_pModelMap->GetModel(m_nObjectNumber);
    if (!m_pModel && !IsEventTwinNumber(m_nObjectNumber))
    {
        char text[64];
        std::snprintf(text, sizeof(text), "Map Object Loading Error ~ (%d)", m_nObjectNumber);
        IHudWindows* main = faces::Hud();
        // The notice's result decides whether the substitute is tried. The object number changes
        // with the model, so the effect set loaded later is the substitute's too. If no model
        // results, the application is told to exit. A twin skips all this and may go on without a
        // model.
        if (main && main->ShowPrivilegedNotice(text, kObjectNoticeColour, kObjectNoticeKind) && m_pModelMap)
        {
            m_nObjectNumber = MAP_OBJECT_SUBSTITUTE_MODEL;
            m_pModel = m_pModelMap->GetModel(MAP_OBJECT_SUBSTITUTE_MODEL);
        }
        if (!m_pModel)
        {
            AppFatalExit(TERRAIN_DATA_FAILED_TEXT);
            return;
        }
    }

    m_vCenter = m_vPos;
    // 0.0015625 is 1/640, so x = 1500 falls in cell 2.
    m_nGridX = static_cast<int32_t>(m_vPos.x * 0.0015625f);
    m_nGridZ = static_cast<int32_t>(m_vPos.z * 0.0015625f);
    m_nSceneWords[2] = 1;
    ComputeFootprint();
    D3DXMATRIX view;
    const D3DXVECTOR3 at = m_vPos + m_vFacing;
    D3DXMatrixLookAtLH(&view, &m_vPos, &at, &m_vUp);
    // The inverse of a view matrix looking from the position along the facing is the matrix that
    // places and turns the model. It must exist before LoadEffectSet, which passes it to the set.
    D3DXMatrixInverse(&m_matWorld, nullptr, &view);
    LoadEffectSet();
    m_nState = 1;
    m_bEventObject = IsEventTwinNumber(m_nObjectNumber);
    if (m_szName[0])
    {
        m_pLabel = new CUITextLabel(*this, m_szName, kNameLabelColour, kNameLabelSize, kNameLabelFlags,
                                    kNameLabelWidth, 0, 0, 0);
        AddChild(m_pLabel);
    }
}

CMapObject::~CMapObject()
{
    // The set releases its device objects before the unique_ptr destroys it.
    if (m_pEffectSet)
    {
        m_pEffectSet->InvalidateDeviceObjects();
        m_pEffectSet->DeleteDeviceObjects();
    }
    m_pObjectInfo = nullptr;
    m_pModelMap = nullptr;
}

uint8_t CMapObject::GetKind() const
{
    return m_pObjectInfo ? m_pObjectInfo->Values[3] : 0;
}

bool CMapObject::IsSolid() const
{
    return m_pObjectInfo && m_pObjectInfo->Values[1] != 0;
}

bool CMapObject::IsAlphaTested() const
{
    return m_pObjectInfo && m_pObjectInfo->Values[0] != 0;
}

float CMapObject::GetModelRadius() const
{
    return m_pModel ? m_pModel->m_fRadius : 0.0f;
}

// Replaces any earlier set. When nothing loads for the number, m_pEffectSet stays null, which the
// other methods take as "no effects". The name is the number padded to eight digits: 3157700
// becomes "03157700".
void CMapObject::LoadEffectSet()
{
    if (m_pEffectSet)
    {
        m_pEffectSet->InvalidateDeviceObjects();
        m_pEffectSet->DeleteDeviceObjects();
        m_pEffectSet.reset();
    }
    char name[16];
    std::snprintf(name, sizeof(name), "%08d", m_nObjectNumber);
    auto set = std::make_unique<CConditionEffectSet>();
    if (!set->Load(name)) return;
    set->InitDeviceObjects();
    set->RestoreDeviceObjects();
    m_pEffectSet = std::move(set);
    const size_t groups = m_pEffectSet->GetGroups().size();
    if (groups == 4)
    {
        m_pEffectSet->m_nPrimaryMask = kFourGroupPrimary;
        // This overwrites the condition bits taken from the record, so ResetCondition below starts
        // the set with 8. It works only because m_pEffectSet is already assigned.
        ReplaceBodyCondition(8, 0);
    }
    else
        m_pEffectSet->m_nPrimaryMask = groups == 2 ? kTwoGroupPrimary : kOtherPrimary;
    m_pEffectSet->SetWorldMatrix(m_matWorld);
    m_pEffectSet->ResetCondition(m_nCondition);
}

// Only the constructor calls this, so the footprint is not recomputed when the light or the shadow
// option changes later. Without shadows or static info the corners stay zero.
void CMapObject::ComputeFootprint()
{
    if (!g_pSystemOption || g_pSystemOption->nShadow == 0 || !m_pObjectInfo) return;
    const D3DVECTOR light = g_pMapScene ? g_pMapScene->m_Lights[0].Direction : D3DVECTOR{0.0f, -1.0f, 0.0f};
    // A quarter turn about y: (x, z) becomes (z, -x).
    const D3DXVECTOR3 p = Normalized(D3DXVECTOR3(light.z, light.y, -light.x));
    const D3DXVECTOR3 g = Normalized(D3DXVECTOR3(light.x, 0.0f, light.z));
    const float r = GetModelRadius();
    // The quad starts at a line through the centre and stretches away from the light. With light
    // (1, 0, 0) and r = 10, p is (0, 0, -1) and g is (1, 0, 0): the offsets are (10, 0, 10), (10,
    // 0, -10), (0, 0, -10) and (0, 0, 10).
    m_vFootprint[0] = m_vCenter + r * (g - p);
    m_vFootprint[1] = m_vCenter + r * (g + p);
    m_vFootprint[2] = m_vCenter + r * p;
    m_vFootprint[3] = m_vCenter - r * p;
    for (D3DXVECTOR3& corner : m_vFootprint) LowerOntoTerrain(corner);
}

void CMapObject::Tick()
{
    const float elapsed = GetAppFrameElapsedTime();
    // With an effect set its primary time drives the animation, read before the set is ticked
    // below. Otherwise the object counts for itself: an elapsed time of 0.05 adds 1, and reaching
    // 10000 restarts at 0.
    if (m_pEffectSet)
        m_fAnimTime = m_pEffectSet->GetPrimaryTime();
    else
    {
        m_fAnimTime += elapsed * kAnimationRate;
        if (m_fAnimTime >= kAnimationWrap) m_fAnimTime = 0.0f;
    }
    if (m_pLabel) AppWorldToScreen(m_vCenter.x, m_vCenter.y, m_vCenter.z, m_nLabelX, m_nLabelY, m_nLabelDepth);
    const D3DXVECTOR3 eye = g_pCamera ? g_pCamera->m_D3DCamera.GetEyePt() : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    const D3DXVECTOR3 toEye = m_vCenter - eye;
    m_fCameraDistance = D3DXVec3Length(&toEye);
    if (m_pEffectSet)
    {
        m_pEffectSet->SetWorldMatrix(m_matWorld);
        m_pEffectSet->Tick(elapsed);
    }
}

void CMapObject::Render()
{
    if (IDirect3DDevice9* device = GetAppDevice()) device->SetRenderState(D3DRS_ZENABLE, TRUE);
    if (m_bShown && m_pObjectInfo && m_pModelMap && GetKind() != MAP_OBJECT_KIND_HIDDEN) m_pModelMap->RenderMapObject(this);
}

void CMapObject::RenderLabel()
{
    if (IDirect3DDevice9* device = GetAppDevice()) device->SetRenderState(D3DRS_ZENABLE, FALSE);
    const IInterfaceManager* manager = faces::InterfaceManager();
    if (!manager || !manager->IsInterfaceShown()) return;
    if (!m_pLabel || !m_pModel || m_nLabelDepth <= 0) return;
    const float fogStart = g_pMapScene ? g_pMapScene->m_fFogStart : 0.0f;
    // The label shows only from outside the model's radius and nearer than the fog. With radius 50
    // and fog from 1900, a distance of 300 passes while 40 and 2000 do not. Without a scene the
    // fog start is 0 and nothing passes.
    if (m_fCameraDistance > m_pModel->m_fRadius && m_fCameraDistance < fogStart)
        m_pLabel->Render(m_nLabelX, m_nLabelY);
}

void CMapObject::SetBodyCondition(uint32_t low, uint32_t high)
{
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    const uint64_t given = (uint64_t{high} << 32) | low;
    if (std::find(std::begin(MAP_OBJECT_WARP_GATES), std::end(MAP_OBJECT_WARP_GATES), m_nObjectNumber) !=
        std::end(MAP_OBJECT_WARP_GATES))
    {
        // A gate takes the new mask as it is and stores it even without an effect set. Given 4
        // while holding 8, a gate ends with 4 and another object with 12.
        if (m_pEffectSet) m_pEffectSet->SetConditionRestart(given);
        m_nCondition = given;
        return;
    }
    if (!m_pEffectSet) return;
    m_nCondition |= given;
    m_pEffectSet->SetCondition(m_nCondition);
}

int CMapObject::ReplaceBodyCondition(uint32_t low, uint32_t high)
{
    if (!m_pEffectSet) return 0;
    m_nCondition = (uint64_t{high} << 32) | low;
    return m_pEffectSet->SetCondition(m_nCondition);
}
