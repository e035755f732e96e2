#pragma once
// The laboratories (building kinds 10, enchanting, and 11, mixing): items dragged from the
// inventory onto the grid leave the item store while they lie there; the request sends them, the
// server's item messages about them come here, and everything goes back to the store when the
// pilot takes the result, cancels, or another building window opens.

#include "faces/ShopWindows.h"
#include "windows/trade/BuildingWindow.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CItem;
class CNumberEditBox;
class CTextureFont;
class CUIImage;

constexpr int LAB_ENCHANT_ITEMS = 4;
constexpr int LAB_MIX_ITEMS = 8;
constexpr int LAB_MAX_QUANTITY = 9999;

class CLabWindow : public CBuildingWindow, public ILabWindow
{
public:
    explicit CLabWindow(const std::array<uint8_t, 1100>& building);
    ~CLabWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override {}
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // The face.
    void AddItem(const ITEM_INSTANCE& record) override;
    void RemoveItem(uint64_t uniqueNumber) override;
    void UpdateRareFix(std::span<const uint8_t> body) override;
    void UpdateItem(std::span<const uint8_t> body) override;
    void SetItemNum(std::span<const uint8_t> body) override;
    void SetShape(std::span<const uint8_t> body) override;
    void SetEffect(std::span<const uint8_t> body) override;
    void ClearTargetEnchant(std::span<const uint8_t> body) override;
    void ReturnItems() override;
    void ClearHeldItem() override { m_nHeldItem = 0; }
    void PutItem(int count) override;
    void SetEnchantCost(uint32_t cost) override;
    bool HoldsItem(uint64_t uniqueNumber) const override { return FindPlacedItem(uniqueNumber) || FindItem(uniqueNumber); }

    bool IsMixingLab() const { return m_Building[44] == 11; }
    // 0 sends this laboratory's request, 1 cancels, 2 takes the result.
    void RunCommand(int command);
    void PlaceItem(CItem& item, int32_t count);
    // The inventory item dropped on the grid.
    void DropItem(CItem& item);
    void UpdateMixCost();
    void ResetQuantity() override;
    void DeactivateQuantityBox() override;
    void SetQuantityText(const char* text);
    int32_t GetHeldItemCount() const;
    CItem* FindItem(uint64_t uniqueNumber) const;
    CItem* FindPlacedItem(uint64_t uniqueNumber) const;
    CItem* GetTargetItem() const;

    size_t GetPlacedCount() const { return m_vecPlaced.size(); }
    const CItem* GetPlacedItem(size_t index) const;
    size_t GetPendingCount() const { return m_vecPending.size(); }
    const std::string& GetCostText() const { return m_strCost; }
    int IsResultShown() const { return m_bResultShown; }
    // The mixing quantity as typed (at most 9999), and whether its box takes the keys.
    int32_t Quantity() const;
    int IsQuantityBoxActive() const;

private:
    void SendEnchant();
    void SendMix();
    void TakeFromStore(CItem& item, int32_t count);
    int OnLButtonDown(POINT point) override;
    int OnLButtonUp(POINT point) override;
    void OnMouseMove(POINT point) override;

    std::array<uint8_t, 1100> m_Building;
    uint64_t m_nHeldItem = 0; // the store item waiting for its count box
    CUIImage* m_pActionImages[4] = {};
    CUIImage* m_pCancelImages[4] = {};
    CUIImage* m_pTakeImages[4] = {};
    int m_nActionState = 3;
    int m_nCancelState = 3;
    CUIImage* m_pEnchantBack = nullptr;
    CUIImage* m_pMixBack = nullptr;
    CUIImage* m_pTitle = nullptr;
    CUIImage* m_pCostPanel = nullptr;
    std::unique_ptr<CNumberEditBox> m_pQuantity;
    std::unique_ptr<CTextureFont> m_pFont;
    std::string m_strCost;
    std::vector<std::unique_ptr<CItem>> m_vecPlaced;
    std::vector<std::unique_ptr<CItem>> m_vecPending;
    int m_bResultShown = 0;
};
