// The field and IM servers' refusals: release what waited for the answer, a diagnostic line for
// privileged accounts, the text and repair of the (request, code) pair from the error tables, and
// the end of the program when the server closes the connection.
#include "handlers/ErrorHandlers.h"
#include "core/FixedField.h"
#include "faces/CityWindows.h"
#include "faces/SelectWindow.h"
#include "faces/UiServices.h"
#include "interface/Interface.h"

#include "core/FormatText.h"
#include "core/GbkText.h"
#include "data/GameValueNames.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/QuestInfo.h"
#include "data/QuestManager.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/ErrorTables.h"
#include "handlers/HandlerCommon.h"
#include "handlers/HandlerWindows.h"
#include "handlers/InfoHandlers.h"
#include "handlers/ItemOperationQueues.h"
#include "handlers/Reports.h"
#include "handlers/ServerHandlers.h"
#include "net/ErrorCodes.h"
#include "net/FieldSocketManager.h"
#include "net/IMSocketManager.h"
#include "net/MessageTypes.h"
#include "net/ProtocolNames.h"
#include "net/RequestLock.h"
#include "platform/ByteReader.h"
#include "platform/D3D9.h"
#include "platform/DebugOut.h"
#include "platform/MessageBox.h"
#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearFlight.h"
#include "world/MyGearRevive.h"
#include "world/MyGearRoll.h"
#include "world/SkillManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr uint32_t kPrivilegedLineColour = 0xFFB4FF;
constexpr uint32_t kSkillReleasedColour = 0xC8C8C8;
constexpr const char* kServerClosedText = "结束服务器连接,游戏即将终止";

// The requests whose refusal lets the player send requests again.
constexpr uint16_t kRefusalsThatAllowRequests[] = {
    T_FC_CHARACTER_CREATE, T_FC_CHARACTER_DELETE, T_FC_CHARACTER_USE_BONUSSTAT, T_FC_CHARACTER_GET_CASH_MONEY_COUNT,
    T_FC_CITY_POLL_REQUEST_LEADER_CANDIDATE_LIST, T_FC_EVENT_ENTER_BUILDING, T_FC_EVENT_CHARACTERMODE_ENTER_BUILDING,
    T_FC_EVENT_COUPON_EVENT_USE_COUPON, T_FC_ITEM_USE_ENCHANT, T_FC_ITEM_MIX_ITEMS, T_FC_ITEM_USE_RANDOMBOX,
    T_FC_SHOP_BUY_ITEM, T_FC_SHOP_SELL_ITEM, T_FC_SHOP_BUY_CASH_ITEM, T_FC_SHOP_CHECK_GIVE_TARGET,
    T_FC_STORE_GET_ITEM, T_FC_STORE_MOVE_ITEM, T_FC_STORE_LOG_GUILD_ITEM, T_FC_BAZAAR_SELL_PUT_ITEM,
    T_FC_BAZAAR_SELL_CANCEL_ITEM, T_FC_BAZAAR_SELL_START, T_FC_BAZAAR_SELL_REQUEST_ITEMLIST,
    T_FC_BAZAAR_SELL_BUY_ITEM, T_FC_BAZAAR_BUY_PUT_ITEM, T_FC_BAZAAR_BUY_CANCEL_ITEM, T_FC_BAZAAR_BUY_START,
    T_FC_BAZAAR_BUY_REQUEST_ITEMLIST, T_FC_BAZAAR_BUY_SELL_ITEM};
// Pins the length of the list: adding or removing a request also means changing this number, so an
// entry lost in an edit stops the build instead of leaving the player unable to send requests.
static_assert(std::size(kRefusalsThatAllowRequests) == 28);

// Compared with ErrParam1 of a refused T_FC_REQUEST_REQUEST, to tell the formation page's request
// from the other uses of that message.
constexpr int kFormationRequestKind = 5;
constexpr int32_t kFailedWarpCinema = 1000002; // the gate cinema: no skill starts while it is the event mode
// A skill item gets the release line only when one of its ParamKind entries holds one of these two
// values.
constexpr int kEnergySkillParamA = 163;
constexpr int kEnergySkillParamB = 164;

