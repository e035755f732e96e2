/*
 * Declares fake classes for the social window interfaces and a holder, CFakeSocialWindows, that
 * owns one object of each. Code under test asks the holder for a window and calls it through its
 * interface, while the test reaches the concrete fakes directly, since their members are public.
 * Little state lives here: two fields of the chat fake, one page record in the formation fake and
 * the holder's pointers; other results come from answers set by name. The methods are marked
 * override, so a changed interface signature stops the build here instead of leaving a fake method
 * uncalled.
 */
#pragma once
// Fakes of chat, community, guild, friends, mail and formation, recording into the face record
// (support/FakeFaceRecord.h). The family hands out its fake windows; a test points a
// `...Face` member at a real window or at null to change that.

#include "faces/SocialWindows.h"
#include "support/FakeFaceRecord.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

// A test steers it in two ways: the fields at the end feed GetOwnComment and GetLine, and named
// answers feed the questions asked through FaceAnswer. GetShownLineTexts and GetLayouts give fixed
// results, empty and zero, that neither way changes. A test that needs real text or geometry has
// to use another IChatWindow.
class CFakeChatWindow : public IChatWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    BOOL IsInputOpen() const override;
    void LeaveInputLine() override;
    void AddLine(int type, const char* text, DWORD colour, void* name1, void* name2) override;
    size_t GetLineCount() const override;
    const CHAT_LINE& GetLine(size_t index) const override;
    std::vector<std::string> GetShownLineTexts(size_t count) const override;
    int GetLineAreaHeight() const override;
    int SystemMessageProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    int VoiceOptionsProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    int MacroPanelProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void RenderSystemMessageWindow() override;
    void RenderWhisperBars() override;
    void RenderMenuList() override;
    void RenderVoiceOptions() override;
    void RenderMacroPanel() override;
    BOOL IsMenuListOpen() const override;
    void SetFullInterface(int on) override;
    void EnableArenaTab(int on) override;
    void EnableChatRoomTab(int on) override;
    void SetVoiceMode(int mode) override;
    int GetVoiceMode() const override;
    void ShowVoiceOptions(int open) override;
    void UpdateVolumeThumb() override;
    BOOL IsDuelAccepted() const override;
    int GetTradeAcceptance() const override;
    void SetOwnComment(std::span<const uint8_t> comment) override;
    // Returns the field by reference and leaves no note. A caller that keeps the reference sees
    // later edits by the test and must not use it after the fake is gone.
    const std::string& GetOwnComment() const override { return ownComment; }
    void OpenShopBuilding() override;
    void GetLayouts(float systemMessage[6], float chat[6]) const override;
    // Starts empty. No method of this class writes it, so a test assigns it before running code
    // that reads the comment.
    std::string ownComment;
    // The type strips const and the reference from what GetLine returns, which leaves a plain
    // CHAT_LINE the test can fill in. It has to be a member because GetLine returns a reference,
    // and a local object would be gone by the time the caller read it. The braces value-initialise
    // it.
    std::remove_cvref_t<const CHAT_LINE&> m_GetLineValue{};
};

// Has actions only, so there is nothing to answer; a test looks at the notes.
class CFakeChatBalloonWindow : public IChatBalloonWindow
{
public:
    void Render() override;
    void DrawFrame(int x, int y, int width, int height) override;
    void AddBalloon(const char* name, const char* text, int length) override;
};

// Keeps neither a selection nor user information. Methods that act on the selected member record
// the bare call, and the replies passed to OnUserInfo are not stored.
class CFakeCommunityWindow : public ICommunityWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    int IsVoiceCall() const override;
    int GetOwnGuildRank() const override;
    void SendGetUserInfo(uint32_t characterNumber) override;
    void OnUserInfo(std::span<const uint8_t> body) override;
    void ApplyPendingInfoOption() override;
    void KickSelectedMember() override;
    void TransferLeaderToSelected() override;
    void CancelGuildApplication() override;
    void SetInfoSecret(int secret) override;
    void ToggleInfoOpenWindow(int placement) override;
};

