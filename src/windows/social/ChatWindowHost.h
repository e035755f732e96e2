#pragma once
// What the chat and community windows need of the game around them: the own pilot, the connections, the system
// message list, the text input and the few services its commands reach. The running client's
// host (ChatWindowHost.cpp) answers from the application; tests hand the window one of their own.

#include "net/Request.h"
#include "platform/Types.h"

#include <cstdint>
#include <string>
#include <vector>

struct CHARACTER_INFO;
class CTextInput;
class IVoiceCallHost;

// Another pilot in sight, found by name.
struct CHAT_VISIBLE_PILOT
{
    uint16_t ClientIndex = 0;
    uint32_t CharacterNumber = 0;
};

// A member of the own formation as its page and frames show it.
struct CHAT_FORMATION_MEMBER
{
    uint32_t CharacterNumber = 0;
    int State = 0;    // 1, 3 the master; 1, 2 near (bars shown)
    std::string Name; // as shown: without its server suffix on the arena server
    bool Online = true;
    int VoiceState = 0; // 203 while in the formation's voice call
    bool VoiceFlag = false;
    bool Talking = false;
    float MaxHp = 0.0f, Hp = 0.0f, MaxDp = 0.0f, Dp = 0.0f;
};

// The voice slash commands, in the order of the voice handlers' commands.
enum CHAT_VOICE_COMMAND
{
    CHAT_VOICE_CALL,
    CHAT_VOICE_FORMATION_CALL,
    CHAT_VOICE_GUILD_CALL,
    CHAT_VOICE_END_FORMATION_CALL,
    CHAT_VOICE_END_GUILD_CALL,
    CHAT_VOICE_END_CALL,
};

// One name of the whisper target ring.
using CHAT_WHISPER_NAME = char[20];

class IChatWindowHost
{
public:
    virtual ~IChatWindowHost() = default;

    // The own pilot's record; null outside the game.
    virtual const CHARACTER_INFO* OwnCharacter() const = 0;
    // The own pilot's info option word, as the server confirmed it.
    virtual void SetOwnInfoOption(uint32_t word) = 0;
    // 0 not in a formation, 1 leader, 2 member.
    virtual int OwnFormationRole() const = 0;
    // The own rank held by the guild page; 0 without one.
    virtual int OwnGuildRank() const = 0;
    virtual bool HoldsGuildRecord() const = 0;
    // A guild record is held and names the own character as its commander.
    virtual bool IsGuildCommander() const = 0;
    // The guild number that decides guild chat: on the arena server the main-server character's.
    virtual uint32_t ChatGuildNumber() const = 0;
    virtual int ArenaState() const = 0;
    virtual int GameOption(int index) const = 0;
    virtual bool IsObserving() const = 0;
    virtual bool IsRejected(const char* name) const = 0;
    virtual bool FindVisiblePilot(const char* name, CHAT_VISIBLE_PILOT& out) const = 0;
    // The filter switches a run starts from (flag 0 the loudspeaker).
    virtual int InitialFilter(int index) const = 0;
    virtual float FrameSeconds() const = 0;
    // The IM server's count of online friends who have the pilot as a friend too.
    virtual uint32_t MutualFriendCount() const = 0;

    // The whisper target ring kept with the own craft: ten names, the write slot and the current
    // slot (200: none). Null outside the game.
    virtual CHAT_WHISPER_NAME* WhisperNames() = 0;
    virtual uint8_t* WhisperWriteIndex() = 0;
    virtual uint8_t* WhisperCurrentIndex() = 0;

    // Connections.
    virtual void SendChatLine(uint16_t type, const char* targetName, const char* text) = 0;
    // Requests built in net/ (IMRequests, FieldRequests): Send by the manager's routing rule,
    // Write as a message the caller built (the arena socket while in the arena).
    virtual void SendIM(const CRequest& request) = 0;
    virtual void WriteIM(const CRequest& request) = 0;
    virtual void SendField(const CRequest& request) = 0;
    virtual void WriteField(const CRequest& request) = 0;

    virtual void AddSystemLine(const char* text, DWORD colour, int kind) = 0;
    // A box whose confirmation runs its type's action with the parameter.
    virtual void OpenMessageBox(const char* text, int type, const char* extraText, int32_t param = 0) = 0;
    virtual void SetBoxesWindowOff(bool on) = 0;
    // Closes every open box of that type.
    virtual void CloseMessageBoxes(int type) = 0;
    virtual bool IsMessageBoxOpen(int type) const = 0;

    // The shared text input and its clearing (typed text and composition).
    virtual CTextInput* TextInput() = 0;
    virtual void ClearTextInput() = 0;
    virtual void EnableIme(bool on) = 0;
    virtual void PlaySound(int effect) = 0;

