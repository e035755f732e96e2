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

// The buffers FlushPlayerRequests writes for a list, in order.
std::vector<std::vector<uint8_t>> BuildPlayerRequestBatches(uint16_t messageType,
                                                            const std::vector<uint16_t>& clientIndexes);

// Writes the list's requests through the field connection manager and empties the list.
void FlushPlayerRequests(uint16_t messageType, std::vector<uint16_t>& pendingList);

// All four lists in the order the frame update sends them: information, moves, render
// information, move targets.
void FlushPlayerRequestLists(PLAYER_REQUEST_LISTS& lists);
