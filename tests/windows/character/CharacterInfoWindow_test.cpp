// The character information window: the stat caps and the bonus requests the test server
// receives byte for byte, the skill grid's cells and scroll, and the status page as the GL backend
// draws it.
#include "windows/character/CharacterInfoWindow.h"

#include "support/WindowScreenApp.h"

#include "core/FormatText.h"
#include "data/GameData.h"
#include "data/GameRuleTables.h"
#include "data/InfoRecords.h"
#include "net/CommunityRecords.h"
#include "net/FieldSocketManager.h"
#include "platform/Messages.h"
#include "support/ConnectionManagerFixture.h"
#include "support/FakeWindows.h"
#include "support/WindowPictureTest.h"
#include "support/InfoCacheFixture.h"
#include "data/Item.h"
#include "data/ParamFactor.h"
#include "data/QuestManager.h"
#include "ui/ScrollBars.h"
#include "testserver/GuildMarkAnswers.h"
#include "ui/GuildMarkImages.h"
#include "uiartwriter/UiArt.h"
#include "world/AttackManager.h"
#include "world/MyGear.h"
#include "world/MyGearEquipment.h"
#include "world/Skill.h"
#include "world/SkillManager.h"

#include <cstring>

namespace
{
using Bytes = std::vector<uint8_t>;

// The six totals in the order the server sends them: attack, defence, fuel, soul, shield, dodge.
void SetCharInfoTotals(CMyGear& gear, const int16_t (&totals)[6])
{
    // The six 16-bit totals fill the three 32-bit words exactly, two to a word, with the even one
    // in the low half on a little-endian machine. Totals 120 and 300 make the first word
    // 0x012C0078. The array reference parameter fixes the count at six, so the copy can't read
    // past its end.
    uint32_t words[3];
    std::memcpy(words, totals, sizeof(words));
    gear.Equipment().SetTotalGearStat(words);
}

LPARAM CharInfoPoint(int x, int y)
{
    // Each coordinate is cut to 16 bits, x in the low half and y in the high half, as Windows
    // mouse messages carry them.
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// Relative places of the bonus buttons by display index (attack, defence, fuel, soul, dodge, shield).
constexpr POINT kCharInfoButtons[6] = {{239, 199}, {239, 218}, {473, 199}, {473, 218}, {239, 236}, {473, 236}};

// Holds a field connection to the test server, the pilot's gear and a window already drawn once,
// so that a test can press bonus buttons and read what the server received. The tests rely on
// defence alone being at its cap of 300.
class CharacterInfoRequests : public ManagerAgainstServers
{
protected:
    void SetUp() override
    {
        // The base goes first because the connection below needs its window and its server. If the
        // connection fails, the assertion leaves SetUp and the test body does not run, but
        // TearDown still does.
        ManagerAgainstServers::SetUp();
        ASSERT_TRUE(orv::test::ConnectToServer(window, field, *main));
        // The two bytes differ, so the expected message also proves the byte order of the client
        // index.
        gear.Pilot().Record().ClientIndex = 0x0A0B;
        gear.Pilot().Record().BonusStat = 2;
        SetCharInfoTotals(gear, {120, 300, 80, 90, 110, 100});
        info.InitDeviceObjects();
        info.ShowWindow(1, &kOrigin);
        // Tick takes the totals over from the gear and so decides which stats are below the cap.
        // It must run before Render, which places buttons according to that.
        info.Tick();
        info.Render(); // places the bonus buttons
    }
    void TearDown() override
    {
        // The window lets go of its device objects while the base's window and servers still
        // exist.
        info.DeleteDeviceObjects();
        ManagerAgainstServers::TearDown();
    }
    // Clicks the middle of nothing in particular but the button's recorded corner, moved by the
    // window's origin: index 0 is pressed at (339, 249). Only the answer to the button going down
    // is returned. The release follows so that the next press starts from an idle button.
    int Press(int index)
    {
        const int x = kOrigin.x + kCharInfoButtons[index].x, y = kOrigin.y + kCharInfoButtons[index].y;
        const int answer = info.WndProc(WM_LBUTTONDOWN, 0, CharInfoPoint(x, y));
        info.WndProc(WM_LBUTTONUP, 0, CharInfoPoint(x, y));
        return answer;
    }

    static constexpr POINT kOrigin = {100, 50};
    CFieldSocketManager field{window.Handle()};
    CMyGear gear;
    CCharacterInfoWindow info;
};

TEST_F(CharacterInfoRequests, BonusButtonsSendTheServerKindOnThePress)
{
    // Display order attack, defence, fuel, soul, dodge, shield; dodge and shield swap kinds.
    struct CASE
    {
        int index;
        uint8_t kind;
    };
    // Index 1 is left out because defence is at its cap and has no button. Kinds follow the order
    // of the totals, where shield is 4 and dodge 5, so display index 4 sends 5 and index 5 sends
    // 4. All five presses must send although the record starts with two points, so a press must
    // not count on points being taken off locally.
    const CASE cases[] = {{0, 0}, {2, 2}, {3, 3}, {4, 5}, {5, 4}};
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.index);
        // The count is taken before the press, so the wait ends on this press's message and not on
        // one left from an earlier case.
        const size_t before = main->Received(ServerChannel::Field).size();
        EXPECT_EQ(Press(c.index), UI_MESSAGE_CONSUMED);
        ASSERT_TRUE(WaitReceived(*main, ServerChannel::Field, before + 1));
        // After the first two bytes comes the client index 0x0A0B, low byte first, then the kind
        // and a zero byte.
        EXPECT_EQ(main->Received(ServerChannel::Field).back(), (Bytes{0x28, 0x32, 0x0B, 0x0A, c.kind, 0}));
    }
}

