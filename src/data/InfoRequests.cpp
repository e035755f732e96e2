#include "data/InfoRequests.h"

#include "net/MessageTypes.h"
#include "net/FieldSocketManager.h"
#include "platform/ByteReader.h"

std::vector<std::vector<uint8_t>> BuildInfoRequestBatches(uint16_t messageType,
                                                          const std::vector<int32_t>& numbers)
{
    std::vector<std::vector<uint8_t>> batches;
    orv::ByteWriter buffer;
    for (int32_t number : numbers)
    {
        if (buffer.size() + INFO_REQUEST_MESSAGE_SIZE > INFO_REQUEST_BUFFER_SIZE)
        {
            batches.push_back(buffer.release());
            buffer = orv::ByteWriter();
        }
        buffer.write(messageType).write(number);
    }
    if (buffer.size() > 0) batches.push_back(buffer.release());
    return batches;
}

void FlushInfoRequests(uint16_t messageType, std::vector<int32_t>& pendingList)
{
    if (pendingList.empty()) return;
    for (const std::vector<uint8_t>& batch : BuildInfoRequestBatches(messageType, pendingList))
        if (g_pFieldSocketManager) g_pFieldSocketManager->Write(batch.data(), static_cast<int>(batch.size()));
    pendingList.clear();
}

void FlushInfoRequestLists(INFO_REQUEST_LISTS& lists)
{
    FlushInfoRequests(T_FC_INFO_GET_MAPOBJECT_INFO, lists.MapObjects);
    FlushInfoRequests(T_FC_INFO_GET_MONSTER_INFO, lists.Monsters);
    FlushInfoRequests(T_FC_INFO_GET_SIMPLE_ITEM_INFO, lists.SimpleItems);
    FlushInfoRequests(T_FC_INFO_GET_ITEM_INFO, lists.Items);
}
