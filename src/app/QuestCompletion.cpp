/*
 * Weighs a quest's conditions against what the view reports and stops at the first one unmet.
 * Countdown and server-ended quests are decided before anything else; the rest must pass items,
 * remaining time, place, kills, meeting targets and formation in turn. An item, countdown or own
 * place that the view cannot supply counts as unmet when it is needed.
 */
#include "app/QuestCompletion.h"

#include "data/ItemKind.h"
#include "data/QuestInfo.h"

#include <cmath>

namespace
{
constexpr uint8_t kCountableKinds[] = {ITEMKIND_ENERGY,         ITEMKIND_INGOT,
                                       ITEMKIND_CARD,           ITEMKIND_ENCHANT,
                                       ITEMKIND_BULLET,         ITEMKIND_QUEST,
                                       ITEMKIND_GAMBLE,         ITEMKIND_PREVENTION_DELETE_ITEM,
                                       ITEMKIND_INFLUENCE_BUFF, ITEMKIND_INFLUENCE_GAMEEVENT};
// Items of higher kinds carry no value the second list could ask for.
constexpr uint8_t kLastValuedKind = 39;
constexpr int32_t kAreaUnset = -1;

bool IsCountableKind(uint8_t kind)
{
    for (uint8_t countable : kCountableKinds)
        if (countable == kind) return true;
    return false;
}

bool HoldsRequiredItem(const QUEST_ITEM_COUNT& required, int32_t extra, const CQuestCompletionView& view)
{
    uint8_t kind = 0;
    int32_t count = 0;
    if (!view.FindOwnedItem(required.ItemNum, kind, count)) return false;
    // For other kinds owning the item is enough, and the required count is ignored.
    if (!IsCountableKind(kind)) return true;
    // The sum is made in 64 bits so that a large count plus extra cannot overflow.
    return static_cast<int64_t>(count) + extra >= required.Count;
}

bool HoldsRequiredItems(const CQuestInfo& quest, int32_t extra, const CQuestCompletionView& view)
{
    // A mix target replaces both item lists below, which are then not looked at.
    if (quest.C_REQ_MIX_ITEM_TARGET.Count > 0)
        return HoldsRequiredItem(quest.C_REQ_MIX_ITEM_TARGET, extra, view);
    for (const QUEST_ITEM_COUNT& required : quest.C_REQ_ITEM)
        if (required.ItemNum != 0 && required.Count != 0 && !HoldsRequiredItem(required, extra, view))
            return false;
    for (const QUEST_ITEM_SOURCE& pair : quest.C_REQ_ITEM_FROM)
    {
        if (pair.ItemNum <= 0 || pair.Count < 0) continue;
        uint8_t kind = 0;
        int32_t value = 0;
        if (!view.FindOwnedItem(pair.ItemNum, kind, value)) return false;
        // Here extra is not added, and kinds above the limit need only be owned.
        if (kind <= kLastValuedKind && value < pair.Count) return false;
    }
    return true;
}

bool IsAtMeetingPlace(const QUEST_AREA& area, const CQuestCompletionView& view)
{
    if (area.MapIndex == 0) return true;
    int32_t mapIndex = 0;
    float x = 0.0f, z = 0.0f;
    if (!view.GetOwnPlace(mapIndex, x, z) || mapIndex != area.MapIndex) return false;
    // One unset value is enough to make the whole map the meeting place.
    if (area.X == kAreaUnset || area.Y == kAreaUnset || area.Radius == kAreaUnset) return true;
    const double dx = static_cast<double>(static_cast<int32_t>(x)) - area.X;
    const double dz = static_cast<double>(static_cast<int32_t>(z)) - area.Y;
    // Position and distance both lose their fractions, so a distance of 10.9 still lies within
    // radius 10.
    return static_cast<int64_t>(std::sqrt(dx * dx + dz * dz)) <= area.Radius;
}
} // namespace

bool IsQuestCompletable(const CQuestInfo& quest, int32_t extra, const CQuestCompletionView& view)
{
    float countdown = 0.0f;
    if (quest.QUEST_END_TYPE == QUEST_END_TYPE_COUNTDOWN)
        return view.GetCountdownSeconds(countdown) && countdown < 1.0f;
    if (quest.QUEST_END_TYPE == QUEST_END_TYPE_SERVER) return false;

    if (!HoldsRequiredItems(quest, extra, view)) return false;
    // The reverse of the countdown quest: at least one whole second must be left, and without a
    // countdown to read the test fails.
    if (quest.TIME_LIMIT_IN_MINUTES != 0 &&
        !(view.GetCountdownSeconds(countdown) && static_cast<int32_t>(countdown) >= 1))
        return false;
    if (!IsAtMeetingPlace(quest.C_REQ_MEET_MAP_AREA, view)) return false;
    for (const QUEST_MONSTER_REQ& monster : quest.C_REQ_MONSTER)
        if (view.GetMonsterCount(monster.MonsterNum) < monster.Count) return false;
    // A quest that names both an NPC and an object to meet is never reported completable here.
    if (quest.C_REQ_MEET_NPC_INFO.NPC_INDEX != 0 && quest.C_REQ_MEET_OBJ_INDEX != 0) return false;
    if (quest.IsFlagSet() && !view.IsInFormation()) return false;
    return true;
}