// ErrParam1 and the rest as the handlers read them; false when the body is short.
bool ReadErrorBody(MessageBody body, ERROR_REPORT& out)
{
    // The fixed part takes 20 bytes: two 16-bit words, three 32-bit ones, the 16-bit text length
    // and two skipped bytes. The reads are not checked one by one, because a failed reader stays
    // failed until ok() is asked. When the result is false, `out` may be partly filled and must
    // not be used.
    orv::ByteReader reader(body);
    out.request = reader.read<uint16_t>();
    out.code = reader.read<uint16_t>();
    out.closeFlag = reader.read<uint32_t>();
    out.param1 = reader.read<int32_t>();
    out.param2 = reader.read<int32_t>();
    const auto length = reader.read<uint16_t>();
    reader.skip(2);
    if (!reader.ok()) return false; // short of the fixed part: the dispatcher's length check has said so
    // The length comes from the message, so it is tested against what is left: a 25-byte body has
    // room for a text of 5 bytes, and a length of 6 drops the report. Bytes beyond the stated
    // length are ignored.
    std::span<const uint8_t> text = reader.take(length);
    if (!reader.ok())
    {
        DbgOut("T_ERROR of %zu bytes dropped: its text of %u bytes does not fit\n", body.size(), length);
        return false;
    }
    // Copied into the report, so that the text does not depend on the message buffer any longer.
    out.text.assign(text.begin(), text.end());
    return true;
}
} // namespace

// Performs the rows in table order, which lets one (request, code) pair show a line and then
// repair something. An empty span does nothing, so callers need not test for a pair that has no
// rows.
void CErrorHandlers::RunErrorSteps(std::span<const ERROR_STEP> steps, const ERROR_REPORT& report)
{
    for (const ERROR_STEP& step : steps)
    {
        // Only Line takes its colour from here. For the other steps `value` is a number, a box
        // type, a flag or a repair, which is why they pass COLOR_ERROR_LINE themselves. Since 0
        // selects the default, a row cannot ask for the colour 0.
        const uint32_t colour = step.value ? step.value : COLOR_ERROR_LINE;
        switch (step.step)
        {
        case ErrorStep::Nothing:
            break;
        case ErrorStep::Line:
            AddSystemLine(*this, step.text, colour);
            break;
        case ErrorStep::LineParam1:
            // The row's text is the format itself, so it has to hold exactly one integer
            // placeholder; the name steps below need one %s in the same way.
            AddSystemLine(*this, orv::Format(step.text, report.param1).c_str(), COLOR_ERROR_LINE);
            break;
        case ErrorStep::LineNumber:
            AddSystemLine(*this, orv::Format(step.text, static_cast<int>(step.value)).c_str(),
                          COLOR_ERROR_LINE);
            break;
        case ErrorStep::LineName:
            AddSystemLine(*this, orv::Format(step.text, step.name).c_str(), COLOR_ERROR_LINE);
            break;
        case ErrorStep::GiftTargetLine:
        {
            // Without the shop windows the name is empty, and the line still appears.
            const IShopWindows* shops = faces::Shops();
            AddSystemLine(*this, orv::Format(step.text, shops ? shops->GetGiftTarget().c_str() : "").c_str(),
                          COLOR_ERROR_LINE);
        }
            break;
        case ErrorStep::NationLine:
            // Just the low byte is the nation: an ErrParam2 of 0x0102 looks up 2.
            AddSystemLine(*this, orv::Format(step.text, GetInfluenceName(report.param2 & 0xFF)).c_str(),
                          COLOR_ERROR_LINE);
            break;
        case ErrorStep::WarpQuestLine:
            // ErrParam2 is the map number here and is narrowed to 16 bits, while the row's value
            // says whether an unknown quest still gets a line.
            ShowWarpQuestLine(static_cast<uint16_t>(report.param2), step.value != 0);
            break;
        case ErrorStep::Box:
            AddGameBox(step.text, static_cast<int>(step.value));
            break;
        case ErrorStep::SelectBox:
            AddSelectBox(step.text, static_cast<int>(step.value));
            break;
        case ErrorStep::SelectBoxOnce:
            // The row's value is the box type, and that type is the key of the test: a repeated
            // refusal does not stack a second box over the first.
            if (!HasSelectBox(static_cast<int>(step.value))) AddSelectBox(step.text, static_cast<int>(step.value));
            break;
        case ErrorStep::Fatal:
            m_App.FatalExit(step.text);
            break;
        case ErrorStep::Enable:
            SetRequestEnable(TRUE);
            break;
        case ErrorStep::Repair:
            // The row stores the repair as a plain number in `value`; it becomes the enum again
            // here.
            RunErrorRepair(static_cast<ErrorRepair>(step.value), report);
            break;
        }
    }
}

