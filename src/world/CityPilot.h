#pragma once
// The pilot walking on foot in a city: moved by clicks, it walks on the map objects' surfaces,
// rides lifts, enters buildings and visits personal shops, turns the camera with the right button
// and the wheel, and hands its place to the own craft every frame.

#include "platform/D3DTypes.h"
#include "platform/D3DXMath.h"
#include "world/Unit.h"

#include <cstdint>
#include <memory>

class CConditionEffectSet;
class CMapObject;
class CUITextLabel;

class CCityPilot;
inline CCityPilot* g_pCityPilot = nullptr;

// Walking states.
enum CITY_PILOT_STATE : int32_t
{
    CITY_PILOT_CONSTRUCTED = -1,
    CITY_PILOT_RIDING = 1,
    CITY_PILOT_PLACED = 10, // the first frame on a new map
    CITY_PILOT_STANDING = 11,
    CITY_PILOT_WALKING = 13,
};

class CCityPilot : public CUnitBase
{
public:
    CCityPilot();
    ~CCityPilot() override;
    CCityPilot(const CCityPilot&) = delete;
    CCityPilot& operator=(const CCityPilot&) = delete;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    // What the pilot set draws of the pilot now.
    UNIT_DRAW GetDrawRecord() const;
    virtual void FrameMove(float elapsed);
    // The keys and the pointer of the walk; 1 (the message goes on to others).
    virtual int OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // Placement on a new map; the caller has set the position.
    void ResetForNewMap();
    // The camera behind the pilot at its placing distance, as its first frame on a map puts it.
    void PlaceCamera();
    void LoadEffects();
    void LeaveOnFoot();
    void RemoveShopSign();

    void Walk(float elapsed);
    void BuildMatrix();
    void UpdateLift(float elapsed);
    void UpdateShadow();
    void UpdateCameraInput();
    // A building entered or a shop visited at the screen point; 1 when handled.
    int PickInteraction(POINT point, float radius, int act);

    // The unit the pilot has selected; the frame render lights it with light 1.
    CSceneNode* m_pCurrentUnit = nullptr;
    // The event object under the cursor, drawn highlighted; the terrain's.
    const CMapObject* m_pCurrentMapObject = nullptr;

    std::unique_ptr<CConditionEffectSet> m_pMarkerSet; // the clicked point's marker
    int32_t m_nPilotModel = 0;                         // the number of the loaded body set
    D3DXMATRIX m_matMarker{};
    int32_t m_bShown = 1;                              // 0 keeps its effect set out of the effect pass
    IDirect3DVertexBuffer9* m_pShadowVB = nullptr; // the shadow quad the pilot set draws
    int32_t m_nWalkState = CITY_PILOT_CONSTRUCTED;
    float m_fWalkSpeed = 0.0f;
    int32_t m_bTargetActive = 0;
    D3DXVECTOR3 m_vTarget{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_vTargetDir{0.0f, 0.0f, 0.0f};
    float m_fTargetDistance = 0.0f; // the distance to the target the frame before
    D3DXVECTOR3 m_vPrevPos{0.0f, 0.0f, 0.0f};
    // Lift: 0 none, 22 or 21 riding towards a station of that type, -1 arrived at a type-21 one.
    int32_t m_nLiftState = 0;
    float m_fLiftCountdown = 0.0f;
    D3DXVECTOR3 m_vLiftVelocity{0.0f, 0.0f, 0.0f};
    // The personal shop being visited: 1 a sell shop, 2 a buy shop, 0 none; and its craft.
    int32_t m_nVisitedShopType = 0;
    uint16_t m_nVisitedClientIndex = 0;
    CUnit* m_pVisitedGear = nullptr; // not owned
    int32_t m_bRender = 1;
    int32_t m_bRightDrag = 0;
    int32_t m_bMouseMoved = 0;
    int32_t m_bWheel = 0;
    POINT m_ptLastCursor{};
    int32_t m_bInGameMain = 0;
    int32_t m_bPlacementFrame = 0;
    int32_t m_bOnTile23 = 0;
    uint64_t m_nResetMask = 0;
    CUITextLabel* m_pShopSign = nullptr; // owned; set by the personal-shop code

private:
    void Stand();
    void StartWalking();
    void StopAt(const D3DXVECTOR3& position);
    void DestroyEffectSets();
    void ReleaseShadow();
};
