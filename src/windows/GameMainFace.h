#pragma once
// The in-game main window as the window families reach it. It sits above every family (it makes
// and ticks them), so a family includes this and never the game main's own header: the HUD face,
// the other families' windows it still makes and owns, and its menu, voice and panel state.

#include "faces/HudWindows.h"

class CCouponWindow;
class CFaqWindow;
class CItemWindow;
class CMissionWindow;
class CMusicPlayerWindow;
class COptionWindow;
class CSecondaryPasswordManager;
class CTradeWindow;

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
    // The other families' windows that the game main owns; null before its device objects exist.
    virtual CTradeWindow* GetTradeWindow() const = 0;
    virtual CMusicPlayerWindow* GetMusicPlayerWindow() const = 0;
    virtual CMissionWindow* GetMissionWindow() const = 0;
    virtual CItemWindow* GetItemWindow() const = 0;
    virtual COptionWindow* GetOptionWindow() const = 0;
    virtual CFaqWindow* GetFaqWindow() const = 0;
    virtual IWindow* GetJoystickSetupWindow() const = 0;
    virtual CCouponWindow* GetCouponWindow() const = 0;
    virtual CSecondaryPasswordManager* GetSecondaryPasswordManager() const = 0;

    // What the input walk decided for the message it offers now: flight input is on; the city's
    // screen with its window takes the offers, not the field's.
    virtual bool IsFlightInputWalk() const = 0;
    virtual bool IsCityInputWalk() const = 0;

    virtual int IsPlayerMenuOpen() const = 0;
    virtual void ClosePlayerMenu() = 0;
    // The voice chat menu shows while this flag is set; the menu itself sets and clears it.
    virtual void SetVoiceMenuShown(int shown) = 0;
    virtual unsigned GetVoiceVolume() const = 0;
    virtual void SendVoiceVolume(int volume) = 0;
    virtual void SetVoiceMode(int mode) = 0;
    // mode is a RIGHT_PANEL_MODE.
    virtual void ShowRightPanel(int show, int mode) = 0;
};
