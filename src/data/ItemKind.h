/*
 * Gives each item kind a fixed 8-bit number and declares a table that pairs kinds with text. The
 * item store tests these numbers as ranges as well as single values, so their order carries
 * meaning and a new kind has to be placed with the ranges in mind. The same numbers arrive in the
 * server's item records, which is why existing values have to stay as they are.
 */
#pragma once
// The item kinds: the value items store (8-bit) and the program's name for each kind.

#include <cstdint>
#include <span>

constexpr uint8_t ITEMKIND_AUTOMATIC = 0;
constexpr uint8_t ITEMKIND_VULCAN = 1;
constexpr uint8_t ITEMKIND_DUALIST = 2;
constexpr uint8_t ITEMKIND_CANNON = 3;
constexpr uint8_t ITEMKIND_RIFLE = 4;
constexpr uint8_t ITEMKIND_GATLING = 5;
constexpr uint8_t ITEMKIND_LAUNCHER = 6;
constexpr uint8_t ITEMKIND_MASSDRIVE = 7;
// EquipWeapon tests for a kind below 8, so 7 goes to the primary weapon slot and 8 to the
// secondary one.
constexpr uint8_t ITEMKIND_ROCKET = 8;
constexpr uint8_t ITEMKIND_MISSILE = 9;
constexpr uint8_t ITEMKIND_BUNDLE = 10;
constexpr uint8_t ITEMKIND_MINE = 11;
constexpr uint8_t ITEMKIND_SHIELD = 12;
constexpr uint8_t ITEMKIND_DUMMY = 13;
constexpr uint8_t ITEMKIND_FIXER = 14;
constexpr uint8_t ITEMKIND_DECOY = 15;
constexpr uint8_t ITEMKIND_DEFENSE = 16;
constexpr uint8_t ITEMKIND_SUPPORT = 17;
// Kinds 18 to 21 are tested as one range by IsMergedKind, and their repeated records share a
// stack.
constexpr uint8_t ITEMKIND_ENERGY = 18;
constexpr uint8_t ITEMKIND_INGOT = 19;
constexpr uint8_t ITEMKIND_CARD = 20;
constexpr uint8_t ITEMKIND_ENCHANT = 21;
constexpr uint8_t ITEMKIND_TANK = 22;
constexpr uint8_t ITEMKIND_BULLET = 23;
constexpr uint8_t ITEMKIND_QUEST = 24;
constexpr uint8_t ITEMKIND_RADAR = 25;
constexpr uint8_t ITEMKIND_COMPUTER = 26;
constexpr uint8_t ITEMKIND_GAMBLE = 27;
constexpr uint8_t ITEMKIND_PREVENTION_DELETE_ITEM = 28;
constexpr uint8_t ITEMKIND_BLASTER = 29;
constexpr uint8_t ITEMKIND_RAILGUN = 30;
constexpr uint8_t ITEMKIND_ACCESSORY_UNLIMITED = 31;
constexpr uint8_t ITEMKIND_ACCESSORY_TIMELIMIT = 32;
constexpr uint8_t ITEMKIND_INFLUENCE_BUFF = 33;
constexpr uint8_t ITEMKIND_INFLUENCE_GAMEEVENT = 34;
constexpr uint8_t ITEMKIND_RANDOMBOX = 35;
constexpr uint8_t ITEMKIND_MARK = 36;
// Highest kind the store keeps as an item; AddItemFromRecord logs and ignores larger ones, apart
// from skills and money, which it handles earlier.
constexpr uint8_t ITEMKIND_SKILL_SUPPORT_ITEM = 37;
constexpr uint8_t ITEMKIND_ALL_ITEM = 40;
constexpr uint8_t ITEMKIND_ALL_WEAPON = 43;
constexpr uint8_t ITEMKIND_PRIMARY_WEAPON_ALL = 44;
constexpr uint8_t ITEMKIND_PRIMARY_WEAPON_1 = 45;
constexpr uint8_t ITEMKIND_PRIMARY_WEAPON_2 = 46;
constexpr uint8_t ITEMKIND_SECONDARY_WEAPON_ALL = 47;
constexpr uint8_t ITEMKIND_SECONDARY_WEAPON_1 = 48;
constexpr uint8_t ITEMKIND_SECONDARY_WEAPON_2 = 49;
// Kinds 50 to 53 must stay consecutive: IsSkillKind tests only the two ends, and a match selects
// the 48-byte record layout.
constexpr uint8_t ITEMKIND_SKILL_ATTACK = 50;
constexpr uint8_t ITEMKIND_SKILL_DEFENSE = 51;
constexpr uint8_t ITEMKIND_SKILL_SUPPORT = 52;
constexpr uint8_t ITEMKIND_SKILL_ATTRIBUTE = 53;
constexpr uint8_t ITEMKIND_COLOR_ITEM = 60;
constexpr uint8_t ITEMKIND_FOR_MON_PRIMARY = 100;
constexpr uint8_t ITEMKIND_FOR_MON_GUN = 101;
constexpr uint8_t ITEMKIND_FOR_MON_BEAM = 102;
constexpr uint8_t ITEMKIND_FOR_MON_ALLATTACK = 103;
constexpr uint8_t ITEMKIND_FOR_MON_SECONDARY = 150;
constexpr uint8_t ITEMKIND_FOR_MON_ROCKET = 151;
constexpr uint8_t ITEMKIND_FOR_MON_MISSILE = 152;
constexpr uint8_t ITEMKIND_FOR_MON_BUNDLE = 153;
constexpr uint8_t ITEMKIND_FOR_MON_MINE = 154;
constexpr uint8_t ITEMKIND_FOR_MON_SHIELD = 155;
constexpr uint8_t ITEMKIND_FOR_MON_DUMMY = 156;
constexpr uint8_t ITEMKIND_FOR_MON_FIXER = 157;
constexpr uint8_t ITEMKIND_FOR_MON_DECOY = 158;
constexpr uint8_t ITEMKIND_FOR_MON_FIRE = 159;
constexpr uint8_t ITEMKIND_FOR_MON_OBJBEAM = 160;
constexpr uint8_t ITEMKIND_FOR_MON_STRAIGHTBOOM = 161;
// The largest value 8 bits can hold, so it stays clear of the numbered kinds.
constexpr uint8_t ITEMKIND_UNKNOWN = 255;

// One row of the item kind table.
struct ITEMKIND_INFO
{
    uint8_t byKind;
    const char* szConstant;    // "ITEMKIND_DEFENSE"
    const char* szDisplayName; // GBK
    int nSearchable;           // 1 when the item search windows offer the kind in their kind list
};

// All 68 rows in the program's order; the last is ITEMKIND_UNKNOWN, which ends the table.
std::span<const ITEMKIND_INFO> GetItemKindTable();
