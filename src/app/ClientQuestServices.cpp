/*
 * Gives the quest code its view of the client and carries its orders to the screen. Targets are
 * looked up again on each call, through globals or the application it holds by reference, so
 * windows may come and go between calls. A missing craft, item store, mission window or city
 * window gives a null, false or zero answer, or drops the order.
 */
#include "app/ClientQuestServices.h"

#include "app/ClientApplication.h"
#include "data/ItemStore.h"
#include "data/QuestInfo.h"
#include "handlers/Reports.h"
#include "interface/Interface.h"
#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "faces/MissionWindows.h"
#include "world/MyGear.h"

namespace
{
// Fetched on each use and not kept, because the window can be deleted and created again on a map
// change.
ICityWindow* CityWindow()
{
    return g_pInterface ? g_pInterface->GetCityWindow() : nullptr;
}
} // namespace

// Points at the pilot's record rather than a copy, so it must not be kept beyond the craft's life.
const CHARACTER_INFO* CClientQuestServices::GetCharacter() const
{
    return g_pMyGear ? &g_pMyGear->Pilot().Record() : nullptr;
}

// Without a craft the three values stay as the caller set them, so they need a starting value.
void CClientQuestServices::GetPosition(float& x, float& y, float& z) const
{
    if (!g_pMyGear) return;
    x = g_pMyGear->GetPosition().x;
    y = g_pMyGear->GetPosition().y;
    z = g_pMyGear->GetPosition().z;
}

// Having exactly the needed number is enough: 5 held of 5 wanted is true.
bool CClientQuestServices::HasEnoughItems(const QUEST_ITEM_COUNT& item) const
{
    const CItemStore* store = m_App.GetItemStore();
    return store && store->GetItemCountOfNumber(static_cast<uint32_t>(item.ItemNum)) >= item.Count;
}

float CClientQuestServices::GetCountdownSeconds() const
{
    const IMissionWindows* missions = faces::Missions();
    return missions ? missions->GetCountdownSeconds() : 0.0f;
}

// The kind is ignored; the colour alone sets lines apart.
void CClientQuestServices::AddMessage(const char* text, uint32_t colour, int32_t /*kind*/)
{
    AddSystemLine(m_App.GetMessageList(), text, colour);
}

bool CClientQuestServices::HasCityWindow() const
{
    return CityWindow() != nullptr;
}

void CClientQuestServices::ClearQuestList()
{
    if (ICityWindow* city = CityWindow()) city->ResetCityQuestList();
}

void CClientQuestServices::AddQuest(const CQuestInfo& quest)
{
    if (ICityWindow* city = CityWindow()) city->AddCityQuest(quest.QUEST_INDEX);
}

void CClientQuestServices::ShowMissionGoal(const char* text)
{
    if (ICityWindow* city = CityWindow()) city->ShowMissionGoal(text);
}

void CClientQuestServices::FatalExit(const char* text)
{
    m_App.FatalExit(text);
}
