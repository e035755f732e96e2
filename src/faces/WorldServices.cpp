/*
 * Gives the rest of the program free functions for asking things of the application, without
 * holding a pointer to it. Bind puts one IWorldServices object in a slot, and the functions look
 * that slot up afresh on each call, so a Bind or Unbind takes effect at the next call. With the
 * slot empty, commands do nothing and pointer queries return null. Value queries then mostly
 * return 0 or false, but three answer otherwise: CanAppSendRequest gives 1, IsAppWorldInputAllowed
 * gives true and GetAppDepthBiasWord gives -1.
 */
#include "faces/WorldServices.h"

#include "faces/FaceSlot.h"
#include "net/PremiumCard.h"

// A plain global outside the slot, so it can be read and written while no application is bound.
float g_fBattleCooldown = 0.0f;

namespace faces
{
// Null while nothing is bound, so a result must be tested before use. Keeping the pointer across
// calls would miss a later Unbind.
IWorldServices* WorldServices()
{
    return detail::BoundSlot<IWorldServices>();
}
// The object must stay alive until Unbind, because the functions below call straight into it. A
// caller that gets false is not the bound one and must not expect calls.
bool Bind(IWorldServices& services)
{
    return detail::BindSlot(services, "world services");
}
void Unbind(IWorldServices& services)
{
    detail::UnbindSlot(services);
}
} // namespace faces

void AppAddMessage(const char* text, uint32_t colour, int kind)
{
    // The member has the same name as this function, but the call through app reaches the virtual
    // method, so there is no recursion.
    if (IWorldServices* app = faces::WorldServices()) app->AppAddMessage(text, colour, kind);
}

CMessageList* GetAppMessageList()
{
    IWorldServices* app = faces::WorldServices();
    return app ? app->GetAppMessageList() : nullptr;
}

int GetAppOption(int index)
{
    IWorldServices* app = faces::WorldServices();
    // A 0 can mean an option set to 0, an index outside the table or no application; callers
    // cannot tell these apart.
    return app ? app->GetAppOption(index) : 0;
}

void ChangeAppGameState(int state)
{
    if (IWorldServices* app = faces::WorldServices()) app->ChangeAppGameState(state);
}

int CanAppSendRequest()
{
    IWorldServices* app = faces::WorldServices();
    // The fallback is 1, not 0, so code that asks before sending carries on when no application is
    // bound.
    return app ? app->CanAppSendRequest() : 1;
}

CUnitModelSet* GetAppUnitModelSet()
{
    IWorldServices* app = faces::WorldServices();
    return app ? app->GetAppUnitModelSet() : nullptr;
}

CPilotModelSet* GetAppPilotModelSet()
{
    IWorldServices* app = faces::WorldServices();
    return app ? app->GetAppPilotModelSet() : nullptr;
}

int GetAppDepthBiasWord()
{
    IWorldServices* app = faces::WorldServices();
    // The same -1 that a device without both depth-bias kinds gives, so callers need no separate
    // case for a missing application.
    return app ? app->GetAppDepthBiasWord() : -1;
}

uint32_t GetAppEnemyGuild()
{
    IWorldServices* app = faces::WorldServices();
    return app ? app->GetAppEnemyGuild() : 0;
}

uint32_t GetAppPremiumCardWord()
{
    // Goes through GetAppPremiumCard, so one null test covers both a missing application and an
    // application that returns no record.
    const PREMIUM_CARD_INFO* card = GetAppPremiumCard();
    return card ? card->Active : 0;
}

const PREMIUM_CARD_INFO* GetAppPremiumCard()
{
    IWorldServices* app = faces::WorldServices();
    return app ? app->GetAppPremiumCard() : nullptr;
}

CJoystick* GetAppJoystickDevice()
{
    IWorldServices* app = faces::WorldServices();
    return app ? app->GetAppJoystickDevice() : nullptr;
}

void AppRequestOtherInfo(uint16_t clientIndex)
{
    if (IWorldServices* app = faces::WorldServices()) app->AppRequestOtherInfo(clientIndex);
}

void AppRequestOtherMove(uint16_t clientIndex)
{
    if (IWorldServices* app = faces::WorldServices()) app->AppRequestOtherMove(clientIndex);
}

void AppRequestOtherRenderInfo(uint16_t clientIndex)
{
    if (IWorldServices* app = faces::WorldServices()) app->AppRequestOtherRenderInfo(clientIndex);
}

