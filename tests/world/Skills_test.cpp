// Skills on the own craft with time injected: each kind's walk through its states, the refusal
// texts of the start check, the requests with their exact bodies, the group ends, the charged
// skill around a shot and the guard spheres.
#include "OwnCraftFixture.h"
#include "SkillFixture.h"

#include "data/Item.h"
#include "data/ItemKind.h"
#include "data/OptionRecords.h"
#include "engine/Camera.h"
#include "net/MessageTypes.h"
#include "omiwriter/OmiWriter.h"
#include "ui/MessageList.h"
#include "world/AttackManager.h"
#include "world/CityPilot.h"
#include "world/Formation.h"
#include "world/OtherGear.h"
#include "world/UnitFixtures.h"

#include "faces/WorldServices.h"
#include "support/FakeWindows.h"
#include "world/MyGearCinema.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"
#include "world/MyGearTargeting.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// Checks the own craft's skills by their states, the system lines they print and the bytes they
// send. A test caches a definition and owns the skill through Own, then starts it with UseSkill,
// or skips the start check with ListUsingSkill and Activate. Skill time passes only through Tick,
// and the server's answers are played by calling OnPrepareOk and Activate on the skill, so a state
// can be pinned to the millisecond. Table rows share one craft and one manager, so what a row
// changes must be undone before the next.
constexpr uint32_t kGrey = 0xC8C8C8;

// Adds a skill manager and a formation to the base fixture's craft where it has none. Its helpers
// reach both through gear, so they work only after SetUp.
class OwnSkills : public OwnCraftAgainstServer
{
protected:
    void SetUp() override
    {
        // The base comes first, since the lines after it already reach through gear.
        OwnCraftAgainstServer::SetUp();
        if (!gear->m_pSkillManager) gear->m_pSkillManager = std::make_unique<CSkillManager>();
        if (!gear->m_pFormation) gear->m_pFormation = std::make_unique<CFormation>();
        gear->Pilot().Record().CharacterUniqueNumber = 0x4455;
        // The tests count on exactly 100 points: a cost of 101 is refused by one point, and a cost
        // of 30 leaves 70.
        gear->Pilot().Record().CurrentSP = 100;
    }
    CSkillManager& Skills() { return *gear->m_pSkillManager; }

    // A skill of that number and kind, owned, with the rest set by `more`.
    CSkill* Own(int32_t number, uint8_t kind, const std::function<void(ITEM_INFO&)>& more = {})
    {
        // The definition goes into the cache first, because the owned skill is then made from the
        // number alone.
        PutSkillInfo(number, kind, more);
        // The unique number keeps only the last three digits: 7811011 gives 0x9000 + 11, which the
        // message bodies below repeat. Two skills whose numbers end in the same three digits would
        // share it.
        return OwnSkill(Skills(), number, 0x9000 + static_cast<uint64_t>(number % 1000));
    }
    // One frame of `ms` milliseconds of the skill manager.
    void Tick(float ms)
    {
        // The application takes seconds, the tables give milliseconds. Tick(0) still runs a whole
        // frame, so a skill can change state without any time passing.
        app->SetElapsed(ms / 1000.0f);
        Skills().Tick();
    }
    // The system lines as the chat window or, without one, the message list keeps them.
    size_t LineCount() const
    {
        if (const IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>())
            return chat->GetLineCount();
        return app->GetMessageList()->GetPendingLines().size();
    }
    // Returns a copy of the newest line. With no line at all the text is empty and the colour is
    // left as it was, so callers set theirs to 0 first.
    std::string LastLine(uint32_t* colour = nullptr) const
    {
        if (const IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>())
        {
            if (chat->GetLineCount() == 0) return {};
            const CHAT_LINE& line = chat->GetLine(chat->GetLineCount() - 1);
            if (colour) *colour = line.colour;
            return line.text;
        }
        const auto& lines = app->GetMessageList()->GetPendingLines();
        if (lines.empty()) return {};
        if (colour) *colour = lines.back().dwColour;
        return lines.back().szText;
    }
    // Compares addresses only, without reading the skill itself.
    bool Listed(const CSkill* skill) const
    {
        const auto& list = gear->m_pSkillManager->GetUsingSkills();
        return std::find(list.begin(), list.end(), skill) != list.end();
    }
};

// One step of a walk: a frame of `ms`, the server's preparation answer or its use answer, then
// the state expected (-1: no longer listed).
enum class Step
{
    Frame,
    PrepareOk,
    UseOk,
};
struct WALK_STEP
{
    Step step;
    // Counts for Frame steps only; the two answers take no time and carry 0.
    float ms;
    // In the walks 1 is the preparation asked for, 2 the cast, 3 the use asked for, 4 active, 5
    // the wait for reuse, and 6 the last frame before the skill leaves the list.
    int32_t state;
};
} // namespace

