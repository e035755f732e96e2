// The field party, request, timer and tutorial message handlers.
#include "handlers/PartyRequestHandlers.h"

#include "faces/GameState.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/HandlerWindows.h"
#include "handlers/LoginHandlers.h"
#include "handlers/Reports.h"
#include "handlers/ServerHandlers.h"
#include "interface/Interface.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "world/Formation.h"
#include "world/MyGear.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr uint32_t kRequestLineColour = 0xFFB4FF;
constexpr uint32_t kRejectedLineColour = 0x00FFF6;
constexpr uint32_t kCancelLineColour = 0x82FF85;
// The kinds of request carried in the message's last byte. The request handlers show nothing for a
// kind other than these two.
constexpr uint8_t kFormationBattle = 5;
constexpr uint8_t kGuildBattle = 6;
// Box numbers also act as locks: while a box with the number is open, a further battle request of
// that kind is refused.
constexpr int kFormationBattleBox = 37;
constexpr int kGuildBattleBox = 45;
constexpr int kPartyInviteBox = 1;
// One entry is a four-byte lesson, a one-byte result and three skipped bytes.
constexpr size_t kLessonEntrySize = 8;

// The formation record's options that its members are told about.
struct PARTY_OPTIONS
{
    uint8_t experience;
    uint8_t items;
    std::string password;
    int32_t minLevel, maxLevel;
};

// Reads the options at fixed offsets: experience at 34, items at 35, the password at 40 and the
// levels at 48 and 52. With the closing skip the record must hold 60 bytes; the output may be used
// only when this returns true.
bool ReadPartyOptions(std::span<const uint8_t> record, PARTY_OPTIONS& out)
{
    orv::ByteReader reader(record);
    reader.skip(34);
    out.experience = reader.read<uint8_t>();
    out.items = reader.read<uint8_t>();
    reader.skip(4);
    out.password = reader.readFixedString(8);
    out.minLevel = reader.read<int32_t>();
    out.maxLevel = reader.read<int32_t>();
    reader.skip(4); // the flight formation shape
    return reader.ok();
}

// Indexed by the record's own value, so the order is fixed by the message: 0 is individual
// experience, 1 an even split.
constexpr const char* kExperienceLines[] = {"\\y经验值分配方式变更为个人获取。", "\\y经验值分配方式变更为平均分配。"};
// Indexed the same way: 0 is individual pickup, 1 pickup in turn, 2 random pickup.
constexpr const char* kItemLines[] = {"\\y道具拾取方式变更为个人拾取。", "\\y道具拾取方式变更为顺序拾取。",
                                      "\\y道具拾取方式变更为随即拾取。"};
constexpr const char* kOptionsChangedLine = "\\y选项已更改";

// The common form of the four battle request messages: the question, its acceptance, its rejection
// and its cancellation.
struct BATTLE_REQUEST
{
    uint16_t index;
    std::string name; // the guild battle's requester
    uint8_t kind;
};

// Takes 23 bytes: index, a 20-byte name and the kind. The name is read for both kinds to reach the
// kind behind it, though a formation battle finds its requester by index instead.
bool ReadRequest(std::span<const uint8_t> body, BATTLE_REQUEST& out)
{
    orv::ByteReader reader(body);
    out.index = reader.read<uint16_t>();
    out.name = reader.readFixedString(20);
    out.kind = reader.read<uint8_t>();
    if (reader.ok()) return true;
    DbgOut("battle request of %zu bytes dropped: too short\n", body.size());
    return false;
}

// The name of the requesting pilot's craft; empty when the craft is not in view.
bool RequesterName(uint16_t index, std::string& name)
{
    if (!g_pScene) return false;
    const auto found = g_pScene->m_OtherGears.find(index);
    if (found == g_pScene->m_OtherGears.end()) return false;
    OTHER_GEAR_RECORD record{};
    found->second->CopyRecord(record);
    // The length is bounded by the array, so a name that fills it without a terminating zero is
    // not read past its end.
    name.assign(record.CharacterName, strnlen(record.CharacterName, sizeof(record.CharacterName)));
    return true;
}

void SendRejectRequest(uint16_t index, uint8_t kind)
{
    FieldRequests::Send(g_pFieldSocketManager, FieldRequests::RequestRejectRequest(index, kind));
}

IFormationWindow* FormationWindow()
{
    return faces::Window<&ISocialWindows::FormationWindow>();
}

// The question handler sets state 0 when it asks about a formation battle; a rejection or
// cancellation sets 1 again.
void SetFormationRequestState(int state)
{
    if (IFormationWindow* window = FormationWindow()) window->SetRequestState(state);
}

