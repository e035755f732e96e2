/*
 * Gives the fake social windows bodies that run no window logic, so code can be driven against
 * them and a test can see what it asked for. Actions go to NoteFaceCall with the interface
 * method's name and arguments. Questions go to FaceAnswer with a fallback that holds unless the
 * test has set an answer, and the message handlers do both, noting first. Setters and getters are
 * not linked: SetShown(TRUE) leaves IsShown at its fallback, so the test supplies that answer
 * itself. A few getters read public fields of the fakes instead, and CFakeSocialWindows hands out
 * the windows through its Face pointers.
 */
#include "support/FakeSocialWindows.h"

#include "core/DateTime.h"
#include "data/InfoRecords.h"
#include "support/FakeFaceRecordInternal.h"
#include "ui/UIWindow.h"

#include <algorithm>

// The message is noted before the answer is looked up, so it is on record whatever comes back. The
// fallback is the named constant rather than {}, so an unanswered fake reports that it did not
// take the message. The name is a plain string that the compiler does not check against the
// method, so a rename has to be made in both calls by hand.
int CFakeChatWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IChatWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IChatWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeChatWindow::Render()
{
    NoteFaceCall("IChatWindow::Render");
}

void CFakeChatWindow::Tick()
{
    NoteFaceCall("IChatWindow::Tick");
}

// The {} fallback value-initialises the return type, here FALSE, so the window counts as hidden
// until a test answers. A question like this makes no NoteFaceCall, so polling it adds no note
// from this body.
BOOL CFakeChatWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IChatWindow::IsShown", {});
}

void CFakeChatWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IChatWindow::SetShown", shown);
}

BOOL CFakeChatWindow::IsInputOpen() const
{
    return FaceAnswer<BOOL>("IChatWindow::IsInputOpen", {});
}

void CFakeChatWindow::LeaveInputLine()
{
    NoteFaceCall("IChatWindow::LeaveInputLine");
}

// The two pointer parameters stay unnamed because they are not passed on. A test can check type,
// text and colour, but not which names came with the line.
void CFakeChatWindow::AddLine(int type, const char* text, DWORD colour, void*, void*)
{
    NoteFaceCall("IChatWindow::AddLine", type, text, colour); // the linked names are opaque
}

size_t CFakeChatWindow::GetLineCount() const
{
    return FaceAnswer<size_t>("IChatWindow::GetLineCount", {});
}

// The same record comes back for whatever index is asked, even while GetLineCount answers 0, so
// there is no range check to rely on. The result is a reference to a member: it lives as long as
// the fake, and later changes to the field show through it.
const CHAT_LINE& CFakeChatWindow::GetLine([[maybe_unused]] size_t index) const
{
    return m_GetLineValue;
}

// The list is empty whatever the count: asked for 5 texts, it gives 0. There is no FaceAnswer
// here, so a test cannot change that, and callers have to cope with fewer texts than they asked
// for.
std::vector<std::string> CFakeChatWindow::GetShownLineTexts(size_t count) const
{
    NoteFaceCall("IChatWindow::GetShownLineTexts", count);
    return {};
}

int CFakeChatWindow::GetLineAreaHeight() const
{
    return FaceAnswer<int>("IChatWindow::GetLineAreaHeight", 0);
}

// Falls back to 0 through {}, not to UI_MESSAGE_NOT_CONSUMED as WndProc does. The voice and macro
// panel handlers below do the same, so a test that depends on how such a message is routed should
// answer that handler's own name.
int CFakeChatWindow::SystemMessageProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IChatWindow::SystemMessageProc", msg, wParam, lParam);
    return FaceAnswer<int>("IChatWindow::SystemMessageProc", {}, msg, wParam, lParam);
}

int CFakeChatWindow::VoiceOptionsProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IChatWindow::VoiceOptionsProc", msg, wParam, lParam);
    return FaceAnswer<int>("IChatWindow::VoiceOptionsProc", {}, msg, wParam, lParam);
}

int CFakeChatWindow::MacroPanelProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IChatWindow::MacroPanelProc", msg, wParam, lParam);
    return FaceAnswer<int>("IChatWindow::MacroPanelProc", {}, msg, wParam, lParam);
}

// Render above does not call the partial renderers. A note under this name or the ones below
// therefore means that the caller asked for that part directly.
void CFakeChatWindow::RenderSystemMessageWindow()
{
    NoteFaceCall("IChatWindow::RenderSystemMessageWindow");
}

