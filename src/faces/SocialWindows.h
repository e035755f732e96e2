#pragma once
// The chat and community windows as the lower folders reach them: the chat window and its panels,
// the chat balloons, the community window and its pages (formation, guild and its recruiting,
// friends, rejects, chat room, mail), the voice chat menu, the player menu, the user information,
// the loudspeaker ticker and the ranking.

#include "core/DateTime.h"
#include "core/GbkText.h"
#include "faces/Window.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct GUILD_INFO_RECORD;
struct GUILD_MEMBER_RECORD;

// A line of the chat window's line store.
struct CHAT_LINE
{
    int type = 0;
    std::string text;
    DWORD colour = 0;
};

class IChatWindow : public IWindow
{
public:
    // Writes the input line's prefix that whispers to `name` (a double quote and the name) into
    // `out`, cut to whole characters that fit and terminated; returns its length.
    static int BuildWhisperPrefix(std::string_view name, char* out, size_t size)
    {
        if (size < 2)
        {
            if (size == 1) out[0] = '\0';
            return 0;
        }
        size_t nameLength = 0;
        while (nameLength < name.size())
        {
            const size_t next = nameLength + GbkCharSize(name, nameLength);
            if (1 + next > size - 1) break;
            nameLength = next;
        }
        out[0] = '"';
        std::memcpy(out + 1, name.data(), nameLength);
        out[1 + nameLength] = '\0';
        return static_cast<int>(1 + nameLength);
    }

