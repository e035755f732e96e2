/*
 * Makes the windows of the shop buildings, refreshes them on entry and hands them to the rest of
 * the game as interfaces. Building windows are given to the caller of MakeBuildingWindow and later
 * found again by kind through the city face; trade calls are passed on to the bound CTradeWindows.
 * The bazaar and help windows are owned here, with their device objects created, restored,
 * invalidated and deleted in a fixed order. Lookups give null or 0 when the window does not exist.
 */
#include "windows/shops/ShopWindows.h"

#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "windows/GameMainFace.h"
#include "windows/shops/CashShopWindow.h"
#include "windows/shops/HelpWindow.h"
#include "windows/shops/LuckyMachineWindow.h"
#include "windows/shops/ResupplyShopWindow.h"
#include "windows/shops/ShopWindow.h"
#include "windows/shops/SkillShopWindow.h"
#include "windows/shops/WarPointShopWindow.h"
#include "windows/shops/WarpShopWindow.h"
#include "windows/trade/ConsignmentShopWindow.h"
#include "windows/trade/LabWindow.h"
#include "windows/trade/TradeWindow.h"
#include "windows/trade/TradeWindows.h"
#include "windows/bazaar/BazaarOwnerWindow.h"
#include "windows/bazaar/BazaarVisitorWindow.h"

CShopWindows::CShopWindows()
{
    // Bound for exactly the life of the object: the destructor unbinds it, so the faces do not
    // keep a pointer to a destroyed one.
    faces::Bind(*this);
}

CShopWindows::~CShopWindows()
{
    faces::Unbind(*this);
}

namespace
{
constexpr int kShopsWarpShop = 5;
constexpr int kShopsResupplyShop = 9;
constexpr int kShopsSkillShop = 14;
constexpr int kShopsWarPointShop = 19;
constexpr int kShopsCashShop = 100;
constexpr int kShopsDyeShop = 17;
constexpr int kShopsLuckyMachine = 24;

// The kinds served by one class, CShopWindow, which tells the dye shop apart by the kind byte in
// its building record.
bool IsItemShopKind(int kind)
{
    return (kind >= 0 && kind <= 4) || kind == kShopsDyeShop;
}

// Gives null when no city is bound. The dynamic_casts of the callers turn null into null, so they
// need no test of their own.
CUIWindow* ShopsBuildingWindow(int kind)
{
    const ICityWindows* city = faces::City();
    return city ? city->GetBuildingWindow(kind) : nullptr;
}

// The building the city screen entered (-1 none): a window made in one building of a kind serves
// every other building of that kind, each with its own goods and number.
int32_t ShopsEnteredBuilding()
{
    const ICityWindow* city = faces::Window<&ICityWindows::CityWindow>();
    return city ? city->GetCurrentBuildingNumber() : -1;
}
} // namespace

// The caller owns the window made. A kind without a shop window gives nullptr, which callers must
// expect. Both laboratory kinds share CLabWindow; the lucky machine and the consignment shop are
// made without the building record.
std::unique_ptr<CUIWindow> CShopWindows::MakeBuildingWindow(int kind, const BUILDING_RECORD& building)
{
    if (IsItemShopKind(kind)) return std::make_unique<CShopWindow>(building);
    if (kind == kShopsWarPointShop) return std::make_unique<CWarPointShopWindow>(building);
    if (kind == kShopsSkillShop) return std::make_unique<CSkillShopWindow>(building);
    if (kind == kShopsWarpShop) return std::make_unique<CWarpShopWindow>(building);
    if (kind == kShopsResupplyShop) return std::make_unique<CResupplyShopWindow>(building);
    if (kind == kShopsCashShop) return std::make_unique<CCashShopWindow>(building);
    if (kind == kShopsLuckyMachine) return std::make_unique<CLuckyMachineWindow>();
    if (kind == CITY_BUILDING_CONSIGNMENT) return std::make_unique<CConsignmentShopWindow>();
    if (kind == CITY_BUILDING_LABORATORY || kind == CITY_BUILDING_MIXING_LAB) return std::make_unique<CLabWindow>(building);
    return nullptr;
}