void CFakeChatWindow::RenderWhisperBars()
{
    NoteFaceCall("IChatWindow::RenderWhisperBars");
}

void CFakeChatWindow::RenderMenuList()
{
    NoteFaceCall("IChatWindow::RenderMenuList");
}

void CFakeChatWindow::RenderVoiceOptions()
{
    NoteFaceCall("IChatWindow::RenderVoiceOptions");
}

void CFakeChatWindow::RenderMacroPanel()
{
    NoteFaceCall("IChatWindow::RenderMacroPanel");
}

BOOL CFakeChatWindow::IsMenuListOpen() const
{
    return FaceAnswer<BOOL>("IChatWindow::IsMenuListOpen", {});
}

void CFakeChatWindow::SetFullInterface(int on)
{
    NoteFaceCall("IChatWindow::SetFullInterface", on);
}

void CFakeChatWindow::EnableArenaTab(int on)
{
    NoteFaceCall("IChatWindow::EnableArenaTab", on);
}

void CFakeChatWindow::EnableChatRoomTab(int on)
{
    NoteFaceCall("IChatWindow::EnableChatRoomTab", on);
}

void CFakeChatWindow::SetVoiceMode(int mode)
{
    NoteFaceCall("IChatWindow::SetVoiceMode", mode);
}

// Does not follow SetVoiceMode: after SetVoiceMode(2) this still gives 0 unless the test answers
// it. ISocialWindows::GetVoiceMode is asked under another name, so a test of code that reads both
// has to answer both.
int CFakeChatWindow::GetVoiceMode() const
{
    return FaceAnswer<int>("IChatWindow::GetVoiceMode", {});
}

void CFakeChatWindow::ShowVoiceOptions(int open)
{
    NoteFaceCall("IChatWindow::ShowVoiceOptions", open);
}

void CFakeChatWindow::UpdateVolumeThumb()
{
    NoteFaceCall("IChatWindow::UpdateVolumeThumb");
}

BOOL CFakeChatWindow::IsDuelAccepted() const
{
    return FaceAnswer<BOOL>("IChatWindow::IsDuelAccepted", {});
}

int CFakeChatWindow::GetTradeAcceptance() const
{
    return FaceAnswer<int>("IChatWindow::GetTradeAcceptance", {});
}

// Hands on the raw bytes and leaves ownComment alone, so GetOwnComment keeps returning what the
// test put in that field.
void CFakeChatWindow::SetOwnComment(std::span<const uint8_t> comment)
{
    NoteFaceCall("IChatWindow::SetOwnComment", comment);
}

void CFakeChatWindow::OpenShopBuilding()
{
    NoteFaceCall("IChatWindow::OpenShopBuilding");
}

// Both array parameters are really pointers, so the 6 in the signature is not enforced: the caller
// must pass two non-null buffers with room for at least six floats. The call leaves no note and
// cannot be answered. Writing the zeros matters because the caller would otherwise read its own
// uninitialised arrays.
void CFakeChatWindow::GetLayouts(float systemMessage[6], float chat[6]) const
{
    std::fill(systemMessage, systemMessage + 6, 0.0f);
    std::fill(chat, chat + 6, 0.0f);
}

void CFakeChatBalloonWindow::Render()
{
    NoteFaceCall("IChatBalloonWindow::Render");
}

void CFakeChatBalloonWindow::DrawFrame(int x, int y, int width, int height)
{
    NoteFaceCall("IChatBalloonWindow::DrawFrame", x, y, width, height);
}

// The length is noted as given and is not compared with the text, so a mismatch between the two
// shows up only if the test checks for it.
void CFakeChatBalloonWindow::AddBalloon(const char* name, const char* text, int length)
{
    NoteFaceCall("IChatBalloonWindow::AddBalloon", name, text, length);
}

