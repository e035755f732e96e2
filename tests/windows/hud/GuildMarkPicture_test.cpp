// A pilot's marker through the GL backend with the test server's guild mark: the mark's field and
// white band 12 left of and 39 above the pilot's point, the commander's gold pennant beside it for
// the own guild, and nothing of the kind over a pilot without a guild.
#include "TargetPictureFixture.h"

#include "data/GameData.h"
#include "faces/Faces.h"
#include "support/FakeWindows.h"
#include "testserver/GuildMarkAnswers.h"
#include "ui/GuildMarkImages.h"
#include "ui/UIWindow.h"
#include "windows/hud/TargetHud.h"
#include "windows/social/GuildWindow.h"
#include "world/MyGear.h"
#include "world/MyGearTargeting.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Draws the target HUD's markers over two crafts into one picture and counts pixels by colour
// around their screen points. One craft is the commander listed in the own guild's page, the other
// has no guild; they become the primary target in turn within the same frame. The stored mark, the
// guild page and the bound social family must all be ready before that frame is drawn.
constexpr uint32_t kPictureGuild = 601;

COtherGear* GuildMarkPictureCraft(CScene& world, uint16_t index, uint32_t characterNumber, uint32_t guild, D3DXVECTOR3 pos)
{
    OTHER_GEAR_RECORD record{};
    record.ClientIndex = index;
    record.InfluenceType = 2;
    record.CharacterUniqueNumber = characterNumber;
    record.GuildUniqueNumber = guild;
    record.Forward[2] = 1;
    record.Up[1] = 1;
    std::memcpy(record.CharacterName, "Ace", 3);
    uint32_t low = 0, high = 0;
    COtherGear* craft = world.m_OtherGears[index] = new COtherGear(reinterpret_cast<const uint8_t*>(&record), low, high);
    craft->Init();
    craft->m_vPos = pos;
    craft->m_bMoveReceived = 1;
    craft->m_nAlpha = 255;
    // The test never ticks the scene, so the screen point is worked out here from the position;
    // the pixel checks measure from it.
    AppWorldToScreen(pos.x, pos.y, pos.z, craft->m_nScreenX, craft->m_nScreenY, craft->m_nScreenZ);
    return craft;
}
} // namespace

class GuildMarkPicture : public TargetPicture
{
};

TEST_F(GuildMarkPicture, AMarkedPilotShowsTheGuildsMarkAndTheCommandersPennant)
{
    CGuildMarkImages marks(*g_pInfoCache);
    const std::vector<uint8_t> bitmap = SampleGuildMarkBitmap(kPictureGuild);
    g_pInfoCache->PutGuildMark(kPictureGuild, 1, bitmap.data(), static_cast<uint32_t>(bitmap.size()));

    CScene world;
    CMyGear own;
    own.Pilot().Record().ClientIndex = 5;
    own.Pilot().Record().InfluenceType = 2;
    own.Pilot().Record().CharacterUniqueNumber = 77;
    own.Pilot().Record().GuildUniqueNumber = kPictureGuild;
    own.SetPosition(D3DXVECTOR3(0, 0, 0));
    own.m_vForward = D3DXVECTOR3(0, 0, 1);

    CUIWindow pageOwner;
    pageOwner.SetGameData(&archive);
    CGuildWindow guild;
    guild.InitPage(pageOwner);
    guild.RestorePage();
    GUILD_MEMBER_RECORD commander{};
    commander.CharacterUniqueNumber = 88;
    commander.GuildRank = 1;
    guild.AddMember(commander, 77);
    CFakeSocialWindows social;
    social.guildWindowFace = &guild;
    ASSERT_TRUE(faces::Bind(social));

    COtherGear* marked = GuildMarkPictureCraft(world, 70, 88, kPictureGuild, {0, 0, 500});
    COtherGear* plain = GuildMarkPictureCraft(world, 71, 89, 0, {-200, 0, 500});
    own.Targeting().GetPrimaryTarget().Set(marked);

    CTargetHud hud;
    hud.SetGameData(&archive);
    hud.InitDeviceObjects();
    hud.RestoreDeviceObjects();
    hud.Tick();
    scene.Draw(
        [&]
        {
            hud.RenderTargets();
            own.Targeting().GetPrimaryTarget().Set(plain);
            hud.RenderTargets();
        });

    const int x = marked->m_nScreenX, y = marked->m_nScreenY;
    // The own pilot stands at the origin and looks along z, so a craft at (0, 0, 500) falls on the
    // middle of a 1024 x 768 picture.
    ASSERT_EQ(x, 512);
    ASSERT_EQ(y, 384);
    const uint32_t field = SampleGuildMarkColour(kPictureGuild);
    // 24 x 12 at (x - 12, y - 39): ten rows of the field and the two-row band.
    EXPECT_GE(scene.CountNear(x - 12, y - 39, 24, 12, field), 230) << "the mark's field";
    // Rows 5 and 6 of the mark's 12, counted from 0, hold the band: 24 x 2 = 48 pixels, of which
    // 46 must match.
    EXPECT_GE(scene.CountNear(x - 12, y - 34, 24, 2, 0xFFFFFF), 46) << "its band";
    // The larger box adds one pixel on each side; equal counts mean that no pixel of this rim has
    // the field's colour.
    EXPECT_EQ(scene.CountNear(x - 13, y - 40, 26, 14, field),
              scene.CountNear(x - 12, y - 39, 24, 12, field))
        << "nothing of it outside its 24 x 12";
    // The window starts 2 pixels inside the pennant's place at x + 13 and covers 9 x 8 = 72
    // pixels, of which 30 in gold are enough.
    EXPECT_GE(scene.CountNear(x + 15, y - 39, 9, 8, 0xFFD020), 30)
        << "the commander's pennant";
    const int px = plain->m_nScreenX, py = plain->m_nScreenY;
    EXPECT_EQ(scene.CountNear(px - 30, py - 50, 60, 30, field), 0)
        << "no mark over a pilot without a guild";

    // Undone before the locals go out of scope: the fake family points at the guild page, and the
    // target was set to a craft of this scene.
    faces::Unbind(social);
    own.Targeting().GetPrimaryTarget().Clear();
    hud.InvalidateDeviceObjects();
    hud.DeleteDeviceObjects();
    guild.DeletePage();
}
