#include "app/PlayerRequests.h"

#include "net/FieldSocketManager.h"
#include "net/MessageBatches.h"
#include "net/MessageTypes.h"

std::vector<std::vector<uint8_t>> BuildPlayerRequestBatches(uint16_t messageType,
                                                            const std::vector<uint16_t>& clientIndexes)
{
    return BuildMessageBatches(messageType, clientIndexes);
}

void FlushPlayerRequests(uint16_t messageType, std::vector<uint16_t>& pendingList)
{
    if (pendingList.empty()) return;
    for (const std::vector<uint8_t>& batch : BuildPlayerRequestBatches(messageType, pendingList))
        if (g_pFieldSocketManager) g_pFieldSocketManager->Write(batch.data(), static_cast<int>(batch.size()));
    pendingList.clear();
}

void FlushPlayerRequestLists(PLAYER_REQUEST_LISTS& lists)
{
    FlushPlayerRequests(T_FC_CHARACTER_GET_OTHER_INFO, lists.OtherInfo);
    FlushPlayerRequests(T_FC_CHARACTER_GET_OTHER_MOVE, lists.OtherMoves);
    FlushPlayerRequests(T_FC_CHARACTER_GET_OTHER_RENDER_INFO, lists.OtherRenderInfo);
    FlushPlayerRequests(T_FC_MOVE_TARGET, lists.MoveTargets);
}