// Walks one skill per row through its whole life and checks the state after each step, so a
// transition that comes a frame or a millisecond early or late shows up at its own step.
TEST_F(OwnSkills, EachKindWalksItsStateTable)
{
    using enum Step;
    const struct
    {
        const char* name;
        int32_t number;
        uint8_t kind;
        // Chooses the way in. With 500 the first frame goes to 1 and waits for the preparation's
        // answer; with 0 the first frame goes straight to 2 and the next one to 3.
        uint16_t castMs;
        // The reuse time counts from the use, not from the end of the active time. In the duration
        // row 999 + 1 ms end the active 1000, and 2000 more already complete the 3000 and give
        // state 6.
        uint32_t activeMs, reuseMs;
        bool cinema;
        std::vector<WALK_STEP> walk;
    } cases[] = {
        {"passive: active by itself", 7811001, SKILL_KIND_PASSIVE, 0, 0, 0, false,
         {{Frame, 0, 2}, {Frame, 0, 4}, {Frame, 99999, 4}}},
        {"timed: one frame active, then its reuse wait", 7811011, SKILL_KIND_TIMED, 0, 0, 3000, false,
         {{Frame, 0, 2}, {Frame, 0, 3}, {UseOk, 0, 4}, {Frame, 16, 5}, {Frame, 2000, 5}, {Frame, 1000, 6}, {Frame, 0, -1}}},
        {"timed: no answer, active 2000 ms after the use", 7811021, SKILL_KIND_TIMED, 0, 0, 0, false,
         {{Frame, 0, 2}, {Frame, 0, 3}, {Frame, 2000, 3}, {Frame, 1, 4}}},
        {"toggle: active until ended", 7802011, SKILL_KIND_TIMED, 0, 0, 500, true,
         {{Frame, 0, 2}, {Frame, 0, 3}, {UseOk, 0, 4}, {Frame, 99999, 4}}},
        {"duration: active time, then reuse", 7812031, SKILL_KIND_DURATION, 0, 1000, 3000, false,
         {{Frame, 0, 2}, {Frame, 0, 3}, {UseOk, 0, 4}, {Frame, 999, 4}, {Frame, 1, 5}, {Frame, 2000, 6}, {Frame, 0, -1}}},
        {"formation: prepared, cast, active until ended", 7830021, SKILL_KIND_FORMATION, 500, 0, 0, false,
         {{Frame, 0, 1}, {PrepareOk, 0, 2}, {Frame, 499, 2}, {Frame, 1, 3}, {UseOk, 0, 4}, {Frame, 99999, 4}}},
        {"charged: the preparation unanswered for over 2000 ms", 7831031, SKILL_KIND_CHARGED, 500, 0, 0, false,
         {{Frame, 0, 1}, {Frame, 2000, 1}, {Frame, 1, 6}, {Frame, 0, -1}}},
    };
    // The unanswered rows pin a strict limit: a total of 2000 ms keeps the state and one more
    // changes it. A use without an answer then turns active (4), while a preparation without one
    // is given up (6).
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSkill* skill = Own(c.number, c.kind,
                            [&](ITEM_INFO& info)
                            {
                                info.StartupTime = c.castMs;
                                info.Time = c.activeMs;
                                info.ReattackTime = c.reuseMs;
                            });
        // A passive skill is not started here, yet the check below wants it listed: owning it is
        // enough.
        if (c.kind != SKILL_KIND_PASSIVE)
        {
            Skills().UseSkill(skill);
            uint32_t colour = 0;
            EXPECT_EQ(LastLine(&colour), "使用技能");
            EXPECT_EQ(colour, 0x00FF00u) << "a start notice";
        }
        // Stops the test here, as the walk means nothing for a skill that did not start. The last
        // line printed with the failure names the cause of a refusal.
        ASSERT_TRUE(Listed(skill)) << LastLine();
        // Starting only lists the skill and resets it; the first move comes with the first frame.
        EXPECT_EQ(skill->m_nState, SKILL_STATE_RESET);
        for (size_t i = 0; i < c.walk.size(); ++i)
        {
            const WALK_STEP& step = c.walk[i];
            // The toggle's cinema runs (the test has no cinema file to start one).
            gear->Cinema().m_bCinema = c.cinema ? 1 : 0;
            // One frame moves a skill by one state at most in these walks, which is why the rows
            // need two frames of 0 ms to get from the start to 2 and then 3.
            if (step.step == Frame) Tick(step.ms);
            if (step.step == PrepareOk) skill->OnPrepareOk();
            if (step.step == UseOk) skill->Activate();
            // A negative state stands for a skill that has left the list, so its own state is not
            // looked at.
            if (step.state < 0)
                EXPECT_FALSE(Listed(skill)) << "step " << i;
            else
                EXPECT_EQ(skill->m_nState, step.state) << "step " << i;
        }
        if (c.kind == SKILL_KIND_CHARGED)
        {
            // The manager keeps a charged state of its own, which still reads finished after the
            // skill has left the list.
            EXPECT_EQ(Skills().m_nChargedState, SKILL_STATE_FINISHED);
        }
        // Ends what the row left running, such as the toggle still active after 99999 ms, so that
        // it cannot influence the next row's start.
        Skills().CancelAllSkills();
        gear->Cinema().m_bCinema = 0;
    }
}

