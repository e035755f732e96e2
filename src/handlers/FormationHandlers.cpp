// The formation, friend, reject-list, chat-room and call-GM message handlers. The formation and
// chat-room bodies go to their owners, which read them; the lists are kept here.
#include "handlers/FormationHandlers.h"

#include "core/GbkText.h"
#include "data/GameValueNames.h"
#include "faces/GameState.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/ChatLines.h"
#include "handlers/HandlerCommon.h"
#include "handlers/HandlerGroup.h"
#include "handlers/HandlerWindows.h"
#include "handlers/PartyRequestHandlers.h"
#include "handlers/Reports.h"
#include "handlers/ServerHandlers.h"
#include "net/CommunityRecords.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "world/Formation.h"
#include "world/MyGear.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr DWORD kCallGMColour = 0x00FFA8;
constexpr int kCallGMKind = 2;
constexpr int kWhisperKind = 14;

// The window getters look the window up again for each message and may give null, so every handler
// tests the result before using it.
ICommunityWindow* Community()
{
    return faces::Window<&ISocialWindows::CommunityWindow>();
}

IFriendListWindow* FriendList()
{
    return faces::Window<&ISocialWindows::FriendListWindow>();
}

IRejectListWindow* RejectList()
{
    return faces::Window<&ISocialWindows::RejectListWindow>();
}

IChatRoomWindow* ChatRoom()
{
    return faces::Window<&ISocialWindows::ChatRoomWindow>();
}

void EnableChatRoomTab()
{
    // Without a HUD the chat window is not even asked for, and the call does nothing.
    if (IChatWindow* chat = faces::Hud() ? faces::Window<&ISocialWindows::ChatWindow>() : nullptr)
        chat->EnableChatRoomTab(1);
}

// The game states in which a formation message is passed on. In any other state ToFormationInState
// drops it without a diagnostic line.
bool FormationStateAllows(int state)
{
    return state == GAME_STATE_LOADING || state == GAME_STATE_FIELD || state == GAME_STATE_SHOP ||
           state == GAME_STATE_CITY || state == GAME_STATE_CHANNEL_SELECT;
}

// The formation object reads the body.
void ToFormationInState(int state, void (CFormation::*operation)(CFormation::Body), MessageBody body)
{
    // All three tests must pass before the member pointer is called, because the operation runs on
    // the own craft's formation object. A message that comes before that object exists is lost,
    // not queued.
    if (!FormationStateAllows(state) || !g_pMyGear || !g_pMyGear->GetFormation()) return;
    (g_pMyGear->GetFormation()->*operation)(body);
}

// The count and the records after it, as many as the body holds.
template <typename RECORD>
std::vector<RECORD> ReadCountedRecords(orv::ByteReader& reader, uint32_t count, const char* handler)
{
    // Integer division counts whole records only; a partial record at the end is left unread.
    const size_t present = reader.remaining() / sizeof(RECORD);
    if (count > present)
    {
        DbgOut("%s: %u records announced, %zu present\n", handler, count, present);
        // The count is lowered before the vector is sized, so a wrong count from the message
        // cannot cause a huge allocation. With 100 bytes left and 24-byte records, an announced 10
        // becomes 4.
        count = static_cast<uint32_t>(present);
    }
    std::vector<RECORD> records(count);
    for (RECORD& record : records) record = reader.read<RECORD>();
    return records;
}

void CopyMemberName(const char (&field)[20], char (&out)[20])
{
    // Clearing first and then copying up to the first zero drops whatever bytes the sender left
    // behind the name, so equal names give equal 20-byte fields.
    std::memset(out, 0, sizeof(out));
    std::memcpy(out, field, strnlen(field, sizeof(field)));
}

std::string DateTimeText(const CDateTime& date)
{
    // A date such as 2024-03-05 07:08:09 takes 19 characters and the zero. The widths are
    // minimums, so odd field values can give a longer text, which snprintf cuts at the buffer's
    // end.
    char text[32];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", date.Year, date.Month, date.Day, date.Hour,
                  date.Minute, date.Second);
    return text;
}
} // namespace

// Formation messages.
#define FORMATION_HANDLER(Handler, Operation)                                                                \
    void CFormationHandlers::Handler(MessageBody body)                                                       \
    {                                                                                                        \
        ToFormationInState(m_App.GetGameState(), Operation, body);                                           \
    }
