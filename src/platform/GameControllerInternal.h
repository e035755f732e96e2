#pragma once
// The SDL side of the game controllers; never included outside src/platform.

#include "platform/GameController.h"

namespace orv::internal
{
HRESULT BeginSdlControllers();
void EndSdlControllers();
std::vector<GAME_CONTROLLER_ENTRY> EnumSdlControllers(bool forceFeedbackOnly);
std::unique_ptr<CGameControllerDevice> OpenSdlController(int device);
std::unique_ptr<CForceFeedbackDevice> OpenSdlForceFeedback(int device);
} // namespace orv::internal
