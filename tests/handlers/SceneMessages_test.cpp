// Server messages that the scene carries out, handed to the field dispatcher: another pilot leaves
// or boards his craft where the server puts him, the city war marks every other craft, and the own
// craft takes off where the server says.
#include "DispatchedMessage.h"
#include "HandlerFixture.h"

#include "faces/GameState.h"
#include "net/MessageTypes.h"
#include "world/OtherGear.h"
#include "world/Scene.h"
#include "world/SkillFixture.h"
#include "world/SkillManager.h"

namespace
{
constexpr uint16_t kSceneMap = 5;
constexpr uint16_t kSceneChannel = 1;
constexpr uint16_t kOtherPilot = 0x0205;

std::vector<uint8_t> OtherCraftRecord(uint16_t index)
{
    orv::ByteWriter body;
    body.pad(12).write(uint32_t{7001}).write(uint32_t{0}).write(kSceneMap).write(kSceneChannel);
    body.write(int16_t{120}).write(int16_t{50}).write(int16_t{300});  // position
    body.write(int16_t{0}).write(int16_t{0}).write(int16_t{1000}); // forward: +z
    body.write(int16_t{0}).write(int16_t{1000}).write(int16_t{0}); // up
    body.write(index).write(uint16_t{0}).write(uint16_t{0x0001}).pad(4);
    body.writeFixedString("僚机", 20).pad(32 + 1).write(uint8_t{1}).write(uint8_t{0}).write(uint8_t{2}).pad(4);
    body.pad(68 + 4);
    return body.release();
}

class SceneMessages : public HandlerTest
{
protected:
    void SetUp() override
    {
        HandlerTest::SetUp();
        if (!g_pScene) ownScene = std::make_unique<CScene>();
        CHARACTER_INFO& own = g_pMyGear->Pilot().Record();
        own.ClientIndex = kOwnIndex;
        own.MapIndex = kSceneMap;
        own.ChannelIndex = kSceneChannel;
        own.InfluenceType = 2;
        app->ChangeGameState(GAME_STATE_FIELD);
    }
    void TearDown() override
    {
        ownScene.reset();
        HandlerTest::TearDown();
    }
    void Dispatch(uint16_t type, const std::vector<uint8_t>& body) { DispatchField(app->GetHandlers(), type, body); }
    COtherGear* Craft(uint16_t index)
    {
        const auto found = g_pScene->m_OtherGears.find(index);
        return found == g_pScene->m_OtherGears.end() ? nullptr : found->second;
    }
    std::unique_ptr<CScene> ownScene;
};
} // namespace

// The craft's own frames turn it towards its targets and glide it towards the server's position:
// both must follow the new place, or the next frames undo it.
TEST_F(SceneMessages, APilotBoardingOrLeavingHisCraftKeepsTheServersPlaceAndFacingThroughTheNextFrames)
{
    Dispatch(T_FC_CHARACTER_GET_OTHER_INFO_OK, OtherCraftRecord(kOtherPilot));
    COtherGear* craft = Craft(kOtherPilot);
    ASSERT_NE(craft, nullptr);
    struct CASE
    {
        uint8_t mode;
        int16_t facing[3];
        D3DXVECTOR3 expected;
    } cases[] = {{0, {2000, 0, 0}, {1, 0, 0}}, {0, {0, 0, -7}, {0, 0, -1}}, {1, {-500, 0, 0}, {-1, 0, 0}}};
    for (const CASE& c : cases)
    {
        orv::ByteWriter body;
        body.write(kOtherPilot).write(c.mode).pad(1).write(int16_t{140}).write(int16_t{60}).write(int16_t{320});
        for (int16_t axis : c.facing) body.write(axis);
        Dispatch(T_FC_CHARACTER_CHANGE_CHARACTER_MODE_OK, body.release());
        for (int frame = 0; frame < 5; ++frame) craft->FrameMove(0.1f);
        EXPECT_EQ(craft->m_bOnFoot, c.mode) << int(c.mode);
        EXPECT_NEAR(craft->m_vForward.x, c.expected.x, 1e-4f) << int(c.mode);
        EXPECT_NEAR(craft->m_vForward.z, c.expected.z, 1e-4f) << int(c.mode);
        EXPECT_NEAR(craft->m_vPos.x, 140.0f, 1e-3f) << int(c.mode);
        EXPECT_NEAR(craft->m_vPos.z, 320.0f, 1e-3f) << int(c.mode);
    }

}

