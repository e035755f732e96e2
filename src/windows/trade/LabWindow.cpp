/*
 * Runs the enchanting and mixing laboratory: inventory items move out of the item store onto a
 * grid, go to the server as one request and come back to the store afterwards. A drop on the grid
 * reaches DropItem, which places the item at once or opens a count box, after which PutItem places
 * the chosen part. Sending moves m_vecPlaced into m_vecPending, where the server's messages find
 * items by unique number to change or remove them. m_bResultShown turns the action button from
 * sending into taking, and ReturnItems empties both lists into the store. Byte 44 of the building
 * record separates the two laboratories, which share the code but differ in request, grid limit
 * and cost lookup.
 */
#include "windows/trade/LabWindow.h"

#include "data/GameRules.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemKind.h"
#include "data/ItemStore.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/ItemWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/Messages.h"
#include "ui/EditBox.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/trade/TradeHost.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr int kLabCountBox = 44;
constexpr int kLabNoticeBox = 39;
constexpr uint8_t kLabProtectionParam = 192;
// Either of these two bits in a definition's Flags makes DropItem treat the item as timed.
constexpr uint32_t kLabTimedFlags = 0x8 | 0x80000;
constexpr float kLabWaitMarkIdle = -4.0f;

// Without an item face the money counts as 0, so a cost above 0 brings the fee message in
// SetEnchantCost.
int64_t LabMoney()
{
    return faces::Items() ? faces::Items()->GetMoney() : 0;
}

// Kinds 0 to 17 and 25 can fill the target field of an enchant request. SendEnchant asks this
// after it has sorted out the enchant and gamble kinds.
bool LabIsTargetKind(uint8_t kind)
{
    return kind <= 17 || kind == 25;
}

// A protection item whose definition gives parameter 192 a value goes to the last field.
bool LabProtectsFully(CItem& item)
{
    const ITEM_INFO* info = item.GetItemTemplate();
    if (!info) return false;
    // The first slot with the parameter decides, even when its value is 0 and a later slot repeats
    // the parameter.
    for (int i = 0; i < 8; ++i)
        if (info->ParamKind[i] == kLabProtectionParam) return info->ParamValue[i] != 0.0f;
    return false;
}

// What a record does not carry goes with an item from the store to the laboratory and back: its
// enchantments and its used time to the fraction of a second.
void LabCarryOver(CItem& to, const CItem& from)
{
    to.SetEnchantBlock(from.GetEnchantBlock(), from.GetEnchantCount());
    to.Value68 = from.Value68;
}

// The copy that lies on the grid: the store item's whole record, with its own count.
std::unique_ptr<CItem> LabCopy(CItem& item, int32_t count)
{
    auto copy = std::make_unique<CItem>(item.GetRecord());
    LabCarryOver(*copy, item);
    // The record carries the count of the whole stack, so it is replaced by the part that was
    // placed.
    copy->CurrentCount = count;
    return copy;
}

// The items of one list after another's: what waits for an answer is never dropped.
void LabAppend(std::vector<std::unique_ptr<CItem>>& to, std::vector<std::unique_ptr<CItem>>& from)
{
    // Moving leaves null pointers in the source list, and the searches dereference every entry, so
    // the source is cleared straight after.
    for (auto& item : from) to.push_back(std::move(item));
    from.clear();
}
} // namespace

CLabWindow::CLabWindow(const std::array<uint8_t, 1100>& building) : m_Building(building) {}

CLabWindow::~CLabWindow()
{
    CLabWindow::DeleteDeviceObjects();
}