    // Services of the slash commands.
    virtual void RunVoiceCommand(CHAT_VOICE_COMMAND command, const char* name) = 0;
    // What the voice-call control needs of the voice handlers, the game main, the formation and
    // the guild page.
    virtual IVoiceCallHost& VoiceCalls() = 0;
    virtual bool IsVoiceCallRunning() const = 0;
    virtual bool IsFormationCallFlagged() const = 0;
    virtual bool IsGuildCallFlagged() const = 0;
    virtual void RequestPartyWarp(int mapNumber) = 0;
    virtual void RaiseBattleCooldown(float seconds) = 0;
    virtual void SetObserverMode(bool on) = 0;
    // The text after the command, as typed: the check itself refuses what is not a plain count.
    virtual void StartNetworkCheck(const char* text) = 0;
    virtual void OpenWarOptionPanel() = 0;
    virtual bool IsArenaFieldConnected() const = 0;
    virtual void MoveToArenaServer() = 0;
    virtual void ToggleJoystick() = 0;
    virtual void PrintSignBoard() = 0;
    virtual void SetFormationRequestState(int state) = 0;
    virtual bool HoldsGuildWarInfo() const = 0;
    // The own craft's position, truncated.
    virtual void OwnPosition(int16_t& x, int16_t& y, int16_t& z) const = 0;
    // Resets the two steering-key words that Enter clears.
    virtual void ResetSteeringKeys() = 0;

    // The own formation object's number and requests.
    virtual uint64_t FormationNumber() const = 0;
    virtual void LeaveFormation() = 0;
    virtual void LeaveFormationFromArena() = 0;
    virtual void AcceptFormationInvite(uint64_t number) = 0;
    virtual void JoinFreeFormation(uint64_t number, const char* password) = 0;
    // The formation takes the settings record (60 bytes) and its flight shape.
    virtual void AdoptPartyInfo(const uint8_t* record, int shape) = 0;
    // The formation flies in another shape (its change is sent).
    virtual void ChangeFlightFormation(int shape) = 0;

    // Whether a request may go now (allowed and no request lock held); the pages ask it before a
    // request that takes the lock.
    virtual int CanSendRequest() const = 0;

    // The chat menu, the trade macro and the shop button.
    // The pointer is free for the windows (the own craft's free cursor or suspended steering).
    virtual bool IsFreeCursor() const = 0;
    // The own craft's steering is suspended (the quick buttons of the guild and formation tabs).
    virtual bool IsSteeringSuspended() const = 0;
    // The game main offers the message to the flight controls, and whether a flying pilot idles.
    virtual bool IsFlightInputActive() const = 0;
    virtual bool IsPlayerIdle() const = 0;
    virtual void BringToFront(int layer) = 0;
    // The game main's one-line tooltip at the point; a null text clears it.
    virtual void SetToolTipText(int x, int y, const char* text) = 0;
    // Keeps a switched filter (0 the loudspeaker setting, k = 1..11 entry k + 13 of the system
    // option record) and saves the option files.
    virtual void StoreChatFilter(int kind, int on) = 0;
    virtual void ClearSpeakerTicker() = 0;
    // Opens the community window on a page (0 formation, 2 guild).
    virtual void OpenCommunityPage(int page) = 0;
    // The shop button shows: not on the arena server, not in a shop, not observing, windows shown.
    virtual bool IsShopButtonOffered() const = 0;
    virtual bool IsTradeWindowOpen() const = 0;
    virtual bool IsTakeoffBlocked() const = 0;
    // The pilot walks in a city.
    virtual bool IsOnFoot() const = 0;
    virtual bool IsCityState() const = 0;
    // Asks for the building list of the own map and channel.
    virtual void RequestOwnBuildingList() = 0;
    // Enters the shop building numbered 9999; false while the city does not know it yet.
    virtual bool EnterShopBuilding() = 0;

    // The formation page.
    // The members of the own formation in its order, the own pilot not among them.
    virtual std::vector<CHAT_FORMATION_MEMBER> FormationMembers() const = 0;
    // The own pilot's voice state in the formation (203 in its voice call) and his talk right.
    virtual int OwnFormationVoiceState() const = 0;
    virtual bool OwnFormationTalkRight() const = 0;
    // The game main's voice call kind (2: the formation's call).
    virtual int VoiceCallKind() const = 0;
    virtual void SendFormationBan(uint32_t characterNumber) = 0;
    virtual void SendFormationTransfer(uint32_t characterNumber) = 0;
    // The formation object's settings record (60 bytes); null without one.
    virtual const uint8_t* FormationPartyInfo() const = 0;
    // The server's clock in seconds.
    virtual int64_t ServerSeconds() const = 0;
};

// The running client's host.
IChatWindowHost& GetClientChatWindowHost();
