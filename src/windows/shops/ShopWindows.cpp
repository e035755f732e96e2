#include "windows/shops/ShopWindows.h"

#include "faces/Faces.h"
#include "windows/hud/GameMain.h"
#include "windows/bazaar/BazaarOwnerWindow.h"
#include "windows/bazaar/BazaarVisitorWindow.h"
#include "windows/social/TradeWindow.h"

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

int CShopWindows::GetPersonalShopKind() const
{
    return m_pBazaarWindow ? m_pBazaarWindow->GetKind() : 0;
}

int32_t CShopWindows::GetListedShopCount(uint64_t uniqueNumber) const
{
    return m_pBazaarWindow ? m_pBazaarWindow->GetShopItemCount(uniqueNumber) : 0;
}
