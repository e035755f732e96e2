// The frame render by game state: the background colour and the states each state leaves, and
// what each frame draws, seen through probes in the scene's lists, the least forms' counters and
// the device's state.
#include "ClientServerFixture.h"

#include "data/Item.h"
#include "data/ItemStore.h"
#include "data/MapInfoHelpers.h"
#include "data/OptionRecords.h"
#include "engine/ConditionEffectSet.h"
#include "engine/EffectInstance.h"
#include "engine/EffectManager.h"
#include "engine/Camera.h"
#include "engine/EffectWorld.h"
#include "engine/GlowEffect.h"
#include "engine/MapObject.h"
#include "engine/TerrainFiles.h"
#include "faces/MessageBoxes.h"
#include "faces/SelectWindow.h"
#include "world/Scene.h"
#include "engine/SkyObject.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/Resources.h"
#include "platform/d3d/NullBackend.h"
#include "interface/Interface.h"
#include "interface/MessageBox.h"
#include "interface/MessageBoxManager.h"
#include "ui/MessageList.h"
#include "ui/TextureFont.h"
#include "platform/Clock.h"
#include "world/CityPilot.h"
#include "support/EffectFixture.h"
#include "support/FakeWindows.h"
#include "world/MyGear.h"

#include <algorithm>
#include <functional>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
struct RENDER_CASE
{
    int state;
    D3DCOLOR sceneColour; // before the frame
    D3DCOLOR background;  // after it
    DWORD depth, lighting, blending;
};
constexpr D3DCOLOR kMapDayFog = 0xFF000000; // not a colour: the own map's day fog
constexpr uint32_t kNoon = 9000;           // seconds into the 4-hour day
} // namespace

TEST_F(ClientAgainstServer, EachStateClearsToItsBackgroundAndLeavesItsStates)
{
    const RENDER_CASE cases[] = {
        {GAME_STATE_SELECT, 0x00123456, 0x00123456, TRUE, TRUE, FALSE},
        {GAME_STATE_LOADING, 0x00123456, 0, TRUE, TRUE, FALSE},
        {GAME_STATE_CHANNEL_SELECT, 0x00123456, 0x00161616, TRUE, TRUE, FALSE},
        // The world's colour follows the day: the map's day fog at noon.
        {GAME_STATE_SHOP, 0x00405060, kMapDayFog, FALSE, FALSE, TRUE},   // the world's overlay states
        {GAME_STATE_FIELD, 0x00405060, kMapDayFog, FALSE, FALSE, FALSE}, // then the scene lists' reset
        {GAME_STATE_CITY, 0x00405060, kMapDayFog, FALSE, FALSE, TRUE},
    };
    for (const RENDER_CASE& c : cases)
    {
        SCOPED_TRACE(c.state);
        StartServer();
        connected = false;
        int frames = 0;
        DWORD depth = 99, lighting = 99, blending = 99;
        Run(
            [&](CTestApplication& app)
            {
                if (++frames == 1)
                {
                    app.ChangeGameState(c.state);
                    g_pScene->m_dwFogColor = c.sceneColour;
                    g_pScene->m_dwClockBase = timeGetTime();
                    g_pScene->m_dwClockSeconds = kNoon;
                    return;
                }
                // The previous frame has been drawn.
                IDirect3DDevice9* device = app.GetDevice();
                device->GetRenderState(D3DRS_ZENABLE, &depth);
                device->GetRenderState(D3DRS_LIGHTING, &lighting);
                device->GetRenderState(D3DRS_ALPHABLENDENABLE, &blending);
                const D3DCOLOR background =
                    c.background == kMapDayFog ? GetMapFog(g_pMyGear->Pilot().MapIndex(), true).Color : c.background;
                EXPECT_EQ(g_pScene->m_dwFogColor, background);
                Close(app);
            });
        EXPECT_FALSE(timedOut);
        EXPECT_EQ(depth, c.depth);
        EXPECT_EQ(lighting, c.lighting);
        EXPECT_EQ(blending, c.blending);
    }
}

// The frame tests below set the application up on the null device and call its Render directly.

