// The formation creation record, the formation requests and the list of open formations, against
// a recording host.
#include "FakeChatHost.h"

#include "engine/Camera.h"
#include "faces/EngineServices.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "support/FakeAppServices.h"
#include "windows/social/FormationWindow.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// The invitation's name box takes the name of the pilot drawn nearest the click, only on the screen.
TEST(FormationInvite, TheNameBoxPicksOnlyAPilotDrawnOnTheScreen)
{
    CFakeAppServices services;
    services.SetScreen(1024, 768);
    CCamera camera; // at the origin, looking along +z
    services.LendCamera(&camera);
    CScene scene;
    // Puts a craft into the scene's slot for that index and returns the screen point of the same
    // world position, so the clicks below follow the projection instead of fixed pixel numbers.
    const auto craftAt = [&](uint16_t index, const char* name, float x) -> POINT
    {
        OTHER_GEAR_RECORD record{};
        record.ClientIndex = index;
        record.Forward[2] = 1;
        record.Up[1] = 1;
        std::memcpy(record.CharacterName, name, std::strlen(name));
        uint32_t low = 0, high = 0;
        COtherGear* craft = scene.m_OtherGears[index] = new COtherGear(reinterpret_cast<const uint8_t*>(&record), low, high);
        craft->m_vPos = D3DXVECTOR3(x, 0.0f, 100.0f);
        POINT at{};
        int depth = 0;
        AppWorldToScreen(x, 0.0f, 100.0f, at.x, at.y, depth);
        return at;
    };
    const POINT middle = craftAt(1, "Middle", 0.0f);
    const POINT right = craftAt(2, "Right", 10.0f);
    // At one depth the projection is linear in x, so two craft give the scale. Were the middle
    // craft at pixel 512, the third would need 1034 - 512 = 522 pixels, divided by this scale to
    // get its world x.
    const float pixelsPerUnit = static_cast<float>(right.x - middle.x) / 10.0f;
    // A third pilot drawn 10 pixels past the screen's right edge.
    const POINT offside = craftAt(3, "Offside", (1034.0f - static_cast<float>(middle.x)) / pixelsPerUnit);
    // Guards the set-up against rounding: the third craft must be off the screen, yet at most 28
    // pixels from the click at 1015, so that it is the nearest one and the refusal has only the
    // screen's edge as its reason.
    ASSERT_GE(offside.x, 1024);
    ASSERT_LT(offside.x, 1044);

    CFakeChatHost host;
    CFormationWindow formation(&host);
    std::string input;
    EXPECT_TRUE(formation.PickNearestPilotName(middle.x + 3, middle.y, input));
    EXPECT_EQ(input, "Middle_");
    // Emptied so that the check below also shows that a refused pick writes nothing.
    input.clear();
    EXPECT_FALSE(formation.PickNearestPilotName(1015, offside.y, input)) << "nearest, but off the screen";
    EXPECT_EQ(input, "");
    // The camera is declared after the services and so destroyed before them; taking it back keeps
    // them from holding a dangling pointer.
    services.LendCamera(nullptr);
}

TEST(FormationCreate, TheRecordFollowsTheSettings)
{
    struct CASE
    {
        int ownLevel;
        int joinMode;
        std::string password;
        std::string minLevel; // "" keeps the default from the own level
        int32_t expectedMin, expectedMax;
        std::string expectedPassword;
        uint8_t present;
    };
    // The default range is the own level minus and plus 14, held within 1 to 100. Level 10 gives
    // -4, raised to 1, and 24; level 95 gives 81 and 109, lowered to 100; level 50 gives 36 and
    // 64. A typed minimum that is no number becomes 0 and not the default, while the maximum
    // stays.
    const CASE cases[] = {
        {10, 0, "abcd", "", 1, 24, "", 0},          // open: no password bytes
        {95, 1, "abcd", "", 81, 100, "abcd", 1},    // four characters and a zero
        {50, 1, "abcdefg", "", 36, 64, "abcd", 1},  // cut to four
        {50, 1, "", "", 36, 64, "", 0},             // empty password: none present
        {50, 0, "", "x", 0, 64, "", 0},             // a level that is no number
        {50, 0, "", " ", 0, 64, "", 0},             // an empty-looking level
    };
    for (const CASE& c : cases)
    {
        // A new host and window for each case, so no text or mode carries over. The own level is
        // set before the window exists, because the default range depends on it.
        CFakeChatHost host;
        host.own.Level = static_cast<uint8_t>(c.ownLevel);
        host.own.InfluenceType = 2;
        CFormationCreateWindow create(&host);
        create.Show(1);
        create.m_nJoinMode = c.joinMode;
        create.SetBoxText(CFormationCreateWindow::BOX_PASSWORD, c.password);
        if (!c.minLevel.empty()) create.SetBoxText(CFormationCreateWindow::BOX_MIN_LEVEL, c.minLevel);
        create.m_nShape = 3;
        PARTY_INFO info{};
        create.FillPartyInfo(info);
        EXPECT_EQ(info.MinLevel, c.expectedMin) << c.ownLevel;
        EXPECT_EQ(info.MaxLevel, c.expectedMax) << c.ownLevel;
        // The length is bounded by 8, so a password without a closing zero cannot make the read
        // run on.
        EXPECT_EQ(std::string(info.Password, strnlen(info.Password, 8)), c.expectedPassword);
        EXPECT_EQ(info.PasswordPresent, c.present);
        EXPECT_EQ(info.Password[4], 0);
        EXPECT_EQ(info.Influence, 2);
        EXPECT_EQ(info.Shape, 3);
        EXPECT_NE(info.Title[0], 0) << "a default title";
    }
}

