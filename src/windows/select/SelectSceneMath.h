#pragma once
// The select scene's constants and matrix helpers, shared by its frame and input code.

#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "engine/SoundManager.h"
#include "platform/D3DXMath.h"

namespace select_scene
{
constexpr float kPi = 3.14159265358979f;
inline const D3DXVECTOR3 kFarEye{0.0f, -105.536f, 65.844f};
inline const D3DXVECTOR3 kNearEye{0.0f, -90.536f, 55.844f};
inline const D3DXVECTOR3 kLookAt{0.0f, -36.411f, 16.802f};
inline const D3DXVECTOR3 kRingPoint{0.0f, -36.411f, 22.889f};
inline const D3DXVECTOR3 kFacingPoint{0.0f, -37.411f, 22.889f};
inline const D3DXVECTOR3 kOrigin{0.0f, 0.0f, 0.0f};
inline const D3DXVECTOR3 kCreateFacing{0.0f, -1.0f, 0.0f};
constexpr float kPlatformDrop = 8.889f;
constexpr float kDefaultModelHeight = 7.087f;
constexpr float kCameraSpeed = 120.0f;
constexpr float kFrameSkipDistance = 50.0f;
constexpr float kRotationDelay = 0.5f;
constexpr float kRingSpeedSelect = 2.0f;
constexpr float kRingSpeedCreate = 1.5f;
constexpr float kUnwindSpeed = 3.0f;
constexpr float kPickRadius = 14.0f;
constexpr float kPickPlaneY = -3.0f;
// The two side pilots stand this far behind the pick plane.
constexpr float kSelectPickDrop = 19.0f;
// The armour item of a summary's equipment block (summary +56).
constexpr int SUMMARY_ARMOUR_OFFSET = 56 - 36;

constexpr int kSoundSelect = 54;
constexpr int kSoundTurnEnd = 56;
constexpr int kSoundTurnStart = 57;

inline void PlaySelectSound(int number)
{
    if (CSoundManager* sound = GetAppSoundManager()) sound->PlayEffectSound(number, D3DVECTOR{0, 0, 0}, FALSE);
}

// The rotation that turns a model standing at `from` to look toward `to`, z up.
inline D3DXMATRIX FacingOrientation(const D3DXVECTOR3& from, const D3DXVECTOR3& to)
{
    const D3DXVECTOR3 up(0.0f, 0.0f, 1.0f);
    D3DXMATRIX view, orientation;
    D3DXMatrixLookAtRH(&view, &from, &to, &up);
    D3DXMatrixInverse(&orientation, nullptr, &view);
    orientation._41 = orientation._42 = orientation._43 = 0.0f;
    return orientation;
}

inline void SetPosition(D3DXMATRIX& world, const D3DXVECTOR3& point)
{
    world._41 = point.x;
    world._42 = point.y;
    world._43 = point.z;
}

// The ring carries a craft to its place but does not turn it: every craft faces the camera, so
// the one that comes to the front needs no turn of its own.
inline D3DXMATRIX Place(const D3DXMATRIX& orientation, const D3DXVECTOR3& point)
{
    D3DXMATRIX world = orientation;
    SetPosition(world, point);
    return world;
}

inline D3DXVECTOR3 TurnedPoint(const D3DXVECTOR3& point, const D3DXMATRIX& turn)
{
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &point, &turn);
    return out;
}
} // namespace select_scene
