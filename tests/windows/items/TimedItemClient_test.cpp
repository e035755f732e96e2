// The items in use as the field server reports them to the whole client: a charm whose first
// parameter is the item buff spreads the buff zone around the own craft for its time, and its
// expiry ends the zone and tells the server.
#include "ItemWholeClient.h"

#include "net/MessageTypes.h"
#include "world/SkillManager.h"

#include <cstdio>
#include <cstring>

namespace
{
using namespace item_client;

constexpr uint64_t kTimedClientCharm = kAsterItems + 30;

bool TimedClientZone()
{
    return g_pMyGear && g_pMyGear->GetSkillManager() && g_pMyGear->GetSkillManager()->m_bSphere != 0;
}

class TimedItemClient : public ItemWholeClient
{
};
} // namespace

TEST_F(TimedItemClient, ABuffCharmInUseHoldsTheBuffZoneUntilItExpires)
{
    size_t done = 0;
    bool zoneOn = false;
    DWORD zoneOnAt = 0, zoneOffAt = 0;
    float radius = 0.0f;
    const int result = Play(
        {Until([](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
         Do([&](CPictureApplication&) { hands.DoubleClick({512, 384}); }),
         Until([](CPictureApplication& app) { return FieldSettled(app); }),
         Do([&](CPictureApplication&)
            {
                FreezeGameTime();
                // Item number, unique number at 8 and two seconds left at 20.
                std::string error;
                EXPECT_TRUE(server->AddSteps("send field T_FC_STORE_INSERT_USINGITEM E8F26A00 00000000 1E00E903 00000000 "
                                             "00000000 02000000",
                                             error))
                    << error;
            }),
         Until([](CPictureApplication&) { return TimedClientZone(); }),
         Do([&](CPictureApplication&)
            {
                zoneOn = true;
                zoneOnAt = timeGetTime();
                radius = g_pMyGear->GetSkillManager()->GetSphereRadius(1);
            }),
         Until([&](CPictureApplication&)
               {
                   // Game time: the server's log may see the expiry a frame after the zone ended.
                   if (!TimedClientZone() && zoneOffAt == 0) zoneOffAt = timeGetTime();
                   return !Bodies(T_FC_STORE_EXPIRE_USINGITEM).empty();
               }),
         Frames(2)},
        done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(zoneOn) << "the charm's buff zone";
    EXPECT_FLOAT_EQ(radius, 300.0f) << "of the charm's first parameter";
    ASSERT_EQ(Bodies(T_FC_CHARACTER_SHOW_MAP_EFFECT).size(), 1u) << "shown to the others";
    const std::vector<uint8_t> shown = Bodies(T_FC_CHARACTER_SHOW_MAP_EFFECT)[0];
    uint32_t effect = 0;
    int32_t remaining = 0;
    std::memcpy(&effect, shown.data(), sizeof(effect));
    std::memcpy(&remaining, shown.data() + 24, sizeof(remaining));
    EXPECT_EQ(effect, 1100082u);
    EXPECT_EQ(remaining, 2000) << "for the charm's time";
    EXPECT_GE(zoneOffAt - zoneOnAt + 2 * kFrameMs, 2000u) << "the zone holds for the charm's time";
    EXPECT_FALSE(TimedClientZone()) << "the expiry ends the zone";
    std::vector<uint8_t> expired(8);
    std::memcpy(expired.data(), &kTimedClientCharm, sizeof(kTimedClientCharm));
    EXPECT_EQ(Bodies(T_FC_STORE_EXPIRE_USINGITEM), std::vector<std::vector<uint8_t>>{expired});
}
