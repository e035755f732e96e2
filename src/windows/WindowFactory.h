#pragma once
// The windows the application owns, made without naming their classes: the transition overlay
// and the mission family with its tutorial controller.

#include <memory>

class IFadingOverlay;
class IMissionWindows;

std::unique_ptr<IFadingOverlay> CreateFadingOverlay(int kind, float seconds, int flag);
// Binds the mission family for its lifetime.
std::unique_ptr<IMissionWindows> CreateMissionWindows();
