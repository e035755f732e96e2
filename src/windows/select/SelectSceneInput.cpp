// The carousel's input: arrow keys and clicks turn it, a double click on the front pilot starts
// the game.
#include "windows/select/SelectScene.h"

#include "engine/Camera.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "windows/select/CharacterSelectWindow.h"
#include "windows/select/SelectSceneMath.h"
#include "interface/Interface.h"

#include <cmath>

namespace
{
// Within a quarter of the screen width of the screen centre: over the front pilot.
bool NearScreenCentre(const POINT& point)
{
    // The area is a circle, not a box: at 1024 x 768 the centre is (512, 384) and the radius 256,
    // so a point 200 right and 150 down, 250 away, is still inside.
    const float width = static_cast<float>(GetAppBackBufferWidth());
    const float height = static_cast<float>(GetAppBackBufferHeight());
    const float dx = static_cast<float>(point.x) - width / 2.0f;
    const float dy = static_cast<float>(point.y) - height / 2.0f;
    return std::sqrt(dx * dx + dy * dy) < width / 4.0f;
}
} // namespace

int CSelectScene::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_MOUSEMOVE:
        if (m_pOwner) m_pOwner->m_nCursorIndex = NearScreenCentre(UiPointOf(lParam)) ? 1 : 0;
        break;
    case WM_KEYDOWN:
        if (wParam == VK_LEFT || wParam == VK_RIGHT) OnArrowKey(wParam);
        break;
    case WM_LBUTTONDOWN:
        OnLeftButtonDown(lParam);
        break;
    case WM_LBUTTONDBLCLK:
        if (m_nMode == SELECT_SCENE_MODE_SELECT && m_pOwner && !m_pOwner->m_bDeleteRequest &&
            NearScreenCentre(UiPointOf(lParam)))
            m_pOwner->StartGame();
        break;
    default:
        break;
    }
    return 1;
}

// Keys are ignored while the ring turns. The new index is checked before the turn starts, so a
// refused step leaves ring and index as they were.
void CSelectScene::OnArrowKey(WPARAM key)
{
    if (m_nRotationState != 0) return;
    if (m_pOwner) m_pOwner->HideCreateTips();
    const bool next = key == VK_LEFT;
    // Left steps up and right steps down, wrapping at both ends: with four slots, 3 goes to 0 on
    // left and 0 goes to 3 on right.
    int index = m_nIndex + (next ? 1 : -1);
    if (index >= m_nMode) index = 0;
    if (index < 0) index = m_nMode - 1;
    // The select ring turns only to pilots.
    if (m_nMode == SELECT_SCENE_MODE_SELECT && (!m_pOwner || m_pOwner->m_Summaries[index].CharacterUniqueNumber == 0))
        return;
    // The turn starts while m_nIndex still holds the slot it leaves, so the index may change only
    // after this call.
    StartTurnToward(index, next ? 1 : 2);
    m_nIndex = index;
    if (m_nMode == SELECT_SCENE_MODE_CREATE && m_pOwner)
    {
        // GetGearTypeBit reads m_nIndex, so the index has to be set first; index 2 gives 256 here.
        m_pOwner->SetCreateGearType(GetGearTypeBit());
        m_pOwner->RestartGearTypeImages();
    }
    RequestRecordIfEmpty(index);
    select_scene::PlaySelectSound(select_scene::kSoundSelect);
}

void CSelectScene::OnLeftButtonDown(LPARAM lParam)
{
    if (m_nRotationState != 0) return;
    // PickSlot has already started the turn, and in creation mode restarted the gear images, when
    // it returns another slot. What remains here is to move the index and tell the owner.
    const int picked = PickSlot(lParam);
    if (picked < 0 || picked == m_nIndex) return;
    m_nIndex = picked;
    if (m_pOwner)
    {
        m_pOwner->HideCreateTips();
        if (m_nMode == SELECT_SCENE_MODE_CREATE) m_pOwner->SetCreateGearType(GetGearTypeBit());
    }
    RequestRecordIfEmpty(picked);
    select_scene::PlaySelectSound(select_scene::kSoundSelect);
}

