#pragma once
// The one game camera. Each frame it decides where the shown view stands: behind the own craft
// (smoothed, with the orbit of the right button, the rear view, the cockpit and the skill stance,
// and shakes), behind the walking pilot's head in a city, or on the character-select scene.

#include "engine/D3DCamera.h"

#include <cstdint>

class CCamera;
inline CCamera* g_pCamera = nullptr;

// The pose the field view follows, handed in each frame by the world: the own craft's place and
// the states of it the view reads.
struct CAMERA_TARGET
{
    D3DXVECTOR3 vPos{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 vForward{0.0f, 0.0f, 1.0f};
    D3DXVECTOR3 vUp{0.0f, 1.0f, 0.0f};
    // The observed player's vectors, followed while the own craft observes.
    D3DXVECTOR3 vObservedForward{0.0f, 0.0f, 1.0f};
    D3DXVECTOR3 vObservedUp{0.0f, 1.0f, 0.0f};
    D3DXMATRIX mWorld{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    D3DXMATRIX mWeaponMount{}; // of the skill stance, relative to the world matrix
    D3DXVECTOR3 vAimDir{0.0f, 0.0f, 1.0f};
    D3DXVECTOR3 vAimUp{0.0f, 1.0f, 0.0f};
    int32_t nThrottle = 0;
    float fSpeed = 0.0f;
    int32_t nUnitState = 0;
    uint8_t bySkillMode = 0;
    bool bGroundSteering = false; // an A gear steered on the ground
    int32_t nCursorY = 0;         // client pixels
    bool bRearView = false;
    bool bLanded = false;
};

// A view given whole by the flight and cinema code.
struct CAMERA_VIEW_RECORD
{
    D3DXVECTOR3 vEye;
    D3DXVECTOR3 vDirection;
    D3DXVECTOR3 vUp;
};
static_assert(sizeof(CAMERA_VIEW_RECORD) == 36);

class CCamera
{
public:
    CCamera();
    CCamera(const CCamera&) = delete;
    CCamera& operator=(const CCamera&) = delete;
    virtual ~CCamera();

    // The field view of the own craft.
    // Puts the view behind a target: `distance` back along the direction and raised by the angle.
    void SetTarget(const D3DXVECTOR3& position, const D3DXVECTOR3& direction, float angle, float distance);
    void AttachToMyGear();
    void FrameMove(const CAMERA_TARGET& target);
    // As FrameMove while the own craft observes another player, along that player's vectors.
    void FrameMoveObserve(const CAMERA_TARGET& target);
    void SetEyeAndLookAt(const CAMERA_VIEW_RECORD& view);
    // Mouse steps of the orbit, counted from the view of the end of the last frame.
    void DragYaw(int16_t step);
    void DragPitch(int16_t step);
    // A WM_MOUSEWHEEL wParam: toward the user (negative) comes closer.
    void Zoom(int32_t wheel);
    void StartShake();
    void StartSmoothTurn();
    // Height of the terrain under the point, 0 off the map or without a hit; knows no water.
    float GetTerrainHeight(const D3DXVECTOR3& point) const;
    // True when the eye comes within 10 of the ground; only on special maps.
    bool CollidesWithGround(const D3DXVECTOR3& eye) const;
    // 0 and 1 swap; the option record keeps the result.
    void ToggleViewMode();
    // Mode 0 always; another only while the own craft's view is not locked.
    void SetViewMode(uint8_t mode);

    // The city view behind the walking pilot's head and the select-scene view.
    void PlaceBehindTarget(const D3DXVECTOR3& head, const D3DXVECTOR3& facing);
    int PitchAroundPilot(float amount);
    int YawAroundPilot(float amount);
    // Turns the city view by the pending amounts; they stay for the next frame.
    void ApplyPendingTurn();
    // Keeps the view at the head; with all three states 0 it swings back behind the pilot.
    void FollowPilot(int32_t orbiting, int32_t state, int32_t moving);
    // Distance from `from` at which the eye must stop before a map object, 0 when the way is free.
    float GetObstacleDistance(const D3DXVECTOR3& from, const D3DXVECTOR3& to) const;
    void SetSelectScreenView();
    void MoveSelectScreenCamera(int32_t wheel);
    void RotateSelectScreenCamera(int32_t dx, int32_t dy);

    CD3DCamera m_D3DCamera; // the view actually shown
    D3DXVECTOR3 m_vDesiredEye{};
    D3DXVECTOR3 m_vDesiredLookAt{};
    D3DXVECTOR3 m_vOffsetDir{}; // unit vector from the pilot's head to the eye
    float m_fRestBack = 0.0f;   // where the distances return after the orbit
    float m_fRestUp = 30.0f;
    float m_fYaw = 0.0f; // orbit angle about the craft's up axis
    float m_fShakePhase = 0.0f;
    uint8_t m_nShakeKind = 0; // 0 none, 1 to 7 the shake patterns
    uint8_t m_nViewMode = 0;  // 0 outside (follow), 1 cockpit
    D3DXVECTOR3 m_vEye{0.0f, 150.0f, 0.0f};
    D3DXVECTOR3 m_vLookAt{};
    float m_fBack = 0.0f; // behind the craft
    float m_fUp = 30.0f;  // above the craft along its up axis
    float m_fPendingYaw = 0.0f;
    float m_fPendingPitch = 0.0f;
    D3DXVECTOR3 m_vLastEye{}; // eye of the last completed field frame
    float m_fBaseUp = 30.0f;  // the distances and yaw at the end of the last frame
    float m_fBaseBack = 0.0f;
    float m_fBaseYaw = 0.0f;
    BOOL m_bMouseLook = FALSE;
    float m_fLookBlend = 0.0f; // 0 looks at the craft, 1 at the forward point
    float m_fFollowSpeed = 0.0f;
    BOOL m_bSmoothTurn = FALSE;
    float m_fSmoothTurnTime = 0.0f;
    float m_fCityPitch = 0.0f;
    float m_fCityPitchBase = 0.0f; // the offset's elevation when the city view was placed
    float m_fObstacleDistance = 0.0f;

private:
    void MoveFieldView(const CAMERA_TARGET& target, bool observing);
    // Moves this frame's eye, look-at and up by the running shake or the booster's sway.
    void ShakeView(const CAMERA_TARGET& target, D3DXVECTOR3& eye, D3DXVECTOR3& lookAt, D3DXVECTOR3& up,
                   float elapsed);
    // The city view's eye at the desired eye or pulled in before an obstacle, shown from the head.
    void ShowFromHead(const D3DXVECTOR3& head);
};
