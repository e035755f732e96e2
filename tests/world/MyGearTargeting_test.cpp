/*
 * Checks the own craft's modes beside plain flight: aiming and locking, observing, the revive
 * questions, warnings, taxiing, formation steering and warps. A test puts the craft, the scene,
 * the item store or the fake windows into a state, calls one update, and reads the outcome from
 * the craft's fields, the message boxes, the system lines or the server. Several tests walk one
 * craft through successive states, so the order of their steps matters. Tests that need the
 * server's view use OwnCraftTargeting, the others OwnCraftModes.
 */
#include "FormationBodies.h"
#include "OwnCraftFixture.h"
#include "SkillFixture.h"

#include "data/InfoCache.h"
#include "engine/ConditionEffectSet.h"
#include "data/Item.h"
#include "data/ItemKind.h"
#include "data/ItemStore.h"
#include "faces/WorldServices.h"
#include "handlers/CharacterStatusHandlers.h"
#include "net/MessageTypes.h"
#include "platform/Cursor.h"
#include "interface/Interface.h"
#include "interface/MessageBox.h"
#include "interface/MessageBoxManager.h"
#include "world/AttackCountdown.h"
#include "world/AttackManager.h"
#include "world/Formation.h"
#include "world/OtherGear.h"
#include "world/SkillManager.h"
#include "world/MyGearCinema.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"
#include "world/MyGearRevive.h"
#include "world/MyGearTargeting.h"
#include "support/OtherCraftEntry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
using OwnCraftTargeting = OwnCraftAgainstServer;
using OwnCraftModes = OwnCraftTest;

// Builds the record another craft enters with and passes it on as bytes. Positions lose their
// fraction in the 16-bit cast, and the directions are in thousandths, so 1000 is a full unit along
// one axis.
COtherGear* EnterOther(uint16_t index, const D3DXVECTOR3& pos)
{
    OTHER_GEAR_RECORD r{};
    r.ClientIndex = index;
    r.InfluenceType = 4;
    for (int i = 0; i < 3; ++i) r.Position[i] = static_cast<int16_t>((&pos.x)[i]);
    r.Forward[0] = 1000;
    r.Up[1] = 1000;
    // Five letters without a terminator; the zeroed record supplies it.
    std::memcpy(r.CharacterName, "pilot", 5);
    std::vector<uint8_t> bytes(OTHER_INFO_RECORD_SIZE);
    // The kept part of the record is copied and the rest of the buffer stays zero, so the entry
    // sees a record of full length.
    std::memcpy(bytes.data(), &r, OTHER_INFO_KEPT_SIZE);
    return EnterOtherCraft(bytes.data(), bytes.size());
}

// Takes window coordinates; SetCursorPos wants screen coordinates, hence the conversion.
void PlaceCursor(int x, int y)
{
    POINT point{x, y};
    ClientToScreen(GetAppWindow(), &point);
    SetCursorPos(point.x, point.y);
}

// A target HUD that keeps the aim state the craft hands it.
struct AimKeepingHud : CFakeTargetHud
{
    void SetSuppressed(int state) override { aim = state; }
    int aim = TARGET_AIM_BASE;
};

// Whether the low-energy icon blinks after the calls made since the last look.
bool EnergyIconBlinks(bool before)
{
    bool blinking = before;
    for (const FACE_CALL& call : TakeFaceCalls())
    {
        uint32_t bits = 0;
        if (call.body.size() >= sizeof(bits)) std::memcpy(&bits, call.body.data(), sizeof(bits));
        if (call.name == "IStatusIconBar::SetBlink" && (bits & 1)) blinking = true;
        if (call.name == "IStatusIconBar::ClearStates" && (bits & 1)) blinking = false;
    }
    return blinking;
}
} // namespace