HRESULT CLabWindow::InitDeviceObjects()
{
    DeleteImages();
    char name[32];
    for (int state = 0; state < 4; ++state)
    {
        // The state is also the index Render draws with: state 2 loads shlama02, shmcan02 and
        // shlaok02.
        std::snprintf(name, sizeof(name), "shlama0%d", state);
        AddImage(m_pActionImages[state], name);
        std::snprintf(name, sizeof(name), "shmcan0%d", state);
        AddImage(m_pCancelImages[state], name);
        std::snprintf(name, sizeof(name), "shlaok0%d", state);
        AddImage(m_pTakeImages[state], name);
    }
    AddImage(m_pEnchantBack, "shlabbk");
    AddImage(m_pMixBack, "shlabbk1");
    // Loaded with the other images but not drawn: the drawing order names no title, though the
    // layout gives it a place at the band's bottom left.
    AddImage(m_pTitle, "lab-titl");
    AddImage(m_pCostPanel, "shlacost");
    m_pQuantity = std::make_unique<CNumberEditBox>();
    m_pQuantity->Create(9, 0, 0, 70, 0, 20, 0, 0);
    // Four characters are just enough for LAB_MAX_QUANTITY, 9999.
    m_pQuantity->SetMaxChars(4);
    m_pQuantity->SetText("1", 1);
    m_pFont = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 4, 0, 128, 32, 0, 0);
    m_pFont->InitDeviceObjects(g_pD3DDevice);
    return S_OK;
}

HRESULT CLabWindow::RestoreDeviceObjects()
{
    // The flag pairs this method with InvalidateDeviceObjects, so a repeated call of either one
    // does nothing.
    if (m_bRestored) return S_OK;
    RestoreImages();
    if (m_pQuantity) m_pQuantity->RestoreDeviceObjects();
    if (m_pFont) m_pFont->RestoreDeviceObjects();
    m_bRestored = 1;
    return S_OK;
}

HRESULT CLabWindow::InvalidateDeviceObjects()
{
    if (!m_bRestored) return S_OK;
    InvalidateImages();
    if (m_pQuantity) m_pQuantity->InvalidateDeviceObjects();
    if (m_pFont) m_pFont->InvalidateDeviceObjects();
    m_bRestored = 0;
    return S_OK;
}

HRESULT CLabWindow::DeleteDeviceObjects()
{
    // Restored resources are given up before the objects that own them are deleted. The pointers
    // are checked and reset, so the destructor can run this again after an explicit call.
    InvalidateDeviceObjects();
    DeleteImages();
    if (m_pQuantity) m_pQuantity->DeleteDeviceObjects();
    m_pQuantity.reset();
    if (m_pFont) m_pFont->DeleteDeviceObjects();
    m_pFont.reset();
    return S_OK;
}

const CItem* CLabWindow::GetPlacedItem(size_t index) const
{
    return index < m_vecPlaced.size() ? m_vecPlaced[index].get() : nullptr;
}

// Searches the sent items alone; FindPlacedItem covers the grid. The list keeps ownership, so the
// pointer is good until the item is removed or returned.
CItem* CLabWindow::FindItem(uint64_t uniqueNumber) const
{
    for (const auto& item : m_vecPending)
        if (item->UniqueNumber == uniqueNumber) return item.get();
    return nullptr;
}

CItem* CLabWindow::FindPlacedItem(uint64_t uniqueNumber) const
{
    for (const auto& item : m_vecPlaced)
        if (item->UniqueNumber == uniqueNumber) return item.get();
    return nullptr;
}

// The target is the first sent item that is neither an enchant, a gamble nor a protection item.
// With none of that sort pending the result is null.
CItem* CLabWindow::GetTargetItem() const
{
    for (const auto& item : m_vecPending)
        if (item->Kind != ITEMKIND_ENCHANT && item->Kind != ITEMKIND_GAMBLE && item->Kind != ITEMKIND_PREVENTION_DELETE_ITEM)
            return item.get();
    return nullptr;
}

// The held item is kept as a unique number, not a pointer, and looked up afresh here, so a stack
// that has left the store in the meantime gives 0.
int32_t CLabWindow::GetHeldItemCount() const
{
    const CItem* held = m_nHeldItem && g_pItemStore ? g_pItemStore->FindItemByUID(m_nHeldItem) : nullptr;
    return held ? held->CurrentCount : 0;
}

