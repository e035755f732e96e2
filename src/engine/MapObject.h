#pragma once
// One placed piece of a map's furniture (a building, rock, gate, warp portal or tower), built by
// the terrain from its record. It finds its model in the scene's object model map and keeps its
// own world matrix, a ground footprint for its shadow, an optional name label and an optional set
// of condition effects that follow its body-condition bits.

#include "core/SceneNode.h"
#include "platform/D3DXMath.h"

#include <cstdint>
#include <memory>

class CConditionEffectSet;
class CObjectModelMap;
class CUITextLabel;
class CXModel;
struct MAP_OBJECT_RECORD;
struct MAPOBJECT_INFO;

// Object numbers of the event twins: the linked monster number plus 90,000,000.
constexpr int32_t MAP_OBJECT_TWIN_BASE = 90000000;
// The model shown to privileged pilots in place of one that is missing.
constexpr int32_t MAP_OBJECT_SUBSTITUTE_MODEL = 3157700;
// The tutorial's gate, which counts only while the tutorial has it active.
constexpr int32_t MAP_OBJECT_TUTORIAL_GATE = 3107400;
// The warp gates, whose conditions are replaced rather than added to.
constexpr int32_t MAP_OBJECT_WARP_GATES[] = {3151300, 3003500};

// The kinds of byte 7 of the static info.
enum MAP_OBJECT_KIND : uint8_t
{
    MAP_OBJECT_KIND_HIDDEN = 4,     // never drawn
    MAP_OBJECT_KIND_EVENT_TWIN = 7, // the terrain builds an event twin for it
    MAP_OBJECT_KIND_WATER = 9,      // drawn in the water pass
    MAP_OBJECT_KIND_BUILDING = 11,  // a building that a click on the screen finds
};

// 1 << (bit & 255) as a 64-bit mask; shifts past the mask's width give 0.
uint64_t MapObjectConditionMask(int32_t bit);

class CMapObject : public CSceneNode
{
public:
    explicit CMapObject(const MAP_OBJECT_RECORD& record);
    ~CMapObject() override;

    // Draws the object through the object model map.
    void Render() override;
    // Animation, label place, camera distance and condition effects of this frame.
    void Tick() override;
    virtual void RenderLabel();

    // Adds condition bits (the warp gates replace them); only objects with an effect set change.
    void SetBodyCondition(uint32_t low, uint32_t high);
    // Sets the condition to exactly this mask: the effect set's answer whether the change shows, 0
    // without an effect set.
    int ReplaceBodyCondition(uint32_t low, uint32_t high);

    bool HasInfo() const { return m_pObjectInfo != nullptr; }
    // Byte 7 of the static info (0 without it), and byte 5: solid objects stop rays.
    uint8_t GetKind() const;
    bool IsSolid() const;
    bool IsAlphaTested() const;
    // The bounding radius of the model; 0 without one.
    float GetModelRadius() const;

    D3DXVECTOR3 m_vPos{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_vUp{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_vFacing{0.0f, 0.0f, 0.0f};
    float m_fAnimTime = 0.0f;
    D3DXMATRIX m_matWorld{};
    int32_t m_nLabelX = 0; // the label's screen point and depth, refreshed every tick
    int32_t m_nLabelY = 0;
    int32_t m_nLabelDepth = 0;
    D3DXVECTOR3 m_vFootprint[4]{}; // the shadow quad's corners on the ground
    float m_fCameraDistance = 0.0f;
    D3DXVECTOR3 m_vCenter{0.0f, 0.0f, 0.0f};
    int32_t m_nObjectNumber = 0;
    int32_t m_nSceneWords[3] = {0, 0, 0};
    const MAPOBJECT_INFO* m_pObjectInfo = nullptr; // null when the static data has no record
    CObjectModelMap* m_pModelMap = nullptr;
    int32_t m_nRecordWord4 = 0;
    int32_t m_nState = 0;
    int32_t m_nGridX = 0; // 640-unit cell of the position
    int32_t m_nGridZ = 0;
    int32_t m_nLinkedMonster = 0;
    uint8_t m_byRecord48 = 0;
    int32_t m_nRecord52 = 0;
    int32_t m_nEventFlag = 0;
    uint8_t m_byEventKind = 0;
    int16_t m_nEventIndex = 0;
    int16_t m_nRecord68 = 0;
    int16_t m_nRecord70 = 0;
    char m_szName[40] = {};
    CUITextLabel* m_pLabel = nullptr; // a child node
    int32_t m_bEventObject = 0;       // an event twin
    uint64_t m_nCondition = 0;
    std::unique_ptr<CConditionEffectSet> m_pEffectSet;
    CXModel* m_pModel = nullptr; // owned by the object model map
    int32_t m_bShown = 1;        // 0 while a monster stands for it

private:
    void ComputeFootprint();
    void LoadEffectSet();
};