// Follows the chat window's pattern under its own interface name. An answer set for
// IChatWindow::WndProc does not name this one, so each window's message result is steered
// separately.
int CFakeCommunityWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("ICommunityWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("ICommunityWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeCommunityWindow::Render()
{
    NoteFaceCall("ICommunityWindow::Render");
}

void CFakeCommunityWindow::Tick()
{
    NoteFaceCall("ICommunityWindow::Tick");
}

BOOL CFakeCommunityWindow::IsShown() const
{
    return FaceAnswer<BOOL>("ICommunityWindow::IsShown", {});
}

void CFakeCommunityWindow::SetShown(BOOL shown)
{
    NoteFaceCall("ICommunityWindow::SetShown", shown);
}

int CFakeCommunityWindow::IsVoiceCall() const
{
    return FaceAnswer<int>("ICommunityWindow::IsVoiceCall", {});
}

// Asked under a different name from IGuildWindow::GetOwnRank. Code that reads the rank from both
// windows sees one value only if the test answers both; with just one answered as 2, the other
// stays 0.
int CFakeCommunityWindow::GetOwnGuildRank() const
{
    return FaceAnswer<int>("ICommunityWindow::GetOwnGuildRank", {});
}

// No request leaves the fake and no reply follows. A test that needs the reply has to deliver it
// itself, for instance by calling the code that leads to OnUserInfo.
void CFakeCommunityWindow::SendGetUserInfo(uint32_t characterNumber)
{
    NoteFaceCall("ICommunityWindow::SendGetUserInfo", characterNumber);
}

void CFakeCommunityWindow::OnUserInfo(std::span<const uint8_t> body)
{
    NoteFaceCall("ICommunityWindow::OnUserInfo", body);
}

void CFakeCommunityWindow::ApplyPendingInfoOption()
{
    NoteFaceCall("ICommunityWindow::ApplyPendingInfoOption");
}

// The fake holds no selection and the method takes no argument, so the note shows that a kick was
// asked for but not of whom. TransferLeaderToSelected is alike.
void CFakeCommunityWindow::KickSelectedMember()
{
    NoteFaceCall("ICommunityWindow::KickSelectedMember");
}

void CFakeCommunityWindow::TransferLeaderToSelected()
{
    NoteFaceCall("ICommunityWindow::TransferLeaderToSelected");
}

void CFakeCommunityWindow::CancelGuildApplication()
{
    NoteFaceCall("ICommunityWindow::CancelGuildApplication");
}

void CFakeCommunityWindow::SetInfoSecret(int secret)
{
    NoteFaceCall("ICommunityWindow::SetInfoSecret", secret);
}

void CFakeCommunityWindow::ToggleInfoOpenWindow(int placement)
{
    NoteFaceCall("ICommunityWindow::ToggleInfoOpenWindow", placement);
}

// Passes the pointer on without reading through it, so a null info does no harm in this body.
// GetGuildInfo does not return it afterwards.
void CFakeGuildWindow::SetGuildInfo(const GUILD_INFO_RECORD* info, int isNew)
{
    NoteFaceCall("IGuildWindow::SetGuildInfo", info, isNew);
}

// Gives null until answered, so callers must check before use. An answered pointer refers to a
// record the test owns: it has to outlive its users, and since it is not const, the code under
// test can write into it.
GUILD_INFO_RECORD* CFakeGuildWindow::GetGuildInfo()
{
    NoteFaceCall("IGuildWindow::GetGuildInfo");
    return FaceAnswer<GUILD_INFO_RECORD*>("IGuildWindow::GetGuildInfo", {});
}

void CFakeGuildWindow::OnGuildCreated(uint32_t guildNumber)
{
    NoteFaceCall("IGuildWindow::OnGuildCreated", guildNumber);
}

// Builds no roster: after AddMember, FindMember still gives null and Members is still empty. A
// test that needs a member present answers those two names.
void CFakeGuildWindow::AddMember(const GUILD_MEMBER_RECORD& member, uint32_t ownNumber)
{
    NoteFaceCall("IGuildWindow::AddMember", member, ownNumber);
}

// The number goes to the record and to the lookup alike. The fallback is null, the not-found case
// that callers have to handle.
GUILD_MEMBER_RECORD* CFakeGuildWindow::FindMember(uint32_t characterNumber)
{
    NoteFaceCall("IGuildWindow::FindMember", characterNumber);
    return FaceAnswer<GUILD_MEMBER_RECORD*>("IGuildWindow::FindMember", {}, characterNumber);
}

void CFakeGuildWindow::RemoveMember(uint32_t characterNumber)
{
    NoteFaceCall("IGuildWindow::RemoveMember", characterNumber);
}

// The fallback is an empty span, so a loop over it runs zero times. A span owns nothing, so an
// answer must view storage that the test keeps alive while the code under test walks it.
std::span<GUILD_MEMBER_RECORD> CFakeGuildWindow::Members()
{
    NoteFaceCall("IGuildWindow::Members");
    return FaceAnswer<std::span<GUILD_MEMBER_RECORD>>("IGuildWindow::Members", {});
}

int CFakeGuildWindow::GetOwnRank() const
{
    return FaceAnswer<int>("IGuildWindow::GetOwnRank", {});
}

void CFakeGuildWindow::SetOwnRank(int rank)
{
    NoteFaceCall("IGuildWindow::SetOwnRank", rank);
}

// uint8_t is a character type on the usual compilers. The cast hands the rank on as an int, so 3
// is treated as the number 3 and not as the character with code 3. SetMemberState does the same
// for its flag.
void CFakeGuildWindow::SetMemberRank(uint32_t characterNumber, uint8_t rank, uint32_t ownNumber)
{
    NoteFaceCall("IGuildWindow::SetMemberRank", characterNumber, static_cast<int>(rank), ownNumber);
}

void CFakeGuildWindow::SetMemberState(uint32_t characterNumber, uint8_t online)
{
    NoteFaceCall("IGuildWindow::SetMemberState", characterNumber, static_cast<int>(online));
}

void CFakeGuildWindow::SetNotice(const std::string& notice)
{
    NoteFaceCall("IGuildWindow::SetNotice", notice);
}

void CFakeGuildWindow::SetMemberCapacity(uint32_t capacity)
{
    NoteFaceCall("IGuildWindow::SetMemberCapacity", capacity);
}

// A reference to an array of exactly three keeps the length in the type. A plain pointer parameter
// would lose it, and the record call would receive just an address.
void CFakeGuildWindow::SetMembership(const uint32_t (&values)[3])
{
    NoteFaceCall("IGuildWindow::SetMembership", values);
}

void CFakeGuildWindow::SetMemberVoiceByName(const char* name, int talkRight)
{
    NoteFaceCall("IGuildWindow::SetMemberVoiceByName", name, talkRight);
}

void CFakeGuildWindow::ClearVoiceProgramFlags()
{
    NoteFaceCall("IGuildWindow::ClearVoiceProgramFlags");
}

void CFakeGuildWindow::ClearMemberVoiceByName(const char* name)
{
    NoteFaceCall("IGuildWindow::ClearMemberVoiceByName", name);
}

// Identifies the member by number, while the two ByName methods use the name. The fake does not
// map one to the other, so a test has to look for the form its code really calls.
void CFakeGuildWindow::SetMemberVoice(uint32_t characterNumber, uint32_t code)
{
    NoteFaceCall("IGuildWindow::SetMemberVoice", characterNumber, code);
}

void CFakeGuildWindow::SetVoiceCall(int on)
{
    NoteFaceCall("IGuildWindow::SetVoiceCall", on);
}

int CFakeGuildWindow::IsVoiceCall() const
{
    return FaceAnswer<int>("IGuildWindow::IsVoiceCall", {});
}

void CFakeGuildWindow::SendVoiceMemberState(uint32_t characterNumber)
{
    NoteFaceCall("IGuildWindow::SendVoiceMemberState", characterNumber);
}

uint32_t CFakeGuildWindow::GetLeaderNumber() const
{
    return FaceAnswer<uint32_t>("IGuildWindow::GetLeaderNumber", {});
}

bool CFakeGuildWindow::IsWarehouseDrawAllowed() const
{
    return FaceAnswer<bool>("IGuildWindow::IsWarehouseDrawAllowed", {});
}

void CFakeGuildWindow::LoadGuildMark(const std::string& guildName)
{
    NoteFaceCall("IGuildWindow::LoadGuildMark", guildName);
}

void CFakeGuildWindow::DrawGuildBadge(int x, int y, uint32_t guildNumber, uint32_t characterNumber)
{
    NoteFaceCall("IGuildWindow::DrawGuildBadge", x, y, guildNumber, characterNumber);
}

// Notes the position but not the incoming text. Picking fails by default; a test answers true to
// make the point hit a name.
bool CFakeGuildWindow::PickPilotNameAt(int x, int y, std::string& input)
{
    NoteFaceCall("IGuildWindow::PickPilotNameAt", x, y);
    const bool picked = FaceAnswer<bool>("IGuildWindow::PickPilotNameAt", false, x, y);
    // The text is replaced as a whole, not appended to: with "hello" in input, a successful pick
    // leaves just "Picked_". On a miss the caller's text stays as it was, so input must already
    // hold something valid.
    if (picked) input = "Picked_";
    return picked;
}

// The applicant arrives by value, so later changes to the caller's own object cannot alter what is
// noted here.
void CFakeGuildRecruitPages::AddApplicant(GUILD_APPLICANT applicant)
{
    NoteFaceCall("IGuildRecruitPages::AddApplicant", applicant);
}

void CFakeGuildRecruitPages::SendGetIntroduction()
{
    NoteFaceCall("IGuildRecruitPages::SendGetIntroduction");
}

void CFakeGuildRecruitPages::SetIntroduction(std::string text)
{
    NoteFaceCall("IGuildRecruitPages::SetIntroduction", text);
}

void CFakeGuildRecruitPages::SetSelfIntroduction(std::span<const uint8_t> record)
{
    NoteFaceCall("IGuildRecruitPages::SetSelfIntroduction", record);
}

void CFakeGuildRecruitPages::AddIntroduction(GUILD_INTRODUCTION introduction)
{
    NoteFaceCall("IGuildRecruitPages::AddIntroduction", introduction);
}

// Marks the end of a search by a note alone. The fake does not check that introductions came
// first, so a test of that order compares the notes.
void CFakeGuildRecruitPages::OnSearchDone()
{
    NoteFaceCall("IGuildRecruitPages::OnSearchDone");
}

void CFakeGuildRecruitPages::SendApplication()
{
    NoteFaceCall("IGuildRecruitPages::SendApplication");
}

// The parameter binds only to an array of exactly 20 characters. A literal such as "Ann", an array
// of 4, does not compile here, so tests have to build a full name buffer.
void CFakeFriendListWindow::AddFriend(const char (&name)[20], uint8_t state)
{
    NoteFaceCall("IFriendListWindow::AddFriend", name, state);
}

void CFakeFriendListWindow::ClearFriends()
{
    NoteFaceCall("IFriendListWindow::ClearFriends");
}

void CFakeFriendListWindow::RemoveFriend(const char (&name)[20])
{
    NoteFaceCall("IFriendListWindow::RemoveFriend", name);
}

void CFakeFriendListWindow::SetFriendState(const char (&name)[20], uint8_t state)
{
    NoteFaceCall("IFriendListWindow::SetFriendState", name, state);
}

// Not derived from AddFriend or RemoveFriend: a name just added is still no friend until the test
// answers true.
bool CFakeFriendListWindow::IsFriend(const char (&name)[20]) const
{
    return FaceAnswer<bool>("IFriendListWindow::IsFriend", {}, name);
}

void CFakeFriendListWindow::SetInserterName(const char* name)
{
    NoteFaceCall("IFriendListWindow::SetInserterName", name);
}

// Neither SetInserterName nor ClearInserterName affects this. The fallback is a
// default-constructed string.
std::string CFakeFriendListWindow::GetInserterName() const
{
    return FaceAnswer<std::string>("IFriendListWindow::GetInserterName", {});
}

void CFakeFriendListWindow::ClearInserterName()
{
    NoteFaceCall("IFriendListWindow::ClearInserterName");
}

void CFakeFriendListWindow::DeleteSelected()
{
    NoteFaceCall("IFriendListWindow::DeleteSelected");
}

void CFakeRejectListWindow::AddEntry(std::string name, const CDateTime& date)
{
    NoteFaceCall("IRejectListWindow::AddEntry", name, date);
}

void CFakeRejectListWindow::RemoveEntry(const std::string& name)
{
    NoteFaceCall("IRejectListWindow::RemoveEntry", name);
}

// CFakeSocialWindows::IsRejectedName asks this for its own fallback, so one answer set here can
// steer both. AddEntry alone does not make a name count as contained.
bool CFakeRejectListWindow::Contains(const char* name) const
{
    return FaceAnswer<bool>("IRejectListWindow::Contains", {}, name);
}

void CFakeRejectListWindow::DeleteSelected()
{
    NoteFaceCall("IRejectListWindow::DeleteSelected");
}

// Only notes the page. Letters and the done calls do not follow by themselves, so a test plays the
// server's part by feeding them in.
void CFakeMailWindow::SendLetterRequestTitle(int page)
{
    NoteFaceCall("IMailWindow::SendLetterRequestTitle", page);
}

void CFakeMailWindow::AddLetter(MAIL_LETTER letter)
{
    NoteFaceCall("IMailWindow::AddLetter", letter);
}

void CFakeMailWindow::OnLetterTitlesDone()
{
    NoteFaceCall("IMailWindow::OnLetterTitlesDone");
}

void CFakeMailWindow::OnAllLettersDone()
{
    NoteFaceCall("IMailWindow::OnAllLettersDone");
}

void CFakeMailWindow::ShowLetter(int kind, uint32_t keyFirst, uint32_t keySecond, std::string text)
{
    NoteFaceCall("IMailWindow::ShowLetter", kind, keyFirst, keySecond, text);
}

void CFakeMailWindow::ClearLetter()
{
    NoteFaceCall("IMailWindow::ClearLetter");
}

// This and the other methods here that take a body pass the bytes on unparsed and check no length.
// A short or empty body is therefore noted and not refused, and a test of parsing needs the real
// window behind the holder's pointer.
void CFakeChatRoomWindow::OnRoomCreated(std::span<const uint8_t> body)
{
    NoteFaceCall("IChatRoomWindow::OnRoomCreated", body);
}

void CFakeChatRoomWindow::SetRoomList(std::span<const uint8_t> body)
{
    NoteFaceCall("IChatRoomWindow::SetRoomList", body);
}

void CFakeChatRoomWindow::OnJoined(std::span<const uint8_t> body)
{
    NoteFaceCall("IChatRoomWindow::OnJoined", body);
}

void CFakeChatRoomWindow::OnMemberLeft(std::span<const uint8_t> body)
{
    NoteFaceCall("IChatRoomWindow::OnMemberLeft", body);
}

void CFakeChatRoomWindow::OnMemberBanned(std::span<const uint8_t> body)
{
    NoteFaceCall("IChatRoomWindow::OnMemberBanned", body);
}

void CFakeChatRoomWindow::SetRoomName(std::span<const uint8_t> body)
{
    NoteFaceCall("IChatRoomWindow::SetRoomName", body);
}

void CFakeChatRoomWindow::UpdateControls(std::span<const uint8_t> body)
{
    NoteFaceCall("IChatRoomWindow::UpdateControls", body);
}

void CFakeChatRoomWindow::OnPasswordChanged(std::span<const uint8_t> body)
{
    NoteFaceCall("IChatRoomWindow::OnPasswordChanged", body);
}

void CFakeChatRoomWindow::SetMaxMember(std::span<const uint8_t> body)
{
    NoteFaceCall("IChatRoomWindow::SetMaxMember", body);
}

void CFakeChatRoomWindow::SetMemberInfo(std::span<const uint8_t> body)
{
    NoteFaceCall("IChatRoomWindow::SetMemberInfo", body);
}

void CFakeChatRoomWindow::SetOtherMemberInfo(std::span<const uint8_t> body)
{
    NoteFaceCall("IChatRoomWindow::SetOtherMemberInfo", body);
}

void CFakeChatRoomWindow::LeaveForArena()
{
    NoteFaceCall("IChatRoomWindow::LeaveForArena");
}

void CFakeFormationWindow::AddPartyInfo(std::span<const uint8_t> list)
{
    NoteFaceCall("IFormationWindow::AddPartyInfo", list);
}

// Unlike most questions this is noted and takes no answer: the test fills pageRecord instead. The
// span covers the whole array, so its size is 60 even when nothing was written, and it is a live
// view that ends with the fake.
std::span<const uint8_t> CFakeFormationWindow::GetPartyInfo() const
{
    NoteFaceCall("IFormationWindow::GetPartyInfo");
    return pageRecord;
}

// Does not copy into pageRecord, so GetPartyInfo keeps showing what the test wrote there.
void CFakeFormationWindow::SetPartyInfo(std::span<const uint8_t> record)
{
    NoteFaceCall("IFormationWindow::SetPartyInfo", record);
}

bool CFakeFormationWindow::IsWaitingAnswer() const
{
    return FaceAnswer<bool>("IFormationWindow::IsWaitingAnswer", {});
}

// IsWaitingAnswer does not turn true after this, nor does ResetRequest turn it back; the test
// answers it to match the step it is playing.
void CFakeFormationWindow::SetWaitingAnswer()
{
    NoteFaceCall("IFormationWindow::SetWaitingAnswer");
}

void CFakeFormationWindow::ResetRequest()
{
    NoteFaceCall("IFormationWindow::ResetRequest");
}

void CFakeFormationWindow::SetRequestState(int state)
{
    NoteFaceCall("IFormationWindow::SetRequestState", state);
}

void CFakeFormationWindow::SetFormationFlight(int flag)
{
    NoteFaceCall("IFormationWindow::SetFormationFlight", flag);
}

void CFakeFormationWindow::CreateFormation()
{
    NoteFaceCall("IFormationWindow::CreateFormation");
}

void CFakeFormationWindow::LeaveFormation()
{
    NoteFaceCall("IFormationWindow::LeaveFormation");
}

void CFakeFormationWindow::SendLeaveFromArena()
{
    NoteFaceCall("IFormationWindow::SendLeaveFromArena");
}

// The two number halves are noted as separate arguments and are not joined, so an expectation has
// to list both in this order.
void CFakeFormationWindow::JoinFormation(int mode, uint32_t numberLow, uint32_t numberHigh)
{
    NoteFaceCall("IFormationWindow::JoinFormation", mode, numberLow, numberHigh);
}

void CFakeFormationWindow::SendInvite(const std::string& name)
{
    NoteFaceCall("IFormationWindow::SendInvite", name);
}

// The null test has to come before the dereference. Null and an empty text both record "", while
// "1234" records "password", so a test can tell whether a password was given but not which one.
void CFakeFormationWindow::JoinSelectedFree(const char* password)
{
    // A password is a secret: the record tells only whether one came.
    NoteFaceCall("IFormationWindow::JoinSelectedFree", password && *password ? "password" : "");
}

// Works like the guild window's PickPilotNameAt under its own name: both write the same text on a
// hit, so a test tells them apart by the note, not by the input.
bool CFakeFormationWindow::PickNearestPilotName(int px, int py, std::string& input)
{
    NoteFaceCall("IFormationWindow::PickNearestPilotName", px, py);
    const bool picked = FaceAnswer<bool>("IFormationWindow::PickNearestPilotName", false, px, py);
    if (picked) input = "Picked_";
    return picked;
}

void CFakeFormationCreateWindow::Show()
{
    NoteFaceCall("IFormationCreateWindow::Show");
}

void CFakeFormationCreateWindow::SetFormationState(int state)
{
    NoteFaceCall("IFormationCreateWindow::SetFormationState", state);
}

bool CFakeFormationCreateWindow::IsMissionHelp() const
{
    return FaceAnswer<bool>("IFormationCreateWindow::IsMissionHelp", false);
}

void CFakeFormationCreateWindow::SetHelpRequest(uint32_t value1, uint32_t value2)
{
    NoteFaceCall("IFormationCreateWindow::SetHelpRequest", value1, value2);
}

// value comes in by reference, but this body assigns nothing to it; the caller should expect its
// own number back with the answer, which is false by default.
bool CFakeFormationCreateWindow::EndMissionHelp(uint32_t& value)
{
    NoteFaceCall("IFormationCreateWindow::EndMissionHelp", value);
    return FaceAnswer<bool>("IFormationCreateWindow::EndMissionHelp", {}, value);
}

void CFakeFormationCreateWindow::PrepareMissionFormation(const char* title)
{
    NoteFaceCall("IFormationCreateWindow::PrepareMissionFormation", title);
}

void CFakePartyRecommendWindow::AddMember(std::span<const uint8_t> record)
{
    NoteFaceCall("IPartyRecommendWindow::AddMember", record);
}

// Leaves the message unconsumed unless answered, so this fake does not hold back input meant for
// another window.
int CFakeVoiceChatMenuWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IVoiceChatMenuWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IVoiceChatMenuWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeVoiceChatMenuWindow::Render()
{
    NoteFaceCall("IVoiceChatMenuWindow::Render");
}

void CFakeVoiceChatMenuWindow::Tick()
{
    NoteFaceCall("IVoiceChatMenuWindow::Tick");
}

BOOL CFakeVoiceChatMenuWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IVoiceChatMenuWindow::IsShown", {});
}

void CFakeVoiceChatMenuWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IVoiceChatMenuWindow::SetShown", shown);
}

void CFakeVoiceChatMenuWindow::ClearSelection()
{
    NoteFaceCall("IVoiceChatMenuWindow::ClearSelection");
}

void CFakeUserInfoWindow::ClearPendingDuel()
{
    NoteFaceCall("IUserInfoWindow::ClearPendingDuel");
}

// Returns the pointer, not the address of chatWindow, so a test's replacement takes effect on the
// next call. Looking up a window leaves no note, and the other accessors below work alike. Callers
// do not own the result.
IChatWindow* CFakeSocialWindows::ChatWindow()
{
    return chatWindowFace;
}

IChatBalloonWindow* CFakeSocialWindows::ChatBalloonWindow()
{
    return chatBalloonWindowFace;
}

ICommunityWindow* CFakeSocialWindows::CommunityWindow()
{
    return communityWindowFace;
}

IGuildWindow* CFakeSocialWindows::GuildWindow()
{
    return guildWindowFace;
}

IGuildRecruitPages* CFakeSocialWindows::GuildRecruitPages()
{
    return guildRecruitPagesFace;
}

IFriendListWindow* CFakeSocialWindows::FriendListWindow()
{
    return friendListWindowFace;
}

