#pragma once
// The scene fixture over the world's scene, with the own craft on the fixture's map: the engine
// then reads the craft itself.

#include "engine/SceneFixture.h"
#include "world/MyGear.h"
#include "world/Scene.h"

// The application's services showing the own craft's condition changes on it, as the application
// shows them.
class CWorldSceneApp : public CSceneTestApp
{
protected:
    void ShowOwnCraftCondition(uint32_t low, uint32_t high, int on) override
    {
        if (g_pMyGear) g_pMyGear->SetConditionEffect(low, high, on);
    }
};

class WorldSceneFixture : public SceneFixtureOf<CScene, CWorldSceneApp>
{
protected:
    WorldSceneFixture() { gear.Pilot().Record().MapIndex = kMap; }

    CMyGear gear;
};
