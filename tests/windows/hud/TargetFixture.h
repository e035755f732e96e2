#pragma once
// The target HUD and the radar inside a created client on the null device: the own craft at the
// origin flying toward +z, a camera looking the same way, monsters and other craft placed by the
// test with the screen points their last drawing would have left, and the sample interface art.

#include "world/WorldFixture.h"

#include "data/GameData.h"
#include "data/Item.h"
#include "data/ItemKind.h"
#include "data/ItemStore.h"
#include "engine/Camera.h"
#include "platform/Clock.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/NullBackend.h"
#include "world/AttackManager.h"
#include "world/MonsterUnit.h"
#include "world/OtherGear.h"
#include "support/WindowPicture.h"
#include "world/MyGearTargeting.h"

#include <cstring>

class TargetTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        std::string error;
        const std::string tex = environment.Dir() + "/Res-Tex";
        ASSERT_TRUE(orv::test::CopyInterfaceArchives(tex, error)) << error;
        archive.SetFile(".\\Res-Tex\\interface.tex", 0, nullptr, 0, 1);
        ASSERT_NE(archive.Find("mmback"), nullptr);
        ASSERT_NE(g_pCamera, nullptr);
        g_pCamera->m_D3DCamera.SetViewParams({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
        g_pCamera->m_D3DCamera.SetProjParams(D3DX_PI / 4, static_cast<float>(Width()) / Height(), 1.0f, 10000.0f);
        own().m_vForward = D3DXVECTOR3(0, 0, 1);
        // The HUD's clocks run on the frame update's own measure, stepped by the test alone.
        orv::FreezeClock(true);
        app->UpdateFrameTime();
        Step(10);
    }
    // One frame of `ms` milliseconds.
    void Step(DWORD ms)
    {
        orv::AdvanceClock(ms);
        app->UpdateFrameTime();
    }
    void TearDown() override
    {
        own().Targeting().GetPrimaryTarget().Clear();
        own().Targeting().GetHoveredUnit().Clear();
        own().SetSecondaryAttack(nullptr);
        own().SetPrimaryAttack(nullptr);
        orv::FreezeClock(false);
        WorldTest::TearDown();
    }

    static CMyGear& own() { return *g_pMyGear; }
    static int Width() { return static_cast<int>(GetAppBackBufferWidth()); }
    static int Height() { return static_cast<int>(GetAppBackBufferHeight()); }
    orv::NullBackend& Backend()
    {
        return dynamic_cast<orv::NullBackend&>(static_cast<orv::Device*>(app->GetDevice())->Backend());
    }

    // A monster of a known record (faction byte, maximum health) at a point, with the screen point
    // its last drawing left.
    CMonsterUnit& AddMonster(uint16_t index, uint32_t number, D3DXVECTOR3 pos, uint8_t faction = 0,
                             int32_t maxHp = 1000, int32_t hp = 1000)
    {
        if (!g_pInfoCache->GetMonsterInfo(static_cast<int32_t>(number)) || faction || maxHp != 1000)
        {
            MONSTER_INFO info = MakeMonsterInfo(number, "Drone", 20);
            info.Value48 = maxHp;
            info.Carried53 = faction;
            info.Scale = 1.0f;
            PutMonster(info);
        }
        MSG_FC_CHARACTER_GET_MONSTER_INFO_OK record{};
        record.ClientIndex = index;
        record.CurrentHP = hp;
        record.MonsterNum = static_cast<int32_t>(number);
        record.Heading[2] = 1;
        delete g_pScene->m_Monsters[index];
        auto* monster = g_pScene->m_Monsters[index] = new CMonsterUnit(record);
        monster->Init();
        monster->m_vPos = pos;
        monster->SetUnitState(UNIT_STATE_NORMAL);
        Project(*monster);
        return *monster;
    }
    CMonsterUnit& AddUnknownMonster(uint16_t index, D3DXVECTOR3 pos)
    {
        MSG_FC_CHARACTER_GET_MONSTER_INFO_OK record{};
        record.ClientIndex = index;
        record.MonsterNum = 999999; // no record in the cache
        auto* monster = g_pScene->m_Monsters[index] = new CMonsterUnit(record);
        monster->Init();
        monster->m_vPos = pos;
        Project(*monster);
        return *monster;
    }
    COtherGear& AddCraft(uint16_t index, const char* name, uint8_t influence, D3DXVECTOR3 pos)
    {
        OTHER_GEAR_RECORD record{};
        record.ClientIndex = index;
        record.InfluenceType = influence;
        record.Forward[2] = 1;
        record.Up[1] = 1;
        std::memcpy(record.CharacterName, name, std::strlen(name));
        uint32_t low = 0, high = 0;
        auto* craft = g_pScene->m_OtherGears[index] = new COtherGear(reinterpret_cast<const uint8_t*>(&record), low, high);
        craft->Init();
        craft->m_vPos = pos;
        craft->m_bMoveReceived = 1;
        craft->m_nAlpha = 255;
        Project(*craft);
        return *craft;
    }
    static void Project(CUnit& unit)
    {
        AppWorldToScreen(unit.m_vPos.x, unit.m_vPos.y, unit.m_vPos.z, unit.m_nScreenX, unit.m_nScreenY,
                         unit.m_nScreenZ);
    }
    // A radar of that detection radius put on the own craft.
    void EquipRadar(uint16_t radius)
    {
        ITEM_INFO radar = MakeItemInfo(kRadarNumber, ITEMKIND_RADAR, "radar");
        radar.Range = radius;
        radar.AbilityMin = 1000.0f;
        radar.AbilityMax = 1000.0f;
        PutItem(radar);
        ITEM_INSTANCE record{};
        record.UniqueNumber = 90;
        record.ItemNum = kRadarNumber;
        record.Kind = ITEMKIND_RADAR;
        record.ItemWindowIndex = POS_RADAR;
        record.Wear = 1;
        record.CurrentCount = 1;
        ASSERT_NE(own().GetItemStore(), nullptr);
        own().GetItemStore()->AddItemFromRecord(record, 0);
    }

    static constexpr uint32_t kRadarNumber = 7300077;
    CGameData archive;
};
