#include "windows/city/CityWindows.h"

#include "faces/Faces.h"
#include "windows/city/SystemWindows.h"
#include "windows/hud/GameMain.h"
#include "windows/city/CityWindow.h"
#include "windows/city/CouponWindow.h"
#include "windows/city/WarehouseWindow.h"
#include "windows/select/MusicPlayerWindow.h"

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
    return g_pGameMain ? g_pGameMain->GetCouponWindow() : nullptr;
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

CUIWindow* CCityWindows::GetBuildingWindow(int kind) const
{
    return m_pCityWindow ? m_pCityWindow->GetBuildingWindow(kind) : nullptr;
}

bool CCityWindows::HasBuildingWindow(int kind) const
{
    return m_pCityWindow && m_pCityWindow->GetBuildingWindow(kind);
}

uint64_t CCityWindows::GetWarehouseSelectedItem() const
{
    const CWarehouseWindow* warehouse = m_pCityWindow ? m_pCityWindow->GetWarehouseWindow() : nullptr;
    return warehouse ? warehouse->GetSelectedItem() : 0;
}

IMusicPlayerWindow* CCityWindows::MusicPlayerWindow()
{
    return g_pGameMain ? g_pGameMain->GetMusicPlayerWindow() : nullptr;
}

IOptionWindow* CCityWindows::OptionWindow()
{
    return g_pGameMain ? g_pGameMain->GetOptionWindow() : nullptr;
}

IWindow* CCityWindows::JoystickSetupWindow()
{
    return g_pGameMain ? g_pGameMain->GetJoystickSetupWindow() : nullptr;
}

IFaqWindow* CCityWindows::FaqWindow()
{
    return g_pGameMain ? g_pGameMain->GetFaqWindow() : nullptr;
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