// Each row sets up one cause of refusal and tries to start a timed skill. The start must name that
// cause in grey, or stay silent, and change neither the list nor the last used skill.
TEST_F(OwnSkills, ARefusedStartNamesItsCauseAndLeavesNoTrace)
{
    // These three are owned ahead of the table so that a row can fetch one by number with
    // FindSkill and list it as already running.
    Own(7803031, SKILL_KIND_DURATION);      // stealth
    Own(7820051, SKILL_KIND_TIMED);         // exclusive siege
    Own(7800041, SKILL_KIND_DURATION);      // multi-target
    const struct
    {
        const char* name;
        int32_t number;
        // Runs after the timed kind is set, so a row can replace the kind or add a target type, a
        // cost or a parameter.
        std::function<void(ITEM_INFO&)> definition;
        // Runs once the tried skill is owned and before the list is copied, so skills that it
        // lists belong to the expected result.
        std::function<void(CMyGear&, CSkillManager&)> world;
        const char* text; // null: refused without a line
    } cases[] = {
        {"toggle while dying",
         7802011,
         {},
         [](CMyGear& g, CSkillManager&) { g.m_nUnitState = UNIT_STATE_DYING; },
         "技能无法使用"},
        {"toggle while a skill holds the steering",
         7802021,
         {},
         [](CMyGear& g, CSkillManager&)
         {
             g.Landing().m_nSteeringMode = 1;
             g.Flight().SetHold(1);
         },
         "技能无法使用"},
        {"weapon class not worn", 7811011, [](ITEM_INFO& i) { i.ApplyKind = '+'; }, nullptr,
         "技能适用的武器没有安装"},
        {"ground-only in the air",
         7822031,
         {},
         [](CMyGear& g, CSkillManager&) { g.Landing().m_nSteeringMode = 1; },
         "只能在地面上使用的技能"},
        {"air-only on the ground", 7820061, {}, nullptr, "只能在空中使用的技能"},
        {"air-only while held",
         7820061,
         {},
         [](CMyGear& g, CSkillManager&)
         {
             // Steering mode 1 gets the skill past the air check that refuses it in the row above;
             // only then does the suspended control become the cause that is named.
             g.Landing().m_nSteeringMode = 1;
             g.Input().m_bControlSuspended = 1;
         },
         "停止状态无法使用[S7820061]技能"},
        {"targeted while a charged skill runs", 7811131,
         [](ITEM_INFO& i) { SetSkillKind(i, SKILL_KIND_TIMED, 1); },
         [](CMyGear&, CSkillManager& s) { s.m_nChargedState = SKILL_STATE_ACTIVE; },
         "群体技能和单体技能不能重复使用"},
        {"formation skill alone", 7811041, [](ITEM_INFO& i) { SetSkillKind(i, SKILL_KIND_TIMED, 2); },
         nullptr, "编队时使用的技能"},
        {"exclusive beside another",
         7821041,
         {},
         [](CMyGear&, CSkillManager& s) { s.ListUsingSkill(s.FindSkill(7820051)); },
         "不能和[S7820051]技能同时使用"},
        {"second targeted skill", 7811051, [](ITEM_INFO& i) { SetSkillKind(i, SKILL_KIND_TIMED, 1); },
         [](CMyGear&, CSkillManager& s)
         {
             // The running skill has target type 21 and the tried one type 1, so the refusal does
             // not depend on the two types being equal.
             PutSkillInfo(7811061, SKILL_KIND_TIMED, [](ITEM_INFO& i) { SetSkillKind(i, SKILL_KIND_TIMED, 21); });
             s.ListUsingSkill(OwnSkill(s, 7811061));
         },
         "发动其他目标型技能"},
        {"too few skill points", 7811071, [](ITEM_INFO& i) { i.SkillPoints = 101; }, nullptr, "技能点不足"},
        {"second multi-target", 7801011, [](ITEM_INFO& i) { i.ParamKind[3] = 39; },
         [](CMyGear&, CSkillManager& s) { s.ListUsingSkill(s.FindSkill(7800041)); },
         "多目标攻击和地面轰炸不可以同时使用"},
        {"shop where shops are not allowed", 7811081, [](ITEM_INFO& i) { i.ParamKind[0] = 163; }, nullptr,
         "这里不可以开设商店"},
        {"anything while stealthed",
         7811091,
         {},
         [](CMyGear&, CSkillManager& s) { s.ListUsingSkill(s.FindSkill(7803031)); },
         "[隐形]使用技能时不能发动技能"},
        {"anything while dead",
         7811101,
         {},
         [](CMyGear& g, CSkillManager&) { g.m_nUnitState = UNIT_STATE_DEAD; },
         "技能无法使用"},
        {"no shop skill on a city map",
         7811111,
         {},
         [](CMyGear& g, CSkillManager&) { g.Pilot().Record().MapIndex = 2003; },
         nullptr},
        {"member summon on an event map", 7811121, [](ITEM_INFO& i) { i.ParamKind[0] = 149; },
         [](CMyGear& g, CSkillManager&) { g.Pilot().Record().MapIndex = kEventMap; },
         "活动地图无法使用S7811121技能"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSkill* skill = Own(c.number, SKILL_KIND_TIMED, c.definition);
        if (c.world) c.world(*gear, Skills());
        const size_t lines = LineCount();
        // A copy, not a reference, since the start that follows works on the manager's own list.
        const std::vector<CSkill*> listed = Skills().GetUsingSkills();
        Skills().UseSkill(skill);
        EXPECT_EQ(Skills().GetUsingSkills(), listed);
        // Holds for every row only because no start in this test succeeds.
        EXPECT_EQ(Skills().GetLastUsedSkill(), 0);
        uint32_t colour = 0;
        if (c.text)
        {
            EXPECT_EQ(LastLine(&colour), c.text);
            EXPECT_EQ(colour, kGrey);
        }
        else
            EXPECT_EQ(LineCount(), lines);
        // Back to a craft that may start anything.
        gear->m_nUnitState = UNIT_STATE_NORMAL;
        // Every field that a row's world step may change is put back. Mode 1 left over from the
        // ground-only row, for example, would take away the cause that the next row, air-only on
        // the ground, expects.
        gear->Landing().m_nSteeringMode = 0;
        gear->Input().m_bControlSuspended = 0;
        gear->Flight().SetHold(0);
        Skills().m_nChargedState = 0;
        // Undoes the city and event maps, and the list is emptied below so that no skill a row
        // listed blocks a later start.
        gear->Pilot().Record().MapIndex = kGroundMap;
        while (!Skills().GetUsingSkills().empty()) Skills().RemoveUsingSkill(Skills().GetUsingSkills()[0]->GetNumber());
    }
}

TEST_F(OwnSkills, AShopSkillStartedOnTheShopTileTakesThePilotOutOfItsFormation)
{
    ASSERT_NE(g_pCityPilot, nullptr);
    // Allows shops on this map; without the flag the same kind of skill is refused, as a row of
    // the table above shows.
    GetAppCraftFlags()->bPersonalShopMap = 1;
    // Gives the craft a formation to leave.
    gear->m_pFormation->OnCreateOk(orv::ByteWriter().write(uint64_t{0x77}).bytes());
    gear->Landing().m_byTileType = 23; // the craft's tile says nothing of where the pilot stands
    // The number of leave messages expected so far: 0 after the pass off the tile, 1 after the
    // pass on it.
    size_t leaves = 0;
    // Off the tile comes first, so that pass can demand that no leave message has gone out at all.
    for (const int32_t onTile : {0, 1})
    {
        SCOPED_TRACE(onTile);
        g_pCityPilot->m_bOnTile23 = onTile;
        // The passes use 7811081 and 7811091, so the second starts a skill of its own and not the
        // one already in the list.
        CSkill* shop = Own(7811081 + 10 * onTile, SKILL_KIND_TIMED, [](ITEM_INFO& i) { i.ParamKind[0] = 163; });
        Skills().UseSkill(shop);
        EXPECT_TRUE(Listed(shop)) << "the step never refuses";
        leaves += static_cast<size_t>(onTile);
        EXPECT_EQ(Messages(ServerChannel::IM, T_IC_PARTY_LEAVE, leaves).size(), leaves);
        EXPECT_EQ(std::ranges::count(SystemLines(), std::string("已从编队退出")), onTile);
    }
    // The tile mark and the shop flag are reached through globals, not through the fixture's
    // craft, so they are put back by hand.
    g_pCityPilot->m_bOnTile23 = 0;
    gear->Landing().m_byTileType = 0;
    GetAppCraftFlags()->bPersonalShopMap = 0;
}

TEST_F(OwnSkills, RequestsGoWithTheirExactBodies)
{
    // The use request names the craft by this index, so it has to be set before the skill asks.
    gear->Pilot().Record().ClientIndex = kOwnIndex;
    // A targeted skill on the own craft: its use names the own craft as user and target.
    CSkill* targeted = Own(7811011, SKILL_KIND_TIMED, [](ITEM_INFO& i) { SetSkillKind(i, SKILL_KIND_TIMED, 1); });
    Skills().UseSkill(targeted);
    EXPECT_EQ(Skills().m_bAwaitingTarget, 1);
    EXPECT_EQ(Skills().SelectSelfAsTarget(), 1);
    // Two frames of no time: the first takes the skill to its cast state, the second sends the
    // request.
    Tick(0);
    Tick(0);
    orv::ByteWriter use;
    // 0x9000 + 11 is the unique number that Own gives to 7811011. The two indices after it are the
    // user and the target, here the same craft.
    use.write(uint64_t{0x9000 + 11}).write(int32_t{7811011}).write(0u).write(kOwnIndex).write(kOwnIndex).write(0u);
    EXPECT_EQ(Field(T_FC_SKILL_USE_SKILL, 1).at(0), TypedMessage(T_FC_SKILL_USE_SKILL, use.bytes()));
    EXPECT_EQ(Skills().m_nTargetIndex, 0) << "the chosen target is spent";

    // A skill with a cast time asks to prepare first and pays its points then.
    CSkill* prepared = Own(7830021, SKILL_KIND_FORMATION,
                           [](ITEM_INFO& i)
                           {
                               // Any cast time above 0 makes the skill ask for its preparation
                               // first, so a single frame is enough for the request below.
                               i.StartupTime = 400;
                               i.SkillPoints = 30;
                           });
    Skills().UseSkill(prepared);
    Tick(0);
    orv::ByteWriter prepare;
    prepare.write(uint64_t{0x9000 + 21}).write(int32_t{7830021}).write(0u);
    EXPECT_EQ(Field(T_FC_SKILL_PREPARE_USE, 1).at(0), TypedMessage(T_FC_SKILL_PREPARE_USE, prepare.bytes()));
    // 100 - 30 = 70: the points are gone with the request, before any answer has come.
    EXPECT_EQ(gear->Pilot().Record().CurrentSP, 70);
    uint32_t colour = 0;
    EXPECT_EQ(LastLine(&colour), "发动[S7830021]技能");
    EXPECT_EQ(colour, 0x00FF00u);

    // Its end cancels it at the server: one 26-byte message.
    prepared->Activate();
    // Setting the ended state is itself what sends the cancel message and prints the line; no
    // separate call is needed.
    prepared->SetState(SKILL_STATE_ENDED);
    orv::ByteWriter cancel;
    // 8 + 4 + 4 + 4 + 4 = 24 bytes of body, which the two bytes of the message type bring to 26.
    cancel.write(uint64_t{0x9000 + 21}).write(int32_t{7830021}).write(0u).write(0u).write(0u);
    EXPECT_EQ(Field(T_FC_SKILL_CANCEL_SKILL, 1).at(0), TypedMessage(T_FC_SKILL_CANCEL_SKILL, cancel.bytes()));
    EXPECT_EQ(LastLine(), "解除[S7830021]技能");

    // The consent to a member's skill echoes the stored request's numbers, then forgets it.
    orv::ByteWriter request;
    // 20 + 4 + 4 + 4 + 2 + 2 + 4 = 40 bytes, the exact size that the stored request takes.
    request.writeFixedString("Ivy", 20).write(11u).write(12u).write(7850011u).write(uint16_t{3001}).write(uint16_t{2}).write(77u);
    const std::vector<uint8_t> stored = request.bytes();
    // The span's fixed extent is not checked against the vector, so the bytes written above must
    // add up to 40.
    Skills().StoreConfirmRequest(std::span<const uint8_t, 40>(stored.data(), 40));
    EXPECT_TRUE(Skills().HasConfirmRequest());
    Skills().SendConfirmUseAck(0);
    orv::ByteWriter ack;
    // Of the request only 11, 12, 7850011 and 77 come back; the name and the two 16-bit numbers
    // are left out.
    ack.write(1u).write(11u).write(12u).write(7850011u).write(77u);
    EXPECT_EQ(Field(T_FC_SKILL_CONFIRM_USE_ACK, 1).at(0),
              TypedMessage(T_FC_SKILL_CONFIRM_USE_ACK, ack.bytes()));
    EXPECT_FALSE(Skills().HasConfirmRequest());
}

// Four skills are running at once, and each group end must take its own and spare the others. The
// steps build on each other: a skill that survives one end is the subject of the next.
TEST_F(OwnSkills, GroupEndsTakeTheirSkillsAndKeepTheRest)
{
    // Lists and activates a skill directly, past the start check and the requests, so that any
    // kind is active at once.
    auto activeOf = [&](int32_t number, uint8_t kind, uint32_t activeMs, uint32_t flags)
    {
        CSkill* skill = Own(number, kind,
                            [&](ITEM_INFO& i)
                            {
                                i.Time = activeMs;
                                i.ReattackTime = 5000;
                                // Flag 0x1 is what makes the first skill persistent; the others
                                // get 0.
                                i.Flags = flags;
                            });
        Skills().ListUsingSkill(skill);
        skill->Activate();
        return skill;
    };
    CSkill* persistent = activeOf(7812011, SKILL_KIND_DURATION, 1000, 0x1);
    CSkill* longOne = activeOf(7812021, SKILL_KIND_DURATION, 60000, 0);
    // One millisecond short of a minute. With the 60000 of the skill above, it pins the limit:
    // exactly a minute survives death, 59999 ms do not.
    CSkill* shortOne = activeOf(7812041, SKILL_KIND_DURATION, 59999, 0);
    CSkill* party = activeOf(7830011, SKILL_KIND_FORMATION, 0, 0);

    Skills().CancelSkillsOnDeath();
    EXPECT_TRUE(Listed(persistent)) << "a persistent skill keeps its timers";
    EXPECT_EQ(persistent->m_nState, SKILL_STATE_ENDED);
    EXPECT_TRUE(Listed(longOne) && longOne->m_nState == SKILL_STATE_ACTIVE) << "a minute or more outlasts death";
    EXPECT_FALSE(Listed(shortOne));
    EXPECT_FALSE(Listed(party));

    // Death has already taken the formation skill, so it is activated again to give the party's
    // end something to take.
    activeOf(7830011, SKILL_KIND_FORMATION, 0, 0);
    Skills().CancelPartySkills();
    EXPECT_FALSE(Skills().FindUsingSkill(7830011));
    EXPECT_TRUE(Listed(longOne));

    Skills().CancelAllSkills();
    // The long skill that outlasted death goes here. The persistent one stays in the list, as it
    // is already in its reuse wait.
    EXPECT_EQ(Skills().GetUsingSkills(), std::vector<CSkill*>{persistent});

    // Another toggle becoming active ends the running ones; they leave the list at their end.
    gear->Cinema().m_bCinema = 1;
    CSkill* toggleA = activeOf(7802011, SKILL_KIND_TIMED, 0, 0);
    CSkill* toggleB = activeOf(7802021, SKILL_KIND_TIMED, 0, 0);
    // The argument is the toggle to keep, not the one to end.
    Skills().CancelGroupSkills(7802021);
    EXPECT_EQ(toggleA->m_nState, SKILL_STATE_ENDED);
    EXPECT_TRUE(Listed(toggleA));
    EXPECT_EQ(toggleB->m_nState, SKILL_STATE_ACTIVE);
    // 5000 ms are the whole reuse time, which finishes the ended toggle; the frame of 0 ms after
    // it takes the toggle off the list.
    Tick(5000);
    Tick(0);
    EXPECT_FALSE(Listed(toggleA));
    gear->Cinema().m_bCinema = 0;
}

TEST_F(OwnSkills, AChargedSkillIsCancelledWhilePreparingAndRidesTheShotOnceActive)
{
    CSkill* charged = Own(7831011, SKILL_KIND_CHARGED, [](ITEM_INFO& i) { i.StartupTime = 300; });
    Skills().UseSkill(charged);
    Tick(0);
    ASSERT_EQ(Skills().m_nChargedState, SKILL_STATE_REQUESTED);
    // Not a plain read: asked while the preparation is still unanswered, it gives 0 and cancels
    // the skill. The message, the line and the removal checked below all follow from this call.
    EXPECT_EQ(Skills().GetPreparedSkillNumber(), 0);
    orv::ByteWriter cancel;
    cancel.write(uint64_t{0x9000 + 11}).write(int32_t{7831011}).write(0u);
    EXPECT_EQ(Field(T_FC_SKILL_CANCEL_PREPARE, 1).at(0),
              TypedMessage(T_FC_SKILL_CANCEL_PREPARE, cancel.bytes()));
    EXPECT_EQ(LastLine(), "取消[S7831011]技能发动");
    EXPECT_FALSE(Listed(charged));

    Skills().UseSkill(charged);
    Tick(0);
    charged->OnPrepareOk();
    // The 300 ms are the whole cast time, so this one frame also sends the use request.
    Tick(300);
    ASSERT_EQ(charged->m_nState, SKILL_STATE_USE_SENT);
    EXPECT_EQ(Skills().GetAwaitingSkillNumber(), 7831011);
    charged->Activate();
    // The same question that cancelled the skill before now gives its number, because the skill is
    // active.
    EXPECT_EQ(Skills().GetPreparedSkillNumber(), 7831011);
    Skills().EndPreparedSkill();
    EXPECT_EQ(charged->m_nState, SKILL_STATE_ENDED);
}

TEST_F(OwnSkills, AChargedSkillWithACastTimeStartsThePrimaryBurstAfreshWhenItAsksToBeUsed)
{
    const struct
    {
        uint16_t castMs;
        bool cleared;
    } cases[] = {{300, true}, {0, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.castMs);
        // 7831011 for the cast time of 300 and 7831021 for none, so each row has a definition of
        // its own.
        CSkill* charged = Own(7831011 + 10 * (c.castMs == 0), SKILL_KIND_CHARGED,
                              [&](ITEM_INFO& i) { i.StartupTime = c.castMs; });
        // A reference into the craft, shared by both rows; the four words are therefore filled
        // anew each time.
        WEAPON_FIRE_STATE& fire = gear->m_PrimaryFire;
        fire.bFiring = 1;
        fire.fReload = 0.5f;
        fire.nSide = 1;
        fire.fInterval = 0.25f;
        Skills().UseSkill(charged);
        Tick(0);
        if (c.castMs) charged->OnPrepareOk();
        // Both rows reach the use request here. With 300 the states run 1, the answer's 2, then 3
        // once the cast is over; with 0 the two frames alone give 2 and 3.
        Tick(c.castMs);
        ASSERT_EQ(charged->m_nState, SKILL_STATE_USE_SENT);
        EXPECT_EQ(fire.bFiring, c.cleared ? 0 : 1);
        EXPECT_EQ(fire.fReload, c.cleared ? 0.0f : 0.5f);
        EXPECT_EQ(fire.nSide, c.cleared ? 0 : 1);
        EXPECT_EQ(fire.fInterval, 0.25f) << "three words only";
        Skills().CancelAllSkills();
    }
}

TEST_F(OwnSkills, TheStoppedSiegeSkillEndingPutsTheViewBackWhenTheOptionAsksWhateverItsKind)
{
    ASSERT_NE(g_pSystemOption, nullptr);
    ASSERT_NE(g_pCamera, nullptr);
    g_pSystemOption->nViewMode = 1;
    for (const uint8_t kind : {SKILL_KIND_DURATION, SKILL_KIND_TIMED})
    {
        SCOPED_TRACE(static_cast<int>(kind));
        // Set back for each kind, so that the 1 checked below can only come from this skill's end.
        g_pCamera->m_nViewMode = 0;
        // Adding the kind gives each pass a number and a definition of its own.
        CSkill* siege = Own(7820061 + kind, kind);
        siege->Activate();
        siege->SetState(SKILL_STATE_ENDED);
        EXPECT_EQ(g_pCamera->m_nViewMode, 1);
    }
    g_pSystemOption->nViewMode = 0;
    g_pCamera->m_nViewMode = 0;
}

TEST_F(OwnSkills, OnlyASphereSwitchedOnGuards)
{
    CSkillManager& skills = Skills();
    // Sphere 0 reaches 100 around the origin and sphere 1 reaches 10 around x = 500, far enough
    // apart that no point lies in both.
    skills.SetSphereRadius(0, 100.0f);
    skills.SetSphereCentre(0, 0.0f, 0.0f, 0.0f);
    skills.SetSphereRadius(1, 10.0f);
    skills.SetSphereCentre(1, 500.0f, 0.0f, 0.0f);
    const struct
    {
        int on0, on1;
        D3DXVECTOR3 point;
        // The surface itself still guards: x = 100 is inside and 100.1 is not. A point within a
        // sphere that is off does not count, as x = 50 shows with only sphere 1 on.
        bool guarded;
    } cases[] = {
        {0, 0, {0, 0, 0}, false},     {1, 0, {100, 0, 0}, true},  {1, 0, {100.1f, 0, 0}, false},
        {0, 1, {50, 0, 0}, false},    {0, 1, {505, 0, 0}, true},  {1, 1, {505, 0, 0}, true},
    };
    for (const auto& c : cases)
    {
        skills.SetSphereActive(0, c.on0);
        skills.SetSphereActive(1, c.on1);
        // An index beyond the spheres must be ignored and leave the result to the two switched
        // above.
        skills.SetSphereActive(7, 1); // not a sphere
        EXPECT_EQ(skills.IsInGuardSphere(c.point.x, c.point.y, c.point.z), c.guarded)
            << c.on0 << c.on1 << " at " << c.point.x;
    }
    EXPECT_EQ(skills.GetSphereRadius(2), 0.0f);
}

TEST_F(OwnSkills, APickWithinFiftyPixelsOfTheOwnCraftTargetsItElseTheSkillIsCancelled)
{
    // The craft's point and the cursors below must lie on the screen, or the rows would fail for
    // another reason than their distance.
    ASSERT_GT(GetAppBackBufferWidth(), 300u);
    ASSERT_GT(GetAppBackBufferHeight(), 200u);
    gear->Pilot().Record().ClientIndex = kOwnIndex;
    gear->m_nScreenX = 200;
    gear->m_nScreenY = 150;
    const struct
    {
        int32_t number;
        uint8_t targetType;
        // The craft stands at x = 200 and the cursor keeps its height, so 249 is 49 pixels away
        // and picks it, while 250 is exactly 50 and no longer does.
        int cursorX;
        int result;
        uint16_t target;
        const char* line;
    } cases[] = {
        {7811011, 1, 249, 1, kOwnIndex, nullptr},
        {7811021, 1, 250, 0, 0, "没有抓到目标,技能取消"},
        {7811031, 24, 210, 0, 0, "[S7811031]技能无法给自己使用"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.number);
        CSkill* skill = Own(c.number, SKILL_KIND_TIMED, [&](ITEM_INFO& i) { SetSkillKind(i, SKILL_KIND_TIMED, c.targetType); });
        Skills().UseSkill(skill);
        ASSERT_EQ(Skills().m_bAwaitingTarget, 1);
        gear->Targeting().m_ptCursor = POINT{c.cursorX, 150};
        EXPECT_EQ(Skills().CheckTarget(), c.result);
        EXPECT_EQ(Skills().m_nTargetIndex, c.target);
        // The wait for a target ends whether the pick succeeds or not.
        EXPECT_EQ(Skills().m_bAwaitingTarget, 0);
        // Only a successful pick leaves the skill in the list; a miss or a refusal takes it off.
        EXPECT_EQ(Listed(skill), c.result == 1);
        if (c.line)
        {
            EXPECT_EQ(LastLine(), c.line);
        }
        // The later rows expect a target index of 0, so the target chosen here is given up first.
        Skills().CancelSkillTarget(c.number);
    }
}

TEST_F(OwnSkills, APickTakesTheNearestCraftDrawnOnTheScreenAndVisible)
{
    gear->m_nScreenX = -1000; // the own craft is off the screen
    const struct
    {
        uint16_t index;
        int screenX;
        int alpha;
    } crafts[] = {
        {0x0301, 430, 255}, // on the screen, 30 from the cursor
        {0x0302, 410, 0},   // nearer, but invisible
        {0x0303, -5, 255},  // in sight and near the cursor, but its point is off the screen
    };
    for (const auto& c : crafts)
    {
        // release() hands the craft over: from here on the scene's map holds it by a plain
        // pointer.
        COtherGear* craft = g_pScene->m_OtherGears[c.index] = MakeUnit<COtherGear>(c.index).release();
        craft->m_nScreenX = c.screenX;
        craft->m_nScreenY = 150;
        craft->m_nAlpha = c.alpha;
        // The craft that must be picked has this flag off, so a pick does not depend on it.
        craft->m_bInSight = c.index == 0x0303;
    }
    CSkill* skill = Own(7811041, SKILL_KIND_TIMED, [](ITEM_INFO& i) { SetSkillKind(i, SKILL_KIND_TIMED, 1); });
    Skills().UseSkill(skill);
    gear->Targeting().m_ptCursor = POINT{400, 150};
    // The cursor at 400 is 10 from the invisible craft and 30 from the visible one; the nearer one
    // is passed over for its alpha of 0.
    EXPECT_EQ(Skills().CheckTarget(), 1);
    EXPECT_EQ(Skills().m_nTargetIndex, 0x0301);
    gear->Targeting().m_ptCursor = POINT{20, 150};
    Skills().UseSkill(Own(7811051, SKILL_KIND_TIMED, [](ITEM_INFO& i) { SetSkillKind(i, SKILL_KIND_TIMED, 1); }));
    EXPECT_EQ(Skills().CheckTarget(), 0) << "a craft whose point is off the screen is not picked";
}

TEST_F(OwnSkills, ASkillInUseKeepsItsTimedEntryUntilItEnds)
{
    // Keeps the entries it is given, as the window does.
    struct EntryKeepingWindow : CFakeTimedItemWindow
    {
        struct ENTRY
        {
            int32_t number;
            int32_t ownerKey;
        };
        void AddEntry(int32_t number, int32_t ownerKey) override { entries.push_back({number, ownerKey}); }
        // Numbers that differ only in the last digit count as one skill: 7830021 and 7830022 both
        // give 783002. A key of -1 takes the entries of every owner.
        void RemoveEntry(int32_t number, int32_t key) override
        {
            std::erase_if(entries, [&](const ENTRY& e)
                          { return e.number / 10 == number / 10 && (key == -1 || e.ownerKey == key); });
        }
        bool HasEntry(int32_t number) const
        {
            return std::any_of(entries.begin(), entries.end(), [&](const ENTRY& e) { return e.number == number; });
        }
        std::vector<ENTRY> entries;
    } window;
    CFakeWindows windows;
    // The fake windows hold only the address; window is declared before them and so is destroyed
    // after them.
    windows.items.timedItemWindowFace = &window;
    // With a cast time the entry comes at the start; without one when the skill becomes active.
    CSkill* cast = Own(7830021, SKILL_KIND_FORMATION, [](ITEM_INFO& i) { i.StartupTime = 400; });
    Skills().UseSkill(cast);
    EXPECT_TRUE(window.HasEntry(7830021));
    CSkill* timed = Own(7812031, SKILL_KIND_DURATION,
                        [](ITEM_INFO& i)
                        {
                            i.Time = 1000;
                            i.ReattackTime = 1000;
                        });
    Skills().UseSkill(timed);
    EXPECT_FALSE(window.HasEntry(7812031));
    Tick(0);
    Tick(0);
    timed->Activate();
    EXPECT_TRUE(window.HasEntry(7812031));
    // Its active time over, the entry goes; the party end takes the other.
    Tick(1000);
    EXPECT_EQ(timed->m_nState, SKILL_STATE_ENDED);
    EXPECT_FALSE(window.HasEntry(7812031));
    // The formation skill is still waiting for its preparation's answer, so its entry must go even
    // though it never became active.
    Skills().CancelPartySkills();
    EXPECT_FALSE(window.HasEntry(7830021));
}

TEST_F(OwnSkills, AnEnemyOnlySkillTakesTheOtherNationAndTheDuelAndGuildWarOpponentsOfTheOwn)
{
    constexpr uint16_t kCraft = 0x0207;
    COtherGear* craft = g_pScene->m_OtherGears[kCraft] = MakeUnit<COtherGear>(kCraft).release();
    craft->m_bInSight = 1;
    craft->m_nScreenX = 300;
    craft->m_nScreenY = 150;
    // Puts the own craft off the screen, so that it cannot be the one picked.
    gear->m_nScreenX = -1;
    gear->Targeting().m_ptCursor = POINT{300, 150};
    const struct
    {
        const char* name;
        uint8_t influence;
        // Set on both craft, as an opponent is recognised by the state that the two share.
        int32_t flags; // on both craft
        uint16_t target;
    } cases[] = {
        {"own nation", 2, 0, 0},
        {"other nation", 4, 0, kCraft},
        {"duel opponent", 2, UNIT_FLAG_DUEL, kCraft},
        {"guild-war opponent", 2, UNIT_FLAG_GUILD_WAR, kCraft},
    };
    // Goes up by ten with each row, so every row tries another skill and the refusal text can be
    // checked for its exact number.
    int32_t number = 7811201;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        craft->m_Record.InfluenceType = c.influence;
        craft->m_nStateFlags = c.flags;
        gear->m_nStateFlags = c.flags;
        CSkill* skill = Own(number, SKILL_KIND_TIMED, [](ITEM_INFO& i) { SetSkillKind(i, SKILL_KIND_TIMED, 24); });
        Skills().UseSkill(skill);
        // Only the row of the same nation without a shared flag expects no target; the duel and
        // guild-war rows have that nation too, and their flag alone makes the difference.
        EXPECT_EQ(Skills().CheckTarget(), c.target ? 1 : 0);
        EXPECT_EQ(Skills().m_nTargetIndex, c.target);
        if (!c.target)
        {
            EXPECT_EQ(LastLine(), "[S" + std::to_string(number) + "]技能不能使用在自己势力");
        }
        Skills().CancelSkillTarget(number);
        number += 10;
    }
    gear->m_nStateFlags = 0;
}

