// In the test programs that link the application: the loading screen asks the application's host,
// as in the client. Bound before main, for the program's lifetime.
#include "app/ClientLoadingScreenHost.h"

namespace
{
struct LoadingScreenHostBinding
{
    LoadingScreenHostBinding() { BindAppLoadingScreenHost(AppLoadingScreenHost()); }
} g_LoadingScreenHostBinding;
} // namespace
