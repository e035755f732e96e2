// Guild marks in a running client against the test server: the sample wingman flies for a guild,
// the first look at its mark asks the IM server once, and the answer becomes a 24 x 12 image that
// later looks return without asking again.
#include "app/ClientServerFixture.h"

#include "net/MessageTypes.h"
#include "ui/GuildMarkImages.h"
#include "ui/UIImage.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

namespace
{
class GuildMarkFlow : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        StartSampleRun();
    }
};

uint32_t GuildMarkFlowWingmanGuild()
{
    if (!g_pScene) return 0;
    for (const auto& [index, craft] : g_pScene->m_OtherGears)
        if (craft && craft->m_Record.GuildUniqueNumber != 0) return craft->m_Record.GuildUniqueNumber;
    return 0;
}
} // namespace

TEST_F(GuildMarkFlow, TheWingmansMarkIsAskedForOnceAndArrivesAsAnImage)
{
    int phase = 0;
    uint32_t guild = 0;
    int width = 0, height = 0;
    bool textured = false;
    const int result = Run(
        [&](CTestApplication& app)
        {
            switch (phase)
            {
            case 0:
                if (StartSelectedPilot(app)) phase = 1;
                return;
            case 1:
                if (!FieldSettled(app)) return;
                guild = GuildMarkFlowWingmanGuild();
                if (guild == 0) return;
                // What every window that shows the mark does: look it up.
                GetGuildMarkImage(guild);
                phase = 2;
                return;
            case 2:
                if (CUIImage* mark = GetGuildMarkImage(guild); mark && mark->HasImageData())
                {
                    width = mark->GetImgWidth();
                    height = mark->GetImgHeight();
                    textured = mark->GetTexture() != nullptr;
                    phase = 3;
                }
                return;
            default:
                Close(app);
            }
        });
    ASSERT_FALSE(timedOut) << "phase " << phase;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(guild, 601u);
    const std::vector<uint8_t> asked = {0x59, 0x02, 0x00, 0x00};
    EXPECT_EQ(ImBodies(T_IC_GUILD_GET_GUILD_MARK), std::vector<std::vector<uint8_t>>{asked}) << "asked once";
    EXPECT_EQ(width, 24);
    EXPECT_EQ(height, 12);
    EXPECT_TRUE(textured);
}
