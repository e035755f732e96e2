#include "data/InfoRequests.h"

#include "data/InfoCache.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"

namespace
{
void FlushInfoRequests(uint16_t messageType, std::vector<int32_t>& pendingList)
{
    // The map-loading thread appends while the frame update flushes; the list is taken under the
    // same lock its lookups hold.
    std::vector<int32_t> numbers;
    {
        std::unique_lock<std::recursive_mutex> lock;
        if (g_pInfoCache) lock = std::unique_lock<std::recursive_mutex>(g_pInfoCache->GetAppLock());
        numbers.swap(pendingList);
    }
    FieldRequests::SendBatches(g_pFieldSocketManager, messageType, numbers);
}
} // namespace

void FlushInfoRequestLists(INFO_REQUEST_LISTS& lists)
{
    FlushInfoRequests(T_FC_INFO_GET_MAPOBJECT_INFO, lists.MapObjects);
    FlushInfoRequests(T_FC_INFO_GET_MONSTER_INFO, lists.Monsters);
    FlushInfoRequests(T_FC_INFO_GET_SIMPLE_ITEM_INFO, lists.SimpleItems);
    FlushInfoRequests(T_FC_INFO_GET_ITEM_INFO, lists.Items);
}
