#pragma once
// The context menu opened on another pilot's craft: a column of picture rows (information, friend,
// duel, trade, voice call, whisper, guild and formation invitation) and a marker around the craft.
// The game main fills and opens it; the menu closes itself after an action.

#include "faces/Window.h"
#include "net/Request.h"
#include "platform/Types.h"
#include "ui/UIWindow.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CSocialImages;

// Another pilot's craft in the scene.
struct PLAYER_MENU_CRAFT
{
    uint16_t ClientIndex = 0;
    uint32_t CharacterNumber = 0;
    int PvpFlag = 0;
};

// What the menu needs of the game around it. The running client's host answers from the
// application (PlayerMenuHost.cpp); tests hand the menu one of their own.
class IPlayerMenuHost
{
public:
    virtual ~IPlayerMenuHost() = default;

    virtual std::string OwnName() const = 0;
    // The application's duel-mode flag.
    virtual int OwnPvpFlag() const = 0;
    virtual int ArenaState() const = 0;
    // The current map forbids the menu's invitations and calls.
    virtual bool OnRestrictedMap() const = 0;
    virtual bool IsRejected(const char* name) const = 0;
    // The guild page holds a record whose master is the own character.
    virtual bool IsGuildMaster() const = 0;
    // 0 none, 1 leader, 2 member.
    virtual int OwnFormationRole() const = 0;
    // Every craft of the scene with that character name.
    virtual std::vector<PLAYER_MENU_CRAFT> CraftsNamed(const char* name) const = 0;
    // The craft's screen position; false while it is gone or not in front of the camera.
    virtual bool CraftOnScreen(uint16_t clientIndex, int& x, int& y) const = 0;
    virtual int ScreenWidth() const = 0;
    // The name with an arena server suffix cut.
    virtual std::string DisplayName(const char* name) const = 0;
    // 0 none, 1 requesting, 5 connected, 6 cannot communicate.
    virtual int VoiceCallState() const = 0;

    // Requests built in net/ (IMRequests, FieldRequests), sent by the manager's routing rule.
    virtual void SendIM(const CRequest& request) = 0;
    virtual void SendField(const CRequest& request) = 0;
    virtual void AddSystemLine(const char* text, DWORD colour) = 0;
    virtual void RaiseBattleCooldown(float seconds) = 0;
    // The formation page's invitation by name.
    virtual void InviteToFormation(const char* name) = 0;
    // The trade window's trade request.
    virtual void RequestTrade(const char* name) = 0;
    // The community window's user information request; false without a community window.
    virtual bool RequestUserInfo(uint32_t characterNumber) = 0;
    // The one-to-one call request: the voice handlers send it and become the caller of the call.
    virtual void RequestVoiceCall(const char* name) = 0;
    // Opens or finds the whisper window of that pilot.
    virtual void OpenWhisper(const char* name) = 0;
    // The game main's player-menu flag: the menu shows while it is set.
    virtual bool IsMenuOpen() const = 0;
    virtual void CloseMenu() = 0;
};

// The running client's host.
IPlayerMenuHost& GetClientPlayerMenuHost();

class CPlayerMenuWindow : public CUIWindow, public IWindow
{
public:
    enum ENTRY
    {
        ENTRY_FRIEND,
        ENTRY_GUILD_INVITE,
        ENTRY_FORMATION_INVITE,
        ENTRY_DUEL,
        ENTRY_TRADE,
        ENTRY_INFORMATION,
        ENTRY_VOICE_CALL,
        ENTRY_WHISPER,
        ENTRY_COUNT
    };
    static constexpr int COLUMN_WIDTH = 77;
    static constexpr int ROW_HEIGHT = 18;
    static constexpr int LIST_ROWS = 8;

    explicit CPlayerMenuWindow(IPlayerMenuHost& host);
    ~CPlayerMenuWindow() override;

    // Loads the pictures into the set, a child that the scene node's forwarding restores,
    // invalidates and deletes.
    HRESULT InitDeviceObjects() override;
    void Render() override;
    void Tick() override {}
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Shown while the game main's player-menu flag is set; hiding clears the flag.
    BOOL IsShown() const override { return m_Host.IsMenuOpen() ? TRUE : FALSE; }
    void SetShown(BOOL shown) override
    {
        if (!shown) m_Host.CloseMenu();
    }

    // The chosen craft and its name; false (the menu stays closed) for an empty name. Offers the
    // entries the player may use on it.
    bool SetTarget(uint16_t clientIndex, const char* name);
    void Place(int x, int y);
    void BuildRows();
    void DoAction(int entry, const char* name);
    // Inside the room of all eight rows, offered or not (borders excluded).
    bool InsideList(int px, int py) const;

    const std::vector<int>& Rows() const { return m_Rows; }
    int GetEntryState(int entry) const { return m_nEntryState[entry]; }
    const char* GetTargetName() const { return m_szTargetName; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }

private:
    // The row under the point; -1 outside the column.
    int RowAt(int px, int py) const;

    IPlayerMenuHost& m_Host;
    char m_szTargetName[32] = {};
    std::array<int, ENTRY_COUNT> m_bHidden{0, 1, 1, 0, 0, 0, 0, 0};
    int m_nX = 0;
    int m_nY = 0;
    uint16_t m_nTargetIndex = 0;
    std::array<int, ENTRY_COUNT> m_nEntryState{};
    std::vector<int> m_Rows;
    CSocialImages* m_pImages;
};