// Prepares an existing window for the building just entered. It returns 1 when an entry from the
// field leaves the goods unrequested and 0 in all other cases, including a kind that has no such
// window.
int CShopWindows::EnterBuilding(int kind, bool fromField)
{
    CUIWindow* window = ShopsBuildingWindow(kind);
    const int32_t entered = ShopsEnteredBuilding();
    if (auto* cash = dynamic_cast<CCashShopWindow*>(window))
    {
        // The number is set before RequestGoods, because the request is meant for this building;
        // with -1 the window keeps its earlier number.
        if (entered >= 0) cash->SetBuildingNumber(entered);
        cash->ResetTabs();
        if (fromField) return 1;
        cash->RequestGoods();
        return 0;
    }
    if (auto* skills = dynamic_cast<CSkillShopWindow*>(window))
    {
        if (entered >= 0) skills->SetBuildingNumber(entered);
        // The received skills are kept for the window's life once the list was finished.
        if (skills->IsListKept()) return 0;
        if (fromField) return 1;
        skills->ResetTabs();
        skills->RequestGoods();
        return 0;
    }
    // The war-point shop is a CShopWindow with another currency, so it takes this path as well.
    auto* shop = dynamic_cast<CShopWindow*>(window);
    if (!shop) return 0;
    if (entered >= 0) shop->SetBuildingNumber(entered);
    // The dye list is built from local item definitions, so it is complete at once and the result
    // is 0 even from the field.
    if (kind == kShopsDyeShop && fromField)
    {
        shop->BuildColorList();
        return 0;
    }
    // An item shop keeps no list (its kept flag stays 0), so every entry resets it and asks for its
    // goods; no busy shop is skipped, as the building entry would for a list still coming: the server
    // sends a list whole before it answers the next leave and entry, so none is in flight here.
    if (shop->IsListKept()) return 0;
    // Reset comes before the request: goods left from another building would otherwise hold back
    // new records with the same item number.
    shop->ResetTabs();
    if (fromField) return 1;
    shop->RequestGoods();
    return 0;
}

// Casts from the window base to the interface; null when the window is not made yet or its class
// does not offer IShopWindow.
IShopWindow* CShopWindows::ShopWindow(int kind)
{
    return dynamic_cast<IShopWindow*>(ShopsBuildingWindow(kind));
}

ISkillShopWindow* CShopWindows::SkillShopWindow()
{
    return dynamic_cast<ISkillShopWindow*>(ShopsBuildingWindow(kShopsSkillShop));
}

IWarpShopWindow* CShopWindows::WarpShopWindow()
{
    return dynamic_cast<IWarpShopWindow*>(ShopsBuildingWindow(kShopsWarpShop));
}

IResupplyShopWindow* CShopWindows::ResupplyShopWindow()
{
    return dynamic_cast<IResupplyShopWindow*>(ShopsBuildingWindow(kShopsResupplyShop));
}

ILuckyMachineWindow* CShopWindows::LuckyMachineWindow()
{
    return dynamic_cast<ILuckyMachineWindow*>(ShopsBuildingWindow(kShopsLuckyMachine));
}

ICashShopWindow* CShopWindows::CashShopWindow()
{
    return dynamic_cast<ICashShopWindow*>(ShopsBuildingWindow(kShopsCashShop));
}

// Reads the mark and clears it in one go, so a purchase is reported to one caller only.
int CShopWindows::TakeCashShopPurchase()
{
    const int purchase = m_bCashPurchase;
    m_bCashPurchase = 0;
    return purchase;
}

ITradeWindow* CShopWindows::TradeWindow()
{
    // The trade window belongs to CTradeWindows; while none is bound, the trade methods answer
    // null, 0 or FALSE, and closing does nothing.
    const CTradeWindows* trade = CTradeWindows::Bound();
    return trade ? trade->GetTradeWindow() : nullptr;
}

void CShopWindows::CloseTradeWindow(int shown)
{
    if (CTradeWindows* trade = CTradeWindows::Bound()) trade->CloseTradeWindow(shown);
}

int CShopWindows::IsTradeWindowOpen() const
{
    const CTradeWindows* trade = CTradeWindows::Bound();
    return trade ? trade->IsTradeWindowOpen() : 0;
}

BOOL CShopWindows::IsTradeInProgress() const
{
    const CTradeWindows* trade = CTradeWindows::Bound();
    return trade ? trade->IsTradeInProgress() : FALSE;
}

BOOL CShopWindows::IsTradeLayout() const
{
    const CTradeWindows* trade = CTradeWindows::Bound();
    return trade ? trade->IsTradeLayout() : FALSE;
}

IConsignmentShopWindow* CShopWindows::ConsignmentShopWindow()
{
    const ICityWindows* city = faces::City();
    return city ? dynamic_cast<CConsignmentShopWindow*>(city->GetBuildingWindow(CITY_BUILDING_CONSIGNMENT)) : nullptr;
}

ILabWindow* CShopWindows::LabWindow(int kind)
{
    const ICityWindows* city = faces::City();
    // Other kinds are refused before the lookup, so this asks the city only for a laboratory or a
    // mixing lab.
    if (!city || (kind != CITY_BUILDING_LABORATORY && kind != CITY_BUILDING_MIXING_LAB)) return nullptr;
    return dynamic_cast<CLabWindow*>(city->GetBuildingWindow(kind));
}