// The map's record names the quest a warp there requires (its word at offset 76); the quest's name
// comes from the quest definitions.
void CErrorHandlers::ShowWarpQuestLine(uint16_t mapNumber, bool preparingWhenUnknown)
{
    const MAP_INFO* map = m_pInfoCache ? m_pInfoCache->GetMapInfo(mapNumber) : nullptr;
    // Map 0, a missing record and a record that carries another number all end in the same general
    // line, because no quest can be named for them.
    if (!map || map->MapNum != mapNumber || mapNumber == 0)
    {
        AddSystemLine(*this, "无法传送", COLOR_ERROR_LINE);
        return;
    }
    // A WarpValue of 0 is not looked up. It leaves `quest` null, just as an unknown quest number
    // or a missing quest manager does, and then the flag decides between the preparing line and
    // silence.
    const CQuestInfo* quest =
        m_pQuestManager && map->WarpValue != 0 ? m_pQuestManager->FindQuestInfo(map->WarpValue) : nullptr;
    if (quest)
    {
        // QUEST_NAME may fill its whole field without a terminator, so the length is bounded by
        // the field before the name goes to a %s.
        const std::string name(quest->QUEST_NAME, strnlen(quest->QUEST_NAME, sizeof(quest->QUEST_NAME)));
        AddSystemLine(*this, orv::Format("%s 任务未解决,无法传送", name.c_str()).c_str(), COLOR_ERROR_LINE);
    }
    else if (preparingWhenUnknown)
        AddSystemLine(*this, "正在准备", COLOR_ERROR_LINE);
}

