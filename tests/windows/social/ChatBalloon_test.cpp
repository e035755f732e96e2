// The balloons and name tags over the pilots: which pilot a region line hangs its balloon under,
// which pilots get a tag and where, and, through the GL backend, a balloon and a tag over craft
// on the screen.
#include "FakeChatHost.h"

#include "app/ClientApplication.h"
#include "engine/Camera.h"
#include "platform/Clock.h"
#include "support/FakeWindows.h"
#include "support/WindowPictureTest.h"
#include "ui/TextLabel.h"
#include "ui/UiFixture.h"
#include "windows/social/ChatBalloonWindow.h"
#include "world/Formation.h"
#include "world/MyGear.h"
#include "world/MyGearLanding.h"
#include "world/MyGearTargeting.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Gives the tests write access to the back-buffer size and device that the application keeps to
// its derived classes, so that a screen size can be set without creating a window.
class CBalloonApp : public CClientApplication
{
public:
    void SetScreen(UINT width, UINT height, IDirect3DDevice9* device)
    {
        m_d3dsdBackBuffer.Width = width;
        m_d3dsdBackBuffer.Height = height;
        m_pd3dDevice = device;
    }
    // The device is lent by the test, so the pointer is dropped here, before the base destructor
    // runs.
    ~CBalloonApp() override { m_pd3dDevice = nullptr; }
};

constexpr uint8_t kBalloonOwnSide = 2;
constexpr uint8_t kBalloonOtherSide = 4;

// The own craft at the origin among other craft the test places, with their screen points set
// as their last drawing would have left them.
class BalloonWorld
{
public:
    // With the own craft at the origin, the z a test gives another craft is also its distance: {0,
    // 0, 1499} is 1499 away.
    BalloonWorld()
    {
        std::strcpy(own.Pilot().Record().CharacterName, "Pilot");
        own.Pilot().Record().ClientIndex = 5;
        own.Pilot().Record().InfluenceType = kBalloonOwnSide;
        own.SetPosition(D3DXVECTOR3(0, 0, 0));
    }
    // Stores the new craft in the scene under its client index, so each craft in a test needs an
    // index of its own: a second one under the same number would overwrite the pointer to the
    // first.
    COtherGear& AddCraft(uint16_t index, const char* name, D3DXVECTOR3 pos, POINT screen, uint32_t guild = 0,
                         uint8_t influence = kBalloonOwnSide)
    {
        OTHER_GEAR_RECORD record{};
        record.ClientIndex = index;
        record.InfluenceType = influence;
        record.GuildUniqueNumber = guild;
        // Formation members are matched by this number, so a test can work it out from the index:
        // craft 14 is character 1014.
        record.CharacterUniqueNumber = 1000u + index;
        record.Forward[2] = 1;
        record.Up[1] = 1;
        // Copies the name without its terminating zero and relies on the zeroed record for it, so
        // the name has to be shorter than the field.
        std::memcpy(record.CharacterName, name, std::strlen(name));
        uint32_t low = 0, high = 0;
        auto* craft = world.m_OtherGears[index] = new COtherGear(reinterpret_cast<const uint8_t*>(&record), low, high);
        // The name label the craft's own set-up hangs under its holder.
        auto* label = new CUITextLabel(*craft->m_pLabelNode, name, 0xDEDEDE, 9, 256, 32, 0, 0, 0);
        craft->m_pLabelNode->AddChild(label);
        craft->m_vPos = pos;
        craft->m_nScreenX = screen.x;
        craft->m_nScreenY = screen.y;
        // A positive depth stands for a point in front of the camera. Tests set it to 0 to put a
        // craft behind it.
        craft->m_nScreenZ = 1;
        return *craft;
    }
    // Balloons and name labels hang under the same holder, and the colour tells them apart. A
    // label no longer alive may still be linked there, so it is left out of the count.
    static int CountBalloons(const CUnit& unit)
    {
        int count = 0;
        for (CSceneNode* node = unit.m_pLabelNode->m_pChild; node; node = node->m_pNext)
            if (auto* label = dynamic_cast<CUITextLabel*>(node);
                label && label->m_bAlive && label->GetColour() == TEXT_LABEL_TIMED_COLOUR)
                ++count;
        return count;
    }
    static bool HasNameLabel(const CUnit& unit)
    {
        for (CSceneNode* node = unit.m_pLabelNode->m_pChild; node; node = node->m_pNext)
            if (auto* label = dynamic_cast<CUITextLabel*>(node); label && label->GetColour() != TEXT_LABEL_TIMED_COLOUR)
                return true;
        return false;
    }

