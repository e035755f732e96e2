// The field and IM refusals: each kind of step of the error tables reaches the player, the
// precedence of the common codes over the by-request texts, the repairs that go with them, the
// privileged diagnostic line and the end of the program when the server closes.
#include "HandlerFixture.h"

#include "data/GameValueNames.h"
#include "data/Item.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/ItemStore.h"
#include "data/QuestManager.h"
#include "engine/MapObject.h"
#include "faces/UiServices.h"
#include "faces/SelectWindow.h"
#include "handlers/ErrorHandlers.h"
#include "handlers/ErrorTables.h"
#include "handlers/ItemOperationQueues.h"
#include "handlers/ServerHandlers.h"
#include "net/ErrorCodes.h"
#include "net/MessageTypes.h"
#include "platform/MessageBox.h"
#include "support/NullDevice.h"
#include "support/ReviveQuestions.h"
#include "windows/select/CharacterDeleteWindow.h"
#include "windows/select/CharacterSelectWindow.h"
#include "world/MyGearCinema.h"
#include "world/MyGearRoll.h"

#include <cstdio>

namespace
{
constexpr int32_t kParam1 = 7;
constexpr int32_t kParam2 = 2; // a nation mask
constexpr uint16_t kUnknownMap = 0x7777;

std::vector<uint8_t> ErrorBody(uint16_t request, uint16_t code, uint32_t close = 0, std::string_view text = {},
                               int32_t param1 = kParam1, int32_t param2 = kParam2)
{
    orv::ByteWriter body;
    body.write(request).write(code).write(close).write(param1).write(param2);
    body.write(static_cast<uint16_t>(text.size())).pad(2).writeBytes(text.data(), text.size());
    return body.release();
}

class ErrorReports : public HandlerTest
{
protected:
    void SetUp() override
    {
        HandlerTest::SetUp();
        SetFaceAnswer("IShopWindows::GetGiftTarget", std::string("礼物对象"));
    }
};
} // namespace

// One refusal of each kind of step, with the wildcards and the edge codes: what the player sees,
// the text the program ends with, and whether the pilot may ask again.
TEST_F(ErrorReports, EachKindOfStepReachesThePlayer)
{
    constexpr uint16_t kUnlisted = 0x0101;   // a request no row names
    constexpr uint16_t kOtherCode = 0x7FFE;  // a code no row names
    struct CASE
    {
        bool im;
        uint16_t request;
        uint16_t code;
        std::vector<SEEN_REPORT> expected;
        const char* fatal = nullptr;
        bool enables = false;
    };
    const CASE cases[] = {
        // Common rows for every request, with the report's first parameter; request 0 as sent.
        {false, kUnlisted, ERR_PROTOCOL_MIN_TRADE_QUANTITY_ERROR, {Line("以7个单位交易")}},
        {false, 0, ERR_PROTOCOL_TOO_LONG_DISTANCE, {Line("距离太远")}},
        {false, kUnlisted, ERR_COMMON_BAD_NETWORK, {}},
        // By request: a fixed name, the game main's gift target, a select-screen box.
        {false, T_FC_EVENT_REQUEST_OBJECT_EVENT, ERR_CONFERENCEROOM_PERMISSION_DENIED,
         {Line("只有从\\y元帅获得权限的玩家才能进入。稍后移动到城市。")}},
        {false, T_FC_SHOP_BUY_CASH_ITEM, ERR_CASH_INVALID_GIVE_TARGET_ACCOUNT, {Line("礼物对象 已被封停，无法赠送。")},
         nullptr, true},
        {false, T_FC_CHARACTER_CREATE, ERR_PROTOCOL_INVALID_AUTOSTAT_TYPE,
         {{ReportKind::SelectBox, 40, "属性点类型错误,请咨询客户中心"}}, nullptr, true},
        // Other codes: the request's row for them, also for the wildcard's own value sent as a
        // code; nothing where the request has none.
        {false, T_FC_INFO_DECLARATION_MSWAR_SET, kOtherCode, {}, nullptr, true},
        {false, T_FC_INFO_DECLARATION_MSWAR_SET, ERR_NO_MORE_DECLARATION_MSWAR_SET,
         {Line("\\y无法再次使用宣告。\\y")}, nullptr, true},
        {false, T_FC_SHOP_REQUEST_REPAIR, 0xFFFF, {Line("无法修理")}},
        {false, T_FC_SHOP_REQUEST_REPAIR, 0, {Line("无法修理")}},
        {false, T_FC_BATTLE_REQUEST_P2P_PK, kOtherCode, {}},
        {false, kUnlisted, 0, {}},
        // The IM server: a by-request row of the common table before the one for every request.
        {true, T_IC_CHAT_FRIENDLIST_DELETE, ERR_FRIEND_NO_SUCH_CHARACTER_IN_LIST, {Line("好友目录里不存在的名字")}},
        {true, T_IC_CHAT_REJECTLIST_DELETE, ERR_FRIEND_NO_SUCH_CHARACTER_IN_LIST, {Line("黑名单目录里不存在的目录")}},
        {true, T_IC_CHAT_SELL_ALL, kOtherCode, {}},
        {true, T_IC_GUILD_CREATE, 0xFFFF, {Line("无法生成军团")}},
        // The rows that end the program, last: the message stays once written.
        {false, kUnlisted, ERR_PROTOCOL_NOT_LOGINED, {}, "非正常错误.请结束客户端"},
        {false, T_FC_CONNECT_LOGIN, ERR_JAMBOREE_NO_SUCH_CHARACTER, {}, "参赛人员才可以进入"},
        {true, T_IC_CONNECT_LOGIN, ERR_NO_SEARCH_CHARACTER, {}, "结束服务器连接,游戏即将终止"},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << "request 0x" << c.request << " code 0x" << c.code);
        app->GetHandlers().Requests().SetRequestEnable(FALSE);
        const std::vector<uint8_t> body = ErrorBody(c.request, c.code);
        if (c.im)
            app->GetHandlers().Errors().IMSocketError(body);
        else
            app->GetHandlers().Errors().FieldSocketError(body);
        EXPECT_EQ(TakeReports(), c.expected);
        if (c.fatal)
            EXPECT_STREQ(app->GetFatalMessage(), c.fatal);
        else
            EXPECT_FALSE(app->HasFatalMessage());
        EXPECT_EQ(app->GetHandlers().Requests().GetRequestEnable() != FALSE, c.enables);
        ClientEnvironment::DrainQueue();
        TakeAllCalls();
    }
}

