#pragma once
// The voice chat menu of the game main: three tabs (one-to-one, formation, guild), a name line for
// the one-to-one call, two options that a group call needs chosen, OK and cancel. It starts the
// one-to-one call itself and leaves group calls to confirmation boxes; while a call runs it shows
// that call instead.

#include "faces/SocialWindows.h"
#include "platform/Types.h"
#include "ui/UIWindow.h"

#include <cstdint>

class CTextInput;
class CTextureFont;
class CSocialImages;

// What the menu needs of the game around it. The running client's host answers from the
// application (VoiceChatMenuHost.cpp); tests hand the menu one of their own.
class IVoiceChatMenuHost
{
public:
    virtual ~IVoiceChatMenuHost() = default;

    // 0 none, 1 requesting, 5 connected, 6 cannot communicate.
    virtual int VoiceCallState() const = 0;
    // The running call's kind: 0 one-to-one, 1 formation, 2 guild.
    virtual int VoiceGroupKind() const = 0;
    // The one-to-one request: sent, the call requested by this client, the peer remembered.
    virtual void RequestVoiceCall(const char* name) = 0;
    // A group call asked for through its box: pending and requesting.
    virtual void MarkVoiceCallPending() = 0;
    virtual uint8_t OwnInfluence() const = 0;
    // The influence of the pilot of that name in the current map, ignoring case; false when none.
    virtual bool FindPilotInfluence(const char* name, uint8_t& influence) const = 0;
    virtual bool InFormation() const = 0;
    virtual bool IsFormationCallFlagged() const = 0;
    // The guild page holds a guild record, and that record is not being dismembered.
    virtual bool InGuild() const = 0;
    virtual bool GuildAllowsCall() const = 0;
    virtual bool IsGuildCallFlagged() const = 0;

    virtual void AddSystemLine(const char* text, DWORD colour) = 0;
    virtual void OpenMessageBox(const char* text, int type) = 0;
    virtual void PlaySound(int effect) = 0;
    // The menu's layer is the interface's top window; and raising it.
    virtual bool IsTopWindow() const = 0;
    virtual void BringToFront() = 0;
    // The shared text input, its focus word (the input method not touched), the input method
    // following the focus, or switched off; the pending text emptied.
    virtual CTextInput* TextInput() = 0;
    virtual void SetTextFocus(bool on) = 0;
    virtual void ApplyImeFromFocus() = 0;
    virtual void DetachIme() = 0;
    virtual void ClearPendingText() = 0;
    // The game main's voice-menu flag: the menu shows while it is set.
    virtual bool IsMenuOpen() const = 0;
    virtual void SetMenuOpen(bool open) = 0;
};

// The running client's host.
IVoiceChatMenuHost& GetClientVoiceChatMenuHost();

class CVoiceChatMenuWindow : public CUIWindow, public IVoiceChatMenuWindow
{
public:
    enum CALL_KIND
    {
        CALL_NONE,
        CALL_ONE_TO_ONE,
        CALL_FORMATION,
        CALL_GUILD,
    };
    static constexpr int WIDTH = 305;
    static constexpr int HEIGHT = 181;
    static constexpr int NAME_SIZE = 20;
    // Button looks: the image index of "shlaok0%d" and "shmcan0%d".
    static constexpr int BUTTON_POINTED = 0;
    static constexpr int BUTTON_PRESSED = 1;
    static constexpr int BUTTON_NORMAL = 3;

    // A null host is the running client's. Placed in the middle of the screen.
    explicit CVoiceChatMenuWindow(IVoiceChatMenuHost* host = nullptr);
    ~CVoiceChatMenuWindow() override;

    // Loads the pictures and makes the font once; both are children that the scene node's
    // forwarding restores, invalidates and deletes, and a delete keeps the font for the next create.
    HRESULT InitDeviceObjects() override;

    // IWindow: shown while the game main's voice-menu flag is set.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override { return Host().IsMenuOpen() ? TRUE : FALSE; }
    void SetShown(BOOL shown) override { Host().SetMenuOpen(shown != FALSE); }
    // IVoiceChatMenuWindow: another layer came to the front; the typed name goes.
    void ClearSelection() override { ClearTargetName(); }

    // Carries out the chosen call: 1 when the request went out or a confirmation box opened.
    int Confirm();

    int GetX() const { return m_nBaseX + m_nOffsetX; }
    int GetY() const { return m_nBaseY + m_nOffsetY; }
    int GetCallKind() const { return m_nCallKind; }
    void SetCallKind(int kind) { m_nCallKind = kind; }
    int GetGroupOption() const { return m_nGroupOption; }
    void SetGroupOption(int option) { m_nGroupOption = option; }
    const char* GetTargetName() const { return m_szTargetName; }
    // At most NAME_SIZE bytes, cut on a whole character.
    void SetTargetName(const char* name);
    int GetOkState() const { return m_nOkState; }
    int GetCancelState() const { return m_nCancelState; }

private:
    IVoiceChatMenuHost& Host() const { return *m_pHost; }
    int OnMouse(UINT msg, LPARAM lParam);
    int OnTextMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnRelease(int px, int py);
    void SelectColumn(int px);
    void Close();
    void ClearTargetName();
    bool RefuseWhileCalling(const char* busyLine);
    void ShowRunningCall();

    IVoiceChatMenuHost* m_pHost;
    int m_nBaseX;
    int m_nBaseY;
    int m_nOffsetX = 0;
    int m_nOffsetY = 0;
    int m_nLastDragX = 0;
    int m_nLastDragY = 0;
    int m_nCallKind = CALL_NONE;
    int m_nGroupOption = 0;
    bool m_bPressed = false;
    bool m_bDragging = false;
    int m_nOkState = 0;
    int m_nCancelState = 0;
    char m_szTargetName[NAME_SIZE + 1] = {};
    CTextureFont* m_pFont = nullptr;
    CSocialImages* m_pImages;
};
