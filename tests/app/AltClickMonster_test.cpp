// Alt and a click on a monster in the field, as a player does it: what the click asks of the field
// server, and the clicks that ask for nothing.
#include "app/FieldPlay.h"
#include "app/WholeClientFixture.h"

#include "core/DateTime.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "faces/Faces.h"
#include "faces/WarWindows.h"
#include "net/CharacterInfo.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "windows/social/CommunityWindow.h"
#include "windows/social/SocialWindows.h"

#include <cstring>
#include <memory>
#include <string>

namespace
{
constexpr uint16_t kOutskirtsMap = 3001; // a field map: no landing needed to pick
constexpr uint16_t kOtherOutpostMap = 2002;
// Used both as the monster's record number and as the mothership's number in the war packet.
constexpr uint32_t kScout = 2010100;

// Puts the message type before the body, low byte first: type 0x1234 starts the packet with 34 12.
std::vector<uint8_t> FieldPacket(uint16_t type, const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> packet{static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8)};
    packet.insert(packet.end(), body.begin(), body.end());
    return packet;
}

// The scout's record as the field server sends it, with its flags and its kind changed.
std::vector<uint8_t> ScoutInfo(uint8_t flags, uint8_t kind)
{
    // A copy, so the client's cache changes only when it handles the packet. The record must
    // already be loaded, or the dereference fails.
    MONSTER_INFO info = *g_pInfoCache->GetMonsterInfo(kScout);
    info.Flags = flags;
    info.Carried53 = kind;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&info);
    return FieldPacket(T_FC_INFO_GET_MONSTER_INFO_OK, {bytes, bytes + sizeof(info)});
}
// Tells when the client has taken in a ScoutInfo packet; the rows wait for it so that the click
// meets the new record.
bool ScoutIs(uint8_t flags, uint8_t kind)
{
    const MONSTER_INFO* info = g_pInfoCache->GetMonsterInfo(kScout);
    return info && info->Flags == flags && info->Carried53 == kind;
}

// A mothership of the scout's number out now, at the server's time.
std::vector<uint8_t> WarStarted()
{
    CDateTime now;
    GetServerTime(now);
    orv::ByteWriter body;
    body.write(kScout).write(int32_t{0}).write(uint32_t{0}).write(now).write(uint8_t{1}).write(uint8_t{0}).pad(2);
    return FieldPacket(T_FC_WAR_BOSS_MONSTER_SUMMON_DATA, body.release());
}
// The war opens at the server's current time and closes later, so it is running when the guard is
// clicked.
std::vector<uint8_t> OutpostWarStarted()
{
    CDateTime now;
    GetServerTime(now);
    CDateTime close = now;
    close.AddSpan(0, 0, 0, 1, 0, 0);
    orv::ByteWriter body;
    body.write(uint8_t{0}).write(uint8_t{2}).pad(2).write(kOtherOutpostMap).pad(2).write(now).write(close);
    return FieldPacket(T_FC_OUTPOST_WAR_START, body.release());
}

// The request expected for a teleport: the pilot's map, then the clicked monster's client index,
// each followed by two bytes of padding.
std::vector<uint8_t> TeleportBody(uint16_t monster)
{
    return orv::ByteWriter().write(kOutskirtsMap).pad(2).write(monster).pad(2).release();
}

bool WarListed()
{
    return faces::War()->IsWarInfoVisible() != 0;
}
} // namespace

// Runs all rows in one client session. What a row changes stays in force for the rows after it,
// and the request counts are totals since the start, so the order of the rows is part of the test.
class AltClickMonster : public WholeClient
{
protected:
    struct ROW
    {
        const char* name;
        std::function<std::vector<Step>()> before; // what the server or the pilot changes first
        size_t teleports, resets;                  // requests sent by the end of the row
    };
    // Filled in while the steps play, and compared with the row afterwards.
    struct ROW_RESULT
    {
        size_t teleports = 0, resets = 0;
        uint16_t monster = 0; // the one clicked
    };

    // The packet is built when the step runs, not when the list is made, because the builders read
    // the client's info cache and the server's time.
    Step Send(std::function<std::vector<uint8_t>()> packet)
    {
        return Do([this, packet](CPictureApplication&) { server->SendPacket(ServerChannel::Field, packet()); });
    }

    // Alt held, a click on a scout in view, Alt let go; then as many requests as the row expects,
    // or none for a while.
    std::vector<Step> ClickScout(const ROW& row, ROW_RESULT& result)
    {
        // The lambdas keep references to row and result, so both must stay in place until Play has
        // returned.
        return {Do([this](CPictureApplication&) { hands.Hold("Left Alt"); }),
                Until(
                    [this, &result](CPictureApplication&)
                    {
                        // Position and click belong to the same poll, so a moving scout is clicked
                        // where it was just seen. With none in view the step tries again.
                        const CMonsterUnit* scout = field_play::MonsterInView(screenWidth, screenHeight);
                        if (!scout) return false;
                        result.monster = scout->m_Record.ClientIndex;
                        hands.Click({scout->m_nScreenX, scout->m_nScreenY});
                        return true;
                    }),
                Frames(2), Do([this](CPictureApplication&) { hands.Release("Left Alt"); }),
                Within(
                    20,
                    [this, &row](CPictureApplication&)
                    {
                        // The counts are totals, so this holds at once for a row that expects
                        // nothing new; the frames that follow give an unwanted request time to
                        // show.
                        return Bodies(T_FC_EVENT_CLICK_TELEPORT).size() >= row.teleports &&
                               Bodies(T_FC_OUTPOST_RESET_START).size() >= row.resets;
                    },
                    m_bScratch),
                Frames(5), Do(
                               [this, &result](CPictureApplication&)
                               {
                                   // Read after the wait, so a request too many is counted and
                                   // fails the exact comparison.
                                   result.teleports = Bodies(T_FC_EVENT_CLICK_TELEPORT).size();
                                   result.resets = Bodies(T_FC_OUTPOST_RESET_START).size();
                               })};
    }

