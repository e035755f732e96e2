#pragma once
// The ground of the current map with its water, objects and events; the scene makes one on every
// map change.
// Least form until the terrain is built: it counts its draws.

#include "engine/MapList.h"
#include "engine/SceneNode.h"

class CTerrainMap;
inline CTerrainMap* g_pTerrainMap = nullptr;

class CTerrainMap : public CSceneNode
{
public:
    CTerrainMap() { g_pTerrainMap = this; }
    // Made on every map change from the map's record, kept for the whole stay on the map.
    explicit CTerrainMap(const MAP_LIST_RECORD& record) : m_MapRecord(record) { g_pTerrainMap = this; }
    ~CTerrainMap() override
    {
        if (g_pTerrainMap == this) g_pTerrainMap = nullptr;
    }

    // Sets and enables the sun light, then draws the ground.
    void Render() override { ++m_nRenders; }

    int m_nRenders = 0;
    MAP_LIST_RECORD m_MapRecord{};

    // Ticks the map objects near the player (while the world runs) and the event objects.
    virtual void TickObjects(float) {}
};
