#pragma once
// Cinema flights, warp gates and the map's event objects, and the bit sweep missions.

#include "world/MyGear.h"

class CMyGearCinema
{
public:
    explicit CMyGearCinema(CMyGear& gear);
    ~CMyGearCinema(); // out of line, as the constructor: the paths are complete only there
    CMyGearCinema(const CMyGearCinema&) = delete;
    CMyGearCinema& operator=(const CMyGearCinema&) = delete;

    void CheckEventObjects();
    void SendObjectEventRequest(const CMapObject* object);
    // The event an image sequence ends with: that of the map's event object of this index.
    void SendObjectEventRequest(int32_t eventNumber);
    // Bit sweep missions (MyGearBitSweep.cpp).
    void UpdateBitSweep();
    // Cinema flights (MyGearCinema.cpp).
    int StartWarpCinema(int number, int useOwnUp);
    int StartLandingCinema(int number);
    // The camera path that watches the craft leave at the game's end.
    int StartLandingCinema();
    int StartSkillCinema(int number);
    void UpdateCinemaMove(float elapsed);
    void StopCinema();
    int SkipEventCinema();
    int SendQuestMapMove();
    // Warp gates and warps (MyGearWarp.cpp).
    void ActivateNearbyWarpObject(int switchBoost);
    void DepartThroughEventObject();
    void OnWarpKind(uint16_t destinationMap);
    void OnWarpSameMap();
    int ClearSoundFlags();
    int32_t IsInCinema() const { return m_bCinema; }
    int32_t GetEventCinema() const { return m_nEventCinema; }
    void SetEventCinema(int32_t value) { m_nEventCinema = value; }
    void SetCinemaEndAction(int32_t value) { m_nCinemaEndAction = value; }
    int32_t IsNearSpecialObject() const { return m_bNearSpecialObject; }
    int32_t GetPendingLaunchAction() const { return m_nPendingLaunchAction; }
    void SetPendingLaunchAction(int32_t value) { m_nPendingLaunchAction = value; }
    const CCinemaPath* GetWarpCinema() const { return m_pWarpCinema.get(); }
    void DropWarpCinema();
    int32_t IsLandingCinema() const { return m_bLandingCinema; }
    void SetLandingCinema(int32_t value) { m_bLandingCinema = value; }
    void SetCinema(int32_t value) { m_bCinema = value; }
    int32_t GetEventStep() const { return m_nEventStep; }
    void SetEventStep(int32_t value) { m_nEventStep = value; }
    void SetPreviousMap(uint16_t map) { m_nPreviousMap = map; }
    void SetWalkRequest(int32_t value) { m_nWalkRequest = value; }

    std::unique_ptr<CCinemaPath> m_pWarpCinema;    // the path the craft follows
    std::unique_ptr<CCinemaPath> m_pLandingCinema; // the path the camera follows
    // 3 while a shop warp waits for the warp-state check: the warp shop then sends its destination.
    int32_t m_nPendingLaunchAction = 0;
    int32_t m_bCinema = 0;
    int32_t m_bLandingCinema = 0;
    int32_t m_bEventFlight = 0;
    int32_t m_bNearSpecialObject = 0;
    int32_t m_nWalkRequest = 0; // link index of the event object where the pilot walks
    int32_t m_bWalkForced = 0;
    int32_t m_bWalkLanding = 0;
    CMapObject* m_pEventObjectBelow = nullptr; // the terrain's; not owned
    CMapObject* m_pEventObject = nullptr;
    CMapObject* m_pNextEventObject = nullptr;
    int32_t m_nEventStep = 0;
    uint16_t m_nPreviousMap = 0; // the map the last warp left
    int32_t m_nEventTarget = 0;
    int32_t m_bEventCinema = 0;
    int32_t m_nEventCinema = 0; // the running event or skill path, 0 none
    int32_t m_bSkillCinema = 0;
    int32_t m_nCinemaEndAction = 0; // CINEMA_END_GAME: the player quits when the path ends
    BYTE m_byBitWave = 0;
    // Cinema flights.
    D3DXVECTOR3 m_vLookAtTarget{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_vGateCentre{0.0f, 0.0f, 0.0f};
    float m_fGateRadius = 0.0f;
    BYTE m_byCinemaTileKind = 0; // the terrain tile's kind under the craft in a cinema

private:
    CMyGear& m_Gear;

    void StartEventSequence(const CMapObject& object, const CMapObject& linked, bool boost);
    void SpawnBitWave();
    void TargetBits();
    void FinishBitSweep(uint32_t questKind, int grade);
};
