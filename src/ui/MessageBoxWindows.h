#pragma once
// The windows and world objects that the message boxes' actions call.
// Least form until the formation, guild, trade, shop, item, warehouse, voice and other in-game
// windows are built: each call is recorded by name ("Window.Operation") in order, and the few
// values the boxes read are plain settings a test can change.

#include <string>
#include <vector>

void RecordMessageBoxWindowCall(const std::string& call);
std::vector<std::string>& MessageBoxWindowCalls();

// The formation window's battle-request state: 0 while a request of the player's own waits.
inline int g_nFormationRequestState = 1;
