// The building shops' answers: item lists to the open shop window, purchases into the store,
// sales, repairs, dyes, war-point and cash-shop purchases.
#include "handlers/ShopHandlers.h"

#include "core/FormatText.h"
#include "data/InfoCache.h"
#include "data/Item.h"
#include "data/ItemKind.h"
#include "data/ItemStore.h"
#include "faces/CharacterWindows.h"
#include "handlers/FieldUnits.h"
#include "handlers/HandlerWindows.h"
#include "handlers/ItemHandlerHelpers.h"
#include "handlers/Reports.h"
#include "net/CharacterInfo.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "world/MyGear.h"

namespace
{
// Decodes the field server's shop answers and passes the results to the item store, the own
// craft's record and the shop, item and character windows. A handler reads its fields first and
// leaves if the body was too short, so a cut message changes nothing. An item list comes in
// pieces: put-item messages append whole records to the open building's window, then the done
// message finishes it. Purchases, sales and gift checks also give back the permission to send
// requests. The store, the craft and the windows can be absent, so they are tested before use.
constexpr size_t kShopItemSize = 60;
constexpr int kCashShop = 100;

// The window that takes the open building's shop items; null for a building without one.
IShopWindow* OpenShopWindow()
{
    const int kind = handler_windows::OpenBuildingKind();
    IShopWindows* shops = faces::Shops();
    return shops && handler_windows::HasBuildingWindow(kind) ? shops->ShopWindow(kind) : nullptr;
}

// The parameter is 64 bits wide although the messages here carry 32-bit amounts. Without item
// windows the new amount is dropped.
void SetMoney(int64_t money)
{
    if (IItemWindows* items = faces::Items()) items->SetMoney(money);
}

ICashShopWindow* CashShop()
{
    // A non-null result does not say that the cash shop is the open building; callers that depend
    // on that compare the open kind themselves.
    return handler_windows::HasBuildingWindow(kCashShop) ? faces::Window<&IShopWindows::CashShopWindow>()
                                                         : nullptr;
}

// A null `what` also changes the order of the arguments: with text they are paid, amount, text;
// without it paid, weapon name, amount. The format's %d and %s must follow the same order, or the
// formatter reads a number as a pointer.
struct REPAIR_LINE
{
    int32_t kind;
    const char* format;
    const char* what; // null: the weapon's name
    int weaponPosition;
};

// For example kind 13 with 50 paid and an amount of 200 gives "用[50]SPI恢复[200][HP] ". A kind
// without a row here prints nothing.
constexpr REPAIR_LINE kRepairLines[] = {
    {13, "用[%d]SPI恢复[%d][%s] ", "HP", 0},
    {14, "用[%d]SPI恢复[%d][%s] ", "SP", 0},
    {15, "用[%d]SPI补给[%d][%s] ", "燃料", 0},
    {77, "用[%d]SPI补给[%s][%d]发", nullptr, POS_PRIMARY_WEAPON},
    {78, "用[%d]SPI补给[%s][%d]发", nullptr, POS_SECONDARY_WEAPON},
    {89, "用[%d]SPI恢复[%d][%s] ", "护盾", 0},
};
} // namespace

void CShopHandlers::FieldSocketShopPutItem(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto length = reader.read<uint16_t>();
    // The leading 16-bit count is in bytes, not records. A count beyond the body drops the whole
    // message, while one that is no multiple of 60 loses only its tail: 150 bytes give records at
    // 0 and 60, and the last 30 are ignored.
    std::span<const uint8_t> records = reader.take(length);
    if (!reader.ok())
    {
        DbgOut("T_FC_SHOP_PUT_ITEM of %zu bytes dropped: its records do not fit\n", body.size());
        return;
    }
    IShopWindow* shop = OpenShopWindow();
    if (!shop) return;
    // A record cut by the byte count is not handed on.
    for (size_t offset = 0; offset + kShopItemSize <= records.size(); offset += kShopItemSize)
        shop->AddShopItem(records.subspan(offset, kShopItemSize));
}

void CShopHandlers::FieldSocketShopPutItemDone(MessageBody)
{
    IShopWindow* shop = OpenShopWindow();
    if (!shop) return;
    // The flag is set before the list is finished, and only if the open building is the cash shop,
    // as its window can be found while another shop is open.
    if (ICashShopWindow* cash = CashShop(); cash && handler_windows::OpenBuildingKind() == kCashShop)
        cash->SetShopOpenFlag();
    shop->FinishShopItems();
}

