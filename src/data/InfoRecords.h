#pragma once
// Static game definitions as the cache file stores them and the field server sends them.
// Packed little-endian; fields the client does not interpret are carried as raw bytes.

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// The cache file is a sequence of blocks: this header, then count records of the kind.
struct OMI_BLOCK_HEADER
{
    uint32_t Kind;
    uint32_t Count;
};

enum OMI_RECORD_KIND : uint32_t
{
    OMI_ITEM_INFO = 0,
    OMI_MONSTER_INFO = 1,
    OMI_MAPOBJECT_INFO = 2,
    OMI_RARE_ITEM_INFO = 3,
    OMI_BUILDINGNPC_INFO = 4,
    OMI_GUILD_MARK = 5,
    OMI_MAP_INFO = 6,
    OMI_MIXING_INFO = 7,
    OMI_LUCKY_PRIZE_INFO = 8,
    OMI_LUCKY_MACHINE_INFO = 9,
};

struct ITEM_INFO
{
    uint32_t ItemNum;
    uint8_t Kind;
    char ItemName[43];
    float AbilityMin; // minimum attack, light-weapon aiming range, minimum speed
    float AbilityMax; // maximum attack, heavy-weapon aiming range, maximum speed
    uint8_t Carried56[2];
    int16_t ReqStat[6]; // attack, defence, fuel, spirit, shield, evasion
    uint16_t ReqUnitKind;
    uint8_t Value72; // server-updated
    uint8_t Value73;
    uint8_t ApplyKind; // cards and enchantments: the kind they can be used on
    uint8_t Carried75;
    uint16_t Weight;
    uint16_t HitRate;
    uint8_t Defense;
    uint8_t Carried81;
    uint16_t AttributeResistance;
    uint8_t Carried84;
    uint8_t RotationAccel;
    uint16_t Range;
    uint8_t Carried88[4];
    float Endurance;
    uint16_t WearRate;
    uint16_t Charging;
    uint8_t Carried100[2];
    uint16_t PiecesPerUnit;
    uint32_t Price;
    uint8_t Carried108[4];
    uint8_t ParamKind[8];
    float ParamValue[8];
    uint32_t ReattackTime; // ms
    uint32_t Time;         // ms: overheat, activation or booster time
    uint16_t SecondaryValue;
    uint8_t Carried162[6];
    float Angle;
    uint8_t Carried172[4];
    uint32_t ReqItemNum;
    uint8_t MultiTarget;
    uint8_t Carried181;
    uint16_t Radius;
    uint16_t MineValue;
    uint8_t ShotNum;  // first multiplier: shots per fire
    uint8_t MultiNum; // second multiplier
    uint16_t StartupTime;
    uint8_t SkillPoints;
    uint8_t Carried191[11];
    uint16_t Value202;
    uint8_t Carried204[2];
    uint8_t AmmoType;
    uint8_t ShotType;
    uint32_t Flags;
    uint32_t Value212; // server-updated
    float BoosterAngle;
    uint32_t FlightPath;
    uint32_t ImageNum;
    char Description[204];
};

// Bits of ITEM_INFO::Flags.
constexpr uint32_t ITEM_FLAG_OWN_COLOR_A = 0x1000;
constexpr uint32_t ITEM_FLAG_OWN_COLOR_B = 0x4000;
constexpr uint32_t ITEM_FLAG_DOLLAR_AS_BLANK = 0x10000;

// The part of ITEM_INFO the field server sends; the rest of the description exists only in the file.
constexpr size_t ITEM_INFO_SENT_SIZE = 232;

struct MONSTER_INFO
{
    uint32_t MonsterNum;
    char Name[40];
    uint8_t Level;
    uint8_t Carried45[3];
    int32_t Value48;
    uint8_t Byte52;
    uint8_t Carried53;
    uint8_t Byte54;
    uint8_t Carried55[5];
    float Scale;
    uint8_t Carried64[4];
    uint32_t ModelNum;
    uint8_t Flags;
    uint8_t Carried73[3];
};

// A bit of MONSTER_INFO::Flags: an Alt-click on the monster acts on it.
constexpr uint8_t MONSTER_FLAG_CLICKABLE = 0x10;
// Belligerence bytes (MONSTER_INFO offset 53) of an outpost's guards.
constexpr uint8_t MONSTER_KIND_OUTPOST_GUARD_A = 16;
constexpr uint8_t MONSTER_KIND_OUTPOST_GUARD_B = 17;

struct MAPOBJECT_INFO
{
    uint32_t ObjectNum;
    uint8_t Values[4];
    uint16_t Value8;
    uint8_t Padding[2];
};

struct RARE_ITEM_INFO
{
    uint32_t Code;
    char Name[58];
    uint8_t ParamKind[9];
    uint8_t Carried71;
    float ParamValue[9];
    uint8_t Carried108[4];
};

