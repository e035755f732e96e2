/*
 * Moves the stage of the select and create screens: a ring of platforms with a craft per slot, and
 * a camera that glides between a near and a far eye point. A choice sets a target angle, ticks
 * bring the ring closer to it and rebuild the slot matrices, and drawing uses those matrices as
 * they stand. m_nMode is both the mode and the number of slots on the ring. Only the platforms are
 * drawn here; the crafts just get their placement and model number.
 */
#include "windows/select/SelectScene.h"

#include "data/ResourcePaths.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "platform/DebugOut.h"
#include "data/ResourceStrings.h"
#include "data/GameData.h"
#include "data/RuleHelpers.h"
#include "engine/Camera.h"
#include "engine/XModel.h"
#include "platform/D3D9.h"
#include "windows/select/CharacterSelectWindow.h"
#include "windows/select/SelectSceneMath.h"

#include <cmath>
#include <cstring>
#include <string>

namespace
{
// The position in this list is the index in m_pPlatforms, so the order must match the PLATFORM_
// constants that Render uses.
constexpr const char* kPlatformFiles[] = {"select_t.obj", "select_m.obj", "select_l.obj", "select_b.obj"};
} // namespace

CSelectScene::CSelectScene(CCharacterSelectWindow* owner) : m_pOwner(owner)
{
    D3DXMatrixIdentity(&m_mBase);
    D3DXMatrixIdentity(&m_mRing);
    for (int i = 0; i < SELECT_SCENE_MAX_SLOTS; ++i)
    {
        D3DXMatrixIdentity(&m_mPlatformTop[i]);
        D3DXMatrixIdentity(&m_mPlatformArm[i]);
        m_CreateUnits[i] = MODEL_PLACEMENT{};
        D3DXMatrixIdentity(&m_CreateUnits[i].mWorld);
    }
    for (MODEL_PLACEMENT& unit : m_SelectUnits)
    {
        unit = MODEL_PLACEMENT{};
        D3DXMatrixIdentity(&unit.mWorld);
    }
    for (auto* matrices : {&m_CreateMounts[0][0], &m_CreateEffects[0][0]})
        for (int i = 0; i < SELECT_SCENE_MAX_SLOTS * 2; ++i) D3DXMatrixIdentity(&matrices[i]);
    for (auto* matrices : {&m_SelectMounts[0][0], &m_SelectEffects[0][0]})
        for (int i = 0; i < 3 * 4; ++i) D3DXMatrixIdentity(&matrices[i]);
}

CSelectScene::~CSelectScene()
{
    CSelectScene::DeleteDeviceObjects();
}

HRESULT CSelectScene::InitDeviceObjects()
{
    for (int i = 0; i < PLATFORM_COUNT; ++i)
    {
        std::string path;
        GetResourcePath(path, IDS_FOLDER_OBJ, kPlatformFiles[i]);
        CGameData archive;
        if (!archive.SetFile(path.c_str(), 0, nullptr, 0, 1))
        {
            // The screen still works without its stage; the crafts stand in the air.
            DbgOut("select scene: %s not loaded\n", path.c_str());
            continue;
        }
        auto model = std::make_unique<CXModel>(0);
        model->InitDeviceObjects();
        if (FAILED(model->Load(&archive, 0))) continue;
        m_pPlatforms[i] = std::move(model);
    }
    // Each slot gets its own bit, four places apart: 1, 0x10, 0x100 and 0x1000 for slots 0 to 3.
    for (int i = 0; i < SELECT_SCENE_MAX_SLOTS; ++i)
        m_CreateUnits[i].nModelNumber = GetUnitObjectNumber(2, 0, static_cast<uint16_t>(1 << (4 * i)), false);
    D3DXMatrixIdentity(&m_mRing);
    D3DXMatrixIdentity(&m_mBase);
    return S_OK;
}

HRESULT CSelectScene::RestoreDeviceObjects()
{
    for (auto& model : m_pPlatforms)
        if (model) model->RestoreDeviceObjects();
    m_bRestored = 1;
    return S_OK;
}

HRESULT CSelectScene::InvalidateDeviceObjects()
{
    for (auto& model : m_pPlatforms)
        if (model) model->InvalidateDeviceObjects();
    m_bRestored = 0;
    return S_OK;
}