// Each line defines one complete handler that reads the current game state and forwards the
// untouched body. A message that needs a further step, such as leaving or dismembering, is written
// out below instead.
FORMATION_HANDLER(IMSocketPartyAcceptInviteOK, &CFormation::OnAcceptInviteOk)
FORMATION_HANDLER(IMSocketPartyPutMember, &CFormation::OnImPutMember)
FORMATION_HANDLER(IMSocketPartyPutAllMember, &CFormation::OnPutAllMember)
FORMATION_HANDLER(IMSocketPartyBanMemberOK, &CFormation::OnBanMemberOk)
FORMATION_HANDLER(IMSocketPartyTransferMasterOK, &CFormation::OnTransferMasterOk)
FORMATION_HANDLER(IMSocketPartyChangeFlightFormationOK, &CFormation::OnChangeFlightFormationOk)
FORMATION_HANDLER(IMSocketPartyGetFlightPosition, &CFormation::OnGetFlightPosition)
FORMATION_HANDLER(IMSocketPartyCancelFlightPosition, &CFormation::OnCancelFlightPosition)
FORMATION_HANDLER(IMSocketPartyPutLastPartyInfo, &CFormation::OnPutLastPartyInfo)
FORMATION_HANDLER(IMSocketPartyUpdateMemberInfoMapname, &CFormation::OnUpdateMemberMapName)
FORMATION_HANDLER(IMSocketPartyMemberInvalidated, &CFormation::OnMemberInvalidated)
FORMATION_HANDLER(IMSocketPartyMemberRejoined, &CFormation::OnMemberRejoined)
FORMATION_HANDLER(IMSocketPartyUpdateItemPos, &CFormation::OnUpdateItemPos)
FORMATION_HANDLER(IMSocketPartyAllFlightPosition, &CFormation::OnAllFlightPosition)
#undef FORMATION_HANDLER

void CFormationHandlers::IMSocketPartyChangeFlightPosition(MessageBody)
{
    // The server echoes the change; the formation already holds it.
}

namespace
{
// After a leave or dismemberment in any state the formation word goes. The help invitation is
// answered only when one was kept: the word the mission master's own formation sets has no
// invitation behind it, and a made-up value would answer another pilot's help.
void FinishFormationCreate(CFieldSocketManager* field)
{
    IFormationCreateWindow* create = faces::Window<&ISocialWindows::FormationCreateWindow>();
    uint32_t value = 0;
    // The value is meaningful only when EndMissionHelp returns true; otherwise nothing is sent.
    if (!create || !create->EndMissionHelp(value)) return;
    FieldRequests::Send(field, FieldRequests::QuestMissionMasterHelpInvite(value));
}
} // namespace

void CFormationHandlers::IMSocketPartyLeaveOK(MessageBody body)
{
    ToFormationInState(m_App.GetGameState(), &CFormation::OnLeaveOk, body);
    // This runs even when the line above dropped the message because of the game state or a
    // missing formation.
    FinishFormationCreate(m_pFieldSocketManager);
}

void CFormationHandlers::IMSocketPartyDismemberOK(MessageBody body)
{
    ToFormationInState(m_App.GetGameState(), &CFormation::OnDismemberOk, body);
    FinishFormationCreate(m_pFieldSocketManager);
}

void CFormationHandlers::IMSocketPartyListInfoOK(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    const uint32_t count = reader.read<uint32_t>();
    if (!reader.ok()) return DbgOut("IMSocketPartyListInfoOK: body cut short, dropped\n");
    // Here a count that is too large is lowered, not refused. With 208 bytes and a count of 5, 200
    // bytes follow the header, 200 / 96 gives 2 entries, and the window gets the first 8 + 192
    // bytes. The count inside that header stays as it was sent, so only the span's size tells how
    // many entries are there.
    const size_t present = std::min<size_t>(count, reader.remaining() / 96);
    if (IFormationWindow* window = faces::Window<&ISocialWindows::FormationWindow>())
        window->AddPartyInfo(body.first(8 + present * 96));
}

