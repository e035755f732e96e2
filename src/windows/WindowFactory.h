#pragma once
// The windows the application owns, made without naming their classes: the transition overlay
// and the mission family with its tutorial controller; and the maker of the interface manager's
// windows, which the application binds.

#include <memory>

class IFadingOverlay;
class IMissionWindows;
class IWindowMaker;

std::unique_ptr<IFadingOverlay> CreateFadingOverlay(int kind, float seconds, int flag);
// Binds the mission family for its lifetime.
std::unique_ptr<IMissionWindows> CreateMissionWindows();
// The one maker of the game's window set and select screen.
IWindowMaker& GameWindowMaker();