struct BUILDINGNPC_INFO
{
    uint32_t BuildingNum;
    uint8_t Carried4[42];
    uint16_t BuildingMapNum;
    int32_t NpcKey;
    uint8_t Carried52[1040];
    uint16_t MapNum; // the city the building stands in
    uint8_t Carried1094[2];
    int32_t Value1096;
};

// Head of a guild mark; ImageLength bytes of the picture follow it.
struct GUILD_MARK
{
    uint32_t Version;
    uint32_t GuildNum;
    uint32_t ImageLength;
};

struct MAP_INFO
{
    uint16_t MapNum;
    uint16_t TerrainDataEntry;
    uint16_t LinkedMapNum; // a further map this record stands for
    char MapName[40];
    uint16_t ReviveMapNum;
    uint8_t Carried48[24];
    int16_t Value72;
    uint8_t Carried74[2];
    int32_t WarpValue;
    uint8_t Carried80[6];
    int16_t Values86[3];
    int16_t HeightLimit;
    uint8_t Carried94[2];
    uint32_t FogColor[2];
    int16_t FogRange[2][2]; // per set: start, end
    int16_t LightDir[2][3]; // per set: x, y, z
    uint8_t TileKind;       // 1 water, 2 and 3 black water
    uint8_t MapFlag;
    uint8_t SpecialMapFlag;
    uint8_t OtherFlag; // the sky is drawn only when set
    uint8_t SkyFlag;   // sun, lens flare and its effect
    uint8_t FogOn;
    uint8_t Carried130[10];
    uint16_t TerrainDataArchive;
    uint16_t TerrainArchive;
    uint16_t TerrainTextureArchive;
    uint16_t CloudNum;
    uint16_t DaySkyNum;
    uint16_t NightSkyNum;
    uint16_t MusicNum;
    uint8_t Carried154[6];
    uint16_t SecondLinkedMapNum; // a second further map
    uint8_t Carried162[2];
};

// The record stands for the map: its own number or one of its two further map numbers.
inline bool MapInfoNamesMap(const MAP_INFO& info, uint16_t map)
{
    return info.MapNum == map || info.LinkedMapNum == map || info.SecondLinkedMapNum == map;
}

struct MIXING_SOURCE
{
    int32_t ItemNum;
    int32_t Count;
};

struct MIXING_INFO
{
    int32_t TargetItemNum;
    uint16_t Probability;
    uint8_t Spare[2];
    int32_t Price;
    MIXING_SOURCE Source[5];
    int32_t SourceCount;
};

struct LUCKY_PRIZE_INFO
{
    int32_t MachineKey;
    uint8_t Carried4[4];
    int32_t PrizeItemNum;
    uint8_t Carried12[40];
};

struct LUCKY_MACHINE_INFO
{
    uint8_t Carried0[24];
    int32_t MachineNum;
    uint8_t Carried28[200];
};

struct MSG_IC_GUILD_GET_OTHER_GUILD_INFO_OK
{
    uint8_t Carried0[32];
    uint32_t GuildNum;
    uint32_t MarkVersion;
};

// The request body of every definition request: the number asked for.
struct MSG_FC_INFO_GET_ITEM_INFO
{
    int32_t Number;
};

#pragma pack(pop)

static_assert(sizeof(OMI_BLOCK_HEADER) == 8);
static_assert(sizeof(ITEM_INFO) == 432);
static_assert(offsetof(ITEM_INFO, ItemName) == 5 && offsetof(ITEM_INFO, AbilityMin) == 48);
static_assert(offsetof(ITEM_INFO, ReqStat) == 58 && offsetof(ITEM_INFO, ReqUnitKind) == 70);
static_assert(offsetof(ITEM_INFO, Value72) == 72 && offsetof(ITEM_INFO, ApplyKind) == 74);
static_assert(offsetof(ITEM_INFO, Weight) == 76 && offsetof(ITEM_INFO, HitRate) == 78);
static_assert(offsetof(ITEM_INFO, Defense) == 80 && offsetof(ITEM_INFO, AttributeResistance) == 82);
static_assert(offsetof(ITEM_INFO, RotationAccel) == 85 && offsetof(ITEM_INFO, Range) == 86);
static_assert(offsetof(ITEM_INFO, Endurance) == 92 && offsetof(ITEM_INFO, WearRate) == 96);
static_assert(offsetof(ITEM_INFO, Charging) == 98 && offsetof(ITEM_INFO, PiecesPerUnit) == 102);
static_assert(offsetof(ITEM_INFO, Price) == 104 && offsetof(ITEM_INFO, ParamKind) == 112);
static_assert(offsetof(ITEM_INFO, ParamValue) == 120 && offsetof(ITEM_INFO, ReattackTime) == 152);
static_assert(offsetof(ITEM_INFO, Time) == 156 && offsetof(ITEM_INFO, SecondaryValue) == 160);
static_assert(offsetof(ITEM_INFO, Angle) == 168 && offsetof(ITEM_INFO, ReqItemNum) == 176);
static_assert(offsetof(ITEM_INFO, MultiTarget) == 180 && offsetof(ITEM_INFO, Radius) == 182);
static_assert(offsetof(ITEM_INFO, MineValue) == 184 && offsetof(ITEM_INFO, ShotNum) == 186);
static_assert(offsetof(ITEM_INFO, MultiNum) == 187 && offsetof(ITEM_INFO, StartupTime) == 188);
static_assert(offsetof(ITEM_INFO, SkillPoints) == 190 && offsetof(ITEM_INFO, Value202) == 202);
static_assert(offsetof(ITEM_INFO, AmmoType) == 206 && offsetof(ITEM_INFO, ShotType) == 207);
static_assert(offsetof(ITEM_INFO, Flags) == 208 && offsetof(ITEM_INFO, Value212) == 212);
static_assert(offsetof(ITEM_INFO, BoosterAngle) == 216 && offsetof(ITEM_INFO, FlightPath) == 220);
static_assert(offsetof(ITEM_INFO, ImageNum) == 224 && offsetof(ITEM_INFO, Description) == 228);