namespace
{

constexpr uint16_t kSkyMap = 2001;     // the sample's city: sky byte set
constexpr uint16_t kPlainMap = 4001;   // no record: no sky, not special
constexpr uint16_t kSpecialMap = 3001; // special map flag and sun flag set, no sky

// A ground that counts how often the frame draws it.
struct CountingTerrain : CTerrainMap
{
    int renders = 0;
    void Render() override { ++renders; }
};

// A visible map object: the world pass draws it and then its label, the city's reduced pass only
// draws it, so the labels count the world passes.
struct CProbeMapObject : CMapObject
{
    CProbeMapObject() : CMapObject(MAP_OBJECT_RECORD{}) {}
    int renders = 0, labels = 0;
    void Render() override { ++renders; }
    void RenderLabel() override { ++labels; }
};
CProbeMapObject* g_pProbeObject = nullptr;
int WorldPasses()
{
    return g_pProbeObject ? g_pProbeObject->labels : 0;
}
int ReducedPasses()
{
    return g_pProbeObject ? g_pProbeObject->renders - g_pProbeObject->labels : 0;
}

// A translucent unit of the scene's drawn list: the world pass leaves it to the application, which
// draws it as the node it stands for.
struct CTranslucentUnit : CUnit
{
    CSceneNode& node;
    explicit CTranslucentUnit(CSceneNode& drawn) : node(drawn) { m_nAlpha = 100; }
    void Render() override { node.Render(); }
};

// Draws of the glow's overlay (the captured frame) and of its blurred result, seen at the backend.
int g_nGlowOverlays = 0;
int g_nBlurResults = 0;
orv::ResourceId IdOf(IDirect3DTexture9* texture)
{
    auto* resource = dynamic_cast<orv::Resource*>(texture);
    return resource ? resource->Id() : 0;
}
void CountGlowDraws(const CGlowEffect& glow, const orv::NullBackend::DrawRecord& draw)
{
    const orv::ResourceId texture = draw.textures[0];
    if (!texture) return;
    if (draw.call.fvf == (D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1) && texture == IdOf(glow.m_pCaptureTexture))
        ++g_nGlowOverlays;
    if (draw.call.fvf == (D3DFVF_XYZRHW | D3DFVF_TEX1) && texture == IdOf(glow.m_pBlurTextureA)) ++g_nBlurResults;
}

// A child of the system message list, which draws its children; counts the list's draws.
int g_nMessageListDraws = 0;
class CMessageListProbe : public CSceneNode
{
public:
    void Render() override { ++g_nMessageListDraws; }
};

// The interface draws the aim cursor last in every world state: its draws, which the fake target
// display records, count the interface's.
int InterfaceDraws()
{
    static int draws = 0;
    draws += FaceCallCount(TakeFaceCallNames(), "ITargetHud::RenderAimCursor");
    return draws;
}

// The world's effect sources of the frame tests: each a set showing one blended sprite.
std::vector<EFFECT_SOURCE> g_TestSources;
void WalkTestSources(int, std::vector<EFFECT_SOURCE>& out)
{
    out.insert(out.end(), g_TestSources.begin(), g_TestSources.end());
}

std::unique_ptr<CConditionEffectSet> MakeSpriteSet(const char* name = "00000001")
{
    auto set = std::make_unique<CConditionEffectSet>();
    EXPECT_EQ(set->Load(name), 1);
    set->SetCondition(2);
    return set;
}

// A translucent unit of the scene's list: notes what the frame had done when it was drawn.
class CProbeUnit : public CSceneNode
{
public:
    struct SEEN
    {
        int sceneRenders, spritesMet, glowCaptures, messageListRenders, interfaceRenders;
        BOOL craftLight;
        bool lockFreeElsewhere;
    };
    void Render() override
    {
        SEEN now{WorldPasses(),
                 g_pApp->GetEffectManager()->m_nSpriteCount,
                 g_nGlowOverlays,
                 g_nMessageListDraws,
                 InterfaceDraws(),
                 FALSE,
                 false};
        g_pD3DDevice->GetLightEnable(1, &now.craftLight);
        std::recursive_mutex& lock = g_pApp->GetLock();
        now.lockFreeElsewhere = std::async(std::launch::async,
                                           [&lock]
                                           {
                                               if (!lock.try_lock()) return false;
                                               lock.unlock();
                                               return true;
                                           })
                                    .get();
        seen.push_back(now);
    }
    std::vector<SEEN> seen;
};

class FrameRender : public testing::Test
{
protected:
    void SetUp() override
    {
        COmiWriter omi = BuildSampleOmi();
        MAP_INFO special = MakeMapInfo(kSpecialMap);
        special.SpecialMapFlag = 1;
        special.SkyFlag = 1; // the sun's flag; the sky follows the byte at 127 alone
        omi.AddBlock(OMI_MAP_INFO, std::vector{special});
        ASSERT_TRUE(omi.WriteFile(environment.Dir() + "/Res-Tex/omi.tex"));
        orv::test::EffectFixture effects;
        effects.AddPart("99000001", EFFECT_KIND_SPRITE, effectwriter::MakeSprite("", 4, 1.0f));
        effectwriter::CConditionSetWriter sprite;
        sprite.AddGroup(2);
        sprite.AddEntry(EFFECT_KIND_SPRITE, "99000001.eff");
        effects.AddSet("00000001", sprite);
        // Sets 00000011 to 00000013: one sprite each with its own texture; the second without depth test.
        for (int i = 1; i <= 3; ++i)
        {
            const std::string name = "0000001" + std::to_string(i);
            effects.AddTexture(name, 0xFF000000u | (0xFFu << (8 * (i - 1))));
            SPRITE_EFFECT_RECORD record = effectwriter::MakeSprite(name, 4, 1.0f);
            record.bDepthTest = i == 2 ? 0 : 1;
            effects.AddPart("990000" + std::to_string(10 + i), EFFECT_KIND_SPRITE, record);
            effectwriter::CConditionSetWriter set;
            set.AddGroup(2);
            set.AddEntry(EFFECT_KIND_SPRITE, "990000" + std::to_string(10 + i) + ".eff");
            effects.AddSet(name, set);
        }
        // Sets of effects the own craft carries, each one sprite without depth test.
        for (const char* name : {"01100072", "01100073"})
        {
            const std::string part = std::string("980000") + (name + 6);
            effects.AddTexture(name, name[7] == '2' ? 0xFF808000u : 0xFF008080u);
            SPRITE_EFFECT_RECORD record = effectwriter::MakeSprite(name, 4, 1.0f);
            record.bDepthTest = 0;
            effects.AddPart(part, EFFECT_KIND_SPRITE, record);
            effectwriter::CConditionSetWriter set;
            set.AddGroup(2);
            set.AddEntry(EFFECT_KIND_SPRITE, part + ".eff");
            effects.AddSet(name, set);
        }
        effects.WriteInto(environment.Dir());
        app = std::make_unique<CTestApplication>();
        ASSERT_EQ(app->Create(), S_OK);
        SetEffectSourceWalker(WalkTestSources); // in place of the scene's own walk
        device = app->GetDevice();
        backend = dynamic_cast<orv::NullBackend*>(&static_cast<orv::Device*>(device)->Backend());
        ASSERT_NE(backend, nullptr);
        g_pMyGear->Pilot().Record().MapIndex = kPlainMap;
        g_nGlowOverlays = g_nBlurResults = 0;
        backend->onDraw = [this](const orv::NullBackend::DrawRecord& draw)
        { CountGlowDraws(*app->GetGlowEffect(), draw); };
    }
    void TearDown() override
    {
        g_TestSources.clear();
        SetEffectSourceWalker(nullptr);
        if (app) SendMessage(app->GetWindow(), WM_CLOSE, 0, 0);
        app.reset();
    }