TEST_F(CharacterInfoRequests, CappedStatsAndSpentPointsSendNothing)
{
    // The cap is inclusive: a total of exactly 300 is already disabled while its excess is still
    // 0.
    EXPECT_FALSE(info.IsStatEnabled(1)) << "defence at exactly 300";
    EXPECT_EQ(info.GetStatOverCap(1), 0);
    Press(1);
    // Attack is below its cap, so from here on only the lack of points can hold the request back.
    gear.Pilot().Record().BonusStat = 0;
    Press(0);
    // Calling the method directly goes round the button, so the check for points has to be in the
    // method as well. Index 6 in the next call lies past the six stats, 0 to 5.
    info.UseBonusStat(0);
    info.UseBonusStat(6);
    // A keep-alive behind the presses is the first message the server sees.
    field.SendMsg(T_FC_CONNECT_ALIVE, nullptr, 0);
    ASSERT_TRUE(WaitReceived(*main, ServerChannel::Field, 1));
    // Messages on one connection arrive in the order sent, so a request from any call above would
    // stand before the keep-alive. This proves that nothing was sent without waiting for a
    // timeout.
    EXPECT_EQ(Types(*main, ServerChannel::Field), (std::vector<uint16_t>{T_FC_CONNECT_ALIVE}));
}

TEST(CharacterInfoStats, TheCapFollowsTheTotalGearStat)
{
    struct CASE
    {
        int16_t total;
        int enabled;
        int overCap;
    };
    // The excess is the total minus 300 and goes negative below the cap: 299 gives -1 and is
    // enabled, 301 gives 1 and is not.
    const CASE cases[] = {{0, 1, -300}, {299, 1, -1}, {300, 0, 0}, {301, 0, 1}};
    CMyGear gear;
    CCharacterInfoWindow info;
    info.ShowWindow(1, nullptr);
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.total);
        SetCharInfoTotals(gear, {c.total, 0, 0, 0, 0, 0});
        // The new total counts only after a Tick, so each case needs its own.
        info.Tick();
        EXPECT_EQ(info.IsStatEnabled(0), c.enabled);
        EXPECT_EQ(info.GetStatOverCap(0), c.overCap);
    }
}

