// The building shops' answers: item lists to the open shop window, purchases into the store,
// sales, repairs, dyes, war-point and cash-shop purchases.
#include "handlers/ShopHandlers.h"

#include "core/ByteReader.h"
#include "core/FormatText.h"
#include "data/InfoCache.h"
#include "data/ItemKind.h"
#include "data/ItemStore.h"
#include "handlers/HandlerCalls.h"
#include "handlers/ItemHandlerHelpers.h"
#include "handlers/Reports.h"
#include "net/CharacterInfo.h"
#include "platform/DebugOut.h"
#include "windows/items/ItemWindows.h"
#include "world/MyGear.h"

namespace
{
constexpr size_t kShopItemSize = 60;
constexpr int kWarPointShop = 19;
constexpr int kCashShop = 100;

// The window operation that takes the open building's shop items; null for a building without one.
const char* ShopWindowOf(int kind)
{
    if ((kind >= 0 && kind <= 4) || kind == 9 || kind == 17) return "CShopWindow";
    if (kind == item_handlers::BUILDING_SKILL_SHOP) return "CSkillShopWindow";
    if (kind == kWarPointShop) return "CWarPointShopWindow";
    if (kind == kCashShop) return "CCashShopWindow";
    return nullptr;
}

struct REPAIR_LINE
{
    int32_t kind;
    const char* format;
    const char* what; // null: the weapon's name
    int weaponPosition;
};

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
    std::span<const uint8_t> records = reader.take(length);
    if (!reader.ok())
    {
        DbgOut("T_FC_SHOP_PUT_ITEM of %zu bytes dropped: its records do not fit\n", body.size());
        return;
    }
    const int kind = g_ItemWindows.m_nBuildingKind;
    const char* window = ShopWindowOf(kind);
    if (!window || !g_ItemWindows.HasBuildingWindow(kind)) return;
    const std::string operation = std::string(window) + "::AddShopItem";
    // A record cut by the byte count is not handed on.
    for (size_t offset = 0; offset + kShopItemSize <= records.size(); offset += kShopItemSize)
        NoteHandlerCall(operation.c_str(), records.subspan(offset, kShopItemSize));
}

void CShopHandlers::FieldSocketShopPutItemDone(MessageBody)
{
    const int kind = g_ItemWindows.m_nBuildingKind;
    const char* window = ShopWindowOf(kind);
    if (!window || !g_ItemWindows.HasBuildingWindow(kind)) return;
    if (kind == kCashShop) NoteHandlerCall("CCashShopWindow::SetShopOpenFlag");
    NoteHandlerCall((std::string(window) + "::FinishShopItems").c_str());
}

void CShopHandlers::FieldSocketShopBuyItemOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto money = reader.read<int32_t>();
    const auto length = reader.read<int32_t>();
    std::span<const uint8_t> records = reader.take(length < 0 ? 0 : static_cast<size_t>(length));
    if (!reader.ok())
    {
        DbgOut("T_FC_SHOP_BUY_ITEM_OK of %zu bytes dropped: its records do not fit\n", body.size());
        return;
    }
    g_ItemWindows.m_nMoney = money;
    item_handlers::EnableRequests(*this);
    orv::ByteReader list(records);
    while (list.remaining() > 0)
    {
        ITEM_INSTANCE record;
        if (!item_handlers::ReadItemRecord(list, record))
        {
            AddSystemLine(*this, "购买物品接收时 Size(-) 错误", COLOR_ERROR_LINE);
            break;
        }
        if (g_pItemStore) g_pItemStore->AddItemFromRecord(record, 0);
        if (record.Kind >= ITEMKIND_SKILL_ATTACK && record.Kind <= ITEMKIND_SKILL_ATTRIBUTE)
        {
            const int32_t effect = item_handlers::SKILL_LEARNED_EFFECT;
            NoteHandlerCall("CEffectInstance::AttachToOwnCraft",
                            std::span(reinterpret_cast<const uint8_t*>(&effect), sizeof(effect)));
            if (g_ItemWindows.HasBuildingWindow(item_handlers::BUILDING_SKILL_SHOP))
                NoteHandlerCall("CSkillShopWindow::BuildSkillList");
        }
    }
    NoteHandlerCall("CItemWindow::RebuildInventory");
    NoteHandlerCall("CCharacterWindow::RebuildSkillIcons");
}

void CShopHandlers::FieldSocketShopSellItemOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto uniqueNumber = reader.read<uint64_t>();
    const auto count = reader.read<int32_t>();
    const auto money = reader.read<int32_t>();
    if (!reader.ok()) return;
    if (g_pItemStore) g_pItemStore->SetItemCount(uniqueNumber, count);
    g_ItemWindows.m_nMoney = money;
}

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
    reader.read<int32_t>();
    reader.skip(28);
    reader.read<int32_t>();
    if (!reader.ok()) return;
    SetRequestEnable(TRUE);
    if (g_ItemWindows.HasBuildingWindow(kCashShop)) NoteHandlerCall("CCashShopWindow::SetRemainCount", body);
}

void CShopHandlers::FieldSocketShopBuyColorItemOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto uniqueNumber = reader.read<uint64_t>();
    const auto dye = reader.read<int32_t>();
    if (!reader.ok() || !g_pItemStore) return;
    CItem* item = g_pItemStore->FindItemByUID(uniqueNumber);
    if (!item) return;
    item->ColorItemNum = dye;
    const int colour = dye % 100;
    if (g_pMyGear) g_pMyGear->m_nPaintColour = colour == 0 ? 1 : colour;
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
    if (reader.ok() && g_pMyGear) g_pMyGear->m_Character.WarPoint = static_cast<uint32_t>(warPoint);
}

void CShopHandlers::FieldSocketShopCheckGiveTargetOK(MessageBody body)
{
    if (body.size() < 60) return;
    SetRequestEnable(TRUE);
    if (g_ItemWindows.HasBuildingWindow(kCashShop)) NoteHandlerCall("CCashShopWindow::OnGiftTargetChecked", body);
}