    // Calls `line` with the font's state at each draw of that font's texture.
    void RecordFontLines(const CTextureFont& font, std::function<void(const CTextureFont&)> line)
    {
        backend->onDraw = [&font, line](const orv::NullBackend::DrawRecord& draw)
        {
            auto* texture = dynamic_cast<orv::Resource*>(font.GetTexture());
            // Other draws may find the font's texture still bound: the font draws its own quad.
            if (texture && draw.textures[0] == texture->Id() && draw.call.fvf == 0x144 &&
                draw.call.vertexBuffer != 0)
                line(font);
        };
    }
    void Frame(int state)
    {
        app->ChangeGameState(state);
        app->Render();
    }
    void SetItemAtPositionZero(bool present)
    {
        CItemStore* store = app->GetItemStore();
        store->DeleteItem(1);
        if (!present) return;
        ITEM_INSTANCE record{};
        record.UniqueNumber = 1;
        record.ItemNum = 7001000;
        record.ItemWindowIndex = 0;
        record.CurrentCount = 1;
        store->PutItem(std::make_unique<CItem>(record));
    }
    BOOL LightEnabled(DWORD index)
    {
        BOOL on = 99;
        device->GetLightEnable(index, &on);
        return on;
    }
    DWORD RenderState(D3DRENDERSTATETYPE which)
    {
        DWORD value = 99;
        device->GetRenderState(which, &value);
        return value;
    }

    ClientEnvironment environment;
    std::unique_ptr<CTestApplication> app;
    IDirect3DDevice9* device = nullptr;
    orv::NullBackend* backend = nullptr;
};

} // namespace

TEST_F(FrameRender, CraftLightFollowsTheCraftAndShinesOnlyWhereItMay)
{
    struct CASE
    {
        BOOL cityMode;
        bool itemAtZero;
        BOOL lightMode;
        uint16_t map;
        BOOL on;
    } cases[] = {
        {FALSE, true, FALSE, kPlainMap, TRUE},     {FALSE, true, TRUE, kPlainMap, TRUE},
        {FALSE, true, FALSE, kSpecialMap, FALSE},  {FALSE, true, TRUE, kSpecialMap, TRUE},
        {TRUE, true, TRUE, kPlainMap, FALSE},      {FALSE, false, TRUE, kPlainMap, FALSE},
        {FALSE, false, FALSE, kSpecialMap, FALSE},
    };
    g_pScene->m_Lights[0].Diffuse = {0.25f, 0.5f, 0.75f, 1.0f};
    g_pMyGear->SetPosition({10.0f, 20.0f, 30.0f});
    g_pMyGear->SetForward({0.0f, 0.6f, 0.8f});
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "city " << c.cityMode << " item " << c.itemAtZero << " mode "
                                        << c.lightMode << " map " << c.map);
        app->SetCityMode(c.cityMode);
        SetItemAtPositionZero(c.itemAtZero);
        g_pScene->m_bLightMode = c.lightMode;
        g_pMyGear->Pilot().Record().MapIndex = c.map;
        Frame(GAME_STATE_SHOP);
        EXPECT_EQ(LightEnabled(1), c.on);
    }

    D3DLIGHT9 craft{}, sun{};
    ASSERT_EQ(device->GetLight(1, &craft), D3D_OK);
    EXPECT_EQ(craft.Type, static_cast<uint32_t>(D3DLIGHT_SPOT));
    EXPECT_EQ(craft.Position.y, 20.0f);
    EXPECT_EQ(craft.Direction.z, 0.8f);
    EXPECT_EQ(craft.Range, 1000.0f);
    ASSERT_EQ(device->GetLight(0, &sun), D3D_OK);
    EXPECT_EQ(sun.Diffuse.g, 0.5f);
}

