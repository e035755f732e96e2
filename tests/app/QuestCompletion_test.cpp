// The completion test weighs the conditions in order; each row breaks one condition of a quest
// that is otherwise met.
#include "app/QuestCompletion.h"

#include "data/ItemKind.h"
#include "data/QuestInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace
{
// Count serves both lists of the quest: the number held for a plain item, the value compared for
// an item-value pair.
struct OwnedItem
{
    uint8_t Kind;
    int32_t Count;
};

class FakeView : public CQuestCompletionView
{
public:
    bool FindOwnedItem(int32_t itemNumber, uint8_t& kind, int32_t& count) const override
    {
        // An item not owned leaves kind and count unwritten, so a caller may read them only after
        // true.
        auto it = Items.find(itemNumber);
        if (it == Items.end()) return false;
        kind = it->second.Kind;
        count = it->second.Count;
        return true;
    }
    bool GetCountdownSeconds(float& seconds) const override
    {
        // The seconds are written even without a HUD; only the return value tells whether they
        // count.
        seconds = Countdown;
        return HasHud;
    }
    bool GetOwnPlace(int32_t& mapIndex, float& x, float& z) const override
    {
        mapIndex = Map;
        x = X;
        z = Z;
        return HasCraft;
    }
    int32_t GetMonsterCount(int32_t monsterNumber) const override
    {
        auto it = Kills.find(monsterNumber);
        // -1 stands for no counter at all, which is distinct from a counter still at 0.
        return it == Kills.end() ? -1 : it->second;
    }
    bool IsInFormation() const override { return InFormation; }

    std::map<int32_t, OwnedItem> Items{
        {7001, {ITEMKIND_ENERGY, 5}}, {7002, {ITEMKIND_DEFENSE, 1}}, {7003, {ITEMKIND_QUEST, 3}}};
    bool HasHud = true;
    float Countdown = 30.0f;
    bool HasCraft = true;
    int32_t Map = 3001;
    // About 9.1 from the quest's centre (100, 210): 0.9 off in x and 9.1 in z, so just inside the
    // radius of 10.
    float X = 100.9f;
    float Z = 200.9f;
    std::map<int32_t, int32_t> Kills{{2000, 4}};
    bool InFormation = true;
};

// A time-limited party quest at a map area with items, an item-value pair and a kill count.
CQuestInfo MetQuest()
{
    CQuestInfo quest;
    quest.QUEST_PARTY_MEMBERS = 2;
    quest.TIME_LIMIT_IN_MINUTES = 10;
    // 7001 needs all 5 held. 7002 asks for 9, yet the single one held must do, as its kind isn't
    // counted. Number 0 and count 0 mark entries that ask for nothing: neither is owned, and the
    // quest is still met.
    quest.C_REQ_ITEM = {{7001, 5}, {7002, 9}, {0, 4}, {7999, 0}};
    // 7003 must be owned with a value of at least 3. The entries with number 0 and with value -1
    // must be passed over, since FakeView owns neither.
    quest.C_REQ_ITEM_FROM = {{7003, 3, {0, 0, 0, 0}, 0}, {0, 1, {}, 0}, {7998, -1, {}, 0}};
    quest.C_REQ_MEET_MAP_AREA = {3001, 100, 210, 10};
    quest.C_REQ_MONSTER = {{2000, 4, {0, 0, 0, 0}}};
    // One meeting alone doesn't stand in the way; the row that adds an object index to it expects
    // a refusal.
    quest.C_REQ_MEET_NPC_INFO.NPC_INDEX = 600;
    return quest;
}

// Change edits the quest, the view and the extra count in place, before the quest is weighed.
struct Row
{
    const char* Name;
    std::function<void(CQuestInfo&, FakeView&, int32_t&)> Change;
    bool Completable;
};
} // namespace

