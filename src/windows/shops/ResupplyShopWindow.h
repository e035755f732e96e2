#pragma once
// The resupply shop (building kind 9): the craft's energy, shield, skill points and fuel and the
// bullets of both weapons bought back for SPI. Each row's slider picks how much of the missing
// amount to buy; OK sends one request per row with something to buy.

#include "faces/ShopWindows.h"
#include "windows/shops/BuildingShopWindow.h"

#include <array>
#include <cstdint>

class CTextureFont;
class CUIImage;

constexpr int RESUPPLY_ROW_COUNT = 6;
constexpr int RESUPPLY_SLIDER_RANGE = 67;

struct RESUPPLY_ROW
{
    uint32_t ItemNumber;  // its icon is shown
    int32_t ParamKind;    // what the request refills
    int CheckState = 0;   // 0 normal, 1 hovered, 2 pressed or checked
    int Slider = 0;       // 0 to RESUPPLY_SLIDER_RANGE pixels
    float Missing = 0.0f;
    float Chosen = 0.0f;  // the amount the request asks for
    int Full = 0;
    int Dragging = 0;
    int64_t Remaining = 0; // shown deficit after the purchase
    int64_t Charge = 0;    // cost with tax
};

class CResupplyShopWindow : public CBuildingShopWindow, public IResupplyShopWindow
{
public:
    explicit CResupplyShopWindow(const std::array<uint8_t, 1100>& building);
    ~CResupplyShopWindow() override;

    HRESULT InitDeviceObjects() override;
    void Render() override;

    void ComputeRefill(int useTargets) override;
    // Sliders, check boxes and the all toggle back to nothing chosen.
    void Reset() override;
    // Recomputes every row's amount, deficit and charge from its slider; the total follows.
    void UpdateRows();
    // The OK action: the money checked against the total, then the requests sent.
    void SendResupply();

    const RESUPPLY_ROW& Row(int row) const { return m_Rows[static_cast<size_t>(row)]; }
    int64_t GetTotal() const { return m_nTotal; }
    int IsAllOn() const { return m_bAll; }

private:
    void UpdateRow(RESUPPLY_ROW& row);
    void SetAll(int on);
    void ReleaseCheckBox(RESUPPLY_ROW& row);
    void DragSlider(RESUPPLY_ROW& row, POINT at, int x0);
    int OnMouseMove(int x, int y) override;
    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;

    CUIImage* m_pOkButton[4] = {};
    CUIImage* m_pCancelButton[4] = {};
    CUIImage* m_pCheckBox[3] = {};
    CUIImage* m_pFullMark = nullptr;
    CUIImage* m_pTitle = nullptr;
    CUIImage* m_pBackground = nullptr;
    CUIImage* m_pKnob = nullptr;
    // The fonts are made by the first create, as children that the scene node's forwarding
    // restores, invalidates and deletes; a delete keeps them for the next create.
    CTextureFont* m_pRemainingFonts[RESUPPLY_ROW_COUNT] = {};
    CTextureFont* m_pChargeFonts[RESUPPLY_ROW_COUNT] = {};
    CTextureFont* m_pMoneyFont = nullptr;
    CTextureFont* m_pTotalFont = nullptr;
    CTextureFont* m_pTaxFont = nullptr;
    std::array<RESUPPLY_ROW, RESUPPLY_ROW_COUNT> m_Rows;
    int m_nOkState = 0, m_nCancelState = 3;
    int m_nPressed = -1; // -1 none, 0 OK, 1 cancel, 2 check box, 3 all toggle, 4 knob, 5 track
    POINT m_ptLast{};
    int m_bMousePressed = 0;
    int m_bAll = 0;
    int64_t m_nTotal = 0;
};