TEST_F(FrameRender, EachWorldStateDrawsItsPassesInOrder)
{
    struct CASE
    {
        int state;
        uint16_t map;
        int sky, terrain, scene, mapObjects, probes;
        DWORD specular;
    } cases[] = {
        {GAME_STATE_FIELD, kSkyMap, 1, 1, 1, 0, 1, FALSE},
        {GAME_STATE_FIELD, kPlainMap, 0, 1, 1, 0, 1, FALSE},
        {GAME_STATE_FIELD, kSpecialMap, 0, 1, 1, 0, 1, FALSE},
        {GAME_STATE_SHOP, kSkyMap, 1, 1, 1, 0, 0, FALSE},
        {GAME_STATE_CITY, kSkyMap, 0, 0, 0, 1, 0, TRUE},
    };
    g_pSystemOption->nGlowLevel = 2;
    auto counting = std::make_unique<CountingTerrain>();
    CountingTerrain& ground = *counting;
    g_pScene->m_pTerrain = std::move(counting);
    CProbeUnit probe;
    CProbeMapObject object;
    g_pProbeObject = &object;
    g_pScene->m_VisibleObjects = {&object};
    CTranslucentUnit translucent(probe);
    g_pScene->m_RenderUnits = {&translucent};
    auto monsterSet = MakeSpriteSet();
    g_TestSources = {{monsterSet.get(), EFFECT_SOURCE_MONSTER}};
    g_pInterface->CreateGameWindows();
    CFakeWindows windows;
    CMessageList& messages = *app->GetMessageList();
    messages.AddChild(new CMessageListProbe);
    messages.Tick();
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " map " << c.map);
        g_pMyGear->Pilot().Record().MapIndex = c.map;
        probe.seen.clear();
        app->ChangeGameState(c.state);
        g_pScene->m_VisibleObjects = {&object};
        // The sky lights itself from below with a copy of the sun, which stays set after it.
        g_pScene->m_Lights[0].Direction = {1.0f, 0.0f, 0.0f};
        const int terrain = ground.renders,
                  scene = WorldPasses(), mapObjects = ReducedPasses(),
                  uiDraws = InterfaceDraws(), listDraws = g_nMessageListDraws;
        app->Render();
        D3DLIGHT9 sun{};
        device->GetLight(0, &sun);
        EXPECT_EQ(sun.Direction.y == 1.0f ? 1 : 0, c.sky);
        EXPECT_EQ(ground.renders - terrain, c.terrain);
        EXPECT_EQ(WorldPasses() - scene, c.scene);
        EXPECT_EQ(ReducedPasses() - mapObjects, c.mapObjects);
        EXPECT_EQ(InterfaceDraws() - uiDraws, 1);
        EXPECT_EQ(g_nMessageListDraws - listDraws, 1);
        EXPECT_EQ(RenderState(D3DRS_SPECULARENABLE), c.specular);
        ASSERT_EQ(static_cast<int>(probe.seen.size()), c.probes);
        if (c.probes == 0) continue;
        // The translucent units come after the world and before the glow and what lies over it,
        // and the map-load worker cannot take the lock meanwhile.
        const CProbeUnit::SEEN& seen = probe.seen[0];
        EXPECT_EQ(seen.sceneRenders, WorldPasses());
        EXPECT_EQ(seen.spritesMet, 1) << "the effect pass has collected the world's sprite";
        EXPECT_EQ(seen.glowCaptures + 1, g_nGlowOverlays);
        EXPECT_EQ(seen.interfaceRenders, uiDraws);
        EXPECT_EQ(seen.messageListRenders, listDraws);
        EXPECT_FALSE(seen.lockFreeElsewhere);
        EXPECT_EQ(RenderState(D3DRS_FOGENABLE), FALSE);
        EXPECT_EQ(RenderState(D3DRS_ALPHABLENDENABLE), TRUE) << "the glow overlay leaves its blending set";
    }
    g_pScene->m_RenderUnits.clear();
    g_pScene->m_VisibleObjects.clear();
    g_pProbeObject = nullptr;
}