// The common codes run before the rows by request, so a row by request whose pair the common
// table also lists would never run.
TEST_F(ErrorReports, NoRowByRequestIsHiddenByACommonCode)
{
    const struct
    {
        std::span<const ERROR_STEP> common, byRequest;
    } tables[] = {{FieldCommonErrorTable(), FieldRequestErrorTable()}, {IMCommonErrorTable(), IMRequestErrorTable()}};
    for (const auto& [common, byRequest] : tables)
        for (const ERROR_STEP& row : byRequest)
            EXPECT_TRUE(FindCommonErrorSteps(common, row.request, row.code).empty())
                << std::hex << "request 0x" << row.request << " code 0x" << row.code;
}

// The pairs the player meets most, with the texts written out here, independent of the tables.
TEST_F(ErrorReports, TextsByRequestAndCode)
{
    struct CASE
    {
        bool im;
        uint16_t request;
        uint16_t code;
        std::vector<SEEN_REPORT> expected;
    };
    const CASE cases[] = {
        // Common codes come before the texts by request.
        {false, T_FC_STORE_MOVE_ITEM, ERR_PROTOCOL_INVENTORY_FULL_ITEM, {Line("道具栏空间不足")}},
        {false, T_FC_ITEM_THROW_AWAY_ITEM, ERR_PROTOCOL_ITEM_CANNOT_TRANSFER, {Line("不可移动的道具")}},
        {false, T_FC_SHOP_BUY_ITEM, ERR_PROTOCOL_NOT_ENOUGH_SP, {Line("技能点不足", 0xC8C8C8)}},
        {false, T_FC_SHOP_BUY_ITEM, ERR_PROTOCOL_INVALID_ITEM_KIND, {Line("无法使用的道具"), Line("请咨询客户服务中心")}},
        // By request: a listed code, a number without a name, the request's text for other codes.
        {false, T_FC_CHARACTER_USE_BONUSSTAT, 0x2417, {Line("无法再增加相关属性点")}},
        {false, T_FC_CHARACTER_USE_BONUSSTAT, ERR_PROTOCOL_NOT_ENOUGH_MONEY, {Line("奖励属性点使用错误")}},
        {false, T_FC_MOVE_ROLLING, ERR_PROTOCOL_NOT_ENOUGH_ELAPSE_TIME, {Line("再次旋转时间没超过 3秒")}},
        {false, T_FC_MOVE_ROLLING, ERR_PROTOCOL_NOT_ENOUGH_MONEY, {}},
        {false, T_FC_SHOP_BUY_ITEM, ERR_PROTOCOL_NOT_ENOUGH_MONEY, {Line("SPI不足无法购买道具")}},
        {false, T_FC_SHOP_BUY_ITEM, ERR_INTERVAL_SYSTEM_SECOND, {}},
        {false, T_FC_ITEM_USE_RANDOMBOX, ERR_PROTOCOL_ALREADY_HAVE_ITEM,
         {{ReportKind::Box, 139, "当前道具使用时间未到期，请在道具使用时间到期后再使用。"}}},
        {false, T_FC_EVENT_CHARACTERMODE_ENTER_BUILDING, ERR_ARENA_BLOCKED,
         {Line("\\r禁止进入阿雷纳状态(所剩时间 : 7分钟)")}},
        {false, T_FC_EVENT_REQUEST_SHOP_WARP, ERR_PROTOCOL_REQ_WARP_REQUIREMENTS_NOT_MATCHED, {Line("无法传送")}},
        {false, T_FC_CHARACTER_CREATE, ERR_PROTOCOL_NOT_ENOUGH_MONEY, {{ReportKind::SelectBox, 40, "角色创建失败"}}},
        {false, T_FC_QUEST_REQUEST_SUCCESS, ERR_PROTOCOL_REQ_INFLUENCE_NOT_MATCHED,
         {Line("一个帐号只能选择一个势力"), Line(std::string("这个帐号已选择 ") + GetInfluenceName(2) + "势力")}},
        {false, 0x0101, ERR_PROTOCOL_NOT_ENOUGH_MONEY, {}}, // a request no table lists
        // The IM server.
        {true, T_IC_CHAT_PTOP, ERR_COMMON_NO_SUCH_CHARACTER, {}},
        {true, T_IC_CHAT_FRIENDLIST_INSERT, ERR_COMMON_NO_SUCH_CHARACTER, {Line("目前不在游戏中")}},
        {true, T_IC_GUILD_CREATE, ERR_PROTOCOL_NOT_HAVE_PARTY, {Line("没有生成编队,无法生成军团")}},
        {true, T_IC_PARTY_JOIN_FREE, ERR_PROTOCOL_NOT_HAVE_PARTY, {Line("不是编队飞行状态")}},
        {true, T_IC_GUILD_CREATE, ERR_PROTOCOL_NOT_ENOUGH_MONEY, {Line("无法生成军团")}},
        {true, T_IC_CHATROOM_JOIN, ERR_NOT_MATCH_PW, {Line("密码错误")}},
    };
    for (const CASE& c : cases)
    {
        const int32_t param2 = c.request == T_FC_EVENT_REQUEST_SHOP_WARP ? kUnknownMap : kParam2;
        const std::vector<uint8_t> body = ErrorBody(c.request, c.code, 0, {}, kParam1, param2);
        if (c.im)
            app->GetHandlers().Errors().IMSocketError(body);
        else
            app->GetHandlers().Errors().FieldSocketError(body);
        EXPECT_EQ(TakeReports(), c.expected) << std::hex << c.request << ' ' << c.code;
        EXPECT_FALSE(app->HasFatalMessage());
    }
}