HRESULT CSelectScene::DeleteDeviceObjects()
{
    for (auto& model : m_pPlatforms)
    {
        if (!model) continue;
        model->DeleteDeviceObjects();
        model.reset();
    }
    return S_OK;
}

void CSelectScene::SetSelectModel(int slot, int32_t model)
{
    if (slot >= 0 && slot < 3) m_SelectUnits[slot].nModelNumber = model;
}

// Any mode other than create counts as select. The eye starts at the far point with the near one
// as its target, so each arrangement begins with a glide in.
void CSelectScene::ArrangeSlots(int mode)
{
    m_nMode = mode == SELECT_SCENE_MODE_CREATE ? SELECT_SCENE_MODE_CREATE : SELECT_SCENE_MODE_SELECT;
    m_vEye = select_scene::kFarEye;
    m_vEyeTarget = select_scene::kNearEye;
    m_vLookAt = select_scene::kLookAt;
    m_nIndex = 0;
    m_fCurrentAngle = m_fTargetAngle = 0.0f;
    m_fIdleSpin = 0.0f;
    m_fUnwindRemaining = 0.0f;
    ArrangeSlotsForState();
}

void CSelectScene::ArrangeSlotsForState()
{
    // At the ring's current angle: the selected pilot stays the one in front.
    LayOutSlots(m_fCurrentAngle);
    D3DXMatrixRotationZ(&m_mRing, m_fCurrentAngle);
    D3DXMatrixIdentity(&m_mBase);
    if (m_nMode == SELECT_SCENE_MODE_CREATE && m_pOwner)
    {
        m_pOwner->SetCreateGearType(GetGearTypeBit());
        std::memset(m_pOwner->m_szCreateName, 0, sizeof(m_pOwner->m_szCreateName));
        m_pOwner->m_nCreateNameLength = 0;
        AppClearChatInput();
    }
}

void CSelectScene::LayOutSlots(float ringAngle)
{
    const int count = m_nMode;
    // Equal to a full circle divided by the count: 120 degrees for three slots, 90 for four.
    const float step = select_scene::kPi / (static_cast<float>(count) * 0.5f);
    D3DXMATRIX ring;
    D3DXMatrixRotationZ(&ring, ringAngle);
    for (int i = 0; i < SELECT_SCENE_MAX_SLOTS; ++i)
    {
        D3DXMATRIX turn;
        D3DXMatrixRotationZ(&turn, step * static_cast<float>(i));
        D3DXMatrixMultiply(&m_mPlatformArm[i], &turn, &ring);
        const D3DXVECTOR3 point = select_scene::TurnedPoint(select_scene::kRingPoint, m_mPlatformArm[i]);
        // Only the position of the unwinding craft is replaced, since a fresh orientation would
        // wipe out the spin that Tick is still undoing. The other crafts are set back to the
        // standard facing.
        if (m_nMode == SELECT_SCENE_MODE_CREATE && i == m_nUnwindingIndex)
            select_scene::SetPosition(m_CreateUnits[i].mWorld, point);
        else
            m_CreateUnits[i].mWorld = select_scene::Place(
                select_scene::FacingOrientation(select_scene::kOrigin, select_scene::kCreateFacing), point);
        D3DXMatrixTranslation(&m_mPlatformTop[i], point.x, point.y, point.z - select_scene::kPlatformDrop);
    }
    for (int k = 0; k < 3; ++k)
    {
        int32_t armourItem = 0;
        if (m_pOwner)
            std::memcpy(&armourItem,
                        &m_pOwner->m_Summaries[k].Appearance[select_scene::SUMMARY_ARMOUR_OFFSET], 4);
        D3DXMATRIX turn;
        D3DXMatrixRotationZ(&turn, step * static_cast<float>(k));
        D3DXMATRIX world;
        D3DXMatrixMultiply(&world, &turn, &ring);
        D3DXVECTOR3 point = select_scene::TurnedPoint(select_scene::kRingPoint, world);
        // The result of GetUnitModelScale is used as a height: a value equal to
        // kDefaultModelHeight puts the craft exactly at the ring point's height, and a larger one
        // lifts it by the difference.
        point.z = select_scene::kRingPoint.z - select_scene::kDefaultModelHeight +
                  GetUnitModelScale(armourItem, true);
        if (m_nMode == SELECT_SCENE_MODE_SELECT && k == m_nUnwindingIndex)
            select_scene::SetPosition(m_SelectUnits[k].mWorld, point);
        else
            m_SelectUnits[k].mWorld = select_scene::Place(
                select_scene::FacingOrientation(select_scene::kRingPoint, select_scene::kFacingPoint), point);
    }
}