    CScene world;
    CMyGear own;
};

// The clock stands still in these tests. A balloon ages only when a test advances the clock and
// then updates the application's frame time.
class ChatBalloons : public orv::test::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        app.SetScreen(1024, 768, nullptr);
        orv::FreezeClock(true);
        app.UpdateFrameTime();
        // Drops the calls recorded during set-up, so the first Badges() of a test starts from an
        // empty record.
        TakeFaceCalls();
    }
    void TearDown() override
    {
        // The frozen state belongs to the whole process and would otherwise carry over into the
        // tests that run next.
        orv::FreezeClock(false);
        UiTest::TearDown();
    }
    // The guild badges drawn this frame, by guild number: which pilots got a tag, and where.
    std::vector<std::vector<std::string>> Badges()
    {
        // Taking the calls also empties the record, so a second Badges() sees just what was drawn
        // since the first. In each entry, args 0 and 1 are the badge's x and y and arg 2 is the
        // guild number.
        std::vector<std::vector<std::string>> badges;
        for (FACE_CALL& call : TakeFaceCalls())
            if (call.name == "IGuildWindow::DrawGuildBadge") badges.push_back(call.args);
        return badges;
    }

    CBalloonApp app;
    CFakeWindows windows;
    BalloonWorld units;
    CFakeChatHost host;
    // Holds a pointer to host, so it has to stay declared after it: members are destroyed in
    // reverse order, and the window goes first.
    CChatBalloonWindow balloons{&host};
};

TEST_F(ChatBalloons, RegionLinesGoToTheChatAndHangOneBalloonUnderTheSpeaker)
{
    COtherGear& wing = units.AddCraft(70, "Wing", {0, 0, 300}, {512, 384});
    balloons.AddBalloon("Wing", "first", 5);
    balloons.AddBalloon("Wing", "second", 6);
    ASSERT_EQ(host.lines.size(), 2u);
    EXPECT_EQ(host.lines[1], "[Wing]:second");
    EXPECT_EQ(BalloonWorld::CountBalloons(wing), 1) << "the second line replaces the first balloon";
    ASSERT_NE(CChatBalloonWindow::FindBalloon(wing), nullptr);
    EXPECT_STREQ(CChatBalloonWindow::FindBalloon(wing)->GetText(), "[Wing]:second");
    EXPECT_TRUE(BalloonWorld::HasNameLabel(wing)) << "the target markers still find the name";

    balloons.AddBalloon("Pilot", "mine", 4);
    EXPECT_EQ(BalloonWorld::CountBalloons(units.own), 1) << "the own pilot speaks too";

    // A speaker out of view: the line, and no balloon anywhere.
    balloons.AddBalloon("Nobody", "hello", 5);
    EXPECT_EQ(host.lines.back(), "[Nobody]:hello");
    EXPECT_EQ(BalloonWorld::CountBalloons(wing), 1);
    EXPECT_STREQ(CChatBalloonWindow::FindBalloon(wing)->GetText(), "[Wing]:second");

    // The balloon ends after its five seconds, the name label stays.
    orv::AdvanceClock(4900);
    app.UpdateFrameTime();
    wing.m_pLabelNode->Tick();
    EXPECT_EQ(BalloonWorld::CountBalloons(wing), 1) << "4.9 s";
    orv::AdvanceClock(200);
    app.UpdateFrameTime();
    wing.m_pLabelNode->Tick();
    EXPECT_EQ(BalloonWorld::CountBalloons(wing), 0) << "5.1 s";
    EXPECT_TRUE(BalloonWorld::HasNameLabel(wing));
}

