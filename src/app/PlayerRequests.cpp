/*
 * Pairs each queue with the message type its indexes are sent under and hands both, with the
 * global field socket, to the batching sender, one list after another.
 */
#include "app/PlayerRequests.h"

#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"

void FlushPlayerRequestLists(PLAYER_REQUEST_LISTS& lists)
{
    FieldRequests::SendBatches(g_pFieldSocketManager, T_FC_CHARACTER_GET_OTHER_INFO, lists.OtherInfo);
    FieldRequests::SendBatches(g_pFieldSocketManager, T_FC_CHARACTER_GET_OTHER_MOVE, lists.OtherMoves);
    FieldRequests::SendBatches(g_pFieldSocketManager, T_FC_CHARACTER_GET_OTHER_RENDER_INFO, lists.OtherRenderInfo);
    FieldRequests::SendBatches(g_pFieldSocketManager, T_FC_MOVE_TARGET, lists.MoveTargets);
}
