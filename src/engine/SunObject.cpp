/*
 * Places the sun opposite the scene's main light, always at the same distance from the camera, and
 * drives its glow effects and lens flare. Tick computes the sun's position, its screen position,
 * the flare elements and the strengths, then updates the effect set. RenderFlare relies on those
 * results, so Tick has to run first; it draws only if the sun is near or on the screen and neither
 * a map object nor the terrain covers it.
 */
#include "engine/SunObject.h"

#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "engine/Camera.h"
#include "engine/ConditionEffectSet.h"
#include "engine/LensFlare.h"
#include "engine/MapObject.h"
#include "engine/MapScene.h"
#include "engine/ViewRecord.h"
#include "engine/XModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr int32_t kSunEffect = 1100047;
constexpr uint64_t kSunDayCondition = 10, kSunNightCondition = 4, kGlowGroup = 8;
constexpr float kScreenMargin = 300.0f;
constexpr float kGroundStep = 40.0f;

// The vector points from the sun towards the ground, so callers subtract it to move towards the
// sun. Without a scene it points straight down, which puts the sun overhead.
D3DXVECTOR3 LightDirection()
{
    return g_pMapScene ? D3DXVECTOR3(g_pMapScene->m_Lights[0].Direction) : D3DXVECTOR3(0.0f, -1.0f, 0.0f);
}

D3DXVECTOR3 Eye()
{
    return g_pCamera ? g_pCamera->m_D3DCamera.GetEyePt() : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
}

// The inverse of a view matrix is the world matrix of an object standing at the eye point. The
// target is always one unit along x, so the orientation is the same for every position.
D3DXMATRIX WorldAt(const D3DXVECTOR3& position)
{
    const D3DXVECTOR3 at = position + D3DXVECTOR3(1.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    D3DXMATRIX look, world;
    D3DXMatrixLookAtRH(&look, &position, &at, &up);
    D3DXMatrixInverse(&world, nullptr, &look);
    return world;
}
} // namespace

// The lens flare is borrowed from the scene, which owns it, so this object must not use it after
// the scene has released it. The position 300 units from the craft holds only until the first
// Tick.
CSunObject::CSunObject() : m_pLensFlare(g_pMapScene ? g_pMapScene->m_pLensFlare.get() : nullptr)
{
    const D3DXVECTOR3 craft = GetViewRecord().vPos;
    m_vPos = craft - LightDirection() * 300.0f;
    for (D3DXVECTOR3& element : m_vElements) element = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    m_matWorld = WorldAt(m_vPos);
    char name[16];
    std::snprintf(name, sizeof name, "%08d", kSunEffect);
    auto set = std::make_unique<CConditionEffectSet>();
    // When loading fails, m_pEffectSet stays null and Tick updates only the flare values.
    if (set->Load(name))
    {
        set->InitDeviceObjects();
        set->RestoreDeviceObjects();
        set->SetWorldMatrix(m_matWorld);
        set->SetCondition(kSunDayCondition);
        m_pEffectSet = std::move(set);
    }
}

CSunObject::~CSunObject() = default;

bool CSunObject::OnScreen() const
{
    const float w = static_cast<float>(GetAppBackBufferWidth()), h = static_cast<float>(GetAppBackBufferHeight());
    const float x = static_cast<float>(m_nScreenX), y = static_cast<float>(m_nScreenY);
    // The margin lets the flare continue while the sun is just outside the picture: at a width of
    // 1024, x from -299 to 1323 passes.
    return -kScreenMargin < x && x < w + kScreenMargin && -kScreenMargin < y && y < h + kScreenMargin &&
           m_nScreenZ > 0;
}