// The order matters: the ring is laid out before the unwinding spin is applied, because the layout
// rebuilds the matrices that the spin changes. The camera comes last and gets the eye point of
// this frame.
void CSelectScene::Tick()
{
    const float elapsed = GetAppFrameElapsedTime();
    const float glide = elapsed * select_scene::kCameraSpeed;
    // A stall must not make the camera or the ring jump.
    if (glide > select_scene::kFrameSkipDistance) return;

    D3DXVECTOR3 toTarget;
    D3DXVec3Subtract(&toTarget, &m_vEyeTarget, &m_vEye);
    const float distance = D3DXVec3Length(&toTarget);
    // Landing exactly on the target avoids overshooting, keeps a zero distance out of the
    // division, and lets the end of a turn compare the eye with kFarEye.
    if (distance <= glide)
        m_vEye = m_vEyeTarget;
    else
    {
        D3DXVec3Scale(&toTarget, &toTarget, glide / distance);
        D3DXVec3Add(&m_vEye, &m_vEye, &toTarget);
    }

    if (m_nRotationState == 0)
    {
        // The total is kept so that StartTurnToward knows how far the craft must be turned back.
        m_fIdleSpin += elapsed;
        SpinSlot(m_nIndex, elapsed);
    }
    else
    {
        // The delay runs below zero and stays there until the next turn, so comparing before and
        // after the subtraction plays the start sound once per turn.
        const bool wasWaiting = m_fRotationDelay >= 0.0f;
        m_fRotationDelay -= elapsed;
        if (wasWaiting && m_fRotationDelay < 0.0f)
            select_scene::PlaySelectSound(select_scene::kSoundTurnStart);
        if (m_fRotationDelay < 0.0f)
        {
            const float speed = m_nMode == SELECT_SCENE_MODE_SELECT ? select_scene::kRingSpeedSelect
                                                                    : select_scene::kRingSpeedCreate;
            bool stop;
            if (m_nRotationState == 2)
            {
                m_fCurrentAngle += speed * elapsed;
                stop = m_fCurrentAngle >= m_fTargetAngle;
            }
            else
            {
                m_fCurrentAngle -= speed * elapsed;
                stop = m_fCurrentAngle <= m_fTargetAngle;
            }
            if (stop)
            {
                m_nRotationState = 0;
                // Snapping to the target removes the overshoot of the last frame, so errors do not
                // add up over many turns.
                m_fCurrentAngle = m_fTargetAngle;
                if (m_vEye == select_scene::kFarEye) m_vEyeTarget = select_scene::kNearEye;
                select_scene::PlaySelectSound(select_scene::kSoundTurnEnd);
            }
            D3DXMatrixRotationZ(&m_mRing, m_fCurrentAngle);
            LayOutSlots(m_fCurrentAngle);
        }
    }

    // Runs during the delay as well as the turn, so the craft leaving the front is already turning
    // back to its standard facing before the ring moves.
    if (m_nUnwindingIndex != -1)
    {
        m_fUnwindRemaining -= select_scene::kUnwindSpeed * elapsed;
        SpinSlot(m_nUnwindingIndex, -select_scene::kUnwindSpeed * elapsed);
        if (m_fUnwindRemaining < 0.0f)
        {
            m_nUnwindingIndex = -1;
            m_fUnwindRemaining = 0.0f;
        }
    }

    if (g_pCamera)
    {
        const D3DXVECTOR3 up(0.0f, 0.0f, 1.0f);
        g_pCamera->m_D3DCamera.SetViewParams(m_vEye, m_vLookAt, up);
        g_pCamera->m_D3DCamera.SetProjParams(select_scene::kPi / 4.0f, 4.0f / 3.0f, 1.0f, 100000.0f);
    }
}