// Text that does not start with a number, or an empty box, reads as 0. The value is capped above
// but not below, which is why UpdateMixCost tests for less than 1.
int32_t CLabWindow::Quantity() const
{
    char text[16] = {};
    if (m_pQuantity) m_pQuantity->GetText(text, sizeof(text));
    return std::min<int32_t>(static_cast<int32_t>(std::strtol(text, nullptr, 10)), LAB_MAX_QUANTITY);
}

void CLabWindow::SetQuantityText(const char* text)
{
    if (m_pQuantity) m_pQuantity->SetText(text, static_cast<int>(std::strlen(text)));
}

void CLabWindow::ResetQuantity()
{
    SetQuantityText("1");
    DeactivateQuantityBox();
}

int CLabWindow::IsQuantityBoxActive() const
{
    return m_pQuantity ? m_pQuantity->IsActive() : 0;
}

void CLabWindow::DeactivateQuantityBox()
{
    if (m_pQuantity) m_pQuantity->SetFocus(0);
}

// Places part of the stack that DropItem put on hold. A count outside 1 to the stack's present
// size is ignored. The hold itself stays until ClearHeldItem, and DropItem opens no second count
// box before that.
void CLabWindow::PutItem(int count)
{
    CItem* held = m_nHeldItem && g_pItemStore ? g_pItemStore->FindItemByUID(m_nHeldItem) : nullptr;
    if (held && count > 0 && count <= held->CurrentCount) PlaceItem(*held, count);
}

// Moves count pieces from the store to the grid. The copy is made before the store is changed,
// because the store may delete the item that the reference points to; the unique number is saved
// first for the same reason.
void CLabWindow::PlaceItem(CItem& item, int32_t count)
{
    if (item.Kind == ITEMKIND_ENCHANT || item.Kind == ITEMKIND_GAMBLE)
    {
        tradewin::SendField(FieldRequests::InfoGetEnchantCost(item.ItemNum));
    }
    const uint64_t unique = item.UniqueNumber;
    // Placing 3 of a stack of 10 leaves 7 in the store and 3 on the grid under the same unique
    // number. Placing 2 more makes that 5 and 5, and takes no further cell.
    if (IsCountableItemKind(item.Kind))
    {
        if (CItem* placed = FindPlacedItem(unique))
            placed->CurrentCount += count;
        else
        {
            m_vecPlaced.push_back(LabCopy(item, count));
            UpdateMixCost();
        }
        // The store deletes a countable item that reaches 0: `item` may be gone after this.
        if (g_pItemStore) g_pItemStore->SetItemCount(unique, item.CurrentCount - count);
    }
    else
    {
        m_vecPlaced.push_back(LabCopy(item, count));
        if (g_pItemStore) g_pItemStore->DeleteItem(unique);
        UpdateMixCost();
    }
    if (IItemWindow* items = tradewin::ItemWindow()) items->RebuildInventory();
}

