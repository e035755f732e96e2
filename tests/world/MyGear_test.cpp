/*
 * Checks the own craft as a whole: its state after construction, the life of its device objects,
 * when and how it is drawn, which weapon a fire slot reaches, and how observed gauges are stored.
 * Device objects run through init, restore, invalidate and delete, and the item store outlives a
 * delete but not the craft. Several tests work through globals such as g_pMyGear and g_pCamera, or
 * lend the fixture's craft local objects, which must be taken back before the test ends.
 */
#include "OwnCraftFixture.h"

#include "data/InfoCache.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "engine/Camera.h"
#include "engine/ModelSet.h"
#include "support/FreedGlobal.h"
#include "ui/TextLabel.h"
#include "world/AttackManager.h"
#include "world/Formation.h"
#include "world/SkillManager.h"
#include "world/MyGearCinema.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"
#include "world/MyGearTargeting.h"

#include <cstring>
#include <utility>

namespace
{
using OwnCraft = OwnCraftTest;

// A cleared state gives false, and any one of the four fields being set is enough for true, so a
// shot counts whichever way the weapon type records it.
bool Fired(const WEAPON_FIRE_STATE& fire)
{
    return fire.bFiring || fire.nShotsLeft || fire.nBurstLeft || fire.fInterval != 0.0f;
}
} // namespace

TEST_F(OwnCraft, ConstructionGivesTheDocumentedStartingState)
{
    // Declared before the craft and so destroyed after it, which keeps the guard in place while
    // the craft's destructor runs.
    const CFreedGlobal freed(g_pMyGear); // the new craft takes the global while it lives
    CMyGear craft;
    EXPECT_EQ(g_pMyGear, &craft);
    EXPECT_EQ(craft.m_nType, UNIT_TYPE_MY_GEAR);
    EXPECT_EQ(craft.m_vPos, D3DXVECTOR3(150.0f, 30.0f, 150.0f));
    EXPECT_EQ(craft.Flight().m_vPrevPos, D3DXVECTOR3(-1.0f, -1.0f, -1.0f));
    // Only the length is checked: a forward vector that is not of unit length would distort
    // whatever is computed from it.
    EXPECT_NEAR(D3DXVec3Length(&craft.m_vForward), 1.0f, 1e-5f);
    EXPECT_EQ(craft.Flight().m_nBoosterHold, -1);
    EXPECT_EQ(craft.Landing().m_bObjectBelow, 1);
    EXPECT_EQ(craft.m_bShadow, 1);
    EXPECT_EQ(craft.Landing().m_fShadowHalfSize, 15.0f);
    EXPECT_EQ(craft.Flight().m_fHeightOffset, 7.087f);
    EXPECT_EQ(craft.Flight().m_fTurnRate, 0.5f);
    EXPECT_EQ(craft.Flight().m_fBoosterMax, 1.0f);
    EXPECT_EQ(craft.Flight().m_fBooster, 0.0f);
    EXPECT_EQ(craft.Equipment().m_fEngineCruiseBase, 0.0f) << "the bare engine's values are cleared again";
    EXPECT_EQ(craft.Input().m_byRecentWhisperCursor, RECENT_WHISPER_NONE);
    EXPECT_EQ(craft.Targeting().m_bWeaponsEnabled, 1);
    EXPECT_EQ(craft.Flight().m_nThrottle, THROTTLE_CRUISE)
        << "leaving free-cursor mode ends the construction";
    EXPECT_NE(craft.m_pAttackCountdown, nullptr);
    EXPECT_EQ(craft.m_pItemStore, nullptr) << "made with the device objects";
}