// Casts a ray from the camera through the mouse, finds where it meets the plane y = kPickPlaneY,
// and takes the first craft whose anchor lies within kPickRadius of that point.
int CSelectScene::PickSlot(LPARAM lParam)
{
    if (!g_pCamera) return -1;
    const POINT point = UiPointOf(lParam);
    const float width = static_cast<float>(GetAppBackBufferWidth());
    const float height = static_cast<float>(GetAppBackBufferHeight());
    if (width <= 0.0f || height <= 0.0f) return -1;
    const D3DXMATRIX& projection = g_pCamera->m_D3DCamera.GetProjMatrix();
    // Maps the pixel to -1..1 on both axes, with y flipped because screen rows grow downward, and
    // divides by the projection's scales. The centre pixel gives (0, 0, 1), straight ahead.
    const D3DXVECTOR3 viewRay((2.0f * static_cast<float>(point.x) / width - 1.0f) / projection._11,
                              -(2.0f * static_cast<float>(point.y) / height - 1.0f) / projection._22, 1.0f);
    D3DXMATRIX inverseView;
    D3DXMatrixInverse(&inverseView, nullptr, &g_pCamera->m_D3DCamera.GetViewMatrix());
    // Only the rotation part of the inverse view is applied, because this is a direction; the
    // fourth row, read next, holds the camera's position.
    D3DXVECTOR3 direction(viewRay.x * inverseView._11 + viewRay.y * inverseView._21 + viewRay.z * inverseView._31,
                          viewRay.x * inverseView._12 + viewRay.y * inverseView._22 + viewRay.z * inverseView._32,
                          viewRay.x * inverseView._13 + viewRay.y * inverseView._23 + viewRay.z * inverseView._33);
    const D3DXVECTOR3 origin(inverseView._41, inverseView._42, inverseView._43);

    D3DXVec3Normalize(&direction, &direction);
    D3DXVECTOR3 toPlane(0.0f, origin.y - select_scene::kPickPlaneY, 0.0f);
    D3DXVec3Normalize(&toPlane, &toPlane);
    // Rounding can push the dot product of two unit vectors just above 1, where acos has no
    // result, so it is capped.
    const float angle = std::acos(std::fmin(D3DXVec3Dot(&direction, &toPlane), 1.0f));
    // Distance along the ray to the plane, cut to whole units: an eye at y -90.536 looking
    // straight along y is 87.536 away, which becomes 87. The absolute value drops the sign that
    // comes from toPlane pointing away from the plane.
    const float length = std::fabs(std::trunc((m_vEye.y - select_scene::kPickPlaneY) / std::cos(angle)));
    D3DXVECTOR3 hit;
    D3DXVec3Scale(&hit, &direction, length);
    D3DXVec3Add(&hit, &hit, &origin);

    for (int i = 0; i < m_nMode; ++i)
    {
        const MODEL_PLACEMENT* unit = m_nMode == SELECT_SCENE_MODE_CREATE ? &m_CreateUnits[i]
                                                                          : (i < 3 ? &m_SelectUnits[i] : nullptr);
        // Slots without a craft can't be picked, which also keeps the select ring from turning to
        // them by mouse.
        if (!unit || unit->nModelNumber == 0) continue;
        D3DXVECTOR3 anchor(unit->mWorld._41, unit->mWorld._42, unit->mWorld._43);
        if (m_nMode == SELECT_SCENE_MODE_SELECT) anchor.y -= select_scene::kSelectPickDrop;
        D3DXVECTOR3 offset;
        D3DXVec3Subtract(&offset, &hit, &anchor);
        if (D3DXVec3Length(&offset) >= select_scene::kPickRadius) continue;
        // The craft already in front is reported without a turn. For another one the turn starts
        // before the caller changes m_nIndex.
        if (i == m_nIndex) return i;
        StartTurn(i);
        if (m_nMode == SELECT_SCENE_MODE_CREATE && m_pOwner) m_pOwner->RestartGearTypeImages();
        return i;
    }
    return -1;
}
