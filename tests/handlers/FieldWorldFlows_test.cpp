// The world filling and emptying against the scripted test server: another craft and monsters
// appear, move and leave, an unknown monster is asked about, a lock-on is answered, and the
// server's hit reports drive the own energy, its damage bits and a monster's hit points.
#include "app/ClientServerFixture.h"
#include "OwnPilot.h"
#include "ScriptSteps.h"

#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "world/MonsterUnit.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Plays one scripted server conversation against a running client and checks both what the
// client's world holds and what it sends back. The first helpers build message bodies field by
// field, and FillScript joins them into one script in which sends alternate with waits for the
// client's own messages. The test's callback moves through its phases as the client runs: it
// queues the script, notes the scene once the last message has taken effect, then has the craft
// deleted and lets the monsters age out. What the client sent is compared byte for byte after the
// run.
orv::ByteWriter OtherCraft(uint16_t index)
{
    orv::ByteWriter body;
    body.pad(12).write(uint32_t{7001}).write(uint32_t{0}).write(uint16_t{5}).write(uint16_t{1});
    body.write(int16_t{120}).write(int16_t{50}).write(int16_t{300}).write(int16_t{0}).write(int16_t{0});
    body.write(int16_t{1000}).write(int16_t{0}).write(int16_t{1000}).write(int16_t{0});
    body.write(index).write(uint16_t{0}).write(uint16_t{1}).pad(4).writeFixedString("僚机", 20);
    body.pad(33).write(uint8_t{1}).write(uint8_t{0}).write(uint8_t{2}).pad(4 + 68 + 4);
    return body;
}

orv::ByteWriter WorldMonster(uint16_t index)
{
    orv::ByteWriter body;
    body.write(index).pad(2).write(int32_t{500}).write(int32_t{2000100}).write(int16_t{0});
    body.write(int16_t{200}).write(int16_t{60}).write(int16_t{140}).write(int16_t{1}).write(int16_t{0});
    body.write(int16_t{0}).pad(6 + 8);
    return body;
}

orv::ByteWriter WorldMonsterMove(uint16_t index)
{
    orv::ByteWriter body;
    // The place is ten units along the first coordinate from the 200, 60, 140 that WorldMonster
    // gives, so the message is a real move.
    body.write(index).write(kOwnIndex).write(int16_t{210}).write(int16_t{60}).write(int16_t{140});
    body.write(int16_t{1}).write(int16_t{0}).write(int16_t{0});
    return body;
}

std::string FillScript()
{
    // The energy message leaves 200 of the 1000 the test gives the own pilot. The damage message,
    // which comes later, reports 800, and the energy is still expected to be 200, so that report
    // must not be subtracted again.
    orv::ByteWriter lock, attack, energy, monsterHp, damage;
    lock.pad(20).write(uint16_t{0x0205}).write(kOwnIndex);
    attack.write(uint16_t{10001}).pad(8).write(kOwnIndex).pad(10).write(uint8_t{101}).pad(17);
    energy.write(kOwnIndex).pad(2).write(200.0f);
    monsterHp.write(uint16_t{10001}).pad(2).write(int32_t{0});
    damage.write(kOwnIndex).write(uint16_t{800}).write(uint8_t{1}).write(uint8_t{0});
    // The order matters. 10001 is created before it moves, while 10002 moves without having been
    // created, which makes the client ask; the script waits for that question before it sends the
    // answer. The hit point message stands last, behind every wait, so its effect marks the end of
    // the script.
    return SendField("T_FC_CHARACTER_GET_OTHER_INFO_OK", OtherCraft(0x0205)) +
           SendField("T_FC_MONSTER_CREATED", WorldMonster(10001)) +
           SendField("T_FC_MONSTER_MOVE_OK", WorldMonsterMove(10001)) +
           SendField("T_FC_MONSTER_MOVE_OK", WorldMonsterMove(10002)) +
           "expect field T_FC_CHARACTER_GET_OTHER_INFO\n" +
           SendField("T_FC_CHARACTER_GET_MONSTER_INFO_OK", WorldMonster(10002)) +
           SendField("T_FC_MOVE_LOCKON_OK", lock) + "expect field T_FC_MOVE_LOCKON\n" +
           SendField("T_FC_BATTLE_ATTACK_OK", attack) + SendField("T_FC_CHARACTER_CHANGE_CURRENTHP", energy) +
           SendField("T_FC_BATTLE_SHOW_DAMAGE", damage) +
           "expect field T_FC_CHARACTER_CHANGE_BODYCONDITION\n" +
           SendField("T_FC_MONSTER_CHANGE_HP", monsterHp);
}
} // namespace

