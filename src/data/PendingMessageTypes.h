#pragma once
// The field message numbers the item store, the rankings and the dumps use, until the protocol
// tables are generated.

#include <cstdint>

inline constexpr uint16_t T_FC_CHARACTER_CHANGE_NICKNAME = 0x3280;
inline constexpr uint16_t T_FC_CHARACTER_CHANGE_NICKNAME_OK = 0x3281;
inline constexpr uint16_t T_FC_INFO_CHECK_RESOBJ_CHECKSUM = 0x3820;
inline constexpr uint16_t T_FC_INFO_WRK_GET_SERVICE_INFO = 0x3860;
inline constexpr uint16_t T_FC_INFO_WRK_GET_RANKER_LIST = 0x3864;
inline constexpr uint16_t T_FC_INFO_WRK_GET_SELF_RANKING = 0x3868;
inline constexpr uint16_t T_FC_ITEM_UPDATE_WINDOW_ITEM_LIST = 0x390A;
