// The channel choice as the field server offers it to the whole client: the window stands in the
// message boxes' frame, centred on the screen.
#include "ItemWholeClient.h"

#include "faces/GameState.h"
#include "windows/items/ChannelWindow.h"

namespace
{
class ChannelClient : public ItemWholeClient
{
};

// The sample art's in-game box frame: a one-pixel border round the panel colour.
constexpr uint32_t kChannelClientBorder = 0xFF8098B0, kChannelClientPanel = 0xFF283848;

bool ChannelClientNear(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 8) return false;
    return true;
}
} // namespace

TEST_F(ChannelClient, TheOfferedChannelsStandInTheBoxFrame)
{
    size_t done = 0;
    const int left = (1024 - 233) / 2, top = (768 - 201) / 2;
    const int result = Play(
        {Until([](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
         Do([&](CPictureApplication&) { hands.DoubleClick({512, 384}); }),
         Until([](CPictureApplication& app) { return FieldSettled(app); }),
         Do([&](CPictureApplication&)
            {
                FreezeGameTime();
                // Map 2001, value 0, two channels: 1 quiet, 2 crowded.
                std::string error;
                EXPECT_TRUE(server->AddSteps("send field T_FC_EVENT_SUGGEST_CHANNELS D1070000 00000000 02000000 "
                                             "01000000 0A000000 02000000 46000000",
                                             error))
                    << error;
            }),
         Until([](CPictureApplication& app) { return app.GetGameState() == GAME_STATE_CHANNEL_SELECT; }),
         Frames(2),
         Do([&](CPictureApplication&) { SnapNextFrame(); }),
         Until([&](CPictureApplication&) { return Snapped(); })},
        done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    ASSERT_FALSE(Snap().Empty());
    // The frame's border on every side, and its inside left of the list's panel.
    EXPECT_TRUE(ChannelClientNear(Snap().At(left, top + 100), kChannelClientBorder)) << "left border";
    EXPECT_TRUE(ChannelClientNear(Snap().At(left + 232, top + 100), kChannelClientBorder)) << "right border";
    EXPECT_TRUE(ChannelClientNear(Snap().At(left + 100, top + 200), kChannelClientBorder)) << "bottom border";
    EXPECT_TRUE(ChannelClientNear(Snap().At(left + 5, top + 100), kChannelClientPanel)) << "inside the frame";
}

TEST_F(ChannelClient, ASecondOfferReplacesTheWindowThatHoldsTheGlobal)
{
    size_t done = 0;
    // Map 2001, value 0, then the channels: (number, crowding) pairs.
    const auto offer = [this](const char* channels)
    {
        std::string error;
        EXPECT_TRUE(server->AddSteps(std::string("send field T_FC_EVENT_SUGGEST_CHANNELS D1070000 00000000 ") + channels,
                                     error))
            << error;
    };
    const auto offered = [](int count)
    { return [count](CPictureApplication&) { return g_pChannelWindow && g_pChannelWindow->GetChannelCount() == count; }; };
    const int result =
        Play({Until([](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
              Do([&](CPictureApplication&) { hands.DoubleClick({512, 384}); }),
              Until([](CPictureApplication& app) { return FieldSettled(app); }),
              Do([&](CPictureApplication&) { offer("02000000 01000000 0A000000 02000000 46000000"); }),
              Until(offered(2)),
              Do([&](CPictureApplication&) { offer("01000000 03000000 0A000000"); }),
              Until(offered(1))},
             done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done << ": the new window must hold the global";
    EXPECT_EQ(result, 0);
}
