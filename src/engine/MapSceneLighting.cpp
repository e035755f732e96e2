// The scene's lights, the 4-hour day that blends the map's day and night light and fog, and the
// fog range that follows the weather and spawns rain and snow.
#include "engine/MapScene.h"

#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "data/MapInfoHelpers.h"
#include "data/OptionRecords.h"
#include "engine/Camera.h"
#include "engine/EffectInstance.h"
#include "engine/GlowEffect.h"
#include "engine/SceneEffect.h"
#include "engine/ViewRecord.h"
#include "platform/Clock.h"
#include "platform/D3D9.h"
#include "faces/Faces.h"
#include "faces/MissionWindows.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// Fills the scene's four lights, then keeps light 0 and the fog in step with the clock and the
// weather. SetupLight writes the starting values; UpdateDayLight works out light 0 and
// m_dwFogColor from the time of day; UpdateFog slides the fog range towards the weather's target,
// spawns rain or snow, and sends range and colour to the device. A new fog colour therefore waits
// in m_dwFogColor for UpdateFog, which does nothing unless m_bFogTransition is 1.
constexpr uint32_t kDaySeconds = 14400;
// Seconds into the day: dusk runs from 0 to 600, night to 3600, dawn to 4200 and full day to
// 14400. m_bNight drops at 3900, halfway through dawn.
constexpr uint32_t kDuskEnd = 600, kNightEnd = 3600, kDawnEnd = 4200, kNightFlagEnd = 3900;
constexpr float kTwilightSeconds = 600.0f;
// Rain, snow and fog, compared as whole values and not as a bit mask.
constexpr uint8_t kWeatherWithoutSun[] = {2, 4, 16};
constexpr float kFogTransitionSeconds = 5.0f;
constexpr float kWeatherSpawnInterval = 0.1f;
constexpr int32_t kSnowEffect = 1100040;
constexpr DWORD kFogFvf = 0x112;

enum : uint8_t
{
    WEATHER_CITY = 0,
    WEATHER_NORMAL = 1,
    WEATHER_RAIN = 2,
    WEATHER_SNOW = 4,
    WEATHER_HAZE = 8,
    WEATHER_FOG = 16,
};

struct FOG_TARGET
{
    uint8_t weather;
    float start, end;
};
// City and normal weather have no row here, so UpdateFog aims at the map's own range for them.
constexpr FOG_TARGET kWeatherFog[] = {
    {WEATHER_RAIN, 100.0f, 400.0f},
    {WEATHER_SNOW, 1000.0f, 1800.0f},
    {WEATHER_HAZE, 300.0f, 2250.0f},
    {WEATHER_FOG, 0.0f, 200.0f},
};
// Maps whose fog is fixed whatever the weather.
struct MAP_FOG_OVERRIDE
{
    uint16_t map;
    float start, end;
};
constexpr MAP_FOG_OVERRIDE kMapFogOverrides[] = {
    {3067, 200.0f, 2200.0f},
    {3003, 1600.0f, 2400.0f},
    {4001, 200.0f, 1000.0f},
};

D3DCOLORVALUE Colour(float r, float g, float b)
{
    return D3DCOLORVALUE{r, g, b, 1.0f};
}

D3DCOLORVALUE Colour(const float (&rgb)[3])
{
    return Colour(rgb[0], rgb[1], rgb[2]);
}

D3DCOLORVALUE Blend(const D3DCOLORVALUE& from, const D3DCOLORVALUE& to, float f)
{
    return Colour((1.0f - f) * from.r + f * to.r, (1.0f - f) * from.g + f * to.g, (1.0f - f) * from.b + f * to.b);
}

// The glow overlay adds the bright part of the frame back; the fog is dimmed by as much.
D3DCOLOR DimFogColour(D3DCOLOR colour, float dim)
{
    // The loop covers the three colour bytes and leaves the alpha byte 0. Fractions are cut off: a
    // channel of 255 with dim 0.1 gives 229.5, stored as 229.
    D3DCOLOR out = 0;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const float c = static_cast<float>((colour >> shift) & 0xFF);
        out |= static_cast<D3DCOLOR>(static_cast<uint32_t>(c - dim * c) & 0xFF) << shift;
    }
    return out;
}