void CLabWindow::DropItem(CItem& item)
{
    // A full grid refuses a drop silently, before a count box is opened or a message shown.
    const size_t limit = IsMixingLab() ? LAB_MIX_ITEMS : LAB_ENCHANT_ITEMS;
    if (m_vecPlaced.size() >= limit) return;
    IMessageBoxes* boxes = tradewin::Boxes();
    if (IsCountableItemKind(item.Kind))
    {
        // One stack at a time can wait for its count, since a second one would overwrite the held
        // number.
        if (m_nHeldItem) return;
        // An enchant request has room for one unique number per field and sends no counts, so in
        // that laboratory these kinds go in as a single piece without asking.
        const bool placedAtOnce = !IsMixingLab() && (item.Kind == ITEMKIND_CARD || item.Kind == ITEMKIND_ENCHANT ||
                                                     item.Kind == ITEMKIND_GAMBLE || item.Kind == ITEMKIND_PREVENTION_DELETE_ITEM);
        if (placedAtOnce)
        {
            // A second drop from the same stack is ignored; PlaceItem would otherwise raise the
            // placed count to 2.
            if (!FindPlacedItem(item.UniqueNumber)) PlaceItem(item, 1);
            return;
        }
        // Nothing leaves the store yet: just the number is noted, and the box is given the stack's
        // size.
        m_nHeldItem = item.UniqueNumber;
        if (boxes) boxes->AddMessageBox("要放几个?", kLabCountBox, item.CurrentCount);
        return;
    }
    if (item.Wear)
    {
        if (boxes) boxes->AddMessageBox("要安装的道具不能放置.", kLabNoticeBox);
        return;
    }
    const ITEM_INFO* info = item.GetItemTemplate();
    const bool timed = info && (info->Kind == ITEMKIND_ACCESSORY_TIMELIMIT || (info->Flags & kLabTimedFlags) != 0);
    // A timed item goes in only before its time has started running: the float at record offset
    // 68 holds the seconds it has been used.
    if (timed && item.Value68 != 0.0f)
    {
        tradewin::SystemLine("相关道具不能组合", tradewin::kRefusalColour);
        return;
    }
    PlaceItem(item, 1);
}

// Cancelling and taking the result end in the same step, because ReturnItems hands back whatever
// the two lists hold at that moment.
void CLabWindow::RunCommand(int command)
{
    if (command == 0)
        IsMixingLab() ? SendMix() : SendEnchant();
    else if (command == 1 || command == 2)
        ReturnItems();
}

// Sorts the placed items into the four fields of the request: 0 the enchant or gamble item, 1 the
// target, 2 a protection item, 3 a protection item that LabProtectsFully accepts. Fields 0 and 1
// must be filled. A wrong combination sends nothing and returns everything to the store.
void CLabWindow::SendEnchant()
{
    uint64_t fields[4] = {};
    bool gamble = false, error = false;
    for (const auto& item : m_vecPlaced)
    {
        int field = -1;
        if (item->Kind == ITEMKIND_ENCHANT || item->Kind == ITEMKIND_GAMBLE)
        {
            field = 0;
            gamble = gamble || item->Kind == ITEMKIND_GAMBLE;
        }
        else if (LabIsTargetKind(item->Kind))
            field = 1;
        else if (item->Kind == ITEMKIND_PREVENTION_DELETE_ITEM)
            field = LabProtectsFully(*item) ? 3 : 2;
        // A field of -1 is a kind with no place here, and a non-zero field is already taken, so
        // two targets, or an enchant together with a gamble item, end the loop.
        if (field < 0 || fields[field] != 0)
        {
            error = true;
            break;
        }
        fields[field] = item->UniqueNumber;
    }
    // A gamble item excludes the protection in field 2 but not the one in field 3.
    if (error || (gamble && fields[2] != 0) || fields[0] == 0 || fields[1] == 0)
    {
        tradewin::SystemLine("道具组合错误.", tradewin::kRefusalColour);
        ReturnItems();
        return;
    }
    // From here on the items are pending, which is where FindItem looks when the server's messages
    // about them arrive.
    LabAppend(m_vecPending, m_vecPlaced);
    m_bResultShown = 0;
    tradewin::SendField(FieldRequests::ItemUseEnchant(fields));
    // Requests stay off while the answer is awaited. AddItem turns them on again, as does
    // RemoveItem while sent items remain.
    SetAppRequestEnable(false);
}

void CLabWindow::SendMix()
{
    if (m_vecPlaced.empty()) return;
    std::vector<FieldRequests::MIX_ENTRY> entries;
    // The entries copy number and count, so the list can be moved away once the request is built.
    for (const auto& item : m_vecPlaced) entries.push_back({item->UniqueNumber, item->CurrentCount});
    tradewin::SendField(FieldRequests::ItemMixItems(Quantity(), entries));
    SetAppRequestEnable(false);
    LabAppend(m_vecPending, m_vecPlaced);
    m_bResultShown = 0;
}