TEST_F(OwnCraftTargeting, TheCursorLocksOnAndOffAndOnlyOtherCraftAreReported)
{
    ASSERT_NE(gear->m_pItemStore, nullptr);
    ASSERT_NE(g_pInterface, nullptr);
    CFakeWindows windows;
    AimKeepingHud hud;
    windows.hud.targetHudFace = &hud;
    ASSERT_EQ(g_pInterface->GetTargetHud(), &hud);
    ASSERT_GT(GetAppBackBufferWidth(), 0u);
    gear->m_vPos = D3DXVECTOR3(100.0f, 200.0f, 100.0f);
    COtherGear* other = EnterOther(7, {300.0f, 200.0f, 100.0f});
    ASSERT_NE(other, nullptr);
    gear->m_pPrimaryAttack = std::make_unique<CAttackManager>(nullptr, nullptr, 0.0f, 0);
    gear->m_pPrimaryAttack->m_Candidates = {{9999, 0.0f}, {7, 0.0f}}; // an unknown index is passed over
    // Near the window's corner, so the cursor counts as away from the centre.
    PlaceCursor(2, 2);

    g_pInterface->GetTargetHud()->SetSuppressed(TARGET_AIM_BASE);
    gear->Targeting().UpdateTargeting();
    EXPECT_FALSE(gear->Targeting().m_PrimaryTarget.IsSet()) << "no radar: nothing is aimed";
    EXPECT_EQ(hud.aim, TARGET_AIM_BASE) << "and the HUD keeps its state";

    // With a radar in the store the same call that did nothing above now aims, although craft,
    // cursor and candidates are unchanged.
    ITEM_INSTANCE radar{};
    radar.UniqueNumber = 5;
    radar.ItemNum = 9100100;
    radar.ItemWindowIndex = 0;
    radar.Kind = ITEMKIND_RADAR;
    radar.CurrentCount = 1;
    gear->m_pItemStore->PutItem(std::make_unique<CItem>(radar));

    // Cursor away from the centre: the first known candidate is hovered and locked.
    gear->Targeting().UpdateTargeting();
    EXPECT_TRUE(gear->Targeting().m_PrimaryTarget.Is(other));
    EXPECT_EQ(hud.aim, TARGET_AIM_AWAY);
    // The body after the two type bytes: the own index 0x0102, then the target's index 7, both low
    // byte first.
    const uint8_t lockBody[] = {0x02, 0x01, 7, 0};
    const auto locks = Field(T_FC_MOVE_LOCKON, 1);
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(std::vector<uint8_t>(locks[0].begin() + 2, locks[0].end()), std::vector<uint8_t>(lockBody, lockBody + 4));
    EXPECT_EQ(gear->Targeting().GetLockedTargetIndex(), 7);

    gear->Targeting().Unlock();
    EXPECT_FALSE(gear->Targeting().m_PrimaryTarget.IsSet());
    EXPECT_EQ(Field(T_FC_MOVE_UNLOCKON, 1).size(), 1u);

    // A cube between the two hides the craft: hovered but not locked.
    g_pScene->m_VisibleObjects.push_back(PlaceCube({200.0f, 200.0f, 100.0f}, kTestCubes[1]));
    gear->Targeting().UpdateTargeting();
    EXPECT_TRUE(gear->Targeting().m_HoveredUnit.Is(other));
    EXPECT_FALSE(gear->Targeting().m_PrimaryTarget.IsSet()) << "an occluded unit is not locked";

    // Re-arm path at the centre with the fire held: locked without a report.
    gear->Input().CenterCursor();
    gear->Input().m_bFirePrimary = 1;
    gear->Input().m_bFireReleased = 1;
    gear->Targeting().UpdateTargeting();
    EXPECT_TRUE(gear->Targeting().m_PrimaryTarget.Is(other));
    EXPECT_EQ(hud.aim, TARGET_AIM_FIRING);
    gear->Input().m_bFirePrimary = 0;

    // Under free attack a lock is taken without telling the server.
    gear->Targeting().m_PrimaryTarget.Clear();
    g_pScene->m_VisibleObjects.clear();
    gear->m_pAttackCountdown->m_bFreeAttack = 1;
    PlaceCursor(2, 2);
    gear->Targeting().UpdateTargeting();
    EXPECT_TRUE(gear->Targeting().m_PrimaryTarget.Is(other));
    // Still the single message from the first lock: neither the lock at the centre nor the one
    // under free attack added another.
    EXPECT_EQ(Field(T_FC_MOVE_LOCKON, 0).size(), 1u);

    // A skill waiting for its target, a landed craft.
    PutSkillInfo(7800010, SKILL_KIND_TIMED, [](ITEM_INFO& info) { SetSkillKind(info, SKILL_KIND_TIMED, 1); });
    gear->m_pSkillManager->UseSkill(OwnSkill(*gear->m_pSkillManager, 7800010));
    ASSERT_EQ(gear->m_pSkillManager->GetAwaitingSkillNumber(), 7800010);
    gear->Targeting().UpdateTargeting();
    EXPECT_EQ(hud.aim, TARGET_AIM_SKILL);
    // The skill is cancelled first, so that the HUD state below comes from the landed craft and
    // not from a waiting skill.
    gear->m_pSkillManager->CancelSkillTarget(7800010);
    ASSERT_EQ(gear->m_pSkillManager->GetAwaitingSkillNumber(), 0);
    gear->m_nUnitState = UNIT_STATE_LANDED;
    gear->Targeting().UpdateTargeting();
    EXPECT_EQ(hud.aim, TARGET_AIM_NONE);
    gear->m_pPrimaryAttack.reset();
}