// The leader's own change was accepted: the page's record is the formation's now.
void CFormationHandlers::IMSocketPartyChangeInfoOK()
{
    const IFormationWindow* window = faces::Window<&ISocialWindows::FormationWindow>();
    CFormation* formation = g_pMyGear ? g_pMyGear->GetFormation() : nullptr;
    if (!window || !formation) return;
    const MessageBody record = window->GetPartyInfo();
    // The size is tested before first() below, which requires that many bytes to be present.
    if (record.size() < PARTY_INFO_SIZE) return;
    // The report compares the new record with the one the formation still holds, so it must run
    // before SetPartyInfo replaces that one. In the other order both sides would be equal and no
    // change could be found.
    m_Handlers.PartyRequest().ReportPartyOptionChanges(record, std::span(formation->GetPartyInfo(), PARTY_INFO_SIZE));
    formation->SetPartyInfo(record.first(PARTY_INFO_SIZE));
}

void CFormationHandlers::IMSocketPartyRecommendationMemberOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const uint32_t count = reader.read<uint32_t>();
    if (!reader.ok()) return DbgOut("IMSocketPartyRecommendationMemberOK: body cut short, dropped\n");
    const size_t present = std::min<size_t>(count, reader.remaining() / 24);
    IPartyRecommendWindow* window = faces::Window<&ISocialWindows::PartyRecommendWindow>();
    for (size_t i = 0; i < present; ++i)
    {
        // The reader moves on by one 24-byte member whether or not the window exists. The loop
        // bound has already been limited to whole members, so take() stays inside the body.
        const std::span<const uint8_t> member = reader.take(24);
        if (window) window->AddMember(member);
    }
}

void CFormationHandlers::IMSocketPartyInfo(MessageBody body)
{
    // Only a body that is too short is dropped; bytes beyond PARTY_INFO_SIZE are ignored.
    if (body.size() < PARTY_INFO_SIZE) return DbgOut("IMSocketPartyInfo: body cut short, dropped\n");
    const MessageBody record = body.first(PARTY_INFO_SIZE);
    if (CFormation* formation = g_pMyGear ? g_pMyGear->GetFormation() : nullptr)
    {
        // A member hears of changes the leader made; the answer to the own request is not news.
        if (formation->GetOwnRole() == 2 && !formation->IsPartyInfoPending())
            m_Handlers.PartyRequest().ReportPartyOptionChanges(
                record, std::span(formation->GetPartyInfo(), PARTY_INFO_SIZE));
        // The pending mark is cleared only after the test above has used it, and the record is
        // replaced only after the comparison. Clearing the mark first would report the answer to
        // the own request as if it were the leader's change.
        formation->SetPartyInfoPending(0);
        formation->SetPartyInfo(record);
    }
    // The page is filled only while the community window exists too; the formation above has taken
    // the record in either case.
    if (IFormationWindow* window = faces::Window<&ISocialWindows::FormationWindow>(); window && Community())
        window->SetPartyInfo(record);
}

// Friends and rejects.
void CFormationHandlers::IMSocketChatFriendlistLoadingOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const uint32_t count = reader.read<uint32_t>();
    if (!reader.ok()) return DbgOut("IMSocketChatFriendlistLoadingOK: body cut short, dropped\n");
    IFriendListWindow* list = FriendList();
    // The old list is emptied only once the count has been read, so a body cut short leaves it as
    // it was. A count of 0 empties it and adds nothing.
    if (list) list->ClearFriends();
    for (const FRIEND_ENTRY_RECORD& entry : ReadCountedRecords<FRIEND_ENTRY_RECORD>(reader, count, "FriendlistLoading"))
    {
        char name[20];
        CopyMemberName(entry.Name, name);
        if (list) list->AddFriend(name, entry.State);
    }
}

void CFormationHandlers::IMSocketChatFriendlistInsertOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const FRIEND_ENTRY_RECORD entry = reader.read<FRIEND_ENTRY_RECORD>();
    if (!reader.ok()) return DbgOut("IMSocketChatFriendlistInsertOK: body cut short, dropped\n");
    char name[20];
    CopyMemberName(entry.Name, name);
    if (IFriendListWindow* list = FriendList()) list->AddFriend(name, entry.State);
}