TEST_F(ErrorReports, AWarpRefusedForAQuestNamesTheQuestTheMapRequires)
{
    ASSERT_NE(g_pQuestManager, nullptr);
    g_pQuestManager->CompileQuestTexts(
        {"\n", "quest(31) { BASIC_INFO { QUEST_INDEX = 31; QUEST_NAME = 'Patrol'; QUEST_END_TYPE = 3; }; };\n"});
    ASSERT_NE(g_pQuestManager->FindQuestInfo(31), nullptr);
    constexpr uint16_t kMap = 2002; // a map of the sample data
    auto& map = const_cast<MAP_INFO&>(*g_pInfoCache->GetMapInfo(kMap));
    ASSERT_EQ(map.MapNum, kMap);
    const struct
    {
        uint16_t request, code;
        int32_t requiredQuest; // at offset 76 of the map's record
        std::vector<SEEN_REPORT> expected;
    } cases[] = {
        {T_FC_EVENT_REQUEST_OBJECT_EVENT, ERR_REQ_WARP_COMPLETIONQUEST_NOT_MATCHED, 31,
         {Line("Patrol 任务未解决,无法传送")}},
        {T_FC_PARTY_REQUEST_PARTY_OBJECT_EVENT, ERR_REQ_WARP_COMPLETIONQUEST_NOT_MATCHED, 31,
         {Line("Patrol 任务未解决,无法传送")}},
        {T_FC_EVENT_REQUEST_OBJECT_EVENT, ERR_REQ_WARP_COMPLETIONQUEST_NOT_MATCHED, 99, {Line("正在准备")}},
        {T_FC_EVENT_REQUEST_SHOP_WARP, ERR_PROTOCOL_REQ_WARP_REQUIREMENTS_NOT_MATCHED, 31,
         {Line("Patrol 任务未解决,无法传送")}},
        {T_FC_EVENT_REQUEST_SHOP_WARP, ERR_PROTOCOL_REQ_WARP_REQUIREMENTS_NOT_MATCHED, 0, {}},
    };
    for (const auto& c : cases)
    {
        map.WarpValue = c.requiredQuest;
        app->GetHandlers().Errors().FieldSocketError(ErrorBody(c.request, c.code, 0, {}, kParam1, kMap));
        EXPECT_EQ(TakeReports(), c.expected) << std::hex << c.request << ' ' << std::dec << c.requiredQuest;
    }
}

