#pragma once
// What the world's units, above all the own craft, ask of the application: the flags it keeps for
// the craft, the input devices, the requests about other players, the move and body-condition
// reports, the pilot records of the main and arena servers. The application binds its services
// for its own lifetime (app/AppServices.h); while none is bound (tools and tests of a single
// subsystem) each call below answers "nothing there".

#include "platform/D3DTypes.h"
#include "platform/Types.h"

#include <cstdint>

struct CHARACTER_INFO;
class CJoystick;
class CKeyboard;
class CMessageList;
class CPilotModelSet;
class CUnitModelSet;
struct PREMIUM_CARD_INFO;
class ItemStoreHost;

// The application's flags that the own craft keeps and that windows and handlers read.
struct APP_CRAFT_FLAGS
{
    int32_t bWalking = 0;         // the pilot is on foot
    int32_t bFreeCursor = 0;      // the cursor is free for the windows
    // The roll and the fire and steering tests ask these two, but no step of the game sets either:
    // they stay 0.
    int32_t bFreeCursor2 = 0;     // the second free-cursor state
    int32_t bModal = 0;           // a modal window holds the input
    int32_t bStoppedSkill = 0;    // the skill that stops the craft in place is active
    int32_t bPersonalShopMap = 0; // the current map permits personal shops
    int32_t bInfluence = 0;       // 1 for a pilot of no nation; written by the own craft
    D3DVECTOR vMapEntry{};        // where the craft entered the current map
    // 1 while the building numbered 9999 may not be entered; the walk's building click asks it, but
    // no step of the game sets it, so the shop building stays open to the pilot on foot.
    int32_t nBuildingLock = 0;
    int32_t nBuildingWindow = 0;  // cleared when a building entry request is sent
    int32_t nSecondaryPasswordWindow = 0; // cleared when a personal shop's list is requested
};

class IWorldServices
{
public:
    virtual void AppAddMessage(const char* text, uint32_t colour, int kind) = 0;
    virtual CMessageList* GetAppMessageList() = 0;
    virtual int GetAppOption(int index) = 0;
    virtual void ChangeAppGameState(int state) = 0;
    virtual int CanAppSendRequest() = 0;
    virtual CUnitModelSet* GetAppUnitModelSet() = 0;
    virtual CPilotModelSet* GetAppPilotModelSet() = 0;
    virtual uint32_t GetAppEnemyGuild() = 0;
    virtual const PREMIUM_CARD_INFO* GetAppPremiumCard() = 0;
    virtual CJoystick* GetAppJoystickDevice() = 0;
    virtual void AppRequestOtherInfo(uint16_t clientIndex) = 0;
    virtual void AppRequestOtherMove(uint16_t clientIndex) = 0;
    virtual void AppRequestOtherRenderInfo(uint16_t clientIndex) = 0;
    virtual void AppRequestMoveTarget(uint16_t clientIndex) = 0;
    virtual void AppDropPlayerRequests(uint16_t clientIndex) = 0;
    virtual void AppDropAllPlayerRequests() = 0;
    virtual ItemStoreHost* GetAppItemStoreHost() = 0;
    virtual APP_CRAFT_FLAGS* GetAppCraftFlags() = 0;
    virtual void ClearAppDeathValue() = 0;
    virtual int GetAppDepthBiasWord() = 0;
    virtual void AppClipCursorToWindow() = 0;
    virtual bool IsAppPlayerIdle() = 0;
    virtual bool IsAppWorldInputAllowed() = 0;
    virtual void SetAppCityMode(bool on) = 0;
    virtual int AppIsKeyDown(int key) = 0;
    virtual CKeyboard* GetAppKeyboard() = 0;
    virtual int IsAppJoystickEnabled() = 0;
    virtual bool IsAppWindowActive() = 0;
    virtual void AppStartForceFeedback(int on, int kind) = 0;
    virtual void AppSetupProjection() = 0;
    virtual int GetAppArenaState() = 0;
    virtual const CHARACTER_INFO* GetAppMainServerCharacter() = 0;
    virtual uint32_t GetAppLastDeathValue() = 0;
    virtual const CHARACTER_INFO* GetAppArenaCharacter() = 0;
    virtual void AppSendMoveNow() = 0;
    virtual void AppSetLastSentPosition(const D3DVECTOR& position) = 0;
    virtual void AppClearOtherRequests() = 0;
    virtual void AppSendChangeBodyCondition(uint32_t low, uint32_t high, int on) = 0;
    virtual void AppInitViewObject(int a, int b, int c) = 0;

protected:
    ~IWorldServices() = default;
};