// The formation's reports go to the own craft's formation; without the own craft nobody keeps them.
void ToOwnFormation(void (CFormation::*operation)(CFormation::Body), std::span<const uint8_t> body)
{
    // The body is handed on unread, and the report is dropped silently when there is no craft or
    // no formation.
    if (g_pMyGear && g_pMyGear->GetFormation()) (g_pMyGear->GetFormation()->*operation)(body);
}

// The event is written even when the body is too short, so callers may use it only after a true
// result.
bool ReadTimer(std::span<const uint8_t> body, TIMER_EVENT& event)
{
    orv::ByteReader reader(body);
    event = reader.read<TIMER_EVENT>();
    if (reader.ok()) return true;
    DbgOut("timer of %zu bytes dropped: too short\n", body.size());
    return false;
}

// Stop, pause and continue messages need just the id. A short body fails without a debug line,
// unlike in ReadTimer.
bool ReadTimerId(std::span<const uint8_t> body, int32_t& id)
{
    orv::ByteReader reader(body);
    id = reader.read<int32_t>();
    return reader.ok();
}
} // namespace

// Compares two formation records field by field and adds a line for each kind of change. The
// caller must pass the held record as it was before the new one replaced it, or no difference is
// found.
void CPartyRequestHandlers::ReportPartyOptionChanges(MessageBody newInfo, MessageBody heldInfo)
{
    PARTY_OPTIONS now{}, held{};
    if (!ReadPartyOptions(newInfo, now) || !ReadPartyOptions(heldInfo, held))
        return DbgOut("formation record of %zu bytes not compared: too short\n", newInfo.size());
    if (!m_pMessageList) return;
    // Only the fact of a change is told; the password itself is not put into the line.
    if (now.password != held.password) AddSystemLine(*this, "\\y编队密码已变更。", kRequestLineColour);
    // Both bounds share one line, so changing the minimum and the maximum together is reported
    // once.
    if (now.minLevel != held.minLevel || now.maxLevel != held.maxLevel)
        AddSystemLine(*this, "\\y编队适用等级已变更。", kRequestLineColour);
    // The size test keeps an unknown value from indexing past the table; such a change gets no
    // line of its own.
    if (now.experience != held.experience && now.experience < std::size(kExperienceLines))
        AddSystemLine(*this, kExperienceLines[now.experience], kRequestLineColour);
    // An unknown item rule ends the report with its one closing line.
    if (now.items != held.items && now.items < std::size(kItemLines))
        AddSystemLine(*this, kItemLines[now.items], kRequestLineColour);
    // Added even when none of the compared fields differ.
    AddSystemLine(*this, kOptionsChangedLine, kRequestLineColour);
}

// The skipped tutorial puts the new pilot on its map and logs it in on the IM server, whose
// answer starts the game: the loading screen has no map yet to wait for.
void CPartyRequestHandlers::FieldSocketCharacterTutorialSkipOK(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(8);
    const uint16_t map = reader.read<uint16_t>();
    const uint16_t channel = reader.read<uint16_t>();
    // Nothing has been changed up to here, so a short message leaves the game state as it was.
    if (!reader.ok()) return;
    SetRequestEnable(TRUE);
    if (g_pMyGear) g_pMyGear->Pilot().SetMap(map, channel);
    if (m_pInterface)
    {
        // The loading screen is prepared before the state switches to it.
        m_pInterface->InitLoadingScreen();
        m_pInterface->RestoreLoadingScreen();
    }
    m_App.ChangeGameState(GAME_STATE_LOADING);
    // The login goes once: the loading screen asks again only while no login was sent.
    m_Handlers.Login().SendOwnIMLogin();
}

void CPartyRequestHandlers::FieldSocketPartyCreateOK(MessageBody body)
{
    // The formation handles the message before the windows are touched, as the mission help
    // request below is meant for a formation that already exists.
    ToOwnFormation(&CFormation::OnCreateOk, body);
    // The formation takes its information from the create window, which then closes.
    if (faces::Window<&ISocialWindows::CommunityWindow>())
    {
        if (IFormationCreateWindow* create = faces::Window<&ISocialWindows::FormationCreateWindow>())
            create->Show();
        if (IFormationWindow* window = FormationWindow()) window->SetFormationFlight(0);
        if (IMissionWindow* mission = faces::Window<&IMissionWindows::MissionWindow>())
            mission->RefreshMissionMaster();
    }
    // A formation made for a mission master's help asks for the master the mission window chose.
    IFormationCreateWindow* create = faces::Window<&ISocialWindows::FormationCreateWindow>();
    const IMissionWindow* mission = faces::Window<&IMissionWindows::MissionWindow>();
    // Ends the handler for an ordinary formation. This part does not depend on the community
    // window, unlike the refresh above.
    if (!create || !create->IsMissionHelp() || !mission) return;
    const int32_t master = mission->GetMasterSelection();
    FieldRequests::Send(m_pFieldSocketManager, FieldRequests::QuestRequestMissionMasterHelp(master));
    // Set only after the help request has been sent, and only on this path.
    create->SetFormationState(0);
}