// Looks up the recipe that matches the grid and shows its price times the quantity. It does
// nothing in the enchanting laboratory or for a quantity below 1, which also keeps the division
// below from dividing by 0.
void CLabWindow::UpdateMixCost()
{
    if (!IsMixingLab()) return;
    const int32_t quantity = Quantity();
    if (quantity < 1) return;
    MIXING_INFO request{};
    for (const auto& item : m_vecPlaced)
    {
        // The recipe lookup takes at most five sources, fewer than the eight items the grid can
        // hold.
        if (request.SourceCount >= 5) break;
        MIXING_SOURCE& source = request.Source[request.SourceCount++];
        source.ItemNum = static_cast<int32_t>(item->ItemNum);
        // A recipe states the amounts for one product, so the placed count is divided by the
        // quantity: 20 pieces for a quantity of 5 are looked up as 4. The division drops a
        // remainder.
        source.Count = IsCountableItemKind(item->Kind) ? item->CurrentCount / quantity : 1;
    }
    const MIXING_INFO* recipe = g_pInfoCache ? g_pInfoCache->FindMixingInfo(request) : nullptr;
    // The product in 64 bits: a cost times 9999 must not wrap past the money check.
    const int64_t cost = recipe ? int64_t{recipe->Price} * quantity : -1;
    // Without a recipe the cost is -1 and the text shown before stays. A price of 500000 times
    // 9999 is 4999500000, which is cut to 4294967295 to fit the parameter.
    if (cost >= 0) SetEnchantCost(static_cast<uint32_t>(std::min<int64_t>(cost, UINT32_MAX)));
}

// A shortage of money brings a message here but does not stop the request from being sent.
void CLabWindow::SetEnchantCost(uint32_t cost)
{
    m_strCost = std::to_string(cost);
    if (LabMoney() < cost) tradewin::SystemLine("需要手续费.", tradewin::kRefusalColour);
}

// Puts the grid and the sent items back into the store, then clears the lists, the cost and the
// result. SendEnchant calls it on a wrong combination, RunCommand for both cancelling and taking.
void CLabWindow::ReturnItems()
{
    for (auto* list : {&m_vecPlaced, &m_vecPending})
        for (const auto& item : *list)
        {
            if (!g_pItemStore) break;
            // Must be set before the record is read two steps on, so that the item goes back
            // without its old position.
            item->ItemWindowIndex = POS_FIRST_FREE_INVENTORY;
            // Has to be asked before the item is added, as afterwards the lookup finds the number
            // in either case. It is true when part of the stack had stayed in the store.
            const bool merged = g_pItemStore->FindItemByUID(item->UniqueNumber) != nullptr;
            g_pItemStore->AddItemFromRecord(item->GetRecord(), 1);
            CItem* stored = g_pItemStore->FindItemByUID(item->UniqueNumber);
            if (!stored) continue;
            stored->SetPrefixSuffix(item->PrefixCodeNum, item->SuffixCodeNum);
            // A stack it joined keeps its own; an item made again from its record takes what the
            // record lacks, the enchantments the server gave it here among them.
            if (!merged) LabCarryOver(*stored, *item);
        }
    m_vecPlaced.clear();
    m_vecPending.clear();
    if (g_pItemStore) g_pItemStore->RenumberInventory();
    if (IItemWindow* items = tradewin::ItemWindow()) items->RefreshInventory();
    m_strCost.clear();
    m_bResultShown = 0;
}

