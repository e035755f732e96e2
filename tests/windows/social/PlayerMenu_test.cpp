// The context menu on another pilot's craft: which entries it offers and in what order, what each
// entry sends or refuses, and the mouse that picks a row, against a recording host.
#include "FakePlayerMenuHost.h"

#include "net/MessageTypes.h"
#include "platform/Messages.h"
#include "windows/social/PlayerMenu.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Builds the fixed 20-byte name field that the expected message bodies carry: "Other" becomes its
// five letters followed by fifteen zero bytes. The copy has no bound of its own, so a name passed
// here must not be longer than 20 bytes.
std::vector<uint8_t> PlayerMenuNameBytes(const char* name)
{
    std::vector<uint8_t> body(20, 0);
    std::memcpy(body.data(), name, std::strlen(name));
    return body;
}

// Packs a point the way mouse messages carry it, y in the high 16 bits and x in the low 16: (150,
// 220) becomes 220 * 65536 + 150 = 14418070. The cast of x to 16 bits keeps a negative x from
// spilling into y.
LPARAM PlayerMenuPoint(int x, int y)
{
    return static_cast<LPARAM>((static_cast<uint32_t>(y) << 16) | static_cast<uint16_t>(x));
}

TEST(PlayerMenu, OffersTheEntriesThePlayerMayUseInDisplayOrder)
{
    CFakePlayerMenuHost host;
    CPlayerMenuWindow menu(host);
    // An empty name is refused as a target, even with a valid craft index.
    EXPECT_FALSE(menu.SetTarget(7, ""));

    ASSERT_TRUE(menu.SetTarget(7, "Other"));
    menu.BuildRows();
    // Rows() lists entry numbers from top to bottom, not in numeric order: information, friend,
    // duel, trade, voice call, whisper.
    EXPECT_EQ(menu.Rows(), (std::vector<int>{5, 0, 3, 4, 6, 7}));

    host.guildMaster = true;
    host.formationRole = 1;
    host.pvpFlag = 1;
    // The host's state is changed before both SetTarget and BuildRows, so the rows come from the
    // new state whichever of the two reads it.
    ASSERT_TRUE(menu.SetTarget(7, "Other"));
    menu.BuildRows();
    // Against the first list, the guild master gains entry 1 and the formation leader entry 2,
    // both at the bottom, while the set pvpFlag removes the duel entry 3.
    EXPECT_EQ(menu.Rows(), (std::vector<int>{5, 0, 4, 6, 7, 1, 2}));

    // A formation member who is not its leader gets no invitation entry.
    host.formationRole = 2;
    host.pvpFlag = 0;
    ASSERT_TRUE(menu.SetTarget(7, "Other"));
    menu.BuildRows();
    EXPECT_EQ(menu.Rows(), (std::vector<int>{5, 0, 3, 4, 6, 7, 1}));
}

