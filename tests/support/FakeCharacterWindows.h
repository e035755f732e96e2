#pragma once
// Fakes of the character windows, recording into the face record (support/FakeFaceRecord.h). The
// family hands out its fake windows; a test points a `...Face` member at a real window or at null
// to change that.

#include "faces/CharacterWindows.h"
#include "support/FakeFaceRecord.h"

#include <cstdint>

class CFakeCharacterInfoWindow : public ICharacterInfoWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void EndShopSkill() override;
    void ShowServerInfo(int32_t page) override;
    void ShowSkillIcons() override;
    uint64_t GetSelectedItem() const override;
    void ClearSelectedItem() override;
    void UseSkill(int32_t skillNumber) override;
};

class CFakeCharacterWindows : public ICharacterWindows
{
public:
    ICharacterInfoWindow* CharacterInfoWindow() override;
    void RenderCharacterInfo() override;
    void OnItemUseTimer(int32_t skillNumber) override;

    CFakeCharacterInfoWindow characterInfoWindow;
    ICharacterInfoWindow* characterInfoWindowFace = &characterInfoWindow;
};