TEST_F(OwnSkills, MultiTargetAndSiegeSkillsSetTheFireSlotsAndTheFlightModeUntilTheyEnd)
{
    // Owns the weapon items. The attack managers get plain pointers to them and belong to the
    // craft, which outlives this vector, so both managers are reset before the test ends.
    std::vector<std::unique_ptr<CItem>> weapons;
    for (const auto& [number, kind] : {std::pair{7100010u, uint8_t{0}}, std::pair{7200010u, ITEMKIND_MISSILE}})
    {
        const ITEM_INFO info = MakeItemInfo(number, kind, "weapon");
        g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&info), ITEM_INFO_SENT_SIZE});
        ITEM_INSTANCE record{};
        record.UniqueNumber = number;
        record.ItemNum = number;
        record.CurrentCount = 10;
        weapons.push_back(std::make_unique<CItem>(record));
    }
    gear->m_pPrimaryAttack = std::make_unique<CAttackManager>(weapons[0].get(), nullptr, 5.0f, 0);
    gear->m_pSecondaryAttack = std::make_unique<CAttackManager>(weapons[1].get(), nullptr, 5.0f, 0);
    const struct
    {
        int32_t number;
        uint8_t primarySlot, secondarySlot, flightMode;
        bool multiTarget;
    } cases[] = {
        {7800041, 1, 102, 1, true},
        {7800071, 1, 103, 3, true},
        {7820051, 4, 104, 2, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.number);
        CSkill* skill = Own(c.number, SKILL_KIND_DURATION);
        Skills().ListUsingSkill(skill);
        skill->Activate();
        EXPECT_EQ(gear->m_pPrimaryAttack->m_byFireMode, c.primarySlot);
        EXPECT_EQ(gear->m_pSecondaryAttack->m_byFireMode, c.secondarySlot);
        EXPECT_EQ(gear->Flight().m_bySkillMode, c.flightMode);
        EXPECT_EQ(Skills().m_pMultiTargetSkill == skill, c.multiTarget);
        // A weapon put on while the skill runs. Under a multi-target skill the new manager starts
        // in that skill's slot at once; under the siege skill it starts with the usual 101.
        const CAttackManager putOnMeanwhile(weapons[1].get(), nullptr, 5.0f, 0);
        EXPECT_EQ(putOnMeanwhile.m_byFireMode, c.multiTarget ? c.secondarySlot : 101);
        skill->SetState(SKILL_STATE_ENDED);
        // 1 and 101 are the slots without any skill, so the end has to restore both weapons and
        // the flight mode.
        EXPECT_EQ(gear->m_pPrimaryAttack->m_byFireMode, 1);
        EXPECT_EQ(gear->m_pSecondaryAttack->m_byFireMode, 101);
        EXPECT_EQ(gear->Flight().m_bySkillMode, 0);
        Skills().RemoveUsingSkill(c.number);
        // Cleared by hand, so that the next row can see only a pointer that its own skill has set.
        Skills().m_pMultiTargetSkill = nullptr;
    }
    gear->m_pPrimaryAttack.reset();
    gear->m_pSecondaryAttack.reset();
}

