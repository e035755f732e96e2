// The one request of the target HUD: the top bar of a locked pilot asks the IM server once for
// a guild the static-data cache does not know, as the scripted test server receives it.
#include "net/IMSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/Messages.h"
#include "support/ConnectionManagerFixture.h"
#include "support/InfoCacheFixture.h"
#include "windows/hud/MonsterInfoBar.h"
#include "windows/hud/TargetHud.h"
#include "world/MyGear.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <cstring>

namespace
{
class TargetHudFlow : public ManagerAgainstServers
{
};
} // namespace

TEST_F(TargetHudFlow, TheTopBarOfALockedPilotAsksOnceForItsUnknownGuild)
{
    CIMSocketManager im{window.Handle()};
    ASSERT_TRUE(orv::test::ConnectToServer(window, im, *main));
    CInfoCacheFixture info;
    info.Load(COmiWriter());
    CScene world;
    CMyGear own;
    OTHER_GEAR_RECORD record{};
    record.ClientIndex = 90;
    record.GuildUniqueNumber = 0x00A1B2C3;
    record.InfluenceType = 4;
    std::memcpy(record.CharacterName, "Rook", 4);
    uint32_t low = 0, high = 0;
    COtherGear craft(reinterpret_cast<const uint8_t*>(&record), low, high);
    CTargetHud hud;
    hud.InitDeviceObjects();
    const size_t before = main->Received(ServerChannel::IM).size();
    hud.ShowCraftBar(craft);
    hud.ShowCraftBar(craft);
    EXPECT_STREQ(hud.GetMonsterInfoBar()->GetCraftText(), "Rook");
    // A fence after the bars: whatever they sent arrives before it.
    const uint32_t fence = 1;
    im.SendMsg(T_IC_GUILD_GET_GUILD_MARK, &fence, sizeof(fence));
    ASSERT_TRUE(WaitReceived(*main, ServerChannel::IM, before + 2));
    const auto received = main->Received(ServerChannel::IM);
    ASSERT_EQ(received.size(), before + 2) << "asked once";
    const std::vector<uint8_t> expected = {static_cast<uint8_t>(T_IC_GUILD_GET_OTHER_GUILD_INFO & 0xFF),
                                           static_cast<uint8_t>(T_IC_GUILD_GET_OTHER_GUILD_INFO >> 8),
                                           0xC3, 0xB2, 0xA1, 0x00};
    EXPECT_EQ(received[before], expected);
    hud.DeleteDeviceObjects();
}
