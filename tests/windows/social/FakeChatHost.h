/*
 * Gives the chat window a game it can question and command without a client behind it. Queries are
 * answered from public members, and commands end up as list entries, counters or a last value that
 * the test compares afterwards. Whatever the window sends lands in one list, so the order across
 * chat lines, IM and field requests is kept, while boxes, sounds and system lines each have a list
 * of their own. An optional request lock can hold back an IM or field request. Text entry goes
 * through the process-wide g_ImeContext, which is cleared when a host is made and when it goes.
 */
#pragma once
// A chat window host for tests: the own pilot and the game's answers are fields the test sets,
// and what the window sends, shows and asks for is recorded in order.

#include "FakeVoiceCallHost.h"

#include "net/CharacterInfo.h"
#include "net/RequestLock.h"
#include "ui/ImeContext.h"
#include "ui/TextInput.h"
#include "windows/social/ChatWindowHost.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

// The value of `how` decides which members count: "chat" fills type, target and text and leaves
// bytes empty, the other four fill bytes and leave target and text empty. The raw kinds carry type
// 0.
struct SENT_MESSAGE
{
    std::string how; // "chat", "im", "im-raw", "field", "field-raw"
    uint16_t type = 0;
    std::string target;
    std::string text;
    std::vector<uint8_t> bytes; // the body, or the whole raw message
};

class CFakeChatHost : public IChatWindowHost
{
public:
    CFakeChatHost()
    {
        // The member initializer has already zeroed the whole record, so fields not set here, such
        // as the guild number and the info option, start at 0.
        std::strcpy(own.CharacterName, "Pilot");
        own.CharacterUniqueNumber = 77;
        // The context is a global that outlives a single test, so text left by an earlier test has
        // to be dropped before this one types.
        g_ImeContext.ClearAll();
    }
    ~CFakeChatHost() override { g_ImeContext.ClearAll(); }

    const CHARACTER_INFO* OwnCharacter() const override { return &own; }
    // Written into the own record, so the next OwnCharacter() already shows the window its new
    // option word.
    void SetOwnInfoOption(uint32_t word) override { own.InfoOption = word; }
    int OwnFormationRole() const override { return formationRole; }
    int OwnGuildRank() const override { return guildRank; }
    bool HoldsGuildRecord() const override { return guildRecord; }
    // Needs both the record and a matching number. With the own number 77, guildRecord = true
    // alone gives false, because guildCommander starts at 0; setting guildCommander to 77 as well
    // gives true.
    bool IsGuildCommander() const override { return guildRecord && guildCommander == own.CharacterUniqueNumber; }
    // Read from the own record and independent of guildRecord, so a test can have a guild number
    // without the guild record being held.
    uint32_t ChatGuildNumber() const override { return own.GuildUniqueNumber; }
    int ArenaState() const override { return arenaState; }
    // The index is not checked and has to lie within 0 to 15.
    int GameOption(int index) const override { return options[index]; }
    bool IsObserving() const override { return observing; }
    bool IsRejected(const char* name) const override
    {
        // Names compare without regard to case, so an entry "Rival" also rejects "RIVAL".
        for (const std::string& entry : rejected)
            if (strcasecmp(entry.c_str(), name) == 0) return true;
        return false;
    }
    // Writes `out` on a match and leaves it untouched otherwise. With the same name listed twice,
    // the first entry wins.
    bool FindVisiblePilot(const char* name, CHAT_VISIBLE_PILOT& out) const override
    {
        for (const auto& [pilotName, pilot] : visible)
            if (strcasecmp(pilotName.c_str(), name) == 0)
            {
                out = pilot;
                return true;
            }
        return false;
    }
    // Answers 1 for whichever filter is asked. What StoreChatFilter records is not fed back here,
    // so a new window starts from the same filters again.
    int InitialFilter(int) const override { return 1; }
    float FrameSeconds() const override { return frameSeconds; }
    uint32_t MutualFriendCount() const override { return mutualFriends; }
    // Hands out the ring itself, as the two index getters do with their bytes. The window changes
    // these members directly, and the test reads the result from ring, ringWrite and ringCurrent.
    CHAT_WHISPER_NAME* WhisperNames() override { return ring; }
    uint8_t* WhisperWriteIndex() override { return &ringWrite; }
    uint8_t* WhisperCurrentIndex() override { return &ringCurrent; }

