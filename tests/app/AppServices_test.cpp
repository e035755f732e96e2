// The faces through which the lower folders ask the application: bound for the lifetime of the
// first application, answering "nothing there" before and after it.
#include "app/ClientApplication.h"
#include "data/OptionRecords.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace
{
// Sets the one field the tests tell applications apart by.
LAUNCHER_FIELDS WithGraphicsClass(int32_t graphicsClass)
{
    LAUNCHER_FIELDS fields;
    fields.nGraphicsClass = graphicsClass;
    return fields;
}
} // namespace

TEST(AppServices, WithoutAnApplicationTheFacesAnswerNothingThere)
{
    // Stops the test if something is bound, since every answer below is the fallback for having no
    // application.
    ASSERT_EQ(faces::EngineServices(), nullptr);
    EXPECT_EQ(GetAppWindow(), nullptr);
    EXPECT_EQ(GetAppBackBufferWidth(), 0u);
    EXPECT_STREQ(GetAppFontFaceName(), "Tahoma");
    EXPECT_EQ(GetAppDevice(), nullptr);
    EXPECT_EQ(GetAppGraphicsClass(), 2);
    EXPECT_FLOAT_EQ(GetAppFPS(), 30.0f);
    EXPECT_EQ(GetAppLock(), nullptr);
    EXPECT_EQ(GetAppCraftFlags(), nullptr);
    EXPECT_EQ(CanAppSendRequest(), 1);
    EXPECT_TRUE(IsAppWorldInputAllowed());
    EXPECT_EQ(GetAppDisplayName("pilot"), "pilot");
    EXPECT_EQ(GetAppDisplayName(nullptr), "");
    char text[] = "text";
    EXPECT_EQ(AppFilterChatText(text), 0);
    // Starts at 7 so that the zeros below must have been written by the call.
    int x = 7, y = 7, z = 7;
    AppWorldToScreen(1.0f, 2.0f, 3.0f, x, y, z);
    EXPECT_EQ(std::vector<int>({x, y, z}), std::vector<int>({0, 0, 0}));
    // Both lists start at -1, so an option that only one of the two calls fills in shows as a
    // difference.
    std::vector<int32_t> options(GAME_OPTION_COUNT, -1), defaults(GAME_OPTION_COUNT, -1);
    GetAppDefaultGameOptions(options.data());
    SetDefaultGameOptions(defaults.data(), 0.0f, 0.0f);
    EXPECT_EQ(options, defaults);
    // Calls that act do nothing.
    AppFatalExit("no application");
    // Getting here also shows that AppFatalExit returned instead of ending the process.
    EXPECT_FALSE(AppHasFatalMessage());
}

TEST(AppServices, TheFirstApplicationAnswersForItsLifetimeAndASecondIsRefused)
{
    // Held in an optional so that the test can end its life midway with reset().
    std::optional<CClientApplication> first(std::in_place);
    // Class 0 differs from the fallback 2 and from the second application's 1, so each answer
    // shows whose it is.
    first->SetLauncherFields(WithGraphicsClass(0));
    EXPECT_NE(faces::UiServices(), nullptr);
    EXPECT_NE(faces::EngineServices(), nullptr);
    EXPECT_NE(faces::WorldServices(), nullptr);
    EXPECT_NE(faces::WindowServices(), nullptr);
    EXPECT_EQ(GetAppGraphicsClass(), 0);
    // Compares addresses: the flags must be the first application's own object.
    EXPECT_EQ(GetAppCraftFlags(), &first->GetCraftFlags());
    {
        // The inner scope ends the second application while the first still lives.
        CClientApplication second;
        second.SetLauncherFields(WithGraphicsClass(1));
        EXPECT_EQ(GetAppGraphicsClass(), 0) << "the second application's binding is refused";
    }
    EXPECT_EQ(GetAppGraphicsClass(), 0) << "the refused application's end unbinds nothing";
    first.reset();
    EXPECT_EQ(faces::UiServices(), nullptr);
    EXPECT_EQ(faces::EngineServices(), nullptr);
    EXPECT_EQ(faces::WorldServices(), nullptr);
    EXPECT_EQ(faces::WindowServices(), nullptr);
    // The fallback is back, as it was before any application.
    EXPECT_EQ(GetAppGraphicsClass(), 2);
}