// Filters out a repeated invitation and otherwise passes the whole body to the formation. The
// inviter's name is read here for the comparison alone.
void CPartyRequestHandlers::FieldSocketPartyRequestInviteQuestion(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(8);
    const std::string inviter = reader.readFixedString(20);
    if (!reader.ok())
    {
        DbgOut("T_FC_PARTY_REQUEST_INVITE_QUESTION of %zu bytes dropped: too short\n", body.size());
        return;
    }
    if (IMessageBoxes* boxes = handler_windows::GameBoxes(); boxes && boxes->HasBox(kPartyInviteBox))
    {
        char name[20] = {};
        // The search uses the form of the name that GetDisplayName produces, not the raw name from
        // the message.
        m_Handlers.ArenaSwitch().GetDisplayName(name, inviter.c_str());
        // The same pilot asking again while his question is open.
        if (boxes->HasBoxWithText(kPartyInviteBox, name)) return;
    }
    // Also reached while an invite box is open, as long as no such box carries this inviter's
    // name.
    ToOwnFormation(&CFormation::OnInviteQuestion, body);
}

// This handler and the similar ones down to FieldSocketPartyPutItemOther only choose the
// CFormation operation. They check no length, so the operation receives the body exactly as it
// arrived.
void CPartyRequestHandlers::FieldSocketPartyRejectInviteOK(MessageBody body)
{
    ToOwnFormation(&CFormation::OnRejectInviteOk, body);
}
void CPartyRequestHandlers::FieldSocketPartyPutMember(MessageBody body)
{
    ToOwnFormation(&CFormation::OnPutMember, body);
}
void CPartyRequestHandlers::FieldSocketPartyUpdateMemberInfoAll(MessageBody body)
{
    ToOwnFormation(&CFormation::OnUpdateMemberInfoAll, body);
}
void CPartyRequestHandlers::FieldSocketPartyUpdateMemberInfoLevel(MessageBody body)
{
    ToOwnFormation(&CFormation::OnUpdateMemberLevel, body);
}
// HP, DP, SP and EP each have two messages, one for the value and one for its current counterpart.
// All operations share one signature, so a mixed-up pair would still compile.
void CPartyRequestHandlers::FieldSocketPartyUpdateMemberInfoHp(MessageBody body)
{
    ToOwnFormation(&CFormation::OnUpdateMemberHP, body);
}
void CPartyRequestHandlers::FieldSocketPartyUpdateMemberInfoCurrentHp(MessageBody body)
{
    ToOwnFormation(&CFormation::OnUpdateMemberCurrentHP, body);
}
void CPartyRequestHandlers::FieldSocketPartyUpdateMemberInfoDp(MessageBody body)
{
    ToOwnFormation(&CFormation::OnUpdateMemberDP, body);
}
void CPartyRequestHandlers::FieldSocketPartyUpdateMemberInfoCurrentDp(MessageBody body)
{
    ToOwnFormation(&CFormation::OnUpdateMemberCurrentDP, body);
}
void CPartyRequestHandlers::FieldSocketPartyUpdateMemberInfoSp(MessageBody body)
{
    ToOwnFormation(&CFormation::OnUpdateMemberSP, body);
}
void CPartyRequestHandlers::FieldSocketPartyUpdateMemberInfoCurrentSp(MessageBody body)
{
    ToOwnFormation(&CFormation::OnUpdateMemberCurrentSP, body);
}
void CPartyRequestHandlers::FieldSocketPartyUpdateMemberInfoEp(MessageBody body)
{
    ToOwnFormation(&CFormation::OnUpdateMemberEP, body);
}
void CPartyRequestHandlers::FieldSocketPartyUpdateMemberInfoCurrentEp(MessageBody body)
{
    ToOwnFormation(&CFormation::OnUpdateMemberCurrentEP, body);
}
void CPartyRequestHandlers::FieldSocketPartyUpdateMemberInfoBodycondition(MessageBody body)
{
    ToOwnFormation(&CFormation::OnUpdateMemberBodyCondition, body);
}
void CPartyRequestHandlers::FieldSocketPartyBattleStart(MessageBody body)
{
    ToOwnFormation(&CFormation::OnBattleStart, body);
}
void CPartyRequestHandlers::FieldSocketPartyBattleEnd(MessageBody body)
{
    ToOwnFormation(&CFormation::OnBattleEnd, body);
}
void CPartyRequestHandlers::FieldSocketPartyPutItemOther(MessageBody body)
{
    ToOwnFormation(&CFormation::OnPutItemOther, body);
}

