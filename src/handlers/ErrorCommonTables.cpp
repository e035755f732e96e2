// The codes that mean the same whatever the field request, and the IM server's refusals.
#include "handlers/ErrorTables.h"

#include "handlers/ErrorSteps.h"
#include "net/ErrorCodes.h"
#include "net/MessageTypes.h"

namespace error_steps
{
namespace
{
// Used by the one row in these tables that names its own colour.
constexpr uint32_t kSkillPointColour = 0xC8C8C8;

// Rows with the same request and code must stay adjacent, since FindSteps returns only the first
// unbroken run. ERR_PROTOCOL_INVALID_ITEM_KIND thus gives two texts, in row order. A row for a
// particular request replaces the kAny rows of that code instead of adding to them, which is why
// T_FC_ITEM_USE_LUCKY_ITEM repeats the text and the reset before its own third step. A None row
// also counts as found, so its code does not look unknown to the lookup.
constexpr ERROR_STEP kFieldCommon[] = {
    Text(kAny, ERR_COMMON_INVALID_BUILDINGKIND, "不是有效的商店"),
    None(kAny, ERR_COMMON_BAD_NETWORK),
    End(kAny, ERR_PROTOCOL_NOT_LOGINED, "非正常错误.请结束客户端"),
    Text(kAny, ERR_PROTOCOL_ITEM_KIND_NOT_MATCHED, "错误的组合道具位置"),
    Fix(T_FC_STORE_MOVE_ITEM, ERR_PROTOCOL_NO_SUCH_ITEM, REPAIR_WAREHOUSE_REOPEN),
    None(kAny, ERR_PROTOCOL_NO_SUCH_ITEM),
    Text(kAny, ERR_PROTOCOL_CANNOT_INVITE_USER, "无法邀请对方"),
    Text(kAny, ERR_PROTOCOL_ALREADY_MAX_PARTY_MEMBER, "编队人数超过最大值"),
    Fix(kAny, ERR_PROTOCOL_DOING_PARTY_BATTLE, REPAIR_REVIVE_DIALOG),
    Text(kAny, ERR_PROTOCOL_TOO_FAR_TO_TRADE, "距离太远.无法交易"),
    Text(kAny, ERR_PROTOCOL_ALREADY_TRADING, "正在交易"),
    Text(kAny, ERR_PROTOCOL_INVALID_ITEM_KIND, "无法使用的道具"),
    Text(kAny, ERR_PROTOCOL_INVALID_ITEM_KIND, "请咨询客户服务中心"),
    Param1(kAny, ERR_PROTOCOL_MIN_TRADE_QUANTITY_ERROR, "以%d个单位交易"),
    Text(kAny, ERR_PROTOCOL_NOT_ENOUGH_SP, "技能点不足", kSkillPointColour),
    Text(kAny, ERR_PROTOCOL_NOT_ENOUGH_EP, "燃料不足.请补充燃料"),
    Text(kAny, ERR_PROTOCOL_TOO_LONG_DISTANCE, "距离太远"),
    Text(kAny, ERR_PROTOCOL_ALREADY_P2P_PK, "正在战斗中"),
    Text(kAny, ERR_PROTOCOL_TOO_FAR_TO_P2P_PK, "距离太远,无法申请战斗"),
    Text(kAny, ERR_PROTOCOL_HIGH_LEVEL_GAP_TO_P2P_PK, "等级差10级以上时无法1:1战斗"),
    Text(kAny, ERR_PROTOCOL_NOT_DOING_P2P_PK, "不是战斗中"),
    Text(kAny, ERR_PROTOCOL_CANNOT_USE_ITEM, "现在无法使用相关道具"),
    Text(kAny, ERR_PROTOCOL_ALREADY_HAVE_SKILL, "已获得技能"),
    Text(kAny, ERR_PROTOCOL_ITEM_CANNOT_TRANSFER, "不可移动的道具"),
    Fix(kAny, ERR_PROTOCOL_ITEM_CANNOT_TRANSFER, REPAIR_NOTE_ITEM_ANSWER),
    Text(kAny, ERR_PROTOCOL_ITEM_OVER_WEIGHT, "超过装载量,无法安装道具"),
    Text(kAny, ERR_PROTOCOL_DO_NOT_HAVE_LINK_ITEM, "没有购买该技能时所需要的道具"),
    Text(T_FC_ITEM_USE_LUCKY_ITEM, ERR_PROTOCOL_INVENTORY_FULL_ITEM, "道具栏空间不足"),
    Fix(T_FC_ITEM_USE_LUCKY_ITEM, ERR_PROTOCOL_INVENTORY_FULL_ITEM, REPAIR_RESET_ITEM_OPERATIONS),
    Fix(T_FC_ITEM_USE_LUCKY_ITEM, ERR_PROTOCOL_INVENTORY_FULL_ITEM, REPAIR_LUCKY_MACHINE_RETURN),
    Text(kAny, ERR_PROTOCOL_INVENTORY_FULL_ITEM, "道具栏空间不足"),
    Fix(kAny, ERR_PROTOCOL_INVENTORY_FULL_ITEM, REPAIR_RESET_ITEM_OPERATIONS),
    Text(kAny, ERR_PROTOCOL_STORE_FULL_ITEM, "仓库储存空间不足"),
    Fix(kAny, ERR_PROTOCOL_STORE_FULL_ITEM, REPAIR_RESET_ITEM_OPERATIONS),
    Text(kAny, ERR_PROTOCOL_MAX_ITEM_COUNTS_OVER, "超过有效数量(最大有限数量 20亿个)"),
    Text(kAny, ERR_PROTOCOL_NOTIFY_MAX_ITEM_COUNTS_OVER, "请确认道具数量(最大有效数量 20亿个)"),
    Text(kAny, ERR_PROTOCOL_REQ_EXPERIENCE_NOT_MATCHED, "经验值不足"),
    Text(kAny, ERR_PROTOCOL_REQ_ITEM_NOT_MATCHED, "没有任务需要的道具,无法开始任务"),
    Text(kAny, ERR_PROTOCOL_REQ_NOT_GUILD_MASTER, "只有军团团长才可以接受城市占领战任务"),
    Text(kAny, ERR_PROTOCOL_QUEST_ALREADY_EXIST_CITYWAR, "已接受其他城市占领站任务"),
    Text(kAny, ERR_PROTOCOL_QUEST_INVALID_CITYWAR_QUEST_INDEX, "城市占领战信息错误.请联系客户服务中心"),
    Text(kAny, ERR_PROTOCOL_QUEST_CITYWAR_PORTALSERVERID_NOT_MATCHED, "城市占领战任务只能在相关服务器取消"),
    Text(kAny, ERR_PROTOCOL_QUEST_COUPON_INVALID_NUMBER, "无法使用礼券号码"),
    Text(kAny, ERR_PROTOCOL_QUEST_COUPON_ALREADY_USED, "已使用的礼券号码"),
    Text(kAny, ERR_PROTOCOL_QUEST_COUPON_EXPIRED, "超出有效期的礼券号码"),
    Text(kAny, ERR_PROTOCOL_NO_SUCH_ITEM_INFO, "道具使用错误"),
    Text(kAny, ERR_PROTOCOL_NO_SUCH_ITEM_INFO, "请咨询客户服务中心"),
    End(kAny, ERR_DOING_SERVER_SHUTDOWN, "结束服务器连接,游戏即将终止"),
};

// Some codes read differently by request: ERR_COMMON_NO_SUCH_CHARACTER has a text for the friend
// and reject list inserts and a None row for the rest. ERR_FRIEND_NO_SUCH_CHARACTER_IN_LIST names
// the friend list only for T_IC_CHAT_FRIENDLIST_DELETE; its kAny row speaks of the reject list.
constexpr ERROR_STEP kIMCommon[] = {
    Text(T_IC_CHAT_FRIENDLIST_INSERT, ERR_COMMON_NO_SUCH_CHARACTER, "目前不在游戏中"),
    Text(T_IC_CHAT_REJECTLIST_INSERT, ERR_COMMON_NO_SUCH_CHARACTER, "目前不在游戏中"),
    None(kAny, ERR_COMMON_NO_SUCH_CHARACTER),
    Text(kAny, ERR_PROTOCOL_CANNOT_INVITE_USER, "无法邀请对方"),
    Text(kAny, ERR_PROTOCOL_ALREADY_MAX_PARTY_MEMBER, "编队人数超过最大值"),
    Text(kAny, ERR_PROTOCOL_NOT_ENOUGH_PARTY_MEMBER, "创建军团需要的最少编队人数不足"),
    Text(kAny, ERR_PROTOCOL_GUILD_NAME_ALREADY_EXISTS, "存在相同名称的军团"),
    Text(kAny, ERR_PROTOCOL_GUILD_MEMBER_ALREADY_EXISTS, "已加入军团"),
    Text(kAny, ERR_PROTOCOL_GUILD_PERMISSION_DENIED, "没有权限"),
    Text(kAny, ERR_PROTOCOL_NOT_HAVE_GUILD, "还没加入军团"),
    Text(kAny, ERR_PROTOCOL_GUILD_NOT_MATCHED, "所属的军团不一致"),
    Text(kAny, ERR_PROTOCOL_NO_SUCH_GUILD_MEMBER, "没有军团员"),
    Text(T_IC_GUILD_CREATE, ERR_PROTOCOL_NOT_HAVE_PARTY, "没有生成编队,无法生成军团"),
    Text(kAny, ERR_PROTOCOL_NOT_HAVE_PARTY, "不是编队飞行状态"),
    Text(kAny, ERR_PROTOCOL_NO_SUCH_GUILD, "没有相关军团"),
    Text(kAny, ERR_CHAT_CHAT_NOT_TRANSFERED, "对方已关闭悄悄话"),
    Text(kAny, ERR_CHAT_CHAT_BLOCKED, "\\y已禁言改玩家。"),
    Text(kAny, ERR_FRIEND_INVALID_CHARACTER_NAME, "无效的角色名"),
    Text(kAny, ERR_FRIEND_REGISTERED_PEER_REJECTLIST, "对方已在黑名单目录"),
    Text(kAny, ERR_FRIEND_ALREADY_REGISTERED, "等记录在目录"),
    Text(kAny, ERR_FRIEND_ALREADY_MAX_LIST, "记录在目录的人数以满"),
    Text(T_IC_CHAT_FRIENDLIST_DELETE, ERR_FRIEND_NO_SUCH_CHARACTER_IN_LIST, "好友目录里不存在的名字"),
    Text(kAny, ERR_FRIEND_NO_SUCH_CHARACTER_IN_LIST, "黑名单目录里不存在的目录"),
};

// Each row belongs to one request. A kOther row is that request's fallback for codes it does not
// list, and its place among the rows does not matter because the exact code is searched first.
// T_IC_PARTY_LIST_INFO has only such a row, so whatever the code, the formation repair is the step
// found.
constexpr ERROR_STEP kIMRequest[] = {
    End(T_IC_CONNECT_LOGIN, ERR_NO_SEARCH_CHARACTER, "结束服务器连接,游戏即将终止"),
    Text(T_IC_CHAT_FRIENDLIST_INSERT, ERR_REQ_CHOOSE_INFLUENCE_TYPE, "选择势力之前无法使用添加好友功能"),
    Text(T_IC_CHAT_FRIENDLIST_INSERT, ERR_PROTOCOL_REQ_INFLUENCE_NOT_MATCHED, "国家不同，无法添加到目录。"),
    Text(T_IC_CHAT_SELL_ALL, ERR_PROTOCOL_REQ_LEVEL_NOT_MATCHED, "等级20级以上才可以全部聊天"),
    Text(T_IC_CHAT_SELL_ALL, ERR_REQ_CHOOSE_INFLUENCE_TYPE, "选择势力之前无法全体聊天"),
    Text(T_IC_GUILD_CREATE, ERR_PROTOCOL_INVLID_GUILDNAME, "军团名称错误"),
    Text(T_IC_GUILD_CREATE, ERR_PROTOCOL_REQ_LEVEL_NOT_MATCHED, "等级20级以上才可以创建军团"),
    Text(T_IC_GUILD_CREATE, ERR_REQ_CHOOSE_INFLUENCE_TYPE, "选择势力之前无法创建军团"),
    Text(T_IC_GUILD_CREATE, kOther, "无法生成军团"),
    Text(T_IC_GUILD_NEW_COMMANDER, ERR_PROTOCOL_REQ_MINLEVEL_NOT_MATCHED, "无法对未满20级的玩家委任军团长。"),
    Text(T_IC_PARTY_TRANSFER_MASTER, ERR_PROTOCOL_MAP_CHANNEL_NOT_MATCHED, "可以委任在同一地图的玩家"),
    Fix(T_IC_PARTY_LIST_INFO, kOther, REPAIR_FORMATION_STOP_WAITING),
    Text(T_IC_PARTY_JOIN_FREE, ERR_PROTOCOL_REQ_PW_NOT_MATCHED, "密码错误"),
    Text(T_IC_PARTY_JOIN_FREE, ERR_PROTOCOL_NO_SUCH_PARTY, "无效的编队"),
    Text(T_IC_CHATROOM_JOIN, ERR_CHATROOM_FULL_MEMBER, "\\y已超过限制人数。"),
    Text(T_IC_CHATROOM_JOIN, ERR_NOT_MATCH_PW, "密码错误"),
    Text(T_IC_CHATROOM_BAN, ERR_INVALID_CHARACTER, "无法逐出自己。"),
};
} // namespace
} // namespace error_steps

