#pragma once
// The streaks drawn along falling rain and snow.
// Least form until the sun and weather are built: a node that draws nothing.

#include "engine/SceneNode.h"

class CWeatherStreaks : public CSceneNode
{
};
