// The world passes of the scene, in the order their blending needs: shadows under the objects,
// map objects, the own and other craft's shadows, the units, water, weather, the sun's flare and
// the object labels last.
#include "world/Scene.h"

#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "faces/WorldServices.h"
#include "data/MapInfoHelpers.h"
#include "data/OptionRecords.h"
#include "engine/MapObject.h"
#include "engine/ModelSet.h"
#include "engine/ViewRecord.h"
#include "engine/SunObject.h"
#include "engine/WeatherStreaks.h"
#include "engine/XModel.h"
#include "platform/D3D9.h"
#include "faces/Faces.h"
#include "faces/ItemWindows.h"
#include "faces/WarWindows.h"
#include "world/AttackManager.h"
#include "world/CityPilot.h"
#include "world/MonsterUnit.h"
#include "world/MyGear.h"
#include "world/OtherGear.h"

#include <algorithm>

namespace
{
constexpr DWORD kWorldFvf = 0x112;  // position, normal, one texture pair
// Shadows are tested with GREATER and solid objects with GREATEREQUAL, so a texel whose alpha is
// exactly 8 is dropped from a shadow but kept on an object.
constexpr DWORD kAlphaReference = 8;
// Each shadow drawn on foot sits a little nearer than the last, so that none hides another.
constexpr float kShadowBiasStep = 0.00002f;
constexpr uint8_t kMultiAimSlotFirst = 102, kMultiAimSlotSecond = 103;
// Matched by equality, not as bits: a weather value of 6 is not in the list, although 2 and 4 are.
constexpr uint8_t kWeatherWithoutFlare[] = {2, 4, 8, 16};

// Looks at the low byte of the alpha alone: 0x1FF counts as opaque, 0x1FE does not.
bool FullyOpaque(const CUnit& unit)
{
    return (unit.m_nAlpha & 0xFF) == 0xFF;
}

// Without a loaded option record the answer is 0, which turns off the monsters' and other craft's
// shadows. The own shadow does not ask this switch.
int ShadowSwitch()
{
    return g_pSystemOption ? g_pSystemOption->nShadow : 0;
}

// Sets the world vertex format along with the fog, so a pass that draws shadow quads must call
// SetShadowStates after this, not before. The colour is written even on a map whose fog is off.
void SetFogPerMap(IDirect3DDevice9* device, D3DCOLOR colour)
{
    device->SetRenderState(D3DRS_FOGENABLE, IsMapFogEnabled(GetViewMapIndex()) ? TRUE : FALSE);
    device->SetFVF(kWorldFvf);
    device->SetRenderState(D3DRS_FOGCOLOR, colour);
}

// Blends the plain texture over the picture by its alpha, with no depth test and no lighting.
// Alpha testing, depth writing and the depth bias are left alone, so each caller has to set those
// it depends on.
void SetShadowStates(IDirect3DDevice9* device)
{
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetFVF(kShadowQuadFvf);
}

// Additive objects lit by the sun, cut where their texture is nearly transparent.
void SetSolidObjectStates(IDirect3DDevice9* device)
{
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    // Only the function and the reference of the alpha test are set here; whether the test is on
    // stays as the caller left it.
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device->SetRenderState(D3DRS_ALPHAREF, kAlphaReference);
}

void SetDepthBias(IDirect3DDevice9* device, float bias)
{
    // Direct3D reads this state as the bits of a float held in a DWORD. A plain conversion to an
    // integer would turn a bias of -0.00002 into 0.
    device->SetRenderState(D3DRS_DEPTHBIAS, RenderStateFloat(bias));
}

void ClearDepthBiases(IDirect3DDevice9* device)
{
    // An integer 0 has the same bits as 0.0f, so no conversion is needed here.
    device->SetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, 0);
    device->SetRenderState(D3DRS_DEPTHBIAS, 0);
}

// Lights 2 and 3 pick out what the pilot on foot has selected.
template <typename Draw>
void DrawSelected(IDirect3DDevice9* device, bool selected, Draw draw)
{
    if (selected)
    {
        device->LightEnable(2, TRUE);
        device->LightEnable(3, TRUE);
    }
    draw();
    // Switched off again right after the draw, or the next object or unit in the list would be lit
    // as selected too.
    if (selected)
    {
        device->LightEnable(2, FALSE);
        device->LightEnable(3, FALSE);
    }
}
} // namespace

