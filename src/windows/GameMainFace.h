#pragma once
// The in-game main window as the window families reach it. It sits above every family (it lays
// out and ticks them), so a family includes this and never the game main's own header: the HUD
// face, and its menu, voice, panel and input-walk state that the families' windows follow.

#include "faces/HudWindows.h"

class IGameMainFace;
// The game main that holds g_pGameMain; null outside the game.
inline IGameMainFace* g_pGameMainFace = nullptr;

// The side panels' contents.
enum LEFT_PANEL_MODE
{
    LEFT_PANEL_NONE = 0,
    LEFT_PANEL_INVENTORY = 1,
    LEFT_PANEL_TRADE = 2,
    LEFT_PANEL_COMMUNITY = 3,
    LEFT_PANEL_SHOP = 4,
};
enum RIGHT_PANEL_MODE
{
    RIGHT_PANEL_NONE = 0,
    RIGHT_PANEL_CHARACTER = 1,
    RIGHT_PANEL_OPTION = 2,
};

class IGameMainFace : public IHudWindows
{
public:
    // What the input walk decided for the message it offers now: flight input is on; the city's
    // screen with its window takes the offers, not the field's.
    virtual bool IsFlightInputWalk() const = 0;
    virtual bool IsCityInputWalk() const = 0;
    // The FAQ window stands open; the player's own music is offered (1).
    virtual int IsFaqShown() const = 0;
    // The FAQ window clears the flag when it closes itself.
    virtual void SetFaqShown(int shown) = 0;
    virtual int IsMusicEnabled() const = 0;
    // Whether the music player is drawn and ticked (the option window's switch, once applied).
    virtual void SetMusicEnabled(int enabled) = 0;
    // The option window opens or closes as its menu button does it, raising or releasing the block.
    virtual void ToggleOptionWindow() = 0;
    // The joystick setup comes to the front at the screen's centre, or hides.
    virtual void ShowJoystickSetup(int show) = 0;

    virtual int IsPlayerMenuOpen() const = 0;
    virtual void ClosePlayerMenu() = 0;
    // The voice chat menu shows while this flag is set; the menu itself sets and clears it.
    virtual void SetVoiceMenuShown(int shown) = 0;
    virtual BOOL IsVoiceMenuShown() const = 0;
    // The voice call's mode 0..4, the own talk right of a group call, and the call volume.
    virtual int GetVoiceMode() const = 0;
    virtual void SetVoiceChatActive(int on) = 0;
    virtual int IsVoiceChatActive() const = 0;
    // Keeps the volume the voice program reports.
    virtual void SetVoiceVolume(int volume) = 0;
    virtual unsigned GetVoiceVolume() const = 0;
    virtual void SendVoiceVolume(int volume) = 0;
    virtual void SetVoiceMode(int mode) = 0;
    // mode is a RIGHT_PANEL_MODE.
    virtual void ShowRightPanel(int show, int mode) = 0;
    virtual int GetRightPanelMode() const = 0;
    // While the right panel slides in or out, its window is not drawn.
    virtual int IsRightPanelSliding() const = 0;
};
