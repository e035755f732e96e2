// A skill that holds the craft: once the server accepts its preparation the craft stands and W
// does not start it; when the holding skill ends the craft gets its steering back and
// accelerates out of the stop by itself.
#include "OwnCraftFixture.h"
#include "SkillFixture.h"

#include "handlers/DispatchTable.h"
#include "handlers/ConnectionHandlers.h"
#include "handlers/ServerHandlers.h"
#include "net/MessageTypes.h"
#include "platform/InputTranslate.h"
#include "world/Skill.h"
#include "world/SkillManager.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"

namespace
{
constexpr int32_t kHoldingSkill = 7803041; // of the base that returns the control when it ends

void DispatchFieldBody(CTestApplication& app, uint16_t type, const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> whole{static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8)};
    whole.insert(whole.end(), body.begin(), body.end());
    app.GetHandlers().Connection().DispatchFieldMessage(
        RECEIVED_MESSAGE{type, whole, std::span<const uint8_t>(whole).subspan(2), WM_FIELD_SOCKET_NOTIFY});
}
} // namespace

TEST_F(OwnCraftTest, AHoldingSkillKeepsWFromStartingTheCraftAndItsEndStartsItAgain)
{
    app->ChangeGameState(GAME_STATE_FIELD);
    gear->m_nUnitState = UNIT_STATE_NORMAL;
    gear->Landing().m_nSteeringMode = 1;
    gear->Flight().m_fSpeed = 50.0f;
    gear->Pilot().Record().CurrentEP = 100.0f; // fuel
    PutSkillInfo(kHoldingSkill, SKILL_KIND_TIMED,
                 [](ITEM_INFO& info)
                 {
                     info.ParamKind[0] = 123; // holds the craft while it prepares
                     info.StartupTime = 500;
                 });
    gear->m_pSkillManager = std::make_unique<CSkillManager>();
    CSkill* holding = OwnSkill(*gear->m_pSkillManager, kHoldingSkill);
    gear->m_pSkillManager->ListUsingSkill(holding);
    holding->m_nState = SKILL_STATE_REQUESTED;

    orv::ByteWriter prepared;
    prepared.write(kOwnIndex).pad(14).write(kHoldingSkill).pad(4);
    DispatchFieldBody(*app, T_FC_SKILL_PREPARE_USE_OK, prepared.release());
    EXPECT_EQ(gear->Input().m_bControlSuspended, 1);
    orv::InjectKey("W", orv::KeyAction::Down);
    Fly(0.3f);
    orv::InjectKey("W", orv::KeyAction::Up);
    EXPECT_EQ(gear->Input().m_bControlSuspended, 1) << "W does not start a held craft";
    EXPECT_EQ(gear->Flight().m_fSpeed, 0.0f);

    orv::ByteWriter used;
    used.write(uint64_t{0x100}).write(kHoldingSkill).pad(4).write(kOwnIndex).write(kOwnIndex).pad(12);
    DispatchFieldBody(*app, T_FC_SKILL_USE_SKILL_OK, used.release());
    Fly(0.1f); // the skill ends with its first frame in use
    EXPECT_EQ(gear->Input().m_bControlSuspended, 0);
    Fly(3.0f);
    EXPECT_GT(gear->Flight().m_fSpeed, 0.0f) << "the craft accelerates out of the stop by itself";
    EXPECT_EQ(gear->Input().m_bStopped, 0) << "and the stop ends once it is back at speed";
    gear->m_pSkillManager.reset();
}