// The passes share one device and hand its states on, so moving a pass means checking which states
// it inherits. The fog colour is only read here; RenderMapObjects is where it gets chosen. Without
// a device the method returns before m_DeferredUnits is rebuilt, and that list keeps its former
// content.
void CScene::Render()
{
    IDirect3DDevice9* device = g_pD3DDevice;
    if (!device) return;
    const bool cityMode = IsAppCityMode();
    const int shadowSwitch = ShadowSwitch();

    // 1. Monster shadows.
    device->LightEnable(2, FALSE);
    device->LightEnable(3, FALSE);
    // Goes before SetShadowStates, which replaces the vertex format set here with that of the
    // shadow quads.
    SetFogPerMap(device, m_dwFogColor);
    SetShadowStates(device);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    // The cast in the loop is unchecked, so m_ShadowMonsters may hold nothing but monsters.
    if (shadowSwitch > 0)
        for (CUnit* monster : m_ShadowMonsters) static_cast<CMonsterUnit*>(monster)->RenderShadow();

    // 2. Map objects.
    SetSolidObjectStates(device);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    // Called a second time because the shadow pass left the shadow quad format on the device; the
    // objects need the world format back.
    SetFogPerMap(device, m_dwFogColor);
    // Null when nobody walks or nothing is selected; it then equals no object in the list, and the
    // selection lights stay off.
    const CMapObject* selectedObject = g_pCityPilot ? g_pCityPilot->m_pCurrentMapObject : nullptr;
    // Raised for this loop alone. RenderMapObjects draws the same list without touching the flag.
    g_bMapObjectPass = TRUE;
    for (CMapObject* object : m_VisibleObjects)
        DrawSelected(device, object == selectedObject, [object] { object->Render(); });
    g_bMapObjectPass = FALSE;

    // 3. The own shadow.
    SetShadowStates(device);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAREF, kAlphaReference);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    ClearDepthBiases(device);
    // One running bias for all shadows drawn on foot. The sign boards get it by pointer and may
    // move it first. If they leave it at 0, the own pilot's shadow gets -0.00002, the first other
    // pilot's -0.00004, and so on.
    float bias = 0.0f;
    if (IWarSignBoard* boards = faces::Window<&IWarWindows::WarSignBoard>()) boards->Render(&bias);
    if (cityMode)
    {
        // A shadow on foot is depth tested, so that things in front can cover it; SetShadowStates
        // had turned the test off.
        device->SetRenderState(D3DRS_ZENABLE, TRUE);
        device->SetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, 0);
        bias -= kShadowBiasStep;
        SetDepthBias(device, bias);
        // The shadow is tested against depth but must not write it, or it could hide what is drawn
        // later at the same place.
        device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
        // Without a walking pilot an empty record draws nothing.
        if (CPilotModelSet* pilots = GetAppPilotModelSet())
            pilots->RenderCityPilotShadow(g_pCityPilot ? g_pCityPilot->GetDrawRecord() : UNIT_DRAW{});
        device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    }
    else if (g_pMyGear && FullyOpaque(*g_pMyGear))
    {
        // In flight the shadow is drawn with the depth test off and no bias. A translucent own
        // craft casts none.
        if (CUnitModelSet* units = GetAppUnitModelSet()) units->RenderShadow(g_pMyGear->GetDrawRecord());
    }
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    ClearDepthBiases(device);

    // 4. Other craft's shadows.
    if (shadowSwitch != 0)
        for (CUnit* unit : m_GearShadows)
        {
            // Reset for each unit, because a pilot on foot earlier in the list leaves the depth
            // test on and a bias set.
            device->SetRenderState(D3DRS_ZENABLE, FALSE);
            ClearDepthBiases(device);
            // A unit of another class gives null here and is then treated as a craft in flight.
            auto* gear = dynamic_cast<COtherGear*>(unit);
            if (gear && gear->m_bOnFoot)
            {
                // Opacity is not asked on this branch: a translucent pilot on foot still casts a
                // shadow, while a translucent craft does not.
                device->SetRenderState(D3DRS_ZENABLE, TRUE);
                bias -= kShadowBiasStep;
                SetDepthBias(device, bias);
                device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
                if (CPilotModelSet* pilots = GetAppPilotModelSet())
                    pilots->RenderShadow(unit->GetDrawRecord());
                // The unit pass does not turn depth writing on by itself, so it has to be handed
                // back enabled.
                device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
            }
            else if (FullyOpaque(*unit))
            {
                if (CUnitModelSet* units = GetAppUnitModelSet()) units->RenderShadow(unit->GetDrawRecord());
            }
        }

    // 5. Units; the translucent ones wait for the application to draw them after the effects.
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    ClearDepthBiases(device);
    // Rebuilt each frame with plain pointers the list does not own. DetachUnit takes a departing
    // unit out, so the later drawing does not meet a deleted one.
    m_DeferredUnits.clear();
    const CSceneNode* selectedUnit = g_pCityPilot ? g_pCityPilot->m_pCurrentUnit : nullptr;
    for (CUnit* unit : m_RenderUnits)
    {
        // A unit with alpha 0x80, for example, is put aside here and not drawn in this pass,
        // selected or not.
        if (!FullyOpaque(*unit))
        {
            m_DeferredUnits.push_back(unit);
            continue;
        }
        DrawSelected(device, unit == selectedUnit, [unit] { unit->Render(); });
    }

    // 6. to 9. The pilot on foot, water, weather and the sun's flare.
    if (cityMode && g_pCityPilot) g_pCityPilot->Render();
    RenderWater();
    if (m_pWeatherStreaks) m_pWeatherStreaks->Render();
    // The flare needs all of these: a weather value outside the list, a map with the sky flag, an
    // existing sun, and day.
    const bool weatherHidesSun = std::find(std::begin(kWeatherWithoutFlare), std::end(kWeatherWithoutFlare),
                                           m_nWeather) != std::end(kWeatherWithoutFlare);
    if (!weatherHidesSun && GetMapSkyFlag(GetViewMapIndex()) && m_pSun && m_bNight == 0)
        m_pSun->RenderFlare();

    // 10. The ground marker of a secondary weapon aimed by a multi-target skill (fire slots 102
    // and 103); the timed-item window owns it.
    const CAttackManager* secondary = g_pMyGear ? g_pMyGear->m_pSecondaryAttack.get() : nullptr;
    ITimedItemWindow* timed = faces::Window<&IItemWindows::TimedItemWindow>();
    if (secondary && timed &&
        (secondary->m_byFireMode == kMultiAimSlotFirst || secondary->m_byFireMode == kMultiAimSlotSecond))
        timed->RenderMarker();

    // 11. Labels over everything of the world.
    for (CMapObject* object : m_VisibleObjects) object->RenderLabel();
}

