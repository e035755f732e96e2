#pragma once
// Requests about other players (their information, moves and render information) and move
// targets. The world code queues client indexes; the frame update sends each list every 200 ms,
// packed into packets, so that a crowded map does not cost one packet per player.

#include <cstdint>
#include <vector>

// Owned by the application object and emptied by the frame update.
struct PLAYER_REQUEST_LISTS
{
    std::vector<uint16_t> OtherInfo;
    std::vector<uint16_t> OtherMoves;
    std::vector<uint16_t> OtherRenderInfo;
    std::vector<uint16_t> MoveTargets;
};

// All four lists, batched by FieldRequests::SendBatches, in the order the frame update sends them:
// information, moves, render information, move targets.
void FlushPlayerRequestLists(PLAYER_REQUEST_LISTS& lists);