void CSunObject::Tick()
{
    const D3DXVECTOR3 eye = Eye(), light = LightDirection();
    m_vPos = eye - light * 8000.0f;
    // OnScreen reads the coordinates written here, so this call has to come before it.
    AppWorldToScreen(m_vPos.x, m_vPos.y, m_vPos.z, m_nScreenX, m_nScreenY, m_nScreenZ);
    const float w = static_cast<float>(GetAppBackBufferWidth()), h = static_cast<float>(GetAppBackBufferHeight());
    // Off screen the intensity stays 0, while m_fBrightness keeps its last value; RenderFlare does
    // not draw in that case.
    m_fIntensity = 0.0f;
    if (OnScreen())
    {
        // The elements lie on the line from near the sun to a point ahead of the camera, pulled
        // onto a sphere around the eye so that they sit in front of everything.
        D3DXVECTOR3 view = g_pCamera ? g_pCamera->m_D3DCamera.GetViewDir() : D3DXVECTOR3(0.0f, 0.0f, 1.0f);
        D3DXVec3Normalize(&view, &view);
        const D3DXVECTOR3 a = eye - light * 300.0f, b = eye + view * 200.0f;
        // This comes to 1.7 times (b - a). With the step of 0.1 below, element i lies 0.17 * i of
        // the way from a to b: element 0 at a, and an index of 6 just past b.
        const D3DXVECTOR3 d = (a + (b - a) * 1.7f) - a;
        for (int i = 0; i < SUN_FLARE_ELEMENTS; ++i)
        {
            D3DXVECTOR3 offset = a + d * (0.1f * static_cast<float>(i)) - eye;
            D3DXVec3Normalize(&offset, &offset);
            m_vElements[i] = eye + offset * 80.0f;
        }
        const float x = static_cast<float>(m_nScreenX), y = static_cast<float>(m_nScreenY);
        const float halfDiagonal = std::sqrt((w / 2) * (w / 2) + (h / 2) * (h / 2));
        const VIEW_RECORD own = GetViewRecord();
        const float toCraft = std::hypot(x - static_cast<float>(own.nScreenX), y - static_cast<float>(own.nScreenY));
        // Brightest when the sun stands over the own craft on screen, fading with distance. At 800
        // x 600 the half diagonal is 500, so 250 pixels give 0.25 and 500 or more give 0.
        m_fBrightness = toCraft == 0.0f ? 0.5f : std::clamp(0.5f - 0.5f * toCraft / halfDiagonal, 0.0f, 0.5f);
        const float toCentre = std::hypot(x - w / 2, y - h / 2);
        // Strongest at the centre of the screen and never below 30 while the sun counts as on
        // screen. At 800 x 600, 250 pixels from the centre give 50, and 400 would give 20 but is
        // raised to 30.
        if (toCentre > halfDiagonal)
            m_fIntensity = 30.0f;
        else if (toCentre <= 0.0f)
            m_fIntensity = 100.0f;
        else
            m_fIntensity = std::clamp(100.0f - 100.0f * toCentre / halfDiagonal, 30.0f, 100.0f);
    }
    if (!m_pEffectSet) return;
    const bool night = g_pMapScene && g_pMapScene->m_bNight;
    // The day value 10 and the night value 4 share no bits, so each test is true only when the
    // mask still holds the other state. SetCondition is therefore called on a change, not every
    // frame.
    if (night && !(m_nConditionMask & kSunNightCondition))
    {
        m_nConditionMask = kSunNightCondition;
        m_pEffectSet->SetCondition(kSunNightCondition);
    }
    else if (!night && !(m_nConditionMask & kSunDayCondition))
    {
        m_nConditionMask = kSunDayCondition;
        m_pEffectSet->SetCondition(kSunDayCondition);
    }
    // The set gets the matrix as the last tick left it, the glow group this tick's place: the
    // rest of the sun's effects trail the camera by one frame.
    m_pEffectSet->SetWorldMatrix(m_matWorld);
    // The glow sits 100 units nearer to the eye than m_vPos. Only the translation row is replaced;
    // the orientation from the constructor stays.
    const D3DXVECTOR3 near = eye - light * 7900.0f;
    m_matWorld._41 = near.x;
    m_matWorld._42 = near.y;
    m_matWorld._43 = near.z;
    m_pEffectSet->SetGroupMatrix(kGlowGroup, m_matWorld);
    m_pEffectSet->Tick(GetAppFrameElapsedTime());
    const int32_t intensity = static_cast<int32_t>(m_fIntensity);
    for (uint64_t key : m_pEffectSet->GetActiveKeys())
    {
        const CConditionEffectGroup* group = m_pEffectSet->GetGroup(key);
        if (!group) continue;
        for (const auto& entry : group->GetEntries())
        {
            const int32_t kind = entry->m_Record.nKind;
            if (kind == EFFECT_KIND_OBJECT || kind == EFFECT_KIND_SPRITE || kind == EFFECT_KIND_PARTICLE)
                entry->m_nIntensity = intensity;
        }
    }
}

// Needs a scene; RenderFlare checks that before calling. A pick distance equal to
// XMODEL_PICK_REACH means that the ray hit nothing.
bool CSunObject::HiddenByObjects(const D3DXVECTOR3& eye) const
{
    D3DXVECTOR3 direction = m_vPos - eye;
    D3DXVec3Normalize(&direction, &direction);
    // A look-at matrix breaks down when the view direction is parallel to the up vector, so a
    // nearly vertical sun uses the x axis instead.
    const D3DXVECTOR3 up = std::fabs(direction.y) > 0.999f ? D3DXVECTOR3(1.0f, 0.0f, 0.0f) : D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    const D3DXVECTOR3 at = eye + direction;
    D3DXMATRIX ray;
    D3DXMatrixLookAtLH(&ray, &eye, &at, &up);
    for (CMapObject* object : g_pMapScene->m_VisibleObjects)
    {
        if (!object->HasInfo() || !object->m_pModel) continue;
        CXModel& model = *object->m_pModel;
        // The pick tests the model in its current pose and place, so both are set from this object
        // first. They stay set on the model afterwards.
        model.SetAnimationTime(object->m_fAnimTime);
        model.m_mWorld = object->m_matWorld;
        if (model.Pick(ray, eye, XMODEL_PICK_REACH, TRUE, FALSE).fDistance != XMODEL_PICK_REACH) return true;
    }
    return false;
}

// Walks from the eye towards the sun and compares the terrain height with the ray at 200 points,
// from 0 to 7960 units. Points outside the map are skipped rather than ending the walk, since the
// ray may enter the map further on.
bool CSunObject::HiddenByGround(const D3DXVECTOR3& eye) const
{
    const CTerrainMap* terrain = g_pMapScene->m_pTerrain.get();
    if (!terrain) return false;
    D3DXVECTOR3 direction = m_vPos - eye;
    D3DXVec3Normalize(&direction, &direction);
    const float width = static_cast<float>(terrain->GetWidth()) * 40.0f;
    const float depth = static_cast<float>(terrain->GetDepth()) * 40.0f;
    for (float t = 0.0f; t < 8000.0f; t += kGroundStep)
    {
        const D3DXVECTOR3 point = eye + direction * t;
        if (point.x >= 0.0f && point.x < width && point.z >= 0.0f && point.z < depth &&
            terrain->GetHeight(point.x, point.y, point.z) > point.y)
            return true;
    }
    return false;
}

// The screen test comes first because it is cheap, while the object and terrain tests run through
// models and many height samples. The null check on the scene also covers both Hidden methods,
// which use it unchecked.
void CSunObject::RenderFlare()
{
    if (!OnScreen() || !m_pLensFlare || !g_pMapScene) return;
    const D3DXVECTOR3 eye = Eye();
    if (HiddenByObjects(eye) || HiddenByGround(eye)) return;
    m_pLensFlare->RenderElements(*this);
}