TEST_F(ErrorReports, RepairsGoWithTheirRefusals)
{
    // A full inventory ends the batch: the queues are emptied.
    SetFaceAnswer("ICityWindows::GetOpenBuildingKind", int(2));
    SetFaceAnswer("ICityWindows::HasBuildingWindow(2)", true);
    SetFaceAnswer("ICityWindows::HasBuildingWindow(11)", true);
    SetFaceAnswer("IItemWindows::GetMoney", int64_t(1000));
    ITEM_INSTANCE record{};
    record.Kind = 16;
    record.UniqueNumber = 55;
    record.ItemNum = 7002000;
    record.CurrentCount = 1;
    record.ItemWindowIndex = 100;
    app->GetItemStore()->AddItemFromRecord(record, 0);
    CItemOperationQueues& queues = app->GetHandlers().GetItemOperationQueues();
    ASSERT_EQ(queues.RequestItemMove(app->GetItemStore()->FindItemByUID(55), 0, 0, 0, 0, nullptr), 1);
    app->GetHandlers().Errors().FieldSocketError(
        ErrorBody(T_FC_SHOP_SELL_ITEM, ERR_PROTOCOL_INVENTORY_FULL_ITEM));
    EXPECT_EQ(queues.GetPendingItemCount(), 0u);
    EXPECT_EQ(TakeReports(), std::vector<SEEN_REPORT>{Line("道具栏空间不足")});

    // Mixing gives the laboratory's items back whatever the code, even one without a text.
    TakeAllCalls();
    app->GetHandlers().Requests().SetRequestEnable(FALSE);
    app->GetHandlers().Errors().FieldSocketError(ErrorBody(T_FC_ITEM_MIX_ITEMS, 0x7FFE));
    EXPECT_EQ(TakeCallNames(), std::vector<std::string>{"ILabWindow::ReturnItems"});
    EXPECT_TRUE(app->GetHandlers().Requests().GetRequestEnable()) << "a refused mix lets the pilot ask again";
    EXPECT_EQ(TakeReports(), std::vector<SEEN_REPORT>{});

    // A refused formation request first resets the formation page's request, then writes its text.
    app->GetHandlers().Errors().FieldSocketError(
        ErrorBody(T_FC_REQUEST_REQUEST, ERR_PROTOCOL_TOO_FAR_TO_DO, 0, {}, 5));
    EXPECT_EQ(TakeCallNames(), std::vector<std::string>{"IFormationWindow::ResetRequest"});
    EXPECT_EQ(TakeReports(), std::vector<SEEN_REPORT>{Line("与对方的距离太远,无法申请")});
    app->GetHandlers().Errors().FieldSocketError(
        ErrorBody(T_FC_REQUEST_REQUEST, ERR_PROTOCOL_TOO_FAR_TO_DO, 0, {}, 4));
    EXPECT_TRUE(TakeCallNames().empty());
    TakeReports();

    // The formation list hears that there is none only while it waits for the list.
    for (const bool waiting : {false, true})
    {
        SetFaceAnswer("IFormationWindow::IsWaitingAnswer", waiting);
        app->GetHandlers().Errors().IMSocketError(ErrorBody(T_IC_PARTY_LIST_INFO, 0x7FFE));
        EXPECT_EQ(TakeCallNames(), waiting ? std::vector<std::string>{"IFormationWindow::SetWaitingAnswer"}
                                           : std::vector<std::string>{});
        EXPECT_EQ(TakeReports(), waiting ? std::vector<SEEN_REPORT>{Line("\\y没有已创建的编队。")}
                                         : std::vector<SEEN_REPORT>{});
    }

    // On the select screen a taken name shows its tip, and a refused deletion closes the dialog.
    auto* screen = dynamic_cast<CCharacterSelectWindow*>(faces::SelectWindow()); // the interface's
    ASSERT_NE(screen, nullptr);
    CCharacterSelectWindow& select = *screen;
    app->GetHandlers().Errors().FieldSocketError(
        ErrorBody(T_FC_CHARACTER_CREATE, ERR_COMMON_CHARACTER_ALREADY_EXISTS));
    EXPECT_EQ(select.m_pCreateWindow->m_nTipIndex, CCharacterCreateWindow::TIP_NAME_TAKEN);
    for (uint16_t code : {ERR_DELETE_CHARACTER_GUILDCOMMANDER, uint16_t(0x7FFE)})
    {
        select.m_pDeleteWindow = std::make_unique<CCharacterDeleteWindow>(&select);
        select.m_pDeleteWindow->Open();
        app->GetHandlers().Errors().FieldSocketError(ErrorBody(T_FC_CHARACTER_DELETE, code));
        EXPECT_FALSE(select.m_pDeleteWindow->IsVisible()) << std::hex << code;
        EXPECT_EQ(select.m_bDeleteRequest, 0) << std::hex << code;
    }

    // The own craft: a refused roll ends the roll; a refused restore card asks again only a craft
    // that is down.
    g_pMyGear->Roll().SetRolling(1);
    g_pMyGear->Roll().SetRollingLeft(1);
    app->GetHandlers().Errors().FieldSocketError(
        ErrorBody(T_FC_MOVE_ROLLING, ERR_PROTOCOL_NOT_ENOUGH_ELAPSE_TIME));
    EXPECT_EQ(g_pMyGear->Roll().IsRollActive(), 0);
    EXPECT_EQ(g_pMyGear->Roll().IsRollingLeft(), 0);
    for (const int32_t state : {UNIT_STATE_NORMAL, UNIT_STATE_DEAD})
    {
        orv::test::CloseReviveQuestions(boxes);
        g_pMyGear->SetUnitState(state);
        app->GetHandlers().Errors().FieldSocketError(
            ErrorBody(T_FC_ITEM_USE_CARDITEM_RESTORE, ERR_FAILURE_USE_RESTORE_ITEM));
        EXPECT_EQ(orv::test::OpenReviveQuestions(boxes), state == UNIT_STATE_DEAD ? 1 : 0) << state;
    }
    // A warp through an object that failed stops the cinema, frees the craft and forgets the event
    // a path's end would ask for.
    const CMapObject gate(MAP_OBJECT_RECORD{});
    CMyGearCinema& cinema = g_pMyGear->Cinema();
    cinema.SetCinema(1);
    cinema.m_pEventObject = const_cast<CMapObject*>(&gate);
    g_pMyGear->SetUnitState(UNIT_STATE_CINEMA);
    app->GetHandlers().Errors().FieldSocketError(
        ErrorBody(T_FC_EVENT_REQUEST_OBJECT_EVENT, ERR_PROTOCOL_NOT_ENOUGH_ELAPSE_TIME));
    EXPECT_EQ(cinema.IsInCinema(), 0);
    EXPECT_EQ(g_pMyGear->GetUnitState(), UNIT_STATE_NORMAL);
    EXPECT_EQ(cinema.m_pEventObject, nullptr);
    // A dying craft's camera path keeps running: the event mode stays the gate cinema's.
    cinema.SetLandingCinema(1);
    g_pMyGear->SetUnitState(UNIT_STATE_DYING);
    app->GetHandlers().Errors().FieldSocketError(
        ErrorBody(T_FC_PARTY_REQUEST_PARTY_OBJECT_EVENT, ERR_PROTOCOL_NOT_ENOUGH_ELAPSE_TIME));
    EXPECT_EQ(cinema.GetEventCinema(), 1000002);
    TakeReports();

    // A refused channel choice tells the player in a system box, shown over the device in its
    // dialog-box mode, which is left again after the box.
    orv::test::NullDevice device;
    ASSERT_EQ(device.created, S_OK);
    IDirect3DDevice9* const appDevice = std::exchange(g_pD3DDevice, device.device);
    std::vector<std::string> shown;
    orv::SetMessageBoxHook(
        [&](std::string_view text, std::string_view caption, UINT)
        {
            shown.push_back(std::string(caption) + ":" + std::string(text) +
                            (device.backend->dialogBoxMode ? " over dialogs" : ""));
            return IDOK;
        });
    app->GetHandlers().Errors().FieldSocketError(
        ErrorBody(T_FC_EVENT_SELECT_CHANNEL, ERR_PROTOCOL_REQ_WARP_REQUIREMENTS_NOT_MATCHED));
    orv::SetMessageBoxHook({});
    g_pD3DDevice = appDevice;
    EXPECT_EQ(shown, std::vector<std::string>{"Error:处理传送频道选择窗口 over dialogs"});
    EXPECT_FALSE(device.backend->dialogBoxMode);
}