// Draws the visible objects and the own craft's shadow without the other passes. Unlike Render it
// always turns fog on, whatever the map says, lights no selection and draws no labels. It also
// renews m_dwFogColor, which Render then uses.
void CScene::RenderMapObjects()
{
    IDirect3DDevice9* device = g_pD3DDevice;
    if (!device) return;
    const uint16_t map = GetViewMapIndex();
    device->LightEnable(1, FALSE);
    device->LightEnable(2, FALSE);
    device->LightEnable(3, FALSE);
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    // Table fog is off because range fog, measured as true distance from the eye, works only with
    // fog computed per vertex. The linear mode below is what makes the start and end distances
    // count.
    device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
    device->SetRenderState(D3DRS_FOGSTART, RenderStateFloat(m_fMapFogStart));
    device->SetRenderState(D3DRS_FOGEND, RenderStateFloat(m_fMapFogEnd));
    device->SetRenderState(D3DRS_RANGEFOGENABLE, TRUE);
    device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    device->SetFVF(kWorldFvf);
    // The second argument is true by day. The colour is kept in the member so that Render fogs its
    // passes with the same one.
    m_dwFogColor = GetMapFog(map, m_bNight == 0).Color;
    device->SetRenderState(D3DRS_FOGCOLOR, m_dwFogColor);
    SetSolidObjectStates(device);
    for (CMapObject* object : m_VisibleObjects) object->Render();

    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    // Without a depth test the shadow is blended over whatever is already in the picture, so it
    // has to follow the objects.
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetFVF(kShadowQuadFvf);
    if (g_pMyGear)
        if (CUnitModelSet* units = GetAppUnitModelSet()) units->RenderShadow(g_pMyGear->GetDrawRecord());
}
