#pragma once
// The warp shop (building kind 5): the destinations the server offers, sent to for SPI. The
// window checks the money and the engine, leaves the building and asks whether a warp is
// possible; the allowed check sends the remembered destination.

#include "faces/ShopWindows.h"
#include "windows/shops/BuildingShopWindow.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CScrollBar;
class CTextureFont;
class CUIImage;

#pragma pack(push, 1)
struct SHOP_WARP_TARGET
{
    uint16_t MapIndex;
    uint8_t Pad2[2];
    int32_t TargetIndex;
    char TargetName[40];
    int32_t Fee; // SPI before tax
};
#pragma pack(pop)
static_assert(sizeof(SHOP_WARP_TARGET) == 52);
static_assert(offsetof(SHOP_WARP_TARGET, TargetName) == 8 && offsetof(SHOP_WARP_TARGET, Fee) == 48);

constexpr int WARP_SHOP_VISIBLE_ROWS = 6;

class CWarpShopWindow : public CBuildingShopWindow, public IWarpShopWindow
{
public:
    explicit CWarpShopWindow(const std::array<uint8_t, 1100>& building);
    ~CWarpShopWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    // The scroll bar takes the messages first.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // The face.
    void ClearTargets() override;
    void AddTarget(std::span<const uint8_t> entry) override;
    void EndTargets() override;
    void SendShopWarp() override;

    // The warp button (0) asks for the selected destination; the cancel button (1) does nothing.
    void RequestWarp(int button);
    void Select(int row);
    const std::vector<SHOP_WARP_TARGET>& GetTargets() const { return m_vecTargets; }
    // The price a destination shows.
    int64_t ShownPrice(const SHOP_WARP_TARGET& target) const;

private:
    int OnMouseMove(int x, int y) override;
    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;

    std::unique_ptr<CScrollBar> m_pScrollBar;
    CUIImage* m_pBackground = nullptr;
    CUIImage* m_pTitle = nullptr;
    CUIImage* m_pWarpButton[3] = {};
    CUIImage* m_pCancelButton[3] = {};
    CUIImage* m_pHighlight = nullptr;
    int m_nWarpState = 3, m_nCancelState = 3;
    std::unique_ptr<CTextureFont> m_pNameFonts[WARP_SHOP_VISIBLE_ROWS], m_pPriceFonts[WARP_SHOP_VISIBLE_ROWS];
    std::unique_ptr<CTextureFont> m_pTaxFont;
    int m_nSelected = -1;
    uint16_t m_nChosenMap = 0;
    int32_t m_nChosenTarget = 0;
    std::vector<SHOP_WARP_TARGET> m_vecTargets;
};