TEST_F(OwnCraftTargeting, ObservingSendsOnlyForANewPlayerAndEndingClearsTheIndex)
{
    gear->Input().m_anObserverTargets[3] = 44;
    // Slot 5 was given no player, so it names the same index 0 that stands for watching nobody,
    // and nothing is started.
    EXPECT_EQ(gear->Input().StartObserve(5), 0) << "an empty slot while watching nobody";
    EXPECT_EQ(gear->Input().StartObserve(3), 1);
    const auto starts = Field(T_FC_CHARACTER_OBSERVER_START, 1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], (std::vector<uint8_t>{0x69, 0x32, 44, 0}));
    // StartObserve sends the request but leaves the watched index alone, so the test sets it by
    // hand; without this the repeated start wouldn't meet a player already watched.
    gear->Input().m_nObservedIndex = 44; // the answer's handler sets it
    EXPECT_EQ(gear->Input().StartObserve(3), 0) << "the player already watched";
    gear->Input().m_bFreeCursor = 1;
    gear->Input().EndObserve();
    EXPECT_EQ(gear->Input().m_nObservedIndex, 0);
    EXPECT_EQ(gear->Input().m_bFreeCursor, 0);
    // The index is 0 after the first end, so this second call must send nothing; one end message
    // is expected in total.
    gear->Input().EndObserve();
    EXPECT_EQ(Field(T_FC_CHARACTER_OBSERVER_END, 1).size(), 1u);
    EXPECT_EQ(Field(T_FC_CHARACTER_OBSERVER_START, 0).size(), 1u);
}