// An item whose unique number is already pending is not added twice, but the message still counts
// as a result and lets requests go out again.
void CLabWindow::AddItem(const ITEM_INSTANCE& record)
{
    if (!FindItem(record.UniqueNumber)) m_vecPending.push_back(std::make_unique<CItem>(record));
    m_bResultShown = 1;
    SetAppRequestEnable(true);
    SetAppRequestWaitMark(kLabWaitMarkIdle);
}

// Sent items are searched first, then the grid. An item taken off the grid changes just the cost;
// one taken from the sent items also settles whether there is a result to show.
void CLabWindow::RemoveItem(uint64_t uniqueNumber)
{
    const auto same = [&](const std::unique_ptr<CItem>& item) { return item->UniqueNumber == uniqueNumber; };
    const auto found = std::find_if(m_vecPending.begin(), m_vecPending.end(), same);
    if (found != m_vecPending.end())
        m_vecPending.erase(found);
    else if (const auto placed = std::find_if(m_vecPlaced.begin(), m_vecPlaced.end(), same); placed != m_vecPlaced.end())
    {
        // Deleted while it lay on the grid: it goes too, or cancelling would bring it back.
        m_vecPlaced.erase(placed);
        UpdateMixCost();
        return;
    }
    // With no sent item left there is no result to take, so the action button goes back to
    // sending.
    if (m_vecPending.empty())
    {
        m_bResultShown = 0;
        return;
    }
    m_bResultShown = 1;
    SetAppRequestEnable(true);
    SetAppRequestWaitMark(kLabWaitMarkIdle);
}

// The body holds the unique number in bytes 0 to 7, four bytes that are passed over, and the
// enchantment in bytes 12 to 15. If a read fails, or the item is not among the sent ones, nothing
// changes.
void CLabWindow::UpdateItem(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const auto unique = reader.read<uint64_t>();
    reader.skip(4);
    const auto enchant = reader.read<int32_t>();
    if (CItem* item = reader.ok() ? FindItem(unique) : nullptr) item->AddEnchant(enchant);
}

// Here the prefix and suffix follow the unique number directly, in bytes 8 to 11 and 12 to 15.
void CLabWindow::UpdateRareFix(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const auto unique = reader.read<uint64_t>();
    const auto prefix = reader.read<int32_t>();
    const auto suffix = reader.read<int32_t>();
    if (CItem* item = reader.ok() ? FindItem(unique) : nullptr) item->SetPrefixSuffix(prefix, suffix);
}

void CLabWindow::SetItemNum(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const auto unique = reader.read<uint64_t>();
    const auto number = reader.read<int32_t>();
    CItem* item = reader.ok() ? FindItem(unique) : nullptr;
    // The new number must have a definition in the info cache; otherwise the item keeps its old
    // number and record.
    if (!item || !g_pInfoCache || !g_pInfoCache->GetItemInfo(number)) return;
    item->SetItemNumber(static_cast<uint32_t>(number));
    item->ResetItemRecord();
}

void CLabWindow::SetShape(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const auto unique = reader.read<uint64_t>();
    const auto number = reader.read<int32_t>();
    if (CItem* item = reader.ok() ? FindItem(unique) : nullptr) item->ShapeItemNum = number;
}

void CLabWindow::SetEffect(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const auto unique = reader.read<uint64_t>();
    const auto number = reader.read<int32_t>();
    // The effect item number is the record's field at offset 60.
    if (CItem* item = reader.ok() ? FindItem(unique) : nullptr) item->ColorItemNum = number;
}

void CLabWindow::ClearTargetEnchant(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const auto unique = reader.read<uint64_t>();
    if (!reader.ok()) return;
    // The pending target takes precedence over the number in the message, which serves for a store
    // lookup when no target is pending.
    CItem* target = GetTargetItem();
    if (!target && g_pItemStore) target = g_pItemStore->FindItemByUID(unique);
    if (target) target->ClearEnchant();
}

