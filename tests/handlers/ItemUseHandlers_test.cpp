// Item use and pick-up messages: items and mines vanishing from the field, the own pick-up, the
// energy items' rows, random boxes and mixing.
#include "DispatchedMessage.h"
#include "HandlerFixture.h"

#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/ItemStore.h"
#include "engine/EffectInstance.h"
#include "handlers/ItemUseHandlers.h"
#include "handlers/ServerHandlers.h"
#include "net/MessageTypes.h"
#include "windows/social/GuildWindow.h"
#include "world/DropItem.h"
#include "world/Mine.h"
#include "world/MyGear.h"
#include "world/Scene.h"
#include "world/SkillFixture.h"
#include "support/WorldEffects.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

namespace
{
// An effect read back from the scene gives its number without the leading zero, so this name
// appears as 1100022 in the checks below.
constexpr const char* kHealRowEffect = "01100022";
constexpr const char* kShieldRowEffect = "01100073";

class ItemUse : public HandlerTest
{
protected:
    void SetUp() override
    {
        // The base comes first: what follows works on the own craft and the effect manager, and
        // the name and index set here are what the messages are matched against.
        HandlerTest::SetUp();
        // Items on the field and the energy rows show their effect sets.
        if (g_pEffectManager)
            world_effects::ReloadWith(std::getenv("ORV_CONTENT_DIR"), {kHealRowEffect, kShieldRowEffect});
        // A scene is made just when there is none. The teardown then releases the one made here,
        // and does so before the base takes the rest down.
        if (!g_pScene) ownScene = std::make_unique<CScene>();
        g_pMyGear->Pilot().Record().ClientIndex = kOwnIndex;
        std::strcpy(g_pMyGear->Pilot().Record().CharacterName, "飞行员");
    }
    void TearDown() override
    {
        ownScene.reset();
        HandlerTest::TearDown();
    }
    std::vector<uint8_t> Show(uint32_t key, uint8_t mine)
    {
        orv::ByteWriter body;
        // The mine byte sits at offset 22 of 24 and decides whether the key is shown as an item or
        // as a mine. Number and count are the same for both.
        body.write(key).write(int32_t{7001000}).write(int32_t{1}).pad(10).write(mine).pad(1);
        return body.release();
    }
    std::vector<uint8_t> Hide(uint32_t key, uint16_t picker)
    {
        orv::ByteWriter body;
        body.write(key).write(picker).pad(2);
        return body.release();
    }
    std::unique_ptr<CScene> ownScene;
};

// The effects attached to the own craft since the last look, oldest first.
std::vector<int32_t> EffectsShown(std::set<const CSceneNode*>& seen)
{
    // A node is recorded as seen only after it proved to be an effect on the own craft, and it is
    // returned once. A first call with its result ignored therefore sets the starting point for
    // later ones.
    std::vector<int32_t> effects;
    const CSceneNode* list = GetAppWorldEffectNode();
    for (const CSceneNode* node = list ? list->m_pChild : nullptr; node; node = node->m_pNext)
        if (const auto* effect = dynamic_cast<const CEffectInstance*>(node);
            effect && effect->m_pParent == g_pMyGear && seen.insert(node).second)
            effects.push_back(effect->GetEffectNumber());
    std::reverse(effects.begin(), effects.end()); // the list keeps the newest first
    return effects;
}
} // namespace

TEST_F(ItemUse, ItemsAndMinesLeaveTheFieldByKey)
{
    app->GetHandlers().ItemUse().FieldSocketItemShowItem(Show(5, 0));
    app->GetHandlers().ItemUse().FieldSocketItemShowItem(Show(5, 1));
    app->GetHandlers().ItemUse().FieldSocketItemShowItem(Show(6, 0));
    app->GetHandlers().ItemUse().FieldSocketItemShowItem(Show(5, 0)); // shown twice: still one item
    ASSERT_NE(g_pScene->FindDropItem(5), nullptr);
    ASSERT_NE(FindMine(5), nullptr);
    // Item and mine share the key 5, so one message has to look in both places. Stopping at the
    // first match would leave the mine behind.
    app->GetHandlers().ItemUse().FieldSocketItemHideItem(
        Hide(5, 0xFFFF)); // nobody took it: the item and the mine go
    // The item can still be found by its key and is just marked as no longer alive, whereas the
    // mine is out of the lookup at once.
    EXPECT_EQ(g_pScene->FindDropItem(5)->m_bAlive, 0);
    EXPECT_EQ(FindMine(5), nullptr) << "the mine's key is gone with it";

    // The own pick-up: its line, the record into the store, the item flies to the craft.
    ITEM_INSTANCE record{};
    record.Kind = 21;
    record.UniqueNumber = 61;
    record.ItemNum = 7003000;
    record.CurrentCount = 4;
    record.ItemWindowIndex = 99;
    orv::ByteWriter got;
    // The item was shown as 7001000, but this message names 7003000, and the line written follows
    // the message. The 96 is the length of the record behind it.
    got.write(kOwnIndex).pad(2).write(uint32_t{6}).write(int32_t{7003000}).write(int32_t{4}).write(int32_t{96});
    got.writeBytes(&record, 96);
    app->GetHandlers().ItemUse().FieldSocketItemGetItemOK(got.release());
    EXPECT_EQ(TakeReports(), std::vector<SEEN_REPORT>{Line("攻击锻造卡(4)已拾取", 0x00FFFF)});
    EXPECT_NE(app->GetItemStore()->FindItemByUID(61), nullptr);
    // A taken item stays in the scene in this state, with the own craft as its target, so that its
    // flight can be drawn.
    EXPECT_EQ(g_pScene->FindDropItem(6)->m_nState, DROP_ITEM_TAKEN);
    EXPECT_TRUE(g_pScene->FindDropItem(6)->m_Taker.Is(g_pMyGear)) << "it flies to the own craft";

    app->GetHandlers().ItemUse().FieldSocketItemGetItemFail(std::vector<uint8_t>(8, 0));
    EXPECT_EQ(TakeReports(), std::vector<SEEN_REPORT>{Line("不能拾取相关道具")});
}

