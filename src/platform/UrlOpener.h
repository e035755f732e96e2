#pragma once
// Web pages open in the system browser.

#include <functional>
#include <string_view>

namespace orv
{
// Hands the address to the system browser; false when none could be started.
bool OpenUrl(std::string_view url);

// Tests record addresses through this hook instead of opening them; an empty hook restores the
// browser.
using UrlOpenHook = std::function<bool(std::string_view url)>;
void SetUrlOpenHook(UrlOpenHook hook);
} // namespace orv
