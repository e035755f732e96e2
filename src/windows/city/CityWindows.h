#pragma once
// The city family: the city window, which the interface makes with the game windows and again at
// a map load, with its building windows (the warehouse among them), the system windows of the
// game screen, made and unmade with the game main's and registered at their places in the window
// list, and the account family's windows it offers.

#include "faces/CityWindows.h"

#include <memory>

class CCityWindow;
class CCouponWindow;
class CFaqWindow;
class CGameData;
class CJoystickSetupWindow;
class COptionWindow;
class CWindowList;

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
    ISecondaryPasswordManager* SecondaryPasswordManager() override;

    int GetOpenBuildingKind() const override;
    int32_t GetOpenBuildingIndex() const override;
    bool HasBuildingWindow(int kind) const override;
    CUIWindow* GetBuildingWindow(int kind) const override;
    uint64_t GetWarehouseSelectedItem() const override;
    BOOL IsJoystickSetupOpen() const override;
    void SaveJoystickSettings(const std::string& name) override;
    void RenderJoystickSetup() override;
    int IsOptionWindowShown() const override;
    void HideOptionWindow() override;
    void CloseCommunityAndOptionWindows() override;
    void AskUnlockSecondaryPassword() override;
    void ApplySecondaryPasswordResult(int unlock, int success) override;
    void ApplySecondaryPasswordUpdate(int success, int firstSet) override;

    void CreateCityWindow(CGameData* archive);
    void RestoreCityWindow();
    void InvalidateCityWindow();
    void DeleteCityWindow();
    CCityWindow* GetCity() const { return m_pCityWindow.get(); }

    // The holder bound as the city family; null while none is.
    static CCityWindows* Bound();

    // The game screen's system windows; null outside the game.
    COptionWindow* GetOptionWindow() const { return m_pOptionWindow.get(); }
    CFaqWindow* GetFaqWindow() const { return m_pFaqWindow.get(); }
    CCouponWindow* GetCouponWindow() const { return m_pCouponWindow.get(); }
    CJoystickSetupWindow* GetJoystickSetupWindow() const { return m_pJoystickSetupWindow.get(); }

    // The game screen's system windows, made after the game main's into the list given (none in a
    // test without an interface manager) and deleted with them.
    void CreateGameWindows(CGameData* archive, CWindowList* list);
    void RestoreGameWindows();
    void InvalidateGameWindows();
    void DeleteGameWindows();

private:
    std::unique_ptr<CCityWindow> m_pCityWindow;
    std::unique_ptr<COptionWindow> m_pOptionWindow;
    std::unique_ptr<CCouponWindow> m_pCouponWindow;
    std::unique_ptr<CFaqWindow> m_pFaqWindow;
    std::unique_ptr<CJoystickSetupWindow> m_pJoystickSetupWindow;
    CWindowList* m_pWindowList = nullptr;
    // The first group is restored once until invalidated, as the game main's own windows; the
    // coupon window at every restore.
    int m_bRestored = 0;
};
