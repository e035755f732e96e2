// A pilot who lands on the field's pad arrives in the city by the server's warp: once the city's
// map has loaded, the loading screen enters the city and sets the craft down on the city's landing
// spot with the arrival path, its sound and its effect there. The local run's server and sample
// content, the arrival path and effect added to the sample's archives.
#include "ClientServerFixture.h"

#include "data/GameData.h"
#include "effectwriter/EffectWriter.h"
#include "engine/EffectInstance.h"
#include "engine/SoundBufferSet.h"
#include "engine/SoundManager.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "orvpack/ArchiveWriter.h"
#include "support/ScopedEnv.h"
#include "support/SoundFixtures.h"
#include "support/VectorExpect.h"
#include "support/WorldEffects.h"
#include "testserver/CityAnswers.h"
#include "world/MyGearCinema.h"

namespace
{
constexpr int32_t kArrivalPath = 1000005, kArrivalEffect = 1100014, kArrivalSound = 68;
constexpr uint64_t kComingDown = 0x40;
const D3DXVECTOR3 kCityLandingSpot(2400.0f, 19.0f, 2400.0f);

// Writes the archive again with its entries and `more` after them.
void AddArchiveEntries(const std::string& path, std::vector<orvpack::ArchiveEntry> more)
{
    CGameData archive;
    ASSERT_TRUE(archive.SetFile(path.c_str(), 0, nullptr, 0, 1)) << path;
    std::vector<orvpack::ArchiveEntry> entries;
    for (CGameDataEntry* entry = archive.GetFirst(); entry; entry = archive.GetNext())
        entries.push_back({std::string(entry->GetName()),
                           std::vector<uint8_t>(entry->GetData(), entry->GetData() + entry->GetSize())});
    for (orvpack::ArchiveEntry& entry : more) entries.push_back(std::move(entry));
    std::string error;
    ASSERT_TRUE(orvpack::WriteArchive(path, entries, {}, error)) << error;
}

std::vector<const CEffectInstance*> ArrivalEffects()
{
    std::vector<const CEffectInstance*> found;
    const CSceneNode* list = GetAppWorldEffectNode();
    for (const CSceneNode* node = list ? list->m_pChild : nullptr; node; node = node->m_pNext)
        if (node->m_nType == UNIT_TYPE_EFFECT_INSTANCE &&
            static_cast<const CEffectInstance*>(node)->GetEffectNumber() == kArrivalEffect)
            found.push_back(static_cast<const CEffectInstance*>(node));
    return found;
}

class CityArrival : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        // The landed pilot steps out into the city and stays on its landing spot.
        TEST_SERVER_OPTIONS options;
        options.landInCity = true;
        StartSampleRun(options);
        ASSERT_NO_FATAL_FAILURE(AddArchiveEntries(
            environment.Dir() + "/Res-Tex/cinema.tex",
            {{"01000005", effectwriter::CinemaEntry(1, {{{0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 100, 1}},
                                                        {{0, -10, 100, 0, 0, 1, 0, 1, 0, 0, 0, 100, 100, 1}}})}}));
        ASSERT_NO_FATAL_FAILURE(AddArchiveEntries(environment.Dir() + "/Res-Eff/objectInfo.inf",
                                                  {{"01100014", world_effects::WorldSet("01100014")}}));
    }
};
} // namespace

TEST_F(CityArrival, TheCraftComesDownOnTheCitysLandingSpotByTheArrivalPathWithItsSoundAndEffect)
{
    ScopedEnv sound("ORV_SOUND", nullptr);
    ScopedSoundLoopback mix(44100);
    struct SEEN
    {
        int state = 0;
        D3DXVECTOR3 position{};
        int32_t unitState = 0, eventCinema = 0;
        bool path = false, soundBefore = true, soundPlaying = false;
        uint64_t bodyCondition = 0;
        int blockCount = -1;
        std::vector<D3DXVECTOR3> effects;
    } seen;
    size_t buildingListsBefore = 0;
    int phase = 0;
    Run(
        [&](CTestApplication& app)
        {
            switch (phase)
            {
            case 0:
                if (StartSelectedPilot(app)) phase = 1;
                return;
            case 1:
                if (!FieldSettled(app)) return;
                // A window counted as blocking the game main: the arrival counts none.
                faces::Hud()->RaiseBlock();
                seen.soundBefore = GetAppSoundManager() && GetAppSoundManager()->FindSoundSet(kArrivalSound);
                buildingListsBefore = Bodies(T_FC_CITY_GET_BUILDING_LIST).size();
                LandInTheSampleBuilding();
                phase = 2;
                return;
            case 2:
            {
                // The first frame of the city, as the loading screen left it.
                if (app.GetGameState() != GAME_STATE_CITY) return;
                seen.state = app.GetGameState();
                seen.position = g_pMyGear->GetPosition();
                seen.unitState = g_pMyGear->GetUnitState();
                seen.bodyCondition = g_pMyGear->GetBodyCondition();
                seen.eventCinema = g_pMyGear->Cinema().GetEventCinema();
                seen.path = g_pMyGear->Cinema().GetWarpCinema() != nullptr;
                seen.blockCount = faces::Hud()->GetBlockCount();
                const CSoundBufferSet* played =
                    GetAppSoundManager() ? GetAppSoundManager()->FindSoundSet(kArrivalSound) : nullptr;
                seen.soundPlaying = played && const_cast<CSoundBufferSet*>(played)->IsPlaying();
                for (const CEffectInstance* effect : ArrivalEffects()) seen.effects.push_back(effect->GetPosition());
                phase = 3;
                return;
            }
            default:
                // The building list asked for reaches the server a moment later.
                if (Bodies(T_FC_CITY_GET_BUILDING_LIST).size() > buildingListsBefore) Close(app);
                return;
            }
        });
    ASSERT_FALSE(timedOut) << "phase " << phase;
    EXPECT_EQ(seen.state, GAME_STATE_CITY);
    // The path may have flown the craft a frame on, at 100 a second.
    ExpectNear(seen.position, kCityLandingSpot, 4.0f, "the craft on the city's landing spot");
    EXPECT_EQ(seen.eventCinema, kArrivalPath);
    EXPECT_TRUE(seen.path) << "the arrival path flies the craft";
    EXPECT_EQ(seen.unitState, UNIT_STATE_LANDING);
    EXPECT_EQ(seen.bodyCondition, kComingDown);
    EXPECT_EQ(seen.blockCount, 0);
    EXPECT_FALSE(seen.soundBefore);
    EXPECT_TRUE(seen.soundPlaying) << "the arrival's sound";
    ASSERT_EQ(seen.effects.size(), 1u) << "the arrival's effect";
    ExpectNear(seen.effects[0], kCityLandingSpot, 1e-3f, "the arrival's effect on the landing spot");
    const auto lists = Bodies(T_FC_CITY_GET_BUILDING_LIST);
    ASSERT_EQ(lists.size(), buildingListsBefore + 1);
    ASSERT_GE(lists.back().size(), 2u);
    const uint16_t listedMap = static_cast<uint16_t>(lists.back()[0] | lists.back()[1] << 8);
    EXPECT_EQ(listedMap, uint16_t{CCityAnswers::kCityMap}) << "the city's own buildings";
}