D3DCOLOR BlendFogColour(D3DCOLOR from, D3DCOLOR to, float f)
{
    // Each colour byte is blended on its own, since blending the packed value would carry between
    // channels. From 100 to 200 with f 0.25 gives 125; alpha stays 0.
    D3DCOLOR out = 0;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const float a = static_cast<float>((from >> shift) & 0xFF), b = static_cast<float>((to >> shift) & 0xFF);
        out |= static_cast<D3DCOLOR>(static_cast<uint32_t>(a * (1.0f - f) + b * f) & 0xFF) << shift;
    }
    return out;
}

// A random offset in [-half, half).
float RandomOffset(int half)
{
    // With half 250 the remainder is 0 to 499 and the result -250 to 249. Half must be above zero,
    // or the remainder divides by zero.
    return static_cast<float>(std::rand() % (2 * half) - half);
}

D3DXVECTOR3 FallDirection()
{
    // The fixed -500 keeps the vector from having zero length before it is normalised, and limits
    // the tilt to about 8 degrees from straight down.
    D3DXVECTOR3 direction(RandomOffset(50), -500.0f, RandomOffset(50));
    D3DXVec3Normalize(&direction, &direction);
    return direction;
}

// The point ahead of and above the camera that the weather falls around.
D3DXVECTOR3 WeatherBase(float ahead)
{
    if (!g_pCamera) return D3DXVECTOR3(0.0f, 200.0f, 0.0f);
    const CD3DCamera& view = g_pCamera->m_D3DCamera;
    return view.GetEyePt() + view.GetViewDir() * ahead + D3DXVECTOR3(0.0f, 200.0f, 0.0f);
}
} // namespace

void CMapScene::SetupLight()
{
    D3DLIGHT9& sun = m_Lights[0];
    // Clearing the whole structure first zeroes the fields not set below. The direction given here
    // is a start value that UpdateDayLight replaces with the map's.
    sun = D3DLIGHT9{};
    sun.Type = D3DLIGHT_DIRECTIONAL;
    sun.Diffuse = m_pTerrain ? Colour(m_pTerrain->m_MapRecord.DayDiffuse) : Colour(1.0f, 1.0f, 1.0f);
    sun.Specular = Colour(1.0f, 1.0f, 1.0f);
    sun.Ambient = m_pTerrain ? Colour(m_pTerrain->m_MapRecord.DayAmbient) : Colour(0.3f, 0.3f, 0.5f);
    sun.Direction = {-1.0f, -0.1f, 0.0f};

    D3DLIGHT9& craft = m_Lights[1];
    craft = D3DLIGHT9{};
    craft.Type = D3DLIGHT_SPOT;
    craft.Diffuse = Colour(0.9f, 0.9f, 0.9f);
    craft.Specular = Colour(1.0f, 1.0f, 1.0f);
    craft.Ambient = Colour(0.0f, 0.0f, 0.0f);
    craft.Direction = {0.0f, 1.0f, 0.0f};
    craft.Falloff = 1.0f;
    // With the other two attenuation factors at zero, the light does not weaken with distance.
    // Theta and Phi are the full inner and outer cone angles in radians, between which the light
    // fades out.
    craft.Attenuation0 = 1.0f;
    craft.Theta = 0.5f;
    craft.Phi = 1.0f;

    D3DLIGHT9& side = m_Lights[2];
    side = D3DLIGHT9{};
    side.Type = D3DLIGHT_DIRECTIONAL;
    side.Diffuse = Colour(1.0f, 1.0f, 1.0f);
    side.Specular = Colour(0.0f, 0.0f, 0.0f);
    side.Ambient = Colour(1.0f, 1.0f, 1.0f);
    side.Direction = {-1.0f, 0.0f, 0.0f};

    D3DLIGHT9& top = m_Lights[3];
    top = D3DLIGHT9{};
    top.Type = D3DLIGHT_DIRECTIONAL;
    top.Diffuse = Colour(180.0f / 255.0f, 180.0f / 255.0f, 180.0f / 255.0f);
    top.Specular = Colour(0.0f, 0.0f, 0.0f);
    top.Ambient = Colour(15.0f / 255.0f, 20.0f / 255.0f, 25.0f / 255.0f);
    top.Direction = {0.0f, -1.0f, 0.0f};

    IDirect3DDevice9* device = g_pD3DDevice;
    // m_Lights is filled even when there is no device to send it to.
    if (!device) return;
    for (DWORD i = 0; i < 4; ++i) device->SetLight(i, &m_Lights[i]);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
}

