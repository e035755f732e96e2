#pragma once
// The request lock's record: a request that awaits specific replies holds it until they came.

#include <cstdint>
#include <vector>

constexpr int32_t LOCK_SOCKET_IM = 0;
constexpr int32_t LOCK_SOCKET_FIELD = 1;
constexpr int32_t LOCK_RELEASE_ALL = 0;   // each awaited type is struck off; released when none is left
constexpr int32_t LOCK_RELEASE_FIRST = 1; // released by the first awaited type

struct MULTI_LOCK_INFO
{
    int32_t socketId = LOCK_SOCKET_FIELD; // replies on the other server never touch the lock
    uint16_t lockedType = 0;              // 0: no lock held
    std::vector<uint16_t> awaitedTypes;
    int32_t releaseMode = LOCK_RELEASE_ALL;
};