TEST_F(OwnCraftModes, TheReviveQuestionFollowsTheMapKindAndOpensOnce)
{
    // The cached map record is changed in place, so whatever looks the map up during this test
    // sees the new ReviveMapNum.
    auto& info = const_cast<MAP_INFO&>(*g_pInfoCache->GetMapInfo(kGroundMap));
    CMessageBoxManager& boxes = static_cast<CMessageBoxManager&>(*main->MessageBoxes());
    // Closes open boxes first, so that the type returned belongs to the question just asked; −1
    // means that no box was opened.
    auto question = [&](uint16_t kind, int32_t state)
    {
        while (boxes.HasBoxes()) boxes.CloseBox(boxes.GetBoxes().front()->m_nType);
        info.ReviveMapNum = kind;
        gear->m_nUnitState = state;
        gear->Revive().ShowReviveDialog();
        return boxes.HasBoxes() ? boxes.GetBoxes().front()->m_nType : -1;
    };
    // The map kind and the unit state together choose the box: 8100 gives 90 and 7100 gives 105
    // for a dead craft, 3000 gives 89 for one that fell without fuel.
    EXPECT_EQ(question(8100, UNIT_STATE_DEAD), 90);
    EXPECT_EQ(question(7100, UNIT_STATE_DEAD), 105);
    EXPECT_EQ(question(3000, UNIT_STATE_FUEL_FALLEN), 89);

    // A nation-war panel shown (the war information lists a war) asks a pilot dying on a home map
    // of his nation back to the city or to the revive point.
    struct WAR_CASE
    {
        BOOL warShown;
        uint16_t kind;
        const char* text;
    };
    // All three open box type 32 and differ in the text, where cancelling leads to the revive
    // point, the previous map or the current map. The first text has full-width colons and a
    // full-width comma, the others plain ones; the comparison is byte for byte, so these must stay
    // as they are.
    const WAR_CASE warCases[] = {
        {TRUE, 2100, "要回到城市地图吗? (确认：城市地图， 取消：复活点)"},
        {FALSE, 2100, "回到城市地图吗? (确认:城市地图, 取消:之前地图)"},
        {TRUE, 1100, "要回到城市地图吗? (确认:城市地图, 取消:目前地图)"}, // the other nation's map
    };
    for (const WAR_CASE& c : warCases)
    {
        SetFaceAnswer("IWarWindows::IsWarInfoVisible", c.warShown);
        ASSERT_EQ(question(c.kind, UNIT_STATE_DEAD), 32) << c.text;
        EXPECT_STREQ(boxes.GetBoxes().front()->m_szText, c.text);
    }
    // The answer is set back to FALSE so that the formation part below runs without the war panel.
    SetFaceAnswer("IWarWindows::IsWarInfoVisible", FALSE);

    LeadTestFormation(*gear->m_pFormation);
    gear->m_pFormation->RequestFlightPosition();
    question(8100, UNIT_STATE_DEAD);
    // Called directly and not through the lambda, which would close the open box first and hide a
    // second one.
    gear->Revive().ShowReviveDialog();
    EXPECT_EQ(boxes.GetBoxes().size(), 1u) << "dying again asks nothing more";

    // With 8100 as the map's kind a revive item is refused, with 0 it is allowed; nothing else
    // changes between the two calls.
    info.ReviveMapNum = 8100;
    EXPECT_EQ(gear->Revive().CanUseReviveItem(), 0);
    info.ReviveMapNum = 0;
    EXPECT_EQ(gear->Revive().CanUseReviveItem(), 1);
}

TEST_F(OwnCraftModes, TheReviveOfferNamesTheBestReviveItemUnlessTheDeathCauseOrAnEventMapForbidsIt)
{
    CMessageBoxManager& boxes = static_cast<CMessageBoxManager&>(*main->MessageBoxes());
    // The assertion returns from this lambda alone: a record that can't be stored marks the test
    // as failed, but the lines after the call still run.
    auto put = [](uint32_t number, const char* name, uint8_t paramKind, float probability)
    {
        ITEM_INFO record = MakeItemInfo(number, ITEMKIND_ENERGY, name);
        record.ParamKind[0] = paramKind;
        record.ParamValue[0] = probability;
        ASSERT_NE(g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&record), ITEM_INFO_SENT_SIZE}),
                  nullptr);
    };
    put(7900100, "Spark Kit", 112, 35.0f);
    put(7900200, "Wing Kit", 113, 60.0f);
    put(7900300, "Fuel Can", 1, 90.0f); // not a revive item, however high its value
    uint64_t unique = 0x100;
    // The shift binds before the or, so the numbers have 5 in the high word and 0x101, 0x102,
    // 0x103 in the low one. The Wing Kit is put in last and gets 0x103, which the box must carry
    // as its first parameter, with 5 as the second.
    for (uint32_t number : {7900100u, 7900300u, 7900200u})
        gear->m_pItemStore->PutItem(std::make_unique<CItem>(HeldItem(++unique | uint64_t{5} << 32, number, 110)));
    // The pointer returned belongs to the box manager and dies with the box, so it has to be
    // fetched again after boxes are closed.
    auto offer = [&]
    {
        while (boxes.HasBoxes()) boxes.CloseBox(boxes.GetBoxes().front()->m_nType);
        gear->Revive().OfferRevive();
        return boxes.HasBoxes() ? boxes.GetBoxes().front().get() : nullptr;
    };

    const CMessageBox* box = offer();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_nType, 77);
    // Of the two kits the one with 60 wins over 35; the Fuel Can's 90 doesn't count because its
    // kind is 1 and not 112 or 113.
    EXPECT_STREQ(box->m_szText, "要使用Wing Kit吗? 概率是 60%.");
    EXPECT_EQ(box->m_nParam1, 0x103);
    EXPECT_EQ(box->m_nParam2, 5);
    EXPECT_EQ(boxes.GetBoxes().size(), 1u) << "the item offer stands instead of the question";

    // Killed with a cause the server names (a crashed craft takes no fall path): no item, the
    // question at once.
    while (boxes.HasBoxes()) boxes.CloseBox(boxes.GetBoxes().front()->m_nType);
    gear->m_nUnitState = UNIT_STATE_FUEL_FALLEN;
    // The own craft's index comes first, low byte first, and the 9 further on is the cause of
    // death.
    const std::vector<uint8_t> dead = {kOwnIndex & 0xff, kOwnIndex >> 8, 0, 0, 9, 0, 0, 0};
    app->GetHandlers().CharacterStatus().FieldSocketCharacterDeadNotify(dead);
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(boxes.GetBoxes().front()->m_nType, 89) << "the question to go to the base";
    // The cause would otherwise still be stored at the next offer, which is meant to lose its item
    // through the event map alone.
    ClearAppDeathValue();
    gear->m_nUnitState = UNIT_STATE_DEAD;

    // On an event map the line names the item, then the question follows.
    gear->Pilot().Record().MapIndex = kEventMap;
    box = offer();
    EXPECT_EQ(LastSystemLine(), "活动地图无法使用Wing Kit道具");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_nType, 90);
}

