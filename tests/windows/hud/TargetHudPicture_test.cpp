// The flight screen's aiming layer through the GL backend, with the sample art: the locked monster
// ahead gets its health bar and the top bar, an attacker out of view an arrow at the screen's
// edge, and the radar shows both monsters and a friendly craft where their positions put them.
#include "TargetPictureFixture.h"

#include "data/GameData.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemKind.h"
#include "data/ItemStore.h"
#include "support/NullItemStoreHost.h"
#include "windows/hud/RadarWindow.h"
#include "windows/hud/TargetHud.h"
#include "world/MonsterUnit.h"
#include "world/MyGear.h"
#include "world/MyGearTargeting.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
constexpr uint32_t kPictureRadar = 7300088;
constexpr uint32_t kPictureMonster = 2000500;
} // namespace

class TargetHudPicture : public TargetPicture
{
};

TEST_F(TargetHudPicture, MarkersOnAndOffScreenAndRadarBlipsWhereTheUnitsAre)
{
    MONSTER_INFO monsterInfo = MakeMonsterInfo(kPictureMonster, "Drone", 20);
    monsterInfo.Value48 = 1000;
    monsterInfo.Scale = 1.0f;
    g_pInfoCache->PutMonsterInfo({reinterpret_cast<const uint8_t*>(&monsterInfo), sizeof(monsterInfo)});
    ITEM_INFO radarInfo = MakeItemInfo(kPictureRadar, ITEMKIND_RADAR, "radar");
    radarInfo.Range = 800;
    g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&radarInfo), ITEM_INFO_SENT_SIZE});

    CScene world;
    CMyGear own;
    own.Pilot().Record().ClientIndex = 5;
    own.Pilot().Record().InfluenceType = 2;
    own.SetPosition(D3DXVECTOR3(0, 0, 0));
    own.m_vForward = D3DXVECTOR3(0, 0, 1);
    CNullItemStoreHost host;
    own.SetItemStore(std::make_unique<CItemStore>(host));
    ITEM_INSTANCE radarItem{};
    radarItem.UniqueNumber = 1;
    radarItem.ItemNum = kPictureRadar;
    radarItem.Kind = ITEMKIND_RADAR;
    radarItem.ItemWindowIndex = POS_RADAR;
    radarItem.Wear = 1;
    radarItem.CurrentCount = 1;
    own.GetItemStore()->AddItemFromRecord(radarItem, 0);

    auto addMonster = [&](uint16_t index, D3DXVECTOR3 pos) {
        MSG_FC_CHARACTER_GET_MONSTER_INFO_OK record{};
        record.ClientIndex = index;
        record.CurrentHP = 1000;
        record.MonsterNum = kPictureMonster;
        record.Heading[2] = 1;
        CMonsterUnit* monster = world.m_Monsters[index] = new CMonsterUnit(record);
        monster->Init();
        monster->m_vPos = pos;
        AppWorldToScreen(pos.x, pos.y, pos.z, monster->m_nScreenX, monster->m_nScreenY, monster->m_nScreenZ);
        return monster;
    };
    CMonsterUnit* ahead = addMonster(10001, {0, 0, 500});   // locked, in the middle of the view
    CMonsterUnit* flank = addMonster(10002, {-600, 0, 100}); // attacking, out of view to the left
    flank->m_nTargetIndex = 5;
    own.Targeting().GetPrimaryTarget().Set(ahead);
    OTHER_GEAR_RECORD craftRecord{};
    craftRecord.ClientIndex = 70;
    craftRecord.InfluenceType = 2;
    craftRecord.Forward[2] = 1;
    craftRecord.Up[1] = 1;
    std::memcpy(craftRecord.CharacterName, "Wing", 4);
    uint32_t low = 0, high = 0;
    COtherGear* wing = world.m_OtherGears[70] = new COtherGear(reinterpret_cast<const uint8_t*>(&craftRecord), low, high);
    wing->m_vPos = D3DXVECTOR3(300, 0, 300);
    wing->m_bMoveReceived = 1;

    CTargetHud hud;
    CRadarWindow radar;
    for (CUIWindow* window : {static_cast<CUIWindow*>(&hud), static_cast<CUIWindow*>(&radar)})
    {
        window->SetGameData(&archive);
        window->InitDeviceObjects();
        window->RestoreDeviceObjects();
    }
    radar.Tick();
    hud.Tick();
    scene.Draw(
        [&]
        {
            radar.Render();
            hud.RenderMarkers();
            hud.RenderTargets();
        });
    const int x = ahead->m_nScreenX, y = ahead->m_nScreenY;
    ASSERT_EQ(x, 512);
    ASSERT_EQ(y, 384);

    // The locked monster: its health bar 31 left of and 41 above its point, and the top bar.
    EXPECT_GT(scene.CountNear(x - 31, y - 41, 61, 5, 0xE03030), 200) << "health bar";
    EXPECT_GT(scene.CountNear(449, 25, 125, 9, 0xD02828), 800) << "the top bar's full fill";
    EXPECT_GT(scene.CountNear(436, 23, 12, 18, 0x283848), 100) << "the top bar's frame";
    // The attacker out of view: an orange arrow at the left edge, none on the right.
    EXPECT_GT(scene.CountNear(0, 0, 340, 768, 0xF09020), 40) << "edge arrow";
    EXPECT_EQ(scene.CountNear(684, 200, 340, 568, 0xF09020), 0);
    // Radar blips: the monster ahead 34 pixels up the disc, the flank one to the left, the
    // friendly craft up and to the right.
    EXPECT_GE(scene.CountNear(945, 59, 5, 5, 0xF04040), 9) << "monster ahead";
    EXPECT_GE(scene.CountNear(903, 87, 5, 5, 0xF04040), 9) << "monster to the left";
    EXPECT_GE(scene.CountNear(965, 73, 5, 5, 0x40E040), 9) << "friendly craft";
    EXPECT_EQ(scene.CountNear(0, 0, 880, 768, 0x40E040), 0) << "no green outside the radar";

    own.Targeting().GetPrimaryTarget().Clear();
    hud.InvalidateDeviceObjects();
    hud.DeleteDeviceObjects();
    radar.InvalidateDeviceObjects();
    radar.DeleteDeviceObjects();
}
