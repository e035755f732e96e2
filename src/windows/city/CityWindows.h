#pragma once
// The city family: the city window, which the interface makes with the game windows and again at
// a map load, with its building windows (the warehouse among them), the system windows the game
// main owns, and the secondary-password manager.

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
    IWarehouseWindow* WarehouseWindow() override;
    IMusicPlayerWindow* MusicPlayerWindow() override;
    IOptionWindow* OptionWindow() override;
    IWindow* JoystickSetupWindow() override;
    IFaqWindow* FaqWindow() override;
    ICouponWindow* CouponWindow() override;
    ISecondaryPasswordManager* SecondaryPasswordManager() override { return &m_SecondaryPassword; }

    int GetOpenBuildingKind() const override;
    int32_t GetOpenBuildingIndex() const override;
    CUIWindow* GetBuildingWindow(int kind) const override;
    bool HasBuildingWindow(int kind) const override;
    uint64_t GetWarehouseSelectedItem() const override;

    void CreateCityWindow(CGameData* archive);
    void RestoreCityWindow();
    void InvalidateCityWindow();
    void DeleteCityWindow();
    CCityWindow* GetCity() const { return m_pCityWindow.get(); }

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
