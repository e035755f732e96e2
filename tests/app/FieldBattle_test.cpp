// A fight in the sample field as a player has it against the local run's server: a scout that was
// shot at shoots back, the shield and then the energy run down, the pilot goes down and is asked how
// to come back, and answering brings it back full.
#include "DispatchProbe.h"
#include "FieldPlay.h"
#include "app/ClientServerFixture.h"

#include "data/GameRuleTables.h"
#include "faces/Faces.h"
#include "support/PlayerHands.h"
#include "testserver/FieldWorld.h"
#include "windows/city/OptionWindow.h"
#include "windows/hud/MainHud.h"
#include "world/MyGearCinema.h"
#include "world/MyGearTargeting.h"

namespace
{
constexpr int kReturnToCityBox = 32;
constexpr int kCityOnlyBox = 90;
constexpr uint32_t kWreckBit = 0x1000;
constexpr int kStopQuestionBox = 83;

class FieldBattle : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        StartSampleRun();
    }
    // The target of the aimed shots the server has seen, in order.
    std::vector<uint16_t> AimedShots()
    {
        std::vector<uint16_t> targets;
        for (const auto& body : Bodies(T_FC_BATTLE_ATTACK))
            if (body.size() >= 8 && (body[6] | (body[7] << 8)) != 0) targets.push_back(static_cast<uint16_t>(body[6] | (body[7] << 8)));
        return targets;
    }

    PlayerHands hands;
};
} // namespace

TEST_F(FieldBattle, AScoutShotAtShootsThePilotDownAndThePilotComesBack)
{
    enum { kSelect, kField, kAim, kShoot, kHurt, kRevive, kBack, kDone } phase = kSelect;
    int frames = 0;
    float shieldSeen = 0.0f, energyAtDeath = -1.0f;
    bool hurtBeforeEnergy = false, deadState = false, shotSeen = false;
    POINT revive{-1, -1};
    const int result = Run(
        [&](CTestApplication& app)
        {
            // Game time from the field on: 100 ms a frame (a slow machine's frame), however fast
            // the null device draws, so that a sanitizer build plays the fight in few frames; the
            // fight is over well inside three minutes of it.
            if (phase > kField)
            {
                orv::AdvanceClock(100);
                if (++frames > 1800) Close(app);
            }
            switch (phase)
            {
            case kSelect:
                if (!SelectScreenShowsPilot(app)) return;
                hands.DoubleClick({512, 384});
                phase = kField;
                return;
            case kField:
                if (!FieldSettled(app)) return;
                orv::FreezeClock(true);
                hands.MoveTo({512, 384}); // the pointer in the middle: the craft flies straight on
                phase = kAim;
                return;
            case kAim:
                // A scout flies out ahead, where the gun aims, and the craft locks on to it.
                if (g_pMyGear->Targeting().GetLockedTargetIndex() < CFieldWorld::kFirstMonster) return;
                hands.HoldButton({512, 384});
                phase = kShoot;
                return;
            case kShoot:
                // One hit is enough to make an enemy of it.
                if (AimedShots().empty()) return;
                hands.ReleaseButton({512, 384});
                shieldSeen = g_pMyGear->Pilot().Record().CurrentDP;
                phase = kHurt;
                return;
            case kHurt:
            {
                const CHARACTER_INFO& own = g_pMyGear->Pilot().Record();
                if (own.CurrentDP < shieldSeen && own.CurrentHP == 300.0f) hurtBeforeEnergy = true;
                shotSeen = shotSeen || field_play::MonsterShotInFlight();
                deadState = deadState || g_pMyGear->IsDeadState() == 1;
                revive = field_play::BoxButton(kReturnToCityBox);
                if (revive.x < 0) revive = field_play::BoxButton(kCityOnlyBox);
                if (revive.x < 0) return;
                energyAtDeath = own.CurrentHP;
                hands.Click(revive);
                phase = kRevive;
                return;
            }
            case kRevive:
                if (Bodies(T_FC_CHARACTER_DEAD_GAMESTART).empty()) return;
                phase = kBack;
                return;
            case kBack:
                if (g_pMyGear->IsDeadState() != 0 || g_pMyGear->Pilot().Record().CurrentHP < 300.0f ||
                    (g_pMyGear->GetBodyCondition() & kWreckBit))
                    return;
                phase = kDone;
                Close(app);
                return;
            case kDone:
                return;
            }
        });
    EXPECT_FALSE(timedOut) << "phase " << phase;
    EXPECT_EQ(phase, kDone) << "after " << frames << " frames";
    EXPECT_EQ(result, 0);
    const std::vector<uint16_t> aimed = AimedShots();
    ASSERT_FALSE(aimed.empty());
    EXPECT_GE(aimed.front(), CFieldWorld::kFirstMonster) << "the shots aim at the scout";
    EXPECT_TRUE(shotSeen) << "the scout's shots fly";
    EXPECT_TRUE(hurtBeforeEnergy) << "the scout's hits take the shield first";
    EXPECT_EQ(energyAtDeath, 0.0f);
    EXPECT_TRUE(deadState) << "the craft goes down before the question";
    // The question's OK: back to the city (the server brings the pilot back at its start).
    const uint16_t own = 0x0102;
    EXPECT_EQ(Bodies(T_FC_CHARACTER_DEAD_GAMESTART),
              (std::vector<std::vector<uint8_t>>{{uint8_t(own), uint8_t(own >> 8), 0, 0, 0xE9, 0x03, 0, 0, 1, 0, 0, 0}}));
}