TEST(CharacterSkillGrid, SkillNumbersNameTheirCell)
{
    struct CASE
    {
        int32_t number;
        bool placed;
        int category, row;
    };
    // The thousands digit is the category, and the last three digits divided by ten, less one, are
    // the row: 7821040 gives category 1 and 40 / 10 - 1 = 3. The last digit does not count, so
    // 7822010 and 7822011 share a cell. Category 5 is refused.
    const CASE cases[] = {
        {7820050, true, 0, 4}, {7821040, true, 1, 3}, {7822010, true, 2, 0},
        {7822011, true, 2, 0}, {7825010, false, 5, 0},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.number);
        // Starting from -1 shows that both outputs are written even when the number is refused, as
        // 7825010 must still yield 5 and 0.
        int category = -1, row = -1;
        EXPECT_EQ(SkillCell(c.number, category, row), c.placed);
        EXPECT_EQ(category, c.category);
        EXPECT_EQ(row, c.row);
    }
}

TEST(CharacterSkillGrid, TheScrollRunsToTheLargestRowAndRebuildsTheLists)
{
    CMyGear gear;
    gear.SetSkillManager(std::make_unique<CSkillManager>());
    // The skill records point into these infos. Each info has its own allocation, so the pointers
    // stay good when the vector grows.
    std::vector<std::unique_ptr<ITEM_INFO>> infos;
    for (int32_t number : {7820010, 7821130, 7823060, 7829990})
    {
        infos.push_back(std::make_unique<ITEM_INFO>());
        infos.back()->ItemNum = static_cast<uint32_t>(number);
        std::snprintf(infos.back()->ItemName, sizeof(infos.back()->ItemName), "Skill %d", number);
        SKILL_RECORD record;
        record.ItemNum = number;
        record.UniqueNumber = static_cast<uint64_t>(number) * 3;
        record.pInfo = infos.back().get();
        gear.GetSkillManager()->AddSkill(record);
    }
    CCharacterInfoWindow info;
    // 7821130 gives 130 / 10 - 1 = 12. Counted the same way, 7829990 would have pushed the limit
    // to 98.
    EXPECT_EQ(info.GetMaxSkillRow(), 12) << "the category-9 skill counts for nothing";
    info.ShowSkillIcons();
    EXPECT_STREQ(info.GetSkillPageSlot(0).szName, "Skill 7820010");
    EXPECT_STREQ(info.GetSkillPageSlot(0).szIconName, "00000000");
    // A slot is the category times ten plus the row less the scroll, here 3 * 10 + 5 - 0 = 35.
    EXPECT_STREQ(info.GetSkillPageSlot(35).szName, "Skill 7823060") << "category 3, row 5";
    EXPECT_EQ(info.GetSkillShopSlot(35).pSkill, nullptr) << "the shop grid shows five rows";
    // Both grids point to the same skill.
    EXPECT_EQ(info.GetSkillShopSlot(0).pSkill, info.GetSkillPageSlot(0).pSkill);

    // The scroll is clamped to 0 through the largest row, so 40 becomes 12 and, further down, -3
    // becomes 0.
    info.SetSkillScroll(40);
    EXPECT_EQ(info.GetSkillScroll(), 12);
    // Slot 10 is category 1 with 12 - 12 = 0 rows down. The skill in category 0, row 0 has
    // scrolled out at the top, which leaves slot 0 empty.
    EXPECT_STREQ(info.GetSkillPageSlot(10).szName, "Skill 7821130") << "row 12 is the first shown";
    EXPECT_EQ(info.GetSkillPageSlot(0).pSkill, nullptr);
    info.SetSkillScroll(-3);
    EXPECT_EQ(info.GetSkillScroll(), 0);

    // Switching to the skill page starts at the top.
    info.ShowWindow(1, nullptr);
    // A scroll other than 0 and a start on the status page are needed for the click to show both
    // the change of page and the reset.
    info.SetSkillScroll(5);
    info.SetPage(CCharacterInfoWindow::PAGE_STATUS);
    info.WndProc(WM_LBUTTONDOWN, 0, CharInfoPoint(150, 160));
    EXPECT_EQ(info.GetPage(), CCharacterInfoWindow::PAGE_SKILL);
    EXPECT_EQ(info.GetSkillScroll(), 0);
}