namespace faces
{
IWorldServices* WorldServices();
// False, leaving the bound services in place, while others are bound.
bool Bind(IWorldServices& services);
void Unbind(IWorldServices& services);
} // namespace faces

// Seconds during which the own craft keeps reporting its position whatever its state; combat
// raises it, every movement report lowers it by 0.2.
extern float g_fBattleCooldown;

// A line in the system message list (colour 0x00BBGGRR).
void AppAddMessage(const char* text, uint32_t colour, int kind);
// The system message list; null without an application.
CMessageList* GetAppMessageList();
// Entry 0..12 of the game option table; 0 else.
int GetAppOption(int index);
// Switches the game state as the application does.
void ChangeAppGameState(int state);
// 1 while requests may be sent; 1 without an application.
int CanAppSendRequest();
// The model sets that draw craft and pilots on foot; null without an application.
CUnitModelSet* GetAppUnitModelSet();
CPilotModelSet* GetAppPilotModelSet();
// The enemy guild of the own guild's war; 0 without a war record or an application.
uint32_t GetAppEnemyGuild();
// The first word of the premium-card record: not 0 while a card is active.
uint32_t GetAppPremiumCardWord();
// The whole premium-card record; null without an application.
const PREMIUM_CARD_INFO* GetAppPremiumCard();
// 1 when the device offers both depth-bias kinds, else -1 (also without an application).
int GetAppDepthBiasWord();
// The joystick opened for the configured controller; null without one.
CJoystick* GetAppJoystickDevice();
// The client index goes once into the per-frame request list of its message.
void AppRequestOtherInfo(uint16_t clientIndex);
void AppRequestOtherMove(uint16_t clientIndex);
void AppRequestOtherRenderInfo(uint16_t clientIndex);
void AppRequestMoveTarget(uint16_t clientIndex);
// Requests not yet sent about a unit that left, or about every unit, are dropped.
void AppDropPlayerRequests(uint16_t clientIndex);
void AppDropAllPlayerRequests();
// The neighbours the craft's item store reports to; null without an application.
ItemStoreHost* GetAppItemStoreHost();
// Null without an application.
APP_CRAFT_FLAGS* GetAppCraftFlags();
// Forgets the death-cause value of the own craft's last death notice.
void ClearAppDeathValue();
// Confines the cursor to the game window.
void AppClipCursorToWindow();
bool IsAppPlayerIdle();
// True without an application.
bool IsAppWorldInputAllowed();
void SetAppCityMode(bool on);
// The keyboard's key, or the joystick control bound to it while the key is up; 0 without one.
int AppIsKeyDown(int key);
// The keyboard itself (its snapshot is taken by Poll); null without one.
CKeyboard* GetAppKeyboard();
int IsAppJoystickEnabled();
// The game window is the active window.
bool IsAppWindowActive();
void AppStartForceFeedback(int on, int kind);
void AppSetupProjection();
// The scene-transition object's view set-up (reset, camera kind, keep); nothing without that
// object, which this client does not have.
void AppInitViewObject(int a, int b, int c);
int GetAppArenaState();
// The pilot record of the main server kept while the pilot plays in the arena; null otherwise.
const CHARACTER_INFO* GetAppMainServerCharacter();
// The cause word of the last T_FC_CHARACTER_DEAD_NOTIFY for the own craft; 0 without one.
uint32_t GetAppLastDeathValue();
// The pilot record of the arena server while the pilot plays there; null otherwise.
const CHARACTER_INFO* GetAppArenaCharacter();
// T_FC_MOVE now, covering the move-time accumulator, which is then cleared; the position becomes
// the last sent position.
void AppSendMoveNow();
void AppSetLastSentPosition(const D3DVECTOR& position);
// Empties the lists of other players waiting for T_FC_CHARACTER_GET_OTHER_INFO and _MOVE.
void AppClearOtherRequests();
// Switches bits of the own body condition on or off where they are not so already, and reports
// the bits that changed (T_FC_CHARACTER_CHANGE_BODYCONDITION).
void AppSendChangeBodyCondition(uint32_t low, uint32_t high, int on);