TEST_F(OwnSkills, StartingASkillStillInItsReuseWaitShowsTheWait)
{
    gear->Pilot().Record().ClientIndex = kOwnIndex;
    CSkill* skill = Own(7812051, SKILL_KIND_DURATION,
                        [](ITEM_INFO& i)
                        {
                            i.Time = 1000;
                            i.ReattackTime = 3000;
                        });
    Skills().UseSkill(skill);
    Tick(0);
    Tick(0);
    skill->Activate();
    Tick(1000);
    // 1000 of the 3000 ms of reuse time have passed, so 2000 ms of the wait remain when the skill
    // is started again.
    ASSERT_EQ(skill->m_nState, SKILL_STATE_ENDED);
    Skills().UseSkill(skill);
    EXPECT_EQ(LastLine(), "使用技能的间隔时间");
    // The refused start must neither reset the skill nor take it off the list, or the wait would
    // be cut short.
    EXPECT_EQ(skill->m_nState, SKILL_STATE_ENDED);
    EXPECT_TRUE(Listed(skill));
}

TEST_F(OwnSkills, StealthEmptiesTheWeaponsTargetListsAndTheDisplaySkillSetsItsFlagWhileItRuns)
{
    // Made without a weapon item, as only the target lists matter here; they are filled below so
    // that emptying them can be seen.
    gear->m_pPrimaryAttack = std::make_unique<CAttackManager>(nullptr, nullptr, 5.0f, 0);
    gear->m_pSecondaryAttack = std::make_unique<CAttackManager>(nullptr, nullptr, 5.0f, 0);
    for (CAttackManager* weapon : {gear->m_pPrimaryAttack.get(), gear->m_pSecondaryAttack.get()})
        weapon->m_Targets = {0x150, 0x151};
    CSkill* stealth = Own(7803031, SKILL_KIND_DURATION);
    // Activated without being listed: the effects come from the skill's own change of state, not
    // from the manager's list.
    stealth->Activate();
    EXPECT_TRUE(gear->m_pPrimaryAttack->m_Targets.empty());
    EXPECT_TRUE(gear->m_pSecondaryAttack->m_Targets.empty());
    EXPECT_EQ(gear->Targeting().m_bWeaponsEnabled, 0);
    // The end switches the weapons on again.
    stealth->SetState(SKILL_STATE_ENDED);
    EXPECT_EQ(gear->Targeting().m_bWeaponsEnabled, 1);

    CSkill* display = Own(7833041, SKILL_KIND_DURATION);
    display->Activate();
    EXPECT_EQ(gear->m_bDisplaySkillOn, 1);
    display->SetState(SKILL_STATE_ENDED);
    EXPECT_EQ(gear->m_bDisplaySkillOn, 0);
    gear->m_pPrimaryAttack.reset();
    gear->m_pSecondaryAttack.reset();
}
