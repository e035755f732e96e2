// The completion test of the running quest, as far as the client can see its conditions.
#include "app/ClientApplication.h"

#include "app/QuestCompletion.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "data/QuestInfo.h"
#include "data/QuestManager.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MissionWindows.h"
#include "world/Formation.h"
#include "world/MyGear.h"

namespace
{
// Lets the completion test read the client's state without knowing where it lives. A query that
// returns false leaves its output arguments untouched. The view borrows the store and the quest
// manager, so it must not outlive them; FindCompletableQuest builds it on the stack for one test.
class CClientQuestView final : public CQuestCompletionView
{
public:
    CClientQuestView(const CItemStore* store, const CQuestManager& quests) : m_pStore(store), m_Quests(quests)
    {
    }

    // The count is that of the one item found, not a sum over several items of the same number.
    bool FindOwnedItem(int32_t itemNumber, uint8_t& kind, int32_t& count) const override
    {
        const CItem* item =
            m_pStore ? m_pStore->FindItemByItemNumber(static_cast<uint32_t>(itemNumber)) : nullptr;
        if (!item) return false;
        kind = item->Kind;
        count = item->CurrentCount;
        return true;
    }
    bool GetCountdownSeconds(float& seconds) const override
    {
        // Outside the game there is no countdown to read.
        const IMissionWindows* missions = faces::Hud() ? faces::Missions() : nullptr;
        if (!missions) return false;
        seconds = missions->GetCountdownSeconds();
        return true;
    }
    bool GetOwnPlace(int32_t& mapIndex, float& x, float& z) const override
    {
        if (!g_pMyGear) return false;
        mapIndex = g_pMyGear->Pilot().MapIndex();
        x = g_pMyGear->GetPosition().x;
        z = g_pMyGear->GetPosition().z;
        return true;
    }
    // -1 means that no counter exists for this monster, which is kept apart from a counter
    // standing at 0.
    int32_t GetMonsterCount(int32_t monsterNumber) const override
    {
        const QUEST_MONSTER_COUNT* counter = m_Quests.FindMonsterCount(monsterNumber);
        return counter ? counter->Count : -1;
    }
    bool IsInFormation() const override { return g_pMyGear && g_pMyGear->GetFormation() && g_pMyGear->GetFormation()->IsInFormation(); }

private:
    const CItemStore* m_pStore;
    const CQuestManager& m_Quests;
};
} // namespace

// Looks at the first quest in progress only. Null can mean no manager, no running quest or
// conditions not yet met, and the caller cannot tell which.
const CQuestInfo* CClientApplication::FindCompletableQuest(int extra)
{
    if (!m_pQuestManager) return nullptr;
    const CQuestInfo* quest = m_pQuestManager->GetFirstProgressQuest();
    if (!quest) return nullptr;
    const CClientQuestView view(GetItemStore(), *m_pQuestManager);
    return IsQuestCompletable(*quest, extra, view) ? quest : nullptr;
}

// A completable quest goes before the fallback. The fallback is requested without the completion
// test, and when it is null too, nothing is sent.
void CClientApplication::RequestQuestCompletion(const CQuestInfo* fallback)
{
    if (!m_pQuestManager) return;
    const CQuestInfo* quest = FindCompletableQuest(0);
    if (!quest) quest = fallback;
    if (quest) m_pQuestManager->RequestQuestSuccess(quest->QUEST_INDEX, 0);
}
