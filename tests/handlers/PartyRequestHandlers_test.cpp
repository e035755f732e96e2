// Battle requests, timers, countdowns and lesson results from their body bytes: who is asked and
// who refused at once, the answers' lines, and the caps of the server-grown lists.
#include "HandlerFixture.h"

#include "data/OptionRecords.h"
#include "engine/Scene.h"
#include "net/MessageTypes.h"
#include "ui/Interface.h"
#include "ui/MessageBoxManager.h"
#include "windows/hud/GameMain.h"
#include "windows/war/Tutorial.h"
#include "world/Formation.h"
#include "world/OtherGear.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint16_t kRequester = 0x0150;
constexpr uint32_t kAnswerColour = 0xFFB4FF;

std::vector<uint8_t> Request(uint16_t index, const char* name, uint8_t kind)
{
    orv::ByteWriter body;
    body.write(index).writeFixedString(name, 20).write(kind).pad(1);
    return body.release();
}

std::vector<uint8_t> Timer(int32_t id)
{
    TIMER_EVENT event{};
    event.TimerId = id;
    event.IntervalMs = 1000;
    orv::ByteWriter body;
    body.write(event);
    return body.release();
}
} // namespace

class PartyRequestHandlers : public HandlerTest
{
protected:
    void SetUp() override
    {
        HandlerTest::SetUp();
        ASSERT_NE(g_pInterface, nullptr);
        if (!g_pGameMain) g_pInterface->CreateGameWindows();
        ASSERT_NE(g_pGameMain, nullptr);
        ASSERT_NE(g_pGameOptionTable, nullptr);
        Arrange();
    }
    // Both battle options on, nobody rejected, no guild war, no question open, the requester in view.
    void Arrange()
    {
        g_pGameOptionTable[1] = 1;
        g_pGameOptionTable[2] = 1;
        g_pGameMain->m_pCommunityWindow->m_pRejectListWindow->m_Entries.clear();
        g_pMyGear->m_bGuildBattle = 0;
        g_pGameMain->m_MessageBoxManager.CloseBox(37);
        g_pGameMain->m_MessageBoxManager.CloseBox(45);
        OTHER_GEAR_RECORD record{};
        record.ClientIndex = kRequester;
        std::strcpy(record.CharacterName, "Rowan");
        ASSERT_NE(OtherGearEnter(reinterpret_cast<const uint8_t*>(&record), sizeof(record)), nullptr);
    }
    int Boxes(int type) { return g_pGameMain->m_MessageBoxManager.HasBox(type); }
};

TEST_F(PartyRequestHandlers, ABattleRequestIsAskedOnlyWhenNothingRefusesIt)
{
    const struct
    {
        const char* what;
        uint8_t kind;
        const char* name;
        std::function<void()> arrange;
        int box; // the box asked, 0 when refused
    } cases[] = {
        {"formation battle", 5, "", [] {}, 37},
        {"formation battles switched off", 5, "", [] { g_pGameOptionTable[1] = 0; }, 0},
        {"requester not in view", 5, "", []
         {
             const auto found = g_pScene->m_OtherGears.find(kRequester);
             g_pScene->DetachUnit(found->second);
             delete found->second;
             g_pScene->m_OtherGears.erase(found);
         }, 0},
        {"guild battle", 6, "Holm", [] {}, 45},
        {"guild already at war", 6, "Holm", [] { g_pMyGear->m_bGuildBattle = 1; }, 0},
        {"rejected name", 6, "HOLM", [] { g_pGameMain->m_pCommunityWindow->m_pRejectListWindow->AddEntry("holm", CDateTime{}); }, 0},
        {"other kind", 7, "Holm", [] {}, 0},
    };
    for (const auto& c : cases)
    {
        Arrange();
        c.arrange();
        const int box = c.kind == 6 ? 45 : 37;
        app->FieldSocketRequestRequestOK(Request(kRequester, c.name, c.kind));
        EXPECT_EQ(Boxes(box) != 0, c.box != 0) << c.what;
    }
}