TEST(QuestCompletion, EachConditionInTurn)
{
    const Row rows[] = {
        {"all met", [](CQuestInfo&, FakeView&, int32_t&) {}, true},
        {"countable item short", [](CQuestInfo&, FakeView& v, int32_t&) { v.Items[7001].Count = 4; }, false},
        {"extra makes up the count",
         [](CQuestInfo&, FakeView& v, int32_t& extra)
         {
             // 4 held and 1 extra make the 5 asked for.
             v.Items[7001].Count = 4;
             extra = 1;
         },
         true},
        {"uncountable item held once is enough", [](CQuestInfo&, FakeView&, int32_t&) {}, true},
        {"listed item missing", [](CQuestInfo&, FakeView& v, int32_t&) { v.Items.erase(7002); }, false},
        {"single item replaces the lists",
         [](CQuestInfo& q, FakeView& v, int32_t&)
         {
             // With a single target set, the missing 7002 no longer matters; only 7004 has to be
             // there.
             q.C_REQ_MIX_ITEM_TARGET = {7004, 1};
             v.Items.erase(7002);
             v.Items[7004] = {ITEMKIND_DEFENSE, 1};
         },
         true},
        {"single item missing",
         [](CQuestInfo& q, FakeView&, int32_t&) {
             q.C_REQ_MIX_ITEM_TARGET = {7004, 1};
         },
         false},
        {"pair value short", [](CQuestInfo&, FakeView& v, int32_t&) { v.Items[7003].Count = 2; }, false},
        {"pair value of a kind above 39 ignored",
         [](CQuestInfo&, FakeView& v, int32_t&) {
             // The value 0 is below the 3 asked for, but for this kind owning the item is enough;
             // the row after this one shows that it must still be owned.
             v.Items[7003] = {ITEMKIND_ALL_ITEM, 0};
         },
         true},
        {"pair item missing", [](CQuestInfo&, FakeView& v, int32_t&) { v.Items.erase(7003); }, false},
        {"time limit with under a second", [](CQuestInfo&, FakeView& v, int32_t&) { v.Countdown = 0.9f; },
         false},
        {"time limit without the HUD", [](CQuestInfo&, FakeView& v, int32_t&) { v.HasHud = false; }, false},
        {"other map", [](CQuestInfo&, FakeView& v, int32_t&) { v.Map = 3002; }, false},
        {"outside the radius", [](CQuestInfo&, FakeView& v, int32_t&) { v.Z = 221.0f; }, false},
        {"map only, anywhere",
         [](CQuestInfo& q, FakeView& v, int32_t&)
         {
             // With -1 for place and radius only the map number counts, so a craft far off at z
             // 5000 passes.
             q.C_REQ_MEET_MAP_AREA = {3001, -1, -1, -1};
             v.Z = 5000.0f;
         },
         true},
        {"no craft", [](CQuestInfo&, FakeView& v, int32_t&) { v.HasCraft = false; }, false},
        {"too few kills", [](CQuestInfo&, FakeView& v, int32_t&) { v.Kills[2000] = 3; }, false},
        {"no kill counter", [](CQuestInfo&, FakeView& v, int32_t&) { v.Kills.clear(); }, false},
        {"both meetings needed", [](CQuestInfo& q, FakeView&, int32_t&) { q.C_REQ_MEET_OBJ_INDEX = 9; },
         false},
        {"party quest alone", [](CQuestInfo&, FakeView& v, int32_t&) { v.InFormation = false; }, false},
        {"countdown kind, time left", [](CQuestInfo& q, FakeView&, int32_t&) { q.QUEST_END_TYPE = 3; },
         false},
        {"countdown kind, time run out",
         [](CQuestInfo& q, FakeView& v, int32_t&)
         {
             q.QUEST_END_TYPE = 3;
             v.Countdown = 0.5f;
             // With end type 3 the countdown turns round: under a second left completes the quest,
             // and the emptied store shows that items aren't asked for.
             v.Items.clear();
         },
         true},
        {"server-ended kind", [](CQuestInfo& q, FakeView&, int32_t&) { q.QUEST_END_TYPE = 4; }, false},
    };
    for (const Row& row : rows)
    {
        // Quest, view and extra start afresh for each row, so one row's change can't leak into the
        // next.
        CQuestInfo quest = MetQuest();
        FakeView view;
        int32_t extra = 0;
        row.Change(quest, view, extra);
        EXPECT_EQ(IsQuestCompletable(quest, extra, view), row.Completable) << row.Name;
    }
}
