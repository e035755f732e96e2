// Free-cursor mode and the observer's hot keys of the own craft.
#include "OwnCraftFixture.h"

#include "app/AppServices.h"
#include "data/OptionRecords.h"
#include "engine/Keyboard.h"
#include "net/MessageTypes.h"
#include "platform/Cursor.h"
#include "platform/InputTranslate.h"

namespace
{
using OwnCraftFreeCursor = OwnCraftTest;
using OwnCraftObserverKeys = OwnCraftAgainstServer;

// Holds or lets go of the keys and takes the frame's keyboard snapshot.
void Keys(std::initializer_list<const char*> names, orv::KeyAction action)
{
    for (const char* name : names) ASSERT_TRUE(orv::InjectKey(name, action)) << name;
    GetAppKeyboard()->Poll();
}
} // namespace

TEST_F(OwnCraftFreeCursor, EnteringFreesTheCursorAndStopsSteeringLeavingResumesAtCruise)
{
    gear->m_nSteeringMode = 1;
    gear->m_nThrottle = 2;
    ASSERT_EQ(gear->IsSteeringSuspended(), 0);
    g_pGameOptionTable[11] = 1; // confine the cursor
    ClipCursor(nullptr);

    gear->EnterFreeCursorMode();
    EXPECT_EQ(gear->m_bControlSuspended, 1);
    EXPECT_EQ(gear->m_bControlSuspended3, 1);
    EXPECT_EQ(gear->m_bFreeCursor, 1);
    EXPECT_EQ(GetAppCraftFlags()->bFreeCursor, 1);
    EXPECT_EQ(gear->IsSteeringSuspended(), 1);
    RECT clip{}, window{};
    GetClipCursor(&clip);
    GetWindowRect(app->GetWindow(), &window);
    EXPECT_EQ(clip.left, window.left);
    EXPECT_EQ(clip.right, window.right);
    EXPECT_EQ(gear->m_nThrottle, 2) << "entering keeps the throttle";

    gear->m_bControlSuspended2 = 1;
    const int closed = main->m_nCloseAllWindows;
    gear->LeaveFreeCursorMode();
    EXPECT_EQ(gear->m_nThrottle, 1);
    for (int32_t flag : {gear->m_bControlSuspended, gear->m_bControlSuspended2, gear->m_bControlSuspended3,
                         gear->m_bFreeCursor, GetAppCraftFlags()->bFreeCursor})
        EXPECT_EQ(flag, 0);
    EXPECT_EQ(gear->IsSteeringSuspended(), 0);
    EXPECT_EQ(main->m_nCloseAllWindows, closed + 1);
    ClipCursor(nullptr);
}

TEST_F(OwnCraftObserverKeys, DigitKeysPickQuickSlotsAndEscapeRestoresTheGaugesAndEnds)
{
    orv::InjectWindowEvent(orv::WindowEventKind::FocusGained);
    gear->m_anObserverTargets[0] = 70;
    gear->m_anObserverTargets[9] = 79;
    gear->m_SavedGauges.CurrentHP = 321;
    gear->m_SavedGauges.EP = 900;
    gear->m_Character.CurrentHP = 5;

    Keys({"0"}, orv::KeyAction::Down);
    gear->UpdateObserverKeys();
    Keys({"0"}, orv::KeyAction::Up);
    Keys({"9"}, orv::KeyAction::Down);
    gear->UpdateObserverKeys();
    Keys({"9"}, orv::KeyAction::Up);
    const auto starts = Field(T_FC_CHARACTER_OBSERVER_START, 2);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0][2], 70) << "key 0 is quick slot 0";
    EXPECT_EQ(starts[1][2], 79) << "key 9 is quick slot 9";

    gear->m_nObservedIndex = 79;
    gear->m_bFreeCursor = 1;
    Keys({"Escape"}, orv::KeyAction::Down);
    app->SetTextInputActive(TRUE, FALSE);
    gear->UpdateObserverKeys();
    EXPECT_EQ(gear->m_nObservedIndex, 79) << "typing keeps the keys for the text";
    app->SetTextInputActive(FALSE, FALSE);
    gear->UpdateObserverKeys();
    Keys({"Escape"}, orv::KeyAction::Up);
    EXPECT_EQ(gear->m_nObservedIndex, 0);
    EXPECT_EQ(gear->m_bFreeCursor, 0);
    EXPECT_EQ(gear->m_Character.CurrentHP, 321);
    EXPECT_EQ(gear->m_Character.EP, 900);
    const auto ends = Field(T_FC_CHARACTER_OBSERVER_END, 1);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], (std::vector<uint8_t>{ends[0][0], ends[0][1], 79, 0}));
}