// Positions are counted from the building's left edge and up from the bottom of the screen.
// OnMouseMove and the button handlers repeat the same offsets, so a change here has to be made
// there too.
void CLabWindow::Render()
{
    const int x0 = tradewin::BuildingX0();
    const int height = tradewin::ScreenHeight();
    DrawImageAt(IsMixingLab() ? m_pMixBack : m_pEnchantBack, static_cast<float>(x0 + 479),
                static_cast<float>(height - 422));
    DrawImageAt(m_pCostPanel, static_cast<float>(x0 + 481), static_cast<float>(height - 216));
    if (IsMixingLab() && m_pQuantity)
    {
        m_pQuantity->SetPosition(x0 + 510, height - 260);
        m_pQuantity->Render();
    }
    IItemWindow* items = tradewin::ItemWindow();
    const auto drawCount = [&](const CItem& item, int right, int y)
    {
        if (!m_pFont || !IsCountableItemKind(item.Kind)) return;
        const std::string count = std::to_string(item.CurrentCount);
        SIZE size{};
        m_pFont->GetTextExtent(&size, count.c_str());
        // The text's width is subtracted from the right edge, so counts of different length line
        // up on the right.
        m_pFont->DrawText(static_cast<float>(right - size.cx), static_cast<float>(y), 0xFFFFFF, count.c_str());
    };
    for (size_t i = 0; i < m_vecPlaced.size(); ++i)
    {
        // The grid has four columns: item 5 falls in column 1, row 1, and is drawn at x0 + 541,
        // height - 355.
        const int column = static_cast<int>(i % 4), row = static_cast<int>(i / 4);
        const int x = x0 + 510 + 31 * column, y = height - 387 + 32 * row;
        if (items) items->DrawItemIcon(*m_vecPlaced[i], x, y);
        drawCount(*m_vecPlaced[i], x0 + 535 + 31 * column, y);
    }
    const int buttonY = height - 215;
    // A result needs both the flag and a sent item. The take button is then drawn in the very
    // place of the action button, and a release there runs command 2 instead of 0.
    if (m_bResultShown && !m_vecPending.empty())
    {
        const int a = x0 + (IsMixingLab() ? 602 : 509);
        if (items) items->DrawItemIcon(*m_vecPending.front(), a + 1, height - 271);
        drawCount(*m_vecPending.front(), a + 26, height - 271);
        // The mask keeps the state within the four loaded images.
        DrawImageAt(m_pTakeImages[m_nActionState & 3], static_cast<float>(x0 + 591), static_cast<float>(buttonY));
    }
    else
        DrawImageAt(m_pActionImages[m_nActionState & 3], static_cast<float>(x0 + 591), static_cast<float>(buttonY));
    DrawImageAt(m_pCancelImages[m_nCancelState & 3], static_cast<float>(x0 + 628), static_cast<float>(buttonY));
    if (!m_strCost.empty() && m_pFont)
        m_pFont->DrawText(static_cast<float>(x0 + 485), static_cast<float>(buttonY), tradewin::kTextColour, m_strCost.c_str());
}

void CLabWindow::OnMouseMove(POINT point)
{
    const int x0 = tradewin::BuildingX0();
    const int height = tradewin::ScreenHeight();
    IItemWindow* items = tradewin::ItemWindow();
    // The tooltip is cleared on each move and set again below, so it vanishes once the pointer
    // leaves an item.
    if (items) items->ShowItemToolTip(nullptr, 0, 0);
    if (x0 + 509 < point.x && point.x < x0 + 633)
    {
        if (height - 388 < point.y && point.y < height - 324)
        {
            // Reverses Render's grid: a pointer at x0 + 545, height - 350 gives 35 / 31 = 1 and 37
            // / 32 = 1, so index 5. The bounds above limit the index to 0 to 7, and cells without
            // an item fail the size test.
            const size_t index = static_cast<size_t>((point.x - x0 - 510) / 31 + 4 * ((point.y - height + 387) / 32));
            if (index < m_vecPlaced.size() && items) items->ShowItemToolTip(m_vecPlaced[index].get(), point.x, point.y);
        }
        else if (height - 272 < point.y && point.y < height - 240 && m_bResultShown)
        {
            // In the mixing laboratory the result lies 93 pixels further right, the difference
            // between Render's 602 and 509.
            const int column = (point.x - x0 - 509 - (IsMixingLab() ? 93 : 0)) / 31;
            if (column >= 0 && static_cast<size_t>(column) < m_vecPending.size() && items)
                items->ShowItemToolTip(m_vecPending[static_cast<size_t>(column)].get(), point.x, point.y);
        }
    }
    HoverButton(m_nActionState, point, x0 + 591);
    HoverButton(m_nCancelState, point, x0 + 628);
}