// Turns a battle request into a question box or an immediate rejection. The name and the refusal
// rule depend on the kind; after that both kinds share the blacklist test, the box test and the
// answer.
void CPartyRequestHandlers::FieldSocketRequestRequestOK(MessageBody body)
{
    BATTLE_REQUEST request;
    if (!ReadRequest(body, request)) return;
    std::string name;
    int box = 0;
    bool refuse = false;
    if (request.kind == kFormationBattle)
    {
        // A formation battle from a craft not in view ends here without a rejection being sent.
        if (!RequesterName(request.index, name)) return;
        box = kFormationBattleBox;
        // With option 1 switched off, formation battles are turned down without asking.
        refuse = !m_App.GetOption(1);
    }
    else if (request.kind == kGuildBattle)
    {
        name = request.name;
        box = kGuildBattleBox;
        // Option 2 does the same for guild battles, and one already being fought also refuses a
        // new one.
        refuse = !m_App.GetOption(2) || (g_pMyGear && g_pMyGear->IsGuildBattle());
    }
    else
        return;
    char text[96];
    // Both texts hold a single name, and snprintf cuts an overlong one to fit the buffer.
    std::snprintf(text, sizeof(text), request.kind == kFormationBattle ? "要和%s编队进行编队飞行吗?" : "要和%s开始军团战吗?",
                  name.c_str());
    const ISocialWindows* social = faces::Social();
    IMessageBoxes* boxes = handler_windows::GameBoxes();
    const bool rejected = social && social->IsRejectedName(name.c_str());
    // The blacklist is the one reason for refusal that the own pilot is told about; the others
    // reject without a line.
    if (rejected) AddSystemLine(*this, "\\y已添加到黑名单的角色。", kRejectedLineColour);
    // Without message boxes nobody could answer, so the requester gets a rejection instead of
    // waiting. An open box of the same kind has the same effect: a second request is refused while
    // the first is undecided.
    if (refuse || rejected || !boxes || boxes->HasBox(box))
    {
        SendRejectRequest(request.index, request.kind);
        return;
    }
    // Placed after the rejection test, so a refused request leaves the formation window's state
    // alone.
    if (request.kind == kFormationBattle) SetFormationRequestState(0);
    // The requester's index goes along with the box, tying it to the request being answered.
    boxes->AddMessageBox(text, box, request.index);
}

// Announces the acceptance. A formation battle needs the other craft in view to name its pilot and
// otherwise adds no line; a guild battle takes the name from the message.
void CPartyRequestHandlers::FieldSocketRequestAcceptRequestOK(MessageBody body)
{
    BATTLE_REQUEST request;
    if (!ReadRequest(body, request)) return;
    char line[96];
    if (request.kind == kFormationBattle)
    {
        std::string name;
        if (!RequesterName(request.index, name)) return;
        std::snprintf(line, sizeof(line), "%s已接受编队战斗", name.c_str());
    }
    else if (request.kind == kGuildBattle)
        std::snprintf(line, sizeof(line), "%s接受军团战", request.name.c_str());
    else
        return;
    AddSystemLine(*this, line, kRequestLineColour);
}

// The lines name nobody, so only the kind is used and the craft need not be in view.
void CPartyRequestHandlers::FieldSocketRequestRejectRequestOK(MessageBody body)
{
    BATTLE_REQUEST request;
    if (!ReadRequest(body, request)) return;
    if (request.kind == kFormationBattle)
    {
        AddSystemLine(*this, "拒绝对方编队战斗", kRequestLineColour);
        SetFormationRequestState(1);
    }
    else if (request.kind == kGuildBattle)
        AddSystemLine(*this, "拒绝与对方军团战", kRequestLineColour);
}

