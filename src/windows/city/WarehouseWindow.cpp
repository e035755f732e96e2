/*
 * Shows the stored items of the account's characters and of the guild as a scrolling grid, with
 * the guild's store log as a last page, and turns clicks and drags into requests to the field
 * server. Choosing a page empties the list, switches requests off and asks for the new contents.
 * The answer comes in record by record through BuildItemList, and SetItemList closes it: it sorts,
 * sizes the scroll bar and switches requests on again. Log records take their own path through
 * AddLogLine and ShowLog. The picked item is a bare pointer into the owned list, so it is let go
 * before its item leaves.
 */
#include "windows/city/WarehouseWindow.h"

#include "core/ColorText.h"
#include "core/DateTime.h"
#include "data/GameRules.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemKind.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/ItemWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "interface/Interface.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/Messages.h"
#include "ui/ImageSources.h"
#include "ui/ScrollBars.h"
#include "ui/TextFit.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/city/CityText.h"
#include "windows/select/CharacterSelectWindow.h"
#include "world/MyGear.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int kWarehouseColumns = 7;
constexpr int kWarehouseRows = 5;
constexpr int kWarehouseCell = 32;
constexpr int kWarehouseLogRows = 12;
// The log's scroll bar counts a line fewer than the log draws.
constexpr int kWarehouseLogScrollRows = 11;
// In pixels: AddLogLine wraps a log line that measures wider than this.
constexpr int kWarehouseLogWidth = 220;
constexpr int kWarehouseSpiBox = 57;
constexpr DWORD kWarehouseTextColour = 0xDEDEDE;
constexpr DWORD kWarehouseDimColour = 0x808080;
constexpr DWORD kWarehouseNoGuildColour = 0xFFF6;
constexpr const char* kWarehouseNoGuild = "不属于飞行军团";
constexpr const char* kWarehouseSpiQuestion = "要找回多少?";
constexpr int kWarehouseLogDeposit = 53;
constexpr int kWarehouseLogRetrieve = 54;
constexpr float kWarehouseWaitMarkIdle = -4.0f;
// The pointer's item source that the inventory takes as drawn from the warehouse.
constexpr int kWarehousePickedSource = 4;
// Quoted in the two deposit questions only; nothing in this window deducts it.
constexpr int kWarehouseDepositFee = 30;
constexpr int kWarehouseWornBox = 39;
constexpr int kWarehouseCountBox = 46;
constexpr int kWarehouseDepositBox = 48;

IItemWindow* WarehouseItemWindow()
{
    return faces::Window<&IItemWindows::ItemWindow>();
}

bool WarehousePremium()
{
    return GetAppPremiumCardWord() != 0;
}

// Null until the own gear exists. The callers then send 0 for the account and character numbers or
// fall back to the selection list.
const CHARACTER_INFO* WarehouseOwnCharacter()
{
    return g_pMyGear ? &g_pMyGear->Pilot().Record() : nullptr;
}

// Left edge of a 720 pixel wide layout centred on the screen: a 1024 pixel back buffer gives (1024
// - 720) / 2 = 152. Drawing and hit tests both start from it, so they move together.
int WarehouseX0()
{
    return static_cast<int>((GetAppBackBufferWidth() - 720u) / 2u);
}

// The window hangs from the bottom edge, so its y positions are written as this height minus an
// offset.
int WarehouseHeight()
{
    return static_cast<int>(GetAppBackBufferHeight());
}

// The font is initialised here but not restored; RestoreDeviceObjects does that for all nine fonts
// together.
std::unique_ptr<CTextureFont> WarehouseFont(int size, UINT width)
{
    auto font = std::make_unique<CTextureFont>(GetAppFontFaceName(), size, 4, 1, width, 32, 0, 0);
    font->InitDeviceObjects(GetAppDevice());
    return font;
}

// The item's name with its rare prefix and suffix in green, as the guild log shows it.
std::string WarehouseItemName(uint32_t itemNumber, int32_t prefix, int32_t suffix)
{
    // A prefix or suffix of 0 means there is none and skips the lookup. A definition that is not
    // in the cache leaves its part empty, so the log line is still built, only shorter.
    std::string before, name, after;
    if (g_pInfoCache)
    {
        if (const RARE_ITEM_INFO* rare = prefix ? g_pInfoCache->GetRareItemInfo(prefix) : nullptr)
            before = "\\g" + CityFieldText(rare->Name, sizeof(rare->Name)) + "\\g ";
        if (const ITEM_INFO* info = g_pInfoCache->GetItemInfo(static_cast<int32_t>(itemNumber)))
            name = CityFieldText(info->ItemName, sizeof(info->ItemName));
        if (const RARE_ITEM_INFO* rare = suffix ? g_pInfoCache->GetRareItemInfo(suffix) : nullptr)
            after = " \\g" + CityFieldText(rare->Name, sizeof(rare->Name)) + "\\g";
    }
    return before + name + after;
}

void WarehouseSend(const CRequest& request)
{
    FieldRequests::Send(g_pFieldSocketManager, request);
}

// Kind, then required level (byte 72 of the definition), then item number; an item whose
// definition is not cached yet sorts by its own kind with level 0, so the order stays strict.
bool WarehouseItemLess(const std::unique_ptr<CItem>& a, const std::unique_ptr<CItem>& b)
{
    // Both sides use the same fallbacks, which keeps the comparison consistent when only one of
    // the two definitions is cached.
    const ITEM_INFO* infoA = a->GetItemTemplate();
    const ITEM_INFO* infoB = b->GetItemTemplate();
    const int kindA = infoA ? infoA->Kind : a->Kind;
    const int kindB = infoB ? infoB->Kind : b->Kind;
    if (kindA != kindB) return kindA < kindB;
    const int levelA = infoA ? infoA->Value72 : 0;
    const int levelB = infoB ? infoB->Value72 : 0;
    if (levelA != levelB) return levelA < levelB;
    return a->ItemNum < b->ItemNum;
}
} // namespace

