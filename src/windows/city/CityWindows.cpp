#include "windows/city/CityWindows.h"

#include "faces/Faces.h"
#include "windows/city/SystemWindows.h"
#include "windows/GameMainFace.h"
#include "windows/city/CityWindow.h"
#include "windows/city/CouponWindow.h"
#include "windows/city/WarehouseWindow.h"
#include "windows/account/SecondaryPasswordManager.h"
#include "windows/account/MusicPlayerWindow.h"

CCityWindows::CCityWindows()
{
    faces::Bind(*this);
}

CCityWindows::~CCityWindows()
{
    faces::Unbind(*this);
}

ICityWindow* CCityWindows::CityWindow()
{
    return m_pCityWindow.get();
}

IWarehouseWindow* CCityWindows::WarehouseWindow()
{
    return m_pCityWindow ? m_pCityWindow->GetWarehouseWindow() : nullptr;
}

ICouponWindow* CCityWindows::CouponWindow()
{
    return g_pGameMainFace ? g_pGameMainFace->GetCouponWindow() : nullptr;
}

int CCityWindows::GetOpenBuildingKind() const
{
    const CITY_BUILDING_ENTRY* building = m_pCityWindow ? m_pCityWindow->GetCurrentBuilding() : nullptr;
    return building ? building->Kind() : -1;
}

int32_t CCityWindows::GetOpenBuildingIndex() const
{
    const CITY_BUILDING_ENTRY* building = m_pCityWindow ? m_pCityWindow->GetCurrentBuilding() : nullptr;
    return building ? building->Number() : 0;
}

bool CCityWindows::HasBuildingWindow(int kind) const
{
    return m_pCityWindow && m_pCityWindow->GetBuildingWindow(kind);
}

CUIWindow* CCityWindows::GetBuildingWindow(int kind) const
{
    return m_pCityWindow ? m_pCityWindow->GetBuildingWindow(kind) : nullptr;
}

uint64_t CCityWindows::GetWarehouseSelectedItem() const
{
    const CWarehouseWindow* warehouse = m_pCityWindow ? m_pCityWindow->GetWarehouseWindow() : nullptr;
    return warehouse ? warehouse->GetSelectedItem() : 0;
}

ISecondaryPasswordManager* CCityWindows::SecondaryPasswordManager()
{
    return g_pGameMainFace ? g_pGameMainFace->GetSecondaryPasswordManager() : nullptr;
}

IMusicPlayerWindow* CCityWindows::MusicPlayerWindow()
{
    return g_pGameMainFace ? g_pGameMainFace->GetMusicPlayerWindow() : nullptr;
}

IOptionWindow* CCityWindows::OptionWindow()
{
    return g_pGameMainFace ? g_pGameMainFace->GetOptionWindow() : nullptr;
}

IWindow* CCityWindows::JoystickSetupWindow()
{
    return g_pGameMainFace ? g_pGameMainFace->GetJoystickSetupWindow() : nullptr;
}

IFaqWindow* CCityWindows::FaqWindow()
{
    return g_pGameMainFace ? g_pGameMainFace->GetFaqWindow() : nullptr;
}

void CCityWindows::CreateCityWindow(CGameData* archive)
{
    m_pCityWindow = std::make_unique<CCityWindow>();
    m_pCityWindow->SetGameData(archive);
    m_pCityWindow->InitDeviceObjects();
}

void CCityWindows::RestoreCityWindow()
{
    if (m_pCityWindow) m_pCityWindow->RestoreDeviceObjects();
}

void CCityWindows::InvalidateCityWindow()
{
    if (m_pCityWindow) m_pCityWindow->InvalidateDeviceObjects();
}

void CCityWindows::DeleteCityWindow()
{
    if (!m_pCityWindow) return;
    m_pCityWindow->DeleteDeviceObjects();
    m_pCityWindow.reset();
}