namespace
{
// Returns the first run of adjacent rows that match both request and code. The scan is linear, so
// the table needs no sorting, only grouping. The span views the table and copies nothing; it stays
// valid as long as the table does, which for the tables here is the whole run of the program.
std::span<const ERROR_STEP> FindSteps(std::span<const ERROR_STEP> table, uint16_t request, uint16_t code)
{
    // The size test comes first so that the row past the end is never read. Without a match, first
    // stops at table.size().
    size_t first = 0;
    while (first < table.size() && (table[first].request != request || table[first].code != code)) ++first;
    // Extends over the rest of the run. For ERR_PROTOCOL_ITEM_CANNOT_TRANSFER under kAny it ends
    // two rows after first, covering the text and the repair.
    size_t end = first;
    while (end < table.size() && table[end].request == request && table[end].code == code) ++end;
    // With no match both positions equal table.size(), which subspan accepts and turns into an
    // empty span.
    return table.subspan(first, end - first);
}
} // namespace

// The tables have internal linkage, so other sources reach them through these accessors.
std::span<const ERROR_STEP> FieldCommonErrorTable()
{
    return error_steps::kFieldCommon;
}

std::span<const ERROR_STEP> IMCommonErrorTable()
{
    return error_steps::kIMCommon;
}

// Meant for FindRequestErrorSteps, which knows the kOther fallback; FindCommonErrorSteps would not
// try those rows.
std::span<const ERROR_STEP> IMRequestErrorTable()
{
    return error_steps::kIMRequest;
}