TEST_F(ItemUse, EnergyRowsPlayOnlyForPairsThatAreNotFull)
{
    ITEM_INFO energy{};
    energy.ItemNum = 7010001;
    energy.Kind = 18;
    // Two parameters give this one item two rows, and each is decided on its own. The four uses
    // below change the fill of HP and DP to show one row, both, none, and one kept off by a skill.
    energy.ParamKind[0] = 59;
    energy.ParamKind[1] = 83;
    ASSERT_NE(g_pInfoCache->PutItemInfo(std::span(reinterpret_cast<const uint8_t*>(&energy), ITEM_INFO_SENT_SIZE)),
              nullptr);
    CHARACTER_INFO& own = g_pMyGear->Pilot().Record();
    own.HP = 100;
    own.CurrentHP = 100; // full
    own.DP = 100;
    own.CurrentDP = 40;
    orv::ByteWriter used;
    used.pad(4).write(int32_t{7010001});
    const std::vector<uint8_t> body = used.release();
    std::set<const CSceneNode*> seen;
    // Takes note of the effects already on the craft, so the first check sees only what the
    // message adds.
    EffectsShown(seen);
    app->GetHandlers().ItemUse().FieldSocketItemUseEnergyOK(body);
    EXPECT_EQ(EffectsShown(seen), std::vector<int32_t>{1100073}) << "only the shield row plays";
    own.CurrentHP = 10;
    app->GetHandlers().ItemUse().FieldSocketItemUseEnergyOK(body);
    EXPECT_EQ(EffectsShown(seen), (std::vector<int32_t>{1100022, 1100073}));
    // With 100 of 100 in both pairs the same message plays nothing, so it is the pilot's own
    // values that decide and not the body.
    own.CurrentDP = 100;
    own.CurrentHP = 100;
    app->GetHandlers().ItemUse().FieldSocketItemUseEnergyOK(body);
    EXPECT_TRUE(EffectsShown(seen).empty());

    // A skill in use that refills the shield itself (parameter type 175) keeps the shield row off.
    PutSkillInfo(7820040, 1, [](ITEM_INFO& info) { info.ParamKind[0] = 175; });
    CSkillManager& skills = *g_pMyGear->GetSkillManager();
    skills.ListUsingSkill(OwnSkill(skills, 7820040));
    // HP 10 and DP 40 played both rows earlier. The skill in use is the one difference now, so the
    // missing shield row is its doing.
    own.CurrentHP = 10;
    own.CurrentDP = 40;
    app->GetHandlers().ItemUse().FieldSocketItemUseEnergyOK(body);
    EXPECT_EQ(EffectsShown(seen), std::vector<int32_t>{1100022});
}

TEST_F(ItemUse, RandomBoxesAndMixingReportTheirResults)
{
    auto box = [](const char* opener, int32_t result, int32_t amount)
    {
        orv::ByteWriter body;
        // The body is 48 bytes: the opener's name in 20, the result, the item number, the amount
        // after 4 bytes of filler, more filler and two zero words.
        body.writeFixedString(opener, 20).write(result).write(int32_t{7003000}).pad(4).write(amount).pad(4);
        body.write(int32_t{0}).write(int32_t{0});
        return body.release();
    };
    app->GetHandlers().ItemUse().FieldSocketItemUseRandomboxOK(box("飞行员", 4, 1));
    EXPECT_TRUE(TakeReports().empty()) << "result 4 writes nothing";
    app->GetHandlers().ItemUse().FieldSocketItemUseRandomboxOK(box("飞行员", 2, 500));
    // Result 2 pays money to the own pilot and writes two lines from the same 500. The item number
    // in the body plays no part in them.
    const std::vector<SEEN_REPORT> spi = {Line("获得SPI500!!", 0x00FFFF), Line("500SPI已添加", 0x00FF00)};
    EXPECT_EQ(TakeReports(), spi);
    // Another name with result 1 gives a single line that names the opener and the item. The
    // opener's name is compared with the own one to choose between the two forms.
    app->GetHandlers().ItemUse().FieldSocketItemUseRandomboxOK(box("别人", 1, 1));
    EXPECT_EQ(TakeReports(), std::vector<SEEN_REPORT>{Line("别人获得攻击锻造卡", 0x00FF00)});

    // The first byte decides: 0 is silent, while 1 opens a message box instead of adding a line to
    // the list.
    app->GetHandlers().ItemUse().FieldSocketItemMixItemsResult(std::vector<uint8_t>{0, 0});
    EXPECT_TRUE(TakeReports().empty());
    app->GetHandlers().ItemUse().FieldSocketItemMixItemsResult(std::vector<uint8_t>{1, 0});
    EXPECT_EQ(TakeReports(), (std::vector<SEEN_REPORT>{{ReportKind::Box, 39, "道具组合失败，道具已破坏"}}));
}

