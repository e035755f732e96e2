#include "omiwriter/OmiWriter.h"

#include "effectwriter/SampleEffects.h"
#include "modelwriter/CityModels.h"
#include "modelwriter/SampleModels.h"
#include "soundwriter/SampleSounds.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

namespace
{

template <size_t N>
void CopyName(char (&field)[N], std::string_view name)
{
    size_t n = std::min(name.size(), N - 1);
    std::copy_n(name.data(), n, field);
    field[n] = '\0';
}
} // namespace

COmiWriter& COmiWriter::AddGuildMarks(const std::vector<std::pair<GUILD_MARK, std::vector<uint8_t>>>& marks)
{
    AddHeader(OMI_GUILD_MARK, static_cast<uint32_t>(marks.size()));
    for (const auto& [head, image] : marks)
    {
        AddBytes(&head, sizeof(head));
        AddBytes(image.data(), image.size());
    }
    return *this;
}

COmiWriter& COmiWriter::AddHeader(uint32_t kind, uint32_t count)
{
    OMI_BLOCK_HEADER header{kind, count};
    return AddBytes(&header, sizeof(header));
}

COmiWriter& COmiWriter::AddBytes(const void* bytes, size_t length)
{
    const auto* begin = static_cast<const uint8_t*>(bytes);
    m_bytes.insert(m_bytes.end(), begin, begin + length);
    return *this;
}

bool COmiWriter::WriteFile(const std::string& path) const
{
    std::error_code error;
    std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    std::ofstream file(target, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(m_bytes.data()), static_cast<std::streamsize>(m_bytes.size()));
    return static_cast<bool>(file);
}

ITEM_INFO MakeItemInfo(uint32_t itemNumber, uint8_t kind, std::string_view name)
{
    ITEM_INFO item{};
    item.ItemNum = itemNumber;
    item.Kind = kind;
    CopyName(item.ItemName, name);
    item.PiecesPerUnit = 1;
    return item;
}

MONSTER_INFO MakeMonsterInfo(uint32_t monsterNumber, std::string_view name, uint8_t level)
{
    MONSTER_INFO monster{};
    monster.MonsterNum = monsterNumber;
    CopyName(monster.Name, name);
    monster.Level = level;
    monster.Scale = 1.0f;
    return monster;
}

MAPOBJECT_INFO MakeMapObjectInfo(uint32_t objectNumber)
{
    MAPOBJECT_INFO object{};
    object.ObjectNum = objectNumber;
    return object;
}

RARE_ITEM_INFO MakeRareItemInfo(uint32_t code, std::string_view name)
{
    RARE_ITEM_INFO rare{};
    rare.Code = code;
    CopyName(rare.Name, name);
    return rare;
}

BUILDINGNPC_INFO MakeBuildingNpcInfo(uint32_t buildingNumber, uint16_t buildingMapNumber, int32_t npcKey,
                                     uint16_t cityMapNumber)
{
    BUILDINGNPC_INFO building{};
    building.BuildingNum = buildingNumber;
    building.BuildingMapNum = buildingMapNumber;
    building.NpcKey = npcKey;
    building.MapNum = cityMapNumber;
    return building;
}

MAP_INFO MakeMapInfo(uint16_t mapNumber)
{
    MAP_INFO map{};
    map.MapNum = mapNumber;
    return map;
}

namespace
{
// A solid map object of the sample maps.
MAPOBJECT_INFO SampleBuilding(uint32_t number, uint8_t kind)
{
    MAPOBJECT_INFO object = MakeMapObjectInfo(number);
    object.Values[1] = 1; // solid
    object.Values[3] = kind;
    return object;
}

// The flight school's gates: kind 2, flown through, not solid.
MAPOBJECT_INFO TutorialGate(uint32_t number)
{
    MAPOBJECT_INFO gate = MakeMapObjectInfo(number);
    gate.Values[3] = 2;
    return gate;
}
} // namespace