void CFormationHandlers::IMSocketChatFriendlistDeleteOK(MessageBody body)
{
    orv::ByteReader reader(body);
    char name[20];
    reader.readBytes(name, sizeof(name));
    if (!reader.ok()) return DbgOut("IMSocketChatFriendlistDeleteOK: body cut short, dropped\n");
    // The raw field is cleaned the same way as the names given to AddFriend, so the name to remove
    // has the same form as the one that was added.
    char clean[20];
    CopyMemberName(name, clean);
    if (IFriendListWindow* list = FriendList()) list->RemoveFriend(clean);
}

void CFormationHandlers::IMSocketChatFriendlistRefreshOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const uint32_t count = reader.read<uint32_t>();
    if (!reader.ok()) return DbgOut("IMSocketChatFriendlistRefreshOK: body cut short, dropped\n");
    IFriendListWindow* list = FriendList();
    // A refresh only sets the state of the names it lists. It neither clears the list nor adds to
    // it, unlike the loading message.
    for (const FRIEND_ENTRY_RECORD& entry : ReadCountedRecords<FRIEND_ENTRY_RECORD>(reader, count, "FriendlistRefresh"))
    {
        char name[20];
        CopyMemberName(entry.Name, name);
        if (list) list->SetFriendState(name, entry.State);
    }
}

void CFormationHandlers::IMSocketChatFriendlistInsertNotify(MessageBody body)
{
    orv::ByteReader reader(body);
    const std::string inserter = reader.readFixedString(20);
    if (!reader.ok()) return DbgOut("IMSocketChatFriendlistInsertNotify: body cut short, dropped\n");
    IFriendListWindow* list = FriendList();
    if (!list) return;
    // On the arena server the name loses its server suffix, found by whole characters.
    char name[20] = {};
    // The converted name, not the one received, is used for the friend and reject tests, for the
    // question and for the stored inserter.
    m_Handlers.ArenaSwitch().GetDisplayName(name, inserter.c_str());
    // A request from someone already in the friend list or from a rejected sender ends here, with
    // no question shown and no answer sent.
    if (list->IsFriend(name) || IsRejectedSender(name)) return;
    char text[96];
    std::snprintf(text, sizeof(text), "%s申请加入好友。要接受吗？", name);
    if (IMessageBoxes* boxes = handler_windows::GameBoxes())
        boxes->AddTimedMessageBox(text, 132, 30, BOX_COUNTDOWN_FORMAT);
    // The box is given the name only as part of its text, so the list window keeps the name
    // itself.
    list->SetInserterName(name);
}

void CFormationHandlers::IMSocketChatRejectlistLoadingOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const uint32_t count = reader.read<uint32_t>();
    if (!reader.ok()) return DbgOut("IMSocketChatRejectlistLoadingOK: body cut short, dropped\n");
    IRejectListWindow* list = RejectList();
    // The entries are added to what the list already holds; unlike the friend list, it is not
    // cleared first. strnlen stops at 20, so a name that fills its field needs no terminating
    // zero.
    for (const REJECT_ENTRY_RECORD& entry : ReadCountedRecords<REJECT_ENTRY_RECORD>(reader, count, "RejectlistLoading"))
        if (list) list->AddEntry(std::string(entry.Name, strnlen(entry.Name, 20)), entry.Date);
}

void CFormationHandlers::IMSocketChatRejectlistInsertOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const std::string name = reader.readFixedString(20);
    const CDateTime date = reader.read<CDateTime>();
    // One test after both reads covers the name and the date, because the reader keeps its
    // failure. Nothing reaches the list from a partial body.
    if (!reader.ok()) return DbgOut("IMSocketChatRejectlistInsertOK: body cut short, dropped\n");
    if (IRejectListWindow* list = RejectList()) list->AddEntry(name, date);
}

void CFormationHandlers::IMSocketChatRejectlistDeleteOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const std::string name = reader.readFixedString(20);
    if (!reader.ok()) return DbgOut("IMSocketChatRejectlistDeleteOK: body cut short, dropped\n");
    if (IRejectListWindow* list = RejectList()) list->RemoveEntry(name);
}

// Chat rooms: the room window reads the bodies.
void CFormationHandlers::IMSocketChatroomCreateOK(MessageBody body)
{
    if (IChatRoomWindow* room = ChatRoom()) room->OnRoomCreated(body);
    // The tab is enabled even when the room window is missing and the body went unread.
    EnableChatRoomTab();
}

