// The own craft's frame update on fixed time steps: what a frozen craft still runs, the gauges and
// the booster it refills, the order of the position copy and the movement, the death delay, and
// the warp-cinema map kind that skips the flight steps.
#include "OwnCraftFixture.h"

#include "net/MessageTypes.h"
#include "world/AttackCountdown.h"
#include "world/Formation.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"
#include "world/MyGearRevive.h"
#include "world/MyGearTargeting.h"

// Puts the craft in the air over flat ground in unit state 0, with hit points and fuel, so that a
// test has to change only the one condition it is about.
class OwnCraftFrame : public OwnCraftTest
{
protected:
    void SetUp() override
    {
        OwnCraftTest::SetUp();
        UseTerrain(40, 40, [](float, float) { return 0.0f; });
        gear->m_vPos = D3DXVECTOR3(800.0f, 300.0f, 800.0f);
        gear->m_vForward = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
        gear->m_vUp = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
        gear->m_nUnitState = 0;
        gear->Landing().m_nSteeringMode = 1;
        gear->Pilot().Record().HP = 1000.0f;
        gear->Pilot().Record().CurrentHP = 100.0f;
        gear->Pilot().Record().CurrentEP = 500.0f; // fuel: an empty tank ends the flight at once
        // Entry 0 serves the hit points: they rise by 40 a second and stop at 200. That cap lies
        // far below the record's HP of 1000, so a stop at 200 can come only from this entry.
        gear->Equipment().m_fRegenCap[0] = 200.0f;
        gear->Equipment().m_fRegenRate[0] = 40.0f;
    }
};

TEST_F(OwnCraftFrame, AFrozenCraftRunsOnlyTheStepsBeforeTheStateTest)
{
    CFormation& formation = *gear->m_pFormation;
    const uint64_t number = 7;
    formation.OnCreateOk(std::span(reinterpret_cast<const uint8_t*>(&number), sizeof(number)));
    formation.m_fWindowTimer = 5.0f;
    gear->m_pAttackCountdown->Start();
    gear->m_nUnitState = -1;
    gear->Input().m_bCursorCentred = 1;
    // An empty booster with room for 10 would show even one refill step as a value above zero.
    gear->Flight().m_fBooster = 0.0f;
    gear->Flight().m_fBoosterMax = 10.0f;
    const D3DXVECTOR3 start = gear->m_vPos;
    // The craft is never at this point, so it works as a marker: a copy of the position would
    // overwrite it with (800, 300, 800).
    gear->Flight().m_vPrevPos = D3DXVECTOR3(-1.0f, -1.0f, -1.0f);
    // Four steps of 0.25 s take the formation timer from 5 to 4. The other values must come
    // through the same four steps unchanged.
    Fly(1.0f, 0.25f);
    EXPECT_FLOAT_EQ(formation.m_fWindowTimer, 4.0f) << "the formation's timer still runs";
    EXPECT_EQ(gear->Input().m_bCursorCentred, 0) << "the first step still runs";
    EXPECT_EQ(gear->m_pAttackCountdown->m_fSecondsLeft, 10.0f) << "the countdown stands";
    EXPECT_EQ(gear->Pilot().Record().CurrentHP, 100.0f) << "the gauges stand";
    EXPECT_EQ(gear->Flight().m_fBooster, 0.0f);
    EXPECT_EQ(gear->m_vPos, start);
    EXPECT_EQ(gear->Flight().m_vPrevPos, D3DXVECTOR3(-1.0f, -1.0f, -1.0f));
}

TEST_F(OwnCraftFrame, GaugesAndTheBoosterRefillOnFixedSteps)
{
    // Skill points are whole: a started point counts, the cap is cut to a whole number.
    gear->Pilot().Record().SP = 100;
    gear->Pilot().Record().CurrentSP = 10;
    // The second step makes 11.05 of the 11 points, which rounds up to 12. The cap of 12.5 is cut
    // to 12 and holds them there.
    gear->Equipment().m_fRegenCap[2] = 12.5f;
    gear->Equipment().m_fRegenRate[2] = 0.5f;
    gear->Flight().m_fBooster = 0.0f;
    gear->Flight().m_fBoosterMax = 5.0f;
    gear->Flight().m_bBoosterReady = 0;
    gear->Flight().m_nThrottle = 1;
    Fly(0.1f, 0.1f);
    EXPECT_EQ(gear->Pilot().Record().CurrentSP, 11) << "10.05 rounds up";
    EXPECT_FLOAT_EQ(gear->Pilot().Record().CurrentHP, 104.0f);
    // The booster gains a tenth of its maximum per second, here 0.5. After 8.8 s it holds 4.4,
    // just under the 4.5 that makes it ready; after 9.1 s it holds 4.55.
    Fly(8.7f, 0.1f); // 8.8 s in all
    EXPECT_EQ(gear->Flight().m_bBoosterReady, 0);
    Fly(0.3f, 0.1f); // 9.1 s
    EXPECT_EQ(gear->Flight().m_bBoosterReady, 1) << "ready again at 90 %";
    EXPECT_NEAR(gear->Flight().m_fBooster, 4.55f, 1e-3f);
    EXPECT_EQ(gear->Pilot().Record().CurrentSP, 12) << "held at the whole cap";
    EXPECT_EQ(gear->Pilot().Record().CurrentHP, 200.0f) << "held at the cap";
    // 10.6 s of refilling would come to 5.3 without the limit.
    Fly(1.5f, 0.1f);
    EXPECT_EQ(gear->Flight().m_fBooster, 5.0f) << "full after 10 s, never above";
}

