#pragma once
// A fake of the interface manager as the widget toolkit and the engine reach it, so that their
// tests need not make the interface (a layer above them): bound while it lives, shown unless the
// test says otherwise; everything else answers as a manager without windows or options.

#include "faces/InterfaceManager.h"

class CFakeInterfaceManager : public IInterfaceManager
{
public:
    CFakeInterfaceManager() { faces::Bind(*this); }
    virtual ~CFakeInterfaceManager() { faces::Unbind(*this); }
    CFakeInterfaceManager(const CFakeInterfaceManager&) = delete;
    CFakeInterfaceManager& operator=(const CFakeInterfaceManager&) = delete;

    CGameDataEntry* FindSelectImage(std::string_view) const override { return nullptr; }
    bool IsInterfaceShown() const override { return shown; }
    void TickWindows() override {}
    void StartScreenFade(int, float, D3DCOLOR) override {}
    float GetScreenFadeAlpha() const override { return 0.0f; }
    bool PlayImageSequence(const char*, uint8_t) override { return false; }
    void SendTutorialEnd() override {}
    int GetOperatorOption() override { return 0; }
    int IsInBuilding() const override { return 0; }
    int GetSpeakerOption() override { return 0; }
    int IsFullInterface() const override { return 0; }
    int SaveOptionFile() override { return 0; }
    int RequestBazaarItemList(COtherGear&, int) override { return 0; }
    void CloseBazaar(int) override {}
    void ClosePersonalShop() override {}
    void LoadJoystickOptions(JOYSTICK_OPTION*) override {}
    JOYSTICK_KEY GetJoystickKey(int, int) const override { return {-1, 0}; }
    int IsJoystickActionDown(int) override { return 0; }
    ITargetHud* GetTargetHud() const override { return nullptr; }
    ICityWindow* GetCityWindow() const override { return nullptr; }
    IArenaOverlay* GetArenaOverlay() const override { return nullptr; }
    void UpdateCityNpcWindow() override {}

    bool shown = true; // toggled on and not hidden by the clean-view key
};