TEST_F(ChatBalloons, LinesAreBoundedAndCutOnWholeCharacters)
{
    // The leading "a" shifts the wide characters by one byte, so a cut at a fixed byte count could
    // split one. The parity check below assumes two bytes per character. The 600 of them make 1200
    // bytes, more than the 1000 left after the prefix in a line of 1023.
    std::string text = "a";
    for (int i = 0; i < 600; ++i) text += "国";
    balloons.AddBalloon("ANameThatIsLongerThan20", text.c_str(), static_cast<int>(text.size()));
    const std::string line = host.lines.back();
    // The prefix is 23 bytes: a bracket, 19 of the name, a bracket and a colon, and the "a".
    EXPECT_EQ(line.substr(0, 23), "[ANameThatIsLongerTh]:a") << "names show at most 19 bytes";
    EXPECT_LE(line.size(), 1023u);
    EXPECT_EQ((line.size() - 23) % 2, 0u) << "no half character";
    balloons.AddBalloon("Wing", "short", 3);
    EXPECT_EQ(host.lines.back(), "[Wing]:sho") << "the given length bounds the text";
}

TEST_F(ChatBalloons, ALongLineWrapsAndItsFrameGrowsWithTheLines)
{
    // The craft gets guild 5 so that a tag would show up as a badge call. Without a guild number
    // the count of 0 below would prove nothing.
    COtherGear& wing = units.AddCraft(70, "Wing", {0, 0, 300}, {512, 384}, 5);
    // The length of 72 covers the 71 characters and the terminating zero.
    balloons.AddBalloon("Wing", "one two three four five six seven eight nine ten eleven twelve thirteen", 72);
    const CUITextLabel* balloon = CChatBalloonWindow::FindBalloon(wing);
    ASSERT_NE(balloon, nullptr);
    const int lines = static_cast<int>(balloon->GetLines().size());
    ASSERT_GT(lines, 1);
    EXPECT_LE(balloon->GetWidestWidth(), CChatBalloonWindow::WRAP_WIDTH);
    TakeFaceCalls();
    balloons.Render();
    std::vector<FACE_CALL> frames;
    int badges = 0;
    for (FACE_CALL& call : TakeFaceCalls())
    {
        if (call.name == "IChatBalloonWindow::DrawFrame") frames.push_back(std::move(call));
        if (call.name == "IGuildWindow::DrawGuildBadge") ++badges;
    }
    EXPECT_EQ(badges, 0) << "the balloon takes the tag's place";
    ASSERT_EQ(frames.size(), 1u) << "the balloon is drawn over the pilot";
    // The top edge rises by one line height per line, while the height adds two more pixels per
    // line. With two lines of 12 pixels, for example, the top is 384 - 24 - 4 = 356 and the height
    // 2 * 14 + 4 = 32, so the frame ends at 388, just below the pilot's point.
    EXPECT_EQ(std::stoi(frames[0].args[1]), 384 - lines * balloon->GetLineHeight() - 4);
    EXPECT_EQ(std::stoi(frames[0].args[3]), lines * (balloon->GetLineHeight() + 2) + 4);
}