TEST_F(ErrorReports, PrivilegedPilotsSeeTheDiagnosticLineFirst)
{
    g_pMyGear->Pilot().Record().Race = RACE_GAMEMASTER;
    app->GetHandlers().Errors().FieldSocketError(
        ErrorBody(T_FC_SHOP_REQUEST_REPAIR, ERR_PROTOCOL_NOT_ENOUGH_MONEY, 0, "no money"));
    const std::vector<SEEN_REPORT> expected = {
        Line("ERR:(T_FC_SHOP_REQUEST_REPAIR),(ERR_PROTOCOL_NOT_ENOUGH_MONEY) (no money) [7][2]", 0xFFB4FF),
        Line("SPI不足无法修理")};
    EXPECT_EQ(TakeReports(), expected);
    app->GetHandlers().Errors().IMSocketError(ErrorBody(T_IC_GUILD_CREATE, ERR_PROTOCOL_NOT_HAVE_GUILD));
    const std::vector<SEEN_REPORT> im = {Line("ERR:(T_IC_GUILD_CREATE),(ERR_PROTOCOL_NOT_HAVE_GUILD)", 0xFFB4FF),
                                         Line("还没加入军团")};
    EXPECT_EQ(TakeReports(), im);
}

TEST_F(ErrorReports, ACloseFlagEndsTheProgramWithTheLastText)
{
    struct CASE
    {
        bool im;
        uint16_t race;
        uint16_t request;
        uint16_t code;
        const char* fatal;
    };
    const CASE cases[] = {
        {false, 0, T_FC_MOVE_OK, ERR_DOING_SERVER_SHUTDOWN, "结束服务器连接,游戏即将终止"},
        {false, RACE_GAMEMASTER, T_FC_MOVE_OK, ERR_DOING_SERVER_SHUTDOWN,
         "断开与服务器连接.游戏即将退出.从[0x4017] case T_ERROR:(FC) 结束"},
        {false, RACE_OPERATION, T_FC_SHOP_BUY_ITEM, ERR_PROTOCOL_NOT_ENOUGH_MONEY,
         "断开与服务器连接.游戏即将结束.从[0x2458] case T_ERROR:(FC) 结束"},
        {true, 0, T_IC_CHAT_ALL, 0x7FFE, "结束服务器连接,游戏即将终止"},
        {true, RACE_GAMEMASTER, T_IC_CHAT_ALL, 0x7FFE, "与服务器连接已终止. 游戏即将结束 [0x7ffe] case T_ERROR:(IM)终止"},
    };
    for (const CASE& c : cases)
    {
        g_pMyGear->Pilot().Record().Race = c.race;
        const std::vector<uint8_t> body = ErrorBody(c.request, c.code, 1);
        if (c.im)
            app->GetHandlers().Errors().IMSocketError(body);
        else
            app->GetHandlers().Errors().FieldSocketError(body);
        EXPECT_STREQ(app->GetFatalMessage(), c.fatal);
        ClientEnvironment::DrainQueue();
    }
}

TEST_F(ErrorReports, ABodyWhoseTextDoesNotFitIsDroppedWithOneLine)
{
    std::vector<uint8_t> body = ErrorBody(T_FC_SHOP_BUY_ITEM, ERR_PROTOCOL_NOT_ENOUGH_MONEY, 1, "abc");
    body.pop_back();
    app->GetHandlers().Errors().FieldSocketError(body);
    EXPECT_TRUE(TakeReports().empty());
    EXPECT_FALSE(app->HasFatalMessage());
    EXPECT_EQ(debugLines.size(), 1u);
}
