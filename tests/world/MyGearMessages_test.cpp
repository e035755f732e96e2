/*
 * Drives the player's own craft through its state changes and compares what reaches the test
 * server with hand-written bytes. A test sets fields on the craft or its parts, makes one call
 * such as SendGearMessage, UpdateThrustCondition or StartRoll, then reads the messages back by
 * type through Field or Messages. The same calls also change the craft, so steering mode,
 * condition bits, sounds and battle cooldown are checked beside the bytes. Messages of a type pile
 * up during a test, which is why later checks count the earlier ones too.
 */
#include "OwnCraftFixture.h"

#include "data/InfoCache.h"
#include "data/Item.h"
#include "data/ItemKind.h"
#include "data/ItemStore.h"
#include "effectwriter/EffectWriter.h"
#include "engine/SoundBufferSet.h"
#include "engine/SoundManager.h"
#include "faces/GameState.h"
#include "engine/ConditionEffectSet.h"
#include "handlers/ArenaManager.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/ServerHandlers.h"
#include "net/MessageTypes.h"
#include "orvpack/ArchiveWriter.h"
#include "platform/Clock.h"
#include "support/SoundFixtures.h"
#include "world/MyGearFlight.h"
#include "world/MyGearLanding.h"
#include "world/MyGearRoll.h"

#include <cstdint>
#include <vector>

// Lives outside the fixture, so the test gives it a starting value right before each check: 2 to
// see it raised, 9 to see it kept.
extern float g_fBattleCooldown;