// A pilot in a fight ends the game as a player does, a hand's move every 0.7 s: shoots at a scout,
// B, the stop box's OK, F9 and the options' game end. The countdown runs out, the craft starts on
// its way out, and the scout's last hit brings it down on the way: the game still ends. (The path
// that was to send the game end is cut short by the fall, and the finished countdown has closed
// the requests, so that the client took no key or click again while it kept its connection.)
TEST_F(FieldBattle, APilotShotDownOnItsWayOutStillEndsTheGame)
{
    constexpr int kFrameMs = 33, kHandGap = 21; // 0.7 s between the hands' moves
    enum { kSelect, kField, kAim, kShoot, kStop, kConfirm, kOptions, kGameEnd, kLeaving, kDown } phase = kSelect;
    int wait = 0, framesDown = 0;
    bool leaving = false, endedByItself = true;
    uint16_t own = 0;
    const int result = Run(
        [&](CTestApplication& app)
        {
            if (phase > kField) orv::AdvanceClock(kFrameMs);
            if (wait > 0 && --wait > 0) return;
            auto* options = dynamic_cast<COptionWindow*>(faces::Window<&ICityWindows::OptionWindow>());
            switch (phase)
            {
            case kSelect:
                if (!SelectScreenShowsPilot(app)) return;
                hands.DoubleClick({512, 384});
                phase = kField;
                return;
            case kField:
                if (!FieldSettled(app)) return;
                orv::FreezeClock(true);
                hands.MoveTo({512, 384});
                own = g_pMyGear->Pilot().ClientIndex();
                phase = kAim;
                return;
            case kAim:
                if (g_pMyGear->Targeting().GetLockedTargetIndex() < CFieldWorld::kFirstMonster) return;
                hands.HoldButton({512, 384});
                phase = kShoot;
                return;
            case kShoot:
                if (AimedShots().empty()) return;
                hands.ReleaseButton({512, 384});
                phase = kStop, wait = kHandGap;
                return;
            case kStop:
                hands.Press("B");
                phase = kConfirm, wait = kHandGap;
                return;
            case kConfirm:
                hands.Click(field_play::BoxButton(kStopQuestionBox));
                phase = kOptions, wait = kHandGap;
                return;
            case kOptions:
                hands.Press("F9");
                phase = kGameEnd, wait = kHandGap;
                return;
            case kGameEnd:
                if (!options || !options->IsShown()) return;
                hands.Click({options->GetX() + 318 + 20, options->GetY() + 648 + 8});
                phase = kLeaving;
                return;
            case kLeaving:
            {
                if (g_pMyGear->m_nUnitState != UNIT_STATE_CINEMA || !g_pMyGear->Cinema().m_bLandingCinema) return;
                leaving = true;
                std::vector<uint8_t> dead(8, 0);
                std::memcpy(dead.data(), &own, sizeof(own));
                server->SendPacket(ServerChannel::Field, Message(T_FC_CHARACTER_DEAD_NOTIFY, dead));
                phase = kDown;
                return;
            }
            case kDown:
                // Five seconds of game time for the game end and the server's answer.
                if (++framesDown < 150) return;
                endedByItself = false;
                Close(app);
                return;
            }
        });
    EXPECT_FALSE(timedOut) << "phase " << phase;
    EXPECT_TRUE(leaving) << "the countdown ran out and the craft started on its way out";
    EXPECT_TRUE(endedByItself) << "the client still ran, taking no input, five seconds after the fall";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Bodies(T_FC_CHARACTER_GAMEEND),
              (std::vector<std::vector<uint8_t>>{{static_cast<uint8_t>(own), static_cast<uint8_t>(own >> 8)}}));
}

// The rule tables come with the content: an experience message halfway between two levels fills
// half the bar.
TEST_F(FieldBattle, AnExperienceMessageMovesTheExperienceBar)
{
    constexpr int kExpGauge = 5;
    bool started = false, sent = false;
    float ratio = 0.0f;
    double floor = 0.0, next = 0.0;
    const int result = Run(
        [&](CTestApplication& app)
        {
            if (!sent)
            {
                if (!started) started = StartSelectedPilot(app);
                if (!FieldSettled(app)) return;
                const CHARACTER_INFO& own = g_pMyGear->Pilot().Record();
                floor = GetExperienceForLevel(own.Level);
                next = GetExperienceForLevel(own.Level + 1);
                std::vector<uint8_t> body(16, 0);
                std::memcpy(body.data(), &own.ClientIndex, 2);
                const double experience = (floor + next) / 2;
                std::memcpy(body.data() + 8, &experience, 8);
                sent = server->SendPacket(ServerChannel::Field, Message(T_FC_CHARACTER_CHANGE_EXP, body));
                return;
            }
            const auto* hud = g_pGameMain ? dynamic_cast<const CMainHud*>(g_pGameMain->MainHud()) : nullptr;
            ratio = hud ? hud->GetRatio(kExpGauge) : 0.0f;
            if (ratio > 0.0f) Close(app);
        });
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(result, 0);
    EXPECT_GT(next, floor) << "the level's experience comes from the content's table";
    EXPECT_NEAR(ratio, 0.5f, 0.001f);
}
