#pragma once
// The warehouse building (kind 13): the items and the SPI that the server keeps for the pilot, on
// five pages: the warehouses of the account's three characters, the guild warehouse and the guild
// warehouse's log. The list fills from the server's store messages and is complete at their end.

#include "faces/CityWindows.h"
#include "ui/UIWindow.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CItem;
class CScrollBar;
class CTextureFont;
class CUIImage;

enum WAREHOUSE_PAGE
{
    WAREHOUSE_PAGE_SLOT0 = 0,
    WAREHOUSE_PAGE_SLOT1,
    WAREHOUSE_PAGE_SLOT2,
    WAREHOUSE_PAGE_GUILD,
    WAREHOUSE_PAGE_GUILD_LOG,
};

constexpr uint32_t WAREHOUSE_SPI_ITEM = 7000022;

struct GUILD_STORE_LOG
{
    uint8_t Action = 0; // 53 deposit, 54 retrieval
    std::string Line;   // as shown; wrapped lines are the entries of Lines
    std::vector<std::string> Lines;
};

// One character of the account as the warehouse pages see it.
struct WAREHOUSE_ACCOUNT_SLOT
{
    uint32_t CharacterNumber = 0; // 0: an empty slot
    std::string Name;
    int StorageExtension = 0; // at most 50
};

class CWarehouseWindow : public CUIWindow, public IWarehouseWindow
{
public:
    CWarehouseWindow();
    ~CWarehouseWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override {}
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // On every entry: the own page, an empty list and no SPI until the server's list arrives.
    void ResetForEntry();
    // Asks for the own character's warehouse.
    void RequestOwnWarehouse();
    void SelectPage(int page);

    // The face.
    void Open() override;
    void BuildItemList(const ITEM_INSTANCE& record) override;
    void SetItemList() override;
    void InsertItem(std::unique_ptr<CItem> item) override;
    std::unique_ptr<CItem> RemoveItem(uint64_t uniqueNumber) override;
    CItem* FindItem(uint64_t uniqueNumber) override;
    bool HasItemNumber(uint32_t itemNumber) const override;
    uint64_t GetMoneyUniqueNumber() const override { return m_nMoneyUniqueNumber; }
    void SetMoney(int64_t amount) override { m_nStoredSpi = amount; }
    int GetPage() const override { return m_nPage; }
    void AddLogLine(std::span<const uint8_t> record) override;
    void ClearLog() override;
    void ShowLog() override;
    void SendPutItem(uint64_t uniqueNumber, int count) override;
    void SendStoreRequest(uint64_t uniqueNumber, int count) override;

    int64_t GetStoredSpi() const { return m_nStoredSpi; }
    size_t GetItemCount() const { return m_vecItems.size(); }
    const CItem* GetItem(size_t index) const { return index < m_vecItems.size() ? m_vecItems[index].get() : nullptr; }
    bool IsListComplete() const { return m_bListComplete != 0; }
    int GetScrollItemCount() const { return static_cast<int>(m_vecItems.size() / 7); }
    int GetScrollSteps() const;
    int GetCapacity() const;
    const std::vector<GUILD_STORE_LOG>& GetGuildLog() const { return m_vecGuildLog; }
    uint64_t GetSelectedItem() const { return m_nSelectedItem; }
    // The warehouse item hanging at the pointer; null when none.
    const CItem* GetPickedItem() const { return m_pPickedItem; }

private:
    void SelectCharacterPage(int slot);
    void SelectGuildPage(int page);
    void EmptyList();
    void SendGetItem(uint32_t possessor, int32_t storage);
    // The guild's store from the guild page on, as the boxes' answers count it.
    int32_t PageStorage() const { return m_nPage >= WAREHOUSE_PAGE_GUILD ? 2 : 1; }
    WAREHOUSE_ACCOUNT_SLOT AccountSlot(int slot) const;
    // The pilot whose warehouse the current character page shows.
    WAREHOUSE_ACCOUNT_SLOT PageAccount() const;
    int OwnSlot() const;
    void RenderTabs();
    void RenderGrid();
    void RenderGuildLog();
    // The list index of the cell under the point, -1 off the items (pages 0 to 3 only).
    int HitItem(int x, int y) const;
    void PickItem(CItem* item);
    // Marks or unmarks the item for drawing back; null clears every mark.
    void MarkItem(CItem* item);
    int OnMouseMove(int x, int y);
    // -1 when the press took nothing: the message goes on to the end of WndProc.
    int OnLButtonDown(int x, int y);
    int OnLButtonUp(int x, int y);

    std::vector<GUILD_STORE_LOG> m_vecGuildLog;
    int m_bRestored = 0;
    std::vector<std::unique_ptr<CItem>> m_vecItems;
    int64_t m_nStoredSpi = 0;
    uint64_t m_nMoneyUniqueNumber = 0;
    std::unique_ptr<CUIImage> m_pPageImages[5];
    std::unique_ptr<CUIImage> m_pSingleTabs[3]; // own, guild, guild log
    std::unique_ptr<CUIImage> m_pCashImage, m_pSpiLabel, m_pMarkImage;
    int m_bListComplete = 0;
    std::unique_ptr<CTextureFont> m_pSpiFont, m_pCountFont, m_pItemCountFont, m_pLogFont;
    std::unique_ptr<CTextureFont> m_pTabFonts[5];
    std::unique_ptr<CScrollBar> m_pScrollBar;
    int m_nPage = WAREHOUSE_PAGE_SLOT0;
    int m_nLogLineCount = 0;
    uint64_t m_nSelectedItem = 0;
    CItem* m_pPickedItem = nullptr; // one of m_vecItems, handed to the pointer
    int m_nGrabY = 0, m_nGrabX = 0;
};