void CFormationHandlers::IMSocketChatroomListInfoOK(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    const uint32_t count = reader.read<uint32_t>();
    // Unlike the party list, a count that does not fit drops the whole message. Comparing with the
    // quotient avoids multiplying an unchecked count, which could overflow. In a body of 150
    // bytes, 142 / 68 gives 2, so a count of 3 is dropped and a count of 2 passes on 144 bytes.
    if (!reader.ok() || count > reader.remaining() / 68) return DbgOut("IMSocketChatroomListInfoOK: count does not fit, dropped\n");
    if (IChatRoomWindow* room = ChatRoom()) room->SetRoomList(body.first(8 + count * 68));
}

void CFormationHandlers::IMSocketChatroomRequestInviteQuestion(MessageBody body)
{
    orv::ByteReader reader(body);
    const uint32_t room = reader.read<uint32_t>();
    // Twenty bytes from the message and the terminating zero.
    char inviter[21];
    CopyGbkText(inviter, sizeof(inviter), reader.readFixedString(20));
    if (!reader.ok()) return DbgOut("IMSocketChatroomRequestInviteQuestion: body cut short, dropped\n");
    // An invitation from a rejected sender is ignored without an answer to the server.
    if (IsRejectedSender(inviter)) return;
    char text[64];
    std::snprintf(text, sizeof(text), "邀请%s进入聊天室。", inviter);
    AddGameBox(text, 123, 0, room); // the confirmation answers with the box's 64-bit parameter
}

void CFormationHandlers::IMSocketChatroomAcceptInviteOK(MessageBody body)
{
    if (IChatRoomWindow* room = ChatRoom()) room->OnJoined(body);
    EnableChatRoomTab();
}

void CFormationHandlers::IMSocketChatroomLeaveOK(MessageBody body)
{
    if (IChatRoomWindow* room = ChatRoom(); room && faces::Hud()) room->OnMemberLeft(body);
}

void CFormationHandlers::IMSocketChatroomBanOK(MessageBody body)
{
    if (IChatRoomWindow* room = ChatRoom(); room && faces::Hud()) room->OnMemberBanned(body);
}

void CFormationHandlers::IMSocketChatroomChangeNameOK(MessageBody body)
{
    // first(34) needs at least 34 bytes, hence the test; a longer body is accepted and cut. The
    // handlers below follow the same pattern with their own sizes.
    if (body.size() < 34) return DbgOut("IMSocketChatroomChangeNameOK: body cut short, dropped\n");
    if (IChatRoomWindow* room = ChatRoom(); room && Community()) room->SetRoomName(body.first(34));
}

void CFormationHandlers::IMSocketChatroomChangeMasterOK(MessageBody body)
{
    if (body.size() < 4) return DbgOut("IMSocketChatroomChangeMasterOK: body cut short, dropped\n");
    if (IChatRoomWindow* room = ChatRoom()) room->UpdateControls(body.first(4));
}

void CFormationHandlers::IMSocketChatroomChangeLockPwOK(MessageBody body)
{
    if (body.size() < 4) return DbgOut("IMSocketChatroomChangeLockPwOK: body cut short, dropped\n");
    if (IChatRoomWindow* room = ChatRoom()) room->OnPasswordChanged(body.first(4));
}

void CFormationHandlers::IMSocketChatroomChangeMaxMemberOK(MessageBody body)
{
    if (body.empty()) return DbgOut("IMSocketChatroomChangeMaxMemberOK: body cut short, dropped\n");
    if (IChatRoomWindow* room = ChatRoom()) room->SetMaxMember(body.first(1));
}

namespace
{
// 64 bytes of room record, the count at 4, then 24-byte members; a count that does not fit drops it.
bool RoomMembersFit(MessageBody body, const char* handler)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    const uint32_t count = reader.read<uint32_t>();
    // 4 + 4 + 56 bytes make up the 64-byte record, so what remains is members only. A body of 136
    // bytes has 72 left, room for 3 members: a count of 3 passes and 4 is refused. A count smaller
    // than the room passes as well.
    reader.skip(56);
    if (reader.ok() && count <= reader.remaining() / 24) return true;
    DbgOut("%s: member count does not fit, dropped\n", handler);
    return false;
}
} // namespace

