// The main of every test program: SDL draws offscreen and sound stays silent unless a test says
// otherwise, so that tests run the same on a desktop, a server and CI.
#include <cstdlib>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("ORV_SOUND", "none", 0);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