IRejectListWindow* CFakeSocialWindows::RejectListWindow()
{
    return rejectListWindowFace;
}

IMailWindow* CFakeSocialWindows::MailWindow()
{
    return mailWindowFace;
}

IChatRoomWindow* CFakeSocialWindows::ChatRoomWindow()
{
    return chatRoomWindowFace;
}

IFormationWindow* CFakeSocialWindows::FormationWindow()
{
    return formationWindowFace;
}

IFormationCreateWindow* CFakeSocialWindows::FormationCreateWindow()
{
    return formationCreateWindowFace;
}

IPartyRecommendWindow* CFakeSocialWindows::PartyRecommendWindow()
{
    return partyRecommendWindowFace;
}

IVoiceChatMenuWindow* CFakeSocialWindows::VoiceChatMenuWindow()
{
    return voiceChatMenuWindowFace;
}

IWindow* CFakeSocialWindows::PlayerMenuWindow()
{
    return playerMenuWindowFace;
}

IUserInfoWindow* CFakeSocialWindows::UserInfoWindow()
{
    return userInfoWindowFace;
}

IWindow* CFakeSocialWindows::SpeakerTickerWindow()
{
    return speakerTickerWindowFace;
}

IWindow* CFakeSocialWindows::RankingWindow()
{
    return rankingWindowFace;
}

