// The item windows beside a building window: kept where the pilot left them for some buildings,
// laid out under the building window for the shops that take items.
#include "windows/items/ItemWindows.h"

#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "windows/items/ItemWindow.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
// Buildings whose windows leave room for the item windows where the pilot last put them.
constexpr int kRememberedPlaceBuildings[] = {5, 6, 9, 12, 14, 18, 22, 23, 100};
constexpr int kBuildingItemsWidth = 720;
constexpr int kBuildingInventoryRise = 455;
constexpr int kBuildingEquipShift = 426;
constexpr int kBuildingEquipRise = 730;
// Below this height the equipment view goes left of the inventory instead of above it.
constexpr int kBuildingItemsTallScreen = 768;
constexpr int kBuildingEquipLeftShift = 294;

// The shops that buy marked items, and the boxes one marked-items question replaces.
constexpr int kMarkedSaleShops[] = {0, 1, 2, 3, 4, 9, 17, 19};
constexpr int kMarkedSaleBox = 98;
constexpr int kMarkedDepositBox = 99;
constexpr int kMarkedRetrieveBox = 100;
constexpr int kSaleQuestionBoxes[] = {23, 22, 98, 99, 100};

// One question at a time: an older sale, deposit or retrieve question gives way to the new one.
void CloseOpenSaleQuestion(IMessageBoxes& boxes)
{
    for (int type : kSaleQuestionBoxes)
        if (boxes.HasBox(type))
        {
            boxes.CloseBox(type);
            return;
        }
}
} // namespace

void CItemWindows::ShowItemWindowsAt(int buildingKind, int flag)
{
    if (!m_pItemWindow) return;
    const bool remembered =
        std::ranges::find(kRememberedPlaceBuildings, buildingKind) != std::end(kRememberedPlaceBuildings) ||
        (buildingKind == CITY_BUILDING_LUCKY_MACHINE && !flag);
    if (remembered)
    {
        m_pItemWindow->ShowBothAtCurrentPosition(1);
        return;
    }
    const int width = static_cast<int>(GetAppBackBufferWidth());
    const int height = static_cast<int>(GetAppBackBufferHeight());
    const int left = (width - kBuildingItemsWidth) / 2;
    const POINT inventory{left, height - kBuildingInventoryRise};
    POINT equip = height < kBuildingItemsTallScreen
                      ? POINT{left - kBuildingEquipLeftShift, height - kBuildingInventoryRise}
                      : POINT{left + kBuildingEquipShift, height - kBuildingEquipRise};
    equip.x = std::max<LONG>(0, equip.x);
    equip.y = std::max<LONG>(0, equip.y);
    m_pItemWindow->ShowItemWindows(&inventory, &equip, 0, 1);
    // The prepared lucky machine takes the equipment view's place: the inventory shows alone.
    if (buildingKind == CITY_BUILDING_LUCKY_MACHINE) m_pItemWindow->ShowSubWindows(1, 0);
}

void CItemWindows::AskSellSelected()
{
    IMessageBoxes* boxes = faces::Window<&IHudWindows::MessageBoxes>();
    const ICityWindows* city = faces::City();
    if (!boxes || !city) return;
    const int kind = city->GetOpenBuildingKind();
    const bool shop = std::ranges::find(kMarkedSaleShops, kind) != std::end(kMarkedSaleShops);
    if (!shop && kind != CITY_BUILDING_WAREHOUSE) return;
    CloseOpenSaleQuestion(*boxes);
    const std::string total = AppFormatQueueTotal(shop ? 'b' : 'c');
    char text[160];
    std::snprintf(text, sizeof(text),
                  shop ? "要出售选择的所有道具吗? [价格: %s]" : "要委托选择的所有道具吗? [价格: %s]",
                  total.c_str());
    boxes->AddMessageBox(text, shop ? kMarkedSaleBox : kMarkedDepositBox);
}

void CItemWindows::AskRetrieveSelected()
{
    IMessageBoxes* boxes = faces::Window<&IHudWindows::MessageBoxes>();
    if (!boxes) return;
    CloseOpenSaleQuestion(*boxes);
    boxes->AddMessageBox("要拿回选择的所有道具吗?", kMarkedRetrieveBox);
}
