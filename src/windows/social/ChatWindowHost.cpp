// The running client's answers to the chat window: the own craft, the connections, the handlers
// that own the voice calls, the arena and the network check.
#include "windows/social/ChatWindowHost.h"
#include "faces/HandlerServices.h"
#include "net/IMRequests.h"
#include "windows/social/VoiceOptionsPanel.h"

#include "data/OptionRecords.h"
#include "engine/SoundManager.h"
#include "core/DateTime.h"
#include "data/InfoCache.h"
#include "faces/CityWindows.h"
#include "faces/ShopWindows.h"
#include "faces/EngineServices.h"
#include "faces/InterfaceManager.h"
#include "faces/WindowServices.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/SocialWindows.h"
#include "faces/UiServices.h"
#include "faces/WarWindows.h"
#include "faces/WorldServices.h"
#include "interface/Interface.h"
#include "net/CharacterInfo.h"
#include "net/CommunityRecords.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/IMSocketManager.h"
#include "ui/MessageList.h"
#include "ui/TextInput.h"
#include "world/Formation.h"
#include "world/MyGear.h"
#include "world/MyGearInput.h"
#include "world/OtherGear.h"
#include "world/Scene.h"
#include "windows/GameMainFace.h"
#include "windows/social/CommunityWindow.h"
#include "windows/social/SocialWindows.h"
#include "windows/social/LoudspeakerTicker.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace
{
// The shop building the chat bar's shop button enters from anywhere.
constexpr int32_t kChatHostShopBuilding = 9999;

// Looked up afresh on every call. The result can be null, so each caller below tests it before
// use.
IGuildWindow* ChatHostGuildWindow()
{
    return faces::Window<&ISocialWindows::GuildWindow>();
}

// Holds no data of its own: the answers are read from the globals, the faces and the application
// calls at the moment of asking, so nothing has to be refreshed when a craft or a window comes or
// goes. Where a piece can be absent, the method gives a neutral answer (0, false, null or an empty
// list) or does nothing, which lets the chat window ask at any time.
class CClientChatWindowHost final : public IChatWindowHost
{
public:
    // Points into the craft's own record, so the pointer must not be kept beyond the life of
    // g_pMyGear.
    const CHARACTER_INFO* OwnCharacter() const override { return g_pMyGear ? &g_pMyGear->Pilot().Record() : nullptr; }
    void SetOwnInfoOption(uint32_t word) override
    {
        if (g_pMyGear) g_pMyGear->SetCharacterOptionFlags(word);
    }
    // 0 also stands for having no craft or no formation, so a caller cannot tell these apart from
    // a role of 0.
    int OwnFormationRole() const override
    {
        return g_pMyGear && g_pMyGear->GetFormation() ? g_pMyGear->GetFormation()->GetOwnRole() : 0;
    }
    int OwnGuildRank() const override
    {
        const IGuildWindow* guild = ChatHostGuildWindow();
        return guild ? guild->GetOwnRank() : 0;
    }
    bool HoldsGuildRecord() const override
    {
        IGuildWindow* guild = ChatHostGuildWindow();
        return guild && guild->GetGuildInfo();
    }
    // True only when the guild record and the own character are both present and their numbers
    // match; a missing one counts as not being the commander.
    bool IsGuildCommander() const override
    {
        IGuildWindow* guild = ChatHostGuildWindow();
        const GUILD_INFO_RECORD* record = guild ? guild->GetGuildInfo() : nullptr;
        const CHARACTER_INFO* own = OwnCharacter();
        return record && own && record->CommanderNumber == own->CharacterUniqueNumber;
    }
    // In arena state 5 the number comes from the main server's character instead of the flying
    // craft. If that character is missing the answer is 0; it does not fall back to the craft's
    // guild number.
    uint32_t ChatGuildNumber() const override
    {
        if (const IArenaSwitch* arena = faces::Handlers<IArenaSwitch>(); ArenaState() == 5 && arena)
        {
            const CHARACTER_INFO* main = arena->GetMainServerCharacter();
            return main ? main->GuildUniqueNumber : 0;
        }
        return g_pMyGear ? g_pMyGear->Pilot().GuildUniqueNumber() : 0;
    }
    // Without an arena handler the state reads 0, so tests such as the one for state 5 simply
    // fail.
    int ArenaState() const override
    {
        const IArenaSwitch* arena = faces::Handlers<IArenaSwitch>();
        return arena ? arena->GetArenaState() : 0;
    }
    int GameOption(int index) const override { return GetAppOption(index); }
    bool IsObserving() const override { return g_pMyGear && g_pMyGear->Input().IsObserving(); }
    // A null name counts as not rejected, and so does any name while the social windows are
    // absent.
    bool IsRejected(const char* name) const override
    {
        const ISocialWindows* social = faces::Social();
        return social && name && social->IsRejectedName(name);
    }
    // Fills out only when it returns true; otherwise out is left as the caller passed it. The name
    // must not be null, as it goes straight into the comparison.
    bool FindVisiblePilot(const char* name, CHAT_VISIBLE_PILOT& out) const override
    {
        if (!g_pScene) return false;
        bool found = false;
        for (const auto& [index, gear] : g_pScene->m_OtherGears)
        {
            // Letter case is ignored, and the comparison is bounded by the size of the record's
            // field, so a name that fills the field without a terminator is not read past its end.
            if (!gear || strncasecmp(gear->m_Record.CharacterName, name, sizeof(gear->m_Record.CharacterName)) != 0)
                continue;
            // The last match is the one used.
            out.ClientIndex = gear->m_Record.ClientIndex;
            out.CharacterNumber = gear->m_Record.CharacterUniqueNumber;
            found = true;
        }
        return found;
    }
    // The reading side of StoreChatFilter. Filter 0 is the interface's speaker option, and the
    // others come from the option table. Without an interface, index 0 falls through to the table
    // as well. With no option record, or an index at or past CHAT_FILTER_COUNT, the filter counts
    // as on. The index must not be negative, since only the upper end is checked.
    int InitialFilter(int index) const override
    {
        if (index == 0 && g_pInterface) return g_pInterface->GetSpeakerOption();
        return g_pSystemOption && index < CHAT_FILTER_COUNT ? g_pSystemOption->nChatFilters[index] : 1;
    }
    float FrameSeconds() const override { return GetAppElapsedTime(); }
    uint32_t MutualFriendCount() const override
    {
        const IFriendCount* count = faces::Handlers<IFriendCount>();
        return count ? count->GetOnlineFriendCount() : 0;
    }

    // This and the two index pointers below lead into the craft's input object, so what the caller
    // writes through them changes the craft's own whisper list. All three are null together when
    // there is no craft.
    CHAT_WHISPER_NAME* WhisperNames() override
    {
        return g_pMyGear ? g_pMyGear->Input().RecentWhisperNames() : nullptr;
    }
    uint8_t* WhisperWriteIndex() override
    {
        return g_pMyGear ? &g_pMyGear->Input().RecentWhisperNext() : nullptr;
    }
    uint8_t* WhisperCurrentIndex() override
    {
        return g_pMyGear ? &g_pMyGear->Input().RecentWhisperCursor() : nullptr;
    }

    void SendChatLine(uint16_t type, const char* targetName, const char* text) override
    {
        IMRequests::SendChat(g_pIMSocketManager, type, targetName, text);
    }
    void SendIM(const CRequest& request) override { IMRequests::Send(g_pIMSocketManager, request); }
    void WriteIM(const CRequest& request) override { IMRequests::Write(g_pIMSocketManager, request); }
    void SendField(const CRequest& request) override { FieldRequests::Send(g_pFieldSocketManager, request); }
    void WriteField(const CRequest& request) override { FieldRequests::Write(g_pFieldSocketManager, request); }

    void AddSystemLine(const char* text, DWORD colour, int kind) override
    {
        if (CMessageList* list = GetAppMessageList()) list->AddMessage(text, colour, kind);
    }
    // The order of the arguments changes here: param moves ahead of the four zeros and the extra
    // text goes last. Without the message boxes the request is dropped.
    void OpenMessageBox(const char* text, int type, const char* extraText, int32_t param) override
    {
        if (IMessageBoxes* boxes = faces::Window<&IHudWindows::MessageBoxes>())
            boxes->AddMessageBox(text, type, param, 0, 0, 0, 0, extraText);
    }
    void SetBoxesWindowOff(bool on) override
    {
        if (IMessageBoxes* boxes = faces::Window<&IHudWindows::MessageBoxes>())
            boxes->SetRefusingInvitations(on ? 1 : 0);
    }
    // Closes every box of the type, one per round. With three such boxes open, the loop closes
    // three and the fourth HasBox test ends it.
    void CloseMessageBoxes(int type) override
    {
        IMessageBoxes* boxes = faces::Window<&IHudWindows::MessageBoxes>();
        // Each close takes one box; the bound keeps a box that will not close from holding the loop.
        for (int i = 0; boxes && boxes->HasBox(type) && i < 64; ++i) boxes->CloseBox(type);
    }
    bool IsMessageBoxOpen(int type) const override
    {
        const IMessageBoxes* boxes = faces::Window<&IHudWindows::MessageBoxes>();
        return boxes && boxes->HasBox(type);
    }

    CTextInput* TextInput() override { return GetAppTextInput(); }
    void ClearTextInput() override { AppClearChatInput(); }
    // The application's text-input word goes with the input method: while it is set the keys
    // typed into the line are text, and the hot keys and quick slots leave them alone.
    void EnableIme(bool on) override { AppSetImeMode(on ? 1 : 0, TRUE); }
    void PlaySound(int effect) override
    {
        if (CSoundManager* sound = GetAppSoundManager())
        {
            // The effect plays at the own craft's position, or at the world's origin while there
            // is no craft.
            const D3DVECTOR at = g_pMyGear ? D3DVECTOR{g_pMyGear->GetPosition().x, g_pMyGear->GetPosition().y, g_pMyGear->GetPosition().z}
                                           : D3DVECTOR{0, 0, 0};
            sound->PlayEffectSound(effect, at, FALSE);
        }
    }

    // The command is cast by its number, so CHAT_VOICE_COMMAND must keep the same values as
    // IVoiceCalls::VOICE_CHAT_COMMAND. Adding or reordering an entry in only one of them would run
    // a different command without a compile error.
    void RunVoiceCommand(CHAT_VOICE_COMMAND command, const char* name) override
    {
        if (IVoiceCalls* voice = faces::Handlers<IVoiceCalls>())
            voice->RunVoiceChatCommand(static_cast<IVoiceCalls::VOICE_CHAT_COMMAND>(command), name);
    }
    IVoiceCallHost& VoiceCalls() override { return GetClientVoiceCallHost(); }
    bool IsVoiceCallRunning() const override
    {
        const IVoiceCalls* voice = faces::Handlers<IVoiceCalls>();
        return voice && voice->GetVoiceCallState() != 0;
    }
    bool IsFormationCallFlagged() const override
    {
        return g_pMyGear && g_pMyGear->GetFormation() && g_pMyGear->GetFormation()->m_bVoiceCall;
    }
    bool IsGuildCallFlagged() const override
    {
        const IGuildWindow* guild = ChatHostGuildWindow();
        return guild && guild->IsVoiceCall();
    }
    // The map number is sent as decimal text, so 12 becomes "12". The temporary string lives only
    // until the end of this statement.
    void RequestPartyWarp(int mapNumber) override
    {
        if (g_pMyGear && g_pMyGear->GetFormation())
            g_pMyGear->GetFormation()->SendPartyWarpWithMapName(std::to_string(mapNumber).c_str());
    }
    // Only ever raises the cooldown: with 5 seconds left, a request for 3 leaves 5, while a
    // request for 8 makes it 8.
    void RaiseBattleCooldown(float seconds) override { g_fBattleCooldown = std::max(g_fBattleCooldown, seconds); }
    void SetObserverMode(bool on) override
    {
        if (g_pMyGear) g_pMyGear->Input().SetObserverMode(on ? 1 : 0);
    }
    void StartNetworkCheck(const char* text) override
    {
        if (INetworkCheck* check = faces::Handlers<INetworkCheck>()) check->StartNetworkCheck(text);
    }
    void OpenWarOptionPanel() override
    {
        if (IWarInfoWindow* war = faces::Window<&IWarWindows::WarInfoWindow>()) war->OpenOptions();
    }
    bool IsArenaFieldConnected() const override { return g_pFieldSocketManager && g_pFieldSocketManager->IsArenaConnected(); }
    void MoveToArenaServer() override
    {
        if (IArenaSwitch* arena = faces::Handlers<IArenaSwitch>()) arena->ConnectArenaServerByCommand();
    }
    // The window services are only tested for presence here; the switch itself goes through the
    // application calls, which read the present setting and pass its opposite.
    void ToggleJoystick() override
    {
        if (faces::WindowServices()) SetAppJoystickEnabled(IsAppJoystickEnabled() ? 0 : 1);
    }
    void PrintSignBoard() override
    {
        if (IWarSignBoard* board = faces::Window<&IWarWindows::WarSignBoard>()) board->PrintStrings();
    }
    void SetFormationRequestState(int state) override
    {
        if (ISocialWindows* social = faces::Social()) social->SetFormationRequestState(state);
    }
    bool HoldsGuildWarInfo() const override { return GetAppEnemyGuild() != 0; }
    // Each coordinate loses its fraction toward zero, so 120.9 gives 120 and -3.7 gives -3, and it
    // has to fit a signed 16-bit number. Without a craft the three outputs stay untouched, so the
    // caller must give them starting values.
    void OwnPosition(int16_t& x, int16_t& y, int16_t& z) const override
    {
        if (!g_pMyGear) return;
        x = static_cast<int16_t>(g_pMyGear->GetPosition().x);
        y = static_cast<int16_t>(g_pMyGear->GetPosition().y);
        z = static_cast<int16_t>(g_pMyGear->GetPosition().z);
    }
    void ResetSteeringKeys() override
    {
        // The arrows move the chat line's caret once it is open: a held one must not keep steering.
        if (!g_pMyGear) return;
        CMyGearInput& input = g_pMyGear->Input();
        input.m_bKeyLeft = input.m_bKeyUp = input.m_bKeyRight = input.m_bKeyDown = 0;
    }

    uint64_t FormationNumber() const override
    {
        return g_pMyGear && g_pMyGear->GetFormation() ? g_pMyGear->GetFormation()->GetFormationNumber() : 0;
    }
    void LeaveFormation() override
    {
        if (g_pMyGear && g_pMyGear->GetFormation()) g_pMyGear->GetFormation()->SendLeave();
    }
    void LeaveFormationFromArena() override
    {
        if (g_pMyGear && g_pMyGear->GetFormation()) g_pMyGear->GetFormation()->SendLeaveFromArena();
    }
    // The pending mark is set before the accept is sent, so it already stands when anything that
    // AcceptInvite sets off looks at it. Without a formation object nothing is sent.
    void AcceptFormationInvite(uint64_t number) override
    {
        if (!g_pMyGear || !g_pMyGear->GetFormation()) return;
        g_pMyGear->GetFormation()->SetPartyInfoPending(1);
        g_pMyGear->GetFormation()->AcceptInvite(number);
    }
    void JoinFreeFormation(uint64_t number, const char* password) override
    {
        if (g_pMyGear && g_pMyGear->GetFormation()) g_pMyGear->GetFormation()->JoinFree(number, password);
    }
    // The record must point to at least PARTY_INFO_SIZE readable bytes, because the span takes
    // that length without any way to check it. The party info is set first and the flight shape is
    // applied after it. The shape is cut to one byte, so 257 would arrive as 1.
    void AdoptPartyInfo(const uint8_t* record, int shape) override
    {
        if (!g_pMyGear || !g_pMyGear->GetFormation()) return;
        g_pMyGear->GetFormation()->SetPartyInfo(std::span<const uint8_t>(record, PARTY_INFO_SIZE));
        g_pMyGear->GetFormation()->ChangeFlightFormation(static_cast<uint8_t>(shape));
    }
    void ChangeFlightFormation(int shape) override
    {
        if (g_pMyGear && g_pMyGear->GetFormation()) g_pMyGear->GetFormation()->ChangeFlightFormation(static_cast<uint8_t>(shape));
    }
    int CanSendRequest() const override { return CanAppSendRequest(); }

    // Either source is enough: the craft's suspended steering, or the application's free cursor
    // flag, which also counts while there is no craft.
    bool IsFreeCursor() const override
    {
        const APP_CRAFT_FLAGS* flags = GetAppCraftFlags();
        return (g_pMyGear && g_pMyGear->Input().IsSteeringSuspended()) || (flags && flags->bFreeCursor);
    }
    bool IsSteeringSuspended() const override
    {
        return g_pMyGear && g_pMyGear->Input().IsSteeringSuspended();
    }
    bool IsFlightInputActive() const override { return g_pGameMainFace && g_pGameMainFace->IsFlightInputWalk(); }
    bool IsPlayerIdle() const override { return IsAppPlayerIdle(); }
    void BringToFront(int layer) override { AppBringToFront(layer); }
    void SetToolTipText(int x, int y, const char* text) override
    {
        if (IHudWindows* main = faces::Hud()) main->SetToolTipText(x, y, text);
    }
    // The writing side of InitialFilter: kind 0 goes to the speaker option, the others to the
    // option table. The option file is written on each call, even when a kind past the table
    // changed nothing. Without an interface nothing is stored at all, since the save needs it. The
    // kind must not be negative.
    void StoreChatFilter(int kind, int on) override
    {
        if (!g_pInterface) return;
        if (kind == 0)
            g_pInterface->SetSpeakerOption(on);
        else if (g_pSystemOption && kind < CHAT_FILTER_COUNT)
            g_pSystemOption->nChatFilters[kind] = on;
        g_pInterface->SaveOptionFile();
    }
    // The ticker hangs on the bound social windows, so both the binding and the ticker window are
    // tested before the queue is cleared.
    void ClearSpeakerTicker() override
    {
        if (CSpeakerTickerWindow* ticker = CSocialWindows::Bound() ? CSocialWindows::Bound()->GetSpeakerTickerWindow() : nullptr)
            ticker->ClearPlayerQueue();
    }
    void OpenCommunityPage(int page) override
    {
        if (CCommunityWindow* community = CSocialWindows::Bound() ? CSocialWindows::Bound()->GetCommunityWindow() : nullptr)
            community->Show(1, page);
    }
    // All conditions must hold at once: not in arena state 5, not already in the shop state, not
    // observing, and the interface present and shown. An absent interface manager therefore hides
    // the button.
    bool IsShopButtonOffered() const override
    {
        const IInterfaceManager* manager = faces::InterfaceManager();
        return ArenaState() != 5 && GetAppGameState() != GAME_STATE_SHOP && !IsObserving() && manager &&
               manager->IsInterfaceShown();
    }
    bool IsTradeWindowOpen() const override
    {
        const IShopWindows* shops = faces::Shops();
        return shops && shops->IsTradeWindowOpen();
    }
    bool IsTakeoffBlocked() const override { return IsAppTakeoffBlocked() != 0; }
    bool IsOnFoot() const override { return IsAppCityMode(); }
    bool IsCityState() const override { return GetAppGameState() == GAME_STATE_CITY; }
    // Asks with the map and channel the pilot is in now, so it needs a craft as well as the city
    // handler.
    void RequestOwnBuildingList() override
    {
        if (ICityBuildings* city = faces::Handlers<ICityBuildings>(); city && g_pMyGear)
            city->SendCityGetBuildingList(g_pMyGear->Pilot().MapIndex(), g_pMyGear->Pilot().ChannelIndex());
    }
    // Everything that can fail comes before anything is changed. When the city window is missing
    // or refuses the building, false is returned with the open windows and the game state as they
    // were, and the caller can try again.
    bool EnterShopBuilding() override
    {
        ICityWindow* city = faces::Window<&ICityWindows::CityWindow>();
        if (!city) return false;
        const BUILDINGNPC_INFO* info = g_pInfoCache ? g_pInfoCache->GetBuildingNpcInfo(kChatHostShopBuilding) : nullptr;
        // Stays empty when the cache has no entry for the building; MakeBuildingCurrent is still
        // asked and decides. Otherwise it views the cached entry's bytes in place, without a copy.
        std::span<const uint8_t> record;
        if (info) record = {reinterpret_cast<const uint8_t*>(info), sizeof(*info)};
        if (!city->MakeBuildingCurrent(kChatHostShopBuilding, record)) return false;
        // From here on the entry is settled: the windows close, the state changes to the shop, and
        // then the city's building and the craft's building-window flag are reset, so that neither
        // is left set from before.
        if (IHudWindows* main = faces::Hud()) main->CloseAllWindows();
        ChangeAppGameState(GAME_STATE_SHOP);
        city->CloseBuilding(0);
        if (APP_CRAFT_FLAGS* flags = GetAppCraftFlags()) flags->nBuildingWindow = 0;
        return true;
    }

    // Builds a fresh list on each call. It is a snapshot, so later changes in the formation show
    // only when the caller asks again.
    std::vector<CHAT_FORMATION_MEMBER> FormationMembers() const override
    {
        std::vector<CHAT_FORMATION_MEMBER> members;
        if (!g_pMyGear || !g_pMyGear->GetFormation()) return members;
        for (const FORMATION_MEMBER& member : g_pMyGear->GetFormation()->GetMembers())
        {
            CHAT_FORMATION_MEMBER shown;
            shown.CharacterNumber = member.UniqueNumber;
            shown.State = member.nState;
            // The length is bounded by the field, so a name without a terminator is still read
            // correctly. The copy adds the terminator that the c_str call below relies on.
            const std::string name(member.Record.CharacterName,
                                   strnlen(member.Record.CharacterName, sizeof(member.Record.CharacterName)));
            shown.Name = GetAppDisplayName(name.c_str());
            shown.Online = member.bOnline != 0;
            shown.VoiceState = member.nVoiceCode;
            shown.VoiceFlag = member.bTalkRight != 0;
            shown.Talking = member.bSending != 0;
            // Only a member whose craft is present has hit point values to copy; for the others
            // the fields keep the defaults of CHAT_FORMATION_MEMBER.
            if (member.pGear)
            {
                OTHER_GEAR_RECORD record{};
                member.pGear->CopyRecord(record);
                // In the craft's record the plain HP and DP are the maximum and the Current fields
                // are the present values. Swapping them would turn the gauges around.
                shown.MaxHp = record.HP;
                shown.Hp = record.CurrentHP;
                shown.MaxDp = record.DP;
                shown.Dp = record.CurrentDP;
            }
            members.push_back(std::move(shown));
        }
        return members;
    }
    int OwnFormationVoiceState() const override
    {
        return g_pMyGear && g_pMyGear->GetFormation() ? g_pMyGear->GetFormation()->GetOwnVoiceCode() : 0;
    }
    bool OwnFormationTalkRight() const override
    {
        return g_pMyGear && g_pMyGear->GetFormation() && g_pMyGear->GetFormation()->GetOwnTalkRight() != 0;
    }
    // This comes from the game main's voice mode and not from the voice call handler that
    // IsVoiceCallRunning asks, so the two are separate sources.
    int VoiceCallKind() const override { return g_pGameMainFace ? g_pGameMainFace->GetVoiceMode() : 0; }
    void SendFormationBan(uint32_t characterNumber) override
    {
        if (g_pMyGear && g_pMyGear->GetFormation()) g_pMyGear->GetFormation()->SendBanMember(characterNumber);
    }
    void SendFormationTransfer(uint32_t characterNumber) override
    {
        if (g_pMyGear && g_pMyGear->GetFormation()) g_pMyGear->GetFormation()->SendTransferMaster(characterNumber);
    }
    // Null without a craft or a formation. The bytes belong to the formation, so a caller that
    // needs them later should copy them.
    const uint8_t* FormationPartyInfo() const override
    {
        return g_pMyGear && g_pMyGear->GetFormation() ? g_pMyGear->GetFormation()->GetPartyInfo() : nullptr;
    }
    int64_t ServerSeconds() const override
    {
        CDateTime now;
        return GetServerTime(now).ToSeconds();
    }
};
} // namespace

// The host that a chat window created with a null host uses. Callers share this one object and
// must not delete it.
IChatWindowHost& GetClientChatWindowHost()
{
    // Built on the first call and kept until the program ends, so the reference stays valid for
    // windows created and destroyed in between. As the object has no data, sharing it carries
    // nothing over from one window to the next.
    static CClientChatWindowHost host;
    return host;
}
