#pragma once
// The pilot walking on foot in a city.
// Least form until the game world is built: a node with no pilot behind it.

#include "world/Unit.h"
#include "platform/D3DTypes.h"

#include <cstdint>

class CCityPilot;
inline CCityPilot* g_pCityPilot = nullptr;

class CCityPilot : public CUnitBase
{
public:
    CCityPilot() { g_pCityPilot = this; }
    ~CCityPilot() override
    {
        if (g_pCityPilot == this) g_pCityPilot = nullptr;
    }
    // The keys and the pointer of the walk: 2 when consumed, 1 when not.
    virtual int WndProc(UINT, WPARAM, LPARAM) { return 1; }

    // The unit the pilot has selected; the frame render lights it with light 1.
    CSceneNode* m_pCurrentUnit = nullptr;
    // The map object the pilot stands at; the world pass lights it with lights 2 and 3.
    const class CMapObject* m_pCurrentMapObject = nullptr;

    // The walk of one frame; it also turns the camera around the pilot.
    virtual void FrameMove(float) {}

    // What the camera reads of the walk.
    D3DVECTOR m_vPos{};
    D3DVECTOR m_vFacing{0.0f, 0.0f, 1.0f};
    int32_t m_nPilotModel = 0; // its height raises the camera to the pilot's head
    int32_t m_bShown = 1;      // 0 keeps its effect set out of the effect pass

    // Places the pilot on the map it walks on (least form: counts).
    void ResetForNewMap() { ++m_nMapResets; }
    int m_nMapResets = 0;
    IDirect3DVertexBuffer9* m_pShadowVB = nullptr; // the shadow quad the pilot set draws

    // The personal shop being visited: 1 a sell shop, 2 a buy shop, 0 none; and its craft.
    int32_t m_nVisitedShopType = 0;
    uint16_t m_nVisitedClientIndex = 0;
};