TEST_F(OwnCraft, DeviceObjectsSurviveALostDeviceAndADeleteKeepsOnlyTheStore)
{
    ASSERT_NE(gear->m_pItemStore, nullptr);
    EXPECT_EQ(g_pItemStore, gear->m_pItemStore.get());
    ASSERT_NE(gear->m_pLabelNode, nullptr);
    ASSERT_NE(gear->m_pLabelNode->m_pChild, nullptr) << "the pilot-name label";

    // A lost device: the device objects go and come back, nothing is made again.
    CItemStore* store = gear->m_pItemStore.get();
    // Plain pointers, kept only to compare identity after the device comes back. They own nothing,
    // and the skill manager's is stale once the delete below has run.
    CSkillManager* skills = gear->m_pSkillManager.get();
    CSceneNode* label = gear->m_pLabelNode->m_pChild;
    EXPECT_EQ(gear->InvalidateDeviceObjects(), 0);
    EXPECT_EQ(gear->RestoreDeviceObjects(), 0);
    EXPECT_EQ(gear->m_pLabelNode->m_pChild, label);
    EXPECT_EQ(gear->m_pSkillManager.get(), skills);

    // Deleting frees the nodes, the set, the skills and the formation; the store stays.
    gear->m_pSkillManager->SetSphereActive(0, 1);
    // The sphere switched on just before is a marker on the old skill manager; the check after the
    // next init relies on it.
    EXPECT_EQ(gear->DeleteDeviceObjects(), 0);
    EXPECT_EQ(gear->m_pLabelNode, nullptr);
    EXPECT_EQ(gear->m_pChildNode, nullptr);
    EXPECT_EQ(gear->m_pSkillManager, nullptr);
    EXPECT_EQ(gear->m_pFormation, nullptr);
    EXPECT_EQ(gear->m_pItemStore.get(), store);
    // A second delete finds nothing left to free.
    EXPECT_EQ(gear->DeleteDeviceObjects(), 0);

    // Init alone has to rebuild what the delete freed, the label included, since no restore
    // follows here.
    EXPECT_EQ(gear->InitDeviceObjects(), 0);
    EXPECT_EQ(gear->m_pItemStore.get(), store) << "the store is made only when absent";
    ASSERT_NE(gear->m_pSkillManager, nullptr);
    // Comparing addresses would not prove this, as a new object may land where the old one was.
    // The sphere flag does: it was 1 on the old manager.
    EXPECT_EQ(gear->m_pSkillManager->m_bSphere, 0) << "a new skill manager";
    ASSERT_NE(gear->m_pFormation, nullptr);
    ASSERT_NE(gear->m_pLabelNode, nullptr);
    EXPECT_NE(gear->m_pLabelNode->m_pChild, nullptr) << "the label is made again";
}

TEST_F(OwnCraft, ACraftDeletedWithoutItsDeviceStepsFreesEverything)
{
    // The temporary craft takes over both globals and leaves them null when it goes, so each gets
    // its own guard for the length of the test.
    const CFreedGlobal freedCraft(g_pMyGear);
    const CFreedGlobal freedStore(g_pItemStore);
    auto craft = std::make_unique<CMyGear>();
    craft->InitDeviceObjects();
    craft->RestoreDeviceObjects();
    EXPECT_EQ(g_pMyGear, craft.get());
    EXPECT_EQ(g_pItemStore, craft->m_pItemStore.get());
    craft.reset();
    // Read while the guards are still alive, so the null comes from the craft's own destruction.
    EXPECT_EQ(g_pMyGear, nullptr);
    EXPECT_EQ(g_pItemStore, nullptr) << "the store went with the craft";
}

TEST_F(OwnCraft, TheLabelCarriesTheNameEvenWithoutATerminator)
{
    CMyGear craft;
    // Fills the whole array and leaves no zero byte in it. This has to come before the init, which
    // makes the label from the name. The label must then stop at 20 characters, the size of the
    // field.
    std::memset(craft.Pilot().Record().CharacterName, 'x', sizeof(craft.Pilot().Record().CharacterName));
    craft.InitDeviceObjects();
    ASSERT_NE(craft.m_pLabelNode->m_pChild, nullptr);
    EXPECT_EQ(std::string(static_cast<CUITextLabel*>(craft.m_pLabelNode->m_pChild)->GetText()), std::string(20, 'x'));
}