    // Each row changes little from the one before, so that a different outcome can be put down to
    // that change. The totals rise only in the fourth row, by a teleport, and in the last, by a
    // reset.
    std::vector<ROW> Rows()
    {
        // Carries the pilot's race from the second row to the third. It is shared because the
        // lambdas run after Rows has returned.
        auto race = std::make_shared<uint16_t>();
        return {
            {"no war listed", [] { return std::vector<Step>{}; }, 0, 0},
            {"a war listed, the pilot no leader",
             [this, race]
             {
                 return std::vector<Step>{Send(WarStarted),
                                          Until([](CPictureApplication&) { return WarListed(); }),
                                          Do(
                                              [race](CPictureApplication&)
                                              {
                                                  *race = g_pMyGear->Pilot().Race();
                                                  // Only the client's record loses leadership, after
                                                  // the war is listed, so the missing rank is what
                                                  // holds the click back.
                                                  g_pMyGear->Pilot().Record().Race &= ~RACE_LEADERSHIP;
                                              })};
             },
             0, 0},
            {"a monster not clickable",
             [this, race]
             {
                 // Leadership returns before the flags are cleared, which leaves the monster's
                 // flag as the only obstacle.
                 return std::vector<Step>{Do([race](CPictureApplication&) { g_pMyGear->Pilot().Record().Race = *race; }),
                                          Send([] { return ScoutInfo(0, 0); }),
                                          Until([](CPictureApplication&) { return ScoutIs(0, 0); })};
             },
             0, 0},
            {"a leader's click during a war",
             [this]
             {
                 // With the war still listed and the pilot a leader again, making the scout
                 // clickable yields the first teleport.
                 return std::vector<Step>{Send([] { return ScoutInfo(MONSTER_FLAG_CLICKABLE, 0); }),
                                          Until([](CPictureApplication&) { return ScoutIs(MONSTER_FLAG_CLICKABLE, 0); })};
             },
             1, 0},
            {"an outpost guard, the pilot no guild master",
             [this]
             {
                 return std::vector<Step>{
                     Send(OutpostWarStarted),
                     Send([] { return ScoutInfo(MONSTER_FLAG_CLICKABLE, MONSTER_KIND_OUTPOST_GUARD_A); }),
                     Until(
                         [](CPictureApplication&)
                         {
                             // Both packets must have taken effect: the outposts listed and the
                             // scout turned into a guard.
                             return g_pGameMain->OutpostStatusWindow()->HasOutposts() &&
                                    ScoutIs(MONSTER_FLAG_CLICKABLE, MONSTER_KIND_OUTPOST_GUARD_A);
                         })};
             },
             1, 0},
            // The test server keeps no guilds: the rank is the guild page's as its answers set it.
            {"an outpost guard, the guild master",
             [] {
                 // The guard and the outpost war remain from the row before; only the rank
                 // changes, and the click now asks for a reset and no second teleport.
                 return std::vector<Step>{
                     Do([](CPictureApplication&) { CSocialWindows::Bound()->GetCommunityWindow()->m_GuildWindow.SetOwnRank(1); })};
             },
             1, 1},
        };
    }

    // Handed to Within for its outcome; the rows are judged by their counts instead.
    bool m_bScratch = false;
};

TEST_F(AltClickMonster, AClickableMonsterTakesALeaderThereInAWarAndAGuildMasterResetsAnOutpost)
{
    TEST_SERVER_OPTIONS options;
    options.pilotsMap = kOutskirtsMap;
    options.pilotAccountBits = RACE_LEADER;
    StartSampleRun(options);
    SetDeadline(std::chrono::seconds(300));
    const std::vector<ROW> rows = Rows();
    // Sized once before the steps are made, since they hold references to its elements.
    std::vector<ROW_RESULT> results(rows.size());
    std::vector<Step> steps = EnterFieldWithFreePointer();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        // Calling before() only collects the row's steps; they act later, inside Play.
        Append(steps, rows[i].before());
        Append(steps, ClickScout(rows[i], results[i]));
    }
    size_t done = 0;
    const int result = Play(std::move(steps), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(results[i].teleports, rows[i].teleports);
        EXPECT_EQ(results[i].resets, rows[i].resets);
    }
    // Rows are picked by position here: 3 is the leader's click and 5 the guild master's, so a row
    // added before them shifts both numbers.
    const ROW_RESULT& leader = results[3];
    // Compares the whole list of bodies, so it also proves that just one teleport was sent in the
    // run.
    EXPECT_EQ(Bodies(T_FC_EVENT_CLICK_TELEPORT), (std::vector<std::vector<uint8_t>>{TeleportBody(leader.monster)}));
    const uint16_t guard = results[5].monster;
    // The reset's body is the guard's client index alone, low byte first.
    EXPECT_EQ(Bodies(T_FC_OUTPOST_RESET_START),
              (std::vector<std::vector<uint8_t>>{{static_cast<uint8_t>(guard), static_cast<uint8_t>(guard >> 8)}}));
}