TEST_F(FrameRender, OnlyThePilotsSelectedUnitIsLitAndTranslucentEffectsFollowTheUnits)
{
    SetItemAtPositionZero(false); // the craft light is off for the world
    CCityPilot* pilot = g_pCityPilot;
    ASSERT_NE(pilot, nullptr);
    CProbeUnit before, selected, after;
    CTranslucentUnit beforeUnit(before), selectedUnit(selected), afterUnit(after);
    pilot->m_pCurrentUnit = &selectedUnit;
    g_pScene->m_RenderUnits = {&beforeUnit, &selectedUnit, &afterUnit};
    auto first = MakeSpriteSet(), second = MakeSpriteSet();
    g_TestSources = {{first.get(), EFFECT_SOURCE_OTHER_CRAFT_MAIN, 100}, {second.get(), EFFECT_SOURCE_OTHER_CRAFT_PART, 254}};
    CEffectManager& effects = *app->GetEffectManager();
    auto alphaOf = [](CConditionEffectSet& set) { return set.GetGroup(2)->GetEntries()[0]->m_nAlpha; };

    Frame(GAME_STATE_FIELD);
    ASSERT_EQ(before.seen.size(), 1u);
    ASSERT_EQ(selected.seen.size(), 1u);
    ASSERT_EQ(after.seen.size(), 1u);
    EXPECT_FALSE(before.seen[0].craftLight);
    EXPECT_TRUE(selected.seen[0].craftLight);
    EXPECT_FALSE(after.seen[0].craftLight);
    EXPECT_FALSE(LightEnabled(1));
    // The translucent craft's sets were put aside by the pass and collected after the units with
    // their alpha.
    ASSERT_EQ(g_pScene->m_FadePairs.size(), 2u);
    EXPECT_EQ(g_pScene->m_FadePairs[0], std::make_pair(first.get(), uint8_t{100}));
    EXPECT_EQ(g_pScene->m_FadePairs[1], std::make_pair(second.get(), uint8_t{254}));
    EXPECT_EQ(selected.seen[0].spritesMet, 0) << "nothing opaque was collected before the units";
    EXPECT_EQ(effects.m_nSpriteCount, 2);
    EXPECT_EQ(alphaOf(*first), 100);
    EXPECT_EQ(alphaOf(*second), 254);

    // Opaque owners are collected by the pass itself; the shop view has no translucent pass.
    g_TestSources[0].nAlpha = 255;
    g_TestSources[1].nAlpha = 255;
    Frame(GAME_STATE_FIELD);
    EXPECT_TRUE(g_pScene->m_FadePairs.empty());
    EXPECT_EQ(alphaOf(*first), 255);
    g_TestSources[0].nAlpha = 100;
    Frame(GAME_STATE_SHOP);
    EXPECT_EQ(g_pScene->m_FadePairs.size(), 1u);
    EXPECT_EQ(effects.m_nSpriteCount, 1) << "the deferred set waits without a translucent pass";
    EXPECT_EQ(selected.seen.size(), 2u);
    g_pScene->m_RenderUnits.clear();
    g_pScene->m_FadePairs.clear();
    pilot->m_pCurrentUnit = nullptr;
}

TEST_F(FrameRender, EffectPassDrawsTestedPartsThenUntestedOnesThenTranslucentOwnersAfterTheUnits)
{
    auto tested = MakeSpriteSet("00000011"), untested = MakeSpriteSet("00000012"), faded = MakeSpriteSet("00000013");
    // Walked untested first: the order of the draws comes from the pass, not from the sources.
    g_TestSources = {{untested.get(), EFFECT_SOURCE_MONSTER, 255},
                     {faded.get(), EFFECT_SOURCE_OTHER_CRAFT_MAIN, 200},
                     {tested.get(), EFFECT_SOURCE_MONSTER, 255}};
    CEffectManager& effects = *app->GetEffectManager();
    CProbeUnit unit;
    CTranslucentUnit translucent(unit);
    g_pScene->m_RenderUnits = {&translucent};
    std::vector<std::string> order;
    backend->onDraw = [&](const orv::NullBackend::DrawRecord& draw)
    {
        for (const char* name : {"00000011", "00000012", "00000013"})
        {
            auto* texture = dynamic_cast<orv::Resource*>(effects.GetSlotTexture(effects.GetSpriteTexture(name)));
            if (texture && draw.textures[0] == texture->Id() && draw.call.vertexBuffer != 0) order.push_back(name);
        }
    };
    Frame(GAME_STATE_FIELD);
    backend->onDraw = nullptr;
    const std::vector<std::string> expected{"00000011", "00000012", "00000013"};
    EXPECT_EQ(order, expected);
    ASSERT_EQ(unit.seen.size(), 1u);
    EXPECT_EQ(unit.seen[0].spritesMet, 2) << "the opaque sets were collected before the units, the faded one after";
    ASSERT_EQ(g_pScene->m_FadePairs.size(), 1u);
    EXPECT_EQ(g_pScene->m_FadePairs[0], std::make_pair(faded.get(), uint8_t{200}));
    EXPECT_EQ(effects.m_nSpriteCount, 3);
    g_pScene->m_RenderUnits.clear();
    g_pScene->m_FadePairs.clear();
}

