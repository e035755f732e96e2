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
    if (!g_pMyGear) return;
    // The craft's own condition decides, whoever changed it last: bits already in the asked state
    // send nothing.
    const uint64_t held = g_pMyGear->GetBodyCondition() & MakeCondition(low, high);
    if (on ? held != 0 : held == 0) return;
    g_pMyGear->SetConditionEffect(low, high, on);
    ::SendChangeBodyCondition(g_pMyGear->Pilot().ClientIndex(), low | (on ? 1u : 0u), high);
}
