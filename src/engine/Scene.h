#pragma once
// The world scene: terrain, sky, map objects and the units of the current map.
// Least form until the scene is built: no map is loaded.

#include "engine/SceneNode.h"
#include "platform/D3DTypes.h"

class CScene;
inline CScene* g_pScene = nullptr;

class CScene : public CSceneNode
{
public:
    CScene() { g_pScene = this; }
    ~CScene() override
    {
        if (g_pScene == this) g_pScene = nullptr;
    }
    // Sets up the sun light for the device after a restore.
    void SetupLight() {}
    // The current map is loaded and may be played on.
    BOOL IsMapReady() const { return m_bMapReady; }

    BOOL m_bMapReady = FALSE;
    D3DCOLOR m_dwFogColor = 0; // the background colour of the frame
};