CWarehouseWindow::CWarehouseWindow() = default;

// The qualified call runs this class's own clean-up without virtual dispatch, while the members
// are still alive.
CWarehouseWindow::~CWarehouseWindow()
{
    CWarehouseWindow::DeleteDeviceObjects();
}

HRESULT CWarehouseWindow::InitDeviceObjects()
{
    char name[32];
    // The page number is the image index: store00 to store02 belong to the character pages,
    // store03 to the guild and store04 to its log. RenderTabs relies on this order.
    for (int page = 0; page < 5; ++page)
    {
        std::snprintf(name, sizeof(name), "store0%d", page);
        m_pPageImages[page] = MakeImage(FindImage(name));
    }
    // The tab images for an account without premium: own warehouse, guild, guild log, in the order
    // RenderTabs picks them.
    m_pSingleTabs[0] = MakeImage(FindImage("store_n1"));
    m_pSingleTabs[1] = MakeImage(FindImage("store_n2"));
    m_pSingleTabs[2] = MakeImage(FindImage("store_n3"));
    m_pCashImage = MakeImage(FindImage("scash"));
    m_pSpiLabel = MakeImage(FindImage("stespi"));
    m_pMarkImage = MakeImage(FindImage("selicon"));
    m_pSpiFont = WarehouseFont(9, 128);
    m_pCountFont = WarehouseFont(9, 128);
    m_pItemCountFont = WarehouseFont(8, 256);
    m_pLogFont = WarehouseFont(9, 256);
    for (auto& font : m_pTabFonts)
        font = WarehouseFont(8, 128);
    m_pScrollBar = std::make_unique<CScrollBar>(0, WarehouseX0() + 688, WarehouseHeight() - 397, 159, kWarehouseRows,
                                                11, 38, nullptr, 0);
    m_pScrollBar->SetGameData(GetGameData());
    m_pScrollBar->InitDeviceObjects();
    return S_OK;
}

HRESULT CWarehouseWindow::RestoreDeviceObjects()
{
    // The flag pairs this with InvalidateDeviceObjects, so a repeated restore or invalidate does
    // nothing.
    if (m_bRestored) return S_OK;
    for (CUIImage* image : {m_pPageImages[0].get(), m_pPageImages[1].get(), m_pPageImages[2].get(),
                            m_pPageImages[3].get(), m_pPageImages[4].get(), m_pSingleTabs[0].get(),
                            m_pSingleTabs[1].get(), m_pSingleTabs[2].get(), m_pCashImage.get(), m_pSpiLabel.get(),
                            m_pMarkImage.get()})
        if (image) image->RestoreDeviceObjects();
    for (CTextureFont* font : {m_pSpiFont.get(), m_pCountFont.get(), m_pItemCountFont.get(), m_pLogFont.get(),
                               m_pTabFonts[0].get(), m_pTabFonts[1].get(), m_pTabFonts[2].get(),
                               m_pTabFonts[3].get(), m_pTabFonts[4].get()})
        if (font) font->RestoreDeviceObjects();
    if (m_pScrollBar)
    {
        m_pScrollBar->RestoreDeviceObjects();
        // The wheel works over the whole grid area, 260 by 190 pixels, not just over the bar. The
        // area is worked out again at each restore from the back buffer's size at that moment.
        const int x0 = WarehouseX0();
        m_pScrollBar->SetWheelArea(x0 + 444, WarehouseHeight() - 427, x0 + 704, WarehouseHeight() - 237);
    }
    m_bRestored = 1;
    return S_OK;
}

HRESULT CWarehouseWindow::InvalidateDeviceObjects()
{
    if (!m_bRestored) return S_OK;
    for (CUIImage* image : {m_pPageImages[0].get(), m_pPageImages[1].get(), m_pPageImages[2].get(),
                            m_pPageImages[3].get(), m_pPageImages[4].get(), m_pSingleTabs[0].get(),
                            m_pSingleTabs[1].get(), m_pSingleTabs[2].get(), m_pCashImage.get(), m_pSpiLabel.get(),
                            m_pMarkImage.get()})
        if (image) image->InvalidateDeviceObjects();
    for (CTextureFont* font : {m_pSpiFont.get(), m_pCountFont.get(), m_pItemCountFont.get(), m_pLogFont.get(),
                               m_pTabFonts[0].get(), m_pTabFonts[1].get(), m_pTabFonts[2].get(),
                               m_pTabFonts[3].get(), m_pTabFonts[4].get()})
        if (font) font->InvalidateDeviceObjects();
    if (m_pScrollBar) m_pScrollBar->InvalidateDeviceObjects();
    m_bRestored = 0;
    return S_OK;
}

HRESULT CWarehouseWindow::DeleteDeviceObjects()
{
    // What was restored must be invalidated before the images and fonts are destroyed. A second
    // call finds only empty pointers, so the destructor may run this after an explicit delete.
    InvalidateDeviceObjects();
    for (auto& image : m_pPageImages)
        image.reset();
    for (auto& image : m_pSingleTabs)
        image.reset();
    m_pCashImage.reset();
    m_pSpiLabel.reset();
    m_pMarkImage.reset();
    for (auto* font : {&m_pSpiFont, &m_pCountFont, &m_pItemCountFont, &m_pLogFont, &m_pTabFonts[0], &m_pTabFonts[1],
                       &m_pTabFonts[2], &m_pTabFonts[3], &m_pTabFonts[4]})
        if (*font)
        {
            (*font)->DeleteDeviceObjects();
            font->reset();
        }
    if (m_pScrollBar) m_pScrollBar->DeleteDeviceObjects();
    m_pScrollBar.reset();
    return S_OK;
}