// Counts the craft drawn and keeps what the last one was drawn as.
struct CountingUnitModelSet : CUnitModelSet
{
    // Does not call the base class, so a test can count draws without any model being loaded or
    // rendered.
    void RenderUnit(const UNIT_DRAW& unit, int colourIndex) override
    {
        ++m_nUnitRenders;
        m_nLastColourIndex = colourIndex;
        m_LastDrawn = unit;
    }
    int m_nUnitRenders = 0;
    // Starts at a value no test paints with, so a colour that was never passed on cannot look like
    // a match.
    int m_nLastColourIndex = -1;
    UNIT_DRAW m_LastDrawn;
};

TEST_F(OwnCraft, DrawingFollowsTheViewTheSkillModeAndTheHiddenModes)
{
    ASSERT_NE(gear->m_pUnitModelSet, nullptr);
    CountingUnitModelSet counting;
    CountingUnitModelSet* models = &counting;
    // The craft holds its model set as a plain pointer, so the fixture's set is remembered here
    // and handed back at the end.
    CUnitModelSet* const kept = std::exchange(gear->m_pUnitModelSet, models);
    ASSERT_NE(g_pCamera, nullptr);
    // The rows show which condition wins. The cockpit view hides the craft unless the landing
    // cinema or the city overrides it. Skill mode 2, the held rows, hides it unless the camera
    // orbits or looks back. Observer mode hides it even in the city.
    const struct
    {
        const char* name;
        uint8_t view;
        BYTE skillMode;
        int orbit, rear, landingCinema, hidden, city;
        bool drawn;
    } cases[] = {
        {"outside view", 0, 0, 0, 0, 0, 0, 0, true},
        {"cockpit", 1, 0, 0, 0, 0, 0, 0, false},
        {"cockpit, rear view", 1, 0, 0, 1, 0, 0, 0, false},
        {"cockpit, landing cinema", 1, 0, 0, 0, 1, 0, 0, true},
        {"cockpit, city", 1, 0, 0, 0, 0, 0, 1, true},
        {"held, outside", 0, 2, 0, 0, 0, 0, 0, false},
        {"held, orbiting", 1, 2, 1, 0, 0, 0, 0, true},
        {"held, rear view", 1, 2, 0, 1, 0, 0, 0, true},
        {"observing", 0, 0, 0, 0, 0, 1, 0, false},
        {"observing in the city", 0, 0, 0, 0, 0, 1, 1, false},
    };
    for (const auto& c : cases)
    {
        // Every input is set again on each pass, so no row inherits a value from the row before
        // it.
        g_pCamera->m_nViewMode = c.view;
        g_pCamera->m_bMouseLook = c.orbit;
        gear->Flight().m_bySkillMode = c.skillMode;
        gear->Input().m_bRearView = c.rear;
        gear->Cinema().m_bLandingCinema = c.landingCinema;
        gear->Input().m_bObserverMode = c.hidden;
        app->ChangeGameState(c.city ? GAME_STATE_CITY : GAME_STATE_FIELD);
        gear->m_nPaintColour = 5;
        // The counter runs on across all rows, so each row is judged by the difference: one draw
        // or none.
        const int before = models->m_nUnitRenders;
        gear->Render();
        EXPECT_EQ(models->m_nUnitRenders - before, c.drawn ? 1 : 0) << c.name;
        if (c.drawn)
        {
            EXPECT_EQ(models->m_nLastColourIndex, 5);
        }
    }
    // The counting set is a local object; without this the craft would be left with a dangling
    // pointer.
    gear->m_pUnitModelSet = kept;
}

TEST_F(OwnCraft, TheCraftIsDrawnFromItsOwnFieldsAsTheOwnCraft)
{
    CountingUnitModelSet models;
    CUnitModelSet* const kept = std::exchange(gear->m_pUnitModelSet, &models);
    // The outside view, so that the cockpit rule cannot suppress the draw.
    g_pCamera->m_nViewMode = 0;
    gear->m_nModelNumber = 12000100;
    D3DXMatrixTranslation(&gear->m_matWorld, 7, 8, 9);
    gear->Render();
    ASSERT_EQ(models.m_nUnitRenders, 1);
    EXPECT_EQ(models.m_LastDrawn.nType, UNIT_TYPE_MY_GEAR);
    EXPECT_EQ(models.m_LastDrawn.nModelNumber, 12000100);
    // A Direct3D translation matrix keeps its offset in the fourth row, so _41 is the 7 given as
    // x.
    EXPECT_EQ(models.m_LastDrawn.mWorld._41, 7.0f);

    // What is drawn is the current own craft: without one, nothing.
    CMyGear* const own = std::exchange(g_pMyGear, nullptr);
    // The call still goes through a valid craft. Only the global is null, which shows that drawing
    // depends on the global and not on the object it is called on.
    gear->Render();
    EXPECT_EQ(models.m_nUnitRenders, 1);
    g_pMyGear = own;
    gear->m_pUnitModelSet = kept;
}