COmiWriter BuildSampleOmi()
{
    ITEM_INFO gun = MakeItemInfo(7001000, 0, "练习机枪");
    gun.AbilityMin = 10.0f;
    gun.AbilityMax = 14.0f;
    gun.ReattackTime = 300;
    gun.Time = 8000; // of fire before it overheats
    gun.ShotNum = 1;
    gun.MultiNum = 1;
    gun.ShotType = 1; // single shots
    gun.MultiTarget = 1; // aims at one target: without, it never aims
    gun.ImageNum = effectwriter::SAMPLE_EFFECT_GUN_SHOT;
    gun.Weight = 20;
    gun.Price = 1000;
    gun.Charging = 500; // its magazine: the test server's pilots start with it full
    ITEM_INFO missile = MakeItemInfo(7006000, 9, "练习导弹");
    missile.AbilityMin = 40.0f;
    missile.AbilityMax = 60.0f;
    missile.ReattackTime = 2000;
    missile.ShotNum = 1;
    missile.MultiNum = 1;
    missile.MultiTarget = 1;
    missile.ShotType = 24; // one guided missile
    missile.ImageNum = effectwriter::SAMPLE_EFFECT_MISSILE;
    missile.Weight = 40;
    missile.Price = 3000;
    ITEM_INFO armour = MakeItemInfo(7002000, 16, "练习装甲");
    armour.Weight = 50;
    armour.Price = 2000;
    // A heavier armour with a defence bonus, which the sample parts shop sells and lets a pilot try on.
    ITEM_INFO heavyArmour = MakeItemInfo(7002100, 16, "练习重甲");
    heavyArmour.Weight = 80;
    heavyArmour.Price = 3000;
    heavyArmour.ParamKind[0] = 2; // defence
    heavyArmour.ParamValue[0] = 5.0f;
    ITEM_INFO engine = MakeItemInfo(7004000, 17, "练习引擎");
    engine.AbilityMin = 20.0f;  // least speed
    engine.AbilityMax = 120.0f; // cruise
    engine.Range = 240;         // boost
    engine.Charging = 40;       // on the ground
    engine.Time = 5000;         // booster ms
    engine.RotationAccel = 20;
    engine.Angle = 1.0f;
    engine.Weight = 30;
    engine.Price = 1500;
    ITEM_INFO radar = MakeItemInfo(7005000, 25, "练习雷达");
    radar.Range = 1200;         // detection radius: the radar disc's reach
    radar.AbilityMin = 1000.0f; // primary weapon reach
    radar.AbilityMax = 1000.0f; // secondary weapon reach
    radar.Weight = 10;
    radar.Price = 1200;
    ITEM_INFO money = MakeItemInfo(7000022, 18, "SPI");
    ITEM_INFO card = MakeItemInfo(7003000, 21, "攻击锻造卡");
    // The equipment position each item is worn at (99: not worn), and the icons of "item.tex"; the
    // armour's image number is the craft model's, as it stands.
    gun.Carried88[0] = 2;
    missile.Carried88[0] = 4;
    // Every gear type may use the sample shop's goods, so the shop lists them in every tab.
    for (ITEM_INFO* goods : {&gun, &missile, &card}) goods->ReqUnitKind = 0xFFFF;
    armour.Carried88[0] = heavyArmour.Carried88[0] = 5;
    heavyArmour.ReqUnitKind = 0xFFFF;
    engine.Carried88[0] = 6;
    money.Carried88[0] = card.Carried88[0] = 99;
    money.ImageNum = 7000022;
    card.ImageNum = 7003000;
    card.ParamKind[0] = 18;
    card.ParamValue[0] = 0.05f;
    // The special price: war points in the war-point shop, cash in the cash shop (the test
    // server's goods charge the same).
    const auto setSpecialPrice = [](ITEM_INFO& item, uint32_t price) { std::memcpy(item.Carried108, &price, sizeof(price)); };
    setSpecialPrice(gun, 400);
    setSpecialPrice(missile, 600);
    setSpecialPrice(card, 300);
    // The spare launcher and the cards may be offered in a personal shop.
    constexpr uint32_t kPersonalShopListable = 0x2000;
    missile.Flags |= kPersonalShopListable;
    card.Flags |= kPersonalShopListable;
    // The sell shop skill of pilots on foot: a toggle (skill kind 3) usable with any equipment.
    ITEM_INFO sellShop = MakeItemInfo(7821090, 52, "出售商店");
    sellShop.ParamKind[0] = 163;
    sellShop.ApplyKind = '(';
    sellShop.Carried204[0] = 3;
    sellShop.ReqUnitKind = 0xFFFF;

    RARE_ITEM_INFO prefix = MakeRareItemInfo(1001, "锐利的");
    prefix.ParamKind[0] = 18;
    prefix.ParamValue[0] = 0.1f;
    RARE_ITEM_INFO suffix = MakeRareItemInfo(2001, "之力");
    suffix.ParamKind[0] = 71;
    suffix.ParamValue[0] = 0.1f;

    MAP_INFO city = MakeMapInfo(2001);
    city.TileKind = 1;
    city.SkyFlag = 1;
    city.OtherFlag = 1;
    city.DaySkyNum = city.NightSkyNum = city.CloudNum = 1; // the sample sky's files
    city.MusicNum = soundwriter::SAMPLE_MUSIC_CITY;
    city.FogColor[0] = city.FogColor[1] = 0x808080;
    city.FogRange[0][0] = city.FogRange[1][0] = 500;
    city.FogRange[0][1] = city.FogRange[1][1] = 3000;
    city.LightDir[0][1] = city.LightDir[1][1] = -1;
    // The sample city, where the pilot walks among the buildings: its music; its sky and haze. No
    // sky dome or sun: on foot, as in the city's bar, the sky is the haze's pale blue the screen is
    // cleared to, and the far buildings fade into it.
    MAP_INFO walkCity = city;
    walkCity.MapNum = 2003;
    walkCity.OtherFlag = walkCity.SkyFlag = 0;
    walkCity.FogOn = 1;
    walkCity.FogColor[0] = walkCity.FogColor[1] = modelwriter::SAMPLE_CITY_SKY_COLOUR;
    for (auto& range : walkCity.FogRange)
    {
        range[0] = static_cast<int16_t>(modelwriter::SAMPLE_CITY_FOG_START);
        range[1] = static_cast<int16_t>(modelwriter::SAMPLE_CITY_FOG_END);
    }
    MAP_INFO field = MakeMapInfo(2002);
    field.MusicNum = soundwriter::SAMPLE_MUSIC_FIELD;
    field.ReviveMapNum = 2001;
    field.TileKind = 1;
    // Open country beyond the nations' cities, where items with a use delay wait for it.
    MAP_INFO outskirts = MakeMapInfo(3001);
    outskirts.MusicNum = soundwriter::SAMPLE_MUSIC_FIELD;
    outskirts.ReviveMapNum = 2001;
    outskirts.TileKind = 1;
    // The flight school's training area.
    MAP_INFO school = MakeMapInfo(8001);
    school.ReviveMapNum = 2001;
    school.TileKind = 1;
    // The fields the sample pilots fly on, numbered apart from the cities: the training field under
    // the practice city's sky, to its music, and the front field as the front city's.
    MAP_INFO training = city;
    training.MapNum = 3002;
    MAP_INFO front = field;
    front.MapNum = 3004;
    // The maps' names, which the HUD, the map-name banner's plates and the windows that list maps show.
    for (auto [map, name] : {std::pair{&city, "练习城市"}, std::pair{&walkCity, "中央广场"}, std::pair{&field, "前线空域"},
                             std::pair{&training, "训练空域"}, std::pair{&front, "前线空域"}})
        std::strncpy(map->MapName, name, sizeof(map->MapName) - 1);
    // Every map has ground drawn from its own archives ("%04d.map", "%04d.tex").
    for (MAP_INFO* map : {&city, &walkCity, &field, &outskirts, &school, &training, &front})
    {
        map->SpecialMapFlag = 1;
        map->HeightLimit = 1600; // the craft's ceiling above the water: room to fly over the hills
        map->Value72 = 3000;     // how far items lying on the field are kept in view
        map->TerrainArchive = map->MapNum;
        map->TerrainTextureArchive = map->MapNum;
    }

    MIXING_INFO mixing{};
    mixing.TargetItemNum = 7003000;
    mixing.Probability = 100;
    mixing.Price = 500;
    mixing.Source[0] = {7001000, 1};
    mixing.SourceCount = 1;
    // The test server's recipe at the sample mixing laboratory: a launcher and two lucky coins make
    // a gun.
    MIXING_INFO gunMix{};
    gunMix.TargetItemNum = 7001000;
    gunMix.Probability = 100;
    gunMix.Price = 500;
    gunMix.Source[0] = {7006000, 1};
    gunMix.Source[1] = {7007000, 2};
    gunMix.SourceCount = 2;
    // The sample city's lucky machine (building 104): three reels, its coin, its prizes.
    ITEM_INFO coin = MakeItemInfo(7007000, 20, "幸运币");
    coin.Carried88[0] = 99;
    coin.ImageNum = 7003000;
    coin.ReqUnitKind = 0xFFFF;
    coin.Flags = 0x40000; // usable in the machine
    coin.PiecesPerUnit = 5; // the cash shop sells a pack of five
    setSpecialPrice(coin, 100);
    LUCKY_MACHINE_INFO machine{};
    const int32_t machineFields[] = {104, 3, 1, 7007000}; // building, reels, machine number, coin
    std::memcpy(machine.Carried0 + 4, &machineFields[0], 4);
    machine.Carried0[8] = static_cast<uint8_t>(machineFields[1]);
    std::memcpy(machine.Carried0 + 12, &machineFields[2], 4);
    std::memcpy(machine.Carried0 + 16, &machineFields[3], 4);
    machine.MachineNum = 1; // its pictures "1_0" to "1_6"
    std::memcpy(machine.Carried28, "练习幸运机器", sizeof("练习幸运机器"));
    std::vector<LUCKY_PRIZE_INFO> prizes;
    for (int32_t item : {7002000, 7003000, 7006000})
    {
        LUCKY_PRIZE_INFO prize{};
        prize.MachineKey = 1;
        prize.PrizeItemNum = item;
        prizes.push_back(prize);
    }

    // A repair potion that takes effect 5 seconds after its use (energy item, plain function code),
    // and a charm with a time limit whose time in use spreads the item buff (first parameter 144)
    // over a 300-unit zone around the craft.
    ITEM_INFO potion = MakeItemInfo(7008000, 18, "修理剂");
    potion.Carried88[0] = 99;
    potion.ParamKind[0] = 5;
    potion.StartupTime = 5000;
    potion.ReqUnitKind = 0xFFFF;
    potion.PiecesPerUnit = 1;
    ITEM_INFO charm = MakeItemInfo(7009000, 32, "增益护符");
    charm.Carried88[0] = 10; // used in place
    charm.ParamKind[0] = 144;
    charm.ParamValue[0] = 300.0f;
    charm.ReqUnitKind = 0xFFFF;

    MONSTER_INFO scout = MakeMonsterInfo(2010100, "侦察机", 1);
    scout.Value48 = 100; // full health, which the test server's monsters have
    scout.ModelNum = modelwriter::SAMPLE_MONSTER_MODEL;
    scout.Byte52 = 24; // its size: the radius the pointer aims at
    scout.Scale = 2.0f; // twice its model, to be seen from afar
    scout.Flags = MONSTER_FLAG_CLICKABLE; // a leader's Alt-click on it during a war takes him there
    // The hunter the test server keeps off a newcomer's way, which attacks any pilot near it: a
    // larger, tougher scout (the test server's health for it, 300).
    MONSTER_INFO hunter = MakeMonsterInfo(2010200, "猎杀者", 5);
    hunter.ModelNum = scout.ModelNum;
    hunter.Flags = scout.Flags;
    hunter.Value48 = 300;
    hunter.Byte52 = 36;
    hunter.Scale = 3.0f;
    // The scout's gun, which the test server's monsters fire at a pilot that shot at them.
    ITEM_INFO scoutGun = MakeItemInfo(7012000, 0, "侦察机机炮");
    scoutGun.ReattackTime = 1500;
    scoutGun.ShotNum = 1;
    scoutGun.MultiNum = 1;
    scoutGun.ShotType = 1;
    scoutGun.ImageNum = effectwriter::SAMPLE_EFFECT_GUN_SHOT;
    // What a shot-down scout drops: a box of rounds for the gun (the same ammunition type).
    ITEM_INFO ammunition = MakeItemInfo(7013000, 23, "弹药箱");
    ammunition.AmmoType = gun.AmmoType;
    ammunition.Carried88[0] = 99;
    ammunition.ReqUnitKind = 0xFFFF;
    // The flight school's training targets, as the test server summons them.
    std::vector<MONSTER_INFO> monsters{scout, hunter};
    for (const auto& [number, name] : {std::pair{2005100u, "训练目标"}, std::pair{2055100u, "训练用轰炸机"},
                                       std::pair{2055000u, "M型训练用战斗机"}, std::pair{2054900u, "A型训练用地面战机"},
                                       std::pair{2055200u, "I型训练用战斗机"}})
    {
        monsters.push_back(MakeMonsterInfo(number, name, 1));
        monsters.back().Value48 = 100;
    }
    // What the resupply shop refills, each row shown by its item's icon.
    std::vector<ITEM_INFO> resupply;
    for (const auto& [number, name] : {std::pair{7011440u, "能量"}, std::pair{7011450u, "护盾"},
                                       std::pair{7011460u, "技能点"}, std::pair{7011480u, "轻型武器弹药"},
                                       std::pair{7011490u, "重型武器弹药"}, std::pair{7011470u, "燃料"}})
    {
        resupply.push_back(MakeItemInfo(number, 18, name));
        resupply.back().ImageNum = number;
        resupply.back().Carried88[0] = 99;
    }
    COmiWriter writer;
    // The sample city's skill shop teaches its first level of a shot for every craft.
    ITEM_INFO skill = MakeItemInfo(7810011, 50, "练习射击");
    skill.ReqUnitKind = 0xFFFF;
    // Every sample pilot knows a shield from the start, for the character window's skill page and
    // the quick slots: a timed skill of any craft, with its own icon.
    ITEM_INFO pilotSkill = MakeItemInfo(7811011, 51, "紧急护盾");
    pilotSkill.ReqUnitKind = 0xFFFF;
    pilotSkill.ApplyKind = '(';
    pilotSkill.Carried204[0] = 1;
    pilotSkill.ReattackTime = 10000;
    pilotSkill.ImageNum = 7811010;
    std::vector<MAPOBJECT_INFO> mapObjects{MakeMapObjectInfo(1000),    SampleBuilding(3000100, 2),
                                           SampleBuilding(3000200, 1), SampleBuilding(3000300, 3),
                                           TutorialGate(3107400),      TutorialGate(3107500)};
    for (const modelwriter::SAMPLE_CITY_OBJECT& object : modelwriter::SAMPLE_CITY_OBJECTS)
    {
        MAPOBJECT_INFO info =
            SampleBuilding(static_cast<uint32_t>(object.number), modelwriter::SAMPLE_CITY_OBJECT_KIND);
        if (!object.solid) info.Values[1] = 0;
        mapObjects.push_back(info);
    }
    std::vector<ITEM_INFO> items{gun,  armour,   heavyArmour, engine, money,    card,       missile, radar,
                                 coin, sellShop, potion,      charm,  scoutGun, ammunition, skill, pilotSkill};
    items.insert(items.end(), resupply.begin(), resupply.end());
    writer
        .AddBlock(OMI_ITEM_INFO, items)
        .AddBlock(OMI_MONSTER_INFO, monsters)
        .AddBlock(OMI_MAPOBJECT_INFO, mapObjects)
        .AddBlock(OMI_RARE_ITEM_INFO, std::vector{prefix, suffix})
        .AddBlock(OMI_BUILDINGNPC_INFO, std::vector{MakeBuildingNpcInfo(1, 2001, 100, 2001)})
        .AddGuildMarks({})
        .AddBlock(OMI_MAP_INFO, std::vector{city, walkCity, field, outskirts, school, training, front})
        .AddBlock(OMI_MIXING_INFO, std::vector{mixing, gunMix})
        .AddBlock(OMI_LUCKY_PRIZE_INFO, prizes)
        .AddBlock(OMI_LUCKY_MACHINE_INFO, std::vector{machine});
    return writer;
}