TEST_F(ChatBalloons, TagsGoToThePilotsNearEnoughOnTheOwnSideOrShownAndNotTheTargets)
{
    struct CASE
    {
        const char* name;
        float distance;
        bool walking;
        uint8_t influence;
        uint8_t displayFlag;
        int32_t stateFlags;
        bool inSight;
        bool tagged;
    };
    // The distance limits are exclusive, 1500 for a craft and 1000 for a walker, and each is tried
    // one unit inside and exactly on it. The later rows stand at 100, so distance cannot be what
    // decides them.
    const CASE cases[] = {
        {"Near", 1499.0f, false, kBalloonOwnSide, 0, 0, true, true},
        {"Far", 1500.0f, false, kBalloonOwnSide, 0, 0, true, false},
        {"Walker", 999.0f, true, kBalloonOwnSide, 0, 0, true, true},
        {"WalkFar", 1000.0f, true, kBalloonOwnSide, 0, 0, true, false},
        {"Enemy", 100.0f, false, kBalloonOtherSide, 0, 0, true, false},
        {"Shown", 100.0f, false, kBalloonOtherSide, 2, 0, true, true},
        {"Duel", 100.0f, false, kBalloonOwnSide, 0, UNIT_FLAG_DUEL, true, false},
        {"Unseen", 100.0f, false, kBalloonOwnSide, 0, 0, false, false},
    };
    // One number serves as client index, guild number and x offset, which lets the second loop
    // match badges to cases. The first craft is index 10, guild "10", at x 110.
    uint16_t index = 10;
    for (const CASE& c : cases)
    {
        COtherGear& craft = units.AddCraft(index, c.name, {0, 0, c.distance}, {100 + index, 300}, index, c.influence);
        craft.m_bOnFoot = c.walking ? 1 : 0;
        craft.m_byDisplayFlag = c.displayFlag;
        craft.m_nStateFlags = c.stateFlags;
        craft.m_bInSight = c.inSight ? 1 : 0;
        ++index;
    }
    balloons.Render();
    const std::vector<std::vector<std::string>> badges = Badges();
    index = 10;
    for (const CASE& c : cases)
    {
        const std::string guild = std::to_string(index);
        auto found = std::find_if(badges.begin(), badges.end(), [&](const auto& args) { return args[2] == guild; });
        EXPECT_EQ(found != badges.end(), c.tagged) << c.name;
        // For a point at y 300 the badge is expected at 275 over a craft and at 285 over a walker.
        if (found != badges.end())
        {
            EXPECT_EQ((*found)[0], std::to_string(100 + index)) << c.name;
            // The badge sits ten pixels above the tag, itself 15 above a craft and 5 above a walker.
            EXPECT_EQ((*found)[1], std::to_string(300 - (c.walking ? 5 : 15) - 10)) << c.name;
        }
        ++index;
    }
}

TEST_F(ChatBalloons, TheTargetsAndPilotsOffScreenGetNoTagAFormationMemberGetsTheGauge)
{
    COtherGear& target = units.AddCraft(10, "Target", {0, 0, 100}, {200, 300}, 10);
    COtherGear& aimed = units.AddCraft(11, "Aimed", {0, 0, 100}, {220, 300}, 11);
    COtherGear& behind = units.AddCraft(12, "Behind", {0, 0, 100}, {240, 300}, 12);
    // Columns run from 0 to 1023 on this screen, so x 1024 is the first one outside it.
    units.AddCraft(13, "Edge", {0, 0, 100}, {1024, 300}, 13);
    units.AddCraft(15, "Left", {0, 0, 100}, {0, 300}, 15); // the screen's first column is on it
    COtherGear& member = units.AddCraft(14, "Member", {0, 0, 100}, {260, 300}, 14);
    behind.m_nScreenZ = 0;
    // Membership of the formation has to outweigh this flag: the same value alone hides the tag of
    // the "Unseen" craft in the test before.
    member.m_bInSight = 0;
    // A maximum of 200 with 300 left would be a ratio of 1.5, which the gauge has to cap at 1.
    member.m_Record.HP = 200;
    member.m_Record.CurrentHP = 300.0f;
    units.own.Targeting().m_PrimaryTarget.Set(&target);
    units.own.Targeting().m_HoveredUnit.Set(&aimed);
    units.own.m_pFormation = std::make_unique<CFormation>();
    PARTY_MEMBER_RECORD record{};
    // This is the number AddCraft gave the craft at index 14. The pGear set below ties the
    // member's record to that craft.
    record.CharacterUniqueNumber = 1014;
    std::memcpy(record.CharacterName, "Member", 6);
    units.own.m_pFormation->AddMember(record)->pGear = &member;

    balloons.Render();
    std::vector<std::string> gauges;
    std::vector<std::string> guilds;
    for (FACE_CALL& call : TakeFaceCalls())
    {
        if (call.name == "ITargetHud::DrawNameGauge") gauges = call.args;
        if (call.name == "IGuildWindow::DrawGuildBadge") guilds.push_back(call.args[2]);
    }
    // Badges come in the order of the client index, not in the order the craft were added: 15 was
    // placed before 14.
    EXPECT_EQ(guilds, (std::vector<std::string>{"14", "15"})) << "the member, though it reports itself unseen";
    ASSERT_EQ(gauges.size(), 3u);
    EXPECT_EQ(gauges[0], "260");
    // The gauge sits at the tag's own height, 300 - 15, ten pixels below the badge.
    EXPECT_EQ(gauges[1], "285");
    EXPECT_EQ(std::stof(gauges[2]), 1.0f) << "more health than the maximum shows a full gauge";
    units.own.Targeting().m_PrimaryTarget.Clear();
    units.own.Targeting().m_HoveredUnit.Clear();
}