// Keeps no guild and no member list. GetGuildInfo, FindMember and Members each leave a note and
// then ask for an answer, while the const getters just ask. Records handed out by an answer belong
// to the test.
class CFakeGuildWindow : public IGuildWindow
{
public:
    void SetGuildInfo(const GUILD_INFO_RECORD* info, int isNew) override;
    GUILD_INFO_RECORD* GetGuildInfo() override;
    void OnGuildCreated(uint32_t guildNumber) override;
    void AddMember(const GUILD_MEMBER_RECORD& member, uint32_t ownNumber) override;
    GUILD_MEMBER_RECORD* FindMember(uint32_t characterNumber) override;
    void RemoveMember(uint32_t characterNumber) override;
    std::span<GUILD_MEMBER_RECORD> Members() override;
    int GetOwnRank() const override;
    void SetOwnRank(int rank) override;
    void SetMemberRank(uint32_t characterNumber, uint8_t rank, uint32_t ownNumber) override;
    void SetMemberState(uint32_t characterNumber, uint8_t online) override;
    void SetNotice(const std::string& notice) override;
    void SetMemberCapacity(uint32_t capacity) override;
    void SetMembership(const uint32_t (&values)[3]) override;
    void SetMemberVoiceByName(const char* name, int talkRight) override;
    void ClearMemberVoiceByName(const char* name) override;
    void ClearVoiceProgramFlags() override;
    void SetMemberVoice(uint32_t characterNumber, uint32_t code) override;
    void SetVoiceCall(int on) override;
    int IsVoiceCall() const override;
    void SendVoiceMemberState(uint32_t characterNumber) override;
    uint32_t GetLeaderNumber() const override;
    bool IsWarehouseDrawAllowed() const override;
    void LoadGuildMark(const std::string& guildName) override;
    void DrawGuildBadge(int x, int y, uint32_t guildNumber, uint32_t characterNumber) override;
    // Returns whether a name was hit, and input is written only in that case, so callers should
    // look at the result before they trust the text.
    bool PickPilotNameAt(int x, int y, std::string& input) override;
};

// Has no getters, so a test judges the recruiting flow by the notes and their order.
// SendGetIntroduction does not lead to SetIntroduction unless the test makes that call.
class CFakeGuildRecruitPages : public IGuildRecruitPages
{
public:
    void AddApplicant(GUILD_APPLICANT applicant) override;
    void SendGetIntroduction() override;
    void SetIntroduction(std::string text) override;
    void SetSelfIntroduction(std::span<const uint8_t> record) override;
    void AddIntroduction(GUILD_INTRODUCTION introduction) override;
    void OnSearchDone() override;
    void SendApplication() override;
};

// The names passed by reference have a fixed size of 20, which the compiler checks. The inserter
// name is the exception: it comes in as a plain pointer and goes out as a string.
class CFakeFriendListWindow : public IFriendListWindow
{
public:
    void AddFriend(const char (&name)[20], uint8_t state) override;
    void ClearFriends() override;
    void RemoveFriend(const char (&name)[20]) override;
    void SetFriendState(const char (&name)[20], uint8_t state) override;
    bool IsFriend(const char (&name)[20]) const override;
    void SetInserterName(const char* name) override;
    std::string GetInserterName() const override;
    void ClearInserterName() override;
    void DeleteSelected() override;
};

// Stores no entries. Contains is the one question, and its answer also reaches the holder's
// IsRejectedName through rejectListWindowFace.
class CFakeRejectListWindow : public IRejectListWindow
{
public:
    void AddEntry(std::string name, const CDateTime& date) override;
    void RemoveEntry(const std::string& name) override;
    bool Contains(const char* name) const override;
    void DeleteSelected() override;
};

// Notes mail traffic without keeping letters. AddLetter and ShowLetter take their data by value,
// so callers may move into them and need not keep the source alive.
class CFakeMailWindow : public IMailWindow
{
public:
    void SendLetterRequestTitle(int page) override;
    void AddLetter(MAIL_LETTER letter) override;
    void OnLetterTitlesDone() override;
    void OnAllLettersDone() override;
    void ShowLetter(int kind, uint32_t keyFirst, uint32_t keySecond, std::string text) override;
    void ClearLetter() override;
};

