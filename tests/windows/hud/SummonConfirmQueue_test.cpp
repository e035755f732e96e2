// A member-summon skill waiting for its member: the player's click on the member's row has the
// game main queue the confirmation, a second click is refused while it waits, and the request
// goes to the server once the skill's cast time has passed, once.
#include "windows/city/CityFixture.h"

#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/InfoRequests.h"
#include "faces/SocialWindows.h"
#include "platform/Clock.h"
#include "ui/MessageList.h"
#include "world/Formation.h"
#include "world/Skill.h"
#include "world/SkillFixture.h"
#include "world/SkillManager.h"
#include "world/MyGearTargeting.h"

#include <mutex>

namespace
{
constexpr int32_t kSummonSkill = 7810010;
constexpr uint32_t kMember = 4242;

// The clock stays frozen for the whole test, so cast time passes only through AdvanceClock. The
// app is lent the address of the messages member, and TearDown takes it back before that member is
// destroyed.
class SummonConfirmQueue : public CityTest
{
protected:
    void SetUp() override
    {
        CityTest::SetUp();
        orv::FreezeClock(true);
        app.SetMessageList(&messages);
    }
    void TearDown() override
    {
        gear.m_pSkillManager.reset();
        gear.m_pFormation.reset();
        app.SetMessageList(nullptr);
        CityTest::TearDown();
        orv::FreezeClock(false);
    }
    // Matches a whole line exactly, colour codes included; without a chat window the loop never
    // runs and the answer is false.
    bool LineShown(const char* text) const
    {
        const IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>();
        for (size_t i = 0; chat && i < chat->GetLineCount(); ++i)
            if (chat->GetLine(i).text == text) return true;
        return false;
    }

    std::recursive_mutex cacheLock;
    INFO_REQUEST_LISTS cacheRequests;
    CMessageList messages;
};
} // namespace

TEST_F(SummonConfirmQueue, AClickOnAMembersRowQueuesTheConfirmationUntilTheCastTimeHasPassed)
{
    CInfoCache cache(cacheLock, cacheRequests);
    PutSkillInfo(kSummonSkill, SKILL_KIND_TIMED,
                 [](ITEM_INFO& info)
                 {
                     info.ParamKind[0] = 149; // calls a formation member
                     info.StartupTime = 2000; // cast time, ms
                 });
    gear.m_pSkillManager = std::make_unique<CSkillManager>();
    CSkillManager& skills = *gear.m_pSkillManager;
    CSkill* summon = OwnSkill(skills, kSummonSkill);
    skills.ListUsingSkill(summon);
    summon->m_nState = SKILL_STATE_CASTING;
    gear.m_pFormation = std::make_unique<CFormation>();
    PARTY_MEMBER_RECORD member{};
    member.CharacterUniqueNumber = kMember;
    // Copies four letters without a terminator; the zeroed record supplies it.
    std::memcpy(member.CharacterName, "wing", 4);
    gear.m_pFormation->AddMember(member);
    // The row is picked by this stored cursor point, as both mouse messages below carry 0 for
    // their position.
    gear.Targeting().m_ptCursor = POINT{60, 260}; // the first member's row
    TakeSent(0);

    for (int click = 0; click < 2; ++click)
    {
        // Targeting is armed again before each click, so the second is refused because a
        // confirmation already waits, not because no skill was asking for a target.
        skills.m_bAwaitingTarget = 1;
        skills.m_pAwaitingSkill = summon;
        gear.OnCommandKey(WM_LBUTTONDOWN, 0, 0);
        gear.OnCommandKey(WM_LBUTTONUP, 0, 0);
    }
    EXPECT_TRUE(LineShown("\\y正在使用。\\y")) << "the second click waits for the first";
    ui->Tick();
    orv::AdvanceClock(1900);
    ui->Tick();
    EXPECT_EQ(SentBeforeKeepAlive(), std::vector<Bytes>{}) << "nothing before the cast time";

    // 1900 + 200 = 2100 ms, just past the 2000 ms cast time. The second tick would expose a
    // confirmation that stays queued after it is sent.
    orv::AdvanceClock(200);
    ui->Tick();
    ui->Tick();
    const std::vector<Bytes> sent = SentBeforeKeepAlive();
    ASSERT_EQ(sent.size(), 1u) << "one confirmation for the two clicks";
    // Two bytes of message type, low byte first, then a 40-byte body that holds the chosen
    // member's number at offset 24.
    ASSERT_EQ(sent[0].size(), 2u + 40u);
    EXPECT_EQ(sent[0][0] | sent[0][1] << 8, T_FC_SKILL_CONFIRM_USE);
    uint32_t chosen = 0;
    std::memcpy(&chosen, sent[0].data() + 2 + 24, 4);
    EXPECT_EQ(chosen, kMember);
}