// Prefers the steps written for this request and falls back to those for any request. The two are
// never merged.
std::span<const ERROR_STEP> FindCommonErrorSteps(std::span<const ERROR_STEP> table, uint16_t request, uint16_t code)
{
    std::span<const ERROR_STEP> steps = FindSteps(table, request, code);
    // ERR_PROTOCOL_NO_SUCH_ITEM after T_FC_STORE_MOVE_ITEM finds the warehouse repair; after
    // another request it finds the None row. An empty result means the table does not know the
    // code.
    return steps.empty() ? FindSteps(table, ERROR_ANY_REQUEST, code) : steps;
}

// Falls back along the code, not the request. For T_IC_GUILD_CREATE, ERR_PROTOCOL_NOT_HAVE_PARTY
// has its own row in kIMCommon, but asked of kIMRequest it yields the kOther text. The order in
// which a caller asks the two tables therefore decides which text is shown.
std::span<const ERROR_STEP> FindRequestErrorSteps(std::span<const ERROR_STEP> table, uint16_t request, uint16_t code)
{
    std::span<const ERROR_STEP> steps = FindSteps(table, request, code);
    // When the caller already asked for ERROR_OTHER_CODES, a second search would only repeat the
    // first, so the empty span is returned as it is.
    return steps.empty() && code != ERROR_OTHER_CODES ? FindSteps(table, request, ERROR_OTHER_CODES) : steps;
}