// Runs each entry straight through DoAction, without a target or built rows, so the entry number
// and the name passed in decide the outcome together with the host's state. Each case compares
// everything the host recorded, so an unexpected extra line, message or call fails as well as a
// missing one.
TEST(PlayerMenu, EachEntrySendsItsRequestOrRefuses)
{
    using E = CPlayerMenuWindow;
    const std::vector<uint8_t> other = PlayerMenuNameBytes("Other");
    // Craft index 7 as two bytes, low byte first; the duel request names its craft by index, not
    // by name.
    const std::vector<uint8_t> duelIndex{7, 0};
    struct CASE
    {
        const char* what;
        int entry;
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything; they
        // change only the host they are given.
        void (*setup)(CFakePlayerMenuHost&);
        std::vector<std::string> lines;
        std::vector<PLAYER_MENU_SENT> sent;
        std::vector<std::string> calls;
    };
    const auto none = [](CFakePlayerMenuHost&) {};
    // A refused case expects an empty sent list, but not always a single line: on a restricted map
    // the duel first writes its announcement and then the refusal, and still sends nothing.
    const CASE cases[] = {
        {"one-byte name", E::ENTRY_FRIEND, "O", none, {}, {}, {}},
        {"friend", E::ENTRY_FRIEND, "Other", none, {"已申请Other加为好友"},
         {{"im", T_IC_CHAT_FRIENDLIST_INSERT, other}}, {}},
        {"friend in arena", E::ENTRY_FRIEND, "Other", [](CFakePlayerMenuHost& h) { h.arenaState = 5; },
         {"无法在阿雷纳使用。"}, {}, {}},
        {"friend self", E::ENTRY_FRIEND, "Pilot", none, {"不能添加自己为好友"}, {}, {}},
        {"the own name only in other letters is another pilot", E::ENTRY_FRIEND, "pilot", none,
         {"已申请pilot加为好友"}, {{"im", T_IC_CHAT_FRIENDLIST_INSERT, PlayerMenuNameBytes("pilot")}}, {}},
        {"guild master", E::ENTRY_GUILD_INVITE, "Other", [](CFakePlayerMenuHost& h) { h.guildMaster = true; },
         {"已申请Other加入军团"}, {{"im", T_IC_GUILD_REQUEST_INVITE, other}}, {}},
        {"guild on restricted map", E::ENTRY_GUILD_INVITE, "Other",
         [](CFakePlayerMenuHost& h) { h.guildMaster = true, h.restrictedMap = true; }, {"目前地图无法使用"}, {}, {}},
        {"formation shows the display name, invites the full one", E::ENTRY_FORMATION_INVITE, "Other", none,
         {"已申请Oth加入队伍"}, {}, {"formation Other"}},
        {"duel only to craft of the own duel mode", E::ENTRY_DUEL, "Other", none, {"已申请Other1:1对决"},
         {{"field", T_FC_BATTLE_REQUEST_P2P_PK, duelIndex}}, {}},
        {"duel to a rejected pilot", E::ENTRY_DUEL, "Other", [](CFakePlayerMenuHost& h) { h.rejected = "Other"; },
         {"\\y已添加到黑名单的角色。"}, {}, {}},
        {"duel on restricted map", E::ENTRY_DUEL, "Other", [](CFakePlayerMenuHost& h) { h.restrictedMap = true; },
         {"已申请Other1:1对决", "目前地图无法使用"}, {}, {}},
        {"trade", E::ENTRY_TRADE, "Other", none, {"等待Other回应"}, {}, {"trade Other"}},
        {"trade to a rejected pilot", E::ENTRY_TRADE, "Other", [](CFakePlayerMenuHost& h) { h.rejected = "Other"; },
         {"\\y已添加到黑名单的角色。"}, {}, {}},
        {"information of the last craft of that name", E::ENTRY_INFORMATION, "Other", none, {}, {}, {"info 900"}},
        {"information of a pilot out of sight", E::ENTRY_INFORMATION, "Gone", none, {}, {}, {}},
        {"voice call", E::ENTRY_VOICE_CALL, "Other", none, {}, {}, {"call Other"}},
        {"voice call during a call", E::ENTRY_VOICE_CALL, "Other", [](CFakePlayerMenuHost& h) { h.voiceState = 5; },
         {"通话中."}, {}, {}},
        {"voice call without the voice program", E::ENTRY_VOICE_CALL, "Other",
         [](CFakePlayerMenuHost& h) { h.voiceState = 6; }, {"无法通信状态"}, {}, {}},
        {"whisper", E::ENTRY_WHISPER, "Other", none, {}, {}, {"whisper Other"}},
        {"whisper in arena", E::ENTRY_WHISPER, "Other", [](CFakePlayerMenuHost& h) { h.arenaState = 5; },
         {"无法在阿雷纳使用。"}, {}, {}},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new host and menu for each case keep recorded lines, messages and the cooldown from
        // reaching the next one.
        CFakePlayerMenuHost host;
        c.setup(host);
        CPlayerMenuWindow menu(host);
        menu.DoAction(c.entry, c.name);
        EXPECT_EQ(host.lines, c.lines);
        EXPECT_EQ(host.calls, c.calls);
        // The sizes must match before the loop below indexes both lists. A failure here leaves the
        // whole test, so the cases after it do not run.
        ASSERT_EQ(host.sent.size(), c.sent.size());
        for (size_t i = 0; i < c.sent.size(); ++i)
        {
            EXPECT_EQ(host.sent[i].how, c.sent[i].how);
            EXPECT_EQ(host.sent[i].type, c.sent[i].type);
            EXPECT_EQ(host.sent[i].body, c.sent[i].body);
        }
        // Only a duel request that really went out starts the 20 second cooldown; the rejected and
        // restricted-map duels must leave it at 0.
        const bool duelSent = c.entry == E::ENTRY_DUEL && !c.sent.empty();
        EXPECT_EQ(host.cooldown, duelSent ? 20.0f : 0.0f);
    }
}

