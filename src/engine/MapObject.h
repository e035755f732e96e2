#pragma once
// One placed piece of a map's furniture, built by the terrain from its record.
// Least form until the map objects are built: the record and the static info the terrain files
// the object by; it counts its ticks.

#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "engine/SceneNode.h"
#include "engine/TerrainFiles.h"

class CMapObject : public CSceneNode
{
public:
    // Finds its static info by object number; null when the static data has none.
    explicit CMapObject(const MAP_OBJECT_RECORD& record)
        : m_Record(record),
          m_pObjectInfo(g_pInfoCache ? g_pInfoCache->GetMapObjectInfo(record.ObjectNum) : nullptr)
    {
    }

    // Advances the object's animation, label and condition effects.
    void Tick() override { ++m_nTicks; }

    // Byte 7 of the static info; only meaningful with the info.
    uint8_t GetKind() const { return m_pObjectInfo ? m_pObjectInfo->Values[3] : 0; }

    MAP_OBJECT_RECORD m_Record{};
    float m_fAnimTime = 0.0f; // the animation value; the bit sweep holds it
    const MAPOBJECT_INFO* m_pObjectInfo = nullptr;
    int32_t m_bShown = 1; // 0 while a monster stands for it
    int m_nTicks = 0;
    // The server's body condition of the object (least form: kept).
    void SetBodyCondition(uint32_t low, uint32_t high) { m_nBodyCondition = (uint64_t(high) << 32) | low; }
    uint64_t m_nBodyCondition = 0;
};
