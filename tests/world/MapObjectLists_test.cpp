// Map objects among the scene's lists: the one that stands for a monster in the map is neither
// drawn nor among the objects that the own craft's collisions and the shots' rays test while the
// monster lives, through the scene's rebuilds of those lists, and is back when the monster goes;
// one whose static record arrives late joins them once it comes.
#include "OwnCraftFixture.h"

#include "handlers/ConnectionHandlers.h"
#include "handlers/DispatchTable.h"
#include "handlers/ServerHandlers.h"
#include "net/CharacterInfo.h"
#include "net/MessageTypes.h"
#include "platform/Messages.h"
#include "world/MonsterUnit.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int32_t kStandInMonster = 2010100;
constexpr int32_t kStandInObject = kStandInMonster + 90000000;

bool Holds(const std::vector<CMapObject*>& list, const CMapObject* object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}
} // namespace

TEST_F(OwnCraftTest, AMonstersStandInObjectLeavesTheRayAndDrawListsWhileTheMonsterLives)
{
    UseTerrain(20, 20, [](float, float) { return 0.0f; }); // one 640-unit block
    MONSTER_INFO monster = MakeMonsterInfo(kStandInMonster, "monster", 25);
    monster.Scale = 1.0f;
    g_pInfoCache->PutMonsterInfo({reinterpret_cast<const uint8_t*>(&monster), sizeof(monster)});
    MAPOBJECT_INFO info = MakeMapObjectInfo(static_cast<uint32_t>(kStandInObject));
    info.Values[1] = 1; // solid
    g_pInfoCache->PutMapObjectInfo({reinterpret_cast<const uint8_t*>(&info), sizeof(info)});
    gear->m_vPos = D3DXVECTOR3(200.0f, 50.0f, 200.0f);
    auto* object = new CMapObject(MakeMapObjectRecord(kStandInObject, 220.0f, 210.0f));
    g_pScene->m_pTerrain->GetBlock(0, 0)->AddChild(object);

    g_pScene->UpdateVisibleObjects();
    ASSERT_TRUE(Holds(g_pScene->m_NearObjects, object)) << "near the craft before the monster comes";

    MSG_FC_CHARACTER_GET_MONSTER_INFO_OK record{};
    record.ClientIndex = 10001;
    record.MonsterNum = kStandInMonster;
    record.CurrentHP = 1000;
    record.Position[0] = 222;
    record.Position[1] = 0;
    record.Position[2] = 212;
    record.Heading[0] = 1000;
    ASSERT_NE(MonsterEnter(reinterpret_cast<const uint8_t*>(&record), sizeof(record)), nullptr);
    EXPECT_FALSE(Holds(g_pScene->m_Candidates, object)) << "out of the candidates at once";
    g_pScene->UpdateVisibleObjects();
    EXPECT_FALSE(Holds(g_pScene->m_NearObjects, object)) << "and out of all once the lists were built again";
    EXPECT_FALSE(Holds(g_pScene->m_Candidates, object));

    g_pScene->RemoveMonster(10001);
    EXPECT_TRUE(Holds(g_pScene->m_NearObjects, object)) << "back with the monster gone";
    g_pScene->UpdateVisibleObjects();
    EXPECT_TRUE(Holds(g_pScene->m_NearObjects, object));
}

// A map object built before its static record came stands out of the scene's lists; the server's
// record, through the field dispatcher, reaches it and it takes its place among them.
TEST_F(OwnCraftTest, AMapObjectRecordThatArrivesLateReachesTheObjectsOfItsNumber)
{
    const int32_t kLateObject = kTestCubes[1].Number;
    UseTerrain(20, 20, [](float, float) { return 0.0f; });
    gear->m_vPos = D3DXVECTOR3(200.0f, 50.0f, 200.0f);
    auto* object = new CMapObject(MakeMapObjectRecord(kLateObject, 220.0f, 210.0f));
    g_pScene->m_pTerrain->GetBlock(0, 0)->AddChild(object);
    object->m_pObjectInfo = nullptr; // built before its record came
    g_pScene->UpdateVisibleObjects();
    EXPECT_FALSE(Holds(g_pScene->m_NearObjects, object));

    MAPOBJECT_INFO info = MakeMapObjectInfo(static_cast<uint32_t>(kLateObject));
    info.Values[1] = 1; // solid
    std::vector<uint8_t> whole(2 + sizeof(info));
    const uint16_t type = T_FC_INFO_GET_MAPOBJECT_INFO_OK;
    std::memcpy(whole.data(), &type, 2);
    std::memcpy(whole.data() + 2, &info, sizeof(info));
    app->GetHandlers().Connection().DispatchFieldMessage(
        RECEIVED_MESSAGE{type, whole, std::span<const uint8_t>(whole).subspan(2), WM_FIELD_SOCKET_NOTIFY});
    ASSERT_TRUE(object->HasInfo());
    EXPECT_TRUE(object->IsSolid());
    g_pScene->UpdateVisibleObjects();
    EXPECT_TRUE(Holds(g_pScene->m_NearObjects, object));
}