TEST_F(OwnCraftModes, TheLowEnergyWarningSwitchesTheDamageBitsByLevel)
{
    CFakeWindows windows;
    if (!gear->m_pEffectSet) gear->m_pEffectSet = new CConditionEffectSet; // the craft owns it
    bool blinking = false;
    // The record's HP is the maximum and m_fCurrentHP the energy left, so with 100 the steps below
    // read as percentages.
    gear->Pilot().Record().HP = 100;
    const struct
    {
        float energy;
        uint64_t bits;
        // Falling from 50 to 20 switches on all three bits, 0x8000, 0x4000 and 0x2000, in one
        // call. On the way up they go off one at a time, the highest first, and the icon has
        // stopped blinking by 38, while 0x2000 is still on.
        bool blinking;
    } steps[] = {{50.0f, 0, false}, {20.0f, 0xE000, true}, {30.0f, 0x6000, true},
                 {38.0f, 0x2000, false}, {45.0f, 0, false}};
    for (const auto& step : steps)
    {
        gear->m_fCurrentHP = step.energy;
        gear->Revive().UpdateLowGaugeWarning();
        EXPECT_EQ(gear->GetBodyCondition() & 0xE000, step.bits) << step.energy;
        // The result is fed back in, since a step that makes no icon call must keep the blinking
        // of the step before.
        blinking = EnergyIconBlinks(blinking);
        EXPECT_EQ(blinking, step.blinking) << step.energy;
    }
    // The energy of 10 would be a warning at a maximum of 100; a maximum of 0 gives no share to
    // measure and must leave the level at 0.
    gear->Pilot().Record().HP = 0;
    gear->m_fCurrentHP = 10.0f;
    gear->Revive().UpdateLowGaugeWarning();
    EXPECT_EQ(gear->Revive().m_nWarningLevel, 0) << "no energy maximum, no warning";
}