// Adds 0.05 per step to light 0's ambient, capped at 1: three steps turn 0.3 into 0.45. It adds to
// what is there, so the caller must set the ambient afresh first or the steps pile up; sending the
// light to the device is also left to the caller.
void CMapScene::BrightenAmbient(int steps)
{
    D3DCOLORVALUE& ambient = m_Lights[0].Ambient;
    const float add = 0.05f * static_cast<float>(steps);
    ambient.r = std::min(ambient.r + add, 1.0f);
    ambient.g = std::min(ambient.g + add, 1.0f);
    ambient.b = std::min(ambient.b + add, 1.0f);
}

void CMapScene::UpdateDayLight()
{
    // Unsigned subtraction stays right when timeGetTime wraps. For example, 30500 ms elapsed with
    // m_dwClockSeconds at 14380 gives 14410, which wraps to 10, early dusk.
    const uint32_t t = ((timeGetTime() - m_dwClockBase) / 1000 + m_dwClockSeconds) % kDaySeconds;
    const uint16_t map = GetViewMapIndex();

    const CGlowEffect* glow = GetAppGlowEffect();
    // A threshold of 255 dims the fog by a fifth, and 0, or no glow effect, leaves it unchanged.
    const float dim = (glow ? glow->GetOverlayThreshold() : 0) / 255.0f * 0.2f;
    const D3DCOLOR dayFog = DimFogColour(GetMapFog(map, true).Color, dim);
    const D3DCOLOR nightFog = DimFogColour(GetMapFog(map, false).Color, dim);

    D3DCOLORVALUE dayDiffuse = Colour(1.0f, 1.0f, 1.0f), dayAmbient = Colour(0.3f, 0.3f, 0.5f);
    // Without terrain the day and night colours are the same, so the hour then changes the sun's
    // specular but not its diffuse or ambient.
    D3DCOLORVALUE nightDiffuse = dayDiffuse, nightAmbient = dayAmbient;
    if (m_pTerrain)
    {
        const MAP_LIST_RECORD& record = m_pTerrain->m_MapRecord;
        dayDiffuse = Colour(record.DayDiffuse);
        dayAmbient = Colour(record.DayAmbient);
        nightDiffuse = Colour(record.NightDiffuse);
        nightAmbient = Colour(record.NightAmbient);
    }

    D3DLIGHT9& sun = m_Lights[0];
    float specular = 1.0f;
    if (t < kDuskEnd)
    {
        // At t = 150, f is 0.25: the light is three quarters day, and m_fDaylight is 0.75.
        const float f = static_cast<float>(t) / kTwilightSeconds;
        sun.Diffuse = Blend(dayDiffuse, nightDiffuse, f);
        sun.Ambient = Blend(dayAmbient, nightAmbient, f);
        m_fDaylight = 1.0f - f;
        m_dwFogColor = BlendFogColour(dayFog, nightFog, f);
        // Specular is not blended: it drops to 0.4 as dusk begins and is back at 1 as soon as dawn
        // begins.
        specular = 0.4f;
    }
    else if (t < kNightEnd)
    {
        sun.Diffuse = nightDiffuse;
        sun.Ambient = nightAmbient;
        m_fDaylight = 0.0f;
        m_dwFogColor = nightFog;
        specular = 0.4f;
    }
    else if (t < kDawnEnd)
    {
        // Counted from the end of the night, so t = 3900 gives f = 0.5.
        const float f = static_cast<float>(t - kNightEnd) / kTwilightSeconds;
        sun.Diffuse = Blend(nightDiffuse, dayDiffuse, f);
        sun.Ambient = Blend(nightAmbient, dayAmbient, f);
        m_fDaylight = f;
        m_dwFogColor = BlendFogColour(nightFog, dayFog, f);
    }
    else
    {
        sun.Diffuse = dayDiffuse;
        sun.Ambient = dayAmbient;
        m_fDaylight = 1.0f;
        m_dwFogColor = dayFog;
    }
    const int brightness = g_pSystemOption ? g_pSystemOption->nBrightness : 0;
    BrightenAmbient(brightness);
    sun.Specular = Colour(specular, specular, specular);

    // The two night states end at different times: from 3600 to 3900 the condition is already off
    // while m_bNight is still 1.
    SetOwnNightCondition(t < kNightEnd);
    m_bNight = t < kNightFlagEnd ? 1 : 0;

    if (const ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>();
        tutorial && tutorial->IsRunning())
    {
        // While the tutorial runs, full day replaces everything set above. The ambient is assigned
        // again before the second BrightenAmbient, otherwise the brightness would count twice.
        // m_bNight must be cleared before the light direction is chosen below.
        SetOwnNightCondition(false);
        sun.Diffuse = dayDiffuse;
        sun.Ambient = dayAmbient;
        m_fDaylight = 1.0f;
        BrightenAmbient(brightness);
        m_dwFogColor = dayFog;
        sun.Specular = Colour(1.0f, 1.0f, 1.0f);
        m_bNight = 0;
    }

    D3DXVECTOR3 direction;
    // The direction is picked by m_bNight and not blended, so it switches at once when the flag
    // changes.
    GetMapLightDirection(direction, map, m_bNight == 0);
    D3DXVec3Normalize(&direction, &direction);
    sun.Direction = direction;
    if (g_pD3DDevice) g_pD3DDevice->SetLight(0, &sun);
}