TEST_F(PartyRequestHandlers, ARejectedNameIsToldAndAnOpenQuestionRefusesTheNext)
{
    g_pGameMain->m_pCommunityWindow->m_pRejectListWindow->AddEntry("holm", CDateTime{});
    app->FieldSocketRequestRequestOK(Request(kRequester, "Holm", 6));
    EXPECT_EQ(TakeReports(), std::vector<SEEN_REPORT>{Line("\\y已添加到黑名单的角色。", 0x00FFF6)});

    app->FieldSocketRequestRequestOK(Request(kRequester, "", 5));
    app->FieldSocketRequestRequestOK(Request(kRequester, "", 5));
    EXPECT_EQ(Boxes(37), 1) << "the second request gets no second question";
}

TEST_F(PartyRequestHandlers, AnswersWriteTheirLinesAndTheCancelClosesTheQuestion)
{
    app->FieldSocketRequestRequestOK(Request(kRequester, "", 5));
    app->FieldSocketRequestAcceptRequestOK(Request(kRequester, "", 5));
    app->FieldSocketRequestAcceptRequestOK(Request(kRequester, "Holm", 6));
    app->FieldSocketRequestRejectRequestOK(Request(kRequester, "", 5));
    app->FieldSocketRequestCancelRequest(Request(kRequester, "", 5));
    app->FieldSocketRequestCancelRequest(Request(kRequester, "", 9));
    EXPECT_EQ(TakeReports(), (std::vector<SEEN_REPORT>{Line("Rowan已接受编队战斗", kAnswerColour),
                                                        Line("Holm接受军团战", kAnswerColour),
                                                        Line("拒绝对方编队战斗", kAnswerColour),
                                                        Line("取消编队战斗邀请", 0x82FF85)}));
    EXPECT_EQ(Boxes(37), 0);
}

TEST_F(PartyRequestHandlers, ServerTimersAreFollowedUpToTheirCap)
{
    CUnitTimerList& timers = g_pMyGear->m_TimerList;
    for (int32_t id = 1; id <= 70; ++id) app->FieldSocketTimerStartTimer(Timer(id));
    EXPECT_EQ(timers.m_Entries.size(), 64u);
    const int32_t stop = 3;
    app->FieldSocketTimerPauseTimer(std::span(reinterpret_cast<const uint8_t*>(&stop), 4));
    EXPECT_EQ(timers.m_Entries[2].bPaused, 1);
    app->FieldSocketTimerStopTimer(std::span(reinterpret_cast<const uint8_t*>(&stop), 4));
    EXPECT_EQ(timers.m_Entries.size(), 63u);
    const auto cut = Timer(80);
    app->FieldSocketTimerStartTimer(std::span(cut).first(63));
    EXPECT_EQ(timers.m_Entries.size(), 63u);
}

TEST_F(PartyRequestHandlers, LessonResultsAreKeptUpToTheirCap)
{
    CTutorial tutorial;
    orv::ByteWriter list;
    list.write(uint32_t{70});
    for (int32_t lesson = 1; lesson <= 70; ++lesson) list.write(lesson).write(uint8_t{lesson % 2 == 0}).pad(3);
    const auto body = list.release();
    app->FieldSocketTutorialStartOK(std::span(body).first(body.size() - 1));
    EXPECT_TRUE(tutorial.m_LessonResults.empty()) << "lessons that do not fit drop the message";
    app->FieldSocketTutorialStartOK(body);
    EXPECT_EQ(tutorial.m_LessonResults.size(), CTutorial::MAX_LESSON_RESULTS);

    orv::ByteWriter passed;
    passed.write(int32_t{1}).pad(24);
    app->FieldSocketTutorialCompleteOK(passed.release());
    EXPECT_EQ(tutorial.m_LessonResults[0].byResult, 1);
}

TEST_F(PartyRequestHandlers, FormationInformationIsKeptAndNoLongerAwaited)
{
    if (!g_pMyGear->m_pFormation) g_pMyGear->m_pFormation = std::make_unique<CFormation>();
    CFormation& formation = *g_pMyGear->m_pFormation;
    std::vector<uint8_t> record(60);
    for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(i + 1);
    app->IMSocketPartyInfo(std::vector<uint8_t>(record.begin(), record.end() - 1));
    EXPECT_EQ(formation.IsPartyInfoPending(), 1) << "a cut record is dropped";
    app->IMSocketPartyInfo(record);
    EXPECT_EQ(formation.IsPartyInfoPending(), 0);
    EXPECT_TRUE(std::equal(record.begin(), record.end(), formation.GetPartyInfo()));
}