// Once a minute of frames the craft names what it lacks of engine, armour and radar, engine first.
TEST_F(OwnCraftModes, EveryMinuteTheFramesNameTheMissingEngineArmourAndRadar)
{
    const std::vector<std::string> lacking = {"引擎没有安装", "没有安装装甲", "没有安装雷达"};
    // Filters the system lines down to the three reminders and keeps their order, so other lines
    // don't disturb the comparison. Lines from earlier minutes are still included.
    const auto reminders = [&]
    {
        std::vector<std::string> found;
        for (const std::string& line : SystemLines())
            if (std::find(lacking.begin(), lacking.end(), line) != lacking.end()) found.push_back(line);
        return found;
    };
    // Frames of half a second add up without rounding: 59.5 seconds stay one frame short of the
    // minute, and the next call completes it.
    Fly(59.5f, 0.5f);
    EXPECT_TRUE(reminders().empty()) << "not before a minute";
    Fly(0.5f, 0.5f);
    EXPECT_EQ(reminders(), lacking);

    ASSERT_NE(gear->m_pItemStore, nullptr);
    gear->m_pItemStore->PutItem(std::make_unique<CItem>(HeldItem(31, 7400010, POS_SUPPORT)));
    Fly(59.5f, 0.5f);
    EXPECT_EQ(reminders().size(), 3u) << "the count starts again";
    Fly(0.5f, 0.5f);
    std::vector<std::string> expected = lacking;
    // The second minute adds two lines to the three of the first, armour before radar, so the full
    // list has five.
    expected.insert(expected.end(), {lacking[1], lacking[2]});
    EXPECT_EQ(reminders(), expected) << "the engine is fitted";
}

TEST_F(OwnCraftModes, ATurnOnTheSpotTakesTenStepsToFortyFiveDegrees)
{
    gear->m_vForward = D3DXVECTOR3(1.0f, 0.0f, 0.0f);
    gear->Landing().m_fTurnKind = 3.0f;
    gear->Landing().m_fTaxiStepTimer = 0.01f;
    int calls = 0;
    // Each step needs two calls of 0.006 s to use up the 0.01 s. The time left over isn't carried
    // on: ten steps would otherwise fit into 17 calls, which the check for at least 20 excludes.
    // The limit of 100 ends the loop if the turn never finishes.
    while (gear->Landing().m_fTurnKind != 0.0f && calls < 100)
    {
        gear->Landing().UpdateTaxiStep(0.006f);
        ++calls;
    }
    EXPECT_GE(calls, 20) << "at most one step a call, one per 0.01 s";
    // 0.7853982 is a quarter of π, 45 degrees. The arc cosine has no sign, so this doesn't say to
    // which side the craft turned.
    EXPECT_NEAR(std::acos(gear->m_vForward.x), 0.7853982f, 1e-3f);
    EXPECT_NEAR(gear->m_vForward.y, 0.0f, 1e-5f);
    EXPECT_EQ(gear->Landing().m_bTaxiRunning, 0);
}

TEST_F(OwnCraftModes, FormationSteeringEasesTheCursorTwentyPixelsACall)
{
    const int half = static_cast<int>(GetAppBackBufferWidth() / 2);
    // The offset of 300 must lie within half the window's width for the numbers below to make
    // sense.
    ASSERT_GT(half, 300);
    gear->Targeting().m_ptCursorOffset = {300, 0};
    gear->Flight().m_ptSmoothedCursor = {0, 0};
    // Fourteen calls of 20 pixels reach 280; the fifteenth lands exactly on 300.
    for (int i = 0; i < 14; ++i) gear->Flight().UpdateFormationSteering();
    EXPECT_EQ(gear->Flight().m_ptSmoothedCursor.x, 280);
    gear->Flight().UpdateFormationSteering();
    EXPECT_EQ(gear->Flight().m_ptSmoothedCursor.x, 300);
    EXPECT_NEAR(gear->Flight().m_fYawRate, 300 * 0.1f / half, 1e-5f);
    LeadTestFormation(*gear->m_pFormation);
    // A target on the other side would pull the cursor back to 280 in one call if steering were
    // still active.
    gear->Targeting().m_ptCursorOffset = {-300, 0};
    gear->Flight().UpdateFormationSteering();
    EXPECT_EQ(gear->Flight().m_ptSmoothedCursor.x, 300) << "a held formation place steers nothing";
}

