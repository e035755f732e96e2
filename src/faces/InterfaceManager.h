#pragma once
// The interface manager as the widget toolkit and the engine reach it: the select screen's images
// and whether the in-game interface is shown. Bound by the interface manager while it exists.

#include "platform/D3DTypes.h"

#include <cstdint>

#include <string_view>

class CGameDataEntry;
class COtherGear;
class IArenaOverlay;
class ICityWindow;
class ITargetHud;
struct JOYSTICK_OPTION;

// The key-map pairs each joystick action may be held by.
constexpr int JOYSTICK_KEY_PAIRS = 10;

// One joystick state that holds an action: its input table index and the value it must have.
struct JOYSTICK_KEY
{
    int32_t nStateIndex; // -1: empty
    int32_t nExpected;
};

class IInterfaceManager
{
public:
    // The image of the select screen's archive; null without it.
    virtual CGameDataEntry* FindSelectImage(std::string_view name) const = 0;
    // Shown and not hidden by the clean-view key.
    virtual bool IsInterfaceShown() const = 0;
    // The per-frame update of the windows of the game state (the tutorial calls it in the lessons
    // that use the windows, since the application does not while the tutorial runs).
    virtual void TickWindows() = 0;
    // The screen fade: mode 1 fades in from the colour, 0 fades out to it; its alpha (0 to 1).
    virtual void StartScreenFade(int mode, float seconds, D3DCOLOR colour) = 0;
    virtual float GetScreenFadeAlpha() const = 0;
    // Plays a full-screen image sequence of the archive with a follow-up action at its end (4:
    // the tutorial's end); false when it cannot.
    virtual bool PlayImageSequence(const char* archiveName, uint8_t action) = 0;
    // Sends the tutorial's end and fades the screen in from black over 1 second.
    virtual void SendTutorialEnd() = 0;
    // The announcer setting (0 silences the operator's talk box).
    virtual int GetOperatorOption() = 0;
    // 1 while the city screen has a building's window open.
    virtual int IsInBuilding() const = 0;
    // The "speaker" display option: 1 shows players' loudspeaker messages.
    virtual int GetSpeakerOption() = 0;
    // 1 while the in-game interface is the full one (its lower panel takes the screen's foot).
    virtual int IsFullInterface() const = 0;
    // "setupinfo.ver", then "option.sys"; 0 when "option.sys" could not be written.
    virtual int SaveOptionFile() = 0;
    // The visited craft's personal shop: its item list asked for with the send flag; 0 when the
    // craft has none.
    virtual int RequestBazaarItemList(COtherGear& gear, int send) = 0;
    // Ends the own shop's skill, or (flag 1: the visited shop's sign goes) closes the window.
    virtual void CloseBazaar(int flag) = 0;
    // The own shop's skill has ended: back to the field, the shop window gone. Never ends the skill
    // again, as CloseBazaar would while it still counts as running.
    virtual void ClosePersonalShop() = 0;
    // The joystick options, the joystick state that holds an action in a key-map slot, and whether
    // an action's input is down.
    virtual void LoadJoystickOptions(JOYSTICK_OPTION* option) = 0;
    virtual JOYSTICK_KEY GetJoystickKey(int action, int slot) const = 0;
    virtual int IsJoystickActionDown(int action) = 0;
    // The windows the interface routes to, as their families hand them out; null without them.
    virtual ITargetHud* GetTargetHud() const = 0;
    virtual ICityWindow* GetCityWindow() const = 0;
    virtual IArenaOverlay* GetArenaOverlay() const = 0;
    // The open nation building empties its strategic-point war results and asks for them again
    // (a strategic point's time ran out); nothing while another building or none is open.
    virtual void UpdateCityNpcWindow() = 0;

protected:
    ~IInterfaceManager() = default;
};

namespace faces
{
// Null while no interface manager exists.
IInterfaceManager* InterfaceManager();
// False, leaving the bound manager in place, while another is bound.
bool Bind(IInterfaceManager& manager);
void Unbind(IInterfaceManager& manager);
} // namespace faces