// The own pilot's name may fill its 20 bytes with no terminator: a box the pilot opened is still
// the pilot's own, its name read to the field's end and not into the record behind it.
TEST_F(ItemUse, AnOwnNameFillingItsWholeFieldIsStillTheOwnName)
{
    CHARACTER_INFO& own = g_pMyGear->Pilot().Record();
    // Copied as 20 plain bytes, since a string copy would add a terminator that lands in the field
    // behind the name.
    std::memcpy(own.CharacterName, "TwentyLettersPilotAA", 20);
    // None of these four bytes is zero, so a read that ran past the name would not stop at its
    // end. The name would come out longer than the one in the message, and the box would count as
    // somebody else's.
    own.CharacterUniqueNumber = 0x01020304; // the bytes behind the name
    orv::ByteWriter body;
    body.writeBytes("TwentyLettersPilotAA", 20).write(int32_t{2}).write(int32_t{7003000}).pad(4).write(int32_t{500}).pad(4);
    body.write(int32_t{0}).write(int32_t{0});
    // Goes in by its message type instead of a direct call, so the way from the type to the
    // handler is covered as well.
    DispatchField(app->GetHandlers(), T_FC_ITEM_USE_RANDOMBOX_OK, body.release());
    EXPECT_EQ(TakeReports(), (std::vector<SEEN_REPORT>{Line("获得SPI500!!", 0x00FFFF), Line("500SPI已添加", 0x00FF00)}));
}

TEST_F(ItemUse, RenamedPilotsChangeTheirGuildEntriesAndTheOwnName)
{
    CGuildWindow guild;
    windows->social.guildWindowFace = &guild;
    GUILD_MEMBER_RECORD member{};
    std::strcpy(member.CharacterName, "老名字");
    member.CharacterUniqueNumber = 5;
    guild.AddMember(member, 0);
    // The second member reuses the same record. Its 20 letters fill the field, so whoever compares
    // or prints the name must stop at 20.
    std::memcpy(member.CharacterName, "AAAAAAAAAAAAAAAAAAAA", 20); // a full name has no terminator
    member.CharacterUniqueNumber = 6;
    guild.AddMember(member, 0);
    auto rename = [&](uint16_t index, const char* newName, const char* oldName)
    {
        orv::ByteWriter body;
        char old[20] = {};
        // The old name is measured up to 20 characters and copied without a terminator. A shorter
        // one is followed by the zeros the buffer started with.
        std::memcpy(old, oldName, strnlen(oldName, sizeof(old)));
        body.write(index).writeFixedString(newName, 20).writeBytes(old, sizeof(old));
        app->GetHandlers().ItemUse().FieldSocketItemUseCarditemChangecharacternameNotify(body.bytes());
    };
    rename(0x0300, "新名字", "老名字");
    rename(0x0301, "短", "AAAAAAAAAAAAAAAAAAAA");
    // This name belongs to no guild member and the index is not the own one, so the message
    // changes nothing and adds no third line.
    rename(0x0302, "别人", "不在军团");
    EXPECT_STREQ(guild.Members()[0].CharacterName, "新名字");
    // One character replaces twenty. The new name must be ended properly, or the remaining letters
    // of the old one would show behind it.
    EXPECT_STREQ(guild.Members()[1].CharacterName, "短");
    EXPECT_EQ(TakeReports(), (std::vector<SEEN_REPORT>{Line("军团成员'老名字'更换角色名为 '新名字'", 0xFFB4FF),
                                                       Line("军团成员'AAAAAAAAAAAAAAAAAAAA'更换角色名为 '短'", 0xFFB4FF)}));

    // The own pilot is recognised by the client index. Both the record and the label over the
    // craft take the new name, and no line is written, as the guild list here does not hold the
    // pilot.
    rename(kOwnIndex, "新飞行员", "飞行员");
    EXPECT_STREQ(g_pMyGear->Pilot().Record().CharacterName, "新飞行员");
    EXPECT_STREQ(g_pMyGear->NameLabel(), "新飞行员");
    EXPECT_TRUE(TakeReports().empty());
}