// The attack tooltip: the weapon's own range, shots and multi-number, the enchantment's parts in
// the enchant colour and the prefix's in the rare colour (negative percentages without a plus).
TEST(CharacterInfoTooltips, AttackShowsTheEnchantAndRareParts)
{
    CInfoCacheFixture cache;
    // The global points into the local fixture, so it is cleared at the end of the test before the
    // fixture goes away.
    g_pInfoCache = &cache.Load(COmiWriter());
    ITEM_INFO gun{};
    gun.ItemNum = 7001;
    gun.AbilityMin = 30.0f;
    gun.AbilityMax = 40.0f;
    gun.ShotNum = 2;
    gun.MultiNum = 1;
    g_pInfoCache->PutItemInfo(std::span(reinterpret_cast<const uint8_t*>(&gun), sizeof(gun)));
    RARE_ITEM_INFO prefix{};
    prefix.Code = 11;
    // Kind 18 acts on the minimum attack and 72 on the maximum, so 0.05 reads [+5%] and -0.2 reads
    // [-20%]. The part for the shots appears as a whole number despite the fraction in 1.7.
    const std::pair<uint8_t, float> params[] = {{18, 0.05f}, {44, 1.7f}, {72, -0.2f}, {69, 1.0f}};
    for (size_t i = 0; i < std::size(params); ++i)
    {
        prefix.ParamKind[i] = params[i].first;
        prefix.ParamValue[i] = params[i].second;
    }
    g_pInfoCache->PutRareItemInfo(std::span(reinterpret_cast<const uint8_t*>(&prefix), sizeof(prefix)));

    ITEM_INSTANCE record{};
    record.ItemNum = 7001;
    CItem plain(record);
    // Without prefix or enchantment the text has no bracketed parts and no colour marks.
    EXPECT_EQ(CCharacterInfoWindow::BuildAttackTooltip(plain), "(30 ~ 40) X (2 X 1)");

    // This number matches the prefix's Code above, which is how the item finds it.
    record.PrefixCodeNum = 11;
    CItem item(record);
    PARAM_FACTOR enchant{};
    AddDesParam(enchant, 18, 0.1f);
    AddDesParam(enchant, 70, 2.0f);
    item.SetEnchantBlock(&enchant, 1);
    // A pair of \e marks encloses an enchantment's part and a pair of \g marks a prefix's. Where
    // both act on one value, as on the minimum, the enchantment comes first, and the base value
    // stays unchanged in front of them.
    EXPECT_EQ(CCharacterInfoWindow::BuildAttackTooltip(item),
              "(30\\e[+10%]\\e\\g[+5%]\\g ~ 40\\g[-20%]\\g) X (2\\g[+2]\\g X 1\\e[+2]\\e)");
    g_pInfoCache = nullptr;
}

// Adds nothing to its base, which supplies the scene and the art archive. It gives the picture
// tests a suite name of their own.
class CharacterInfoGl : public orv::test::InterfaceArtPictureTest
{
};

