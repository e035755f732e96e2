// Guild badges over the pilots the target HUD marks: every pilot of a guild gets his guild's mark
// 12 left of and 39 above his point, and a ranked member of the own guild his rank's pennant 13
// right of it; a pilot without a guild gets neither.
#include "TargetFixture.h"

#include "faces/Faces.h"
#include "support/FakeWindows.h"
#include "ui/GuildMarkImages.h"
#include "ui/UiFixture.h"
#include "ui/UIWindow.h"
#include "windows/hud/TargetHud.h"
#include "windows/social/GuildWindow.h"
#include "world/MyGearTargeting.h"

#include <algorithm>
#include <cmath>

namespace
{
// Renders the target HUD over one hovered craft at a time and counts the sprite draws that land at
// the mark's and the pennant's place. What is drawn depends on the guild numbers in the pilots'
// records, the mark pictures in the info cache and the member ranks of a guild page reached
// through the bound social family. A test sets these up first, then calls MarkAimed and reads that
// one rendering with DrawsAt.
constexpr uint32_t kOwnGuild = 601, kOtherGuild = 602;

class GuildBadgeTest : public TargetTest
{
protected:
    void SetUp() override
    {
        TargetTest::SetUp();
        ASSERT_NE(g_pGuildMarkImages, nullptr) << "the client makes the mark images with its cache";
        hud.SetGameData(&archive);
        hud.InitDeviceObjects();
        hud.RestoreDeviceObjects();
        pageOwner.SetGameData(&archive);
        guild.InitPage(pageOwner);
        guild.RestorePage();
        social.guildWindowFace = &guild;
        // The client's own family steps aside for the one that hands out this guild page.
        clientSocial = faces::Social();
        if (clientSocial) faces::Unbind(*clientSocial);
        ASSERT_TRUE(faces::Bind(social));
        own().Pilot().Record().GuildUniqueNumber = kOwnGuild;
        own().Pilot().Record().CharacterUniqueNumber = 77;
    }
    void TearDown() override
    {
        // The fake family points at the guild page, so it is unbound, and the client's own family
        // bound again, before the page is deleted.
        faces::Unbind(social);
        if (clientSocial) faces::Bind(*clientSocial);
        guild.DeletePage();
        hud.InvalidateDeviceObjects();
        hud.DeleteDeviceObjects();
        TargetTest::TearDown();
    }
    static void StoreMark(uint32_t guildNumber)
    {
        const std::vector<uint8_t> picture = orv::test::SolidPng(24, 12);
        g_pInfoCache->PutGuildMark(guildNumber, 1, picture.data(), static_cast<uint32_t>(picture.size()));
    }
    void AddMember(uint32_t characterNumber, uint8_t rank)
    {
        GUILD_MEMBER_RECORD member{};
        member.CharacterUniqueNumber = characterNumber;
        member.GuildRank = rank;
        guild.AddMember(member, 77);
    }
    COtherGear& AddGuildCraft(uint16_t index, uint32_t characterNumber, uint32_t guildNumber, D3DXVECTOR3 pos)
    {
        COtherGear& craft = AddCraft(index, "Pilot", 2, pos);
        craft.m_Record.CharacterUniqueNumber = characterNumber;
        craft.m_Record.GuildUniqueNumber = guildNumber;
        return craft;
    }
    int DrawsAt(float x, float y, float width, float height)
    {
        // Edges and sizes may each be off by less than 0.51, so a quad shifted by half a pixel
        // still counts and one a whole pixel off does not: for x = 500 a left edge of 499.5 passes
        // and 499 fails.
        return static_cast<int>(std::count_if(Backend().draws.begin(), Backend().draws.end(), [&](const auto& draw) {
            const orv::test::SpriteQuad quad = orv::test::ReadSpriteQuad(draw);
            return std::abs(quad.left - x) < 0.51f && std::abs(quad.top - y) < 0.51f &&
                   std::abs(quad.right - quad.left - width) < 0.51f && std::abs(quad.bottom - quad.top - height) < 0.51f;
        }));
    }
    // The aimed pilot's marker, drawn afresh.
    void MarkAimed(COtherGear& craft)
    {
        own().Targeting().GetHoveredUnit().Set(&craft);
        // Draws of an earlier rendering would be counted again, and a case that expects 0 could
        // fail on its predecessor's mark.
        Backend().draws.clear();
        hud.RenderTargets();
    }

    CTargetHud hud;
    CUIWindow pageOwner;
    CGuildWindow guild;
    CFakeSocialWindows social;
    ISocialWindows* clientSocial = nullptr;
};
} // namespace

TEST_F(GuildBadgeTest, PilotsOfAGuildShowItsMarkAndTheOwnGuildsRankedMembersTheirRank)
{
    StoreMark(kOwnGuild);
    StoreMark(kOtherGuild);
    AddMember(78, 3); // leader of the first squad: picture "gr02"
    AddMember(79, 0); // a plain member has no pennant
    struct CASE
    {
        const char* what;
        uint32_t characterNumber, guildNumber;
        int marks, pennants;
    };
    // The first and the fourth case share character number 78 but not the guild: a listed rank
    // counts only together with the own guild's number.
    const CASE cases[] = {
        {"a squad leader of the own guild", 78, kOwnGuild, 1, 1},
        {"a plain member of the own guild", 79, kOwnGuild, 1, 0},
        {"a pilot the own guild does not list", 80, kOwnGuild, 1, 0},
        {"a ranked number in another guild", 78, kOtherGuild, 1, 0},
        {"a pilot without a guild", 78, 0, 0, 0},
    };
    uint16_t index = 70;
    for (const CASE& c : cases)
    {
        // All five crafts, at indices 70 to 74, share one position, so a count of 1 holds only if
        // the HUD marks the hovered craft and not the earlier ones as well.
        COtherGear& craft = AddGuildCraft(index++, c.characterNumber, c.guildNumber, {0, 0, 400});
        const float x = static_cast<float>(craft.m_nScreenX), y = static_cast<float>(craft.m_nScreenY);
        MarkAimed(craft);
        EXPECT_EQ(DrawsAt(x - 12, y - 39, 24, 12), c.marks) << c.what;
        EXPECT_EQ(DrawsAt(x + 13, y - 39, 11, 12), c.pennants) << c.what;
        own().Targeting().GetHoveredUnit().Clear();
    }
}

TEST_F(GuildBadgeTest, AMarkIsDrawnOnceItArrivesAndNotForAnInvisiblePilot)
{
    // Needs a cache that holds no mark for guild 602 yet, although the other test stores one.
    COtherGear& craft = AddGuildCraft(71, 90, kOtherGuild, {0, 0, 400});
    const float x = static_cast<float>(craft.m_nScreenX), y = static_cast<float>(craft.m_nScreenY);
    MarkAimed(craft);
    EXPECT_EQ(DrawsAt(x - 12, y - 39, 24, 12), 0) << "not known yet";
    StoreMark(kOtherGuild);
    // The first rendering found no mark, so this one also shows that an early miss does not stick.
    MarkAimed(craft);
    EXPECT_EQ(DrawsAt(x - 12, y - 39, 24, 12), 1);
    // The mark is still stored and the craft is hovered again, so alpha 0 alone takes the count
    // back to 0.
    craft.m_nAlpha = 0;
    MarkAimed(craft);
    EXPECT_EQ(DrawsAt(x - 12, y - 39, 24, 12), 0) << "a fully invisible pilot is not marked";
}
