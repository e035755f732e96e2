#pragma once
// The own craft and the walking pilot as the engine draws, hears and follows them. The world is
// the source: while an own craft lives it fills the record each time the engine reads it, so that
// the engine sees the craft as it stands at that moment (a handler may move it or change its map
// between two frames) without ever reading the world's units. Until a source is bound, and once
// the craft is gone, the record says "no own craft".

#include "platform/D3DXMath.h"

#include <cstdint>

class CSceneNode;

struct VIEW_RECORD
{
    // The own craft's node, for what the engine tells apart by owner; null without an own craft,
    // and then every other member keeps its value below.
    const CSceneNode* pOwnCraft = nullptr;
    uint16_t nMapIndex = 0; // the map the own craft is on
    D3DXVECTOR3 vPos{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 vForward{0.0f, 0.0f, 1.0f};
    D3DXVECTOR3 vUp{0.0f, 1.0f, 0.0f};
    D3DXMATRIX mWorld{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; // the listener's frame
    int32_t bViewLock = 0; // the craft keeps the camera in the outside view
    // The screen point the craft kept at its last placement (the walking pilot's head in a city),
    // in client pixels: the sun's flare is brightest over it.
    int32_t nScreenX = 0;
    int32_t nScreenY = 0;
    // The pilot walking in a city.
    bool bPilot = false;
    int32_t nPilotModel = 0;
    D3DXVECTOR3 vPilotForward{0.0f, 0.0f, 1.0f};
};

class CViewSource
{
public:
    virtual ~CViewSource() = default;
    virtual void FillViewRecord(VIEW_RECORD& out) const = 0;
    // The own craft's ground test at a point: 1 where it takes the water level for the ground
    // (over water, or with a map object under the craft); 0 without an own craft.
    virtual int TestGroundAt(float x, float y, float z) const = 0;
};

// Binds the source the engine reads; null unbinds. The own craft binds the world's source.
void SetViewSource(const CViewSource* source);
const CViewSource* GetViewSource();
VIEW_RECORD GetViewRecord();
// The map the own craft is on; 0 without one.
uint16_t GetViewMapIndex();
int TestOwnGroundAt(float x, float y, float z);