// The status page through the GL backend: the frame and the page, a bonus button beside each stat
// below the cap and none beside the capped one, the name drawn in its field and the guild's war
// record right-aligned under the pilot's own.
TEST_F(CharacterInfoGl, StatusPageShowsTheRecordAndTheBonusButtons)
{
    CFakeWindows fakes;
    fakes.hud.interfaceArchive = &archive; // the buttons' pictures
    {
        // The inner block makes the window, the gear and the app end before the fakes declared
        // outside it.
        CWindowScreenApp app(scene.device, 1024, 768);
        CMyGear gear;
        std::memcpy(gear.Pilot().Record().CharacterName, "Aster", 6);
        gear.Pilot().Record().Level = 24;
        gear.Pilot().Record().BonusStat = 3;
        // The base stats differ from the totals, so the text check at the end can tell which of
        // them is shown.
        gear.Pilot().Record().Stat = {20, 30, 40, 50, 60, 70};
        gear.Pilot().Record().TotalGearStat = {120, 300, 80, 90, 100, 110}; // with the equipment, as shown
        SetCharInfoTotals(gear, {120, 300, 80, 90, 100, 110});
        gear.Pilot().Record().GuildUniqueNumber = 601;
        std::memcpy(gear.Pilot().Record().GuildName, "Falcons", 8);
        GUILD_INFO_RECORD guildInfo{};
        guildInfo.WarVictories = 7;
        guildInfo.WarDefeats = 3;
        SetFaceAnswer("IGuildWindow::GetGuildInfo", &guildInfo);
        CInfoCacheFixture cache;
        CGuildMarkImages marks(cache.Load(COmiWriter()));
        // The number 601 ties together the pilot's guild, the stored mark and the colour looked
        // for in the picture.
        const std::vector<uint8_t> mark = SampleGuildMarkBitmap(601);
        cache.cache->PutGuildMark(601, 1, mark.data(), static_cast<uint32_t>(mark.size()));
        CCharacterInfoWindow info;
        info.SetGameData(&archive);
        info.InitDeviceObjects();
        info.RestoreDeviceObjects();
        const POINT origin{256, 89};
        info.ShowWindow(1, &origin);
        info.Tick();
        const uint32_t background = 0xFF000000;
        scene.Draw([&] { info.Render(); }, background);

        // Takes a place relative to the window, so the checks below stay valid if the origin
        // moves.
        const auto at = [&](int x, int y) { return scene.Pixel(origin.x + x, origin.y + y); };
        // The art colours carry no alpha, so full opacity is added to compare them with drawn
        // pixels.
        const uint32_t frame = 0xFF000000 | uiart::CHARACTER_ART_FRAME;
        const uint32_t page = 0xFF000000 | uiart::CHARACTER_ART_STATUS_PAGE;
        const uint32_t button = 0xFF000000 | uiart::CHARACTER_ART_STAT_BUTTON;
        EXPECT_TRUE(orv::test::RgbNear(at(10, 30), frame)) << "frame";
        EXPECT_TRUE(orv::test::RgbNear(at(40, 390), page)) << "status page";
        // The buttons' faces beside their plus signs.
        EXPECT_TRUE(orv::test::RgbNear(at(241, 201), button)) << "attack button";
        // This place is 6 pixels in from the corner where the defence button would be, so page
        // colour here means no button was drawn.
        EXPECT_TRUE(orv::test::RgbNear(at(245, 224), page)) << "no defence button at the cap";
        EXPECT_TRUE(orv::test::RgbNear(at(475, 238), button)) << "shield button";
        EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(origin.x - 5, origin.y + 100), background)) << "left of it";
        // Counts the pixels whose three channels all exceed 0x90. A minimum count in the name's
        // field proves text without depending on exact glyph shapes.
        int light = 0;
        for (int y = 56; y < 70; ++y)
            for (int x = 100; x < 150; ++x)
            {
                const uint32_t c = at(x, y);
                light += ((c >> 16) & 0xFF) > 0x90 && ((c >> 8) & 0xFF) > 0x90 && (c & 0xFF) > 0x90;
            }
        EXPECT_GT(light, 15) << "the name is drawn";
        // The guild's mark left of its right-aligned name, whose right edge is at 248.
        int field = 0;
        // The box stops at 218, well short of the name's right edge, and a tolerance of 6 allows
        // for small colour differences.
        for (int y = 94; y < 106; ++y)
            for (int x = 120; x < 218; ++x) field += orv::test::RgbNear(at(x, y), 0xFF000000u | SampleGuildMarkColour(601), 6);
        EXPECT_GE(field, 230) << "the guild mark";
        int wars = 0;
        for (int y = 92; y < 104; ++y)
            for (int x = 420; x < 486; ++x)
            {
                const uint32_t c = at(x, y);
                wars += ((c >> 16) & 0xFF) > 0x90 && ((c >> 8) & 0xFF) > 0x90 && (c & 0xFF) > 0x90;
            }
        EXPECT_GT(wars, 15) << "the guild's war record";
        // The texts are padded on the left to four characters. Index 6, after the six stats, holds
        // the bonus points left.
        EXPECT_STREQ(info.GetStatFontText(0), " 120") << "the total, not the base stat";
        EXPECT_STREQ(info.GetStatFontText(6), "   3");
        info.DeleteDeviceObjects();
    }
}

