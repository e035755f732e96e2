// The main of every test program: SDL draws offscreen and sound stays silent unless a test says
// otherwise, so that tests run the same on a desktop, a server and CI.
#include <cstdlib>
#include <gmock/gmock.h>

#if defined(__SANITIZE_ADDRESS__)
// The leak check's thread tracer walks the dynamic TLS blocks it records by intercepting
// __tls_get_addr; with the GL driver's libraries loaded at run time that record can hold a bogus
// block, and the tracer dies at exit after every test passed. Without the interception the leak
// check still scans the heap, the stacks and the static TLS.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
#endif

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("ORV_SOUND", "none", 0);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