TEST_F(ChatBalloons, ATagsSuffixFollowsTheNameInTheGameMainsSmallGreyText)
{
    // A pilot of the other side is tagged here thanks to display flag 2, and has a red name, so a
    // suffix drawn in the name's colour would be noticed.
    COtherGear& craft = units.AddCraft(10, "Wing", {0, 0, 100}, {300, 400}, 0, kBalloonOtherSide);
    craft.m_byDisplayFlag = 2;
    std::memcpy(craft.m_Record.Comment, "Hi", 2);
    units.AddCraft(11, "Plain", {0, 0, 100}, {500, 400});
    balloons.InitDeviceObjects(); // the name font measures the name the suffix follows
    balloons.Render();
    std::vector<std::vector<std::string>> suffixes;
    for (FACE_CALL& call : TakeFaceCalls())
        if (call.name == "IHudWindows::DrawSmallText") suffixes.push_back(call.args);
    // Not in the name's red: the game main draws it in its own grey, after the name.
    ASSERT_EQ(suffixes.size(), 1u) << "the pilot without a text gets none";
    // The exact x depends on the width of the name in the font in use, so the test asks only that
    // it lie right of the craft's point.
    EXPECT_GT(std::stoi(suffixes[0][0]), 300);
    EXPECT_EQ(suffixes[0][1], std::to_string(400 - 15 - 10));
    EXPECT_EQ(suffixes[0][2], "\\w:Hi");
    balloons.DeleteDeviceObjects();
}

TEST_F(ChatBalloons, TheOwnTagStandsAboveTheCraftSteadyWithinTwoPixels)
{
    units.own.Pilot().Record().GuildUniqueNumber = 9;
    units.own.m_nScreenX = 500;
    units.own.m_nScreenY = 400;
    units.own.m_nScreenZ = 1;
    balloons.Render();
    auto badges = Badges();
    ASSERT_EQ(badges.size(), 1u);
    EXPECT_EQ(badges[0][0], "500");
    EXPECT_EQ(badges[0][1], std::to_string(400 - 30 - 10)) << "in flight the tag stands 30 pixels higher";
    // Each axis is judged by itself: x moved by 2 and is held at 500, y moved by 3 and is taken
    // over. GetOwnTagPosition returns the craft's point as held, before the 30 and 10 pixels are
    // taken off for drawing.
    units.own.m_nScreenX = 502;
    units.own.m_nScreenY = 397;
    balloons.Render();
    EXPECT_EQ(balloons.GetOwnTagPosition().x, 500) << "two pixels: the tag stays";
    EXPECT_EQ(balloons.GetOwnTagPosition().y, 397) << "three pixels: it follows";

    // A balloon of the own pilot takes the tag's place.
    balloons.AddBalloon("Pilot", "hi", 2);
    // Discards the badge of the render before, which would otherwise be counted as drawn together
    // with the balloon.
    TakeFaceCalls();
    balloons.Render();
    EXPECT_TRUE(Badges().empty());
}