// Without a selection window the own pilot counts as slot 0.
int CWarehouseWindow::OwnSlot() const
{
    return g_pCharacterSelectWindow ? g_pCharacterSelectWindow->GetSelectedSlot() : 0;
}

// The own pilot's data comes from the live record, the other slots' from the selection list. If
// neither source is there, the default account is returned; SelectCharacterPage takes a character
// number of 0 as an empty slot.
WAREHOUSE_ACCOUNT_SLOT CWarehouseWindow::AccountSlot(int slot) const
{
    WAREHOUSE_ACCOUNT_SLOT account;
    const CHARACTER_INFO* own = WarehouseOwnCharacter();
    if (slot == OwnSlot() && own)
    {
        account.CharacterNumber = own->CharacterUniqueNumber;
        account.Name = CityFieldText(own->CharacterName, sizeof(own->CharacterName));
        account.StorageExtension = GetCappedLevelByte(*own, 1);
        return account;
    }
    if (!g_pCharacterSelectWindow) return account;
    const CHARACTER_SUMMARY& summary = g_pCharacterSelectWindow->GetSlotSummary(slot);
    account.CharacterNumber = summary.CharacterUniqueNumber;
    account.Name = CityFieldText(summary.CharacterName, sizeof(summary.CharacterName));
    // The two storage bytes sit at offset 32 of the summary. They are copied out rather than read
    // through a cast pointer, which avoids any alignment or aliasing trouble, and then go through
    // the same capping as the own record.
    uint16_t storage;
    std::memcpy(&storage, reinterpret_cast<const uint8_t*>(&summary) + 32, sizeof(storage));
    account.StorageExtension = GetCappedLevelByte(storage, 1);
    return account;
}

// Without a premium account the first tab shows the own warehouse whichever list slot the own
// pilot holds, so its storage extension and its list are the own pilot's, not slot 0's.
WAREHOUSE_ACCOUNT_SLOT CWarehouseWindow::PageAccount() const
{
    // With a premium account the page number is used directly as the list slot, so this is meant
    // for the character pages, not for the guild's.
    return AccountSlot(WarehousePremium() ? m_nPage : OwnSlot());
}

// The guild store has a fixed 200 places. A character page has 150 with premium or 100 without,
// plus the extension of the pilot shown: no premium and an extension of 10 give 110.
int CWarehouseWindow::GetCapacity() const
{
    if (m_nPage == WAREHOUSE_PAGE_GUILD) return 200;
    return (WarehousePremium() ? 150 : 100) + PageAccount().StorageExtension;
}

void CWarehouseWindow::EmptyList()
{
    // This has to come before the clear: the picked item is owned by the list, and the pointer
    // would otherwise keep the address of a destroyed item.
    PickItem(nullptr);
    m_vecItems.clear();
    // The money's unique number stays as it was, but with a stored amount of 0 the SPI field opens
    // no box, so the old number is not used from there.
    m_nStoredSpi = 0;
    m_bListComplete = 0;
    m_nSelectedItem = 0;
}

// Prepares the page and the list but requests nothing; Open does the loading.
void CWarehouseWindow::ResetForEntry()
{
    // Without premium this can be 1 or 2 although only one character tab is drawn. PageAccount and
    // RenderTabs then treat any character page as the own warehouse.
    m_nPage = OwnSlot();
    if (m_pScrollBar)
    {
        m_pScrollBar->Reset();
        // The grid's rows: a pilot who left on the log's page would otherwise come back to a grid
        // that scrolls by the log's count and hides its last rows.
        m_pScrollBar->SetVisibleRows(kWarehouseRows);
    }
    EmptyList();
}

// Storage 1 asks for a character's warehouse, 2 for the guild's. Requests stay off from here until
// SetItemList, which keeps the user from asking for a second list while the first is still
// arriving.
void CWarehouseWindow::SendGetItem(uint32_t possessor, int32_t storage)
{
    const CHARACTER_INFO* own = WarehouseOwnCharacter();
    SetAppRequestEnable(false);
    WarehouseSend(FieldRequests::StoreGetItem(own ? own->AccountUniqueNumber : 0u, possessor, storage));
}

// Neither the page nor the list is changed here, so incoming records are merged into what is
// already listed; BuildItemList copes with the ones it knows.
void CWarehouseWindow::RequestOwnWarehouse()
{
    const CHARACTER_INFO* own = WarehouseOwnCharacter();
    SendGetItem(own ? own->CharacterUniqueNumber : 0u, 1);
}

void CWarehouseWindow::Open()
{
    // The log page has no item list to reload, and its log is left as it is.
    if (m_nPage == WAREHOUSE_PAGE_GUILD_LOG) return;
    const CHARACTER_INFO* own = WarehouseOwnCharacter();
    // Emptied before asking, so that items of the earlier contents do not mix with the new
    // records.
    EmptyList();
    if (m_nPage == WAREHOUSE_PAGE_GUILD)
        SendGetItem(own ? own->CharacterUniqueNumber : 0u, 2);
    else
        SendGetItem(PageAccount().CharacterNumber, 1);
}

// The current page and numbers out of range are ignored, so a second click on the open tab sends
// nothing. The guild pages need a guild number other than 0; without one the page stays and a
// message is shown.
void CWarehouseWindow::SelectPage(int page)
{
    if (page == m_nPage || page < WAREHOUSE_PAGE_SLOT0 || page > WAREHOUSE_PAGE_GUILD_LOG) return;
    if (page <= WAREHOUSE_PAGE_SLOT2)
        SelectCharacterPage(page);
    else if (const CHARACTER_INFO* own = WarehouseOwnCharacter(); own && own->GuildUniqueNumber != 0)
        SelectGuildPage(page);
    else
        AppAddMessage(kWarehouseNoGuild, kWarehouseNoGuildColour, 10);
    PickItem(nullptr);
    // The log page gets the grid's row count at first too; ShowLog changes it once the log is
    // there.
    if (m_pScrollBar) m_pScrollBar->SetVisibleRows(kWarehouseRows);
    AppResetItemOperations(1);
}

