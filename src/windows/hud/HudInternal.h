#pragma once
// What the HUD windows (main HUD, quick slots, status icons, weapon HUD, hit direction, respawn
// notice) read of the application, the own craft and the tutorial, in one place. Internal to the
// HUD's sources.

#include "platform/Types.h"

#include <memory>
#include <string_view>

class CGameDataEntry;
class CTextureFont;
class CUIImage;
class CUIWindow;

namespace hud
{
// The frame's elapsed seconds.
float Elapsed();
bool CityMode();
bool TutorialRuns();
// The own character's level; 0 without an own craft.
int OwnLevel();

// A picture of the window's archive; null (and drawn as nothing) when the entry is missing.
std::unique_ptr<CUIImage> MakeImageOf(const CUIWindow& window, std::string_view name);
// A line font of the interface face with its device objects made on the application's device.
std::unique_ptr<CTextureFont> MakeLineFont(int height, UINT textureWidth, DWORD flags = 0);

// Draws at (x, y); nothing for a missing picture.
void DrawAt(CUIImage* image, int x, int y);
// Draws the part (0, 0, width, height) of the picture at (x, y).
void DrawCut(CUIImage* image, int x, int y, int width, int height);
} // namespace hud