    // Whether the chat input line is open; while it is, no edit box takes text or keys.
    virtual BOOL IsInputOpen() const = 0;
    // Leaves the input line: its text goes and the input method is switched off.
    virtual void LeaveInputLine() = 0;
    // Adds a line to the tabs that show its type; the names are those the line's sender links to.
    virtual void AddLine(int type, const char* text, DWORD colour, void* name1, void* name2) = 0;
    // The lines it keeps, oldest first.
    virtual size_t GetLineCount() const = 0;
    virtual const CHAT_LINE& GetLine(size_t index) const = 0;
    // What a screenshot records: the texts of the shown tab's line store from the line at the
    // bottom of the view back towards the oldest, newest first, at most `count`; and the height in
    // pixels of the line area they are shown in, lines 15 pixels apart.
    virtual std::vector<std::string> GetShownLineTexts(size_t count) const = 0;
    virtual int GetLineAreaHeight() const = 0;
    // The panels' handlers (2 consumed) and passes.
    virtual int SystemMessageProc(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    virtual int VoiceOptionsProc(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    virtual int MacroPanelProc(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    virtual void RenderSystemMessageWindow() = 0;
    virtual void RenderWhisperBars() = 0;
    virtual void RenderMenuList() = 0;
    virtual void RenderVoiceOptions() = 0;
    virtual void RenderMacroPanel() = 0;
    virtual BOOL IsMenuListOpen() const = 0;
    // The system-message window and the whisper bars follow the full interface.
    virtual void SetFullInterface(int on) = 0;
    // The arena tab is offered while the pilot is in an arena team; the chat room tab while in a room.
    virtual void EnableArenaTab(int on) = 0;
    virtual void EnableChatRoomTab(int on) = 0;
    // The call kind shown (0 none, 1 one-to-one, 2 formation, 3 guild).
    virtual void SetVoiceMode(int mode) = 0;
    virtual int GetVoiceMode() const = 0;
    // Opens (1) or closes the voice options panel; its volume slider follows the game main's volume.
    virtual void ShowVoiceOptions(int open) = 0;
    virtual void UpdateVolumeThumb() = 0;
    // Duel requests are taken (switched by the chat command "/拒绝决斗").
    virtual BOOL IsDuelAccepted() const = 0;
    // 1 accepts trade requests (switched by the chat command "/拒绝交易").
    virtual int GetTradeAcceptance() const = 0;
    // The own comment (1024 bytes as sent).
    virtual void SetOwnComment(std::span<const uint8_t> comment) = 0;
    // The own comment as the own name tag shows it after the name.
    virtual const std::string& GetOwnComment() const = 0;
    // Opens the personal-shop building of the chat window's shop link.
    virtual void OpenShopBuilding() = 0;
    // The two layout blocks the option window stores: the system-message pane's x, y, width and
    // height with the screen's width and height, and the chat window's {0, 0, width, height, 0, 0}.
    virtual void GetLayouts(float systemMessage[6], float chat[6]) const = 0;
    // The shop building waits for the city's building list before it opens.
    virtual bool IsShopRetryPending() const { return false; }
};

// The chat balloons over the pilots, and the balloon frame that framed labels draw behind them.
class IChatBalloonWindow
{
public:
    virtual ~IChatBalloonWindow() = default;
    // The balloons of the pilots who spoke, drawn with the field's markers.
    virtual void Render() = 0;
    // The frame of a balloon with its top-left at (x, y).
    virtual void DrawFrame(int x, int y, int width, int height) = 0;
    // A pilot's region line: the balloon over the pilot, and its list line "[%s]:%s".
    virtual void AddBalloon(const char* name, const char* text, int length) = 0;
};

class ICommunityWindow : public IWindow
{
public:
    // A voice call of the community pages runs.
    virtual int IsVoiceCall() const = 0;
    // The own rank its guild page holds; 1 is the guild commander.
    virtual int GetOwnGuildRank() const = 0;
    // Asks the server for a pilot's user information; the answer, and the pending option applied.
    virtual void SendGetUserInfo(uint32_t characterNumber) = 0;
    virtual void OnUserInfo(std::span<const uint8_t> body) = 0;
    virtual void ApplyPendingInfoOption() = 0;
    // Box operations on the selected member of the guild page.
    virtual void KickSelectedMember() = 0;
    virtual void TransferLeaderToSelected() = 0;
    virtual void CancelGuildApplication() = 0;
    virtual void SetInfoSecret(int secret) = 0;
    // Shows the information-open dialog when hidden (with the placement flag at the screen's right
    // side, else beside this window), or hides it.
    virtual void ToggleInfoOpenWindow(int placement) = 0;
};

// The guild page of the community window: the held guild record, its members, the own rank and
// the guild call flag.
class IGuildWindow
{
public:
    virtual ~IGuildWindow() = default;
    // A record, or none (null) to drop the held one; isNew marks a guild taken for the first time.
    virtual void SetGuildInfo(const GUILD_INFO_RECORD* info, int isNew) = 0;
    // The held record; null without one.
    virtual GUILD_INFO_RECORD* GetGuildInfo() = 0;
    // The guild the pilot just founded: the page asks for its record.
    virtual void OnGuildCreated(uint32_t guildNumber) = 0;
    virtual void AddMember(const GUILD_MEMBER_RECORD& member, uint32_t ownNumber) = 0;
    virtual GUILD_MEMBER_RECORD* FindMember(uint32_t characterNumber) = 0;
    virtual void RemoveMember(uint32_t characterNumber) = 0;
    virtual std::span<GUILD_MEMBER_RECORD> Members() = 0;
    virtual int GetOwnRank() const = 0;
    virtual void SetOwnRank(int rank) = 0;
    // A listed member's rank (the own rank follows the own member) and online byte; the rank boxes
    // show the change.
    virtual void SetMemberRank(uint32_t characterNumber, uint8_t rank, uint32_t ownNumber) = 0;
    virtual void SetMemberState(uint32_t characterNumber, uint8_t online) = 0;
    // Tells the guild call of a member, unless he is the own pilot.
    virtual void SendVoiceMemberState(uint32_t characterNumber) = 0;
    virtual void SetNotice(const std::string& notice) = 0;
    virtual void SetMemberCapacity(uint32_t capacity) = 0;
    virtual void SetMembership(const uint32_t (&values)[3]) = 0;
    // Voice marks by name (talk right) and by number (another pilot's call kind).
    virtual void SetMemberVoiceByName(const char* name, int talkRight) = 0;
    virtual void ClearMemberVoiceByName(const char* name) = 0;
    // The guild call ended: no member is flagged by the voice program any more.
    virtual void ClearVoiceProgramFlags() = 0;
    virtual void SetMemberVoice(uint32_t characterNumber, uint32_t code) = 0;
    virtual void SetVoiceCall(int on) = 0;
    virtual int IsVoiceCall() const = 0;
    // The guild leader's character number (rank 1), 0 without a record.
    virtual uint32_t GetLeaderNumber() const = 0;
    // The community window's guild page lets the pilot draw from the warehouse's guild pages.
    virtual bool IsWarehouseDrawAllowed() const = 0;
    // Loads the mark picture of the named guild.
    virtual void LoadGuildMark(const std::string& guildName) = 0;
    // Beside a pilot's name at (x, y): the guild's mark at (x - 12, y - 14) and, for a ranked member
    // of the own guild, his rank icon at (x + 13, y - 14). An unknown mark is asked for and drawn
    // once it has arrived.
    virtual void DrawGuildBadge(int x, int y, uint32_t guildNumber, uint32_t characterNumber) = 0;
    // The name boxes' click in the world (guild invitation, trade): the name of the other pilot
    // drawn nearest the point, within 50 pixels, with the caret; false when none is.
    virtual bool PickPilotNameAt(int x, int y, std::string& input) = 0;
};

// An applicant of the guild's recruiting, and a guild introduction of the search page.
struct GUILD_APPLICANT
{
    uint32_t CharacterNumber = 0;
    std::string Name;
    uint8_t UnitKind = 0;
    uint32_t Level = 0;
};

struct GUILD_INTRODUCTION
{
    uint32_t GuildNumber = 0;
    std::string GuildName;
    std::string Name;
    uint32_t Values[2] = {};
    std::string Text;
};

// The applicants and the guild's introduction; the search page lists other guilds' introductions.
class IGuildRecruitPages
{
public:
    virtual ~IGuildRecruitPages() = default;
    virtual void AddApplicant(GUILD_APPLICANT applicant) = 0;
    virtual void SendGetIntroduction() = 0;
    virtual void SetIntroduction(std::string text) = 0;
    // The own introduction record as sent.
    virtual void SetSelfIntroduction(std::span<const uint8_t> record) = 0;
    virtual void AddIntroduction(GUILD_INTRODUCTION introduction) = 0;
    virtual void OnSearchDone() = 0;
    // The applicant page sends the own application.
    virtual void SendApplication() = 0;
};

class IFriendListWindow
{
public:
    virtual ~IFriendListWindow() = default;
    virtual void AddFriend(const char (&name)[20], uint8_t state) = 0;
    // The list loads again whole: what it held goes first.
    virtual void ClearFriends() = 0;
    virtual void RemoveFriend(const char (&name)[20]) = 0;
    virtual void SetFriendState(const char (&name)[20], uint8_t state) = 0;
    virtual bool IsFriend(const char (&name)[20]) const = 0;
    // The pilot whose friend request the open box answers.
    virtual void SetInserterName(const char* name) = 0;
    virtual std::string GetInserterName() const = 0;
    virtual void ClearInserterName() = 0;
    virtual void DeleteSelected() = 0;
};

class IRejectListWindow
{
public:
    virtual ~IRejectListWindow() = default;
    virtual void AddEntry(std::string name, const CDateTime& date) = 0;
    // The first entry of that name, ignoring case.
    virtual void RemoveEntry(const std::string& name) = 0;
    virtual bool Contains(const char* name) const = 0;
    virtual void DeleteSelected() = 0;
};

// A letter title of the mail page: kind 0 private, 1 broadcast. The two key words identify it.
struct MAIL_LETTER
{
    int nKind = 0;
    uint32_t KeyFirst = 0;
    uint32_t KeySecond = 0;
    std::string Sender;
    CDateTime Date;
    uint32_t ReadFlag = 0; // 0 unread
    std::string Title;
};

class IMailWindow
{
public:
    virtual ~IMailWindow() = default;
    // Empties the list and requests the private titles; with the notice flag the unread letters
    // are announced once the broadcast titles are in.
    virtual void SendLetterRequestTitle(int noticeFlag) = 0;
    virtual void AddLetter(MAIL_LETTER letter) = 0;
    // The private titles arrived (the broadcast titles are asked for next); the broadcast titles arrived.
    virtual void OnLetterTitlesDone() = 0;
    virtual void OnAllLettersDone() = 0;
    virtual void ShowLetter(int kind, uint32_t keyFirst, uint32_t keySecond, std::string text) = 0;
    virtual void ClearLetter() = 0;
};

// The chat room page; its operations take the answers' bodies as sent.
class IChatRoomWindow
{
public:
    virtual ~IChatRoomWindow() = default;
    virtual void OnRoomCreated(std::span<const uint8_t> body) = 0;
    virtual void SetRoomList(std::span<const uint8_t> body) = 0;
    virtual void OnJoined(std::span<const uint8_t> body) = 0;
    virtual void OnMemberLeft(std::span<const uint8_t> body) = 0;
    virtual void OnMemberBanned(std::span<const uint8_t> body) = 0;
    virtual void SetRoomName(std::span<const uint8_t> body) = 0;
    virtual void UpdateControls(std::span<const uint8_t> body) = 0;
    virtual void OnPasswordChanged(std::span<const uint8_t> body) = 0;
    virtual void SetMaxMember(std::span<const uint8_t> body) = 0;
    virtual void SetMemberInfo(std::span<const uint8_t> body) = 0;
    virtual void SetOtherMemberInfo(std::span<const uint8_t> body) = 0;
    // The pilot leaves the room before switching to the arena server.
    virtual void LeaveForArena() = 0;
};

// The formation page of the community window.
class IFormationWindow
{
public:
    virtual ~IFormationWindow() = default;
    // The party list as sent (header and 96-byte records), and its refresh.
    virtual void AddPartyInfo(std::span<const uint8_t> list) = 0;
    // The formation's information record as the page holds it (60 bytes).
    virtual std::span<const uint8_t> GetPartyInfo() const = 0;
    // The formation's 60-byte information record.
    virtual void SetPartyInfo(std::span<const uint8_t> record) = 0;
    // The list page waits for the IM server's party list; SetWaitingAnswer stops the wait.
    virtual bool IsWaitingAnswer() const = 0;
    virtual void SetWaitingAnswer() = 0;
    virtual void ResetRequest() = 0;
    // 0 when a formation battle starts (closes the battle-request boxes), 1 when it ends.
    virtual void SetRequestState(int state) = 0;
    virtual void SetFormationFlight(int flag) = 0;
    // Box operations.
    virtual void CreateFormation() = 0;
    virtual void LeaveFormation() = 0;
    // The pilot returns from the arena: its formation there is left.
    virtual void SendLeaveFromArena() = 0;
    virtual void JoinFormation(int mode, uint32_t numberLow, uint32_t numberHigh) = 0;
    virtual void SendInvite(const std::string& name) = 0;
    // Joins the formation selected in the list, with the typed password where it needs one.
    virtual void JoinSelectedFree(const char* password) = 0;
    // The invite-name box's click in the world: the nearest pilot's name with the caret.
    virtual bool PickNearestPilotName(int px, int py, std::string& input) = 0;
};

class IFormationCreateWindow
{
public:
    virtual ~IFormationCreateWindow() = default;
    virtual void Show() = 0;
    virtual void SetFormationState(int state) = 0;
    // Whether the formation being created is the mission master's help formation.
    virtual bool IsMissionHelp() const = 0;
    // The mission master's help request the window keeps for the leave that comes first.
    virtual void SetHelpRequest(uint32_t value1, uint32_t value2) = 0;
    // The own formation ended: the formation word and the kept help request go. True, with the
    // request's value, when the word was set with a request kept.
    virtual bool EndMissionHelp(uint32_t& value) = 0;
    // The mission master's formation for a quest: its title (the quest name), levels from the own.
    virtual void PrepareMissionFormation(const char* title) = 0;
};

class IPartyRecommendWindow
{
public:
    virtual ~IPartyRecommendWindow() = default;
    // A 24-byte member record.
    virtual void AddMember(std::span<const uint8_t> record) = 0;
};

class IVoiceChatMenuWindow : public IWindow
{
public:
    virtual void ClearSelection() = 0;
};

class IUserInfoWindow
{
public:
    virtual ~IUserInfoWindow() = default;
    virtual void ClearPendingDuel() = 0;
};

class ISocialWindows
{
public:
    virtual ~ISocialWindows() = default;

    // The windows it hands out; null where the window does not exist.
    virtual IChatWindow* ChatWindow() = 0;
    virtual IChatBalloonWindow* ChatBalloonWindow() = 0;
    virtual ICommunityWindow* CommunityWindow() = 0;
    virtual IGuildWindow* GuildWindow() = 0;
    virtual IGuildRecruitPages* GuildRecruitPages() = 0;
    virtual IFriendListWindow* FriendListWindow() = 0;
    virtual IRejectListWindow* RejectListWindow() = 0;
    virtual IMailWindow* MailWindow() = 0;
    virtual IChatRoomWindow* ChatRoomWindow() = 0;
    virtual IFormationWindow* FormationWindow() = 0;
    virtual IFormationCreateWindow* FormationCreateWindow() = 0;
    virtual IPartyRecommendWindow* PartyRecommendWindow() = 0;
    virtual IVoiceChatMenuWindow* VoiceChatMenuWindow() = 0;
    virtual IWindow* PlayerMenuWindow() = 0;
    virtual IUserInfoWindow* UserInfoWindow() = 0;
    virtual IWindow* SpeakerTickerWindow() = 0;
    virtual IWindow* RankingWindow() = 0;

    // The formation page's battle-request state: 0 while a request of the player's own waits.
    virtual int GetFormationRequestState() const = 0;
    virtual void SetFormationRequestState(int state) = 0;
    // The current chat room of the community window.
    virtual uint32_t GetCurrentChatRoom() const = 0;
    // The community reject list holds the name (compared ignoring case).
    virtual bool IsRejectedName(const char* name) const = 0;
    // A line of the loudspeaker ticker.
    virtual void AddSpeakerMessage(const char* text, int kind, int flag) = 0;

    // The voice call as the game main keeps it: its mode 0..4, the push-to-talk key, the own talk
    // right of a group call, the call volume the voice program reports, and the voice chat menu.
    virtual int GetVoiceMode() const = 0;
    virtual void OnChatHotKey() = 0;
    virtual void SetVoiceChatActive(int on) = 0;
    virtual int IsVoiceChatActive() const = 0;
    virtual void SetVoiceVolume(int volume) = 0;
    virtual BOOL IsVoiceMenuShown() const = 0;

    // The interface's passes over the community and ranking windows.
    virtual void RenderCommunityWindow() = 0;
    virtual void RenderRankingWindow() = 0;
};
