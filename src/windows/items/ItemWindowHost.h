#pragma once
// What the item windows ask of the application, the own craft, the interface manager and the
// other window families, in one place. Internal to the item windows' sources.

#include "platform/Types.h"
#include "windows/WindowHost.h"

#include <cstddef>
#include <cstdint>

class CItem;
class IBazaarWindow;
class IMessageBoxes;
struct CHARACTER_INFO;
struct CRequest;
struct ITEM_INFO;

namespace itemwin
{
constexpr DWORD kRefusalColour = 0x00FFF6;
constexpr DWORD kWaitColour = 0xFFB4FF;
constexpr DWORD kWindowTextColour = 0xDEDEDE;
constexpr int kSystemLineType = 10;
constexpr int kClickSound = 55;
// The item window's rank in the interface manager's stacking list.
constexpr int kItemWindowLayer = 20;
constexpr int kMessageBoxLayer = 1;

// The own pilot's record; null without an own craft.
CHARACTER_INFO* OwnCharacter();
void SystemLine(const char* text, DWORD colour);
void PlayClick();
using windowhost::ScreenHeight;
using windowhost::ScreenWidth;
float FrameSeconds();
bool CityMode();

// The open building's kind, -1 while none is open.
int OpenBuildingKind();
// A building window is open (the city screen's current building).
bool IsBuildingOpen();
bool IsLuckyMachineOpen();
bool IsPersonalShopOpen();
// The open personal shop window (the own or a visited one); null while none is open.
IBazaarWindow* PersonalShopWindow();
// The trade window is in its trading state.
bool IsTrading();

IMessageBoxes* Boxes();
bool HasBox(int type);
// An item box keeps the item's unique number (low half, high half) as its extras.
void OpenItemBox(const char* text, int type, int32_t param1, int32_t param2, uint64_t uniqueNumber);
void OpenBox(const char* text, int type, int32_t param1 = 0, int32_t param2 = 0);
void CloseBox(int type);
using windowhost::BringToFront;
// The game main's one-line tooltip; null text clears it.
void SetToolTip(int x, int y, const char* text);
// The game main's block count of open item sub-windows.
void RaiseBlock();
void ReleaseBlock();
void SetBlockingWindow();

// The pointer of a mouse message and the cursor, in interface coordinates.
POINT PointOf(LPARAM lParam);
POINT CursorPoint();

// A request through the field connection manager's routing rule, or written as one message
// (checked: not sent in the arena without its connection).
int SendField(const CRequest& request);
int WriteField(const CRequest& request, bool checked);

// The open shop's or warehouse's queue of marked items, each with the name of the icon it was
// marked by.
int RequestItemMove(CItem* item, const char* iconName);
bool IsItemInOpenWindowQueue(uint64_t uniqueNumber);
size_t PendingItemCount();
// The warehouse's items marked for taking back.
size_t WarehouseQueueCount();
int IsItemOperationPending();
void SetItemOperationPending(int value);

// The quick-slot bar's own slot hangs at the pointer, or the bar lies under the point: a drop there
// is the bar's.
bool IsQuickSlotDragging();
bool IsOverQuickSlotBar(POINT point);

// The definition of an item number; null while unknown.
const ITEM_INFO* ItemInfo(int32_t itemNumber);
} // namespace itemwin