    void SendChatLine(uint16_t type, const char* target, const char* text) override
    {
        // A std::string must not be built from a null pointer, so a missing target is recorded as
        // an empty one. The text has no such fallback and must not be null.
        sent.push_back({"chat", type, target ? target : "", text, {}});
    }
    void SendIM(const CRequest& request) override
    {
        // A request the lock refuses leaves no entry, so a test recognises a held-back request by
        // its absence from `sent`.
        if (RequestMayGo(requestLock, request.Type)) Record("im", request.Type, request.Body);
    }
    // The raw writes do not ask the lock, so they are recorded even while another request holds
    // it.
    void WriteIM(const CRequest& request) override { Record("im-raw", 0, request.Message()); }
    void WriteField(const CRequest& request) override { Record("field-raw", 0, request.Message()); }
    void SendField(const CRequest& request) override
    {
        // Uses the same lock as SendIM, so an IM request that took it can hold back a field
        // request too.
        if (RequestMayGo(requestLock, request.Type)) Record("field", request.Type, request.Body);
    }
    void AddSystemLine(const char* text, DWORD, int) override { lines.push_back(text); }
    void OpenMessageBox(const char* text, int type, const char*, int32_t param) override
    {
        // Both lists grow together, so boxParams[i] belongs to boxes[i].
        boxes.push_back({type, text});
        boxParams.push_back(param);
    }
    void SetBoxesWindowOff(bool on) override { windowOff = on; }
    void CloseMessageBoxes(int type) override { closedBoxes.push_back(type); }
    // Open while more boxes of the type were opened than closed.
    bool IsMessageBoxOpen(int type) const override
    {
        // Two boxes of type 3 opened and one close recorded gives 2 > 1, still open; a second
        // close gives 2 > 2, which is false. Other types do not enter the count.
        const auto opened = std::count_if(boxes.begin(), boxes.end(), [type](const auto& box) { return box.first == type; });
        return opened > std::count(closedBoxes.begin(), closedBoxes.end(), type);
    }
    void OpenCommunityPage(int page) override { communityPages.push_back(page); }
    void ChangeFlightFormation(int shape) override { flightShapes.push_back(shape); }
    CTextInput* TextInput() override { return &input; }
    void ClearTextInput() override
    {
        // Context, buffer and length are reset together, so that no part of the old text is left
        // for the window to read.
        g_ImeContext.ClearAll();
        std::memset(input.m_szBuffer, 0, sizeof(input.m_szBuffer));
        input.m_nLength = 0;
    }
    void EnableIme(bool on) override { imeOn = on; }
    void PlaySound(int effect) override { sounds.push_back(effect); }
    void RunVoiceCommand(CHAT_VOICE_COMMAND command, const char* name) override
    {
        voice.push_back({command, name});
    }
    // The window works on the same object the test reaches as voiceCalls. A formation or guild
    // call it flags there is therefore reported by the two flag queries below, while callRunning
    // stays a separate switch.
    IVoiceCallHost& VoiceCalls() override { return voiceCalls; }
    bool IsVoiceCallRunning() const override { return callRunning; }
    bool IsFormationCallFlagged() const override { return voiceCalls.formationCall; }
    bool IsGuildCallFlagged() const override { return voiceCalls.guildCall; }
    void RequestPartyWarp(int map) override { warps.push_back(map); }
    void RaiseBattleCooldown(float seconds) override { cooldown = seconds; }
    void SetObserverMode(bool on) override { observerMode = on; }
    void StartNetworkCheck(const char*) override {}
    void OpenWarOptionPanel() override {}
    bool IsArenaFieldConnected() const override { return arenaConnected; }
    void MoveToArenaServer() override {}
    void ToggleJoystick() override {}
    void PrintSignBoard() override { ++signBoardPrints; }
    void SetFormationRequestState(int state) override { formationRequestState = state; }
    bool HoldsGuildWarInfo() const override { return guildWar; }
    // Three different values, so a mix-up of the axes shows in the text or message built from
    // them.
    void OwnPosition(int16_t& x, int16_t& y, int16_t& z) const override { x = 1, y = 2, z = 3; }
    void ResetSteeringKeys() override {}
    uint64_t FormationNumber() const override { return formationNumber; }
    // All formation commands share this one list as text, which keeps their order: leaving and
    // then accepting invitation 9 reads "leave", "accept 9".
    void LeaveFormation() override { formationCalls.push_back("leave"); }
    void LeaveFormationFromArena() override { formationCalls.push_back("leave from arena"); }
    void AcceptFormationInvite(uint64_t number) override { formationCalls.push_back("accept " + std::to_string(number)); }
    void JoinFreeFormation(uint64_t number, const char* password) override
    {
        // Without a password the entry still ends in a space: joining 7 with null gives "join 7 ".
        formationCalls.push_back("join " + std::to_string(number) + " " + (password ? password : ""));
    }
    void AdoptPartyInfo(const uint8_t* record, int shape) override
    {
        // Copies exactly 60 bytes, so the caller must supply at least that many, and the copy
        // stays valid after the caller's buffer is gone.
        adoptedInfo.assign(record, record + 60);
        adoptedShape = shape;
    }
    int CanSendRequest() const override { return requestsAllowed; }
    bool IsFreeCursor() const override { return freeCursor; }
    bool IsSteeringSuspended() const override { return steeringSuspended; }
    bool IsFlightInputActive() const override { return flightInput; }
    bool IsPlayerIdle() const override { return playerIdle; }
    void BringToFront(int layer) override { fronts.push_back(layer); }
    // A null text clears the tooltip and is stored as an empty string.
    void SetToolTipText(int, int, const char* text) override { tooltip = text ? text : ""; }
    void StoreChatFilter(int kind, int on) override { storedFilters.push_back({kind, on}); }
    void ClearSpeakerTicker() override { ++tickerClears; }
    bool IsShopButtonOffered() const override { return shopButtonOffered; }
    bool IsTradeWindowOpen() const override { return tradeOpen; }
    bool IsTakeoffBlocked() const override { return takeoffBlocked; }
    bool IsOnFoot() const override { return onFoot; }
    bool IsCityState() const override { return cityState; }
    void RequestOwnBuildingList() override { ++buildingListRequests; }
    bool EnterShopBuilding() override
    {
        // Counted before the answer, so an attempt that fails because shopKnown is false is
        // counted as well.
        ++shopEntries;
        return shopKnown;
    }
    std::vector<CHAT_FORMATION_MEMBER> FormationMembers() const override { return members; }
    int OwnFormationVoiceState() const override { return ownVoiceState; }
    bool OwnFormationTalkRight() const override { return ownTalkRight; }
    int VoiceCallKind() const override { return voiceCallKind; }
    void SendFormationBan(uint32_t number) override { formationCalls.push_back("ban " + std::to_string(number)); }
    void SendFormationTransfer(uint32_t number) override
    {
        formationCalls.push_back("transfer " + std::to_string(number));
    }
    // Points into the test's vector: it is null while that is empty, and a pointer handed out
    // earlier may dangle once the test resizes it.
    const uint8_t* FormationPartyInfo() const override { return partyInfo.empty() ? nullptr : partyInfo.data(); }
    int64_t ServerSeconds() const override { return serverSeconds; }