void CWarehouseWindow::SelectCharacterPage(int slot)
{
    const WAREHOUSE_ACCOUNT_SLOT account = AccountSlot(slot);
    // An empty character slot has nothing to open, so the current page stays.
    if (account.CharacterNumber == 0) return;
    uint32_t possessor = account.CharacterNumber;
    if (!WarehousePremium())
    {
        // Without a premium account only the own warehouse opens, on the first tab.
        if (slot != 0) return;
        const CHARACTER_INFO* own = WarehouseOwnCharacter();
        // The own record is used instead of slot 0's, because the own pilot may hold another slot
        // of the list.
        possessor = own ? own->CharacterUniqueNumber : 0u;
    }
    m_nPage = slot;
    if (m_pScrollBar) m_pScrollBar->Reset();
    EmptyList();
    SendGetItem(possessor, 1);
}

// Relies on SelectPage having checked that the pilot belongs to a guild.
void CWarehouseWindow::SelectGuildPage(int page)
{
    m_nPage = page;
    if (m_pScrollBar) m_pScrollBar->Reset();
    const CHARACTER_INFO* own = WarehouseOwnCharacter();
    // The item list and the stored SPI are kept while the log is shown. Going back to an item page
    // empties and reloads them.
    if (page == WAREHOUSE_PAGE_GUILD_LOG)
    {
        SetAppRequestEnable(false);
        WarehouseSend(FieldRequests::StoreLogGuildItem(own ? own->AccountUniqueNumber : 0u,
                                                       own ? own->CharacterUniqueNumber : 0u));
        return;
    }
    EmptyList();
    SendGetItem(own ? own->CharacterUniqueNumber : 0u, 2);
}

// Takes one record of the list. Skills are left out, SPI goes into the money fields instead of the
// grid, a known stack gets its new count, and the rest become new items. The order shown is
// settled later by SetItemList.
void CWarehouseWindow::BuildItemList(const ITEM_INSTANCE& record)
{
    // A range test: it relies on the skill kinds lying next to each other in the enumeration.
    if (record.Kind >= ITEMKIND_SKILL_ATTACK && record.Kind <= ITEMKIND_SKILL_ATTRIBUTE) return;
    if (record.ItemNum == WAREHOUSE_SPI_ITEM)
    {
        // Money is a stored item with a unique number of its own, kept because a click on the SPI
        // field selects it by that number.
        m_nMoneyUniqueNumber = record.UniqueNumber;
        m_nStoredSpi = record.CurrentCount;
        return;
    }
    // The record carries the whole count, not a difference: a listed stack of 500 that arrives
    // again with 300 shows 300. A known item of another kind is dropped by InsertItem instead.
    if (record.Kind == ITEMKIND_ENERGY || record.Kind == ITEMKIND_INGOT || record.Kind == ITEMKIND_BULLET)
        if (CItem* listed = FindItem(record.UniqueNumber))
        {
            listed->CurrentCount = record.CurrentCount;
            return;
        }
    InsertItem(std::make_unique<CItem>(record));
}

void CWarehouseWindow::InsertItem(std::unique_ptr<CItem> item)
{
    // A unique number is listed once. A duplicate is destroyed here with its owning pointer, and
    // the listed item stays unchanged.
    if (!item || FindItem(item->UniqueNumber)) return;
    m_vecItems.push_back(std::move(item));
}

// InsertItem neither sorts nor tells the scroll bar, so this must follow the last insertion.
// RemoveItem calls it as well, which means that taking out a single item also switches requests on
// again.
void CWarehouseWindow::SetItemList()
{
    SetAppRequestEnable(true);
    SetAppRequestWaitMark(kWarehouseWaitMarkIdle);
    m_bListComplete = 1;
    if (m_pScrollBar) m_pScrollBar->SetItemCount(GetScrollItemCount());
    // Sorting moves only the owning pointers, so the items keep their addresses and the picked
    // item stays valid. Items that compare equal keep their order and do not jump about at each
    // refresh.
    std::stable_sort(m_vecItems.begin(), m_vecItems.end(), WarehouseItemLess);
}

// Hands the item over to the caller; the result is empty when the number is not listed.
std::unique_ptr<CItem> CWarehouseWindow::RemoveItem(uint64_t uniqueNumber)
{
    auto found = std::find_if(m_vecItems.begin(), m_vecItems.end(),
                              [&](const std::unique_ptr<CItem>& item) { return item->UniqueNumber == uniqueNumber; });
    if (found == m_vecItems.end()) return {};
    // Let go before ownership passes on, because the caller may destroy the item.
    if (found->get() == m_pPickedItem) PickItem(nullptr);
    // Moved out first, since erasing the entry would destroy an item it still owned.
    std::unique_ptr<CItem> item = std::move(*found);
    m_vecItems.erase(found);
    if (m_nSelectedItem == uniqueNumber) m_nSelectedItem = 0;
    SetItemList();
    return item;
}

CItem* CWarehouseWindow::FindItem(uint64_t uniqueNumber)
{
    for (auto& item : m_vecItems)
        if (item->UniqueNumber == uniqueNumber) return item.get();
    return nullptr;
}

// Compares the item number, which several items can share, not the unique number that FindItem
// looks for.
bool CWarehouseWindow::HasItemNumber(uint32_t itemNumber) const
{
    return std::any_of(m_vecItems.begin(), m_vecItems.end(),
                       [&](const std::unique_ptr<CItem>& item) { return item->ItemNum == itemNumber; });
}

