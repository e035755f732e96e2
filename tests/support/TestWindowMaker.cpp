// In the test programs that link the windows: the interface manager makes the game's real windows,
// as in the client. Bound before main, for the program's lifetime.
#include "faces/WindowMaker.h"
#include "windows/WindowFactory.h"

namespace
{
struct WindowMakerBinding
{
    WindowMakerBinding() { faces::Bind(GameWindowMaker()); }
} g_WindowMakerBinding;
} // namespace