// The weapon lines show the weapon as worn: an enchantment that raises the minimum and maximum
// attack and adds a shot raises the attack and the damage per second drawn for it.
TEST_F(CharacterInfoGl, WeaponLinesCountTheWeaponsEnchantments)
{
    CFakeWindows fakes;
    fakes.hud.interfaceArchive = &archive;
    CInfoCacheFixture cache;
    g_pInfoCache = &cache.Load(COmiWriter());
    ITEM_INFO gun{};
    gun.ItemNum = 7001;
    gun.AbilityMin = 30.0f;
    gun.AbilityMax = 40.0f;
    gun.ShotNum = 1;
    gun.MultiNum = 1;
    // In milliseconds, so the weapon fires twice a second.
    gun.ReattackTime = 500;
    g_pInfoCache->PutItemInfo(std::span(reinterpret_cast<const uint8_t*>(&gun), sizeof(gun)));
    {
        CWindowScreenApp app(scene.device, 1024, 768);
        CMyGear gear;
        gear.Pilot().Record().TotalGearStat.AttackPart = 40;
        ITEM_INSTANCE record{};
        record.ItemNum = gun.ItemNum;
        CItem weapon(record);
        PARAM_FACTOR enchant{};
        // Kind 18 raises the minimum from 30 to 30 * 1.5 = 45, kind 71 the maximum from 40 to 40 *
        // 1.25 = 50, and kind 44 adds one shot to the weapon's one.
        AddDesParam(enchant, 18, 0.5f);
        AddDesParam(enchant, 71, 0.25f);
        AddDesParam(enchant, 44, 1.0f);
        weapon.SetEnchantBlock(&enchant, 3);
        gear.SetPrimaryAttack(std::make_unique<CAttackManager>(&weapon, &gear.GetParamFactor(), 0.0f, 0));
        CCharacterInfoWindow info;
        info.SetGameData(&archive);
        info.InitDeviceObjects();
        info.RestoreDeviceObjects();
        const POINT origin{256, 89};
        info.ShowWindow(1, &origin);
        info.Tick();
        scene.Draw([&] { info.Render(); }, 0xFF000000);

        // 45 ~ 50 a shot, two shots each half second.
        const double scale = GetStatColumn1(40) + 1;
        EXPECT_EQ(std::string(info.GetWeaponFontText(0)), orv::Format("%.2f ~ %.2f", scale * 45, scale * 50));
        // Two shots in each half second make four a second, so before scaling the line reads 180
        // to 200.
        EXPECT_EQ(std::string(info.GetWeaponFontText(1)), orv::Format("%.2f ~ %.2f", scale * 45 * 4, scale * 50 * 4));
        // The attack manager holds the address of the weapon, a local that ends before the gear.
        // Dropping it here keeps the gear from holding a dead pointer.
        gear.SetPrimaryAttack(nullptr);
        info.DeleteDeviceObjects();
    }
    g_pInfoCache = nullptr;
}
} // namespace