// Carries out one repair. Windows and the player's craft are looked up at the moment of the
// refusal and tested first, as the answer can arrive after the player has closed the window or
// left the place; the repair is then skipped without a line. No repair needs the report so far.
void CErrorHandlers::RunErrorRepair(ErrorRepair repair, const ERROR_REPORT& report)
{
    switch (repair)
    {
    case REPAIR_WAREHOUSE_REOPEN:
        if (IWarehouseWindow* warehouse = faces::Window<&ICityWindows::WarehouseWindow>()) warehouse->Open();
        break;
    case REPAIR_REVIVE_DIALOG:
        if (g_pMyGear) g_pMyGear->Revive().ShowReviveDialog();
        break;
    case REPAIR_RESET_ITEM_OPERATIONS:
        m_Handlers.GetItemOperationQueues().Reset(0);
        break;
    case REPAIR_NOTE_ITEM_ANSWER:
        m_Handlers.GetItemOperationQueues().NoteItemOperationAnswer();
        break;
    case REPAIR_LUCKY_MACHINE_RETURN:
        // The window object alone is not enough: the lucky machine must also be the open building.
        // This repair returns the item and then resets, while the next one only resets.
        if (ILuckyMachineWindow* lucky = faces::Window<&IShopWindows::LuckyMachineWindow>();
            lucky && handler_windows::IsBuildingOpen(CITY_BUILDING_LUCKY_MACHINE))
        {
            lucky->ReturnItem();
            lucky->Reset();
        }
        break;
    case REPAIR_LUCKY_MACHINE_RESET:
        if (ILuckyMachineWindow* lucky = faces::Window<&IShopWindows::LuckyMachineWindow>();
            lucky && handler_windows::IsBuildingOpen(CITY_BUILDING_LUCKY_MACHINE))
            lucky->Reset();
        break;
    case REPAIR_ARENA_GIVE_UP:
        m_Handlers.ArenaSwitch().AbortArenaConnect();
        break;
    case REPAIR_CITY_REFRESH:
        if (ICityWindow* city = faces::Window<&ICityWindows::CityWindow>()) city->RefreshBuildingWindows();
        break;
    case REPAIR_NAME_TAKEN:
        if (ISelectWindow* select = faces::SelectWindow()) select->ShowNameTakenTip();
        break;
    case REPAIR_DELETION_FAILED:
        // Passes 0 as the result of the deletion, through the selection window's own result call,
        // so the refusal ends the deletion there.
        if (ISelectWindow* select = faces::SelectWindow()) select->SetDeleteResult(0);
        break;
    case REPAIR_LEAVE_BUILDING:
        if (ICityWindow* city = faces::Window<&ICityWindows::CityWindow>()) city->LeaveBuilding();
        break;
    case REPAIR_SECPASS_UPDATE_FAILED:
        m_Handlers.Info().ApplySecondaryPasswordUpdate(0);
        break;
    case REPAIR_SECPASS_LOCK_FAILED:
        if (ICityWindows* city = faces::City()) city->ApplySecondaryPasswordResult(0, 0);
        break;
    case REPAIR_SKILL_TARGET_CANCEL:
        if (g_pMyGear && g_pMyGear->GetSkillManager()) g_pMyGear->GetSkillManager()->CancelAwaitingSkill();
        break;
    case REPAIR_PERSONAL_SHOP_REFRESH:
        if (IBazaarWindow* shop = faces::Window<&IShopWindows::BazaarWindow>()) shop->RefreshItems();
        break;
    case REPAIR_PERSONAL_SHOP_RELIST:
        if (m_pInterface) m_pInterface->ReopenVisitedBazaar();
        break;
    case REPAIR_ARENA_TEAM_CLEAR:
        // The selection is cleared only while the arena is the open building and its team list
        // exists.
        if (ICityWindow* city = faces::Window<&ICityWindows::CityWindow>();
            city && handler_windows::IsBuildingOpen(CITY_BUILDING_ARENA))
            if (IArenaTeamListWindow* teams = city->GetArenaTeamListWindow()) teams->ClearSelection();
        break;
    case REPAIR_WARP_CHANNEL_BOX:
        // A system box shows over a full-screen device only while the device allows dialogs.
        if (g_pD3DDevice) g_pD3DDevice->SetDialogBoxMode(TRUE);
        // The box is modal, so this call holds the thread until the player closes it. The dialog
        // mode therefore stays on for as long as the box shows, and is switched off only
        // afterwards; the two switches have to stay paired around it.
        MessageBox(m_App.GetMainWindow(), "处理传送频道选择窗口", "Error", MB_OK);
        if (g_pD3DDevice) g_pD3DDevice->SetDialogBoxMode(FALSE);
        break;
    case REPAIR_FORMATION_STOP_WAITING:
        // Only a formation page that waits for the list hears that there is none.
        if (!faces::Window<&ISocialWindows::CommunityWindow>()) break;
        if (IFormationWindow* formation = faces::Window<&ISocialWindows::FormationWindow>();
            formation && formation->IsWaitingAnswer())
        {
            formation->SetWaitingAnswer();
            AddSystemLine(*this, "\\y没有已创建的编队。", COLOR_ERROR_LINE);
        }
        break;
    }
    (void)report;
}

// Says nothing unless the item record is cached, the player's craft exists and the item is an
// energy skill, so a refused skill of another sort passes without this line.
void CErrorHandlers::ShowSkillReleasedLine(int32_t skillItemNumber)
{
    const ITEM_INFO* info = m_pInfoCache ? m_pInfoCache->GetItemInfo(skillItemNumber) : nullptr;
    if (!info || !g_pMyGear) return;
    const bool releasable = std::any_of(std::begin(info->ParamKind), std::end(info->ParamKind), [](uint8_t kind)
                                        { return kind == kEnergySkillParamA || kind == kEnergySkillParamB; });
    if (!releasable) return;
    // One byte longer than the record's field and zeroed, so a name that fills the whole field
    // still has room for its terminator.
    char name[sizeof(info->ItemName) + 1] = {};
    CopyGbkText(name, sizeof(name), FixedFieldText(info->ItemName));
    AddSystemLine(*this, orv::Format("解除[%s]技能", name).c_str(), kSkillReleasedColour);
}

// The result tells whether the common table has rows for the pair, not whether something was
// shown. A lone Nothing row gives 1 as well, and that keeps FieldSocketError from going on to the
// table by request.
int CErrorHandlers::ShowFieldAttackError(const ERROR_REPORT& report)
{
    std::span<const ERROR_STEP> steps = FindCommonErrorSteps(FieldCommonErrorTable(), report.request, report.code);
    if (steps.empty()) return 0;
    RunErrorSteps(steps, report);
    return 1;
}

