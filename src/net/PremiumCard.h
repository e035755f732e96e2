#pragma once
// The premium-card record the field server sends with T_FC_CHARACTER_CASH_PREMIUM_CARD_INFO.

#include "core/DateTime.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct PREMIUM_CARD_INFO
{
    uint32_t Active; // not 0 while a premium card is active
    uint8_t Reserved4[8];
    CDateTime ExpireTime;
    uint8_t Reserved20[16];
};
#pragma pack(pop)
static_assert(sizeof(PREMIUM_CARD_INFO) == 36);
static_assert(offsetof(PREMIUM_CARD_INFO, ExpireTime) == 12);
