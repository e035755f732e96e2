/*
 * Lets the player menu run against fixed answers. Requests to the IM and field servers go through
 * Record into one list, and the actions chosen in the menu, from a trade to a whisper, go as text
 * into another, each in its own order. Closing the menu changes the same flag that IsMenuOpen
 * reads, so the menu sees the effect of its own call.
 */
#pragma once
// A player menu host for tests: the game's answers are fields the test sets, and what the menu
// sends, shows and asks for is recorded in order.

#include "windows/social/PlayerMenu.h"

#include <string>
#include <vector>

struct PLAYER_MENU_SENT
{
    std::string how;
    uint16_t type;
    std::vector<uint8_t> body;
};

class CFakePlayerMenuHost : public IPlayerMenuHost
{
public:
    std::string OwnName() const override { return "Pilot"; }
    int OwnPvpFlag() const override { return pvpFlag; }
    int ArenaState() const override { return arenaState; }
    bool OnRestrictedMap() const override { return restrictedMap; }
    // Holds a single name and compares it with case, so "other" does not match "Other".
    bool IsRejected(const char* name) const override { return rejected == name; }
    bool IsGuildMaster() const override { return guildMaster; }
    int OwnFormationRole() const override { return formationRole; }
    std::vector<PLAYER_MENU_CRAFT> CraftsNamed(const char* name) const override
    {
        // Just the name "Other" has crafts; another spelling gives an empty list, which is how a
        // test asks for a pilot that is not there.
        return std::string(name) == "Other" ? crafts : std::vector<PLAYER_MENU_CRAFT>{};
    }
    bool CraftOnScreen(uint16_t index, int& x, int& y) const override
    {
        // Both conditions must hold: with screenPoint true and screenIndex 7, craft 7 gets the
        // point and craft 9 is refused. On refusal x and y keep the caller's values.
        if (!screenPoint || index != screenIndex) return false;
        x = screenX;
        y = screenY;
        return true;
    }
    int ScreenWidth() const override { return screenWidth; }
    // Cuts the name to three characters, "Other" to "Oth", so a shown name can be told from the
    // full name used in requests.
    std::string DisplayName(const char* name) const override { return std::string(name).substr(0, 3); }
    int VoiceCallState() const override { return voiceState; }
    void SendIM(const CRequest& request) override { Record("im", request); }
    void SendField(const CRequest& request) override { Record("field", request); }
    void AddSystemLine(const char* text, DWORD) override { lines.push_back(text); }
    void RaiseBattleCooldown(float seconds) override { cooldown = seconds; }
    void InviteToFormation(const char* name) override { calls.push_back(std::string("formation ") + name); }
    void RequestTrade(const char* name) override { calls.push_back(std::string("trade ") + name); }
    // Reports success for each number and records it, for example "info 700".
    bool RequestUserInfo(uint32_t number) override
    {
        calls.push_back("info " + std::to_string(number));
        return true;
    }
    void RequestVoiceCall(const char* name) override { calls.push_back(std::string("call ") + name); }
    void OpenWhisper(const char* name) override { calls.push_back(std::string("whisper ") + name); }
    bool IsMenuOpen() const override { return open; }
    void CloseMenu() override { open = false; }

    // Copies type and body, so the entry stays valid after the menu's request is destroyed.
    void Record(const char* how, const CRequest& request) { sent.push_back({how, request.Type, request.Body}); }

    int pvpFlag = 0;
    int arenaState = 0;
    bool restrictedMap = false;
    std::string rejected;
    bool guildMaster = false;
    int formationRole = 0;
    int voiceState = 0;
    bool open = true;
    float cooldown = 0.0f;
    // Two crafts under the one name, so the menu has to cope with a name that does not settle
    // which craft is meant.
    std::vector<PLAYER_MENU_CRAFT> crafts{{7, 700, 0}, {9, 900, 1}};
    // The chosen craft's place on the screen, when it is in front of the camera.
    bool screenPoint = false;
    uint16_t screenIndex = 0;
    int screenX = 0, screenY = 0;
    int screenWidth = 1024;
    std::vector<PLAYER_MENU_SENT> sent;
    std::vector<std::string> lines;
    std::vector<std::string> calls;
};
