// The game controllers of the machine and the injected ones that stand in for them in tests.
#include "platform/GameController.h"

#include <gtest/gtest.h>

TEST(GameControllers, MachineControllersListAndOpenWithoutFailingWhenThereAreNone)
{
    // Where SDL cannot watch for controllers at all, the lists are merely empty.
    const orv::CGameControllerSystem system;
    const auto all = orv::EnumGameControllers(false);
    const auto withForces = orv::EnumGameControllers(true);
    // Holds on a machine without controllers too, where both lists are empty.
    EXPECT_LE(withForces.size(), all.size());
    // A device number past the list opens nothing rather than failing the program.
    EXPECT_EQ(orv::OpenGameController(static_cast<int>(all.size()) + 5), nullptr);
    EXPECT_EQ(orv::OpenForceFeedback(static_cast<int>(all.size()) + 5), nullptr);
}

TEST(GameControllers, InjectedControllersReplaceTheMachinesAndRecordTheirForces)
{
    // The last count is the four buttons read back below. The stick leaves out the value after its
    // object counts, so it has no force feedback, unlike the other two.
    orv::INJECTED_CONTROLLER stick{"Stick", {{1, 1, 0, 0, 0, 0}, 0, 1, 4}};
    orv::INJECTED_CONTROLLER wheel{"Wheel", {}, 2};
    orv::INJECTED_CONTROLLER broken{"Broken", {}, 1};
    broken.bCannotOpen = true;
    orv::InjectGameControllers({stick, wheel, broken});

    const auto all = orv::EnumGameControllers(false);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].name, "Wheel");
    const auto withForces = orv::EnumGameControllers(true);
    ASSERT_EQ(withForces.size(), 2u);
    // The filtered list keeps the device number from the full list: the wheel is first here but is
    // still device 1.
    EXPECT_EQ(withForces[0].nDevice, 1);
    // A controller that cannot open is still listed; only opening it fails.
    EXPECT_EQ(orv::OpenGameController(2), nullptr);
    EXPECT_EQ(orv::OpenForceFeedback(0), nullptr) << "the stick has no force feedback";

    {
        auto device = orv::OpenGameController(0);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->GetObjects().nButtons, 4);
        // Starting from the resting state keeps the hats centred, so only the first axis differs.
        orv::GAME_CONTROLLER_STATE state = orv::RestingControllerState();
        state.lAxis[0] = -1000;
        orv::SetInjectedControllerState(0, state);
        orv::GAME_CONTROLLER_STATE read{};
        ASSERT_EQ(device->Poll(), S_OK);
        ASSERT_EQ(device->GetState(&read), S_OK);
        EXPECT_EQ(read.lAxis[0], -1000);
        EXPECT_EQ(read.dwPov[3], orv::kPovCentered);

        // The 2 counts failed Acquire calls: two report lost input and the third succeeds. The
        // Poll in between does not use one up.
        orv::LoseInjectedControllerInput(0, 2);
        EXPECT_EQ(device->Poll(), DIERR_INPUTLOST);
        EXPECT_EQ(device->Acquire(), DIERR_INPUTLOST);
        EXPECT_EQ(device->Acquire(), DIERR_INPUTLOST);
        EXPECT_EQ(device->Acquire(), S_OK);
        EXPECT_EQ(device->Poll(), S_OK);

        auto forces = orv::OpenForceFeedback(1);
        ASSERT_NE(forces, nullptr);
        EXPECT_EQ(orv::GetInjectedOpenCount(), 2);
        forces->SetConstantForce(3, 4, 5);
        // This is a copy taken while the wheel is open; the check after the block fetches a new
        // one.
        const orv::INJECTED_FORCE_RECORD record = orv::GetInjectedForceRecord(1);
        EXPECT_TRUE(record.bOpen);
        EXPECT_EQ(record.nForceChanges, 1);
        EXPECT_EQ(record.magnitude, 5);
    }
    // Leaving the block destroyed both device objects, which must close them.
    EXPECT_EQ(orv::GetInjectedOpenCount(), 0);
    EXPECT_FALSE(orv::GetInjectedForceRecord(1).bOpen);
    // Ends the injection so that later tests do not see these controllers.
    orv::EndGameControllerInjection();
}