// The first stage collects a source's depth-tested parts (a translucent owner's wait for the
// translucent pass), the second draws its untested ones: each kind of source takes its stages by
// the view and its alpha.
TEST_F(FrameRender, EachEffectSourceIsDrawnInTheStagesOfItsKind)
{
    struct CASE
    {
        EFFECT_SOURCE_KIND kind;
        int32_t alpha;
        uint8_t viewMode;
        int firstStage, secondStage;
    } cases[] = {
        {EFFECT_SOURCE_OWN_MAIN, 255, 0, 1, 1},         {EFFECT_SOURCE_OWN_MAIN, 255, 1, 0, 1},
        {EFFECT_SOURCE_OWN_MAIN, 200, 0, 1, 1},         {EFFECT_SOURCE_SCENE_EFFECT, 255, 0, 1, 0},
        {EFFECT_SOURCE_OTHER_CRAFT_MAIN, 255, 1, 1, 1}, {EFFECT_SOURCE_OTHER_CRAFT_MAIN, 200, 0, 1, 0},
        {EFFECT_SOURCE_MONSTER, 255, 1, 1, 1},
    };
    ASSERT_NE(g_pCamera, nullptr);
    auto tested = MakeSpriteSet("00000011"), untested = MakeSpriteSet("00000012");
    CEffectManager& effects = *app->GetEffectManager();
    int testedDraws = 0, untestedDraws = 0;
    backend->onDraw = [&](const orv::NullBackend::DrawRecord& draw)
    {
        auto drawn = [&](const char* name)
        {
            auto* texture = dynamic_cast<orv::Resource*>(effects.GetSlotTexture(effects.GetSpriteTexture(name)));
            return texture && draw.textures[0] == texture->Id() && draw.call.vertexBuffer != 0;
        };
        if (drawn("00000011")) ++testedDraws;
        if (drawn("00000012")) ++untestedDraws;
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " alpha " << c.alpha << " view " << int(c.viewMode));
        g_TestSources = {{tested.get(), c.kind, c.alpha}, {untested.get(), c.kind, c.alpha}};
        g_pCamera->m_nViewMode = c.viewMode;
        testedDraws = untestedDraws = 0;
        Frame(GAME_STATE_FIELD);
        EXPECT_EQ(testedDraws, c.firstStage);
        EXPECT_EQ(untestedDraws, c.secondStage);
        g_pScene->m_FadePairs.clear();
    }
    backend->onDraw = nullptr;
    g_pCamera->m_nViewMode = 0;
}

// Seen from inside, the own craft's loose effects are left out but for the one the pilot must see.
TEST_F(FrameRender, FromInsideTheCraftOnlyItsOwnEffectThatStaysInViewIsDrawn)
{
    ASSERT_NE(g_pCamera, nullptr);
    CEffectManager& effects = *app->GetEffectManager();
    std::set<std::string> drawn;
    backend->onDraw = [&](const orv::NullBackend::DrawRecord& draw)
    {
        for (const char* name : {"01100072", "01100073"})
        {
            auto* texture = dynamic_cast<orv::Resource*>(effects.GetSlotTexture(effects.GetSpriteTexture(name)));
            if (texture && draw.textures[0] == texture->Id() && draw.call.vertexBuffer != 0) drawn.insert(name);
        }
    };
    for (int32_t number : {1100072, 1100073})
        ASSERT_NE(app->GetWorldEffectNode()->AddChild(new CEffectInstance(g_pMyGear, number)), nullptr);
    const struct
    {
        uint8_t viewMode;
        std::set<std::string> drawn;
    } cases[] = {{0, {"01100072", "01100073"}}, {1, {"01100072"}}};
    for (const auto& c : cases)
    {
        g_pCamera->m_nViewMode = c.viewMode;
        drawn.clear();
        Frame(GAME_STATE_FIELD);
        EXPECT_EQ(drawn, c.drawn) << "view " << int(c.viewMode);
    }
    backend->onDraw = nullptr;
    g_pCamera->m_nViewMode = 0;
}

