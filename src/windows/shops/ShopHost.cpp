/*
 * Gathers the shop windows' calls to the rest of the application into small functions that look up
 * their target on each call. Those that go through the HUD or the item windows test for null, so a
 * shop can call them while those are absent and gets null, false or 0, or nothing happens. The one
 * state kept here is whether the shops put up the item popup.
 */
#include "windows/shops/ShopHost.h"

#include "engine/SoundManager.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/ItemWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/UiServices.h"
#include "faces/WorldServices.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "ui/UiPosition.h"
#include "ui/KeyDigits.h"
#include "world/MyGear.h"

#include <cstring>

namespace shopwin
{
namespace
{
constexpr int kShopSystemLineType = 10;
constexpr int kShopClickSound = 55;
} // namespace

const CHARACTER_INFO* OwnCharacter()
{
    // The pointer leads into the own craft's pilot and is not owned by the caller, so fetch it
    // anew for each use.
    return g_pMyGear ? &g_pMyGear->Pilot().Record() : nullptr;
}

void SystemLine(const char* text, DWORD colour)
{
    AppAddMessage(text, colour, kShopSystemLineType);
}

void PlayClick()
{
    windowhost::PlaySoundAtOwnCraft(kShopClickSound);
}

int BuildingX0()
{
    // Centres a width of 720: a 1024 pixel screen gives 152, and a screen narrower than 720 gives
    // a negative x.
    return (ScreenWidth() - 720) / 2;
}

POINT PointOf(LPARAM lParam)
{
    // The 16-bit halves are read as signed, so a pointer left of or above the window stays
    // negative: 0xFFFF becomes -1, not 65535.
    POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    AdjustUiPosition(&point);
    return point;
}

POINT CursorPoint()
{
    return UiCursorPoint();
}

int DigitOfKey(LPARAM lParam)
{
    return DigitOfKeyMessage(lParam);
}

IMessageBoxes* Boxes()
{
    IHudWindows* main = faces::Hud();
    return main ? main->MessageBoxes() : nullptr;
}

bool HasBox(int type)
{
    IMessageBoxes* boxes = Boxes();
    return boxes && boxes->HasBox(type);
}

void OpenItemBox(const char* text, int type, int32_t param1, int32_t param2, uint64_t uniqueNumber)
{
    if (IMessageBoxes* boxes = Boxes())
        boxes->AddMessageBox(text, type, param1, param2, 0, static_cast<uint32_t>(uniqueNumber),
                             static_cast<uint32_t>(uniqueNumber >> 32));
}

int64_t Money()
{
    const IItemWindows* items = faces::Items();
    // With 0 as the fallback, a purchase with any positive cost is refused.
    return items ? items->GetMoney() : 0;
}

IItemWindow* ItemWindow()
{
    return faces::Window<&IItemWindows::ItemWindow>();
}

void SetToolTip(int x, int y, const char* text)
{
    if (IHudWindows* main = faces::Hud()) main->SetToolTipText(x, y, text);
}

namespace
{
// Whether the shops show an item popup: hiding leaves a popup other windows show alone.
bool g_bShopItemToolTipShown = false;
} // namespace

void SetItemToolTip(uint32_t itemNumber, int x, int y)
{
    IItemWindows* items = faces::Items();
    if (!items) return;
    // The flag takes the call's result, so a popup that was not shown is not hidden later either.
    if (itemNumber != 0)
        g_bShopItemToolTipShown = items->SetItemToolTip(0, static_cast<int32_t>(itemNumber), x, y, 0, 1) != 0;
    else if (g_bShopItemToolTipShown)
    {
        // Cleared along with the hide, so repeated calls with 0 do not touch a popup another
        // window has opened since.
        g_bShopItemToolTipShown = false;
        items->SetItemToolTip(0, 0, 0, 0, 0, 1);
    }
}

void SendField(const CRequest& request)
{
    FieldRequests::Send(g_pFieldSocketManager, request);
}

void WriteField(const CRequest& request)
{
    FieldRequests::Write(g_pFieldSocketManager, request);
}
} // namespace shopwin
