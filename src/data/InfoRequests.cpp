#include "data/InfoRequests.h"

#include "data/InfoCache.h"
#include "net/FieldSocketManager.h"
#include "net/MessageBatches.h"
#include "net/MessageTypes.h"

std::vector<std::vector<uint8_t>> BuildInfoRequestBatches(uint16_t messageType,
                                                          const std::vector<int32_t>& numbers)
{
    return BuildMessageBatches(messageType, numbers);
}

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
    for (const std::vector<uint8_t>& batch : BuildInfoRequestBatches(messageType, numbers))
        if (g_pFieldSocketManager) g_pFieldSocketManager->Write(batch.data(), static_cast<int>(batch.size()));
}

void FlushInfoRequestLists(INFO_REQUEST_LISTS& lists)
{
    FlushInfoRequests(T_FC_INFO_GET_MAPOBJECT_INFO, lists.MapObjects);
    FlushInfoRequests(T_FC_INFO_GET_MONSTER_INFO, lists.Monsters);
    FlushInfoRequests(T_FC_INFO_GET_SIMPLE_ITEM_INFO, lists.SimpleItems);
    FlushInfoRequests(T_FC_INFO_GET_ITEM_INFO, lists.Items);
}