TEST(FormationRequests, CreateInviteJoinAndLeaveSendTheirBodies)
{
    CFakeChatHost host;
    host.own.CharacterUniqueNumber = 0x01020304;
    CFormationCreateWindow create(&host);
    // The formation window is handed the creation window, because CreateFormation sends the record
    // that BuildFormationInfo prepared there.
    CFormationWindow formation(&host, &create);
    create.Show(1);
    create.SetBoxText(CFormationCreateWindow::BOX_TITLE, "Wings");
    create.BuildFormationInfo(); // the create button's record, sent by the confirmation
    formation.CreateFormation();
    ASSERT_EQ(host.sent.size(), 1u);
    const std::vector<uint8_t>& created = host.sent[0].bytes;
    // Two bytes of message type, four of the pilot's number and the 60-byte record. The number
    // goes lowest byte first, so byte 2 is 0x04, and the title at offset 1 of the record lands at
    // byte 7.
    ASSERT_EQ(created.size(), 66u);
    EXPECT_EQ(created[0] | created[1] << 8, T_IC_PARTY_CREATE);
    EXPECT_EQ(created[2], 0x04);
    EXPECT_STREQ(reinterpret_cast<const char*>(&created[7]), "Wings");

    // The creation answer: the formation takes the record that was sent, and the window closes.
    create.Show();
    EXPECT_EQ(host.adoptedInfo, std::vector<uint8_t>(created.begin() + 6, created.end()));
    EXPECT_FALSE(create.IsShownWindow());

    // The empty name sends nothing, which is why only one message joins the creation request.
    formation.SendInvite("");
    formation.SendInvite("ANameOfMoreThan20Chars");
    ASSERT_EQ(host.sent.size(), 2u);
    // Two bytes of type and a 20-byte name field. The 22-character name is cut to 19, which leaves
    // room for the closing zero.
    EXPECT_EQ(host.sent[1].bytes.size(), 22u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&host.sent[1].bytes[2])), "ANameOfMoreThan20Ch");

    formation.LeaveFormation(); // not in a formation: nothing
    formation.SendLeaveFromArena();
    host.formationNumber = 7;
    formation.LeaveFormation();
    formation.SendLeaveFromArena();
    // A first argument of 0 accepts nothing. The other two are the low and high halves of a 64-bit
    // number: 1 * 4294967296 + 5 = 4294967301.
    formation.JoinFormation(0, 5, 1);
    formation.JoinFormation(1, 5, 1);
    EXPECT_EQ(host.formationCalls, (std::vector<std::string>{"leave", "leave from arena", "accept 4294967301"}));
}

TEST(FormationList, RecordsAreReadWithinTheBodyAndJoinedWithTheirPassword)
{
    CFakeChatHost host;
    CFormationWindow formation(&host);
    const auto record = [](uint64_t number, const char* title, uint32_t password, uint8_t members)
    {
        // One list record of 96 bytes: number at 0, title at 8, password flag at 44, level range
        // at 56 and 60, master's name at 64 and member count at 84.
        std::vector<uint8_t> bytes(96, 0);
        std::memcpy(&bytes[0], &number, 8);
        std::memcpy(&bytes[8], title, std::strlen(title));
        std::memcpy(&bytes[44], &password, 4);
        const int32_t minLevel = 10, maxLevel = 40;
        std::memcpy(&bytes[56], &minLevel, 4);
        std::memcpy(&bytes[60], &maxLevel, 4);
        std::memcpy(&bytes[64], "Master", 6);
        bytes[84] = members;
        return bytes;
    };
    orv::ByteWriter list;
    // The head holds the total of 30 and the announced count of 3. With two records the body ends
    // after 8 + 2 * 96 = 200 bytes, so reading must stop at the body's end and not trust the
    // count.
    list.write(uint32_t{30}).write(uint32_t{3}); // three announced, two arrived
    for (const auto& bytes : {record(11, "Open", 0, 3), record(12, "Locked", 1, 5)}) list.writeBytes(bytes.data(), bytes.size());
    formation.AddPartyInfo(list.bytes());
    ASSERT_EQ(formation.GetEntryCount(), 2u);
    EXPECT_EQ(formation.GetListTotal(), 30u);
    EXPECT_EQ(formation.GetScrollRange(), 12);
    EXPECT_EQ(formation.GetEntry(1).Title, "Locked");
    EXPECT_EQ(formation.GetEntry(1).Row, 1);
    EXPECT_EQ(formation.GetEntry(0).Members, 3);

    formation.JoinSelectedFree("pw"); // nothing selected
    formation.SelectEntry(0);
    formation.JoinSelectedFree("ignored");
    formation.SelectEntry(1);
    formation.JoinSelectedFree("secret");
    // The call without a selection leaves no trace. The open formation is joined with an empty
    // password whatever was typed, and for the locked one "secret" is cut to four characters.
    EXPECT_EQ(host.formationCalls, (std::vector<std::string>{"join 11 ", "join 12 secr"}));

    // The next part is asked after the last formation held.
    formation.RequestPartyList();
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].type, T_IC_PARTY_LIST_INFO);
    // The last entry's number, 12, as eight bytes with the lowest first.
    EXPECT_EQ(host.sent[0].bytes, (std::vector<uint8_t>{12, 0, 0, 0, 0, 0, 0, 0}));
}
} // namespace
