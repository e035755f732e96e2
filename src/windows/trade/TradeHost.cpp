/*
 * Wraps the client's global services behind small functions, so the trade windows need not reach
 * for them directly. Boxes and OwnCharacterNumber give null or 0 while their source object is
 * missing.
 */
#include "windows/trade/TradeHost.h"

#include "data/InfoRecords.h"
#include "data/Item.h"
#include "engine/SoundManager.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/ItemWindows.h"
#include "faces/UiServices.h"
#include "faces/WorldServices.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "platform/ByteReader.h"
#include "windows/city/CityText.h"
#include "world/MyGear.h"

namespace tradewin
{
int BuildingX0()
{
    // The width is cast to int before the subtraction, so a screen narrower than 720 gives a
    // negative origin; 1024 gives (1024 - 720) / 2 = 152.
    return (static_cast<int>(GetAppBackBufferWidth()) - 720) / 2;
}

void SystemLine(const char* text, uint32_t colour)
{
    // Null and empty texts add no line.
    if (text && text[0]) AppAddMessage(text, colour, kMessageType);
}

void PlaySound(int number)
{
    windowhost::PlaySoundAtOwnCraft(number);
}

IMessageBoxes* Boxes()
{
    IHudWindows* main = faces::Hud();
    return main ? main->MessageBoxes() : nullptr;
}

IItemWindow* ItemWindow()
{
    return faces::Window<&IItemWindows::ItemWindow>();
}

void SendField(const CRequest& request)
{
    FieldRequests::Send(g_pFieldSocketManager, request);
}

std::string ItemName(CItem& item)
{
    const ITEM_INFO* info = item.GetItemTemplate();
    return info ? CityFieldText(info->ItemName, sizeof(info->ItemName)) : std::string();
}

uint32_t OwnCharacterNumber()
{
    return g_pMyGear ? g_pMyGear->Pilot().CharacterUniqueNumber() : 0u;
}
} // namespace tradewin
