#pragma once
// The damage dealt in combat as numbers that rise from the hit unit and fade within about a
// second: white digits for normal hits, larger ones for critical hits, and a miss picture.

#include "faces/ItemWindows.h"
#include "ui/UIWindow.h"
#include "ui/WindowPictures.h"

#include <cstdint>
#include <list>
#include <vector>

class CUIImage;

constexpr int DAMAGE_STYLE_MISS = 0;
constexpr int DAMAGE_STYLE_NORMAL = 1;
constexpr int DAMAGE_STYLE_CRITICAL = 2;

class CDamageNumberWindow : public CUIWindow, public IDamageNumberWindow
{
public:
    struct DAMAGE_ENTRY
    {
        uint16_t UnitIndex = 0;
        int FadeStep = 0;
        float Seconds = 0.0f;
        int Style = DAMAGE_STYLE_NORMAL;
        std::vector<int> Digits;
    };

    CDamageNumberWindow();
    ~CDamageNumberWindow() override;

    // The pictures are restored, invalidated and released as the window's child.
    HRESULT InitDeviceObjects() override;
    void Render() override;
    // Ages the numbers by the application's frame seconds.
    void Tick() override;
    void Tick(float seconds);
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override { return CUIWindow::WndProc(msg, wParam, lParam); }
    BOOL IsShown() const override { return TRUE; }
    void SetShown(BOOL) override {}

    // The handler's record: unit index (u16), damage (u16) and style (u8).
    void AddDamage(std::span<const uint8_t> shown) override;
    void AddDamage(uint16_t unitIndex, int damage, int style);
    const std::list<DAMAGE_ENTRY>& GetNumbers() const { return m_Numbers; }

private:
    void DrawDigits(const DAMAGE_ENTRY& entry, int x, int y, DWORD colour, float scale);

    std::list<DAMAGE_ENTRY> m_Numbers;
    CUIImage* m_pNormal = nullptr;
    CUIImage* m_pCritical = nullptr;
    CUIImage* m_pMiss = nullptr;
    CWindowPictures& m_Pictures;
    float m_fStepTimer = 0.1f;
};