// The spin is multiplied in front of the world matrix, so it turns each object about its own axis
// and not about the centre of the ring: the craft about its Y axis, its platform top about Z.
void CSelectScene::SpinSlot(int slot, float angle)
{
    if (slot < 0 || slot >= m_nMode) return;
    MODEL_PLACEMENT* unit = m_nMode == SELECT_SCENE_MODE_CREATE ? &m_CreateUnits[slot]
                                                                : (slot < 3 ? &m_SelectUnits[slot] : nullptr);
    D3DXMATRIX spin;
    if (unit)
    {
        D3DXMatrixRotationY(&spin, angle);
        D3DXMatrixMultiply(&unit->mWorld, &spin, &unit->mWorld);
    }
    D3DXMatrixRotationZ(&spin, angle);
    D3DXMatrixMultiply(&m_mPlatformTop[slot], &spin, &m_mPlatformTop[slot]);
}

// Picks the direction that brings a neighbour to the front. With three slots, going from 0 to 2
// gives -2, so the angle grows by one step; going from 0 to 1 gives -1, so it shrinks. Ignored
// while a turn is running.
void CSelectScene::StartTurn(int index)
{
    if (m_nRotationState != 0) return;
    const int difference = m_nIndex - index;
    const bool larger = (m_nMode == 3 && (difference == -2 || difference == 1)) ||
                        (m_nMode == 4 && (difference == -3 || difference == 1));
    StartTurnToward(index, larger ? 2 : 1);
}

void CSelectScene::StartTurnToward(int /*index*/, int state)
{
    const float step = 2.0f * select_scene::kPi / static_cast<float>(m_nMode);
    m_vEyeTarget = select_scene::kFarEye;
    m_nRotationState = state;
    // The target may grow past a full circle in either direction, so Tick can compare angles
    // directly without wrapping.
    m_fTargetAngle += state == 2 ? step : -step;
    m_fRotationDelay = select_scene::kRotationDelay;
    m_nUnwindingIndex = m_nIndex;
    // Whole turns are dropped, since only the rest shows: an idle spin of 15 radians holds two
    // full turns, leaving about 2.43 to undo.
    m_fUnwindRemaining =
        m_fIdleSpin - std::trunc(m_fIdleSpin / (2.0f * select_scene::kPi)) * (2.0f * select_scene::kPi);
    m_fIdleSpin = 0.0f;
}

void CSelectScene::SelectSlot(int index)
{
    if (index < 0 || index >= m_nMode) return;
    // The slot already in front needs no turn: a turn would carry another craft there.
    if (m_nRotationState == 0 && index != m_nIndex) StartTurn(index);
    // Set only after StartTurn, which needs the old index for the direction and for the craft to
    // unwind.
    m_nIndex = index;
    RequestRecordIfEmpty(index);
    select_scene::PlaySelectSound(select_scene::kSoundSelect);
}

// Asks for the full record only while it is still missing, using the number from the summary;
// create mode asks for nothing.
void CSelectScene::RequestRecordIfEmpty(int slot)
{
    if (!m_pOwner || m_nMode != SELECT_SCENE_MODE_SELECT || slot < 0 || slot >= 3) return;
    if (m_pOwner->m_Records[slot].CharacterUniqueNumber != 0) return;
    m_pOwner->WriteGetCharacter(m_pOwner->m_Summaries[slot].CharacterUniqueNumber);
}

// A platform whose file did not load is null and is skipped. One model can serve several slots,
// because its world matrix is replaced before each draw.
void CSelectScene::DrawPlatform(CXModel* model, const D3DXMATRIX& world)
{
    if (!model) return;
    model->SetAnimationTime(0.0f);
    model->m_mWorld = world;
    model->RenderModel(0, 0);
}

void CSelectScene::Render()
{
    IDirect3DDevice9* device = GetAppDevice();
    if (!device) return;
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    for (int i = 0; i < m_nMode; ++i)
    {
        DrawPlatform(m_pPlatforms[PLATFORM_TOP].get(), m_mPlatformTop[i]);
        DrawPlatform(m_pPlatforms[PLATFORM_ARM].get(), m_mPlatformArm[i]);
    }
    DrawPlatform(m_pPlatforms[PLATFORM_RING].get(), m_mRing);
    DrawPlatform(m_pPlatforms[PLATFORM_BASE].get(), m_mBase);
}