// Reads the fields strictly in the order they have in the record, so a skip or a type cannot
// change without shifting everything after it. One record becomes one log entry, already wrapped
// for drawing.
void CWarehouseWindow::AddLogLine(std::span<const uint8_t> record)
{
    orv::ByteReader reader(record);
    const auto action = reader.read<uint8_t>();
    reader.skip(1);
    const auto date = reader.read<CDateTime>();
    reader.skip(6);
    const std::span<const uint8_t> nameField = reader.take(20);
    const auto itemNumber = reader.read<uint32_t>();
    const auto prefix = reader.read<int32_t>();
    const auto suffix = reader.read<int32_t>();
    const auto count = reader.read<int32_t>();
    // A single check covers all the reads above: a record that is too short adds no line.
    if (!reader.ok()) return;
    const std::string name = CityFieldText(nameField.data(), nameField.size());
    std::string when;
    date.Format(when, FALSE, FALSE);
    // The sign is dropped because the wording already tells the direction: a count of -5 is shown
    // as 5.
    const int shown = count < 0 ? -count : count;
    char line[512];
    // Action 54 picks the retrieve wording; every other value gets the deposit wording. SPI needs
    // no item name, so its line has a format of its own.
    if (itemNumber == WAREHOUSE_SPI_ITEM)
        std::snprintf(line, sizeof(line), action == kWarehouseLogRetrieve ? "%s %s找回%dSPI" : "%s %s已委托%dSPI",
                      when.c_str(), name.c_str(), shown);
    else
        std::snprintf(line, sizeof(line), action == kWarehouseLogRetrieve ? "%s %s找回%s道具 %d个" : "%s %s已委托%s道具 %d个",
                      when.c_str(), name.c_str(), WarehouseItemName(itemNumber, prefix, suffix).c_str(), shown);
    GUILD_STORE_LOG entry;
    entry.Action = action;
    entry.Line = line;
    SIZE extent{};
    // A line that fits is not wrapped, and without a log font nothing can be measured; both cases
    // are handled by the fallback below.
    if (m_pLogFont && m_pLogFont->GetTextExtent(&extent, line) && extent.cx > kWarehouseLogWidth)
        WrapColoredText(line, kWarehouseLogWidth, entry.Lines, [this](std::string_view text) {
            SIZE size{};
            m_pLogFont->GetTextExtent(&size, std::string(text).c_str());
            return static_cast<int>(size.cx);
        }, 0);
    // Each entry therefore holds at least one line, which the scroll count and RenderGuildLog's
    // skipping depend on.
    if (entry.Lines.empty()) entry.Lines.push_back(entry.Line);
    // Counts drawn lines, not entries: three entries of which one wraps into two lines make 4.
    m_nLogLineCount += static_cast<int>(entry.Lines.size());
    m_vecGuildLog.push_back(std::move(entry));
}

// The line count must go back to 0 with the entries, or the next log would scroll by the sum of
// both.
void CWarehouseWindow::ClearLog()
{
    m_vecGuildLog.clear();
    m_nLogLineCount = 0;
}

int CWarehouseWindow::GetScrollSteps() const
{
    return m_pScrollBar ? m_pScrollBar->GetSteps() : 0;
}

// To be called after the last AddLogLine, as the bar gets the line total of that moment. It leaves
// the request switch alone.
void CWarehouseWindow::ShowLog()
{
    if (!m_pScrollBar) return;
    m_pScrollBar->SetVisibleRows(kWarehouseLogScrollRows);
    m_pScrollBar->SetItemCount(m_nLogLineCount);
}

// Moves from storage 0, the pilot's side, into the storage of the page shown. A count of 0 or less
// sends nothing and leaves requests on. The list itself is not touched here.
void CWarehouseWindow::SendPutItem(uint64_t uniqueNumber, int count)
{
    if (count <= 0) return;
    SetAppRequestEnable(false);
    WarehouseSend(
        FieldRequests::StoreMoveItem(uniqueNumber, 0, static_cast<uint8_t>(PageStorage()), int32_t{count}));
}

// The same request with the two storages exchanged, so it takes the item out of the page's
// storage.
void CWarehouseWindow::SendStoreRequest(uint64_t uniqueNumber, int count)
{
    if (count <= 0) return;
    SetAppRequestEnable(false);
    WarehouseSend(
        FieldRequests::StoreMoveItem(uniqueNumber, static_cast<uint8_t>(PageStorage()), 0, int32_t{count}));
}

void CWarehouseWindow::RenderTabs()
{
    const int x0 = WarehouseX0();
    const int height = WarehouseHeight();
    const bool premium = WarehousePremium();
    // Premium uses the page number as the index. Otherwise all character pages share image 0, the
    // guild takes 1 and the log 2, so an own pilot on page 2 still gets the first image.
    CUIImage* bar = premium ? m_pPageImages[m_nPage].get()
                            : m_pSingleTabs[m_nPage == WAREHOUSE_PAGE_GUILD ? 1 : m_nPage == WAREHOUSE_PAGE_GUILD_LOG ? 2 : 0].get();
    DrawImageAt(bar, static_cast<float>(x0 + 444), static_cast<float>(height - 430));
    struct Label
    {
        int page;
        int x, y;
    };
    // The character tabs stand above the grid, 67 pixels apart, and the two guild tabs below it.
    // OnLButtonDown keeps its own table of click areas, which has to move along with this one.
    const Label labels[5] = {{0, x0 + 445, height - 427}, {1, x0 + 512, height - 427}, {2, x0 + 579, height - 427},
                             {3, x0 + 453, height - 227}, {4, x0 + 516, height - 227}};
    for (const Label& label : labels)
    {
        char text[64];
        // Without a premium account the one tab is the own warehouse: its name is shown whole and
        // always bright.
        const bool ownTab = !premium && label.page == 0;
        if (label.page <= WAREHOUSE_PAGE_SLOT2)
        {
            if (!premium && label.page != 0) continue;
            const WAREHOUSE_ACCOUNT_SLOT account = AccountSlot(premium ? label.page : OwnSlot());
            std::snprintf(text, sizeof(text), "%s", account.Name.c_str());
            // Shortened to 60 pixels to stay within its 67 pixel tab; the tool tip in OnMouseMove
            // gives the full name.
            if (premium) FitTextWithDots(m_pTabFonts[label.page].get(), 60, text, sizeof(text));
        }
        else
            std::snprintf(text, sizeof(text), "%s", label.page == 3 ? "军团" : "军团标志");
        const bool current = label.page == m_nPage || ownTab;
        m_pTabFonts[label.page]->DrawText(static_cast<float>(label.x), static_cast<float>(label.y),
                                          current ? kWarehouseTextColour : kWarehouseDimColour, text);
    }
}