// Independent of both SetFormationRequestState and the formation window's SetRequestState. A test
// that sets state 1 through either still reads 0 here until it answers this name.
int CFakeSocialWindows::GetFormationRequestState() const
{
    return FaceAnswer<int>("ISocialWindows::GetFormationRequestState", {});
}

void CFakeSocialWindows::SetFormationRequestState(int state)
{
    NoteFaceCall("ISocialWindows::SetFormationRequestState", state);
}

uint32_t CFakeSocialWindows::GetCurrentChatRoom() const
{
    return FaceAnswer<uint32_t>("ISocialWindows::GetCurrentChatRoom", {});
}

// Unless answered, as the holder does: whether its reject list holds the name.
bool CFakeSocialWindows::IsRejectedName(const char* name) const
{
    // Read from the pointer, not from the rejectListWindow member, so a real list put there by the
    // test is the one consulted.
    const IRejectListWindow* rejects = rejectListWindowFace;
    // The fallback is worked out before FaceAnswer runs, so Contains is called even when the test
    // has answered this name. The order of the && chain matters: a null list or a null name stops
    // it first and gives false. With both present and Contains answering true, the result is true
    // unless this name is answered false.
    return FaceAnswer<bool>("ISocialWindows::IsRejectedName", rejects && name && rejects->Contains(name),
                            name);
}