int CErrorHandlers::ShowFieldError(const ERROR_REPORT& report)
{
    // The formation page forgets its request before the text of the refusal.
    if (report.request == T_FC_REQUEST_REQUEST && report.param1 == kFormationRequestKind)
        if (IFormationWindow* formation = faces::Window<&ISocialWindows::FormationWindow>())
            formation->ResetRequest();
    // A pair without rows of its own falls back to the request's row for other codes. If there is
    // none either, the span is empty and the player sees nothing.
    RunErrorSteps(FindRequestErrorSteps(FieldRequestErrorTable(), report.request, report.code), report);
    return 0;
}

// Works in a fixed order: the request lock, the state that waited for this request, the diagnostic
// line, the table steps and last the close. The releases do not depend on the tables, so a pair
// without any rows still frees the player. The request type is put together low byte first, so the
// bytes 0x34 0x12 give 0x1234.
void CErrorHandlers::FieldSocketError(MessageBody body)
{
    // The refused request lets go of the lock even when the rest of the report is cut short.
    if (body.size() >= sizeof(uint16_t))
        m_Handlers.OnLockedReply(LOCK_SOCKET_FIELD, static_cast<uint16_t>(body[0] | body[1] << 8));
    ERROR_REPORT report;
    // A report cut short ends here with its lock released, but without text, repairs or a reaction
    // to the close flag.
    if (!ReadErrorBody(body, report)) return;
    if (std::find(std::begin(kRefusalsThatAllowRequests), std::end(kRefusalsThatAllowRequests), report.request) !=
        std::end(kRefusalsThatAllowRequests))
    {
        // Both are needed: the first allows new requests, the second takes the wait mark back to
        // idle.
        SetRequestEnable(TRUE);
        m_Handlers.Requests().SetWaitMarkPhase(CRequestLock::WAIT_MARK_IDLE);
    }
    if ((report.request == T_FC_SKILL_PREPARE_USE || report.request == T_FC_SKILL_USE_SKILL) && g_pMyGear &&
        g_pMyGear->GetSkillManager())
    {
        // For these two requests ErrParam1 is the skill's item number, used by the skill manager
        // and by the line after it.
        g_pMyGear->GetSkillManager()->OnSkillError(static_cast<int32_t>(report.param1));
        ShowSkillReleasedLine(report.param1);
    }
    // Picks the lab window whose items went out with the request. The -1 for all other requests is
    // filtered out below, before it could reach LabWindow as an index.
    const int lab = report.request == T_FC_ITEM_USE_ENCHANT ? CITY_BUILDING_LABORATORY
                    : report.request == T_FC_ITEM_MIX_ITEMS ? CITY_BUILDING_MIXING_LAB
                                                            : -1;
    if (ILabWindow* labWindow = faces::Shops() && lab >= 0 ? faces::Shops()->LabWindow(lab) : nullptr)
        labWindow->ReturnItems();
    if ((report.request == T_FC_EVENT_REQUEST_OBJECT_EVENT ||
         report.request == T_FC_PARTY_REQUEST_PARTY_OBJECT_EVENT) &&
        g_pMyGear)
    {
        CMyGearCinema& cinema = g_pMyGear->Cinema();
        // The gate cinema's mode first and the stop after it, as the error rule orders them: the
        // stop clears the mode again, so only a dying craft under its camera path (which the stop
        // leaves running) keeps it. The other order would bar every skill after a failed warp.
        cinema.SetEventCinema(kFailedWarpCinema);
        cinema.StopCinema();
        // In city mode the unit state is left as it is; elsewhere the craft goes back to state 0.
        if (!m_App.IsCityMode()) g_pMyGear->SetUnitState(0);
        // The object's event is not asked for again when a path ends.
        cinema.m_pEventObject = nullptr;
        g_pMyGear->Flight().LeaveFormationFlight();
    }
    // Only the refusal for too little elapsed time resets the roll; other codes for this request
    // leave its state alone.
    if (report.request == T_FC_MOVE_ROLLING && report.code == ERR_PROTOCOL_NOT_ENOUGH_ELAPSE_TIME && g_pMyGear)
        g_pMyGear->Roll().ResetRollState();

    const bool privileged = IsOwnPilotPrivileged();
    if (privileged)
    {
        // The server's text has no terminator, so it becomes a string before it is formatted with
        // %s.
        const std::string text(report.text.begin(), report.text.end());
        const std::string line =
            report.text.empty()
                ? orv::Format("ERR:(%s),(%s) [%d][%d]", GetProtocolTypeString(report.request),
                              GetErrorString(report.code), report.param1, report.param2)
                : orv::Format("ERR:(%s),(%s) (%s) [%d][%d]", GetProtocolTypeString(report.request),
                              GetErrorString(report.code), text.c_str(), report.param1, report.param2);
        // Written before the table steps, so a privileged account sees the names of the request
        // and the code even when the tables have nothing for the pair.
        AddSystemLine(*this, line.c_str(), kPrivilegedLineColour);
    }
    // A refused restore card leaves the craft dead, so the revive dialog comes back and the player
    // can choose again.
    if (report.request == T_FC_ITEM_USE_CARDITEM_RESTORE && g_pMyGear && g_pMyGear->IsDeadState())
        g_pMyGear->Revive().ShowReviveDialog();

    // Codes with a common meaning win over the rows by request; the second table is consulted only
    // when the first has none. The result is kept because it also chooses the verb of the closing
    // message.
    const bool common = ShowFieldAttackError(report) != 0;
    if (!common) ShowFieldError(report);
    if (!report.closeFlag) return;
    // The socket is closed before FatalExit ends the program, and the steps above have already
    // run, so the reason for the refusal comes first.
    if (m_pFieldSocketManager) m_pFieldSocketManager->Close();
    // Only the privileged message uses the verb: it shows by which of the two tables the report
    // was handled.
    const char* verb = common ? "退出" : "结束";
    // The formatted string is a temporary that lives until the end of this statement, so its
    // c_str() stays valid during the FatalExit call.
    m_App.FatalExit(privileged ? orv::Format("断开与服务器连接.游戏即将%s.从[0x%x] case T_ERROR:(FC) 结束", verb,
                                             report.code)
                                     .c_str()
                               : kServerClosedText);
}