void CWarehouseWindow::RenderGrid()
{
    const int x0 = WarehouseX0();
    const int height = WarehouseHeight();
    DrawImageAt(m_pSpiLabel.get(), static_cast<float>(x0 + 540), static_cast<float>(height - 212));
    DrawImageAt(m_pCashImage.get(), static_cast<float>(x0 + 597), static_cast<float>(height - 212));
    // For example, 1234567 is drawn as 1,234,567.
    const std::string spi = InsertThousandsSeparators(std::to_string(m_nStoredSpi), 3, ',');
    m_pSpiFont->DrawText(static_cast<float>(x0 + 600), static_cast<float>(height - 210), kWarehouseTextColour, spi.c_str());
    char count[32];
    std::snprintf(count, sizeof(count), "[%3d/%d]", static_cast<int>(m_vecItems.size()), GetCapacity());
    m_pCountFont->DrawText(static_cast<float>(x0 + 652), static_cast<float>(height - 430), kWarehouseTextColour, count);
    // The scroll position counts rows, not items: at position 2 the first cell shows item 2 * 7 =
    // 14.
    const int first = m_pScrollBar ? m_pScrollBar->GetPosition() : 0;
    IItemWindow* items = WarehouseItemWindow();
    for (int r = 0; r < kWarehouseRows; ++r)
        for (int c = 0; c < kWarehouseColumns; ++c)
        {
            const size_t index = static_cast<size_t>((first + r) * kWarehouseColumns + c);
            // The cells run in list order, so once one lies past the end, the rest do too.
            if (index >= m_vecItems.size()) return;
            CItem& item = *m_vecItems[index];
            const int x = x0 + 457 + kWarehouseCell * c, y = height - 396 + kWarehouseCell * r;
            if (items) items->DrawItemIcon(item, x, y);
            if (AppIsItemInDrawQueue(item.UniqueNumber))
                DrawImageAt(m_pMarkImage.get(), static_cast<float>(x), static_cast<float>(y));
            if (IsCountableItemKind(item.Kind) && item.CurrentCount > 1)
            {
                const std::string digits = std::to_string(item.CurrentCount);
                // Aligned to the right at 6 pixels a digit: a count of 250 starts 18 pixels left
                // of x0 + 483 in the first column, so longer numbers grow to the left.
                m_pItemCountFont->DrawText(
                    static_cast<float>(x0 + 483 + kWarehouseCell * c - 6 * static_cast<int>(digits.size())),
                    static_cast<float>(height - 398 + kWarehouseCell * r), 0xFFFFFF, digits.c_str());
            }
        }
}

void CWarehouseWindow::RenderGuildLog()
{
    const int x0 = WarehouseX0();
    const int height = WarehouseHeight();
    const int first = m_pScrollBar ? m_pScrollBar->GetPosition() : 0;
    // One counts the lines skipped, the other the lines drawn. With entries of 2, 1 and 1 lines
    // and scroll position 1, the first entry is skipped whole and drawing starts at the second.
    int line = 0, drawn = 0;
    for (const GUILD_STORE_LOG& entry : m_vecGuildLog)
    {
        // Whole entries are skipped until the lines passed reach the scroll position.
        if (line < first)
        {
            line += static_cast<int>(entry.Lines.size());
            continue;
        }
        for (const std::string& text : entry.Lines)
        {
            // The limit applies to lines, so the last entry on show may be cut in the middle.
            if (drawn >= kWarehouseLogRows) return;
            // One font draws every log line: each line is drawn before the next replaces its text.
            m_pLogFont->DrawText(static_cast<float>(x0 + 459), static_cast<float>(height - 397 + 13 * drawn),
                                 kWarehouseTextColour, text.c_str());
            ++drawn;
        }
    }
}

void CWarehouseWindow::Render()
{
    // Drawn first, so that the scroll bar, the items and the log lines lie on top of the tab
    // image.
    RenderTabs();
    if (m_pScrollBar) m_pScrollBar->Render();
    if (m_nPage == WAREHOUSE_PAGE_GUILD_LOG)
        RenderGuildLog();
    else
        RenderGrid();
}

// Gives the index into the item list, or -1 for a miss. A point 70 pixels right and 40 down from
// the grid's corner at scroll position 1 is column 2, row 1, so the index is (1 + 1) * 7 + 2 = 16.
int CWarehouseWindow::HitItem(int x, int y) const
{
    if (m_nPage == WAREHOUSE_PAGE_GUILD_LOG) return -1;
    const int x0 = WarehouseX0();
    const int height = WarehouseHeight();
    if (!(x0 + 456 < x && x < x0 + 680 && height - 397 < y && y < height - 237)) return -1;
    const int inX = x - (x0 + 457), inY = y - (height - 396);
    // Only the first 30 of a cell's 32 pixels count; the remaining 2 are the gap between cells.
    if (inX < 0 || inY < 0 || inX % kWarehouseCell >= 30 || inY % kWarehouseCell >= 30) return -1;
    const int first = m_pScrollBar ? m_pScrollBar->GetPosition() : 0;
    const int index = (first + inY / kWarehouseCell) * kWarehouseColumns + inX / kWarehouseCell;
    return index < static_cast<int>(m_vecItems.size()) ? index : -1;
}