void CFormationHandlers::IMSocketChatroomMemberInfoOK(MessageBody body)
{
    if (!RoomMembersFit(body, "IMSocketChatroomMemberInfoOK")) return;
    if (IChatRoomWindow* room = ChatRoom()) room->SetMemberInfo(body);
    EnableChatRoomTab();
}

void CFormationHandlers::IMSocketChatroomOtherMemberInfoOK(MessageBody body)
{
    if (!RoomMembersFit(body, "IMSocketChatroomOtherMemberInfoOK")) return;
    // The chat-room tab is left alone here, while the handler above enables it.
    if (IChatRoomWindow* room = ChatRoom()) room->SetOtherMemberInfo(body);
}

// Game masters.
void CFormationHandlers::IMSocketAdminGetServerStatOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const int32_t users = reader.read<int32_t>();
    if (!reader.ok()) return DbgOut("IMSocketAdminGetServerStatOK: body cut short, dropped\n");
    char text[32];
    std::snprintf(text, sizeof(text), "ALL USER [ %d ]", users);
    // The chat server's count shares the field server's statistics line, not the server's text.
    m_App.SetServerStatText(text);
}

void CFormationHandlers::IMSocketAdminCallgmInfoOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const int32_t count = reader.read<int32_t>();
    if (!reader.ok()) return DbgOut("IMSocketAdminCallgmInfoOK: body cut short, dropped\n");
    char line[64];
    std::snprintf(line, sizeof(line), "目前未处理的疑问有%d个", count);
    AddChatLine(*this, line, kCallGMColour, kCallGMKind);
}

namespace
{
// Shows each question of the list as a chat line. Without bring it is a plain notice; with bring
// it is a whisper from the asker, who is also remembered as the whisper partner. Outside the
// field, shop and city states the list is dropped.
void ShowCallGMList(CHandlerGroup& group, MessageBody message, bool bring)
{
    const int state = group.App().GetGameState();
    if (state != GAME_STATE_FIELD && state != GAME_STATE_SHOP && state != GAME_STATE_CITY) return;
    orv::ByteReader reader(message);
    // This needs the whole message with its leading type, not the body that most handlers here
    // take; given a body, it would read the count two bytes too late.
    reader.skip(2); // the type
    const uint32_t count = reader.read<uint32_t>();
    if (!reader.ok() || count < 1) return;
    for (const CALLGM_RECORD& record : ReadCountedRecords<CALLGM_RECORD>(reader, count, "CallGM"))
    {
        char question[120] = {};
        // The copy is needed because the filter gets a writable buffer, while the record is const
        // and its text may fill the field without a zero.
        CopyGbkText(question, sizeof(question), {record.Question, strnlen(record.Question, sizeof(record.Question))});
        int position = 0, length = 0;
        group.App().FilterChatText(question, position, length);
        char name[21];
        CopyGbkText(name, sizeof(name), {record.CharacterName, strnlen(record.CharacterName, 20)});
        const std::string date = DateTimeText(record.Date);
        // The longest line fits: an asker of up to 63 characters, a date of up to 31, a question
        // of up to 119 and six brackets make 219.
        char line[400];
        if (!bring)
        {
            std::snprintf(line, sizeof(line), "[%s][%s][%s]", name, date.c_str(), question);
            AddChatLine(group, line, kCallGMColour, kCallGMKind);
            continue;
        }
        char influence[32] = {};
        CopyInfluenceName(influence, sizeof(influence), record.Influence);
        char asker[64];
        std::snprintf(asker, sizeof(asker), "%s - %s", name, influence);
        std::snprintf(line, sizeof(line), "[%s][%s][%s]", asker, date.c_str(), question);
        // A local copy is kept because AddChatLine is given a writable pointer, which has to stay
        // valid during the call.
        std::string own = OwnCharacterName();
        AddChatLine(group, line, kCallGMColour, kWhisperKind, own.data(), asker);
        // The bare name is remembered, not the asker text with the influence added, which is only
        // for display. This runs once for each record, in list order.
        RememberWhisperPartner(name);
    }
}
} // namespace

void CFormationHandlers::IMSocketAdminCallgmViewOK(MessageBody message)
{
    ShowCallGMList(*this, message, false);
}

void CFormationHandlers::IMSocketAdminCallgmBringOK(MessageBody message)
{
    ShowCallGMList(*this, message, true);
}