// The bodies are spans, which only borrow the caller's bytes: the buffer has to stay valid for the
// length of the call. There is no question here, so the fake cannot tell the code under test which
// room it is in; the holder's GetCurrentChatRoom does that.
class CFakeChatRoomWindow : public IChatRoomWindow
{
public:
    void OnRoomCreated(std::span<const uint8_t> body) override;
    void SetRoomList(std::span<const uint8_t> body) override;
    void OnJoined(std::span<const uint8_t> body) override;
    void OnMemberLeft(std::span<const uint8_t> body) override;
    void OnMemberBanned(std::span<const uint8_t> body) override;
    void SetRoomName(std::span<const uint8_t> body) override;
    void UpdateControls(std::span<const uint8_t> body) override;
    void OnPasswordChanged(std::span<const uint8_t> body) override;
    void SetMaxMember(std::span<const uint8_t> body) override;
    void SetMemberInfo(std::span<const uint8_t> body) override;
    void SetOtherMemberInfo(std::span<const uint8_t> body) override;
    void LeaveForArena() override;
};

// Mixes notes, named answers and one field. The page record below is the sole data it gives back
// without an answer, and no method of the class writes to it.
class CFakeFormationWindow : public IFormationWindow
{
public:
    void AddPartyInfo(std::span<const uint8_t> list) override;
    // Views the array below: after pageRecord[0] = 7 the span's first byte is 7 and its size is
    // 60. Untouched bytes read as 0.
    std::span<const uint8_t> GetPartyInfo() const override;
    // The page record GetPartyInfo hands out.
    std::array<uint8_t, 60> pageRecord{};
    void SetPartyInfo(std::span<const uint8_t> record) override;
    bool IsWaitingAnswer() const override;
    void SetWaitingAnswer() override;
    void ResetRequest() override;
    void SetRequestState(int state) override;
    void SetFormationFlight(int flag) override;
    void CreateFormation() override;
    void LeaveFormation() override;
    void SendLeaveFromArena() override;
    void JoinFormation(int mode, uint32_t numberLow, uint32_t numberHigh) override;
    void SendInvite(const std::string& name) override;
    void JoinSelectedFree(const char* password) override;
    bool PickNearestPilotName(int px, int py, std::string& input) override;
};

// Setting and ending mission help do not affect each other or IsMissionHelp, which stays false
// until answered. A test that plays a whole help request has to set the answer for each stage.
class CFakeFormationCreateWindow : public IFormationCreateWindow
{
public:
    void Show() override;
    void SetFormationState(int state) override;
    bool IsMissionHelp() const override;
    void SetHelpRequest(uint32_t value1, uint32_t value2) override;
    // The reference lets an implementation hand a number back; this fake leaves the assignment
    // out, so the caller's value is what gets noted.
    bool EndMissionHelp(uint32_t& value) override;
    void PrepareMissionFormation(const char* title) override;
};

class CFakePartyRecommendWindow : public IPartyRecommendWindow
{
public:
    void AddMember(std::span<const uint8_t> record) override;
};

// Has the same message, drawing and visibility set as the community fake, plus ClearSelection,
// which just leaves a note because no selection is held.
class CFakeVoiceChatMenuWindow : public IVoiceChatMenuWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void ClearSelection() override;
};

// Shows through its one note whether the code under test dropped a pending duel; no duel is
// stored.
class CFakeUserInfoWindow : public IUserInfoWindow
{
public:
    void ClearPendingDuel() override;
};

