// The running client's answers to the player menu: the own craft and the scene, the handlers that
// own voice calls and arena names, and the windows that carry out its requests. The connections,
// system lines and checks the chat window shares go through the chat window's host.
#include "windows/social/PlayerMenu.h"

#include "faces/HandlerServices.h"
#include "core/GbkText.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/ShopWindows.h"
#include "faces/SocialWindows.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "net/CharacterInfo.h"
#include "windows/GameMainFace.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/ChatWindowHost.h"
#include "windows/social/CommunityWindow.h"
#include "windows/social/SocialWindows.h"
#include "world/MyGear.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <cstring>

namespace
{
constexpr int kPlayerMenuSystemLineKind = 10;

// Holds no state: each answer is read from the globals and services at the moment of the call, so
// a scene or window created or destroyed in between is seen the next time. A pointer found null
// gives a neutral answer or makes the call do nothing.
class CClientPlayerMenuHost : public IPlayerMenuHost
{
public:
    std::string OwnName() const override
    {
        const CHARACTER_INFO* own = Chat().OwnCharacter();
        // The length is capped at the array size, so a name that fills the field without a
        // terminator is not read past its end.
        return own ? std::string(own->CharacterName, strnlen(own->CharacterName, sizeof(own->CharacterName)))
                   : std::string();
    }
    int OwnPvpFlag() const override { return g_pMyGear ? g_pMyGear->GetPvpFlag() : 0; }
    int ArenaState() const override { return Chat().ArenaState(); }
    // The terrain sets the application's copy of its special-map flag at every map load.
    bool OnRestrictedMap() const override { return GetAppSpecialMap() != 0; }
    bool IsRejected(const char* name) const override { return Chat().IsRejected(name); }
    bool IsGuildMaster() const override
    {
        const CHARACTER_INFO* own = Chat().OwnCharacter();
        const IGuildWindow* guild = faces::Window<&ISocialWindows::GuildWindow>();
        if (!own || !guild) return false;
        const uint32_t leader = guild->GetLeaderNumber();
        // Zero is ruled out before the comparison; otherwise a guild page reporting 0 would match
        // a character whose number is 0 too.
        return leader != 0 && leader == own->CharacterUniqueNumber;
    }
    int OwnFormationRole() const override { return Chat().OwnFormationRole(); }
    // Walks the whole map, because it is keyed by craft index and not by name, and collects every
    // match. The entries are copies, so they stay usable after the scene changes but no longer
    // follow it.
    std::vector<PLAYER_MENU_CRAFT> CraftsNamed(const char* name) const override
    {
        std::vector<PLAYER_MENU_CRAFT> crafts;
        if (!g_pScene) return crafts;
        for (const auto& [index, gear] : g_pScene->m_OtherGears)
        {
            if (!gear) continue;
            const auto& record = gear->m_Record;
            // The name as it is written: a pilot whose name differs in letter case is another pilot.
            if (std::strncmp(record.CharacterName, name, sizeof(record.CharacterName)) != 0) continue;
            crafts.push_back({record.ClientIndex, record.CharacterUniqueNumber, gear->m_bPvpFlag});
        }
        return crafts;
    }
    bool CraftOnScreen(uint16_t clientIndex, int& x, int& y) const override
    {
        if (!g_pScene) return false;
        const auto found = g_pScene->m_OtherGears.find(clientIndex);
        // x and y are written only on success, so a caller must not rely on them after false. A
        // depth of 0 or less counts as not in front of the camera.
        if (found == g_pScene->m_OtherGears.end() || !found->second || found->second->m_nScreenZ <= 0) return false;
        x = found->second->m_nScreenX;
        y = found->second->m_nScreenY;
        return true;
    }
    int ScreenWidth() const override { return static_cast<int>(GetAppBackBufferWidth()); }
    std::string DisplayName(const char* name) const override
    {
        char shown[20] = {};
        if (const IArenaSwitch* arena = faces::Handlers<IArenaSwitch>())
            arena->GetDisplayName(shown, name);
        else
            CopyGbkText(shown, sizeof(shown), name);
        return shown;
    }
    int VoiceCallState() const override
    {
        const IVoiceCalls* voice = faces::Handlers<IVoiceCalls>();
        // Without a voice handler the state reads as 6, cannot communicate, and not as 0, which
        // would look like no call in progress.
        return voice ? voice->GetVoiceCallState() : 6;
    }

    void SendIM(const CRequest& request) override { Chat().SendIM(request); }
    void SendField(const CRequest& request) override { Chat().SendField(request); }
    void AddSystemLine(const char* text, DWORD colour) override
    {
        Chat().AddSystemLine(text, colour, kPlayerMenuSystemLineKind);
    }
    void RaiseBattleCooldown(float seconds) override { Chat().RaiseBattleCooldown(seconds); }
    void InviteToFormation(const char* name) override
    {
        if (IFormationWindow* formation = faces::Window<&ISocialWindows::FormationWindow>())
        {
            // The formation window gets this local 20-byte copy, not the caller's pointer.
            char invited[20] = {};
            CopyGbkText(invited, sizeof(invited), name);
            formation->SendInvite(invited);
        }
    }
    void RequestTrade(const char* name) override
    {
        if (ITradeWindow* trade = faces::Window<&IShopWindows::TradeWindow>()) trade->SendRequestTrade(name);
    }
    bool RequestUserInfo(uint32_t characterNumber) override
    {
        ICommunityWindow* community = faces::Window<&ISocialWindows::CommunityWindow>();
        if (!community) return false;
        community->SendGetUserInfo(characterNumber);
        // True means only that the request was handed to the window, not that an answer has come.
        return true;
    }
    void RequestVoiceCall(const char* name) override
    {
        if (IVoiceCalls* voice = faces::Handlers<IVoiceCalls>()) voice->RequestVoiceCall(name);
    }
    void OpenWhisper(const char* name) override
    {
        // The two windows are looked up separately and either may be missing; the other one still
        // does its part.
        CCommunityWindow* community = CSocialWindows::Bound() ? CSocialWindows::Bound()->GetCommunityWindow() : nullptr;
        CChatWindow* chat = CSocialWindows::Bound() ? CSocialWindows::Bound()->GetChatWindow() : nullptr;
        if (community) community->m_FriendListWindow.RequestWhisper();
        // The own name is a temporary string that is destroyed at the end of this statement, so
        // its pointer is good only during the call.
        if (chat) chat->OnWhisper(" ", 0xDC92DC, OwnName().c_str(), name);
    }
    // Without the game main the menu counts as closed, and closing it does nothing.
    bool IsMenuOpen() const override { return g_pGameMainFace && g_pGameMainFace->IsPlayerMenuOpen(); }
    void CloseMenu() override
    {
        if (g_pGameMainFace) g_pGameMainFace->ClosePlayerMenu();
    }

private:
    static IChatWindowHost& Chat() { return GetClientChatWindowHost(); }
};
} // namespace

IPlayerMenuHost& GetClientPlayerMenuHost()
{
    // Built on the first call and kept until the program ends, so a menu window can hold the
    // reference for its whole life.
    static CClientPlayerMenuHost host;
    return host;
}