void CShopHandlers::FieldSocketShopBuyItemOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto money = reader.read<int32_t>();
    const auto length = reader.read<int32_t>();
    // A negative length counts as 0, since the cast to size_t would turn it into a huge one. Such
    // an answer still updates the money and the request permission.
    std::span<const uint8_t> records = reader.take(length < 0 ? 0 : static_cast<size_t>(length));
    if (!reader.ok())
    {
        DbgOut("T_FC_SHOP_BUY_ITEM_OK of %zu bytes dropped: its records do not fit\n", body.size());
        return;
    }
    SetMoney(money);
    item_handlers::EnableRequests(*this);
    orv::ByteReader list(records);
    // The records carry no count, so reading goes on until the bytes are used up. An unreadable
    // record ends the loop because the start of the next one is then unknown; items already added
    // stay.
    while (list.remaining() > 0)
    {
        ITEM_INSTANCE record;
        if (!item_handlers::ReadItemRecord(list, record))
        {
            AddSystemLine(*this, "购买物品接收时 Size(-) 错误", COLOR_ERROR_LINE);
            break;
        }
        if (g_pItemStore) g_pItemStore->AddItemFromRecord(record, 0);
        // Both ends of the kind range count as skills, which need the learning effect and a new
        // list in the skill shop.
        if (record.Kind >= ITEMKIND_SKILL_ATTACK && record.Kind <= ITEMKIND_SKILL_ATTRIBUTE)
        {
            field_units::ShowLearnedSkillEffect(false); // on the own craft, wherever the pilot is
            if (ISkillShopWindow* skills = handler_windows::HasBuildingWindow(item_handlers::BUILDING_SKILL_SHOP)
                                               ? faces::Window<&IShopWindows::SkillShopWindow>()
                                               : nullptr)
                skills->BuildSkillList();
        }
    }
    // The windows are refreshed once after the loop, also when it broke off, so they show the
    // items that did arrive.
    if (IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>()) items->RebuildInventory();
    if (ICharacterInfoWindow* skills = faces::Window<&ICharacterWindows::CharacterInfoWindow>())
        skills->ShowSkillIcons();
}

// The count is what remains after the sale, not what was sold: 3 sets the stack to 3, and 0 or
// less deletes the item.
void CShopHandlers::FieldSocketShopSellItemOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto uniqueNumber = reader.read<uint64_t>();
    const auto count = reader.read<int32_t>();
    const auto money = reader.read<int32_t>();
    if (!reader.ok()) return;
    // The sale cleared the permission when it was sent; its answer is what gives it back.
    SetRequestEnable(TRUE);
    // Every kind sold to its last piece leaves the store; the count setter keeps whole items at 0.
    if (g_pItemStore && count <= 0)
        g_pItemStore->DeleteItem(uniqueNumber);
    else if (g_pItemStore)
        g_pItemStore->SetItemCount(uniqueNumber, count);
    SetMoney(money);
}

// Only reports the repair in the chat; the restored amounts are not applied to the craft here.
void CShopHandlers::FieldSocketShopRequestRepairOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto kind = reader.read<int32_t>();
    const auto amount = reader.read<int32_t>();
    const auto paid = reader.read<int32_t>();
    if (!reader.ok()) return;
    for (const REPAIR_LINE& line : kRepairLines)
    {
        if (line.kind != kind) continue;
        if (line.what)
        {
            AddSystemLine(*this, orv::Format(line.format, paid, amount, line.what).c_str(), COLOR_ERROR_LINE);
            return;
        }
        // An empty weapon position gives an empty name, and the line is still printed.
        const CItem* weapon = g_pItemStore ? g_pItemStore->GetItemAtPosition(line.weaponPosition) : nullptr;
        const std::string name =
            weapon ? item_handlers::ItemName(static_cast<int32_t>(weapon->ItemNum)) : std::string();
        AddSystemLine(*this, orv::Format(line.format, paid, name.c_str(), amount).c_str(), COLOR_ERROR_LINE);
        return;
    }
}

void CShopHandlers::FieldSocketShopBuyCashItemOK(MessageBody body)
{
    orv::ByteReader reader(body);
    // These reads only prove that the body holds at least 4 + 28 + 4 = 36 bytes; the window then
    // gets the whole body and takes its own fields from it.
    reader.read<int32_t>();
    reader.skip(28);
    reader.read<int32_t>();
    if (!reader.ok()) return;
    SetRequestEnable(TRUE);
    if (ICashShopWindow* cash = CashShop()) cash->SetRemainCount(body);
}

void CShopHandlers::FieldSocketShopBuyColorItemOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto uniqueNumber = reader.read<uint64_t>();
    const auto dye = reader.read<int32_t>();
    if (!reader.ok() || !g_pItemStore) return;
    CItem* item = g_pItemStore->FindItemByUID(uniqueNumber);
    // An item the store does not know ends the handler before the craft is repainted or a line is
    // printed.
    if (!item) return;
    item->ColorItemNum = dye;
    if (g_pMyGear) g_pMyGear->SetPaintColour(PaintColourOfItem(dye));
    const std::string name = item_handlers::ItemName(dye);
    if (!name.empty())
        AddSystemLine(*this, orv::Format("%s染料已购买", name.c_str()).c_str(),
                      item_handlers::COLOR_ITEM_GAINED);
}

void CShopHandlers::FieldSocketShopBuyWarpointItemOK(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    const auto warPoint = reader.read<int32_t>();
    // The received value replaces the pilot's war points; it is not added to them.
    if (reader.ok() && g_pMyGear) g_pMyGear->Pilot().Record().WarPoint = static_cast<uint32_t>(warPoint);
}

void CShopHandlers::FieldSocketShopCheckGiveTargetOK(MessageBody body)
{
    if (body.size() < 60) return;
    SetRequestEnable(TRUE);
    if (ICashShopWindow* cash = CashShop()) cash->OnGiftTargetChecked(body);
}
