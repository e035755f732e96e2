#pragma once
// The 3D carousel behind the select and creation screens: a static base and a ring of three
// platforms (the account's pilots) or four (the gear types B, M, A, I) that turns the chosen one
// to the camera. It drives the game camera while the screen is up and asks the field server for
// a pilot's record when it turns to a slot whose record is still empty.

#include "engine/ModelSet.h"
#include "core/SceneNode.h"
#include "platform/D3DXMath.h"

#include <cstdint>
#include <memory>

class CCharacterSelectWindow;
class CXModel;

constexpr int SELECT_SCENE_MODE_SELECT = 3;
constexpr int SELECT_SCENE_MODE_CREATE = 4;
constexpr int SELECT_SCENE_MAX_SLOTS = 4;

class CSelectScene : public CSceneNode
{
public:
    explicit CSelectScene(CCharacterSelectWindow* owner = nullptr);
    ~CSelectScene() override;

    // Loads the four platform models from the object folder; a missing one is left out.
    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    // The platforms, ring and base.
    void Render() override;
    void Tick() override;
    // The crafts on the ring, drawn by the select window between its specular switches.
    void RenderSelectUnits();
    void RenderCreateUnits();

    // Resets camera, angles and index and lays the ring out for mode 3 (select) or 4 (create).
    void ArrangeSlots(int mode);
    // Lays the ring out again for the current mode, keeping camera, angles and index.
    void ArrangeSlotsForState();
    // Always 1: the carousel never keeps a message from the windows over it.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // The slot under the mouse (turning toward it), or -1.
    int PickSlot(LPARAM lParam);
    // 1 << (4 x index): 1 B, 16 M, 256 A, 4096 I.
    int GetGearTypeBit() const { return 1 << (4 * m_nIndex); }
    // Turns to the slot (when idle) and asks for its record when still empty.
    void SelectSlot(int index);

    // The model number of a select slot's craft (0: none), set by the select window.
    void SetSelectModel(int slot, int32_t model);
    const MODEL_PLACEMENT& GetSelectPlacement(int slot) const { return m_SelectUnits[slot]; }
    const MODEL_PLACEMENT& GetCreatePlacement(int slot) const { return m_CreateUnits[slot]; }
    int GetSlotCount() const { return m_nMode; }
    int GetRotationState() const { return m_nRotationState; }
    float GetCurrentAngle() const { return m_fCurrentAngle; }
    float GetTargetAngle() const { return m_fTargetAngle; }
    // How far the pilot in front has spun since the ring last stopped.
    float GetIdleSpin() const { return m_fIdleSpin; }
    const D3DXVECTOR3& GetEye() const { return m_vEye; }
    const D3DXVECTOR3& GetEyeTarget() const { return m_vEyeTarget; }

    int m_nMode = SELECT_SCENE_MAX_SLOTS; // 3 select, 4 creation; the slots on the ring
    int m_nIndex = 0;                     // the slot in front
    uint8_t m_bEffectsAttached = 0;       // cleared to attach the carousel's effects again

private:
    enum PLATFORM_MODEL
    {
        PLATFORM_TOP,  // one per slot, on the ring
        PLATFORM_ARM,  // one per slot, turned toward it
        PLATFORM_RING, // the turning ring
        PLATFORM_BASE, // the static base
        PLATFORM_COUNT,
    };

    void LayOutSlots(float ringAngle);
    // Starts a turn from the current index to `index` (the caller sets the index).
    void StartTurn(int index);
    void StartTurnToward(int index, int state);
    // A select slot's record is fetched when the carousel turns to it.
    void RequestRecordIfEmpty(int slot);
    void OnArrowKey(WPARAM key);
    void OnLeftButtonDown(LPARAM lParam);
    void SpinSlot(int slot, float angle);
    void DrawPlatform(CXModel* model, const D3DXMATRIX& world);
    // The effects that dress the crafts, attached once after the flag was cleared.
    void AttachCreateEffects();
    void AttachSelectEffects(int slot);

    CCharacterSelectWindow* m_pOwner;
    int m_bRestored = 0;
    std::unique_ptr<CXModel> m_pPlatforms[PLATFORM_COUNT];

    D3DXVECTOR3 m_vEye{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_vEyeTarget{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_vLookAt{0.0f, 0.0f, 0.0f};
    D3DXMATRIX m_mBase;
    D3DXMATRIX m_mPlatformTop[SELECT_SCENE_MAX_SLOTS];
    D3DXMATRIX m_mPlatformArm[SELECT_SCENE_MAX_SLOTS];
    D3DXMATRIX m_mRing;
    float m_fCurrentAngle = 0.0f;
    float m_fTargetAngle = 0.0f;
    float m_fRotationDelay = 0.0f;
    int m_nRotationState = 0; // 0 idle, 1 toward a smaller angle, 2 toward a larger one
    int m_nUnwindingIndex = -1;
    float m_fIdleSpin = 0.0f;
    float m_fUnwindRemaining = 0.0f;
    MODEL_PLACEMENT m_CreateUnits[SELECT_SCENE_MAX_SLOTS];
    MODEL_PLACEMENT m_SelectUnits[3];
    // Where the engine and weapon effects sit on each craft, and the matrices they follow.
    D3DXMATRIX m_CreateMounts[SELECT_SCENE_MAX_SLOTS][2];
    D3DXMATRIX m_CreateEffects[SELECT_SCENE_MAX_SLOTS][2];
    D3DXMATRIX m_SelectMounts[3][4];
    D3DXMATRIX m_SelectEffects[3][4];
    int m_bSelectHiding[3] = {}; // an armour that hides the weapons: drawn in the other texture mode
};