TEST_F(FrameRender, GlowAndBlurRunWhenEnabledAndTheirSettingIsAboveZero)
{
    struct CASE
    {
        BOOL glowEnabled, blurEnabled;
        int glow, blur;
        int glowPasses, blurPasses;
    } cases[] = {
        {TRUE, TRUE, 0, 0, 0, 0},   {TRUE, TRUE, 3, 0, 1, 0},   {TRUE, TRUE, 0, 3, 0, 1},
        {TRUE, TRUE, 9, 9, 1, 1},   {FALSE, FALSE, 3, 3, 0, 0}, {TRUE, FALSE, 3, 3, 1, 0},
        {TRUE, TRUE, -1, -1, 0, 0},
    };
    CGlowEffect& glow = *app->GetGlowEffect();
    // The null device runs no shaders: the blur's result is drawn, its passes are not.
    auto enable = [&glow](BOOL capture, BOOL shader)
    {
        glow.InvalidateDeviceObjects();
        glow.m_bGlowEnabled = capture;
        glow.m_bBlurEnabled = shader;
        glow.RestoreDeviceObjects();
    };
    for (int state : {GAME_STATE_FIELD, GAME_STATE_SHOP, GAME_STATE_CITY})
        for (const CASE& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "state " << state << " glow " << c.glowEnabled << "/" << c.glow
                                            << " blur " << c.blurEnabled << "/" << c.blur);
            enable(c.glowEnabled, c.blurEnabled);
            g_pSystemOption->nGlowLevel = c.glow;
            g_pSystemOption->nBlurLevel = c.blur;
            const int overlays = g_nGlowOverlays, results = g_nBlurResults;
            Frame(state);
            EXPECT_EQ(g_nGlowOverlays - overlays, c.glowPasses);
            EXPECT_EQ(g_nBlurResults - results, c.blurPasses);
        }
    // A translucent unit leaves depth on: the blur without the glow overlay, which would have,
    // turns it off; with neither pass it stays as the world left it.
    struct CDepthUnit : CSceneNode
    {
        void Render() override { g_pD3DDevice->SetRenderState(D3DRS_ZENABLE, TRUE); }
    } depthUnit;
    CTranslucentUnit translucent(depthUnit);
    g_pScene->m_RenderUnits = {&translucent};
    for (int blur : {3, 0})
    {
        g_pSystemOption->nGlowLevel = 0;
        g_pSystemOption->nBlurLevel = blur;
        Frame(GAME_STATE_FIELD);
        EXPECT_EQ(RenderState(D3DRS_ZENABLE), blur > 0 ? FALSE : TRUE) << "blur " << blur;
    }
    g_pScene->m_RenderUnits.clear();

    // Outside the world states neither pass runs.
    g_pSystemOption->nGlowLevel = g_pSystemOption->nBlurLevel = 5;
    enable(TRUE, TRUE);
    const int overlays = g_nGlowOverlays, results = g_nBlurResults;
    Frame(GAME_STATE_LOADING);
    Frame(GAME_STATE_SELECT);
    EXPECT_EQ(g_nGlowOverlays, overlays);
    EXPECT_EQ(g_nBlurResults, results);
}

TEST_F(FrameRender, MessageBoxesOfTheSelectScreenElseOfTheGameMain)
{
    struct CASE
    {
        int state;
        bool selectWindow;
        int selectBoxes;
        int selectDraws, gameMainDraws;
    } cases[] = {
        {GAME_STATE_INTRO, true, 1, 1, 0},          {GAME_STATE_INTRO, true, 0, 0, 0},
        {GAME_STATE_INTRO, false, 0, 0, 0},         {GAME_STATE_LOADING, true, 2, 1, 0},
        {GAME_STATE_LOADING, true, 0, 0, 1},        {GAME_STATE_LOADING, false, 0, 0, 1},
        {GAME_STATE_QUIT, true, 1, 1, 0},           {GAME_STATE_QUIT, true, 0, 0, 1},
        {GAME_STATE_SELECT, true, 1, 1, 0}, // the screen's own pass, not the frame's as well
        {GAME_STATE_FIELD, true, 1, 0, 0},
        {GAME_STATE_CHANNEL_SELECT, true, 1, 0, 0},
    };
    // The game main's boxes are the fake's. The interface draws them among its window layers in
    // the world states and ends there with the aim cursor; the frame's own pass comes after it.
    CFakeWindows windows;
    const auto framePassGameMainDraws = []
    {
        const std::vector<std::string> calls = TakeFaceCallNames();
        const auto interfaceEnd = std::find(calls.rbegin(), calls.rend(), "ITargetHud::RenderAimCursor");
        return static_cast<int>(std::count(calls.rbegin(), interfaceEnd, "IMessageBoxes::RenderBoxes"));
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "state " << c.state << " select " << c.selectWindow << " boxes " << c.selectBoxes);
        // The interface's select screen, made again for each case (or left out).
        g_pInterface->DeleteSelectWindow();
        if (c.selectWindow) g_pInterface->CreateSelectWindow();
        ISelectWindow* select = faces::SelectWindow();
        ASSERT_EQ(select != nullptr, c.selectWindow);
        if (select)
            for (int i = 0; i < c.selectBoxes; ++i) select->MessageBoxes().AddMessageBox("notice", 4);
        // Each select-screen box draws its one-line text once per pass of its manager.
        std::set<orv::ResourceId> boxFonts;
        if (const auto* boxes = select ? dynamic_cast<const CMessageBoxManager*>(&select->MessageBoxes()) : nullptr)
            for (const auto& box : boxes->GetBoxes())
                if (auto* texture = box->GetTextFont() ? dynamic_cast<orv::Resource*>(box->GetTextFont()->GetTexture()) : nullptr)
                    boxFonts.insert(texture->Id());
        ASSERT_EQ(static_cast<int>(boxFonts.size()), c.selectBoxes);
        int boxTextDraws = 0;
        backend->onDraw = [&](const orv::NullBackend::DrawRecord& draw)
        {
            if (boxFonts.count(draw.textures[0]) && draw.call.fvf == 0x144 && draw.call.vertexBuffer != 0)
                ++boxTextDraws;
        };
        TakeFaceCalls();
        Frame(c.state);
        backend->onDraw = nullptr;
        EXPECT_EQ(boxTextDraws, c.selectBoxes * c.selectDraws);
        EXPECT_EQ(framePassGameMainDraws(), c.gameMainDraws);
    }
}

