#include "windows/shops/ShopWindows.h"

#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "windows/hud/GameMain.h"
#include "windows/items/BazaarWindow.h"
#include "windows/trade/ConsignmentShopWindow.h"
#include "windows/trade/LabWindow.h"
#include "windows/trade/TradeWindow.h"

CShopWindows::CShopWindows()
{
    faces::Bind(*this);
}

CShopWindows::~CShopWindows()
{
    faces::Unbind(*this);
}

ITradeWindow* CShopWindows::TradeWindow()
{
    return g_pGameMain ? g_pGameMain->GetTradeWindow() : nullptr;
}

IConsignmentShopWindow* CShopWindows::ConsignmentShopWindow()
{
    const ICityWindows* city = faces::City();
    return city ? dynamic_cast<CConsignmentShopWindow*>(city->GetBuildingWindow(CITY_BUILDING_CONSIGNMENT)) : nullptr;
}

std::unique_ptr<CUIWindow> CShopWindows::MakeBuildingWindow(int kind, const std::array<uint8_t, 1100>& building)
{
    if (kind == CITY_BUILDING_CONSIGNMENT) return std::make_unique<CConsignmentShopWindow>(building);
    if (kind == CITY_BUILDING_LABORATORY || kind == CITY_BUILDING_MIXING_LAB) return std::make_unique<CLabWindow>(building);
    return nullptr;
}

ILabWindow* CShopWindows::LabWindow(int kind)
{
    const ICityWindows* city = faces::City();
    if (!city || (kind != CITY_BUILDING_LABORATORY && kind != CITY_BUILDING_MIXING_LAB)) return nullptr;
    return dynamic_cast<CLabWindow*>(city->GetBuildingWindow(kind));
}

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

void CShopWindows::DestroyBazaarWindow()
{
    if (!m_pBazaarWindow) return;
    m_pBazaarWindow->InvalidateDeviceObjects();
    m_pBazaarWindow->DeleteDeviceObjects();
    m_pBazaarWindow.reset();
}
