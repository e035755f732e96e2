/*
 * Free functions that pass the item windows' questions and orders on to the application, the own
 * craft, the interface manager and the other windows. They keep no state: each call looks its
 * target up afresh through a global pointer or the faces lookups, so callers need not track when a
 * window comes or goes. Where a looked-up target is checked and absent, queries answer null, false
 * or -1 and orders do nothing, without telling the caller. The App and field request calls are
 * forwarded with no such check here.
 */
#include "windows/items/ItemWindowHost.h"

#include "data/InfoCache.h"
#include "engine/SoundManager.h"
#include "faces/CityWindows.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/ShopWindows.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "interface/Interface.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "world/MyGear.h"

#include <cstring>

namespace itemwin
{
CHARACTER_INFO* OwnCharacter()
{
    // The address points at the craft's own record, not a copy, so fetch it again rather than keep
    // it past the craft's life.
    return g_pMyGear ? &g_pMyGear->Pilot().Record() : nullptr;
}

void SystemLine(const char* text, DWORD colour)
{
    AppAddMessage(text, colour, kSystemLineType);
}

void PlayClick()
{
    windowhost::PlaySoundAtOwnCraft(kClickSound);
}

float FrameSeconds()
{
    return GetAppElapsedTime();
}

bool CityMode()
{
    return IsAppCityMode();
}

int OpenBuildingKind()
{
    const ICityWindows* city = faces::City();
    // Without a city screen the answer is also -1, so comparing with a building kind fails without
    // a separate null check.
    return city ? city->GetOpenBuildingKind() : -1;
}

bool IsBuildingOpen()
{
    const ICityWindows* city = faces::City();
    return city && city->IsInAnyBuilding();
}

bool IsLuckyMachineOpen()
{
    constexpr int kLuckyMachine = 24;
    // Both must hold: the kind alone can match before or after the window exists, and callers may
    // go on to use the window.
    return OpenBuildingKind() == kLuckyMachine && faces::Window<&IShopWindows::LuckyMachineWindow>() != nullptr;
}

bool IsPersonalShopOpen()
{
    return g_pInterface && g_pInterface->GetBazaarWindow() != nullptr;
}

IBazaarWindow* PersonalShopWindow()
{
    return g_pInterface ? g_pInterface->GetBazaarWindow() : nullptr;
}

bool IsTrading()
{
    const IShopWindows* shops = faces::Shops();
    return shops && shops->IsTradeInProgress();
}

IMessageBoxes* Boxes()
{
    IHudWindows* main = faces::Hud();
    // Null has two causes, no HUD or a HUD without message boxes, and the box helpers below treat
    // both alike.
    return main ? main->MessageBoxes() : nullptr;
}

bool HasBox(int type)
{
    const IMessageBoxes* boxes = Boxes();
    return boxes && boxes->HasBox(type);
}

void OpenItemBox(const char* text, int type, int32_t param1, int32_t param2, uint64_t uniqueNumber)
{
    // The box takes 32-bit extras, so the 64-bit number is split: 0x0000000500000007 goes in as 7,
    // then 5. Whoever reads it back must join the halves in that order.
    if (IMessageBoxes* boxes = Boxes())
        boxes->AddMessageBox(text, type, param1, param2, 0, static_cast<uint32_t>(uniqueNumber),
                             static_cast<uint32_t>(uniqueNumber >> 32));
}

void OpenBox(const char* text, int type, int32_t param1, int32_t param2)
{
    if (IMessageBoxes* boxes = Boxes()) boxes->AddMessageBox(text, type, param1, param2);
}

void CloseBox(int type)
{
    if (IMessageBoxes* boxes = Boxes()) boxes->CloseBox(type);
}

void SetToolTip(int x, int y, const char* text)
{
    if (IHudWindows* main = faces::Hud()) main->SetToolTipText(x, y, text);
}

void RaiseBlock()
{
    if (IHudWindows* main = faces::Hud()) main->RaiseBlock();
}

void ReleaseBlock()
{
    if (IHudWindows* main = faces::Hud()) main->ReleaseBlock();
}

void SetBlockingWindow()
{
    if (IHudWindows* main = faces::Hud()) main->SetBlockingWindow(1);
}

POINT PointOf(LPARAM lParam)
{
    return UiPointOf(lParam);
}

POINT CursorPoint()
{
    return UiCursorPoint();
}

int SendField(const CRequest& request)
{
    return FieldRequests::Send(g_pFieldSocketManager, request);
}

int WriteField(const CRequest& request, bool checked)
{
    return checked ? FieldRequests::WriteChecked(g_pFieldSocketManager, request)
                   : FieldRequests::Write(g_pFieldSocketManager, request);
}

int RequestItemMove(CItem* item, const char* iconName)
{
    return AppRequestItemMove(item, iconName);
}

bool IsItemInOpenWindowQueue(uint64_t uniqueNumber)
{
    return AppIsItemInOpenWindowQueue(uniqueNumber);
}

size_t PendingItemCount()
{
    return AppGetPendingItemCount();
}

size_t WarehouseQueueCount()
{
    return AppGetDrawQueueCount();
}

bool IsQuickSlotDragging()
{
    const IQuickSlotBar* bar = faces::Window<&IHudWindows::QuickSlotBar>();
    // Any drag kind other than 0 counts as a drag.
    return bar && bar->GetDragKind() != 0;
}

bool IsOverQuickSlotBar(POINT point)
{
    const IQuickSlotBar* bar = faces::Window<&IHudWindows::QuickSlotBar>();
    return bar && bar->IsInside(point.x, point.y);
}

int IsItemOperationPending()
{
    return AppIsItemOperationPending();
}

void SetItemOperationPending(int value)
{
    AppSetItemOperationPending(value);
}

const ITEM_INFO* ItemInfo(int32_t itemNumber)
{
    // Null can also mean that the cache itself does not exist, so callers must test the result
    // before reading it.
    return g_pInfoCache ? g_pInfoCache->GetItemInfo(itemNumber) : nullptr;
}
} // namespace itemwin
