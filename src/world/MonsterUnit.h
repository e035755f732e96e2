#pragma once
// One monster of the field: made from the 40-byte monster record, moved by the server's move
// messages, dying and fading until it removes itself.

#include "world/Unit.h"

#include <cstddef>
#include <cstdint>

class CCinemaPath;
class CMapObject;
struct MONSTER_INFO;
class CMonsterModelMap;
class CXModel;

#pragma pack(push, 1)
struct MSG_FC_CHARACTER_GET_MONSTER_INFO_OK
{
    uint16_t ClientIndex; // 10000..19999
    uint8_t Reserved2[2];
    int32_t CurrentHP;
    int32_t MonsterNum;
    int16_t MonsterForm; // 8, 9 and 10 are upright forms
    int16_t Position[3];
    int16_t Heading[3];
    uint8_t Reserved26[6];
    uint32_t BodyCondition[2]; // low word first
};
#pragma pack(pop)
static_assert(sizeof(MSG_FC_CHARACTER_GET_MONSTER_INFO_OK) == 40);
static_assert(offsetof(MSG_FC_CHARACTER_GET_MONSTER_INFO_OK, MonsterForm) == 12);
static_assert(offsetof(MSG_FC_CHARACTER_GET_MONSTER_INFO_OK, BodyCondition) == 32);

enum MONSTER_MOVE_MODE : int32_t
{
    MONSTER_MOVE_SKILL_PATH = 1,
    MONSTER_MOVE_SERVER = 2,
    MONSTER_MOVE_HOLD_POSE = 3,
};

constexpr size_t MONSTER_MOVE_SIZE = 16;
constexpr int32_t MONSTER_DEATH_PATH = 1000001;

class CMonsterUnit : public CUnit
{
public:
    explicit CMonsterUnit(const MSG_FC_CHARACTER_GET_MONSTER_INFO_OK& record);
    ~CMonsterUnit() override;

    HRESULT InitDeviceObjects() override { return 0; }
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override { return 0; }
    void Render() override;
    void Tick() override;
    int IsOccluded() override;
    uint16_t GetClientIndex() const override { return m_Record.ClientIndex; }

    void Init();
    void OnMove(const uint8_t* body, size_t length);
    void OnMoveOk(const uint8_t* body, size_t length);
    void SetCurrentHP(int32_t hp);
    void OnBodyConditionChange(uint32_t low, uint32_t high);
    void ApplyBodyCondition(uint32_t low, uint32_t high);
    void StartSkillPath(int32_t number);
    void TickSkillPath();
    D3DXVECTOR3 GetGroundNormal(const D3DXVECTOR3& point) const;
    void RenderShadow();
    // What the monster model map draws and tests of the monster now.
    MONSTER_DRAW GetDrawRecord() const;
    void UpdateAnimation(float dt);
    void UpdateShadowQuad();
    void UpdateInSightFlag();
    int UpdateSight();
    float GetRadius() const;

    MSG_FC_CHARACTER_GET_MONSTER_INFO_OK m_Record{};
    const MONSTER_INFO* m_pMonsterInfo = nullptr;
    CMonsterModelMap* m_pModelMap = nullptr;
    CXModel* m_pModel = nullptr; // owned by the monster model map
    // What the monster model map reads besides the record: the shadow is drawn while visible; a
    // translucent monster is alpha-blended; a red-lit one is lit by a point light set back from it
    // along the light direction.
    int32_t m_bVisible = 1;
    int32_t m_bTranslucent = 0;
    int32_t m_bRedLight = 0;
    D3DXVECTOR3 m_vLightDir{0.0f, 0.0f, 0.0f};
    CCinemaPath* m_pSkillPath = nullptr; // owned
    int32_t m_nMoveMode = MONSTER_MOVE_SERVER;
    D3DXVECTOR3 m_vTargetDir, m_vGoal, m_vStep{0, 0, 0}, m_vLastPos;
    float m_fKeepAlive = 5.0f;
    float m_fFade = 2.0f;
    float m_fDeathTime = -1.0f;
    float m_fRoll = 0.0f;
    D3DXMATRIX m_matScale{};
    float m_Material[4] = {1, 1, 1, 1};
    int32_t m_nGridX = 0, m_nGridZ = 0, m_nPrevGridX = 0, m_nPrevGridZ = 0;
    int32_t m_bCollidable = 1;
    uint16_t m_nTargetIndex = 0;
    CSceneNode* m_pSecondaryMarker = nullptr; // not owned
    D3DXVECTOR3 m_SavedPose[3];               // position, forward, up
    float m_fMaxHP = 0.0f;
    D3DXVECTOR3 m_vAttackPoint{0, 0, 0};
    float m_fAnimClock = 0.0f;
    // The bits of the bit sweep: their spawn record, circling and bounce directions (+1 or -1)
    // and move pattern.
    uint8_t m_SpawnRecord[60] = {};
    int32_t m_nCircleDirection = 1;
    int32_t m_nHeightDirection = 1;
    int32_t m_nDepthDirection = 1;
    uint8_t m_byMovePattern = 0;

private:
    CMapObject* FindLinkedMapObject() const;
    void HideLinkedMapObject();
    void ShowLinkedMapObject();
    void ReleaseSecondaryMarker();
    void SendSkillEnd(const D3DXVECTOR3& position, const D3DXVECTOR3& forward) const;
    void ApplyToSet(uint64_t condition);
    // The stored body condition becomes exactly (low, high), shown at once.
    void ShowExactly(uint32_t low, uint32_t high);
    void UpdateWeaponPoints();
    bool StartMove(const uint8_t* body, float snapDistance, bool turnHeading);
};

// A monster record arriving: overwrites the known monster's record, or makes, files and
// inserts a new one. Null when the record is too short.
CMonsterUnit* MonsterEnter(const uint8_t* record, size_t length);
// The name colour for a monster level over the own level, by the map kind and the info flags.
uint32_t GetMonsterNameColour(int levelDifference, int mapKind, uint8_t infoFlags);
