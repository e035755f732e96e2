#pragma once
// The message types the static-data cache sends, until the protocol's message-type table is in.

#include <cstdint>

namespace info_msg
{
constexpr uint16_t T_FC_INFO_GET_MONSTER_INFO = 0x3800;
constexpr uint16_t T_FC_INFO_GET_MAPOBJECT_INFO = 0x3802;
constexpr uint16_t T_FC_INFO_GET_ITEM_INFO = 0x3804;
constexpr uint16_t T_FC_INFO_GET_RARE_ITEM_INFO = 0x3806;
constexpr uint16_t T_FC_INFO_GET_BUILDINGNPC_INFO = 0x3808;
constexpr uint16_t T_FC_INFO_GET_SIMPLE_ITEM_INFO = 0x380A;
constexpr uint16_t T_IC_GUILD_GET_OTHER_GUILD_INFO = 0x8204;
constexpr uint16_t T_IC_GUILD_GET_GUILD_MARK = 0x8219;
} // namespace info_msg