TEST_F(OwnCraft, TheFireSlotSelectsTheWeaponUseObject)
{
    ITEM_INFO gun = MakeItemInfo(7001000, 0, "gun");
    gun.ShotType = 0;
    // The cache is handed the raw bytes, cut to the size the server sends and not the size of the
    // whole struct. The entry goes in before the items and attack managers that refer to number
    // 7001000 are made.
    ASSERT_NE(g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&gun), ITEM_INFO_SENT_SIZE}), nullptr);
    CItem primary(HeldItem(1, 7001000, 2, 0));
    CItem secondary(HeldItem(2, 7001000, 4, 8));
    gear->m_pPrimaryAttack = std::make_unique<CAttackManager>(&primary, nullptr, 0.0f, 0);
    gear->m_pSecondaryAttack = std::make_unique<CAttackManager>(&secondary, nullptr, 0.0f, 0);
    // The slots sit on the edges of the ranges: 1 and 100 reach the primary weapon, 101 and 200
    // the secondary, while 0 and 201 fall outside and fire neither.
    const struct
    {
        uint8_t slot;
        int primaryFires, secondaryFires;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {100, 1, 0}, {101, 0, 1}, {200, 0, 1}, {201, 0, 0}};
    for (const auto& c : cases)
    {
        // Both states are cleared on every pass; otherwise a shot from the previous slot would
        // still count as fired.
        gear->m_PrimaryFire = WEAPON_FIRE_STATE{};
        gear->m_SecondaryFire = WEAPON_FIRE_STATE{};
        WEAPON_FIRE_STATE request{};
        // The slot travels as byte 22 of the raw request, and the rest stays zero.
        request.Request[22] = c.slot;
        gear->FireWeapon(request, 1, nullptr, nullptr);
        EXPECT_EQ(Fired(gear->m_PrimaryFire), c.primaryFires == 1) << "slot " << int(c.slot);
        EXPECT_EQ(Fired(gear->m_SecondaryFire), c.secondaryFires == 1) << "slot " << int(c.slot);
    }
    // The managers were given pointers to the two local items, and the craft outlives this
    // function, so they are freed while the items still exist.
    gear->m_pPrimaryAttack.reset();
    gear->m_pSecondaryAttack.reset();
}

TEST_F(OwnCraft, ObservedGaugesNeverShowEmpty)
{
    OBSERVED_GAUGES gauges{};
    // The first row holds the maximums and the second the current values. Two of those lie below
    // 1, at 0.5 and 0, and two well above it.
    gauges.HP = 100, gauges.DP = 50, gauges.SP = 20, gauges.EP = 80;
    gauges.CurrentHP = 0.5f, gauges.CurrentDP = 40.0f, gauges.CurrentSP = 0, gauges.CurrentEP = 79.0f;
    gear->Input().ApplyObservedGauges(gauges);
    const CHARACTER_INFO& c = gear->Pilot().Record();
    EXPECT_EQ(c.HP, 100);
    EXPECT_EQ(c.SP, 20);
    // Raised from 0.5 to the floor of 1, as the empty SP is below. Values above the floor pass
    // unchanged: 40 stays 40, and 79 is not rounded up to its maximum of 80.
    EXPECT_EQ(c.CurrentHP, 1.0f);
    EXPECT_EQ(c.CurrentDP, 40.0f);
    EXPECT_EQ(c.CurrentSP, 1);
    EXPECT_EQ(c.CurrentEP, 79.0f);
}
