// The own craft's requests whose bytes no flow test checks: each built body against the layout the
// field server reads, with far-off and negative coordinates cut to their low 16 bits.

#include "net/FieldRequestsCraft.h"
#include "net/MessageTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One built request with the type and the exact body bytes expected of it. The body excludes the
// type, so a request without data has an empty one.
struct CRAFT_REQUEST_CASE
{
    std::string what;
    CRequest request;
    uint16_t type;
    std::vector<uint8_t> body;
};

TEST(FieldRequestsCraft, BodiesMatchTheirLayouts)
{
    // Numbers go low byte first, and fractions are cut towards zero. 40000.7 becomes 40000, or
    // 0x9C40, and is written 40 9C; -1.9 becomes -1, written FF FF. As 40000 exceeds a signed
    // 16-bit number, the float must pass through a wider integer first. Directions are scaled by
    // 1000: 0.6 gives 600 (58 02), -0.8 gives -800 (E0 FC) and 1.0 gives 1000 (E8 03). Zero bytes
    // in the expected bodies are part of the layout and count towards its length.
    const std::vector<CRAFT_REQUEST_CASE> cases = {
        {"an opened gate at a far-off, negative point",
         FieldRequests::ObjectChangeBodyCondition(0x01020304, {40000.7f, -1.9f, 12.0f}, 8, 0x11223344),
         T_FC_OBJECT_CHANGE_BODYCONDITION,
         {0x04, 0x03, 0x02, 0x01, 0x40, 0x9C, 0xFF, 0xFF, 0x0C, 0x00, 0, 0, 0, 0, 0, 0, 0x08, 0, 0, 0, 0x44, 0x33,
          0x22, 0x11}},
        {"a roll to the left",
         FieldRequests::MoveRolling({100.9f, -200.5f, 300.0f}, {0.6f, 0.0f, -0.8f}, {0.0f, 1.0f, 0.0f}, 1),
         T_FC_MOVE_ROLLING,
         {0x64, 0x00, 0x38, 0xFF, 0x2C, 0x01, 0x58, 0x02, 0x00, 0x00, 0xE0, 0xFC, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x00,
          0x01, 0x00}},
        {"the dummy dropped by its item", FieldRequests::BattleDropDummy(0x1122334455667788), T_FC_BATTLE_DROP_DUMMY,
         {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}},
        {"the fixer dropped on a target", FieldRequests::BattleDropFixer(0x0102030405060708, 0x0A0B),
         T_FC_BATTLE_DROP_FIXER, {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x0B, 0x0A, 0, 0, 0, 0, 0, 0}},
        {"the mission's quest map", FieldRequests::QuestMoveQuestMap(7001), T_FC_QUEST_MOVE_QUEST_MAP,
         {0x59, 0x1B, 0x00, 0x00}},
        {"the decoy switched", FieldRequests::BattleToggleDecoy(), T_FC_BATTLE_TOGGLE_DECOY, {}},
        {"the fall with the fuel gone", FieldRequests::CharacterFallingByFuelAllIn(),
         T_FC_CHARACTER_FALLING_BY_FUEL_ALLIN, {}},
    };
    for (const CRAFT_REQUEST_CASE& c : cases)
    {
        EXPECT_EQ(c.request.Type, c.type) << c.what;
        EXPECT_EQ(c.request.Body, c.body) << c.what;
    }
}
} // namespace