// For a formation battle this also withdraws the question still on the screen, so that it cannot
// be answered after the cancellation, and sets the formation window's state back to 1.
void CPartyRequestHandlers::FieldSocketRequestCancelRequest(MessageBody body)
{
    BATTLE_REQUEST request;
    if (!ReadRequest(body, request)) return;
    if (request.kind == kFormationBattle)
    {
        AddSystemLine(*this, "取消编队战斗邀请", kCancelLineColour);
        if (IMessageBoxes* boxes = faces::Window<&IHudWindows::MessageBoxes>())
            boxes->CloseBox(kFormationBattleBox);
        SetFormationRequestState(1);
    }
    else if (request.kind == kGuildBattle)
        AddSystemLine(*this, "取消军团战邀请", kRequestLineColour);
}

void CPartyRequestHandlers::FieldSocketTimerStartTimer(MessageBody body)
{
    TIMER_EVENT event;
    // The craft is tested first because it owns the timer list; without it the body is not even
    // read.
    if (g_pMyGear && ReadTimer(body, event)) g_pMyGear->GetTimerList().StartTimer(event);
}

void CPartyRequestHandlers::FieldSocketTimerUpdateTimer(MessageBody body)
{
    TIMER_EVENT event;
    // Carries a complete TIMER_EVENT like the start message, not just the changed part.
    if (g_pMyGear && ReadTimer(body, event)) g_pMyGear->GetTimerList().UpdateTimer(event);
}

void CPartyRequestHandlers::FieldSocketTimerStopTimer(MessageBody body)
{
    int32_t id = 0;
    // From here on the timer is named by its id alone, which has to match the one it was started
    // with.
    if (g_pMyGear && ReadTimerId(body, id)) g_pMyGear->GetTimerList().StopTimer(id);
}

void CPartyRequestHandlers::FieldSocketTimerPauseTimer(MessageBody body)
{
    int32_t id = 0;
    if (g_pMyGear && ReadTimerId(body, id)) g_pMyGear->GetTimerList().PauseTimer(id);
}

void CPartyRequestHandlers::FieldSocketTimerContinueTimer(MessageBody body)
{
    int32_t id = 0;
    if (g_pMyGear && ReadTimerId(body, id)) g_pMyGear->GetTimerList().ContinueTimer(id);
}

void CPartyRequestHandlers::FieldSocketCountdownStart(MessageBody body)
{
    orv::ByteReader reader(body);
    // Both values are read only to prove that five bytes are present; the countdown window is
    // given the raw bytes.
    reader.read<int32_t>();
    reader.read<uint8_t>();
    if (!reader.ok())
    {
        DbgOut("T_FC_COUNTDOWN_START of %zu bytes dropped: too short\n", body.size());
        return;
    }
    // Taking the first five bytes is valid only after the check above. Any surplus in the message
    // is cut off.
    if (IBattleCountdown* countdown = faces::Hud() ? faces::Window<&IWarWindows::BattleCountdown>() : nullptr)
        countdown->Start(body.first(5));
}

void CPartyRequestHandlers::FieldSocketTutorialStartOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto count = reader.read<uint32_t>();
    // Dividing the remaining bytes avoids the overflow that multiplying a huge count could cause.
    // With 20 bytes left two entries fit, so a count of 3 skips past the end on purpose, which
    // makes the reader fail and leads to the shared error exit below.
    if (reader.ok() && count > reader.remaining() / kLessonEntrySize) reader.skip(reader.remaining() + 1);
    if (!reader.ok())
    {
        DbgOut("T_FC_TUTORIAL_START_OK of %zu bytes dropped: its lessons do not fit\n", body.size());
        return;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        const auto lesson = reader.read<int32_t>();
        const auto result = reader.read<uint8_t>();
        // Completes the eight-byte entry so that the next lesson starts at the right place.
        reader.skip(3);
        ITutorial* tutorial = handler_windows::Tutorial();
        // A lesson the tutorial does not take is logged and the loop goes on with the rest.
        // Without a tutorial the entries are read and have no effect.
        if (tutorial && !tutorial->SetLessonResult(lesson, result))
            DbgOut("T_FC_TUTORIAL_START_OK: lesson %d ignored\n", lesson);
    }
}

// Marks a single finished lesson through the same call that the start message uses for its list.
void CPartyRequestHandlers::FieldSocketTutorialCompleteOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto lesson = reader.read<int32_t>();
    ITutorial* tutorial = handler_windows::Tutorial();
    if (!reader.ok() || !tutorial) return;
    // The message carries no result of its own, so a completed lesson is set to 1.
    if (!tutorial->SetLessonResult(lesson, 1))
        DbgOut("T_FC_TUTORIAL_COMPLETE_OK: lesson %d ignored\n", lesson);
}