int CLabWindow::OnLButtonDown(POINT point)
{
    const int x0 = tradewin::BuildingX0();
    if (IsMixingLab() && m_pQuantity && m_pQuantity->HitTest(point.x, point.y))
    {
        if (!m_pQuantity->IsActive())
        {
            m_pQuantity->SetFocus(1);
            UpdateMixCost();
        }
        return UI_MESSAGE_CONSUMED;
    }
    // A press outside the box ends the typing, and the cost is worked out for the quantity left in
    // it.
    if (m_pQuantity && m_pQuantity->IsActive())
    {
        m_pQuantity->SetFocus(0);
        UpdateMixCost();
    }
    m_nActionState = IsOnButton(point, x0 + 591) ? BUTTON_PRESSED : BUTTON_AT_REST;
    m_nCancelState = IsOnButton(point, x0 + 628) ? BUTTON_PRESSED : BUTTON_AT_REST;
    return UI_MESSAGE_NOT_CONSUMED;
}

// A release on a button acts wherever the press was; neither it nor a drop is taken from the
// windows behind.
int CLabWindow::OnLButtonUp(POINT point)
{
    const int x0 = tradewin::BuildingX0();
    const int height = tradewin::ScreenHeight();
    if (IsOnButton(point, x0 + 591))
    {
        DeactivateQuantityBox();
        // While a result is shown the same button takes it, so no second request is sent over it.
        RunCommand(m_bResultShown ? 2 : 0);
        m_nActionState = 0;
        return UI_MESSAGE_NOT_CONSUMED;
    }
    if (IsOnButton(point, x0 + 628))
    {
        RunCommand(1);
        m_nCancelState = 0;
        return UI_MESSAGE_NOT_CONSUMED;
    }
    m_nActionState = BUTTON_AT_REST;
    m_nCancelState = BUTTON_AT_REST;
    IItemWindow* items = tradewin::ItemWindow();
    CItem* picked = items ? items->GetPickedInventoryItem() : nullptr;
    // The bounds are those of the grid in OnMouseMove; a release elsewhere leaves the drag alone.
    if (!picked || !(x0 + 509 < point.x && point.x < x0 + 633 && height - 388 < point.y && point.y < height - 324))
        return UI_MESSAGE_NOT_CONSUMED;
    // The picked item may no longer exist after this, since placing it can delete it from the
    // store, so it is not used again below.
    DropItem(*picked);
    if (IHudWindows* main = faces::Hud()) main->SetToolTipText(0, 0, nullptr);
    items->EndItemDrag();
    return UI_MESSAGE_NOT_CONSUMED;
}

int CLabWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_KEYDOWN)
    {
        // Keys go to the quantity box while it is active. A key it does not take is passed on as
        // not consumed.
        if (!m_pQuantity || !m_pQuantity->IsActive() || !m_pQuantity->WndProc(msg, wParam, lParam))
            return UI_MESSAGE_NOT_CONSUMED;
        // The key may have changed the quantity, on which both the price and the amounts per
        // product depend.
        UpdateMixCost();
        return UI_MESSAGE_CONSUMED;
    }
    return DispatchPointer(msg, lParam);
}