TEST(PlayerMenu, TheMousePicksARowAndTheMenuClosesAfterItsAction)
{
    CFakePlayerMenuHost host;
    CPlayerMenuWindow menu(host);
    ASSERT_TRUE(menu.SetTarget(7, "Other"));
    // With the corner at (100, 200) and rows 18 pixels high, row n starts at 200 + 18 * n, so the
    // six rows built below end at y = 308.
    menu.Place(100, 200);
    menu.BuildRows(); // information, friend, duel, trade, call, whisper

    // Row 1 (friend) spans 218 < y < 236; borders belong to no row.
    EXPECT_EQ(menu.WndProc(WM_MOUSEMOVE, 0, PlayerMenuPoint(150, 220)), UI_MESSAGE_NOT_CONSUMED);
    // An entry's state is 0 when idle, 1 under the pointer and 2 while pressed.
    EXPECT_EQ(menu.GetEntryState(CPlayerMenuWindow::ENTRY_FRIEND), 1);
    // y = 218 is exactly the border between rows 0 and 1, so moving there takes the light off the
    // friend row.
    menu.WndProc(WM_MOUSEMOVE, 0, PlayerMenuPoint(150, 218));
    EXPECT_EQ(menu.GetEntryState(CPlayerMenuWindow::ENTRY_FRIEND), 0);
    // The y lies in row 1, but x is 77 right of the corner and outside the column, so the press is
    // left for others.
    EXPECT_EQ(menu.WndProc(WM_LBUTTONDOWN, 0, PlayerMenuPoint(177, 220)), UI_MESSAGE_NOT_CONSUMED);

    // A press on the duel row (row 2) is taken; the release carries it out and closes the menu.
    EXPECT_EQ(menu.WndProc(WM_LBUTTONDOWN, 0, PlayerMenuPoint(150, 240)), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(menu.GetEntryState(CPlayerMenuWindow::ENTRY_DUEL), 2);
    // The release is not consumed although it carries out the action; only the press was.
    EXPECT_EQ(menu.WndProc(WM_LBUTTONUP, 0, PlayerMenuPoint(150, 240)), UI_MESSAGE_NOT_CONSUMED);
    EXPECT_EQ(menu.GetEntryState(CPlayerMenuWindow::ENTRY_DUEL), 0);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].type, T_FC_BATTLE_REQUEST_P2P_PK);
    EXPECT_FALSE(host.open);

    // A release below the six offered rows acts on nothing, though the list's room spans eight.
    host.open = true;
    // y = 330 falls in the eighth row's place, (330 - 200) / 18 = 7, where only rows 0 to 5 exist.
    // The count of one message below is still the duel's.
    menu.WndProc(WM_LBUTTONUP, 0, PlayerMenuPoint(150, 330));
    EXPECT_EQ(host.sent.size(), 1u);
    EXPECT_TRUE(host.open);
    EXPECT_TRUE(menu.InsideList(150, 330));
    // The list's room ends at 200 + 8 * 18 = 344, and that bottom edge is already outside, as is
    // the left edge x = 100 checked next.
    EXPECT_FALSE(menu.InsideList(150, 344));
    EXPECT_FALSE(menu.InsideList(100, 210));
}
} // namespace

// The running client's menu takes the craft whose name is the name exactly, not another in other
// letters.
TEST(PlayerMenu, TheCraftOfTheNameIsFoundByItsExactName)
{
    // The scene is not handed to the host below, which has to find it by itself, so it must stay
    // alive until CraftsNamed has returned.
    CScene world;
    for (const auto& [index, name] : {std::pair<uint16_t, const char*>{7, "Other"}, {8, "other"}})
    {
        OTHER_GEAR_RECORD record{};
        record.ClientIndex = index;
        // The character numbers become 907 and 908, so the number found tells which of the two
        // crafts was matched.
        record.CharacterUniqueNumber = 900u + index;
        std::strcpy(record.CharacterName, name);
        uint32_t low = 0, high = 0;
        world.m_OtherGears[index] = new COtherGear(reinterpret_cast<const uint8_t*>(&record), low, high);
    }
    const std::vector<PLAYER_MENU_CRAFT> crafts = GetClientPlayerMenuHost().CraftsNamed("Other");
    ASSERT_EQ(crafts.size(), 1u);
    EXPECT_EQ(crafts[0].CharacterNumber, 907u);
}