// The quest text of the index-th quest in progress, the server line of a flagged definition, and
// the text scroll bar counting the lines; a negative index empties everything.
TEST(CharacterInfoServerInfo, TheQuestTextEndsWithItsServerWhenTheDefinitionAsks)
{
    CQuestManager quests;
    // Only quest 52 asks for party members, and that makes its text end with the server line.
    quests.CompileQuestTexts(
        {"\n", "quest(50) { BASIC_INFO { QUEST_INDEX = 50; QUEST_NAME = 'Done'; DESCRIPTION = 'finished'; }; };\n"
               "quest(51) { BASIC_INFO { QUEST_INDEX = 51; QUEST_NAME = 'Plain'; "
               "DESCRIPTION = 'Fly to the gate. Then land!'; }; };\n"
               "quest(52) { BASIC_INFO { QUEST_INDEX = 52; QUEST_NAME = 'Party'; QUEST_PARTY_MEMBERS = 3; "
               "DESCRIPTION = 'Escort the freighter past the outpost, keep its shield up and bring every "
               "crate home before the night falls over the hills.'; }; };\n"});
    ASSERT_NE(quests.FindQuestInfo(52), nullptr);
    auto entry = [](int32_t number, uint8_t state, const char* text)
    {
        CHARACTER_QUEST quest{};
        quest.QuestIndex = number;
        quest.QuestState = state;
        // The text goes in at byte 16 without a terminator. A shorter text ends at the zeros of
        // the cleared record, but the 24 letters given to quest 52 leave none, so a reader must
        // stop at the field's width.
        std::memcpy(reinterpret_cast<char*>(&quest) + 16, text, std::strlen(text));
        return quest;
    };
    quests.AddCharacterQuest(entry(50, QUEST_STATE_COMPLETED, ""));
    quests.AddCharacterQuest(entry(51, QUEST_STATE_IN_PROGRESS, "Ignored"));
    quests.AddCharacterQuest(entry(52, QUEST_STATE_IN_PROGRESS, "ABCDEFGHIJKLMNOPQRSTUVWX")); // fills its field

    CCharacterInfoWindow info;
    info.InitDeviceObjects();
    CScrollBar* text = info.GetServerInfoScrollBar(1);
    ASSERT_NE(text, nullptr);

    // Indexes count only quests in progress: 0 is quest 51, 1 is quest 52 and 2 is past the end.
    // Quest 51 has a server text too, but its definition doesn't ask for it, so it must not
    // appear.
    info.ShowServerInfo(0); // the completed quest is not counted
    EXPECT_EQ(info.GetServerInfoLines(), (std::vector<std::string>{"Fly to the gate. Then land!"}));

    // Leaves the bar away from the top, so the position of 0 checked below has to come from
    // showing the next quest.
    text->SetItemCount(20);
    text->SetPosition(4);
    info.ShowServerInfo(1);
    const std::vector<std::string>& lines = info.GetServerInfoLines();
    ASSERT_GE(lines.size(), 6u) << "more lines than the six visible rows";
    // Lines break between words, and the space at the break stays on the upper line.
    EXPECT_EQ(lines.front(), "Escort the freighter past ");
    EXPECT_EQ(lines.back(), "服务器:ABCDEFGHIJKLMNOPQRSTUVWX");
    EXPECT_EQ(text->GetPosition(), 0);
    // Steps counts the possible positions, including the top one: eight lines with six visible
    // would give 8 + 1 - 6 = 3.
    EXPECT_EQ(text->GetSteps(), static_cast<int>(lines.size()) + 1 - 6) << "six rows are visible";

    info.ShowServerInfo(2); // no such quest: an empty list
    EXPECT_TRUE(info.GetServerInfoLines().empty());

    // Fills the text again and moves both bars, so that the negative index has something to clear
    // in each.
    info.ShowServerInfo(1);
    info.GetServerInfoScrollBar(0)->SetItemCount(20);
    info.GetServerInfoScrollBar(0)->SetPosition(2);
    text->SetPosition(1);
    info.ShowServerInfo(-1);
    EXPECT_TRUE(info.GetServerInfoLines().empty());
    EXPECT_EQ(info.GetServerInfoScrollBar(0)->GetPosition(), 0);
    EXPECT_EQ(text->GetPosition(), 0);
    info.DeleteDeviceObjects();
}
