#pragma once
// The sun: far away against the scene's light, carrying the effect set that shows it, and the ten
// elements of its lens flare on the line from the sun through the screen centre, drawn unless a
// map object or the ground hides the sun.

#include "core/SceneNode.h"
#include "platform/D3DXMath.h"

#include <cstdint>
#include <memory>

class CConditionEffectSet;
class CLensFlare;

constexpr int SUN_FLARE_ELEMENTS = 10;
constexpr float SUN_FLARE_SIZES[SUN_FLARE_ELEMENTS] = {8.0f, 13.0f, 4.0f, 2.0f, 9.5f, 6.0f, 4.0f, 14.0f, 6.0f, 3.0f};
constexpr uint8_t SUN_FLARE_TEXTURES[SUN_FLARE_ELEMENTS] = {2, 1, 3, 2, 2, 1, 0, 4, 3, 0};

class CSunObject : public CSceneNode
{
public:
    // Placed from the own craft against the scene's light, with the scene's lens flare.
    CSunObject();
    ~CSunObject() override;

    // Follows the camera: the sun's screen point, the flare's elements, brightness and intensity.
    void Tick() override;
    // The flare, unless the sun is off screen or hidden by a map object or the ground.
    void RenderFlare();

    D3DXVECTOR3 m_vPos;
    CLensFlare* m_pLensFlare = nullptr; // the scene's
    int32_t m_nScreenX = 0, m_nScreenY = 0, m_nScreenZ = 0;
    D3DXVECTOR3 m_vElements[SUN_FLARE_ELEMENTS];
    float m_fBrightness = 0.5f; // 0 to 0.5
    float m_fIntensity = 0.0f;  // of the sun's effects: 30 to 100 on screen, 0 off it
    D3DXMATRIX m_matWorld;
    uint64_t m_nConditionMask = 10;
    std::unique_ptr<CConditionEffectSet> m_pEffectSet;

private:
    bool OnScreen() const;
    bool HiddenByObjects(const D3DXVECTOR3& eye) const;
    bool HiddenByGround(const D3DXVECTOR3& eye) const;
};
