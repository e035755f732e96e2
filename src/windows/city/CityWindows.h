#pragma once
// The city family: the city window, which the interface makes with the game windows and again at
// a map load, the system windows the game main owns, and the secondary-password manager.
// Stand-in until the city windows are built: no building window exists, so no building is open.

#include "faces/CityWindows.h"

#include <memory>

class CCityWindow;
class CGameData;

class CCityWindows : public ICityWindows
{
public:
    CCityWindows();
    ~CCityWindows() override;

    ICityWindow* CityWindow() override;
    IWarehouseWindow* WarehouseWindow() override { return nullptr; }
    IMusicPlayerWindow* MusicPlayerWindow() override;
    IOptionWindow* OptionWindow() override;
    IWindow* JoystickSetupWindow() override;
    IFaqWindow* FaqWindow() override;
    ICouponWindow* CouponWindow() override { return nullptr; }
    ISecondaryPasswordManager* SecondaryPasswordManager() override { return &m_SecondaryPassword; }

    int GetOpenBuildingKind() const override { return -1; }
    int32_t GetOpenBuildingIndex() const override { return 0; }
    bool HasBuildingWindow(int) const override { return false; }
    uint64_t GetWarehouseSelectedItem() const override { return 0; }

    void CreateCityWindow(CGameData* archive);
    void RestoreCityWindow();
    void InvalidateCityWindow();
    void DeleteCityWindow();

private:
    // No removal is asked before the manager is built.
    class CSecondaryPasswordStandIn : public ISecondaryPasswordManager
    {
    public:
        int GetState() const override { return 0; }
    };

    std::unique_ptr<CCityWindow> m_pCityWindow;
    CSecondaryPasswordStandIn m_SecondaryPassword;
};
