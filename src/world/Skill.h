#pragma once
// One skill of the pilot, or one another pilot used on the own craft: its definition, the use
// state machine with its timers, its two messages and its effects on the own craft.

#include <cstdint>
#include <span>
#include <string_view>

struct ITEM_INFO;

// The skill item as the item store keeps it (the 48-byte wire record, read by ReadSkillRecord).
struct SKILL_RECORD
{
    uint8_t Kind = 0;
    uint64_t UniqueNumber = 0;
    int32_t ItemNum = 0;
    const ITEM_INFO* pInfo = nullptr;
    int32_t Words[3] = {}; // the second is the owner key of the skill's timed entry
};
constexpr size_t SKILL_WIRE_RECORD_SIZE = 48;
// False when the bytes are fewer than a record.
bool ReadSkillRecord(std::span<const uint8_t> bytes, SKILL_RECORD& out);

// Skill kinds (the definition's kind byte).
enum SKILL_KIND : uint8_t
{
    SKILL_KIND_PASSIVE = 0,
    SKILL_KIND_TIMED = 1,
    SKILL_KIND_DURATION = 2,
    SKILL_KIND_FORMATION = 3,
    SKILL_KIND_CHARGED = 4,
};

// Use states.
enum SKILL_STATE : int32_t
{
    SKILL_STATE_RESET = 0,
    SKILL_STATE_REQUESTED = 1,
    SKILL_STATE_CASTING = 2,
    SKILL_STATE_USE_SENT = 3,
    SKILL_STATE_ACTIVE = 4,
    SKILL_STATE_ENDED = 5,
    SKILL_STATE_FINISHED = 6,
};

constexpr char SKILL_ANY_CLASS = '(';
// The parameter kinds that make a skill a shop skill.
inline constexpr uint8_t SKILL_SHOP_PARAMS[2] = {163, 164};

// The colours of the skills' system lines: refusals and ends, and starts.
constexpr uint32_t SKILL_REFUSAL_COLOUR = 0xC8C8C8;
constexpr uint32_t SKILL_START_COLOUR = 0x00FF00;
// A system line of the skills: the format with the skill's name (none: nothing) in its place.
// The format's one "%s" takes the skill's name.
void AddSkillLine(const char* format, std::string_view name, uint32_t colour = SKILL_REFUSAL_COLOUR);

// Target types 1, 11, 21, 22 and 24 name one target picked by the player.
bool IsSingleTargetSkillType(uint8_t targetType);

class CSkill
{
public:
    explicit CSkill(const SKILL_RECORD& record);
    virtual ~CSkill() = default;
    CSkill(const CSkill&) = delete;
    CSkill& operator=(const CSkill&) = delete;

    void SetState(int32_t state, int32_t argument = 0);
    void Tick(float elapsed);
    void Activate();
    void OnPrepareOk();
    void Restart();
    bool IsReusable() const;
    void ApplyParamFactors();
    void ReleaseParamFactors();
    void SendUse();
    void SendCancel(int32_t argument);
    void SetTarget(uint16_t user, uint16_t target);
    void SetOwnsEffect(int32_t owns) { m_bOwnsEffect = owns; }
    void Reset();

    // The definition's words; zeros without a definition.
    int32_t GetNumber() const { return m_nSkillNumber; }
    int32_t GetBase() const { return m_nSkillNumber / 10 * 10; }
    int32_t GetLevel() const { return m_nSkillNumber % 10; }
    int32_t GetGroup() const { return m_nSkillNumber / 1000 % 10; }
    uint64_t GetUniqueNumber() const { return m_nUniqueNumber; }
    const ITEM_INFO* GetInfo() const { return m_pInfo; }
    // The name within its field.
    std::string_view GetName() const;
    uint8_t GetKind() const;
    uint8_t GetTargetType() const;
    char GetKindClass() const;
    uint16_t GetCastTime() const;
    uint8_t GetSPCost() const;
    uint32_t GetReuseTime() const;
    int32_t GetActiveTime() const;
    bool IsPersistent() const;
    int32_t GetCinemaNumber() const;
    int32_t GetEffectNumber() const;
    uint16_t GetSphereRadius() const;
    bool HasParamType(uint8_t type) const;
    // A personal-shop skill (opens the owner's shop).
    bool IsShopSkill() const { return HasParamType(SKILL_SHOP_PARAMS[0]) || HasParamType(SKILL_SHOP_PARAMS[1]); }
    bool IsSingleTarget() const { return IsSingleTargetSkillType(GetTargetType()); }
    int32_t GetOwnerKey() const { return m_Words[1]; }
    // The skill's entry in the timed-item window; key -1 removes it whoever owns it.
    void AddTimedEntry() const;
    void RemoveTimedEntry(int32_t key) const;

    int32_t m_nState = SKILL_STATE_RESET;
    float m_fState3Wait = 0.0f;      // ms
    float m_fState1Wait = 0.0f;      // ms
    float m_fReuseTime = 0.0f;       // ms left
    float m_fActiveTime = 0.0f;      // ms left
    float m_fCastTime = 0.0f;        // ms left
    float m_fConfirmTimeout = 0.0f;  // seconds; 0 none pending
    int32_t m_bParamsApplied = 0;
    uint16_t m_nUserIndex = 0;
    uint16_t m_nTargetIndex = 0;
    int32_t m_bOwnsEffect = 1;
    // Set once the end of a shop skill is settled (the player confirmed it, or the server shuts
    // down): closing the shop then no longer waits for the end to come back.
    int32_t m_bEnded = 0;

private:
    void ChangeParamFactors(bool apply);
    void TickState2(float t, float elapsed);
    void StartWork();
    void EndWork();

    uint8_t m_nItemKind = 0;
    uint64_t m_nUniqueNumber = 0;
    int32_t m_nSkillNumber = 0;
    const ITEM_INFO* m_pInfo = nullptr;
    int32_t m_Words[3] = {};
};