// The name tags read the display flag: during the city war every pilot's name shows.
TEST_F(SceneMessages, TheCityWarOnTheOwnMapMarksEveryOtherCraftUntilItEnds)
{
    Dispatch(T_FC_CHARACTER_GET_OTHER_INFO_OK, OtherCraftRecord(kOtherPilot));
    Dispatch(T_FC_CHARACTER_GET_OTHER_INFO_OK, OtherCraftRecord(kOtherPilot + 1));
    auto monsterDead = [](uint16_t map)
    {
        orv::ByteWriter body;
        body.write(map).pad(2).write(uint32_t{1}).writeFixedString("雄鹰", 32);
        return body.release();
    };
    Dispatch(T_FC_CITYWAR_MONSTER_DEAD, monsterDead(kSceneMap + 1));
    EXPECT_EQ(Craft(kOtherPilot)->m_byDisplayFlag, 0) << "another map's war";
    Dispatch(T_FC_CITYWAR_MONSTER_DEAD, monsterDead(kSceneMap));
    EXPECT_EQ(Craft(kOtherPilot)->m_byDisplayFlag, 2);
    EXPECT_EQ(Craft(kOtherPilot + 1)->m_byDisplayFlag, 2);

    orv::ByteWriter end;
    end.write(kSceneMap).pad(2).write(uint32_t{1}).writeFixedString("雄鹰", 30).write(CDateTime{}).pad(2);
    Dispatch(T_FC_CITYWAR_END_WAR, end.release());
    EXPECT_EQ(Craft(kOtherPilot)->m_byDisplayFlag, 0);
    EXPECT_EQ(Craft(kOtherPilot + 1)->m_byDisplayFlag, 0);
}

// Only a ground craft's take-off ends the skills bound to the ground; every craft lifts off where
// the server puts it.
TEST_F(SceneMessages, TakeOffPlacesTheCraftAndEndsTheGroundSkillsOfAGroundCraftOnly)
{
    PutSkillInfo(7820051, SKILL_KIND_TIMED); // a siege skill: ends with the take-off
    struct CASE
    {
        uint16_t unitKind;
        bool siegeEnds;
    } cases[] = {{0x0100, true}, {0x0001, false}, {0x0010, false}, {0x1000, false}};
    for (const CASE& c : cases)
    {
        g_pMyGear->Pilot().Record().UnitKind = c.unitKind;
        g_pMyGear->SetSkillManager(std::make_unique<CSkillManager>());
        CSkill* siege = OwnSkill(*g_pMyGear->GetSkillManager(), 7820051);
        g_pMyGear->GetSkillManager()->ListUsingSkill(siege);
        siege->m_nState = SKILL_STATE_ACTIVE;
        g_pMyGear->SetUnitState(UNIT_STATE_LANDED);
        g_pMyGear->SetPosition({0, 0, 0});
        Dispatch(T_FC_MOVE_TAKEOFF_OK, {10, 0, 20, 0, 30, 0});
        EXPECT_EQ(g_pMyGear->GetPosition(), D3DXVECTOR3(10.0f, 20.0f, 30.0f)) << std::hex << c.unitKind;
        EXPECT_EQ(g_pMyGear->GetUnitState(), UNIT_STATE_TAKING_OFF) << std::hex << c.unitKind;
        EXPECT_EQ(g_pMyGear->GetSkillManager()->GetUsingSkills().empty(), c.siegeEnds) << std::hex << c.unitKind;
        EXPECT_EQ(siege->m_nState == SKILL_STATE_ENDED, c.siegeEnds) << std::hex << c.unitKind;
    }
}