namespace
{
using OwnCraftMessages = OwnCraftAgainstServer;

// Takes ints so that masked words and plain numbers can stand in one list; each value is cut to
// its low 8 bits.
std::vector<uint8_t> ByteList(std::initializer_list<int> values)
{
    std::vector<uint8_t> out;
    for (int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

// The own craft's body-condition message as the server reads it: type, index, padding, the words.
std::vector<uint8_t> BodyConditionMessage(uint16_t own, uint32_t low, uint32_t high)
{
    // The fixed part is ten bytes: two of type, two of index, six of zero, with the low byte first
    // in both numbers. The two words start at byte 10 and make the message 18 bytes long.
    std::vector<uint8_t> out = ByteList({T_FC_CHARACTER_CHANGE_BODYCONDITION & 0xff,
                                         T_FC_CHARACTER_CHANGE_BODYCONDITION >> 8, own & 0xff, own >> 8, 0, 0, 0, 0, 0, 0});
    // The low word goes first, and within a word the low byte: 0x100400 becomes 00 04 10 00.
    for (uint32_t word : {low, high})
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(word >> (8 * i)));
    return out;
}
} // namespace

TEST_F(OwnCraftMessages, StateMessagesCarryTruncatedSixteenBitPositionsAndChangeTheCraft)
{
    // x −0.7 truncates to 0, y 12.9 to 12, z 40000.2 to 40000 whose low 16 bits are −25536.
    gear->m_vPos = D3DXVECTOR3(-0.7f, 12.9f, 40000.2f);
    gear->Flight().m_fSpeed = 100.7f;
    gear->Flight().m_fPitchDrag = 0.5f;
    gear->Landing().m_nSteeringMode = 1;
    g_fBattleCooldown = 2.0f;

    // The two sevens appear nowhere in the expected bytes. What goes out is the type 0x3b06, the
    // index 0x0102 and the three positions, each low byte first.
    gear->SendGearMessage(T_FC_MOVE_LANDING, 7, 7);
    EXPECT_EQ(Field(T_FC_MOVE_LANDING, 1).at(0), ByteList({0x06, 0x3b, 0x02, 0x01, 0, 0, 12, 0, 0x40, 0x9c}));

    gear->SendGearMessage(T_FC_MOVE_LANDING_DONE, 0, 0);
    EXPECT_EQ(Field(T_FC_MOVE_LANDING_DONE, 1).at(0), ByteList({0x08, 0x3b, 0, 0, 12, 0, 0x40, 0x9c}))
        << "no client index";
    EXPECT_EQ(gear->Landing().m_nSteeringMode, 0);
    EXPECT_EQ(g_fBattleCooldown, 5.0f) << "raised to 5";
    g_fBattleCooldown = 9.0f;
    gear->SendGearMessage(T_FC_MOVE_LANDING_DONE, 0, 0);
    EXPECT_EQ(g_fBattleCooldown, 9.0f) << "a higher cooldown is kept";

    // Set beforehand so that the 0 below proves the take-off ends taxiing. The steering mode is 0
    // at this point, left so by the landing-done message, and the take-off turns it back to 1.
    gear->Landing().m_bTaxiRunning = 1;
    gear->SendGearMessage(T_FC_MOVE_TAKEOFF, 0, 0);
    EXPECT_EQ(Field(T_FC_MOVE_TAKEOFF, 1).at(0), ByteList({0x09, 0x3b, 0x02, 0x01, 0, 0, 12, 0, 0x40, 0x9c}));
    EXPECT_EQ(gear->Landing().m_nSteeringMode, 1);
    EXPECT_EQ(gear->Landing().m_bTaxiRunning, 0);

    // Speed less pitch drag, 100.2, goes as 100; the kind is the first value.
    gear->SendGearMessage(T_FC_CHARACTER_APPLY_COLLISION_DAMAGE, 1, 0);
    // As a 32-bit integer −40000 is 0xFFFF63C0, so the bytes are c0 63, which read as a signed
    // 16-bit number give 25536. The drag is zeroed so that nothing shifts this value.
    gear->Flight().m_fSpeed = -40000.0f, gear->Flight().m_fPitchDrag = 0.0f;
    gear->SendGearMessage(T_FC_CHARACTER_APPLY_COLLISION_DAMAGE, 0, 0);
    const auto damage = Field(T_FC_CHARACTER_APPLY_COLLISION_DAMAGE, 2);
    ASSERT_EQ(damage.size(), 2u);
    EXPECT_EQ(damage[0], ByteList({0x2c, 0x32, 0, 0, 100, 0, 1, 0}));
    EXPECT_EQ(damage[1], ByteList({0x2c, 0x32, 0, 0, 0xc0, 0x63, 0, 0})) << "−40000 keeps its low 16 bits";

    gear->SendGearMessage(0x1234, 0, 0);
    // A known message sent after the unknown one, so the wait below ends on something that was
    // sent later than 0x1234. The total of seven is two landings, two landings done, one take-off
    // and two collisions.
    gear->SendGearMessage(T_FC_MOVE_LANDING, 0, 0);
    EXPECT_EQ(Field(T_FC_MOVE_LANDING, 2).size(), 2u);
    EXPECT_EQ(server->Received(ServerChannel::Field).size(), 7u) << "an unknown type sends nothing";
}

// The end of a landing shows the craft landed and swaps the landing sound for the landed one; the
// take-off sounds and, over a building's screen, leaves the building.
TEST_F(OwnCraftMessages, LandingDoneAndTakeOffChangeTheLookTheSoundsAndTheBuildingScreen)
{
    constexpr int32_t kLandingSound = 67, kLandedSound = 96, kTakeoffSound = 34;
    const std::vector<uint8_t> wave = MakeWaveFile(1, 1000, 8, std::vector<uint8_t>(1000, 1));
    // The entries are named by the sound number padded to eight digits. The archive is written
    // before the manager is cleaned up and initialised again, so that the sounds can be found in
    // it.
    environment.WriteFile("Res-Snd/sound.dat",
                          orvpack::BuildArchive({{"00000067", wave}, {"00000096", wave}, {"00000034", wave}}));
    orv::FreezeClock(true); // a sound plays until it is stopped
    CSoundManager* sound = GetAppSoundManager();
    ASSERT_NE(sound, nullptr);
    sound->Cleanup();
    sound->Init();
    // A sound whose set isn't found counts as not playing, so a false result doesn't prove that
    // the sound was ever loaded.
    const auto playing = [sound](int32_t number)
    {
        CSoundBufferSet* set = sound->FindSoundSet(number);
        return set && set->IsPlaying();
    };
    auto* set = new CConditionEffectSet;
    gear->m_pEffectSet = set; // the craft owns it
    // Starts with two bits set, so that the exact comparison with BODYCON_LANDED below shows both
    // of them cleared, not just the landed bit added.
    set->SetCondition(MakeCondition(BODYCON_LANDING | BODYCON_CRUISE, 0));
    sound->PlayEffectSound(kLandingSound, gear->m_vPos, TRUE);
    ASSERT_TRUE(playing(kLandingSound));

    gear->SendGearMessage(T_FC_MOVE_LANDING_DONE, 0, 0);
    EXPECT_EQ(gear->GetBodyCondition(), uint64_t{BODYCON_LANDED}) << "landed and nothing else";
    EXPECT_FALSE(playing(kLandingSound));
    EXPECT_TRUE(playing(kLandedSound));
    EXPECT_FALSE(playing(kTakeoffSound));

    // The same take-off is made in both states: in the field no building is closed, in the shop
    // exactly one CloseBuilding(2) call is made.
    for (const int state : {GAME_STATE_FIELD, GAME_STATE_SHOP})
    {
        SCOPED_TRACE(state);
        app->ChangeGameState(state);
        // Throws away the calls caused by the state change itself, so that the count below covers
        // the take-off alone.
        TakeFaceCalls();
        gear->SendGearMessage(T_FC_MOVE_TAKEOFF, 0, 0);
        EXPECT_TRUE(playing(kTakeoffSound));
        EXPECT_EQ(FaceCallCount(TakeFaceCallTexts(), "ICityWindow::CloseBuilding(2)"), state == GAME_STATE_SHOP ? 1 : 0);
        // With the clock frozen the sound would still be playing in the second pass, and the check
        // there would pass without the take-off having started it.
        sound->StopSound(kTakeoffSound);
    }
    // Game state, sound manager and clock outlive this test body, so they are put back here; a
    // clock left frozen would stop time for whatever runs next.
    app->ChangeGameState(GAME_STATE_FIELD);
    sound->Cleanup();
    orv::FreezeClock(false);
}

TEST_F(OwnCraftMessages, LeavingTheFlightPositionNamesTheOwnOrTheArenaCharacter)
{
    // Four different bytes make the order visible: the number is sent as 44 33 22 11 after the
    // type 0x8312.
    gear->Pilot().Record().CharacterUniqueNumber = 0x11223344;
    gear->SendGearMessage(T_IC_PARTY_CANCEL_FLIGHT_POSITION, 0, 0);
    EXPECT_EQ(Messages(ServerChannel::IM, T_IC_PARTY_CANCEL_FLIGHT_POSITION, 1).at(0),
              ByteList({0x12, 0x83, 0x44, 0x33, 0x22, 0x11}));

    ASSERT_NE(app->GetHandlers().ArenaSwitch().GetArenaCharacter(), nullptr);
    app->GetHandlers().ArenaSwitch().GetArenaCharacter()->CharacterUniqueNumber = 0x55667788;
    // The arena character's number counts while the arena state is PLAYING; one state lower the
    // craft answers with its pilot's own number again. Both numbers stay set throughout, so the
    // state alone makes the difference.
    app->GetHandlers().ArenaSwitch().SetArenaState(ARENA_STATE_PLAYING);
    EXPECT_EQ(gear->GetCharacterUniqueNumber(), 0x55667788u);
    app->GetHandlers().ArenaSwitch().SetArenaState(ARENA_STATE_PLAYING - 1);
    EXPECT_EQ(gear->GetCharacterUniqueNumber(), 0x11223344u);
}

TEST_F(OwnCraftMessages, TheThrustStateSwitchesTheEngineBitsAndReportsEachChange)
{
    auto* set = new CConditionEffectSet;
    gear->m_pEffectSet = set; // the craft owns it
    // Each row gives the bits before the update, the throttle, whether the booster's ending group
    // has played out, and the bits expected after. A row whose bits stay the same adds no message
    // to the list at the end.
    const struct
    {
        const char* name;
        int throttle;
        uint64_t before;
        bool endingGroupDone;
        uint64_t after;
    } cases[] = {
        {"stopped", THROTTLE_STOPPED, 0x100, false, MakeCondition(0, 0x400)},
        {"stopped again", THROTTLE_STOPPED, MakeCondition(0, 0x400), false, MakeCondition(0, 0x400)},
        {"brake after the booster", THROTTLE_BRAKE, 0x200, false, 0x400},
        {"brake while the ending plays", THROTTLE_BRAKE, 0x400, false, 0x400},
        {"brake once it ended", THROTTLE_BRAKE, 0x400, true, 0x80},
        {"brake held", THROTTLE_BRAKE, 0x80, false, 0x80},
        {"cruise from the brake", THROTTLE_BRAKE + 1, 0x80, false, 0x100},
        {"cruise in the booster", THROTTLE_CRUISE, 0x200, false, 0x400},
        {"cruise once the ending ended", THROTTLE_CRUISE, 0x400, true, 0x100},
    };
    // The booster's ending group has played out when the set has it but nothing of it lives; a
    // set without it counts as still playing.
    effectwriter::CConditionSetWriter endingPlayed;
    endingPlayed.AddGroup(0x400);
    const std::vector<uint8_t> endingPlayedBytes = endingPlayed.Bytes();
    for (const auto& c : cases)
    {
        // A fresh set for each row keeps a loaded ending group from leaking into the next one. The
        // local pointer is renewed too, because the booster part after the loop still uses it.
        delete gear->m_pEffectSet;
        set = new CConditionEffectSet;
        gear->m_pEffectSet = set;
        if (c.endingGroupDone) set->LoadFromData(endingPlayedBytes.data(), endingPlayedBytes.size());
        set->SetCondition(c.before);
        gear->Flight().m_nThrottle = c.throttle;
        gear->Flight().UpdateThrustCondition();
        // 0x780 covers the four low bits 0x80, 0x100, 0x200 and 0x400, and the high word's 0x400
        // is the stopped bit. Other condition bits are left out of the comparison.
        EXPECT_EQ(ConditionLow(gear->GetBodyCondition()) & 0x780, ConditionLow(c.after) & 0x780) << c.name;
        EXPECT_EQ(ConditionHigh(gear->GetBodyCondition()) & 0x400, ConditionHigh(c.after) & 0x400) << c.name;
    }

    // A booster request goes out only once its delay has run below zero; the throttle drops to
    // cruise either way and the bit waits for the server.
    set->SetCondition(0x100);
    gear->Flight().m_fBoosterDelay = 0.1f;
    gear->Flight().m_nThrottle = THROTTLE_BOOSTER;
    gear->Flight().UpdateThrustCondition();
    EXPECT_EQ(gear->Flight().m_nThrottle, THROTTLE_CRUISE);
    // Just below zero, so this second request goes out: the delay is set to 0.2 again and the
    // message 0x201 is sent, while the craft's own 0x200 bit stays off.
    gear->Flight().m_fBoosterDelay = -0.01f;
    gear->Flight().m_nThrottle = THROTTLE_BOOSTER;
    gear->Flight().UpdateThrustCondition();
    EXPECT_EQ(gear->Flight().m_fBoosterDelay, 0.2f);
    EXPECT_EQ(ConditionLow(gear->GetBodyCondition()) & 0x200, 0u);

    const auto message = [](uint32_t low, uint32_t high) { return BodyConditionMessage(kOwnIndex, low, high); };
    // Bit 0 of the low word marks bits being switched on. The rows "stopped", "brake after the
    // booster", "brake once it ended", "cruise from the brake" and "cruise once the ending ended"
    // give the first five, the booster request the sixth. "Cruise in the booster" changes the bits
    // from 0x200 to 0x400 but has no message here.
    const std::vector<std::vector<uint8_t>> expected = {
        message(0x1, 0x400), message(0x401, 0), message(0x81, 0),
        message(0x101, 0),   message(0x101, 0), message(0x201, 0),
    };
    EXPECT_EQ(Field(T_FC_CHARACTER_CHANGE_BODYCONDITION, expected.size()), expected);
}

// With an armour of the roll attribute the roll's start switches the thrust, stopped and rolling
// bits off together, in one message, before the rolling bit goes on.
TEST_F(OwnCraftMessages, ARollInTheRollArmourSwitchesTheThrustOffInOneMessage)
{
    constexpr uint32_t kArmour = 7500010;
    ITEM_INFO armour = MakeItemInfo(kArmour, ITEMKIND_DEFENSE, "armour");
    // This flag is what HasPos5ItemAttribute is expected to find once the item sits in
    // POS_DEFENSE; the assertion below stops the test if it doesn't, as the roll would then prove
    // nothing.
    armour.Flags = 0x200000;
    g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&armour), ITEM_INFO_SENT_SIZE});
    ASSERT_NE(gear->m_pItemStore, nullptr);
    gear->m_pItemStore->PutItem(std::make_unique<CItem>(HeldItem(41, kArmour, POS_DEFENSE, ITEMKIND_DEFENSE)));
    ASSERT_TRUE(gear->HasPos5ItemAttribute());
    auto* set = new CConditionEffectSet;
    gear->m_pEffectSet = set; // the craft owns it
    // Two thrust bits and the stopped bit are on together, so that one switch-off has to clear
    // bits in both words.
    set->SetCondition(MakeCondition(BODYCON_CRUISE | BODYCON_BOOSTER, 0x400));

    gear->Roll().StartRoll(1);
    EXPECT_EQ(gear->GetBodyCondition(), MakeCondition(0, 0x100000)) << "rolling, and nothing of the thrust";
    // The first message has bit 0 clear and so switches off: 0x780 for the thrust, 0x400 for
    // stopped and 0x100000 for rolling. The second has bit 0 set and switches 0x100000 on.
    const std::vector<std::vector<uint8_t>> expected = {BodyConditionMessage(kOwnIndex, 0x780, 0x100400),
                                                        BodyConditionMessage(kOwnIndex, 0x1, 0x100000)};
    // Asks for one message more than expected, so that a third one would be waited for and make
    // the lists differ.
    EXPECT_EQ(Field(T_FC_CHARACTER_CHANGE_BODYCONDITION, expected.size() + 1), expected);
}
