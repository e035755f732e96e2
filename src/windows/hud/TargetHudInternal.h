#pragma once
// What the target HUD's sources share: the screen measures and the own pilot's standing.

#include "faces/UiServices.h"
#include "world/MyGear.h"

namespace targethud
{
inline int Width()
{
    return static_cast<int>(GetAppBackBufferWidth());
}
inline int Height()
{
    return static_cast<int>(GetAppBackBufferHeight());
}
// The interface scale of the HUD's pictures: 1 on a screen 1024 pixels wide.
inline float Scale()
{
    return static_cast<float>(Width()) / 1024.0f;
}
// A pilot without a nation yet (influence bit 0) sees the hints beside reticles and arrows.
inline bool OwnPilotNeutral()
{
    return g_pMyGear && (g_pMyGear->Pilot().InfluenceType() & 1) != 0;
}
// The application's targeting scheme: 2 unless changed; 1 selects the "t_n_" reticles, and only
// 0 and 2 turn them and show the centre reticle.
constexpr int kTargetingScheme = 2;
} // namespace targethud