// Each window appears twice: as a concrete fake that the test sets up, and as an interface pointer
// that the accessor returns. Keep the object in place, because the pointers start out holding
// addresses of its own members and a copy would still point into the first object.
class CFakeSocialWindows : public ISocialWindows
{
public:
    IChatWindow* ChatWindow() override;
    IChatBalloonWindow* ChatBalloonWindow() override;
    ICommunityWindow* CommunityWindow() override;
    IGuildWindow* GuildWindow() override;
    IGuildRecruitPages* GuildRecruitPages() override;
    IFriendListWindow* FriendListWindow() override;
    IRejectListWindow* RejectListWindow() override;
    IMailWindow* MailWindow() override;
    IChatRoomWindow* ChatRoomWindow() override;
    IFormationWindow* FormationWindow() override;
    IFormationCreateWindow* FormationCreateWindow() override;
    IPartyRecommendWindow* PartyRecommendWindow() override;
    IVoiceChatMenuWindow* VoiceChatMenuWindow() override;
    IWindow* PlayerMenuWindow() override;
    IUserInfoWindow* UserInfoWindow() override;
    IWindow* SpeakerTickerWindow() override;
    IWindow* RankingWindow() override;
    int GetFormationRequestState() const override;
    void SetFormationRequestState(int state) override;
    uint32_t GetCurrentChatRoom() const override;
    bool IsRejectedName(const char* name) const override;
    void AddSpeakerMessage(const char* text, int kind, int flag) override;
    int GetVoiceMode() const override;
    void OnChatHotKey() override;
    void SetVoiceChatActive(int on) override;
    int IsVoiceChatActive() const override;
    void SetVoiceVolume(int volume) override;
    BOOL IsVoiceMenuShown() const override;
    void RenderCommunityWindow() override;
    void RenderRankingWindow() override;
    CFakeChatWindow chatWindow;
    // Starts at the fake above it, so the holder works without setup. The pointer does not own its
    // target: a replacement must outlive the code that uses it, and chatWindow itself stays
    // available to the test. The other pairs below follow the same rule.
    IChatWindow* chatWindowFace = &chatWindow;
    CFakeChatBalloonWindow chatBalloonWindow;
    IChatBalloonWindow* chatBalloonWindowFace = &chatBalloonWindow;
    CFakeCommunityWindow communityWindow;
    ICommunityWindow* communityWindowFace = &communityWindow;
    CFakeGuildWindow guildWindow;
    IGuildWindow* guildWindowFace = &guildWindow;
    CFakeGuildRecruitPages guildRecruitPages;
    IGuildRecruitPages* guildRecruitPagesFace = &guildRecruitPages;
    CFakeFriendListWindow friendListWindow;
    IFriendListWindow* friendListWindowFace = &friendListWindow;
    CFakeRejectListWindow rejectListWindow;
    // Read by IsRejectedName as well as by the accessor, so replacing it changes both. Null is
    // allowed there and makes the default result false.
    IRejectListWindow* rejectListWindowFace = &rejectListWindow;
    CFakeMailWindow mailWindow;
    IMailWindow* mailWindowFace = &mailWindow;
    CFakeChatRoomWindow chatRoomWindow;
    IChatRoomWindow* chatRoomWindowFace = &chatRoomWindow;
    CFakeFormationWindow formationWindow;
    IFormationWindow* formationWindowFace = &formationWindow;
    CFakeFormationCreateWindow formationCreateWindow;
    IFormationCreateWindow* formationCreateWindowFace = &formationCreateWindow;
    CFakePartyRecommendWindow partyRecommendWindow;
    IPartyRecommendWindow* partyRecommendWindowFace = &partyRecommendWindow;
    CFakeVoiceChatMenuWindow voiceChatMenuWindow;
    IVoiceChatMenuWindow* voiceChatMenuWindowFace = &voiceChatMenuWindow;
    CFakeWindow playerMenuWindow;
    // Typed as the general IWindow, like the ticker and ranking pointers below, so these three
    // share CFakeWindow instead of having a fake class of their own.
    IWindow* playerMenuWindowFace = &playerMenuWindow;
    CFakeUserInfoWindow userInfoWindow;
    IUserInfoWindow* userInfoWindowFace = &userInfoWindow;
    CFakeWindow speakerTickerWindow;
    IWindow* speakerTickerWindowFace = &speakerTickerWindow;
    CFakeWindow rankingWindow;
    IWindow* rankingWindowFace = &rankingWindow;
};