    CHARACTER_INFO own{};
    CFakeVoiceCallHost voiceCalls;
    int requestsAllowed = 1;
    // The connections' gate, when the test gives one: a request of the lock table goes only while
    // no other request holds the lock, and takes it.
    CRequestLock* requestLock = nullptr;
    uint64_t formationNumber = 0;
    std::vector<std::string> formationCalls;
    std::vector<uint8_t> adoptedInfo;
    // Stays at -1 until AdoptPartyInfo runs, which tells "not called" from shape 0.
    int adoptedShape = -1;
    int formationRole = 0;
    int guildRank = 0;
    bool guildRecord = false;
    uint32_t guildCommander = 0; // the record's commander number
    int arenaState = 0;
    int options[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    bool observing = false;
    bool callRunning = false;
    bool guildWar = false;
    float frameSeconds = 0.0f;
    uint32_t mutualFriends = 0;
    std::vector<std::string> rejected;
    std::vector<std::pair<std::string, CHAT_VISIBLE_PILOT>> visible;
    char ring[10][20] = {};
    uint8_t ringWrite = 0;
    // Lies outside the ring's indices 0 to 9, so it selects no name until the window or the test
    // sets it.
    uint8_t ringCurrent = 200;

    std::vector<SENT_MESSAGE> sent;
    std::vector<std::string> lines;
    std::vector<int> sounds;
    std::vector<std::pair<int, std::string>> boxes;
    std::vector<int32_t> boxParams;
    std::vector<std::pair<CHAT_VOICE_COMMAND, std::string>> voice;
    std::vector<int> warps;
    float cooldown = 0.0f;
    bool observerMode = false;
    bool windowOff = false;
    bool imeOn = false;
    int signBoardPrints = 0;
    // Starts at 1, so a test can see the window set the state to 0.
    int formationRequestState = 1;
    CTextInput input;
    bool freeCursor = true;
    bool steeringSuspended = true;
    bool flightInput = false;
    bool playerIdle = true;
    std::vector<int> fronts;
    std::string tooltip; // the tooltip the window set last, empty when cleared
    bool arenaConnected = false;
    int ownVoiceState = 201;
    bool ownTalkRight = false;
    int voiceCallKind = 0;
    std::vector<std::pair<int, int>> storedFilters;
    int tickerClears = 0;
    bool shopButtonOffered = true;
    bool tradeOpen = false;
    bool takeoffBlocked = false;
    bool onFoot = false;
    bool cityState = false;
    int buildingListRequests = 0;
    bool shopKnown = true;
    int shopEntries = 0;
    std::vector<CHAT_FORMATION_MEMBER> members;
    std::vector<uint8_t> partyInfo;
    std::vector<int> closedBoxes;
    std::vector<int> communityPages;
    std::vector<int> flightShapes;
    int64_t serverSeconds = 1000000;

private:
    // Takes the bytes by value and moves that copy into the list, so the request it came from is
    // left unchanged.
    void Record(const char* how, uint16_t type, std::vector<uint8_t> bytes)
    {
        sent.push_back({how, type, "", "", std::move(bytes)});
    }
};