// An item puts it on the pointer, null lets it go. The window keeps only a bare pointer, so null
// has to be passed before the item is destroyed or given away.
void CWarehouseWindow::PickItem(CItem* item)
{
    IItemWindow* items = WarehouseItemWindow();
    if (!item)
    {
        // Only our own item is taken off the pointer: an inventory item there stays.
        int source = 0;
        if (m_pPickedItem && items && items->GetPickedStoreItem(source) && source == kWarehousePickedSource)
            items->PickUpForeignItem(nullptr, 0, 0, 0);
        m_pPickedItem = nullptr;
        return;
    }
    m_pPickedItem = item;
    // The grab offset must be set before this call; OnLButtonDown works it out from the click.
    if (items) items->PickUpForeignItem(item, m_nGrabX, m_nGrabY, kWarehousePickedSource);
}

// Null goes on with an empty icon name, which is how the callers here drop the marks.
void CWarehouseWindow::MarkItem(CItem* item)
{
    const IItemWindow* items = WarehouseItemWindow();
    const std::string icon = item && items ? items->IconNameOf(*item) : std::string();
    AppRequestWarehouseDraw(item, icon.c_str());
}

int CWarehouseWindow::OnMouseMove(int x, int y)
{
    const int x0 = WarehouseX0();
    const int height = WarehouseHeight();
    IHudWindows* main = faces::Hud();
    if (height - 427 < y && y < height - 413 && x0 + 444 < x && x < x0 + 645)
    {
        // The strip is 201 pixels wide, three tabs of 67. The strict bounds above keep the offset
        // between 1 and 200, so the tab is 0, 1 or 2.
        const int tab = (x - (x0 + 444)) / 67;
        const bool premium = WarehousePremium();
        if (main && (premium || tab == 0))
        {
            const WAREHOUSE_ACCOUNT_SLOT account = AccountSlot(premium ? tab : OwnSlot());
            main->SetToolTipText(x, y, account.Name.c_str());
        }
        return UI_MESSAGE_CONSUMED;
    }
    IItemWindow* items = WarehouseItemWindow();
    const int index = HitItem(x, y);
    // Called for a miss as well, with null, so that no item's tool tip is asked for between cells.
    if (items) items->ShowItemToolTip(index >= 0 ? m_vecItems[static_cast<size_t>(index)].get() : nullptr, x, y);
    return UI_MESSAGE_NOT_CONSUMED;
}

// A result of -1 means the click was not taken, and WndProc then goes on to drop the marks. The
// SPI field is tested first, then the tabs, then the grid.
int CWarehouseWindow::OnLButtonDown(int x, int y)
{
    const int x0 = WarehouseX0();
    const int height = WarehouseHeight();
    IHudWindows* main = faces::Hud();
    IMessageBoxes* boxes = main ? main->MessageBoxes() : nullptr;
    // The SPI field is drawn on the store pages only; the log's page keeps the SPI of the page shown
    // before it, and a box opened there would draw that money back unseen.
    if (m_nPage != WAREHOUSE_PAGE_GUILD_LOG && x0 + 597 < x && x < x0 + 701 && height - 211 < y && y < height - 195 &&
        m_nStoredSpi > 0 && boxes && !boxes->HasBox(kWarehouseSpiBox))
    {
        // The money becomes the selected item, replacing whichever item was clicked last, before
        // the amount is asked for.
        m_nSelectedItem = m_nMoneyUniqueNumber;
        boxes->AddMessageBox(kWarehouseSpiQuestion, kWarehouseSpiBox, static_cast<int32_t>(m_nStoredSpi));
        return UI_MESSAGE_CONSUMED;
    }
    struct Tab
    {
        int top, left, right, page;
    };
    const Tab tabs[5] = {{height - 427, x0 + 444, x0 + 511, 0}, {height - 427, x0 + 511, x0 + 578, 1},
                         {height - 427, x0 + 578, x0 + 645, 2}, {height - 227, x0 + 444, x0 + 511, 3},
                         {height - 227, x0 + 511, x0 + 578, 4}};
    for (const Tab& tab : tabs)
        if (tab.top < y && y < tab.top + 14 && tab.left < x && x < tab.right)
        {
            SelectPage(tab.page);
            return UI_MESSAGE_CONSUMED;
        }
    // Tested after the tabs, since the log page must still be left by a click on one of them.
    if (m_nPage == WAREHOUSE_PAGE_GUILD_LOG) return -1;
    if (!(x0 + 456 < x && x < x0 + 680 && height - 397 < y && y < height - 237)) return -1;
    const int index = HitItem(x, y);
    if (index < 0)
    {
        // The gap between cells lets the pointer's item go; an empty cell changes nothing.
        const int inX = x - (x0 + 457), inY = y - (height - 396);
        if (inX < 0 || inY < 0 || inX % kWarehouseCell >= 30 || inY % kWarehouseCell >= 30) PickItem(nullptr);
        return -1;
    }
    CItem* item = m_vecItems[static_cast<size_t>(index)].get();
    // Where inside the cell the item was gripped, 0 to 29 in each direction; PickItem passes it on
    // with the item.
    m_nGrabX = (x - (x0 + 457)) % kWarehouseCell;
    m_nGrabY = (y - (height - 396)) % kWarehouseCell;
    // While an item operation is pending, a click marks the item instead of picking it up.
    if (AppIsItemOperationPending())
    {
        MarkItem(item);
        return UI_MESSAGE_CONSUMED;
    }
    // Picking up an unmarked item drops the marks; picking up a marked one keeps them.
    if (!AppIsItemInDrawQueue(item->UniqueNumber)) MarkItem(nullptr);
    m_nSelectedItem = item->UniqueNumber;
    PickItem(item);
    return UI_MESSAGE_CONSUMED;
}