// Does not touch speakerTickerWindow; the message appears only as this note.
void CFakeSocialWindows::AddSpeakerMessage(const char* text, int kind, int flag)
{
    NoteFaceCall("ISocialWindows::AddSpeakerMessage", text, kind, flag);
}

int CFakeSocialWindows::GetVoiceMode() const
{
    return FaceAnswer<int>("ISocialWindows::GetVoiceMode", 0);
}

void CFakeSocialWindows::OnChatHotKey()
{
    NoteFaceCall("ISocialWindows::OnChatHotKey");
}

void CFakeSocialWindows::SetVoiceChatActive(int on)
{
    NoteFaceCall("ISocialWindows::SetVoiceChatActive", on);
}

int CFakeSocialWindows::IsVoiceChatActive() const
{
    return FaceAnswer<int>("ISocialWindows::IsVoiceChatActive", {});
}

// No clamping: a volume of 250 is noted as 250, so a range rule has to be tested in the calling
// code.
void CFakeSocialWindows::SetVoiceVolume(int volume)
{
    NoteFaceCall("ISocialWindows::SetVoiceVolume", volume);
}

// Not taken from the voice menu fake. Answering IVoiceChatMenuWindow::IsShown leaves this FALSE,
// so code that uses both questions needs two answers.
BOOL CFakeSocialWindows::IsVoiceMenuShown() const
{
    return FaceAnswer<BOOL>("ISocialWindows::IsVoiceMenuShown", {});
}

// Does not forward to the community window, so no ICommunityWindow::Render note follows.
// RenderRankingWindow likewise leaves the ranking window uncalled.
void CFakeSocialWindows::RenderCommunityWindow()
{
    NoteFaceCall("ISocialWindows::RenderCommunityWindow");
}

void CFakeSocialWindows::RenderRankingWindow()
{
    NoteFaceCall("ISocialWindows::RenderRankingWindow");
}