TEST_F(FrameRender, PrivilegedOverlayShowsTheServerTextsAndTheInfluenceLineByLine)
{
    using Lines = std::vector<std::pair<int, std::string>>; // y and text, all at x 256 in 0xDEDEDE
    struct CASE
    {
        int state;
        uint16_t race;
        BOOL information;
        const char* serverText;
        const char* statText;
        Lines lines;
    } cases[] = {
        {GAME_STATE_FIELD,
         RACE_OPERATION,
         TRUE,
         "服务器",
         "MAP USER [ 3 ] [1(2)]",
         {{0, "服务器"}, {14, "MAP USER [ 3 ] [1(2)]"}, {28, "本杰明"}}},
        {GAME_STATE_CITY, RACE_GAMEMASTER, TRUE, "", "ALL USER [ 9 ]", {{0, "ALL USER [ 9 ]"}, {14, "本杰明"}}},
        {GAME_STATE_SHOP, RACE_PRIVILEGED, TRUE, "服务器", "", {{0, "服务器"}, {14, "本杰明"}}},
        {GAME_STATE_FIELD, RACE_OPERATION, TRUE, "", "", {{0, "本杰明"}}},
        {GAME_STATE_FIELD, RACE_LEADER, TRUE, "服务器", "ALL USER [ 9 ]", {}},
        {GAME_STATE_FIELD, RACE_OPERATION, FALSE, "服务器", "ALL USER [ 9 ]", {}},
        {GAME_STATE_LOADING, RACE_OPERATION, TRUE, "服务器", "ALL USER [ 9 ]", {}},
        {GAME_STATE_IMAGE_SEQUENCE, RACE_OPERATION, TRUE, "服务器", "ALL USER [ 9 ]", {}},
    };
    CTextureFont& font = *app->GetDefaultFont();
    g_pMyGear->Pilot().Record().InfluenceType = 2;
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "state " << c.state << " race " << c.race << " switch " << c.information);
        g_pMyGear->Pilot().Record().Race = c.race;
        g_pInterface->m_bShowInformation = c.information;
        app->SetServerText(c.serverText);
        app->SetServerStatText(c.statText);
        Lines drawn;
        RecordFontLines(font, [&](const CTextureFont& f) {
            EXPECT_EQ(f.GetLastX(), 256);
            EXPECT_EQ(f.GetLastColor(), 0xDEDEDEu);
            drawn.emplace_back(static_cast<int>(f.GetLastY()), f.GetText());
        });
        Frame(c.state);
        backend->onDraw = nullptr;
        EXPECT_EQ(drawn, c.lines);
    }
}

TEST_F(FrameRender, OverlayTextsAreCutOnAWholeCharacter)
{
    const std::string wide(600, '\xB0'); // 300 double-byte characters
    app->SetServerText(("A" + wide).c_str());
    g_pMyGear->Pilot().Record().Race = RACE_OPERATION;
    g_pInterface->m_bShowInformation = TRUE;
    CTextureFont& font = *app->GetDefaultFont();
    std::vector<std::string> drawn;
    RecordFontLines(font, [&](const CTextureFont& f) { drawn.emplace_back(f.GetText()); });
    Frame(GAME_STATE_FIELD);
    backend->onDraw = nullptr;
    ASSERT_FALSE(drawn.empty());
    // The font keeps 255 bytes of a line: the letter and 127 whole characters.
    EXPECT_EQ(drawn.front(), "A" + wide.substr(0, 254));
}

TEST_F(FrameRender, NothingIsDrawnWhileTheDeviceObjectsAreNotRestored)
{
    g_pInterface->CreateGameWindows();
    CFakeWindows windows;
    app->InvalidateDeviceObjects();
    backend->ClearRecords();
    const int interfaceDraws = InterfaceDraws();
    Frame(GAME_STATE_FIELD);
    EXPECT_TRUE(backend->clears.empty());
    EXPECT_EQ(InterfaceDraws(), interfaceDraws);

    app->RestoreDeviceObjects();
    Frame(GAME_STATE_FIELD);
    EXPECT_EQ(backend->clears.size(), 1u);
    EXPECT_EQ(InterfaceDraws(), interfaceDraws + 1);
}