static_assert(sizeof(MONSTER_INFO) == 76);
static_assert(offsetof(MONSTER_INFO, Level) == 44 && offsetof(MONSTER_INFO, Value48) == 48);
static_assert(offsetof(MONSTER_INFO, Byte52) == 52 && offsetof(MONSTER_INFO, Byte54) == 54);
static_assert(offsetof(MONSTER_INFO, Scale) == 60 && offsetof(MONSTER_INFO, ModelNum) == 68);
static_assert(offsetof(MONSTER_INFO, Flags) == 72);

static_assert(sizeof(MAPOBJECT_INFO) == 12 && offsetof(MAPOBJECT_INFO, Value8) == 8);

static_assert(sizeof(RARE_ITEM_INFO) == 112);
static_assert(offsetof(RARE_ITEM_INFO, ParamKind) == 62 && offsetof(RARE_ITEM_INFO, ParamValue) == 72);

static_assert(sizeof(BUILDINGNPC_INFO) == 1100);
static_assert(offsetof(BUILDINGNPC_INFO, BuildingMapNum) == 46 && offsetof(BUILDINGNPC_INFO, NpcKey) == 48);
static_assert(offsetof(BUILDINGNPC_INFO, MapNum) == 1092 && offsetof(BUILDINGNPC_INFO, Value1096) == 1096);

static_assert(sizeof(GUILD_MARK) == 12);

static_assert(sizeof(MAP_INFO) == 164);
static_assert(offsetof(MAP_INFO, ReviveMapNum) == 46 && offsetof(MAP_INFO, Value72) == 72);
static_assert(offsetof(MAP_INFO, WarpValue) == 76 && offsetof(MAP_INFO, Values86) == 86);
static_assert(offsetof(MAP_INFO, HeightLimit) == 92 && offsetof(MAP_INFO, FogColor) == 96);
static_assert(offsetof(MAP_INFO, FogRange) == 104 && offsetof(MAP_INFO, LightDir) == 112);
static_assert(offsetof(MAP_INFO, TileKind) == 124 && offsetof(MAP_INFO, FogOn) == 129);
static_assert(offsetof(MAP_INFO, TerrainDataArchive) == 140 && offsetof(MAP_INFO, MusicNum) == 152);
static_assert(offsetof(MAP_INFO, LinkedMapNum) == 4 && offsetof(MAP_INFO, MapName) == 6);
static_assert(offsetof(MAP_INFO, SecondLinkedMapNum) == 160);

static_assert(sizeof(MIXING_INFO) == 56);
static_assert(offsetof(MIXING_INFO, Price) == 8 && offsetof(MIXING_INFO, Source) == 12);
static_assert(offsetof(MIXING_INFO, SourceCount) == 52);

static_assert(sizeof(LUCKY_PRIZE_INFO) == 52 && offsetof(LUCKY_PRIZE_INFO, PrizeItemNum) == 8);
static_assert(sizeof(LUCKY_MACHINE_INFO) == 228 && offsetof(LUCKY_MACHINE_INFO, MachineNum) == 24);

static_assert(sizeof(MSG_IC_GUILD_GET_OTHER_GUILD_INFO_OK) == 40);
static_assert(offsetof(MSG_IC_GUILD_GET_OTHER_GUILD_INFO_OK, GuildNum) == 32);
static_assert(offsetof(MSG_IC_GUILD_GET_OTHER_GUILD_INFO_OK, MarkVersion) == 36);