// Not limited to guilds: it looks up any IM request in the IM common table and gives 1 when rows
// were found, a Nothing row included.
int CErrorHandlers::ShowIMGuildError(const ERROR_REPORT& report)
{
    std::span<const ERROR_STEP> steps = FindCommonErrorSteps(IMCommonErrorTable(), report.request, report.code);
    if (steps.empty()) return 0;
    RunErrorSteps(steps, report);
    return 1;
}

// Serves every IM request that the common table did not handle, not only chat, and its 0 carries
// no information for the caller.
int CErrorHandlers::ShowIMChatError(const ERROR_REPORT& report)
{
    RunErrorSteps(FindRequestErrorSteps(IMRequestErrorTable(), report.request, report.code), report);
    return 0;
}

// The shorter twin of FieldSocketError: an IM refusal releases its lock, but touches no craft, lab
// or request-allowed state unless a table row asks for it.
void CErrorHandlers::IMSocketError(MessageBody body)
{
    // The type is enough to release the lock, so this needs two bytes and comes before the full
    // parse, which may fail.
    if (body.size() >= sizeof(uint16_t))
        m_Handlers.OnLockedReply(LOCK_SOCKET_IM, static_cast<uint16_t>(body[0] | body[1] << 8));
    ERROR_REPORT report;
    if (!ReadErrorBody(body, report)) return;
    const bool privileged = IsOwnPilotPrivileged();
    // Unlike the field line, this one leaves out both parameters and the server's text.
    if (privileged)
        AddSystemLine(
            *this,
            orv::Format("ERR:(%s),(%s)", GetProtocolTypeString(report.request), GetErrorString(report.code))
                .c_str(),
            kPrivilegedLineColour);
    if (!ShowIMGuildError(report)) ShowIMChatError(report);
    if (!report.closeFlag) return;
    if (m_pIMSocketManager) m_pIMSocketManager->Close();
    m_App.FatalExit(privileged
                        ? orv::Format("与服务器连接已终止. 游戏即将结束 [0x%x] case T_ERROR:(IM)终止", report.code)
                              .c_str()
                        : kServerClosedText);
}