TEST_F(OwnCraftModes, AWarpWithoutAGateOnlyChangesTheSpeedAndAWarpEndsTheCinema)
{
    gear->Equipment().m_fEngineBoostBase = 321.0f;
    gear->Flight().m_nThrottle = THROTTLE_BRAKE;
    // The speed takes the engine's boost base at once, while the throttle stays on the brake and
    // no cinema starts.
    gear->Cinema().ActivateNearbyWarpObject(0);
    EXPECT_EQ(gear->Flight().m_fSpeed, 321.0f);
    EXPECT_EQ(gear->Cinema().m_bCinema, 0);
    EXPECT_EQ(gear->Flight().m_nThrottle, THROTTLE_BRAKE);

    // Cinema, weapons and warning sound are each set against the value expected afterwards, so the
    // warp must change all three.
    gear->Cinema().m_bCinema = 1;
    gear->Targeting().m_bWeaponsEnabled = 0;
    gear->Revive().m_bWarningSound[0] = 1;
    CSkillManager& skills = *gear->m_pSkillManager;
    PutSkillInfo(7820010, SKILL_KIND_FORMATION);
    CSkill* party = OwnSkill(skills, 7820010);
    skills.ListUsingSkill(party);
    gear->Cinema().OnWarpKind(2003);
    EXPECT_EQ(skills.FindUsingSkill(7820010), nullptr) << "the formation skill ends";
    EXPECT_EQ(gear->Cinema().m_bCinema, 0);
    EXPECT_EQ(gear->Targeting().m_bWeaponsEnabled, 1);
    EXPECT_EQ(gear->Revive().m_bWarningSound[0], 0);
    // The same skill is listed again, as the warp before took it out; kind 3001 must then leave it
    // running, unlike 2003.
    skills.ListUsingSkill(party);
    gear->Cinema().OnWarpKind(3001);
    EXPECT_EQ(skills.FindUsingSkill(7820010), party);
}

TEST_F(OwnCraftModes, ATaxiStepTakesASecondToTheNextTileAndAWallSendsTheCraftBackToItsStart)
{
    UseTerrain(20, 20, [](float, float) { return 0.0f; });
    g_pScene->m_bMapReady = TRUE;
    const D3DXVECTOR3 start(220.0f, 5.0f, 220.0f), next(260.0f, 5.0f, 220.0f);
    // Open ground comes first, because the cube placed in the second pass is not removed again.
    for (bool wall : {false, true})
    {
        SCOPED_TRACE(wall ? "wall 20 ahead" : "open ground");
        if (wall) PlaceCube({250.0f, 5.0f, 220.0f});
        // The taxi start is set along with the position, since it is the place the craft is put
        // back to when the way is blocked.
        gear->m_vPos = gear->Landing().m_vTaxiStart = start;
        gear->Landing().m_vTaxiTarget = next;
        gear->m_vForward = D3DXVECTOR3(1.0f, 0.0f, 0.0f);
        gear->m_vUp = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
        gear->Flight().m_fSpeed = 0.0f;
        gear->Landing().m_fTurnKind = 1.0f;
        gear->Landing().m_fTaxiProgress = 0.0f;
        gear->Landing().m_bTaxiRunning = 1;
        int calls = 0;
        // Each call passes 0.05 s, so twenty make the full second for the 40 units from x 220 to
        // 260. Against the wall the first call already ends the step. The limit of 40 stops a step
        // that never finishes.
        for (; gear->Landing().m_fTurnKind != 0.0f && calls < 40; ++calls)
            gear->Landing().UpdateTaxiStep(0.05f);
        EXPECT_EQ(calls, wall ? 1 : 20);
        const D3DXVECTOR3 end = wall ? start : next;
        EXPECT_NEAR(gear->m_vPos.x, end.x, 1e-3f);
        EXPECT_NEAR(gear->m_vPos.z, end.z, 1e-3f);
        EXPECT_NEAR(gear->m_vForward.x, 1.0f, 1e-5f) << "pointed at the centre of the tile ahead";
        EXPECT_EQ(gear->Landing().m_bTaxiRunning, 0);
    }
    // The scene is reached through a global, so the flag is set back for whatever uses it next.
    g_pScene->m_bMapReady = FALSE;
}