TEST_F(ClientAgainstServer, TheWorldFillsFightsAndEmpties)
{
    // The callback captures this by reference, so the phase lasts from one call to the next and
    // each step is done in its turn.
    enum
    {
        kStart,
        kFilling,
        kEmptying,
        kDone
    } phase = kStart;
    size_t craftSeen = 0, monstersSeen = 0;
    // Starts at a value the checks refuse: 0 is the expected result and would look right even if
    // the monster had never been read.
    int32_t monsterHp = -1;
    float ownEnergy = -1.0f;
    int emptyingFrames = 0;
    Run(
        [&](CTestApplication& app)
        {
            std::string error;
            switch (phase)
            {
            case kStart:
                StartFlying(app);
                g_pMyGear->Pilot().Record().MapIndex = 5;
                g_pMyGear->Pilot().Record().ChannelIndex = 1;
                g_pMyGear->Pilot().Record().HP = 1000;
                g_pMyGear->Pilot().Record().CurrentHP = 1000.0f;
                ASSERT_TRUE(server->AddSteps(FillScript(), error)) << error;
                phase = kFilling;
                break;
            case kFilling:
            {
                auto monster = g_pScene->m_Monsters.find(10001);
                // A finished script does not yet mean the client has handled its last message, so
                // the phase also waits until monster 10001 exists and has 0 hit points.
                if (!server->WaitForScript(0) || monster == g_pScene->m_Monsters.end() ||
                    monster->second->m_Record.CurrentHP != 0)
                    break;
                // The counts are copied now because the next phase empties both containers before
                // the checks run.
                craftSeen = g_pScene->m_OtherGears.size();
                monstersSeen = g_pScene->m_Monsters.size();
                monsterHp = monster->second->m_Record.CurrentHP;
                ownEnergy = g_pMyGear->Pilot().Record().CurrentHP;
                orv::ByteWriter leave;
                leave.write(uint16_t{0x0205});
                ASSERT_TRUE(server->AddSteps(SendField("T_FC_CHARACTER_DELETE_OTHER_INFO", leave), error))
                    << error;
                phase = kEmptying;
                break;
            }
            case kEmptying:
                // The monsters are no longer reported: each lets go once its last move is 5 s old.
                orv::AdvanceClock(200);
                ++emptyingFrames;
                // The craft goes by the delete message and the monsters by their age, so the
                // client is closed when both ways have done their work.
                if (g_pScene->m_OtherGears.empty() && g_pScene->m_Monsters.empty())
                {
                    phase = kDone;
                    Close(app);
                }
                break;
            case kDone:
                break;
            }
        });
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(phase, kDone);
    EXPECT_EQ(craftSeen, 1u);
    EXPECT_EQ(monstersSeen, 2u) << "the unknown mover came with the answer to the client's question";
    EXPECT_EQ(monsterHp, 0);
    EXPECT_EQ(ownEnergy, 200.0f);
    // At 200 ms a frame, 5 s take about 25 frames. The bound of 20, or 4 s, leaves room for the
    // age the last moves already had when this phase began.
    EXPECT_GE(emptyingFrames, 20) << "the monsters left by their keep-alive, not at once";

    const auto asked = Bodies(T_FC_CHARACTER_GET_OTHER_INFO);
    ASSERT_FALSE(asked.empty());
    // 10002 is 0x2712, written low byte first: the question must carry the index of the monster
    // that moved unannounced.
    const std::vector<uint8_t> unknown = {0x12, 0x27};
    EXPECT_NE(std::search(asked[0].begin(), asked[0].end(), unknown.begin(), unknown.end()), asked[0].end());
    // Two indices, low byte first: 0x0102, then 0x0205, the craft named in the server's lock-on.
    // Comparing the whole list also proves that one answer was sent and no more.
    EXPECT_EQ(Bodies(T_FC_MOVE_LOCKON), (std::vector<std::vector<uint8_t>>{{0x02, 0x01, 0x05, 0x02}}));
    // A fifth of the energy left: all three damage bits go on, each as it is switched.
    std::vector<std::vector<uint8_t>> bits;
    for (const uint32_t bit : {0x2000u, 0x4000u, 0x8000u})
    {
        orv::ByteWriter body;
        // The three bodies carry 0x2001, 0x4001 and 0x8001: each names the bit just switched and
        // not the sum of those already on.
        body.write(kOwnIndex).pad(6).write(bit | 1u).write(uint32_t{0});
        bits.push_back(body.release());
    }
    EXPECT_EQ(Bodies(T_FC_CHARACTER_CHANGE_BODYCONDITION), bits);
}