// Looks at the building open at the moment and lets the cast decide whether it is a lab; in any
// other building the count is 0.
int32_t CShopWindows::GetLabHeldItemCount() const
{
    const ICityWindows* city = faces::City();
    const CLabWindow* lab = city ? dynamic_cast<CLabWindow*>(city->GetBuildingWindow(city->GetOpenBuildingKind())) : nullptr;
    return lab ? lab->GetHeldItemCount() : 0;
}

void CShopWindows::ClearLabHeldItem()
{
    const ICityWindows* city = faces::City();
    if (CLabWindow* lab = city ? dynamic_cast<CLabWindow*>(city->GetBuildingWindow(city->GetOpenBuildingKind())) : nullptr)
        lab->ClearHeldItem();
}

IBazaarWindow* CShopWindows::BazaarWindow()
{
    return m_pBazaarWindow.get();
}

// One pointer holds either the owner's or the visitor's window, so opening one replaces the other;
// the new window is constructed before the old one is destroyed. The game data is set before the
// device objects are created, and restoring comes last.
void CShopWindows::OpenBazaarOwnerWindow(int mode, CGameData* archive)
{
    m_pBazaarWindow = std::make_unique<CBazaarOwnerWindow>(mode);
    m_pBazaarWindow->SetGameData(archive);
    m_pBazaarWindow->InitDeviceObjects();
    m_pBazaarWindow->RestoreDeviceObjects();
}

void CShopWindows::OpenBazaarVisitorWindow(int type, uint16_t clientIndex, CGameData* archive)
{
    m_pBazaarWindow = std::make_unique<CBazaarVisitorWindow>(type, clientIndex);
    m_pBazaarWindow->SetGameData(archive);
    m_pBazaarWindow->InitDeviceObjects();
    m_pBazaarWindow->RestoreDeviceObjects();
}

void CShopWindows::RestoreBazaarWindow()
{
    // The device events are passed on to the bazaar window if there is one; without it these calls
    // do nothing.
    if (m_pBazaarWindow) m_pBazaarWindow->RestoreDeviceObjects();
}

void CShopWindows::InvalidateBazaarWindow()
{
    if (m_pBazaarWindow) m_pBazaarWindow->InvalidateDeviceObjects();
}

void CShopWindows::DeleteBazaarDeviceObjects()
{
    if (m_pBazaarWindow) m_pBazaarWindow->DeleteDeviceObjects();
}

// Takes the window down in the reverse order of opening: invalidate, delete, then free the object.
// A second call finds no window and returns.
void CShopWindows::DestroyBazaarWindow()
{
    if (!m_pBazaarWindow) return;
    m_pBazaarWindow->InvalidateDeviceObjects();
    m_pBazaarWindow->DeleteDeviceObjects();
    m_pBazaarWindow.reset();
}

int CShopWindows::GetPersonalShopKind() const
{
    // 0 stands for no personal shop open.
    return m_pBazaarWindow ? m_pBazaarWindow->GetKind() : 0;
}

int32_t CShopWindows::GetListedShopCount(uint64_t uniqueNumber) const
{
    return m_pBazaarWindow ? m_pBazaarWindow->GetShopItemCount(uniqueNumber) : 0;
}

IHelpWindow* CShopWindows::HelpWindow()
{
    return m_pHelpWindow.get();
}

// Removes a help window already open in either case, then makes a new one if on is not 0. Calling
// it with 0 is therefore the way to close the window.
void CShopWindows::ShowHelpWindow(int on, CGameData* archive)
{
    // A new help window starts its close count and timers afresh.
    if (m_pHelpWindow)
    {
        m_pHelpWindow->InvalidateDeviceObjects();
        m_pHelpWindow->DeleteDeviceObjects();
        m_pHelpWindow.reset();
    }
    if (!on) return;
    m_pHelpWindow = std::make_unique<CHelpWindow>();
    m_pHelpWindow->SetGameData(archive);
    m_pHelpWindow->InitDeviceObjects();
    m_pHelpWindow->RestoreDeviceObjects();
    // Runs last, when the game data and the device objects are in place.
    m_pHelpWindow->OnCreated();
}

void CShopWindows::RestoreHelpWindow()
{
    // As with the bazaar window, device events reach the help window only while it exists.
    if (m_pHelpWindow) m_pHelpWindow->RestoreDeviceObjects();
}

void CShopWindows::InvalidateHelpWindow()
{
    if (m_pHelpWindow) m_pHelpWindow->InvalidateDeviceObjects();
}
