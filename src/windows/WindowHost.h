#pragma once
// What the window families ask of the application and the interface manager in the same words:
// the screen's size, a layer brought to the front, and an effect sound at the own craft. Each
// family's host brings these into its own namespace.

namespace windowhost
{
int ScreenWidth();
int ScreenHeight();
void BringToFront(int layer);
// At the own craft, or at the origin without one.
void PlaySoundAtOwnCraft(int number);
// The own pilot stands on a city map (1001, 1002, 2001 to 2006); false without a pilot.
bool OwnCraftOnCityMap();
} // namespace windowhost