// Handles an inventory item dropped on the warehouse. It only asks the question that fits the
// item; no deposit request is sent from here.
int CWarehouseWindow::OnLButtonUp(int x, int y)
{
    const int x0 = WarehouseX0();
    const int height = WarehouseHeight();
    IItemWindows* family = faces::Items();
    // Whatever the button lets go of, the marked items' icons leave the pointer.
    if (family) family->ClearItemMarks();
    IItemWindow* items = WarehouseItemWindow();
    CItem* dropped = items ? items->GetPickedInventoryItem() : nullptr;
    if (!dropped || !(x0 + 444 < x && x < x0 + 704 && height - 427 < y && y < height - 237))
        return UI_MESSAGE_NOT_CONSUMED;
    IHudWindows* main = faces::Hud();
    IMessageBoxes* boxes = main ? main->MessageBoxes() : nullptr;
    // With items pending, one question covers them together, so the single item's box below is
    // passed over.
    if (AppGetPendingItemCount() > 0)
    {
        if (family) family->AskSellSelected();
        // The marks stay for the question's answer: only the pointer lets go.
        items->ShowItemToolTip(nullptr, 0, 0);
        items->DropPickedItem();
        return UI_MESSAGE_CONSUMED;
    }
    if (boxes)
    {
        const ITEM_INFO* info = dropped->GetItemTemplate();
        const std::string name = info ? CityFieldText(info->ItemName, sizeof(info->ItemName)) : std::string();
        char text[256];
        // A worn item is refused with a notice, whatever its kind, before any amount is asked for.
        if (dropped->Wear)
            boxes->AddMessageBox("已装备的道具不能寄卖", kWarehouseWornBox);
        else if (IsCountableItemKind(dropped->Kind))
        {
            std::snprintf(text, sizeof(text), "%s要委托多少?[价格:%d(SPI)]", name.c_str(), kWarehouseDepositFee);
            // The item's count goes along with the question. The 64-bit unique number travels as
            // two 32-bit halves, low one first: 0x500000007 becomes 7 and 5.
            boxes->AddMessageBox(text, kWarehouseCountBox, 0, dropped->CurrentCount, 0,
                                 static_cast<uint32_t>(dropped->UniqueNumber),
                                 static_cast<uint32_t>(dropped->UniqueNumber >> 32));
        }
        else
        {
            std::snprintf(text, sizeof(text), "%s要委托吗?[价格:%d(SPI)]", name.c_str(), kWarehouseDepositFee);
            boxes->AddMessageBox(text, kWarehouseDepositBox, 0, 0, 0, static_cast<uint32_t>(dropped->UniqueNumber),
                                 static_cast<uint32_t>(dropped->UniqueNumber >> 32));
        }
    }
    // The pointer lets go whether or not a box could be opened.
    items->DropPickedItem();
    return UI_MESSAGE_NOT_CONSUMED;
}

int CWarehouseWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // While no request may be sent, all messages are swallowed, so the list cannot be clicked
    // while it is being filled.
    if (!CanAppSendRequest()) return UI_MESSAGE_CONSUMED;
    IHudWindows* main = faces::Hud();
    // While one of these questions is open, the window leaves input alone. 46, 48 and 57 are
    // opened by this class; its notice about worn items, 39, is not in the list and does not
    // block.
    if (IMessageBoxes* boxes = main ? main->MessageBoxes() : nullptr)
        for (int type : {46, 48, 49, 56, 57})
            if (boxes->HasBox(type)) return UI_MESSAGE_NOT_CONSUMED;
    // The scroll bar comes first and gets the message with its coordinates as they arrived, before
    // the adjustment below.
    if (m_pScrollBar && m_pScrollBar->WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    // The signed casts keep coordinates left of or above the window negative; unsigned they would
    // turn into large positive ones.
    POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    const bool mouse = msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP || msg == WM_RBUTTONDOWN;
    if (mouse) AdjustUiPosition(&point);
    const bool grid = m_nPage != WAREHOUSE_PAGE_GUILD_LOG;
    switch (msg)
    {
    case WM_MOUSEMOVE:
        // Returning here keeps a mere move over the grid from reaching the mark clearing at the
        // end.
        if (grid) return OnMouseMove(point.x, point.y);
        break;
    case WM_LBUTTONDOWN:
        // Only -1 falls through to the mark clearing; a click that was taken returns its result at
        // once.
        if (const int result = OnLButtonDown(point.x, point.y); result >= 0) return result;
        break;
    case WM_LBUTTONUP:
        if (grid) return OnLButtonUp(point.x, point.y);
        break;
    case WM_RBUTTONDOWN:
    {
        const int index = HitItem(point.x, point.y);
        // A right click on a marked item asks about retrieving the marked ones. Anywhere else it
        // falls through and drops the marks.
        if (index >= 0 && AppGetDrawQueueCount() > 0 &&
            AppIsItemInDrawQueue(m_vecItems[static_cast<size_t>(index)]->UniqueNumber))
        {
            if (IItemWindows* family = faces::Items()) family->AskRetrieveSelected();
            return UI_MESSAGE_CONSUMED;
        }
        break;
    }
    default:
        break;
    }
    // A click the warehouse does not take drops the marks; the timers and the keys (the Control
    // key's release after marking) pass by them.
    if (mouse && AppGetDrawQueueCount() > 0) MarkItem(nullptr);
    return UI_MESSAGE_NOT_CONSUMED;
}