TEST_F(ChatBalloons, WhileTheCameraOrbitsTheOwnTagKeepsAPointAtTheMiddleAlsoWithTheCraftOffScreen)
{
    // The window finds this camera without being handed it: setting m_bMouseLook on it is enough
    // to change where the tag goes.
    CCamera camera;
    units.own.Pilot().Record().GuildUniqueNumber = 9;
    units.own.m_nScreenX = 600;
    units.own.m_nScreenY = 300;
    units.own.m_nScreenZ = 1;
    camera.m_bMouseLook = TRUE;
    balloons.Render();
    EXPECT_EQ(Badges().size(), 1u) << "on the ground the point is not worked out: the tag follows the craft";
    // In flight: the middle less a pixel per letter of "Pilot" at this width, two pixels up.
    units.own.Landing().m_nSteeringMode = 1;
    balloons.Render();
    // Half of 1024 is 512, less 5 for the five letters gives 507. The height comes to 342. A tag
    // following the craft would be at 600 and 260 instead.
    const std::vector<std::string> fixedBadge{"507", std::to_string(384 - 2 - 30 - 10)};
    auto badges = Badges();
    ASSERT_EQ(badges.size(), 1u);
    EXPECT_EQ(std::vector<std::string>(badges[0].begin(), badges[0].begin() + 2), fixedBadge);
    units.own.m_nScreenZ = 0; // behind the camera
    balloons.Render();
    badges = Badges();
    ASSERT_EQ(badges.size(), 1u) << "the fixed tag alone";
    EXPECT_EQ(std::vector<std::string>(badges[0].begin(), badges[0].begin() + 2), fixedBadge);
    // Without mouse look the tag follows the craft again, and as the craft is still behind the
    // camera nothing is drawn.
    camera.m_bMouseLook = FALSE;
    balloons.Render();
    EXPECT_TRUE(Badges().empty());
}