TEST_F(OwnCraftFrame, ThePositionIsKeptBeforeTheMoveAndTheDeathDelayEndsInDeath)
{
    gear->Flight().m_fSpeed = 100.0f;
    gear->Equipment().m_fMinSpeed = 40.0f;
    gear->Equipment().m_fCruiseSpeed = 200.0f;
    const D3DXVECTOR3 before = gear->m_vPos;
    // This has to be a single frame. After a second one the previous position would be the end of
    // the first move and no longer the starting point.
    Fly(0.05f);
    EXPECT_EQ(gear->Flight().m_vPrevPos, before) << "copied before the movement step";
    EXPECT_NE(gear->m_vPos, before);

    // Cleared target-lost marks after their timer.
    gear->Targeting().m_bTargetLost = 1;
    gear->Targeting().m_nTargetLostIndex = 7;
    gear->Targeting().m_fTargetLostTimer = 0.1f;
    // The timer of 0.1 s runs out within these four steps, and both the mark and its index must
    // then be back at zero.
    Fly(0.2f, 0.05f);
    EXPECT_EQ(gear->Targeting().m_bTargetLost, 0);
    EXPECT_EQ(gear->Targeting().m_nTargetLostIndex, 0);

    // The death delay counts from 1 s and ends in death after 5 s, unless the craft goes down already.
    gear->Revive().m_fDeathDelay = 1.0f;
    // The 5 s are the counter's own value, not the time flown: 1 + 3.9 gives 4.9 and the craft
    // still lives, 0.2 s more gives 5.1 and it is down.
    Fly(3.9f, 0.1f);
    EXPECT_NE(gear->m_nUnitState, 3);
    Fly(0.2f, 0.1f);
    EXPECT_EQ(gear->m_nUnitState, 3);
    EXPECT_EQ(gear->Flight().m_fSpeed, 0.0f);
    // The craft is still in state 3 from the step above, so the counter passes 5 again at 5.2 with
    // nobody left to kill. Zero means that no delay is running.
    gear->Revive().m_fDeathDelay = 1.0f;
    Fly(4.2f, 0.1f);
    EXPECT_EQ(gear->Revive().m_fDeathDelay, 0.0f) << "a craft already down only drops the delay";
}

TEST_F(OwnCraftFrame, TheWarpCinemaMapKindSkipsTheFlightStepsButNotTheGauges)
{
    g_pScene->m_nMapKind = 1;
    gear->Flight().m_fSpeed = 100.0f;
    gear->Flight().m_vPrevPos = D3DXVECTOR3(-1.0f, -1.0f, -1.0f);
    const D3DXVECTOR3 start = gear->m_vPos;
    // A running delay would stand at 2.0 after the second flown below, so an unchanged 1.0 shows
    // that its step was skipped too.
    gear->Revive().m_fDeathDelay = 1.0f;
    Fly(1.0f, 0.1f);
    EXPECT_EQ(gear->m_vPos, start);
    EXPECT_EQ(gear->Flight().m_vPrevPos, D3DXVECTOR3(-1.0f, -1.0f, -1.0f));
    EXPECT_EQ(gear->Revive().m_fDeathDelay, 1.0f);
    EXPECT_FLOAT_EQ(gear->Pilot().Record().CurrentHP, 140.0f) << "the gauges come before the map-kind test";
}

class OwnCraftTiles : public OwnCraftAgainstServer
{
protected:
    void SetUp() override
    {
        OwnCraftAgainstServer::SetUp();
        UseTerrain(20, 20, [](float, float) { return 0.0f; });
        g_pTerrainMap->m_MapRecord.CraftHeight = 1000.0f;
        Tile(5, 5).CraftByte20 = 1; // a warp tile
        Tile(5, 5).CraftValue16 = 1;
        // The craft is recorded on the tile next to the warp tile, so a position inside tile (5,
        // 5) counts as entering it.
        gear->m_nTileX = 4, gear->m_nTileZ = 5;
        gear->Landing().m_fLandingHeight = 100.0f;
        gear->m_nUnitState = 0;
    }
};

TEST_F(OwnCraftTiles, EnteringAWarpTileBelowTheUpperHeightAsksForTheWarpAndABeginnerIsShownTheZone)
{
    CFakeWindows windows;
    const auto helpPointers = []
    {
        // Keeps the first argument of the help pointer calls and drops other window calls, so the
        // checks do not depend on what else the interface is told.
        std::vector<std::string> hints;
        for (const FACE_CALL& call : TakeFaceCalls())
            if (call.name == "IHudWindows::ShowHelpPointer") hints.push_back(call.args[0]);
        return hints;
    };
    gear->Pilot().Record().Level = 6;
    gear->m_vPos = D3DXVECTOR3(220.0f, 980.0f, 220.0f); // at upper height - 20
    gear->CheckTileChange();
    EXPECT_TRUE(helpPointers().empty()) << "no hint from level 6 on";

    gear->Pilot().Record().Level = 5;
    // The limit is 1000 - 20 = 980 and must be undercut: 980 asks for nothing, 979 does. The
    // recorded tile is not reset between the two calls, so the first must leave the entry open for
    // the second.
    gear->m_vPos.y = 979.0f;
    gear->CheckTileChange();
    EXPECT_EQ(helpPointers(), std::vector<std::string>{"15"}) << "the hint number";
    const uint16_t index = kOwnIndex;
    // Four bytes are expected: the message type and then the craft's index, both with the low byte
    // first.
    std::vector<uint8_t> warp = {uint8_t(T_FC_EVENT_REQUEST_WARP & 0xFF), uint8_t(T_FC_EVENT_REQUEST_WARP >> 8),
                                 uint8_t(index & 0xFF), uint8_t(index >> 8)};
    EXPECT_EQ(Field(T_FC_EVENT_REQUEST_WARP, 2), std::vector<std::vector<uint8_t>>{warp})
        << "once: not from the upper height";
}
