#include "windows/WindowFactory.h"

#include "windows/hud/FadingImageOverlay.h"
#include "windows/missions/MissionWindows.h"

std::unique_ptr<IFadingOverlay> CreateFadingOverlay(int kind, float seconds, int flag)
{
    return std::make_unique<CFadingImageOverlay>(kind, seconds, flag);
}

std::unique_ptr<IMissionWindows> CreateMissionWindows()
{
    return std::make_unique<CMissionWindows>();
}
