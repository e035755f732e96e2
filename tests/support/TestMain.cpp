// The main of every test program: SDL draws offscreen and sound stays silent unless a test says
// otherwise, so that tests run the same on a desktop, a server and CI. The interface manager makes
// the game's real windows, and the loading screen asks the application's host, in every program,
// as in the client.
#include "app/ClientLoadingScreenHost.h"
#include "faces/WindowMaker.h"
#include "windows/WindowFactory.h"

#include <cstdlib>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("ORV_SOUND", "none", 0);
    faces::Bind(GameWindowMaker());
    BindAppLoadingScreenHost(AppLoadingScreenHost());
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
