#pragma once
// The scene fixture over the world's scene, with the own craft on the fixture's map: the engine
// then reads the craft itself.

#include "engine/SceneFixture.h"
#include "world/MyGear.h"
#include "world/Scene.h"

class WorldSceneFixture : public SceneFixtureOf<CScene>
{
protected:
    WorldSceneFixture() { gear.Pilot().Record().MapIndex = kMap; }

    CMyGear gear;
};
