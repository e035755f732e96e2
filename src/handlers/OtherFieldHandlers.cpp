// Small field handlers: server statistics and time, server strings, an item's enchantments cleared,
// the personal-shop answers, the online friend count.
#include "handlers/OtherFieldHandlers.h"

#include "data/Item.h"
#include "data/ItemStore.h"
#include "faces/CityWindows.h"
#include "handlers/HandlerWindows.h"
#include "handlers/Reports.h"
#include "interface/Interface.h"
#include "platform/ByteReader.h"
#include "platform/Clock.h"
#include "platform/DebugOut.h"
#include "world/MyGear.h"
#include "world/Scene.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Turns small server messages into client state: texts for the interface, the scene's clock pair,
// a cleared enchantment, the friend count. A handler that parses its message does all the reads
// first and tests the reader once, so a truncated message changes nothing. The shop answers are
// not parsed here; their body goes on to the owner's shop window, and without such a window they
// are dropped.
constexpr uint32_t kServerStringColour = 0xFFB4FF;
constexpr size_t kServerStringMax = 512;

// Only the owner's window of a running shop takes the server's answers.
IBazaarWindow* ShopOwner()
{
    IBazaarWindow* shop = faces::Window<&IShopWindows::BazaarWindow>();
    return shop && shop->IsOwnerWindow() ? shop : nullptr;
}
} // namespace

void COtherFieldHandlers::FieldSocketAdminGetServerStatOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto first = reader.read<uint16_t>();
    const auto second = reader.read<uint16_t>();
    const auto users = reader.read<uint32_t>();
    if (!reader.ok()) return;
    char text[64];
    std::snprintf(text, sizeof(text), "MAP USER [ %u ] [%u(%u)]", users, first, second);
    m_App.SetServerStatText(text);
}

void COtherFieldHandlers::FieldSocketConnectSyncTime(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto serverTime = reader.read<uint32_t>();
    if (!reader.ok() || !g_pScene) return;
    // The server's time and the local tick at its arrival are stored as a pair; one without the
    // other gives no usable clock, so both change together or not at all.
    g_pScene->m_dwClockBase = GetTickCount();
    g_pScene->m_dwClockSeconds = serverTime;
}

void COtherFieldHandlers::FieldSocketString128(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto kind = reader.read<uint8_t>();
    // The text ends at its terminator, at the message's end or at the widest variant's size.
    const std::string text = reader.readFixedString(std::min(reader.remaining(), kServerStringMax));
    // Kind 0 becomes a chat line and kind 1 the interface's server text; a message of another kind
    // is dropped.
    if (!reader.ok()) return;
    if (kind == 0)
        AddSystemLine(*this, text.c_str(), kServerStringColour);
    else if (kind == 1)
        m_App.SetServerText(text.c_str());
}

void COtherFieldHandlers::FieldSocketType3918(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto unique = reader.read<uint64_t>();
    if (!reader.ok()) return;
    // The laboratory's target item is a copy of its own; it is cleared where the window keeps it.
    if (handler_windows::IsBuildingOpen(CITY_BUILDING_LABORATORY))
    {
        // The window gets the whole body and not the number read above. The return stands outside
        // this test, so while the laboratory is open the item store is not searched, even if there
        // is no window to tell.
        if (ILabWindow* lab = faces::Shops()->LabWindow(CITY_BUILDING_LABORATORY)) lab->ClearTargetEnchant(body);
        return;
    }
    if (CItem* item = g_pItemStore ? g_pItemStore->FindItemByUID(unique) : nullptr) item->ClearEnchant();
}

void COtherFieldHandlers::FieldSocketBazaarSellPutItemOK(MessageBody body)
{
    if (IBazaarWindow* shop = ShopOwner()) shop->OnSellPutItemOK(body);
}

void COtherFieldHandlers::FieldSocketBazaarSellCancelItemOK(MessageBody body)
{
    if (IBazaarWindow* shop = ShopOwner()) shop->OnSellCancelItemOK(body);
}

void COtherFieldHandlers::FieldSocketBazaarBuyPutItemOK(MessageBody body)
{
    if (IBazaarWindow* shop = ShopOwner()) shop->OnBuyPutItemOK(body);
}

void COtherFieldHandlers::FieldSocketBazaarBuyCancelItemOK(MessageBody body)
{
    if (IBazaarWindow* shop = ShopOwner()) shop->OnBuyCancelItemOK(body);
}

void COtherFieldHandlers::FieldSocketBazaarSellStartOK()
{
    if (IBazaarWindow* shop = ShopOwner()) shop->OnStartOK();
}

void COtherFieldHandlers::IMSocketChatOnlineEachotherFriendCount(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto count = reader.read<uint32_t>();
    // A truncated message keeps the last count.
    if (reader.ok()) m_nOnlineFriendCount = count;
}

void COtherFieldHandlers::FieldSocketInfoSecondarypasswordCheckPasswordOK(MessageBody)
{
    // The arrival alone is the answer: the body is not read, and requests are enabled again.
    SetRequestEnable(TRUE);
}
