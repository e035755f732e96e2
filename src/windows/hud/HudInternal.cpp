/*
 * Gives the HUD windows short ways to read the frame time, city mode, tutorial and own level, and
 * to make and draw their pictures and fonts.
 */
#include "windows/hud/HudInternal.h"

#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/MissionWindows.h"
#include "faces/UiServices.h"
#include "ui/ImageSources.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "ui/UIWindow.h"
#include "world/MyGear.h"

namespace hud
{
float Elapsed()
{
    return GetAppElapsedTime();
}

bool CityMode()
{
    return IsAppCityMode();
}

bool TutorialRuns()
{
    // A tutorial window that does not exist counts as one that is not running.
    const ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>();
    return tutorial && tutorial->IsRunning();
}

int OwnLevel()
{
    return g_pMyGear ? g_pMyGear->Pilot().Level() : 0;
}

std::unique_ptr<CUIImage> MakeImageOf(const CUIWindow& window, std::string_view name)
{
    return MakeImage(window.FindImage(name));
}

std::unique_ptr<CTextureFont> MakeLineFont(int height, UINT textureWidth, DWORD flags)
{
    auto font = std::make_unique<CTextureFont>(GetAppFontFaceName(), height, flags, 0, textureWidth, 32, 0, 0);
    // Only the device objects are made here; restoring them is left to the owner, as
    // CMainHud::RestoreDeviceObjects does for its fonts.
    font->InitDeviceObjects(GetAppDevice());
    return font;
}

void DrawAt(CUIImage* image, int x, int y)
{
    DrawImageAt(image, static_cast<float>(x), static_cast<float>(y));
}

void DrawCut(CUIImage* image, int x, int y, int width, int height)
{
    // SetRect needs a picture, so a missing one must be caught before it.
    if (!image) return;
    image->SetRect(0, 0, width, height);
    DrawImageAt(image, static_cast<float>(x), static_cast<float>(y));
}
} // namespace hud