void AppRequestMoveTarget(uint16_t clientIndex)
{
    if (IWorldServices* app = faces::WorldServices()) app->AppRequestMoveTarget(clientIndex);
}

void AppDropPlayerRequests(uint16_t clientIndex)
{
    if (IWorldServices* app = faces::WorldServices()) app->AppDropPlayerRequests(clientIndex);
}

void AppDropAllPlayerRequests()
{
    if (IWorldServices* app = faces::WorldServices()) app->AppDropAllPlayerRequests();
}

ItemStoreHost* GetAppItemStoreHost()
{
    IWorldServices* app = faces::WorldServices();
    return app ? app->GetAppItemStoreHost() : nullptr;
}

APP_CRAFT_FLAGS* GetAppCraftFlags()
{
    IWorldServices* app = faces::WorldServices();
    // The pointer is not const: callers can write the flags through it, and must test for null
    // first.
    return app ? app->GetAppCraftFlags() : nullptr;
}

void ClearAppDeathValue()
{
    if (IWorldServices* app = faces::WorldServices()) app->ClearAppDeathValue();
}

void AppClipCursorToWindow()
{
    if (IWorldServices* app = faces::WorldServices()) app->AppClipCursorToWindow();
}

bool IsAppPlayerIdle()
{
    IWorldServices* app = faces::WorldServices();
    return app ? app->IsAppPlayerIdle() : false;
}

bool IsAppWorldInputAllowed()
{
    IWorldServices* app = faces::WorldServices();
    // The fallback is true, unlike the idle and window-active queries, so world input is not
    // blocked when no application is bound.
    return app ? app->IsAppWorldInputAllowed() : true;
}

void SetAppCityMode(bool on)
{
    if (IWorldServices* app = faces::WorldServices()) app->SetAppCityMode(on);
}

int AppIsKeyDown(int key)
{
    IWorldServices* app = faces::WorldServices();
    return app ? app->AppIsKeyDown(key) : 0;
}

CKeyboard* GetAppKeyboard()
{
    IWorldServices* app = faces::WorldServices();
    return app ? app->GetAppKeyboard() : nullptr;
}

int IsAppJoystickEnabled()
{
    IWorldServices* app = faces::WorldServices();
    return app ? app->IsAppJoystickEnabled() : 0;
}

bool IsAppWindowActive()
{
    IWorldServices* app = faces::WorldServices();
    return app ? app->IsAppWindowActive() : false;
}

void AppStartForceFeedback(int on, int kind)
{
    if (IWorldServices* app = faces::WorldServices()) app->AppStartForceFeedback(on, kind);
}

void AppSetupProjection()
{
    if (IWorldServices* app = faces::WorldServices()) app->AppSetupProjection();
}

int GetAppArenaState()
{
    IWorldServices* app = faces::WorldServices();
    // The fallback 0 equals ARENA_STATE_NONE.
    return app ? app->GetAppArenaState() : 0;
}

const CHARACTER_INFO* GetAppMainServerCharacter()
{
    IWorldServices* app = faces::WorldServices();
    return app ? app->GetAppMainServerCharacter() : nullptr;
}

uint32_t GetAppLastDeathValue()
{
    IWorldServices* app = faces::WorldServices();
    return app ? app->GetAppLastDeathValue() : 0;
}

const CHARACTER_INFO* GetAppArenaCharacter()
{
    IWorldServices* app = faces::WorldServices();
    return app ? app->GetAppArenaCharacter() : nullptr;
}

void AppSendMoveNow()
{
    if (IWorldServices* app = faces::WorldServices()) app->AppSendMoveNow();
}

void AppSetLastSentPosition(const D3DVECTOR& position)
{
    if (IWorldServices* app = faces::WorldServices()) app->AppSetLastSentPosition(position);
}

void AppClearOtherRequests()
{
    if (IWorldServices* app = faces::WorldServices()) app->AppClearOtherRequests();
}

void AppSendChangeBodyCondition(uint32_t low, uint32_t high, int on)
{
    if (IWorldServices* app = faces::WorldServices()) app->AppSendChangeBodyCondition(low, high, on);
}

void AppInitViewObject(int a, int b, int c)
{
    if (IWorldServices* app = faces::WorldServices()) app->AppInitViewObject(a, b, c);
}