TEST_F(ChatBalloons, StaffNamesAreGreenWhateverTheirSideOthersBySideOrCode)
{
    // Colours are in COLORREF order, with red in the lowest byte: 0x3232FF is a red, 0xFF3232 a
    // blue and 0x00FFA8 a green. The last two rows differ only in side, so flag 0x10 has to win
    // over it.
    struct CASE
    {
        uint16_t influence;
        uint16_t flags;
        DWORD colour;
    } const cases[] = {
        {kBalloonOwnSide, 0, 0xDEDEDE},
        {kBalloonOtherSide, 0, 0x3232FF},
        {kBalloonOtherSide, 0x10, 0x00FFA8},
        {kBalloonOwnSide, 0x10, 0x00FFA8},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(GetCharacterNameColor(c.influence, c.flags), c.colour) << c.influence << " " << c.flags;
    // Here the first argument is a colour code, not a side. Code 7 has no colour of its own and
    // falls back to the grey, and flag 0x10 overrides a code as well.
    EXPECT_EQ(CChatBalloonWindow::GetNameColour(1, 0), 0x3232FFu);
    EXPECT_EQ(CChatBalloonWindow::GetNameColour(2, 0), 0xFF3232u);
    EXPECT_EQ(CChatBalloonWindow::GetNameColour(7, 0), 0xDEDEDEu);
    EXPECT_EQ(CChatBalloonWindow::GetNameColour(1, 0x10), 0x00FFA8u);
}

// Adds nothing to its base. It gives the picture test a suite name of its own, apart from the
// tests that only record calls.
class ChatBalloonsGl : public orv::test::InterfaceArtPictureTest
{
};

TEST_F(ChatBalloonsGl, ABalloonOverOnePilotAndANameTagOverAnother)
{
    // The device pointer and the clock are global and are put back at the end. The inner block
    // makes sure the window, camera and application are destroyed before that happens.
    g_pD3DDevice = scene.device;
    orv::FreezeClock(true);
    {
        CBalloonApp app;
        app.SetScreen(1024, 768, scene.device);
        app.UpdateFrameTime();
        CCamera camera;
        // The camera looks along +z from the origin with a 45 degree field of view. At depth 300
        // half the view is about 166 wide, so craft at x -100 and 100 land near columns 203 and
        // 821, far enough apart for the search areas not to overlap.
        camera.m_D3DCamera.SetViewParams({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
        camera.m_D3DCamera.SetProjParams(D3DX_PI / 4, 1024.0f / 768.0f, 1.0f, 10000.0f);
        app.LendCamera(&camera);
        CFakeWindows windows;
        BalloonWorld units;
        CFakeChatHost host;
        CChatBalloonWindow balloons(&host);
        windows.social.chatBalloonWindowFace = &balloons;
        // The archive has to be set before the device objects are created, since the window's art
        // comes from it.
        balloons.SetGameData(&archive);
        balloons.InitDeviceObjects();
        balloons.RestoreDeviceObjects();

        // Does what drawing the craft would have done: replaces the placeholder point from
        // AddCraft with the real projection, depth included. It needs the camera lent above.
        auto project = [](COtherGear& craft)
        {
            AppWorldToScreen(craft.m_vPos.x, craft.m_vPos.y, craft.m_vPos.z, craft.m_nScreenX, craft.m_nScreenY,
                             craft.m_nScreenZ);
        };
        COtherGear& wing = units.AddCraft(70, "Wing", {-100, 0, 300}, {0, 0});
        COtherGear& lead = units.AddCraft(71, "LEAD", {100, 0, 300}, {0, 0});
        project(wing);
        project(lead);
        ASSERT_GT(wing.m_nScreenZ, 0);
        balloons.AddBalloon("Wing", "HELLO THERE", 11);

        // On a black background, each searched colour can only come from the render that follows.
        scene.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
        scene.device->BeginScene();
        balloons.Render();
        scene.device->EndScene();

        // The balloon: its frame and white text above the pilot's point.
        const int wx = wing.m_nScreenX, wy = wing.m_nScreenY;
        EXPECT_TRUE(orv::test::AreaHasColorref(scene, wx - 60, wy - 30, wx + 60, wy, 0xFEFEFE)) << "balloon text";
        // The picture is read back once for the whole count. More than 200 of the area's 120 * 30
        // = 3600 pixels have to be close to the frame's colour, so a few stray matches at the
        // edges of letters do not pass.
        const std::vector<uint32_t> pixels = scene.ReadBack();
        int frame = 0;
        for (int x = wx - 60; x < wx + 60; ++x)
            for (int y = wy - 30; y < wy; ++y)
                if (orv::test::RgbNear(pixels[size_t(y) * scene.width + size_t(x)], 0xFFB6B6B0, 12)) ++frame;
        EXPECT_GT(frame, 200) << "the frame behind the text";
        // The tag: the name in grey centred 25 pixels above the other pilot, no frame.
        const int lx = lead.m_nScreenX, ly = lead.m_nScreenY;
        EXPECT_TRUE(orv::test::AreaHasColorref(scene, lx - 30, ly - 28, lx + 30, ly - 10, 0xDEDEDE)) << "name tag";
        // The balloon's white must be absent here, which shows that this pilot got a plain tag.
        EXPECT_FALSE(orv::test::AreaHasColorref(scene, lx - 30, ly - 28, lx + 30, ly - 10, 0xFEFEFE));

        // The own tag takes its colour from the own name-colour code.
        units.own.m_nScreenX = 512;
        units.own.m_nScreenY = 600;
        units.own.m_nScreenZ = 1;
        // The pilot's side alone would give grey, so blue proves that the code was used. The area
        // searched, rows 548 to 569, lies higher than for the other pilot because the own tag
        // stands 30 pixels up instead of 15.
        units.own.m_byNameColourCode = 2;
        scene.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
        scene.device->BeginScene();
        balloons.Render();
        scene.device->EndScene();
        EXPECT_TRUE(orv::test::AreaHasColorref(scene, 512 - 30, 600 - 52, 512 + 30, 600 - 30, 0xFF3232)) << "own tag";
        EXPECT_FALSE(orv::test::AreaHasColorref(scene, 512 - 30, 600 - 52, 512 + 30, 600 - 30, 0xDEDEDE));

        // Releases in the reverse order of the set-up, while the device and the window still
        // exist.
        balloons.InvalidateDeviceObjects();
        balloons.DeleteDeviceObjects();
        // The camera is declared after the application and so is destroyed first; taking it back
        // here keeps the application from holding a dangling pointer.
        app.LendCamera(nullptr);
    }
    orv::FreezeClock(false);
    g_pD3DDevice = nullptr;
}
} // namespace
