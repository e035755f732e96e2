// The application's side of the own craft: the flags it keeps for the craft, its own body
// condition as reported.

#include "app/ClientApplication.h"
#include "app/ClientItemStoreHost.h"
#include "data/ItemStore.h"
#include "engine/Keyboard.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/CharacterStatusHandlers.h"
#include "handlers/ServerHandlers.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "world/MyGear.h"

CItemStore* CClientApplication::GetItemStore() const
{
    return g_pItemStore;
}

ItemStoreHost* CClientApplication::GetItemStoreHost() const
{
    return m_pItemStoreHost;
}

void CClientApplication::SendChangeBodyCondition(uint32_t low, uint32_t high, int on)
{
    const uint64_t wanted = MakeCondition(low, high);
    uint64_t& current = m_CraftFlags.nBodyCondition;
    const uint64_t changing = on ? wanted & ~current : wanted & current;
    if (changing == 0) return;
    current = on ? current | changing : current & ~changing;
    if (!g_pMyGear) return;
    g_pMyGear->SetConditionEffect(ConditionLow(changing), ConditionHigh(changing), on);
    ::SendChangeBodyCondition(g_pMyGear->Pilot().ClientIndex(), ConditionLow(changing) | (on ? 1u : 0u),
                              ConditionHigh(changing));
}