bool CMapScene::WeatherShowsSun() const
{
    return std::find(std::begin(kWeatherWithoutSun), std::end(kWeatherWithoutSun), m_nWeather) ==
           std::end(kWeatherWithoutSun);
}

void CMapScene::UpdateFog()
{
    // Of the weathers below, only the city case clears this flag; under the others the function
    // keeps running on each call.
    if (m_bFogTransition != 1) return;
    const uint16_t map = GetViewMapIndex();
    const float dt = GetAppFrameElapsedTime();

    // Zero means no slide is under way. The exact comparison works because the end of a slide
    // stores 0 itself. A slide restarted under unchanged weather runs from the target to the same
    // target.
    if (m_fFogTimer == 0.0f)
    {
        m_fFogTimer = kFogTransitionSeconds;
        m_fFogFromStart = m_fFogStart;
        m_fFogFromEnd = m_fViewRange;
    }
    // Weathers without a range of their own keep the map's.
    float targetStart = m_fMapFogStart, targetEnd = m_fMapFogEnd;
    for (const FOG_TARGET& target : kWeatherFog)
        if (target.weather == m_nWeather)
        {
            targetStart = target.start;
            targetEnd = target.end;
        }
    m_fFogTimer -= dt;
    // u falls from 1 to 0 over the five seconds. Halfway, a start of 1000 heading for rain's 100
    // stands at 550.
    const float u = m_fFogTimer / kFogTransitionSeconds;
    m_fFogStart = u * m_fFogFromStart + (1.0f - u) * targetStart;
    m_fViewRange = u * m_fFogFromEnd + (1.0f - u) * targetEnd;
    // The last frame usually overshoots, which makes u negative and carries the range past its
    // target, so the exact target is stored.
    if (m_fFogTimer <= 0.0f)
    {
        m_fFogTimer = 0.0f;
        m_fFogStart = targetStart;
        m_fViewRange = targetEnd;
    }
    // Counts down in every weather and stops once below zero, so rain or snow that sets in later
    // need not wait for its first spawn.
    if (m_fWeatherSpawnTimer >= 0.0f) m_fWeatherSpawnTimer -= dt;

    switch (m_nWeather)
    {
    case WEATHER_CITY:
        // City fog takes its range at once instead of sliding. This call still sends it to the
        // device below; later calls return early until the flag is set again.
        m_fFogStart = 50.0f;
        m_fViewRange = 640.0f;
        m_bFogTransition = 0;
        break;
    case WEATHER_RAIN:
        // Leaves only the switch, so the fog is still sent. At most one batch of ten spawns per
        // call, however long the frame took.
        if (m_fWeatherSpawnTimer > 0.0f || !m_pWeatherObjects) break;
        m_fWeatherSpawnTimer = kWeatherSpawnInterval;
        for (int i = 0; i < 10; ++i)
        {
            const D3DXVECTOR3 at = WeatherBase(250.0f) + D3DXVECTOR3(RandomOffset(250), 0.0f, RandomOffset(250));
            const float speed = 350.0f + static_cast<float>(std::rand() % 100);
            const D3DXVECTOR3 direction = FallDirection();
            m_pWeatherObjects->AddChild(
                new CSceneEffect(at.x, at.y, at.z, speed, direction.x, direction.y, direction.z));
        }
        break;
    case WEATHER_SNOW:
    {
        // Snow adds one effect per interval, and to the application's world effect node, not to
        // m_pWeatherObjects.
        CSceneNode* effects = GetAppWorldEffectNode();
        if (m_fWeatherSpawnTimer > 0.0f || !effects) break;
        m_fWeatherSpawnTimer = kWeatherSpawnInterval;
        const D3DXVECTOR3 at = WeatherBase(350.0f) + D3DXVECTOR3(RandomOffset(200), 0.0f, RandomOffset(200));
        const float speed = 20.0f + static_cast<float>(std::rand() % 50);
        const D3DXVECTOR3 direction = FallDirection();
        effects->AddChild(
            new CEffectInstance(kSnowEffect, at.x, at.y, at.z, speed, direction.x, direction.y, direction.z));
        break;
    }
    case WEATHER_FOG:
        m_fFogStart = std::max(m_fFogStart, 0.0f);
        break;
    default:
        break;
    }
    // Runs after the slide and the switch so that a map's fixed range wins over both, the city
    // range included.
    for (const MAP_FOG_OVERRIDE& fixed : kMapFogOverrides)
        if (fixed.map == map)
        {
            m_fFogStart = fixed.start;
            m_fViewRange = fixed.end;
        }

    IDirect3DDevice9* device = g_pD3DDevice;
    if (!device) return;
    device->SetRenderState(D3DRS_FOGENABLE, IsMapFogEnabled(map) ? TRUE : FALSE);
    // Range-based fog works only with vertex fog, so table fog is turned off and the linear vertex
    // mode is used.
    device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
    // SetRenderState takes a DWORD, but these two states read its bits as a float, so a numeric
    // cast would give a wrong range.
    device->SetRenderState(D3DRS_FOGSTART, RenderStateFloat(m_fFogStart));
    device->SetRenderState(D3DRS_FOGEND, RenderStateFloat(m_fViewRange));
    device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    device->SetRenderState(D3DRS_RANGEFOGENABLE, TRUE);
    device->SetFVF(kFogFvf);
    device->SetRenderState(D3DRS_FOGCOLOR, m_dwFogColor);
}

void ApplyMapFog(uint16_t map, bool firstSet)
{
    // Does nothing without a scene. The map's colour is passed on as it is, without the dimming
    // for the glow that UpdateDayLight applies.
    if (!g_pMapScene) return;
    const MAP_FOG fog = GetMapFog(map, firstSet);
    g_pMapScene->SetFog(fog.Color, fog.Start, fog.End);
}
